<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DeviceLink</name>
    <message>
        <source>went away (unplugged?)</source>
        <translation>已断开（是否已拔出？）</translation>
    </message>
    <message>
        <source>is the printer offline or out of paper, or its cable loose?</source>
        <translation>打印机是否离线、缺纸，或线缆松动？</translation>
    </message>
    <message>
        <source>%1 %2 before it took the bytes.</source>
        <extracomment>%1 is the device, %2 how it went away: &quot;went away (unplugged?)&quot;.</extracomment>
        <translation>%1 在接收数据前%2。</translation>
    </message>
</context>
<context>
    <name>DrawerCommands</name>
    <message>
        <source>Status: Open</source>
        <translation>状态：已打开</translation>
    </message>
    <message>
        <source>Status: Close</source>
        <translation>状态：已关闭</translation>
    </message>
    <message>
        <source>No model is selected. Choose a model in the list (or add one with Add Model) first.</source>
        <translation>未选择型号。请先在列表中选择型号（或用“添加型号”添加一个）。</translation>
    </message>
    <message>
        <source>The status could not be read from port 0x%1.</source>
        <translation>无法从端口 0x%1 读取状态。</translation>
    </message>
    <message>
        <source>Opening drawer %1 of &quot;%2&quot;</source>
        <translation>正在打开“%2”的钱箱 %1</translation>
    </message>
    <message>
        <source>Running the Open Port sequence</source>
        <translation>正在执行“初始化端口”序列</translation>
    </message>
    <message>
        <source>Reading the status of &quot;%1&quot;</source>
        <translation>正在读取“%1”的状态</translation>
    </message>
    <message>
        <source>Stop drops the %1 line at once.</source>
        <translation>“停止”会立即拉低 %1 信号线。</translation>
    </message>
    <message>
        <source>Stop ends the warm-up at once; nothing is sent.</source>
        <translation>“停止”会立即结束预热；不会发送任何数据。</translation>
    </message>
    <message>
        <source>Stop ends the warm-up at once; the status is not read.</source>
        <translation>“停止”会立即结束预热；不会读取状态。</translation>
    </message>
</context>
<context>
    <name>FdLink</name>
    <message>
        <source>hung up</source>
        <translation>已断开连接</translation>
    </message>
    <message>
        <source>is the printer offline or out of paper?</source>
        <translation>打印机是否离线或缺纸？</translation>
    </message>
    <message>
        <source>%1 did not take the bytes in time (%2).</source>
        <extracomment>%2 is a question on why: &quot;is the printer offline or out of paper?&quot;</extracomment>
        <translation>%1 未能及时接收数据（%2）。</translation>
    </message>
    <message>
        <source>Cannot write to %1: %2.</source>
        <translation>无法写入 %1：%2。</translation>
    </message>
    <message>
        <source>%1 sent no answer in time.</source>
        <translation>%1 未及时应答。</translation>
    </message>
    <message>
        <source>Cannot read from %1: %2.</source>
        <translation>无法从 %1 读取：%2。</translation>
    </message>
    <message>
        <source>%1 %2 without answering.</source>
        <extracomment>%1 is the device, %2 how it went away: &quot;hung up&quot;, &quot;closed the connection&quot;.</extracomment>
        <translation>%1 未应答就%2。</translation>
    </message>
    <message>
        <source>%1 %2 before taking all the bytes.</source>
        <extracomment>%1 is the device, %2 how it went away: &quot;hung up&quot;, &quot;closed the connection&quot;.</extracomment>
        <translation>%1 未收下全部字节就%2。</translation>
    </message>
</context>
<context>
    <name>ModemLineProbe</name>
    <message>
        <source>no modem lines read: %1</source>
        <translation>未读到调制解调器信号线：%1</translation>
    </message>
    <message>
        <source>lines high: %1</source>
        <extracomment>%1 lists the lines that read high, such as &quot;dtr,rts,ri&quot;, or &quot;none&quot;.</extracomment>
        <translation>高电平信号线：%1</translation>
    </message>
    <message>
        <source>no drawer switch set up (statusline none)</source>
        <translation>未设置钱箱开关（statusline 为 none）</translation>
    </message>
    <message>
        <source>the drawer switch (%1) reads open</source>
        <extracomment>%1 is the line&apos;s name, such as &quot;ri&quot;.</extracomment>
        <translation>钱箱开关（%1）读为打开</translation>
    </message>
    <message>
        <source>the drawer switch (%1) reads closed</source>
        <translation>钱箱开关（%1）读为关闭</translation>
    </message>
