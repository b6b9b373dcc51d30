<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CProp</name>
    <message>
        <source>Port I/O</source>
        <translation>連接埠 I/O</translation>
    </message>
    <message>
        <source>Receipt printer</source>
        <translation>收據印表機</translation>
    </message>
    <message>
        <source>None</source>
        <translation>無</translation>
    </message>
    <message>
        <source>Serial drawer</source>
        <translation>序列埠錢箱</translation>
    </message>
    <message>
        <source>Data bytes</source>
        <translation>資料位元組</translation>
    </message>
</context>
<context>
    <name>DrawerTestWindow</name>
    <message>
        <source>Close the drawer</source>
        <translation>請關上錢箱</translation>
    </message>
</context>
<context>
    <name>ReportedOpenLine</name>
    <message>
        <source>Drawer reported open</source>
        <translation>錢箱回報已開啟</translation>
    </message>
    <message>
        <source>Drawer did not report open</source>
        <translation>錢箱未回報開啟</translation>
    </message>
    <message>
        <source>The drawer already reported open before the pulse</source>
        <translation>脈衝前錢箱已回報開啟</translation>
    </message>
</context>
<context>
    <name>SettingsToolTip</name>
    <message>
        <source>Settings file: %1</source>
        <translation>設定檔：%1</translation>
    </message>
</context>
<context>
    <name>StartOptions</name>
    <message>
        <source>%1
Try --help.
</source>
        <translation>%1
請參閱 --help。
</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>多餘的參數：%1</translation>
    </message>
    <message>
        <source>--settings needs a file name</source>
        <translation>--settings 需要一個檔名</translation>
    </message>
    <message>
        <source>--simulate-drawer puts a drawer on the simulated bus: it needs --simulate</source>
        <translation>--simulate-drawer 會在模擬匯流排上放一個錢箱：需要 --simulate</translation>
    </message>
    <message>
        <source>A port monitor shows every access to the simulated bus.</source>
        <translation>連接埠監視器會顯示對模擬匯流排的每次存取。</translation>
    </message>
    <message>
        <source>Opens point-of-sale cash drawers through I/O ports or a receipt printer, and reads their status. The drawer models are read from the file given with --settings; else from ./cashdrawer.ini when it exists; else from $XDG_CONFIG_HOME/kestrune/cashdrawer.ini (~/.config/kestrune/), which the first save creates. Hover over the window to see which file it uses.</source>
        <translation>透過 I/O 連接埠或收據印表機開啟收銀錢箱，並讀取其狀態。錢箱型號讀自 --settings 指定的檔案；否則讀自 ./cashdrawer.ini（若存在）；否則讀自 $XDG_CONFIG_HOME/kestrune/cashdrawer.ini（~/.config/kestrune/，第一次儲存時建立）。將滑鼠移到視窗上即可看到使用的是哪個檔案。</translation>
    </message>
