<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CProp</name>
    <message>
        <source>Port I/O</source>
        <translation>端口 I/O</translation>
    </message>
    <message>
        <source>Receipt printer</source>
        <translation>小票打印机</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Serial drawer</source>
        <translation>串口钱箱</translation>
    </message>
    <message>
        <source>Data bytes</source>
        <translation>数据字节</translation>
    </message>
</context>
<context>
    <name>DrawerTestWindow</name>
    <message>
        <source>Close the drawer</source>
        <translation>请关上钱箱</translation>
    </message>
</context>
<context>
    <name>ReportedOpenLine</name>
    <message>
        <source>Drawer reported open</source>
        <translation>检测到钱箱已打开</translation>
    </message>
    <message>
        <source>Drawer did not report open</source>
        <translation>未检测到钱箱打开</translation>
    </message>
    <message>
        <source>The drawer already reported open before the pulse</source>
        <translation>脉冲前已检测到钱箱打开</translation>
    </message>
</context>
<context>
    <name>SettingsToolTip</name>
    <message>
        <source>Settings file: %1</source>
        <translation>设置文件：%1</translation>
    </message>
</context>
<context>
    <name>StartOptions</name>
    <message>
        <source>%1
Try --help.
</source>
        <translation>%1
请参阅 --help。
</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>多余的参数：%1</translation>
    </message>
    <message>
        <source>--settings needs a file name</source>
        <translation>--settings 需要一个文件名</translation>
    </message>
    <message>
        <source>--simulate-drawer puts a drawer on the simulated bus: it needs --simulate</source>
        <translation>--simulate-drawer 会在模拟总线上放一个钱箱：需要 --simulate</translation>
    </message>
    <message>
        <source>A port monitor shows every access to the simulated bus.</source>
        <translation>端口监视器会显示对模拟总线的每次访问。</translation>
    </message>
    <message>
        <source>Opens point-of-sale cash drawers through I/O ports or a receipt printer, and reads their status. The drawer models are read from the file given with --settings; else from ./cashdrawer.ini when it exists; else from $XDG_CONFIG_HOME/kestrune/cashdrawer.ini (~/.config/kestrune/), which the first save creates. Hover over the window to see which file it uses.</source>
        <translation>通过 I/O 端口或小票打印机打开收银钱箱，并读取其状态。钱箱型号读自 --settings 指定的文件；否则读自 ./cashdrawer.ini（若存在）；否则读自 $XDG_CONFIG_HOME/kestrune/cashdrawer.ini（~/.config/kestrune/，第一次保存时创建）。将鼠标移到窗口上即可看到使用的是哪个文件。</translation>
    </message>
</context>
<context>
    <name>Templates</name>
    <message>
        <source>Open Port</source>
        <translation>初始化端口</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Add Model</source>
        <translation>添加型号</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>OPEN CASHDRAWER1</source>
        <translation>打开钱箱 1</translation>
    </message>
    <message>
        <source>GET STATUS</source>
        <translation>读取状态</translation>
    </message>
    <message>
        <source>OPEN CASHDRAWER2</source>
        <translation>打开钱箱 2</translation>
    </message>
    <message>
        <source>10 Sec.</source>
        <translation>10 秒</translation>
    </message>
    <message>
        <source>Times:</source>
        <translation>次数：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Open Address</source>
        <translation>开箱地址</translation>
    </message>
    <message>
        <source>Status Address</source>
        <translation>状态地址</translation>
    </message>
    <message>
        <source>GPIO</source>
        <translation>GPIO</translation>
    </message>
    <message>
        <source>CashDrawer1 Value</source>
        <translation>钱箱 1 值</translation>
    </message>
    <message>
        <source>CashDrawer2 Value</source>
        <translation>钱箱 2 值</translation>
    </message>
    <message>
        <source>Close Value</source>
        <translation>关闭值</translation>
    </message>
    <message>
        <source>Status Mask</source>
        <translation>状态掩码</translation>
    </message>
    <message>
        <source>GPIO initial. (addr,data,addr,data,...)</source>
        <translation>GPIO 初始化（地址,数据,地址,数据,...）</translation>
    </message>
    <message>
        <source>Sleep  (ms.)</source>
        <translation>脉冲时间 (ms)</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>连接方式</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Probe</source>
        <translation>探测</translation>
    </message>
    <message>
        <source>Speed (baud)</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>Flow control</source>
        <translation>流控制</translation>
    </message>
    <message>
        <source>Pulse off (ms.)</source>
        <translation>断开时间 (ms)</translation>
    </message>
    <message>
        <source>Kick 1 bytes</source>
        <translation>钱箱 1 指令</translation>
    </message>
    <message>
        <source>Kick 2 bytes</source>
        <translation>钱箱 2 指令</translation>
    </message>
    <message>
        <source>Status query</source>
        <translation>状态查询</translation>
    </message>
    <message>
        <source>Invert status (open reads closed)</source>
        <translation>状态取反（打开时读作关闭）</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Kestrune version %1</source>
        <translation>Kestrune %1 版</translation>
    </message>
    <message>
        <source>Cash drawer test tool</source>
        <translation>钱箱测试工具</translation>
    </message>
    <message>
        <source>&amp;About Kestrune...</source>
        <translation>关于 Kestrune(&amp;A)...</translation>
    </message>
    <message>
        <source>About Kestrune</source>
        <translation>关于 Kestrune</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>触发方式</translation>
    </message>
    <message>
        <source>Warm-up (ms.)</source>
        <translation>预热时间 (ms)</translation>
    </message>
    <message>
        <source>Power line</source>
        <translation>供电信号线</translation>
    </message>
    <message>
        <source>Status line</source>
        <translation>状态信号线</translation>
    </message>
