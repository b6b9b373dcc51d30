<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>DeviceLink</name>
    <message>
        <source>went away (unplugged?)</source>
        <translation>已中斷連線（是否已拔除？）</translation>
    </message>
    <message>
        <source>is the printer offline or out of paper, or its cable loose?</source>
        <translation>印表機是否離線、缺紙，或纜線鬆脫？</translation>
    </message>
    <message>
        <source>%1 %2 before it took the bytes.</source>
        <extracomment>%1 is the device, %2 how it went away: &quot;went away (unplugged?)&quot;.</extracomment>
        <translation>%1 在收下資料前%2。</translation>
    </message>
</context>
<context>
    <name>DrawerCommands</name>
    <message>
        <source>Status: Open</source>
        <translation>狀態：開啟</translation>
    </message>
    <message>
        <source>Status: Close</source>
        <translation>狀態：關閉</translation>
    </message>
    <message>
        <source>No model is selected. Choose a model in the list (or add one with Add Model) first.</source>
        <translation>未選取型號。請先在清單中選擇型號（或用「新增型號」新增一個）。</translation>
    </message>
    <message>
        <source>The status could not be read from port 0x%1.</source>
        <translation>無法從連接埠 0x%1 讀取狀態。</translation>
    </message>
    <message>
        <source>Opening drawer %1 of &quot;%2&quot;</source>
        <translation>正在開啟「%2」的錢箱 %1</translation>
    </message>
    <message>
        <source>Running the Open Port sequence</source>
        <translation>正在執行「初始化連接埠」序列</translation>
    </message>
    <message>
        <source>Reading the status of &quot;%1&quot;</source>
        <translation>正在讀取「%1」的狀態</translation>
    </message>
    <message>
        <source>Stop drops the %1 line at once.</source>
        <translation>「停止」會立即拉低 %1 訊號線。</translation>
    </message>
    <message>
        <source>Stop ends the warm-up at once; nothing is sent.</source>
        <translation>「停止」會立即結束暖機；不會傳送任何資料。</translation>
    </message>
    <message>
        <source>Stop ends the warm-up at once; the status is not read.</source>
        <translation>「停止」會立即結束暖機；不會讀取狀態。</translation>
    </message>
</context>
<context>
    <name>FdLink</name>
    <message>
        <source>hung up</source>
        <translation>已斷線</translation>
    </message>
    <message>
        <source>is the printer offline or out of paper?</source>
        <translation>印表機是否離線或缺紙？</translation>
    </message>
    <message>
        <source>%1 did not take the bytes in time (%2).</source>
        <extracomment>%2 is a question on why: &quot;is the printer offline or out of paper?&quot;</extracomment>
        <translation>%1 未能及時收下資料（%2）。</translation>
    </message>
    <message>
        <source>Cannot write to %1: %2.</source>
        <translation>無法寫入 %1：%2。</translation>
    </message>
    <message>
        <source>%1 sent no answer in time.</source>
        <translation>%1 未及時回應。</translation>
    </message>
    <message>
        <source>Cannot read from %1: %2.</source>
        <translation>無法從 %1 讀取：%2。</translation>
    </message>
    <message>
        <source>%1 %2 without answering.</source>
        <extracomment>%1 is the device, %2 how it went away: &quot;hung up&quot;, &quot;closed the connection&quot;.</extracomment>
        <translation>%1 未回應就%2。</translation>
    </message>
    <message>
        <source>%1 %2 before taking all the bytes.</source>
        <extracomment>%1 is the device, %2 how it went away: &quot;hung up&quot;, &quot;closed the connection&quot;.</extracomment>
        <translation>%1 未收下全部位元組就%2。</translation>
    </message>
</context>
<context>
    <name>ModemLineProbe</name>
    <message>
        <source>no modem lines read: %1</source>
        <translation>未讀到數據機訊號線：%1</translation>
    </message>
    <message>
        <source>lines high: %1</source>
        <extracomment>%1 lists the lines that read high, such as &quot;dtr,rts,ri&quot;, or &quot;none&quot;.</extracomment>
        <translation>高電位訊號線：%1</translation>
    </message>
    <message>
        <source>no drawer switch set up (statusline none)</source>
        <translation>未設定錢箱開關（statusline 為 none）</translation>
    </message>
    <message>
        <source>the drawer switch (%1) reads open</source>
        <extracomment>%1 is the line&apos;s name, such as &quot;ri&quot;.</extracomment>
        <translation>錢箱開關（%1）讀為開啟</translation>
    </message>
    <message>
        <source>the drawer switch (%1) reads closed</source>
        <translation>錢箱開關（%1）讀為關閉</translation>
    </message>