</context>
<context>
    <name>PortBusTurn</name>
    <message>
        <source>another command (process %1)</source>
        <translation>另一个命令（进程 %1）</translation>
    </message>
    <message>
        <source>another command</source>
        <translation>另一个命令</translation>
    </message>
    <message>
        <source>Waiting for another command on the ports (process %1) to end...</source>
        <translation>正在等待端口上的另一个命令（进程 %1）结束...</translation>
    </message>
    <message>
        <source>Waiting for another command on the ports to end...</source>
        <translation>正在等待端口上的另一个命令结束...</translation>
    </message>
    <message>
        <source>The ports are in use by %1; nothing was written.</source>
        <translation>端口正被%1使用；未写入任何值。</translation>
    </message>
    <message>
        <source>The ports were still in use by %1 after %2 s; nothing was written.</source>
        <translation>%2 秒后端口仍被%1使用；未写入任何值。</translation>
    </message>
    <message>
        <source>Only one command at a time may use the ports. Try again once the other command has ended.</source>
        <translation>同一时间只能有一个命令使用端口。请在另一个命令结束后重试。</translation>
    </message>
    <message>
        <source>Stopped while waiting for another command on the ports; nothing was written.</source>
        <translation>等待端口上的另一个命令时已停止；未写入任何值。</translation>
    </message>
    <message>
        <source>The port lock file %1 cannot be used: %2. Nothing was written.</source>
        <translation>无法使用端口锁文件 %1：%2。未写入任何值。</translation>
    </message>
    <message>
        <source>The ports need the group %1, and this session is not in it; nothing was written.</source>
        <translation>端口需要 %1 组，而此会话不在该组中；未写入任何值。</translation>
    </message>
    <message>
        <source>An administrator adds the user with &quot;adduser %1 %2&quot;; the group counts from the next login.</source>
        <translation>请管理员用“adduser %1 %2”将此用户加入该组；下次登录后生效。</translation>
    </message>
    <message>
        <source>The lock folder %1 does not exist; nothing was written.</source>
        <translation>锁文件夹 %1 不存在；未写入任何值。</translation>
    </message>
    <message>
        <source>The package makes it at start-up, for root and the group %1 only; &quot;systemd-tmpfiles --create kestrune.conf&quot; makes it now. %2 names another lock folder.</source>
        <translation>软件包会在开机时创建它，仅限 root 和 %1 组使用；“systemd-tmpfiles --create kestrune.conf”可立即创建。%2 可指定另一个锁文件夹。</translation>
    </message>
    <message>
        <source>users outside its group may write in the folder %1</source>
        <translation>组外用户可写入文件夹 %1</translation>
    </message>
    <message>
        <source>Every member of the group %1 must be able to open it; the package makes its folder at start-up. %2 names another lock folder.</source>
        <translation>组 %1 的每个成员都必须能打开它；软件包会在开机时创建其文件夹。%2 可指定另一个锁文件夹。</translation>
    </message>