</context>
<context>
    <name>kestrune::app::CKestruneDlg</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Drawer test...</source>
        <translation>钱箱测试...</translation>
    </message>
    <message>
        <source>Remove model...</source>
        <translation>删除型号...</translation>
    </message>
    <message>
        <source>Rename model...</source>
        <translation>重命名型号...</translation>
    </message>
    <message>
        <source>Port monitor</source>
        <translation>端口监视器</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>%1: %2 s of %3 s.
Stop writes the close value at once.</source>
        <translation>%1：%2 秒／%3 秒。
“停止”会立即写入关闭值。</translation>
    </message>
    <message>
        <source>Remove the model &quot;%1&quot;?
Its section is deleted from %2.</source>
        <translation>删除型号“%1”？
将从 %2 中删除该型号的节。</translation>
    </message>
    <message>
        <source>New name for the model &quot;%1&quot;:</source>
        <translation>型号“%1”的新名称：</translation>
    </message>
    <message>
        <source>Off while the drawer test runs: one command at a time on the drawer&apos;s ports.</source>
        <translation>钱箱测试运行期间停用：钱箱的端口同一时间只执行一个命令。</translation>
    </message>
    <message>
        <source>The drawer test is running: the drawer buttons are off until it ends.</source>
        <translation>钱箱测试正在运行：结束前钱箱按钮均停用。</translation>
    </message>
    <message>
        <source>%1: %2 s of %3 s.
%4</source>
        <translation>%1：%2 秒／%3 秒。
%4</translation>
    </message>
</context>
<context>
    <name>kestrune::app::CPortMonitor</name>
    <message>
        <source>Kestrune port monitor (real ports, read-only)</source>
        <translation>Kestrune 端口监视器（真实端口，只读）</translation>
    </message>
    <message>
        <source>Kestrune port monitor (simulated)</source>
        <translation>Kestrune 端口监视器（模拟）</translation>
    </message>
    <message>
        <source>seconds  write|read  port  value  width</source>
        <translation>秒数  write|read  端口  值  宽度</translation>
    </message>
    <message>
        <source>Clear trace</source>
        <translation>清除跟踪记录</translation>
    </message>
    <message>
        <source>Real ports: what was written and read, and when.</source>
        <translation>真实端口：写入和读取了什么，以及何时。</translation>
    </message>
    <message>
        <source>
seconds  send|recv  device  bytes</source>
        <translation>