</context>
<context>
    <name>Templates</name>
    <message>
        <source>Open Port</source>
        <translation>初始化連接埠</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型號</translation>
    </message>
    <message>
        <source>Add Model</source>
        <translation>新增型號</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>OPEN CASHDRAWER1</source>
        <translation>開啟錢箱 1</translation>
    </message>
    <message>
        <source>GET STATUS</source>
        <translation>讀取狀態</translation>
    </message>
    <message>
        <source>OPEN CASHDRAWER2</source>
        <translation>開啟錢箱 2</translation>
    </message>
    <message>
        <source>10 Sec.</source>
        <translation>10 秒</translation>
    </message>
    <message>
        <source>Times:</source>
        <translation>次數：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Open Address</source>
        <translation>開箱位址</translation>
    </message>
    <message>
        <source>Status Address</source>
        <translation>狀態位址</translation>
    </message>
    <message>
        <source>GPIO</source>
        <translation>GPIO</translation>
    </message>
    <message>
        <source>CashDrawer1 Value</source>
        <translation>錢箱 1 值</translation>
    </message>
    <message>
        <source>CashDrawer2 Value</source>
        <translation>錢箱 2 值</translation>
    </message>
    <message>
        <source>Close Value</source>
        <translation>關閉值</translation>
    </message>
    <message>
        <source>Status Mask</source>
        <translation>狀態遮罩</translation>
    </message>
    <message>
        <source>GPIO initial. (addr,data,addr,data,...)</source>
        <translation>GPIO 初始化（位址,資料,位址,資料,...）</translation>
    </message>
    <message>
        <source>Sleep  (ms.)</source>
        <translation>脈衝時間 (ms)</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>連接方式</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>裝置</translation>
    </message>
    <message>
        <source>Probe</source>
        <translation>探測</translation>
    </message>
    <message>
        <source>Speed (baud)</source>
        <translation>鮑率</translation>
    </message>
    <message>
        <source>Flow control</source>
        <translation>流量控制</translation>
    </message>
    <message>
        <source>Pulse off (ms.)</source>
        <translation>關閉時間 (ms)</translation>
    </message>
    <message>
        <source>Kick 1 bytes</source>
        <translation>錢箱 1 指令</translation>
    </message>
    <message>
        <source>Kick 2 bytes</source>
        <translation>錢箱 2 指令</translation>
    </message>
    <message>
        <source>Status query</source>
        <translation>狀態查詢</translation>
    </message>
    <message>
        <source>Invert status (open reads closed)</source>
        <translation>狀態反相（開啟時讀作關閉）</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>屬性</translation>
    </message>
    <message>
        <source>Kestrune version %1</source>
        <translation>Kestrune %1 版</translation>
    </message>
    <message>
        <source>Cash drawer test tool</source>
        <translation>錢箱測試工具</translation>
    </message>
    <message>
        <source>&amp;About Kestrune...</source>
        <translation>關於 Kestrune(&amp;A)...</translation>
    </message>
    <message>
        <source>About Kestrune</source>
        <translation>關於 Kestrune</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>觸發方式</translation>
    </message>
    <message>
        <source>Warm-up (ms.)</source>
        <translation>暖機時間 (ms)</translation>
    </message>
    <message>
        <source>Power line</source>
        <translation>供電訊號線</translation>
    </message>
    <message>
        <source>Status line</source>
        <translation>狀態訊號線</translation>
    </message>
</context>
<context>
    <name>kestrune::app::CKestruneDlg</name>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Drawer test...</source>
        <translation>錢箱測試...</translation>
    </message>
    <message>
        <source>Remove model...</source>
        <translation>刪除型號...</translation>
    </message>
    <message>
        <source>Rename model...</source>
        <translation>重新命名型號...</translation>
    </message>
    <message>
        <source>Port monitor</source>
        <translation>連接埠監視器</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>%1: %2 s of %3 s.
Stop writes the close value at once.</source>
        <translation>%1：%2 秒/%3 秒。
「停止」會立即寫入關閉值。</translation>
    </message>
    <message>
        <source>Remove the model &quot;%1&quot;?
Its section is deleted from %2.</source>
        <translation>刪除型號「%1」？
其區段將從 %2 中刪除。</translation>
    </message>
    <message>
        <source>New name for the model &quot;%1&quot;:</source>
        <translation>型號「%1」的新名稱：</translation>
    </message>
    <message>
        <source>Off while the drawer test runs: one command at a time on the drawer&apos;s ports.</source>
        <translation>錢箱測試執行期間停用：錢箱的連接埠同一時間只執行一個指令。</translation>
    </message>
    <message>
        <source>The drawer test is running: the drawer buttons are off until it ends.</source>
        <translation>錢箱測試正在執行：結束前錢箱按鈕皆停用。</translation>
    </message>
    <message>
        <source>%1: %2 s of %3 s.
%4</source>
        <translation>%1：%2 秒/%3 秒。
%4</translation>
    </message>
</context>
<context>
    <name>kestrune::app::CPortMonitor</name>
    <message>
        <source>Kestrune port monitor (real ports, read-only)</source>
        <translation>Kestrune 連接埠監視器（實體連接埠，唯讀）</translation>
    </message>
    <message>
        <source>Kestrune port monitor (simulated)</source>
        <translation>Kestrune 連接埠監視器（模擬）</translation>
    </message>
    <message>
        <source>seconds  write|read  port  value  width</source>
        <translation>秒數  write|read  連接埠  值  寬度</translation>
    </message>
    <message>
        <source>Clear trace</source>
        <translation>清除追蹤記錄</translation>
    </message>
    <message>
        <source>Real ports: what was written and read, and when.</source>
        <translation>實體連接埠：寫入和讀取了什麼，以及何時。</translation>
    </message>
    <message>
        <source>
seconds  send|recv  device  bytes</source>
        <translation>