</context>
<context>
    <name>PrinterDrawer</name>
    <message>
        <source>Check who may use %1 (ls -l %1).</source>
        <translation>请检查谁可以使用 %1（ls -l %1）。</translation>
    </message>
    <message>
        <source>Only its owner may use %1 (ls -l %1); a udev rule can give it a group of its own.</source>
        <translation>只有所有者能使用 %1（ls -l %1）；可用 udev 规则为它指定一个专用组。</translation>
    </message>
    <message>
        <source>%1 belongs to the group %2: join it (sudo adduser $USER %2) and log in again.</source>
        <translation>%1 属于 %2 组：请加入该组（sudo adduser $USER %2）后重新登录。</translation>
    </message>
    <message>
        <source>Is the printer connected and switched on? &quot;kestrunectl scan&quot; lists the printer devices present.</source>
        <translation>打印机是否已连接并开机？“kestrunectl scan”会列出现有的打印机设备。</translation>
    </message>
    <message>
        <source>Close the other program; a print spooler such as CUPS may be holding the printer.</source>
        <translation>请关闭另一个程序；可能是 CUPS 之类的打印后台程序占用了打印机。</translation>
    </message>
    <message>
        <source>Is this the printer&apos;s address, and is its raw printing port (usually 9100) on?</source>
        <translation>这是打印机的地址吗？它的原始打印端口（通常为 9100）开启了吗？</translation>
    </message>
    <message>
        <source>Is the printer switched on, online and loaded with paper, and is this its address?</source>
        <translation>打印机是否已开机、在线并装好纸？这是它的地址吗？</translation>
    </message>
    <message>
        <source>Is the printer switched on and online, and are the speed (baud) and flow control those the printer is set to?</source>
        <translation>打印机是否已开机并在线？速率（波特率）和流控制是否与打印机的设置一致？</translation>
    </message>
    <message>
        <source>Is the printer switched on, online and loaded with paper, and is its cable plugged in?</source>
        <translation>打印机是否已开机、在线并装好纸？线缆是否插好？</translation>
    </message>
    <message>
        <source>Check the printer&apos;s address and this computer&apos;s network connection.</source>
        <translation>请检查打印机的地址和这台电脑的网络连接。</translation>
    </message>
    <message>
        <source>%1 sent no status byte within %2 s.</source>
        <translation>%1 在 %2 秒内没有发送状态字节。</translation>
    </message>
    <message>
        <source>The printer settings of &quot;%1&quot; cannot be used: %2</source>
        <translation>“%1”的打印机设置无法使用：%2</translation>
    </message>
    <message>
        <source>Receipt printers cannot be reached from here.</source>
        <translation>从这里无法连接小票打印机。</translation>
    </message>
    <message>
        <source>Drawer %1 was not opened. %2</source>
        <translation>钱箱 %1 未打开。%2</translation>
    </message>
    <message>
        <source>The status could not be read. %1</source>
        <translation>无法读取状态。%1</translation>
    </message>
    <message>
        <source>The status could not be read. %1 answered 0x%2, which is not a printer status byte.</source>
        <translation>无法读取状态。%1 应答了 0x%2，这不是打印机的状态字节。</translation>
    </message>
    <message>
        <source>Check the speed (baud) of the serial line; a printer of another command set may need its own statusquery bytes.</source>
        <translation>请检查串口线路的速率（波特率）；使用其他指令集的打印机可能需要自己的 statusquery 字节。</translation>
    </message>
    <message>
        <source>A printer of another command set may need its own statusquery bytes.</source>
        <translation>使用其他指令集的打印机可能需要自己的 statusquery 字节。</translation>
    </message>
    <message>
        <source>The serial drawer settings of &quot;%1&quot; cannot be used: %2</source>
        <translation>无法使用“%1”的串口钱箱设置：%2</translation>
    </message>
</context>
<context>
    <name>PrinterLink</name>
    <message>
        <source>%1 has no modem lines (%2).</source>
        <extracomment>%2 is the system&apos;s reason, such as &quot;Inappropriate ioctl for device&quot;.</extracomment>
        <translation>%1 没有调制解调器信号线（%2）。</translation>
    </message>
    <message>
        <source>The device</source>
        <translation>该设备</translation>
    </message>
</context>
<context>
    <name>PrinterProbe</name>
    <message>
        <source>no status byte: %1</source>
        <translation>没有状态字节：%1</translation>
    </message>
    <message>
        <source>answered %1, not a status byte</source>
        <translation>应答 %1，不是状态字节</translation>
    </message>
    <message>
        <source>status byte %1</source>
        <translation>状态字节 %1</translation>
    </message>
    <message>
        <source>no modem lines</source>
        <translation>没有调制解调器信号线</translation>
    </message>
    <message>
        <source>modem lines not read: %1</source>
        <translation>未读取调制解调器信号线：%1</translation>
    </message>
    <message>
        <source>modem lines high: %1</source>
        <extracomment>%1 lists lines by their key words (&quot;dsr,cts,dcd&quot;), or &quot;none&quot;</extracomment>
        <translation>高电平的调制解调器信号线：%1</translation>
    </message>
</context>
<context>
    <name>PrinterScan</name>
    <message>
        <source>USB printer</source>
        <translation>USB 打印机</translation>
    </message>
    <message>
        <source>USB serial</source>
        <translation>USB 串口</translation>
    </message>
    <message>
        <source>serial port</source>
        <translation>串口</translation>
    </message>