秒数  send|recv  设备  字节</translation>
    </message>
    <message>
        <source>port, e.g. 48f, or printer</source>
        <translation>端口（如 48f）或 printer</translation>
    </message>
    <message>
        <source>A port in hexadecimal, or &quot;printer&quot; for the answer of the simulated receipt printers to a status query.</source>
        <translation>十六进制的端口，或输入“printer”设置模拟小票打印机对状态查询的应答。</translation>
    </message>
    <message>
        <source>port, e.g. 48f</source>
        <translation>端口（如 48f）</translation>
    </message>
    <message>
        <source>byte, e.g. ff</source>
        <translation>字节，例如 ff</translation>
    </message>
    <message>
        <source>Set input byte</source>
        <translation>设置输入字节</translation>
    </message>
    <message>
        <source>Read port</source>
        <translation>读取端口</translation>
    </message>
    <message>
        <source>returns</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Enter the %1 in hexadecimal.</source>
        <translation>请以十六进制输入%1。</translation>
    </message>
    <message>
        <source>The %1 &quot;%2&quot; is not a hexadecimal number.</source>
        <translation>%1“%2”不是十六进制数。</translation>
    </message>
    <message>
        <source>The %1 &quot;%2&quot; is too large: at most %3.</source>
        <translation>%1“%2”太大：最大为 %3。</translation>
    </message>
    <message>
        <source>port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>byte</source>
        <translation>字节</translation>
    </message>
    <message>
        <source>%1 Nothing was set.</source>
        <translation>%1未设置任何值。</translation>
    </message>
    <message>
        <source>Reads return 0xff unless set. Set: %1</source>
        <translation>未设置时读取返回 0xff。已设置：%1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>
Printers answer a status query with 0x%1.</source>
        <translation>
打印机以 0x%1 应答状态查询。</translation>
    </message>
    <message>
        <source>Serial lines that read high:</source>
        <translation>读为高电平的串口信号线：</translation>
    </message>
    <message>
        <source>DTR and RTS as a command last set them, and the lines the last status read found high (the simulated drawer&apos;s switch included).</source>
        <translation>DTR 和 RTS 为命令最后设置的状态；另列出最近一次读取状态时为高电平的信号线（含模拟钱箱的开关）。</translation>
    </message>
    <message>
        <source>DTR %1  RTS %2  read high: %3</source>
        <extracomment>DTR and RTS are the serial port&apos;s output lines, 1 up and 0 down; %3 lists the input lines a read found high, such as &quot;ri,cts&quot;, or &quot;none&quot;.</extracomment>
        <translation>DTR %1  RTS %2  读为高电平：%3</translation>
    </message>
    <message>
        <source>not read yet</source>
        <translation>尚未读取</translation>
    </message>
    <message>
        <source>
Serial drawers read high: %1.</source>
        <translation>
串口钱箱读为高电平：%1。</translation>
    </message>
</context>
<context>
    <name>kestrune::app::CProp</name>
    <message>
        <source>/dev/usb/lp0 or tcp:HOST:9100</source>
        <translation>/dev/usb/lp0 或 tcp:HOST:9100</translation>
    </message>
    <message>
        <source>name of the new model</source>
        <translation>新型号的名称</translation>
    </message>
    <message>
        <source>/dev/ttyS0 or /dev/ttyUSB0</source>
        <translation>/dev/ttyS0 或 /dev/ttyUSB0</translation>
    </message>
    <message>
        <source>none: not wired</source>
        <translation>无：未接线</translation>
    </message>
</context>
<context>
    <name>kestrune::app::CodePageLine</name>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 或 %2</translation>
    </message>
    <message>
        <source>Read as %1</source>
        <translation>以 %1 读取</translation>
    </message>
    <message>
        <source>Reads %1 again in %2, for this run only</source>
        <translation>以 %2 重新读取 %1，仅限本次运行</translation>
    </message>
    <message>
        <source>%1 reads cleanly as %2, but was read as %3, a guess from the locale.</source>
        <translation>%1 可按 %2 正确读取，但当前按 %3 读取（根据区域设置推测）。</translation>
    </message>
</context>
<context>
    <name>kestrune::app::DeviceChooser</name>
    <message>
        <source>Sends one status query to the device in the field and says what came back.</source>
        <translation>向输入框中的设备发送一次状态查询，并显示返回结果。</translation>
    </message>
    <message>
        <source>Probing...</source>
        <translation>探测中...</translation>
    </message>
    <message>
        <source>Probe</source>
        <translation>探测</translation>
    </message>
    <message>
        <source>Reads the modem lines of the port in the field once and shows them; nothing is sent to it.</source>
        <translation>读取一次字段中端口的调制解调器信号线并显示；不会发送任何数据。</translation>
    </message>
    <message>
        <source>not probed: the system console</source>
        <translation>未探测：系统控制台</translation>
    </message>
