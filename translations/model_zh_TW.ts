<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ModelFields</name>
    <message>
        <source>GPIO</source>
        <translation>GPIO</translation>
    </message>
    <message>
        <source>Open Address</source>
        <translation>開箱位址</translation>
    </message>
    <message>
        <source>CashDrawer1 Value</source>
        <translation>錢箱 1 值</translation>
    </message>
    <message>
        <source>Close Value</source>
        <translation>關閉值</translation>
    </message>
    <message>
        <source>Status Address</source>
        <translation>狀態位址</translation>
    </message>
    <message>
        <source>Status Mask</source>
        <translation>狀態遮罩</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>脈衝時間</translation>
    </message>
    <message>
        <source>CashDrawer2 Value</source>
        <translation>錢箱 2 值</translation>
    </message>
    <message>
        <source>GPIO initial.</source>
        <translation>GPIO 初始化</translation>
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
        <source>Speed</source>
        <translation>鮑率</translation>
    </message>
    <message>
        <source>Flow control</source>
        <translation>流量控制</translation>
    </message>
    <message>
        <source>Pulse off</source>
        <translation>脈衝關閉時間</translation>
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
        <source>Invert status</source>
        <translation>狀態反相</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>觸發方式</translation>
    </message>
    <message>
        <source>Power line</source>
        <translation>供電訊號線</translation>
    </message>
    <message>
        <source>Warm-up (ms)</source>
        <translation>暖機時間（毫秒）</translation>
    </message>
    <message>
        <source>Status line</source>
        <translation>狀態訊號線</translation>
    </message>
</context>
<context>
    <name>PrinterSettings</name>
    <message>
        <source>flow &quot;%1&quot; is not one of %2.</source>
        <translation>flow「%1」不是 %2 之一。</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a list of hexadecimal bytes (such as 1B 70 00 19 FA, separated by blanks or commas).</source>
        <translation>%1「%2」不是十六進位位元組清單（例如 1B 70 00 19 FA，以空格或逗號分隔）。</translation>
    </message>
    <message>
        <source>A receipt-printer model needs a device: a serial or USB printer device such as /dev/ttyUSB0 or /dev/usb/lp0, or tcp:HOST:PORT.</source>
        <translation>收據印表機型號需要一個裝置：序列埠或 USB 印表機裝置，例如 /dev/ttyUSB0 或 /dev/usb/lp0，或 tcp:HOST:PORT。</translation>
    </message>
    <message>
        <source>device &quot;%1&quot; is neither a device path (/dev/...) nor tcp:HOST:PORT.</source>
        <translation>device「%1」既不是裝置路徑（/dev/...）也不是 tcp:HOST:PORT。</translation>
    </message>
    <message>
        <source>baud %1 is not a serial speed (one of %2).</source>
        <translation>baud %1 不是序列埠速率（應為 %2 之一）。</translation>
    </message>
    <message>
        <source>connection &quot;%1&quot; is not one of %2.</source>
        <translation>connection「%1」不是 %2 之一。</translation>
    </message>
</context>
<context>
    <name>PropertyFields</name>
    <message>
        <source>Plese enter model name!!</source>
        <translation>請輸入型號名稱。</translation>
    </message>
</context>
<context>
    <name>PulseLimit</name>
    <message>
        <source>%1 ms</source>
        <translation>%1 毫秒</translation>
    </message>
    <message>
        <source>%1 (taken as %2 ms)</source>
        <translation>%1（視為 %2 毫秒）</translation>
    </message>
    <message>
        <source>Sleep must be from 0 to %1 ms; %2 is not.</source>
        <translation>脈衝時間（Sleep）必須在 0 到 %1 毫秒之間；%2 不在範圍內。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has a pulse of %2, longer than the limit of %3 ms: the drawer was not opened.</source>
        <translation>型號「%1」的脈衝為 %2，超過上限 %3 毫秒：錢箱未開啟。</translation>
    </message>
    <message>
        <source>Nothing was written to the ports. Set Sleep to a value from 0 to %1 with Setting (or kestrunectl set sleep=MS).</source>
        <translation>未寫入任何連接埠。請用「設定」（或 kestrunectl set sleep=MS）把脈衝時間（Sleep）設為 0 到 %1 之間的值。</translation>
    </message>