</context>
<context>
    <name>PulseStopped</name>
    <message>
        <source>Drawer %1 was stopped after %2 ms.</source>
        <translation>钱箱 %1 在 %2 毫秒后已停止。</translation>
    </message>
    <message>
        <source>Its close value was written at once; a pulse cut short may not have opened the drawer.</source>
        <translation>已立即写入其关闭值；提前中止的脉冲可能未能打开钱箱。</translation>
    </message>
    <message>
        <source>Its %1 line was dropped at once; a pulse cut short may not have opened the drawer.</source>
        <translation>已立即拉低其 %1 信号线；提前中止的脉冲可能未能打开钱箱。</translation>
    </message>
    <message>
        <source>The Open Port sequence was stopped after %1 ms.</source>
        <translation>“初始化端口”序列在 %1 毫秒后已停止。</translation>
    </message>
    <message>
        <source>The chip was taken out of its configuration mode before the GPIO pins were driven; run Open Port again to set them up.</source>
        <translation>芯片已在驱动 GPIO 引脚之前退出配置模式；请再执行一次“初始化端口”来设置引脚。</translation>
    </message>
</context>
<context>
    <name>SerialDrawer</name>
    <message>
        <source>A line trigger (trigger=dtr or rts), power and a status line need a serial port with modem lines (RS-232 or a USB serial adapter). A pseudo-terminal has none: on it only trigger=data with power=none and statusline=none works.</source>
        <translation>信号线触发（trigger=dtr 或 rts）、供电与状态信号线需要带调制解调器信号线的串口（RS-232 或 USB 串口转换器）。伪终端没有这些信号线：在其上只能使用 trigger=data 并配合 power=none 与 statusline=none。</translation>
    </message>
    <message>
        <source>Drawer 2 of &quot;%1&quot; is not wired: it has no kick2 bytes.</source>
        <translation>“%1”的钱箱 2 未接线：它没有 kick2 字节。</translation>
    </message>
    <message>
        <source>Nothing was sent. Give the bytes that open drawer 2 with Setting (or kestrunectl set kick2=BYTES).</source>
        <translation>未发送任何内容。请用“设置”（或 kestrunectl set kick2=BYTES）指定打开钱箱 2 的字节。</translation>
    </message>
    <message>
        <source>The drawer of &quot;%1&quot; opens by its %2 line: it has no drawer 2.</source>
        <translation>“%1”的钱箱由其 %2 信号线打开：它没有钱箱 2。</translation>
    </message>
    <message>
        <source>Drawer %1 was not opened: stopped during the warm-up.</source>
        <translation>钱箱 %1 未打开：在预热期间已停止。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has no drawer switch set up: its statusline is none.</source>
        <translation>型号“%1”未设置钱箱开关：其 statusline 为 none。</translation>
    </message>
    <message>
        <source>Nothing was read from the port. Enter the modem line the drawer switch is wired to with Setting (or kestrunectl set statusline=ri).</source>
        <translation>未从串口读取任何内容。请用“设置”（或 kestrunectl set statusline=ri）输入钱箱开关所接的调制解调器信号线。</translation>
    </message>
    <message>
        <source>The status was not read: stopped during the warm-up.</source>
        <translation>未读取状态：在预热期间已停止。</translation>
    </message>