</context>
<context>
    <name>PortBusTurn</name>
    <message>
        <source>another command (process %1)</source>
        <translation>另一個指令（行程 %1）</translation>
    </message>
    <message>
        <source>another command</source>
        <translation>另一個指令</translation>
    </message>
    <message>
        <source>Waiting for another command on the ports (process %1) to end...</source>
        <translation>正在等候連接埠上的另一個指令（行程 %1）結束...</translation>
    </message>
    <message>
        <source>Waiting for another command on the ports to end...</source>
        <translation>正在等候連接埠上的另一個指令結束...</translation>
    </message>
    <message>
        <source>The ports are in use by %1; nothing was written.</source>
        <translation>連接埠正由%1使用；未寫入任何值。</translation>
    </message>
    <message>
        <source>The ports were still in use by %1 after %2 s; nothing was written.</source>
        <translation>%2 秒後連接埠仍由%1使用；未寫入任何值。</translation>
    </message>
    <message>
        <source>Only one command at a time may use the ports. Try again once the other command has ended.</source>
        <translation>同一時間只能有一個指令使用連接埠。請待另一個指令結束後再試一次。</translation>
    </message>
    <message>
        <source>Stopped while waiting for another command on the ports; nothing was written.</source>
        <translation>等候連接埠上的另一個指令時已停止；未寫入任何值。</translation>
    </message>
    <message>
        <source>The port lock file %1 cannot be used: %2. Nothing was written.</source>
        <translation>無法使用連接埠鎖定檔 %1：%2。未寫入任何值。</translation>
    </message>
    <message>
        <source>The ports need the group %1, and this session is not in it; nothing was written.</source>
        <translation>連接埠需要群組 %1，而此工作階段不在該群組中；未寫入任何值。</translation>
    </message>
    <message>
        <source>An administrator adds the user with &quot;adduser %1 %2&quot;; the group counts from the next login.</source>
        <translation>請管理員以「adduser %1 %2」將此使用者加入群組；下次登入後生效。</translation>
    </message>
    <message>
        <source>The lock folder %1 does not exist; nothing was written.</source>
        <translation>鎖定資料夾 %1 不存在；未寫入任何值。</translation>
    </message>
    <message>
        <source>The package makes it at start-up, for root and the group %1 only; &quot;systemd-tmpfiles --create kestrune.conf&quot; makes it now. %2 names another lock folder.</source>
        <translation>套件會在開機時建立它，僅限 root 與群組 %1 使用；「systemd-tmpfiles --create kestrune.conf」可立即建立。%2 可指定另一個鎖定資料夾。</translation>
    </message>
    <message>
        <source>users outside its group may write in the folder %1</source>
        <translation>群組以外的使用者可寫入資料夾 %1</translation>
    </message>
    <message>
        <source>Every member of the group %1 must be able to open it; the package makes its folder at start-up. %2 names another lock folder.</source>
        <translation>群組 %1 的每位成員都必須能開啟它；套件會在開機時建立其資料夾。%2 可指定另一個鎖定資料夾。</translation>
    </message>