秒數  send|recv  裝置  位元組</translation>
    </message>
    <message>
        <source>port, e.g. 48f, or printer</source>
        <translation>連接埠（如 48f）或 printer</translation>
    </message>
    <message>
        <source>A port in hexadecimal, or &quot;printer&quot; for the answer of the simulated receipt printers to a status query.</source>
        <translation>十六進位的連接埠，或輸入「printer」設定模擬收據印表機對狀態查詢的回應。</translation>
    </message>
    <message>
        <source>port, e.g. 48f</source>
        <translation>連接埠（如 48f）</translation>
    </message>
    <message>
        <source>byte, e.g. ff</source>
        <translation>位元組，例如 ff</translation>
    </message>
    <message>
        <source>Set input byte</source>
        <translation>設定輸入位元組</translation>
    </message>
    <message>
        <source>Read port</source>
        <translation>讀取連接埠</translation>
    </message>
    <message>
        <source>returns</source>
        <translation>傳回</translation>
    </message>
    <message>
        <source>Enter the %1 in hexadecimal.</source>
        <translation>請以十六進位輸入%1。</translation>
    </message>
    <message>
        <source>The %1 &quot;%2&quot; is not a hexadecimal number.</source>
        <translation>%1「%2」不是十六進位數字。</translation>
    </message>
    <message>
        <source>The %1 &quot;%2&quot; is too large: at most %3.</source>
        <translation>%1「%2」太大：最大為 %3。</translation>
    </message>
    <message>
        <source>port</source>
        <translation>連接埠</translation>
    </message>
    <message>
        <source>byte</source>
        <translation>位元組</translation>
    </message>
    <message>
        <source>%1 Nothing was set.</source>
        <translation>%1未設定任何值。</translation>
    </message>
    <message>
        <source>Reads return 0xff unless set. Set: %1</source>
        <translation>未設定時讀取傳回 0xff。已設定：%1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>無</translation>
    </message>
    <message>
        <source>
Printers answer a status query with 0x%1.</source>
        <translation>
印表機以 0x%1 回應狀態查詢。</translation>
    </message>
    <message>
        <source>Serial lines that read high:</source>
        <translation>讀為高電位的序列埠訊號線：</translation>
    </message>
    <message>
        <source>DTR and RTS as a command last set them, and the lines the last status read found high (the simulated drawer&apos;s switch included).</source>
        <translation>DTR 與 RTS 為指令最後設定的狀態；另列出最近一次讀取狀態時為高電位的訊號線（含模擬錢箱的開關）。</translation>
    </message>
    <message>
        <source>DTR %1  RTS %2  read high: %3</source>
        <extracomment>DTR and RTS are the serial port&apos;s output lines, 1 up and 0 down; %3 lists the input lines a read found high, such as &quot;ri,cts&quot;, or &quot;none&quot;.</extracomment>
        <translation>DTR %1  RTS %2  讀為高電位：%3</translation>
    </message>
    <message>
        <source>not read yet</source>
        <translation>尚未讀取</translation>
    </message>
    <message>
        <source>
Serial drawers read high: %1.</source>
        <translation>
序列埠錢箱讀為高電位：%1。</translation>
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
        <translation>新型號的名稱</translation>
    </message>
    <message>
        <source>/dev/ttyS0 or /dev/ttyUSB0</source>
        <translation>/dev/ttyS0 或 /dev/ttyUSB0</translation>
    </message>
    <message>
        <source>none: not wired</source>
        <translation>無：未接線</translation>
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
        <translation>以 %1 讀取</translation>
    </message>
    <message>
        <source>Reads %1 again in %2, for this run only</source>
        <translation>以 %2 重新讀取 %1，僅限本次執行</translation>
    </message>
    <message>
        <source>%1 reads cleanly as %2, but was read as %3, a guess from the locale.</source>
        <translation>%1 能以 %2 正確讀取，但目前以 %3 讀取（依語系推測）。</translation>
    </message>
</context>
<context>
    <name>kestrune::app::DeviceChooser</name>
    <message>
        <source>Sends one status query to the device in the field and says what came back.</source>
        <translation>向欄位中的裝置送出一次狀態查詢，並顯示其回應。</translation>
    </message>
    <message>
        <source>Probing...</source>
        <translation>探測中...</translation>
    </message>
    <message>
        <source>Probe</source>
        <translation>探測</translation>
    </message>
    <message>
        <source>Reads the modem lines of the port in the field once and shows them; nothing is sent to it.</source>
        <translation>讀取一次欄位中連接埠的數據機訊號線並顯示；不會送出任何資料。</translation>
    </message>
    <message>
        <source>not probed: the system console</source>
        <translation>未探測：系統主控台</translation>
    </message>