</context>
<context>
    <name>SerialDrawerSettings</name>
    <message>
        <source>%1 &quot;%2&quot; is not one of %3.</source>
        <translation>%1「%2」不是 %3 之一。</translation>
    </message>
    <message>
        <source>warmup %1 ms is longer than %2 ms.</source>
        <translation>warmup %1 毫秒超過 %2 毫秒。</translation>
    </message>
    <message>
        <source>A serial drawer needs a device: a serial port such as /dev/ttyS0, /dev/ttyUSB0 or /dev/ttyACM0.</source>
        <translation>序列埠錢箱需要一個裝置：序列埠，例如 /dev/ttyS0、/dev/ttyUSB0 或 /dev/ttyACM0。</translation>
    </message>
    <message>
        <source>device &quot;%1&quot; is not a serial port path (/dev/...).</source>
        <translation>device「%1」不是序列埠路徑（/dev/...）。</translation>
    </message>
    <message>
        <source>power %1 is also the trigger line: a line held up for power cannot be pulsed.</source>
        <translation>power %1 同時也是觸發訊號線：為供電而保持拉高的訊號線無法產生脈衝。</translation>
    </message>
</context>
<context>
    <name>SystemPorts</name>
    <message>
        <source>DMA 1</source>
        <translation>DMA 1</translation>
    </message>
    <message>
        <source>interrupt controllers</source>
        <translation>中斷控制器</translation>
    </message>
    <message>
        <source>timer</source>
        <translation>計時器</translation>
    </message>
    <message>
        <source>keyboard controller and system port B</source>
        <translation>鍵盤控制器與系統連接埠 B</translation>
    </message>
    <message>
        <source>CMOS</source>
        <translation>CMOS</translation>
    </message>
    <message>
        <source>DMA pages</source>
        <translation>DMA 頁暫存器</translation>
    </message>
    <message>
        <source>system control port A</source>
        <translation>系統控制連接埠 A</translation>
    </message>
    <message>
        <source>DMA 2</source>
        <translation>DMA 2</translation>
    </message>
    <message>
        <source>FPU</source>
        <translation>FPU</translation>
    </message>
    <message>
        <source>PCI configuration and reset</source>
        <translation>PCI 組態與重設</translation>
    </message>
    <message>
        <source>a system port (%1, %2)</source>
        <translation>系統連接埠（%1，%2）</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 是%2</translation>
    </message>
    <message>
        <source>a 16-bit write to %1 also writes %2, %3</source>
        <translation>對 %1 的 16 位元寫入也會寫到 %2，即%3</translation>
    </message>
    <message>
        <source>Nothing was written to the ports. Enter the drawer&apos;s open port with Setting (or kestrunectl set openaddr=PORT).</source>
        <translation>未寫入任何連接埠。請用「設定」（或 kestrunectl set openaddr=PORT）輸入錢箱的開箱位址。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has no status port set up: its status port is 0.</source>
        <translation>型號「%1」未設定狀態位址：其狀態位址為 0。</translation>
    </message>
    <message>
        <source>Nothing was read from the ports. Enter the drawer&apos;s status port with Setting (or kestrunectl set status=PORT).</source>
        <translation>未從連接埠讀取任何資料。請用「設定」（或 kestrunectl set status=PORT）輸入錢箱的狀態位址。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has a system port in its GPIO set-up: %2.</source>
        <translation>型號「%1」的 GPIO 初始化用到系統連接埠：%2。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has a system port as its open port: %2.</source>
        <translation>型號「%1」的開箱位址是系統連接埠：%2。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has a system port as its status port: %2.</source>
        <translation>型號「%1」的狀態位址是系統連接埠：%2。</translation>
    </message>
    <message>
        <source>Nothing was written to or read from the ports. Correct the model with Setting (or kestrunectl set). Only for a board that really needs this port: kestrunectl --allow-system-ports lifts the check for one command.</source>
        <translation>未對連接埠進行任何寫入或讀取。請用「設定」（或 kestrunectl set）修正型號。只有主機板確實需要這個連接埠時才用：kestrunectl --allow-system-ports 可為單一指令解除此檢查。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; is not set up: its open port is 0.</source>
        <translation>型號「%1」尚未設定：其開箱位址為 0。</translation>
    </message>
    <message>
        <source>extended CMOS index and data</source>
        <translation>延伸 CMOS 索引與資料</translation>
    </message>
    <message>
        <source>APM and SMI command port</source>
        <translation>APM 與 SMI 命令連接埠</translation>
    </message>
    <message>
        <source>secondary ATA disk controller</source>
        <translation>第二 ATA 磁碟控制器</translation>
    </message>
    <message>
        <source>primary ATA disk controller</source>
        <translation>第一 ATA 磁碟控制器</translation>
    </message>
    <message>
        <source>secondary ATA disk control</source>
        <translation>第二 ATA 磁碟控制</translation>
    </message>
    <message>
        <source>primary ATA disk control</source>
        <translation>第一 ATA 磁碟控制</translation>
    </message>
    <message>
        <source>interrupt edge/level control</source>
        <translation>中斷邊緣/準位觸發控制</translation>
    </message>
    <message>
        <source>a 16-bit write to %1 also reaches port 0x10000, outside the I/O permission bitmap: the CPU faults and the program is killed</source>
        <translation>對 %1 的 16 位元寫入也會碰到連接埠 0x10000，超出 I/O 權限點陣圖：CPU 會發生錯誤，程式會被終止</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has port FFFF in its GPIO set-up: %2.</source>
        <translation>型號「%1」的 GPIO 初始化用到連接埠 FFFF：%2。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has port FFFF as its open port: %2.</source>
        <translation>型號「%1」的開箱位址是 FFFF：%2。</translation>
    </message>
    <message>
        <source>Nothing was written to the ports. Correct the model with Setting (or kestrunectl set): no switch lifts this.</source>
        <translation>未寫入任何連接埠。請用「設定」（或 kestrunectl set）修正型號：沒有任何選項能解除這項限制。</translation>
    </message>