</context>
<context>
    <name>PrinterDrawer</name>
    <message>
        <source>Check who may use %1 (ls -l %1).</source>
        <translation>請檢查誰可以使用 %1（ls -l %1）。</translation>
    </message>
    <message>
        <source>Only its owner may use %1 (ls -l %1); a udev rule can give it a group of its own.</source>
        <translation>只有擁有者能使用 %1（ls -l %1）；可用 udev 規則給它一個專屬群組。</translation>
    </message>
    <message>
        <source>%1 belongs to the group %2: join it (sudo adduser $USER %2) and log in again.</source>
        <translation>%1 屬於群組 %2：請加入該群組（sudo adduser $USER %2）後重新登入。</translation>
    </message>
    <message>
        <source>Is the printer connected and switched on? &quot;kestrunectl scan&quot; lists the printer devices present.</source>
        <translation>印表機是否已連接並開機？「kestrunectl scan」會列出現有的印表機裝置。</translation>
    </message>
    <message>
        <source>Close the other program; a print spooler such as CUPS may be holding the printer.</source>
        <translation>請關閉另一個程式；可能是 CUPS 之類的列印排程器佔用了印表機。</translation>
    </message>
    <message>
        <source>Is this the printer&apos;s address, and is its raw printing port (usually 9100) on?</source>
        <translation>這是印表機的位址嗎？它的原始列印連接埠（通常是 9100）有開啟嗎？</translation>
    </message>
    <message>
        <source>Is the printer switched on, online and loaded with paper, and is this its address?</source>
        <translation>印表機是否已開機、連線並裝好紙？這是它的位址嗎？</translation>
    </message>
    <message>
        <source>Is the printer switched on and online, and are the speed (baud) and flow control those the printer is set to?</source>
        <translation>印表機是否已開機並連線？速率（鮑率）和流量控制是否與印表機的設定相同？</translation>
    </message>
    <message>
        <source>Is the printer switched on, online and loaded with paper, and is its cable plugged in?</source>
        <translation>印表機是否已開機、連線並裝好紙？纜線是否插好？</translation>
    </message>
    <message>
        <source>Check the printer&apos;s address and this computer&apos;s network connection.</source>
        <translation>請檢查印表機的位址和這台電腦的網路連線。</translation>
    </message>
    <message>
        <source>%1 sent no status byte within %2 s.</source>
        <translation>%1 在 %2 秒內沒有送出狀態位元組。</translation>
    </message>
    <message>
        <source>The printer settings of &quot;%1&quot; cannot be used: %2</source>
        <translation>「%1」的印表機設定無法使用：%2</translation>
    </message>
    <message>
        <source>Receipt printers cannot be reached from here.</source>
        <translation>從這裡無法連到收據印表機。</translation>
    </message>
    <message>
        <source>Drawer %1 was not opened. %2</source>
        <translation>錢箱 %1 未開啟。%2</translation>
    </message>
    <message>
        <source>The status could not be read. %1</source>
        <translation>無法讀取狀態。%1</translation>
    </message>
    <message>
        <source>The status could not be read. %1 answered 0x%2, which is not a printer status byte.</source>
        <translation>無法讀取狀態。%1 回應了 0x%2，這不是印表機的狀態位元組。</translation>
    </message>
    <message>
        <source>Check the speed (baud) of the serial line; a printer of another command set may need its own statusquery bytes.</source>
        <translation>請檢查序列線路的速率（鮑率）；使用其他指令集的印表機可能需要自己的 statusquery 位元組。</translation>
    </message>
    <message>
        <source>A printer of another command set may need its own statusquery bytes.</source>
        <translation>使用其他指令集的印表機可能需要自己的 statusquery 位元組。</translation>
    </message>
    <message>
        <source>The serial drawer settings of &quot;%1&quot; cannot be used: %2</source>
        <translation>無法使用「%1」的序列埠錢箱設定：%2</translation>
    </message>
</context>
<context>
    <name>PrinterLink</name>
    <message>
        <source>%1 has no modem lines (%2).</source>
        <extracomment>%2 is the system&apos;s reason, such as &quot;Inappropriate ioctl for device&quot;.</extracomment>
        <translation>%1 沒有數據機訊號線（%2）。</translation>
    </message>
    <message>
        <source>The device</source>
        <translation>該裝置</translation>
    </message>
</context>
<context>
    <name>PrinterProbe</name>
    <message>
        <source>no status byte: %1</source>
        <translation>沒有狀態位元組：%1</translation>
    </message>
    <message>
        <source>answered %1, not a status byte</source>
        <translation>回應 %1，不是狀態位元組</translation>
    </message>
    <message>
        <source>status byte %1</source>
        <translation>狀態位元組 %1</translation>
    </message>
    <message>
        <source>no modem lines</source>
        <translation>沒有數據機訊號線</translation>
    </message>
    <message>
        <source>modem lines not read: %1</source>
        <translation>未讀取數據機訊號線：%1</translation>
    </message>
    <message>
        <source>modem lines high: %1</source>
        <extracomment>%1 lists lines by their key words (&quot;dsr,cts,dcd&quot;), or &quot;none&quot;</extracomment>
        <translation>高電位的數據機訊號線：%1</translation>
    </message>
</context>
<context>
    <name>PrinterScan</name>
    <message>
        <source>USB printer</source>
        <translation>USB 印表機</translation>
    </message>
    <message>
        <source>USB serial</source>
        <translation>USB 序列埠</translation>
    </message>
    <message>
        <source>serial port</source>
        <translation>序列埠</translation>
    </message>