</context>
<context>
    <name>kestrune::app::DrawerTestJob</name>
    <message>
        <source>A drawer test is already running.</source>
        <translation>錢箱測試已在執行中。</translation>
    </message>
</context>
<context>
    <name>kestrune::app::DrawerTestWindow</name>
    <message>
        <source>none</source>
        <translation>無</translation>
    </message>
    <message>
        <source>Each cycle is added to this file as a line of JSON, as kestrunectl cycle --log does</source>
        <translation>每個循環以一行 JSON 加入此檔案，與 kestrunectl cycle --log 相同</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>瀏覽...</translation>
    </message>
    <message>
        <source>Drawer:</source>
        <translation>錢箱：</translation>
    </message>
    <message>
        <source>Cycles:</source>
        <translation>循環次數：</translation>
    </message>
    <message>
        <source>Open within:</source>
        <translation>開啟時限：</translation>
    </message>
    <message>
        <source>Close timeout:</source>
        <translation>關閉逾時：</translation>
    </message>
    <message>
        <source>Pause:</source>
        <translation>間隔：</translation>
    </message>
    <message>
        <source>Log file:</source>
        <translation>記錄檔：</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Ends the test; a pulse in progress writes its close value at once</source>
        <translation>結束測試；進行中的脈衝會立即寫入關閉值</translation>
    </message>
    <message>
        <source>Drawer test - %1</source>
        <translation>錢箱測試 - %1</translation>
    </message>
    <message>
        <source>Log file</source>
        <translation>記錄檔</translation>
    </message>
    <message>
        <source>JSON lines (*.jsonl *.log);;All files (*)</source>
        <translation>JSON Lines (*.jsonl *.log);;所有檔案 (*)</translation>
    </message>
    <message>
        <source>Cycle %1 of %2: pulse, then waiting for the drawer to report open</source>
        <translation>第 %1/%2 個循環：已送出脈衝，等待錢箱回報開啟</translation>
    </message>
    <message>
        <source>Cycle %1 of %2: open; waiting up to %3 s for it to be closed</source>
        <translation>第 %1/%2 個循環：已開啟；等待關上錢箱（最多 %3 秒）</translation>
    </message>
    <message>
        <source>Cycle %1 of %2: pause of %3 s</source>
        <translation>第 %1/%2 個循環：間隔 %3 秒</translation>
    </message>
    <message>
        <source>Opened: %1    Failed: %2    Median: %3    95th percentile: %4</source>
        <translation>已開啟：%1    失敗：%2    中位數：%3    第 95 百分位數：%4</translation>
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
        <translation>每個循環的開啟耗時</translation>
    </message>
    <message>
        <source>The open time of each cycle will be drawn here.</source>
        <translation>每個循環的開啟耗時將繪於此處。</translation>
    </message>
</context>
<context>
    <name>kestrune::app::PulseStrip</name>
    <message>
        <source>Timing of the last pulse</source>
        <translation>上一次脈衝的時序</translation>
    </message>
    <message>
        <source>Pulse in progress: port %1 at %2 since %3 s (open write)</source>
        <translation>脈衝進行中：連接埠 %1 設為 %2，自 %3 秒起（寫入開啟值）</translation>
    </message>
    <message>
        <source>No pulse yet: the last pulse will be drawn here.</source>
        <translation>尚無脈衝：上一次脈衝將繪於此處。</translation>
    </message>
    <message>
        <source>Last pulse: port %1 at %2 for %3, then %4</source>
        <translation>上一次脈衝：連接埠 %1 設為 %2，持續 %3，之後設為 %4</translation>
    </message>
    <message>
        <source>open write</source>
        <translation>寫入開啟值</translation>
    </message>
    <message>
        <source>close write</source>
        <translation>寫入關閉值</translation>
    </message>
</context>
<context>
    <name>kestrune::app::ReportedOpenLine</name>
    <message>
        <source>The drawer&apos;s status as read before the pulse and during the second after it</source>
        <translation>脈衝前及脈衝後一秒內讀到的錢箱狀態</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1。%2</translation>
    </message>
</context>
</TS>