</context>
<context>
    <name>TypedValues</name>
    <message>
        <source>%1 (%2): &quot;%3&quot; is not allowed; %4.</source>
        <translation>%1（%2）：不接受「%3」；%4。</translation>
    </message>
    <message>
        <source>type 1 to 4 hexadecimal digits (0 to FFFF), with or without 0x</source>
        <translation>請輸入 1 到 4 位十六進位數字（0 到 FFFF），可加或不加 0x</translation>
    </message>
    <message>
        <source>type digits only, a number from %1 to %2</source>
        <translation>只能輸入數字，範圍 %1 到 %2</translation>
    </message>
    <message>
        <source>type port,value pairs of hexadecimal numbers of 1 to 4 digits each, such as 2E,87,2E,87</source>
        <translation>請輸入成對的「連接埠,值」十六進位數字，每個 1 到 4 位，例如 2E,87,2E,87</translation>
    </message>
    <message>
        <source>an empty item</source>
        <translation>空白項目</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>「%1」</translation>
    </message>
    <message>
        <source>%1 is not a hexadecimal number of 1 to 4 digits; %2</source>
        <translation>%1 不是 1 到 4 位的十六進位數字；%2</translation>
    </message>
    <message>
        <source>the last port has no value; %1</source>
        <translation>最後一個連接埠沒有值；%1</translation>
    </message>
</context>
</TS>