</context>
<context>
    <name>PulseStopped</name>
    <message>
        <source>Drawer %1 was stopped after %2 ms.</source>
        <translation>錢箱 %1 在 %2 毫秒後已停止。</translation>
    </message>
    <message>
        <source>Its close value was written at once; a pulse cut short may not have opened the drawer.</source>
        <translation>已立即寫入其關閉值；提前中止的脈衝可能未能開啟錢箱。</translation>
    </message>
    <message>
        <source>Its %1 line was dropped at once; a pulse cut short may not have opened the drawer.</source>
        <translation>已立即拉低其 %1 訊號線；提前中止的脈衝可能未能開啟錢箱。</translation>
    </message>
    <message>
        <source>The Open Port sequence was stopped after %1 ms.</source>
        <translation>「初始化連接埠」序列在 %1 毫秒後已停止。</translation>
    </message>
    <message>
        <source>The chip was taken out of its configuration mode before the GPIO pins were driven; run Open Port again to set them up.</source>
        <translation>晶片已在驅動 GPIO 腳位之前退出設定模式；請再執行一次「初始化連接埠」來設定腳位。</translation>
    </message>
</context>
<context>
    <name>SerialDrawer</name>
    <message>
        <source>A line trigger (trigger=dtr or rts), power and a status line need a serial port with modem lines (RS-232 or a USB serial adapter). A pseudo-terminal has none: on it only trigger=data with power=none and statusline=none works.</source>
        <translation>訊號線觸發（trigger=dtr 或 rts）、供電與狀態訊號線需要具備數據機訊號線的序列埠（RS-232 或 USB 序列轉接器）。虛擬終端機沒有這些訊號線：在其上只能使用 trigger=data 搭配 power=none 與 statusline=none。</translation>
    </message>
    <message>
        <source>Drawer 2 of &quot;%1&quot; is not wired: it has no kick2 bytes.</source>
        <translation>「%1」的錢箱 2 未接線：它沒有 kick2 位元組。</translation>
    </message>
    <message>
        <source>Nothing was sent. Give the bytes that open drawer 2 with Setting (or kestrunectl set kick2=BYTES).</source>
        <translation>未傳送任何內容。請以「設定」（或 kestrunectl set kick2=BYTES）指定開啟錢箱 2 的位元組。</translation>
    </message>
    <message>
        <source>The drawer of &quot;%1&quot; opens by its %2 line: it has no drawer 2.</source>
        <translation>「%1」的錢箱由其 %2 訊號線開啟：它沒有錢箱 2。</translation>
    </message>
    <message>
        <source>Drawer %1 was not opened: stopped during the warm-up.</source>
        <translation>錢箱 %1 未開啟：在暖機期間已停止。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has no drawer switch set up: its statusline is none.</source>
        <translation>型號「%1」未設定錢箱開關：其 statusline 為 none。</translation>
    </message>
    <message>
        <source>Nothing was read from the port. Enter the modem line the drawer switch is wired to with Setting (or kestrunectl set statusline=ri).</source>
        <translation>未從序列埠讀取任何內容。請以「設定」（或 kestrunectl set statusline=ri）輸入錢箱開關所接的數據機訊號線。</translation>
    </message>
    <message>
        <source>The status was not read: stopped during the warm-up.</source>
        <translation>未讀取狀態：在暖機期間已停止。</translation>
    </message>