</context>
<context>
    <name>SerialLink</name>
    <message>
        <source>Cannot read the serial settings of %1: %2.</source>
        <translation>无法读取 %1 的串口设置：%2。</translation>
    </message>
    <message>
        <source>%1: baud %2 is not a serial speed (one of %3).</source>
        <translation>%1：波特率 %2 不是串口速率（应为 %3 之一）。</translation>
    </message>
    <message>
        <source>Cannot set up the serial port %1: %2.</source>
        <translation>无法设置串口 %1：%2。</translation>
    </message>
    <message>
        <source>The serial port %1 does not take the speed %2.</source>
        <translation>串口 %1 不支持速率 %2。</translation>
    </message>
    <message>
        <source>is flow control holding them back, or the printer offline?</source>
        <translation>是流控制挡住了数据，还是打印机离线？</translation>
    </message>
    <message>
        <source>%1 %2 before the bytes were sent.</source>
        <extracomment>%1 is the device, %2 how it went away: &quot;hung up&quot;.</extracomment>
        <translation>%1 在数据发出前%2。</translation>
    </message>
    <message>
        <source>Cannot send to %1: %2.</source>
        <translation>无法发送到 %1：%2。</translation>
    </message>
    <message>
        <source>The serial port %1 does not take %2.</source>
        <extracomment>%2 is a setting: &quot;8 data bits&quot;, &quot;RTS/CTS flow control on&quot;, ...</extracomment>
        <translation>串口 %1 不接受%2。</translation>
    </message>
    <message>
        <source>8 data bits</source>
        <translation>8 个数据位</translation>
    </message>
    <message>
        <source>no parity</source>
        <translation>无校验</translation>
    </message>
    <message>
        <source>1 stop bit</source>
        <translation>1 个停止位</translation>
    </message>
    <message>
        <source>RTS/CTS flow control on</source>
        <translation>开启 RTS/CTS 流控</translation>
    </message>
    <message>
        <source>RTS/CTS flow control off</source>
        <translation>关闭 RTS/CTS 流控</translation>
    </message>
    <message>
        <source>XON/XOFF flow control on</source>
        <translation>开启 XON/XOFF 流控</translation>
    </message>
    <message>
        <source>XON/XOFF flow control off</source>
        <translation>关闭 XON/XOFF 流控</translation>
    </message>
    <message>
        <source>raw mode (no line editing, echo or character translation)</source>
        <translation>原始模式（无行编辑、回显或字符转换）</translation>
    </message>
    <message>
        <source>Cannot set %1 of %2: %3.</source>
        <extracomment>%1 is a line (&quot;rts&quot;), %2 the device, %3 the system&apos;s reason.</extracomment>
        <translation>无法设置 %2 的 %1：%3。</translation>
    </message>
    <message>
        <source>Cannot read the modem lines of %1: %2.</source>
        <translation>无法读取 %1 的调制解调器信号线：%2。</translation>
    </message>
    <message>
        <source>%1 %2 while its modem lines were watched.</source>
        <extracomment>%1 is the device, %2 how it went away: &quot;hung up&quot;.</extracomment>
        <translation>%1 在监视其调制解调器信号线时%2。</translation>
    </message>
    <message>
        <source>Cannot wait for the modem lines of %1: %2.</source>
        <translation>无法等待 %1 的调制解调器信号线：%2。</translation>
    </message>
</context>
<context>
    <name>SystemPrinterLinks</name>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>无法打开 %1：%2。</translation>
    </message>
    <message>
        <source>%1 is not a printer device or serial port (not a character device).</source>
        <translation>%1 不是打印机设备或串口（不是字符设备）。</translation>
    </message>
    <message>
        <source>Waiting for another command or program to finish with %1...</source>
        <translation>正在等待另一个命令或程序用完 %1...</translation>
    </message>
    <message>
        <source>Stopped while waiting for %1, which another program holds.</source>
        <translation>等待另一个程序占用的 %1 时已停止。</translation>
    </message>
    <message>
        <source>%1 was still in use by another program after %2 s.</source>
        <translation>%2 秒后 %1 仍被其他程序使用。</translation>
    </message>
    <message>
        <source>%1 was still in use by process %3 after %2 s.</source>
        <extracomment>%3 is a process: its id and name, such as &quot;1234 (kestrunectl)&quot;.</extracomment>
        <translation>%2 秒后 %1 仍被进程 %3 使用。</translation>
    </message>
    <message>
        <source>Waiting for process %2 to finish with %1...</source>
        <extracomment>%2 is a process: its id and name, such as &quot;1234 (kestrunectl)&quot;.</extracomment>
        <translation>正在等待进程 %2 用完 %1...</translation>
    </message>
</context>
<context>
    <name>TcpLink</name>
    <message>
        <source>Cannot connect to %1: the name %2 was not found in time.</source>
        <translation>无法连接到 %1：未能及时解析名称 %2。</translation>
    </message>
    <message>
        <source>Cannot connect to %1: %2.</source>
        <translation>无法连接到 %1：%2。</translation>
    </message>
    <message>
        <source>Cannot connect to %1: no answer in time.</source>
        <translation>无法连接到 %1：未及时应答。</translation>
    </message>
    <message>
        <source>closed the connection</source>
        <translation>关闭了连接</translation>
    </message>
</context>
</TS>