</context>
<context>
    <name>kestrune::app::DrawerTestJob</name>
    <message>
        <source>A drawer test is already running.</source>
        <translation>钱箱测试已在运行中。</translation>
    </message>
</context>
<context>
    <name>kestrune::app::DrawerTestWindow</name>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Each cycle is added to this file as a line of JSON, as kestrunectl cycle --log does</source>
        <translation>每个循环以一行 JSON 添加到此文件，与 kestrunectl cycle --log 相同</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>Drawer:</source>
        <translation>钱箱：</translation>
    </message>
    <message>
        <source>Cycles:</source>
        <translation>循环次数：</translation>
    </message>
    <message>
        <source>Open within:</source>
        <translation>打开时限：</translation>
    </message>
    <message>
        <source>Close timeout:</source>
        <translation>关闭超时：</translation>
    </message>
    <message>
        <source>Pause:</source>
        <translation>间隔：</translation>
    </message>
    <message>
        <source>Log file:</source>
        <translation>日志文件：</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Ends the test; a pulse in progress writes its close value at once</source>
        <translation>结束测试；进行中的脉冲会立即写入关闭值</translation>
    </message>
    <message>
        <source>Drawer test - %1</source>
        <translation>钱箱测试 - %1</translation>
    </message>
    <message>
        <source>Log file</source>
        <translation>日志文件</translation>
    </message>
    <message>
        <source>JSON lines (*.jsonl *.log);;All files (*)</source>
        <translation>JSON Lines (*.jsonl *.log);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Cycle %1 of %2: pulse, then waiting for the drawer to report open</source>
        <translation>第 %1/%2 个循环：已发出脉冲，等待检测到钱箱打开</translation>
    </message>
    <message>
        <source>Cycle %1 of %2: open; waiting up to %3 s for it to be closed</source>
        <translation>第 %1/%2 个循环：已打开；等待关上钱箱（最多 %3 秒）</translation>
    </message>
    <message>
        <source>Cycle %1 of %2: pause of %3 s</source>
        <translation>第 %1/%2 个循环：间隔 %3 秒</translation>
    </message>
    <message>
        <source>Opened: %1    Failed: %2    Median: %3    95th percentile: %4</source>
        <translation>已打开：%1    失败：%2    中位数：%3    第 95 百分位数：%4</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 毫秒</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> 毫秒</translation>
    </message>
    <message>
        <source> s</source>
        <translation> 秒</translation>
    </message>
</context>
<context>
    <name>kestrune::app::OpenTimeChart</name>
    <message>
        <source>Open time per cycle</source>
        <translation>每个循环的打开用时</translation>
    </message>
    <message>
        <source>The open time of each cycle will be drawn here.</source>
        <translation>每个循环的打开用时将绘于此处。</translation>
    </message>
</context>
<context>
    <name>kestrune::app::PulseStrip</name>
    <message>
        <source>Timing of the last pulse</source>
        <translation>上一次脉冲的时序</translation>
    </message>
    <message>
        <source>Pulse in progress: port %1 at %2 since %3 s (open write)</source>
        <translation>脉冲进行中：端口 %1 置为 %2，自 %3 秒起（写入打开值）</translation>
    </message>
    <message>
        <source>No pulse yet: the last pulse will be drawn here.</source>
        <translation>尚无脉冲：上一次脉冲将绘于此处。</translation>
    </message>
    <message>
        <source>Last pulse: port %1 at %2 for %3, then %4</source>
        <translation>上一次脉冲：端口 %1 置为 %2，持续 %3，之后置为 %4</translation>
    </message>
    <message>
        <source>open write</source>
        <translation>写入打开值</translation>
    </message>
    <message>
        <source>close write</source>
        <translation>写入关闭值</translation>
    </message>
</context>
<context>
    <name>kestrune::app::ReportedOpenLine</name>
    <message>
        <source>The drawer&apos;s status as read before the pulse and during the second after it</source>
        <translation>脉冲前及脉冲后一秒内读到的钱箱状态</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1。%2</translation>
    </message>
</context>
</TS>