</context>
<context>
    <name>SerialLink</name>
    <message>
        <source>Cannot read the serial settings of %1: %2.</source>
        <translation>無法讀取 %1 的序列埠設定：%2。</translation>
    </message>
    <message>
        <source>%1: baud %2 is not a serial speed (one of %3).</source>
        <translation>%1：鮑率 %2 不是序列埠速率（應為 %3 之一）。</translation>
    </message>
    <message>
        <source>Cannot set up the serial port %1: %2.</source>
        <translation>無法設定序列埠 %1：%2。</translation>
    </message>
    <message>
        <source>The serial port %1 does not take the speed %2.</source>
        <translation>序列埠 %1 不接受速率 %2。</translation>
    </message>
    <message>
        <source>is flow control holding them back, or the printer offline?</source>
        <translation>是流量控制擋住了資料，還是印表機離線？</translation>
    </message>
    <message>
        <source>%1 %2 before the bytes were sent.</source>
        <extracomment>%1 is the device, %2 how it went away: &quot;hung up&quot;.</extracomment>
        <translation>%1 在資料送出前%2。</translation>
    </message>
    <message>
        <source>Cannot send to %1: %2.</source>
        <translation>無法傳送到 %1：%2。</translation>
    </message>
    <message>
        <source>The serial port %1 does not take %2.</source>
        <extracomment>%2 is a setting: &quot;8 data bits&quot;, &quot;RTS/CTS flow control on&quot;, ...</extracomment>
        <translation>序列埠 %1 不接受%2。</translation>
    </message>
    <message>
        <source>8 data bits</source>
        <translation>8 個資料位元</translation>
    </message>
    <message>
        <source>no parity</source>
        <translation>無同位檢查</translation>
    </message>
    <message>
        <source>1 stop bit</source>
        <translation>1 個停止位元</translation>
    </message>
    <message>
        <source>RTS/CTS flow control on</source>
        <translation>開啟 RTS/CTS 流量控制</translation>
    </message>
    <message>
        <source>RTS/CTS flow control off</source>
        <translation>關閉 RTS/CTS 流量控制</translation>
    </message>
    <message>
        <source>XON/XOFF flow control on</source>
        <translation>開啟 XON/XOFF 流量控制</translation>
    </message>
    <message>
        <source>XON/XOFF flow control off</source>
        <translation>關閉 XON/XOFF 流量控制</translation>
    </message>
    <message>
        <source>raw mode (no line editing, echo or character translation)</source>
        <translation>原始模式（無行編輯、回顯或字元轉換）</translation>
    </message>
    <message>
        <source>Cannot set %1 of %2: %3.</source>
        <extracomment>%1 is a line (&quot;rts&quot;), %2 the device, %3 the system&apos;s reason.</extracomment>
        <translation>無法設定 %2 的 %1：%3。</translation>
    </message>
    <message>
        <source>Cannot read the modem lines of %1: %2.</source>
        <translation>無法讀取 %1 的數據機訊號線：%2。</translation>
    </message>
    <message>
        <source>%1 %2 while its modem lines were watched.</source>
        <extracomment>%1 is the device, %2 how it went away: &quot;hung up&quot;.</extracomment>
        <translation>%1 在監看其數據機訊號線時%2。</translation>
    </message>
    <message>
        <source>Cannot wait for the modem lines of %1: %2.</source>
        <translation>無法等待 %1 的數據機訊號線：%2。</translation>
    </message>
</context>
<context>
    <name>SystemPrinterLinks</name>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>無法開啟 %1：%2。</translation>
    </message>
    <message>
        <source>%1 is not a printer device or serial port (not a character device).</source>
        <translation>%1 不是印表機裝置或序列埠（不是字元裝置）。</translation>
    </message>
    <message>
        <source>Waiting for another command or program to finish with %1...</source>
        <translation>正在等候另一個指令或程式用完 %1...</translation>
    </message>
    <message>
        <source>Stopped while waiting for %1, which another program holds.</source>
        <translation>等候另一個程式占用的 %1 時已停止。</translation>
    </message>
    <message>
        <source>%1 was still in use by another program after %2 s.</source>
        <translation>%2 秒後 %1 仍被其他程式使用。</translation>
    </message>
    <message>
        <source>%1 was still in use by process %3 after %2 s.</source>
        <extracomment>%3 is a process: its id and name, such as &quot;1234 (kestrunectl)&quot;.</extracomment>
        <translation>%2 秒後 %1 仍被行程 %3 使用。</translation>
    </message>
    <message>
        <source>Waiting for process %2 to finish with %1...</source>
        <extracomment>%2 is a process: its id and name, such as &quot;1234 (kestrunectl)&quot;.</extracomment>
        <translation>正在等候行程 %2 用完 %1...</translation>
    </message>
</context>
<context>
    <name>TcpLink</name>
    <message>
        <source>Cannot connect to %1: the name %2 was not found in time.</source>
        <translation>無法連線到 %1：未能及時找到名稱 %2。</translation>
    </message>
    <message>
        <source>Cannot connect to %1: %2.</source>
        <translation>無法連線到 %1：%2。</translation>
    </message>
    <message>
        <source>Cannot connect to %1: no answer in time.</source>
        <translation>無法連線到 %1：未及時回應。</translation>
    </message>
    <message>
        <source>closed the connection</source>
        <translation>關閉了連線</translation>
    </message>
</context>
</TS>
