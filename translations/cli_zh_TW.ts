<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ArgumentValues</name>
    <message>
        <source>expected FIELD=TEXT, got &quot;%1&quot;</source>
        <translation>應為 FIELD=TEXT，收到「%1」</translation>
    </message>
    <message>
        <source>unknown field &quot;%1&quot; (one of %2)</source>
        <translation>未知的欄位「%1」（可用：%2）</translation>
    </message>
    <message>
        <source>%1 takes one of %2, got &quot;%3&quot;</source>
        <translation>%1 只接受 %2 之一，收到「%3」</translation>
    </message>
    <message>
        <source>%1 takes 0/1, no/yes or false/true, got &quot;%2&quot;</source>
        <translation>%1 只接受 0/1、no/yes 或 false/true，收到「%2」</translation>
    </message>
</context>
<context>
    <name>CliArguments</name>
    <message>
        <source>Options</source>
        <translation>選項</translation>
    </message>
    <message>
        <source>this help; kestrunectl COMMAND --help: the command&apos;s</source>
        <translation>本說明；kestrunectl COMMAND --help：該指令的說明</translation>
    </message>
    <message>
        <source>the version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>未指定指令</translation>
    </message>
    <message>
        <source>list, show, status, wait-close, open --verify, cycle, check and scan print JSON objects, one a line; errors too, as {&quot;error&quot;: ..., &quot;exit&quot;: N}</source>
        <translation>list、show、status、wait-close、open --verify、cycle、check 與 scan 輸出 JSON 物件，每行一個；錯誤也是，形式為{&quot;error&quot;: ..., &quot;exit&quot;: N}</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>1 or 2</source>
        <translation>1 或 2</translation>
    </message>
    <message>
        <source>the model, by exact name</source>
        <translation>型號，名稱須完全相符</translation>
    </message>
    <message>
        <source>which settings file is read, and in which encoding</source>
        <translation>讀取哪個設定檔，以及用哪種編碼</translation>
    </message>
    <message>
        <source>--verify: how long, counted from the pulse (1000)</source>
        <translation>--verify：從脈衝起算可等多久（1000）</translation>
    </message>
    <message>
        <source>--verify: how often the status is read (10)</source>
        <translation>--verify：多久讀一次狀態（10）</translation>
    </message>
    <message>
        <source>the new model&apos;s name (after &quot;--&quot; when it starts with &quot;-&quot;)</source>
        <translation>新型號的名稱（以「-」開頭時放在「--」之後）</translation>
    </message>
    <message>
        <source>fields, as for set; those not given keep the --model values</source>
        <translation>欄位，同 set；未給的欄位沿用 --model 的值</translation>
    </message>
    <message>
        <source>the fields to change (see kestrunectl --help)</source>
        <translation>要變更的欄位（見 kestrunectl --help）</translation>
    </message>
    <message>
        <source>its new name</source>
        <translation>新名稱</translation>
    </message>
    <message>
        <source>give up after S seconds, exit 3 (default: never)</source>
        <translation>S 秒後放棄，結束狀態 3（預設：永不）</translation>
    </message>
    <message>
        <source>read the status every MS milliseconds (100)</source>
        <translation>每 MS 毫秒讀一次狀態（100）</translation>
    </message>
    <message>
        <source>how many cycles (10)</source>
        <translation>循環次數（10）</translation>
    </message>
    <message>
        <source>how long it may take to report open, from the pulse (1000)</source>
        <translation>從脈衝起，回報開啟最多可花多久（1000）</translation>
    </message>
    <message>
        <source>how long it may stay open before the run stops, exit 3 (30)</source>
        <translation>保持開啟多久後停止執行，結束狀態 3（30）</translation>
    </message>
    <message>
        <source>the pause after each cycle (1000)</source>
        <translation>每次循環後的暫停（1000）</translation>
    </message>
    <message>
        <source>read the status every MS milliseconds (10)</source>
        <translation>每 MS 毫秒讀一次狀態（10）</translation>
    </message>
    <message>
        <source>append JSON lines (start, each cycle, summary) to FILE, created with mode 0640</source>
        <translation>把 JSON 行（開始、每次循環、摘要）附加到 FILE，以權限 0640 建立</translation>
    </message>
    <message>
        <source>also send each device the status query (this writes to them)</source>
        <translation>同時向每個裝置送出狀態查詢（會寫入裝置）</translation>
    </message>
    <message>
        <source>--settings needs a file name</source>
        <translation>--settings 需要檔案名稱</translation>
    </message>
    <message>
        <source>--codepage needs a code page name</source>
        <translation>--codepage 需要字碼頁名稱</translation>
    </message>
    <message>
        <source>--trace needs a file name</source>
        <translation>--trace 需要檔案名稱</translation>
    </message>
    <message>
        <source>--input sets bytes of the simulated bus: it needs --simulate</source>
        <translation>--input 設定模擬匯流排的位元組：需要 --simulate</translation>
    </message>
    <message>
        <source>--simulate-drawer puts a drawer on the simulated bus: it needs --simulate</source>
        <translation>--simulate-drawer 在模擬匯流排上放一個錢箱：需要 --simulate</translation>
    </message>
    <message>
        <source>--input printer=BYTE sets the simulated printers&apos; answer: it needs --simulate</source>
        <translation>--input printer=BYTE 設定模擬印表機的回應：需要 --simulate</translation>
    </message>
    <message>
        <source>%1 takes the drawer number, 1 or 2</source>
        <translation>%1 需要錢箱編號：1 或 2</translation>
    </message>
    <message>
        <source>add needs the model NAME</source>
        <translation>add 需要型號名稱 NAME</translation>
    </message>
    <message>
        <source>set needs one FIELD=TEXT or more (kestrunectl set --help)</source>
        <translation>set 需要至少一個 FIELD=TEXT（kestrunectl set --help）</translation>
    </message>
    <message>
        <source>remove needs the model NAME</source>
        <translation>remove 需要型號名稱 NAME</translation>
    </message>
    <message>
        <source>rename needs the model&apos;s OLD name and its NEW name</source>
        <translation>rename 需要型號的舊名稱 OLD 與新名稱 NEW</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一個值</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 不接受值</translation>
    </message>
    <message>
        <source>unexpected &quot;--&quot;</source>
        <translation>多餘的「--」</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>未知的選項「%1」</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot; (a model name that starts with &quot;-&quot; goes after &quot;--&quot;)</source>
        <translation>未知的選項「%1」（以「-」開頭的型號名稱要放在「--」之後）</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>多餘的參數「%1」</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>未知的指令「%1」</translation>
    </message>
    <message>
        <source>for this one command, let a model use a system port (DMA, interrupt controllers, timer, keyboard controller, CMOS, APM/SMI, ATA disks, PCI configuration) as open port, status port or in its GPIO set-up; only for a board that really needs it. Port FFFF stays refused: a 16-bit write there faults the CPU</source>
        <translation>僅限這一次指令：允許型號把系統連接埠（DMA、中斷控制器、計時器、鍵盤控制器、CMOS、APM/SMI、ATA 磁碟、PCI 組態）當作開箱位址、狀態位址或用於 GPIO 設定；只用於確實需要的主機板。連接埠 FFFF 仍會被拒絕：對它的 16 位元寫入會讓 CPU 發生錯誤</translation>
    </message>
    <message>
        <source>simulated bus: reads of PORT return BYTE (hexadecimal; repeatable). --input printer=BYTE: simulated printers answer a status query with BYTE (default 16). --input serial=LINES: the modem lines of simulated serial drawers that read high (ri, dsr, cts, dcd separated by commas; default none)</source>
        <translation>模擬匯流排：讀取 PORT 時傳回 BYTE（十六進位；可重複）。--input printer=BYTE：模擬印表機以 BYTE 回應狀態查詢（預設 16）。--input serial=LINES：模擬序列埠錢箱讀為高電位的數據機訊號線（ri、dsr、cts、dcd，以逗號分隔；預設 none）</translation>
    </message>
    <message>
        <source>--input takes PORT=BYTE or printer=BYTE in hexadecimal (port up to FFFF, byte up to FF), or serial=LINES (ri, dsr, cts, dcd separated by commas, or none), got &quot;%1&quot;</source>
        <translation>--input 接受十六進位的 PORT=BYTE 或 printer=BYTE（連接埠最大 FFFF，位元組最大 FF），或 serial=LINES（ri、dsr、cts、dcd，以逗號分隔，或 none），收到「%1」</translation>
    </message>
    <message>
        <source>--input serial=LINES sets the lines of simulated serial drawers: it needs --simulate</source>
        <translation>--input serial=LINES 設定模擬序列埠錢箱的訊號線：需要 --simulate</translation>
    </message>
    <message>
        <source>Default: see &quot;Settings file&quot; below.</source>
        <translation>預設：見下方「Settings file」。</translation>
    </message>
    <message>
        <source>See &quot;Code page&quot; below.</source>
        <translation>見下方「字碼頁」。</translation>
    </message>
    <message>
        <source>&quot;-&quot;: standard output.</source>
        <translation>「-」：標準輸出。</translation>
    </message>
    <message>
        <source>the model to act on, by exact name (default: the first by name)</source>
        <translation>要操作的型號，名稱須完全相符（預設：依名稱排序的第一個）</translation>
    </message>
    <message>
        <source>then read the status until it reads open; exit 4 when it does not</source>
        <translation>接著讀取狀態直到讀為開啟；未開啟時結束狀態為 4</translation>
    </message>
</context>
<context>
    <name>CliRunner</name>
    <message>
        <source>The command failed.</source>
        <translation>指令失敗。</translation>
    </message>
    <message>
        <source>kestrunectl: --settings %1 is a folder; name the settings file in it, such as %2.</source>
        <translation>kestrunectl：--settings %1 是資料夾；請指定其中的設定檔，例如 %2。</translation>
    </message>
    <message>
        <source>The settings file %1 does not exist yet; add creates it.</source>
        <translation>設定檔 %1 尚不存在；add 會建立它。</translation>
    </message>
    <message>
        <source>The settings file %1 does not exist.</source>
        <translation>設定檔 %1 不存在。</translation>
    </message>
    <message>
        <source>No model named &quot;%1&quot; in %2.</source>
        <translation>%2 中沒有名為「%1」的型號。</translation>
    </message>
    <message>
        <source>Try &apos;kestrunectl --help&apos;.</source>
        <translation>請試試「kestrunectl --help」。</translation>
    </message>
</context>
<context>
    <name>CliSettings</name>
    <message>
        <source>Settings file now: %1</source>
        <translation>目前的設定檔：%1</translation>
    </message>
</context>
<context>
    <name>CommandLineHelp</name>
    <message>
        <source>the model names, in list order</source>
        <translation>型號名稱，依清單順序</translation>
    </message>
    <message>
        <source>the model&apos;s settings: [NAME], then KEY=VALUE lines; --encoding: which settings file is read, in which encoding</source>
        <translation>型號的設定：[NAME]，接著是 KEY=VALUE 各行；--encoding：讀取哪個設定檔、用哪種編碼</translation>
    </message>
    <message>
        <source>pulse cash drawer 1 or 2 open. --verify: then read the status every --interval ms (10) until it reads open, for --within ms (1000) from the pulse: &quot;Opened after N ms&quot;, else exit 4</source>
        <translation>送出脈衝打開錢箱 1 或 2。--verify：接著每 --interval 毫秒（10）讀一次狀態直到讀為開啟，從脈衝起最多 --within 毫秒（1000）：印出開啟所花的毫秒數，否則結束狀態為 4</translation>
    </message>
    <message>
        <source>read the drawer status: &quot;Status: Open (model &quot;NAME&quot;)&quot; or &quot;Status: Close (model &quot;NAME&quot;)&quot;</source>
        <translation>讀取錢箱狀態：「Status: Open (model &quot;NAME&quot;)」或「Status: Close (model &quot;NAME&quot;)」（各語言皆同）</translation>
    </message>
    <message>
        <source>the Super I/O &quot;Open Port&quot; sequence</source>
        <translation>Super I/O 的「初始化連接埠」（Open Port）序列</translation>
    </message>
    <message>
        <source>add a model (fields not given keep the --model values)</source>
        <translation>新增型號（未給的欄位沿用 --model 的值）</translation>
    </message>
    <message>
        <source>change the model&apos;s settings</source>
        <translation>變更型號的設定</translation>
    </message>
    <message>
        <source>delete the model from the settings file</source>
        <translation>從設定檔刪除型號</translation>
    </message>
    <message>
        <source>give the model OLD the name NEW (refused when a model of that name exists, in any case)</source>
        <translation>把型號 OLD 改名為 NEW（已有同名型號時拒絕，不分大小寫）</translation>
    </message>
    <message>
        <source>read the whole settings file and list, per model, every value that is not clean; exit 0 when it is clean, else 1</source>
        <translation>讀取整個設定檔，逐一型號列出每個有問題的值；全部正常時結束狀態 0，否則 1</translation>
    </message>
    <message>
        <source>wait until the status reads Close</source>
        <translation>等到狀態讀為關閉（Close）</translation>
    </message>
    <message>
        <source>N times (10): pulse, check it reports open (as open --verify), wait for it to be closed (--close-timeout, 30 s), pause (1000 ms); a line per cycle, then a summary; times count from the pulse. --log FILE appends JSON lines (start, each cycle, summary) to FILE, created with mode 0640</source>
        <translation>重複 N 次（10）：送出脈衝，確認回報開啟（同 open --verify），等它被關上（--close-timeout，30 秒），暫停（1000 毫秒）；每次循環一行，最後是摘要；時間從脈衝起算。--log FILE 把 JSON 行（開始、每次循環、摘要）附加到 FILE，以權限 0640 建立</translation>
    </message>
    <message>
        <source>list the receipt-printer devices present; --probe also sends each the status query (this writes to the devices)</source>
        <translation>列出現有的收據印表機裝置；--probe 也向每個裝置送出狀態查詢（會寫入裝置）</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>用法：%1</translation>
    </message>
    <message>
        <source>Drive a cash drawer through I/O ports or a receipt printer, with the models of the settings file.</source>
        <translation>透過 I/O 連接埠或收據印表機操作錢箱，使用設定檔中的型號。</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>參數</translation>
    </message>
    <message>
        <source>The general options (kestrunectl --help) may stand before or after the command.</source>
        <translation>一般選項（kestrunectl --help）可放在指令之前或之後。</translation>
    </message>
    <message>
        <source>%1:</source>
        <translation>%1：</translation>
    </message>
    <message>
        <source>The general options may also follow COMMAND; &quot;--&quot; ends the options, so a model NAME that starts with &quot;-&quot; goes after it. kestrunectl COMMAND --help shows the command&apos;s own arguments and options.</source>
        <translation>一般選項也可放在 COMMAND 之後；「--」結束選項，所以以「-」開頭的型號名稱 NAME 要放在它之後。kestrunectl COMMAND --help 顯示該指令自己的參數與選項。</translation>
    </message>
    <message>
        <source>FIELD: gpio (0/1, no/yes, false/true), openaddr, status, statusmask, sleep, open1, open2, close, initgpio (addr,data,addr,data,...)</source>
        <extracomment>The words up to the first colon are the label: the lines after the first start under the text after it.</extracomment>
        <translation>FIELD（欄位）：gpio（0/1、no/yes、false/true）、openaddr、status、statusmask、sleep、open1、open2、close、initgpio（addr,data,addr,data,...）</translation>
    </message>
    <message>
        <source>Values are taken whole or refused (exit 1, the file untouched): hexadecimal fields 1 to 4 hex digits, with or without 0x; sleep digits only, 0 to 10000 ms (open also refuses a longer stored pulse); initgpio hex port,value pairs. An empty TEXT keeps the value. No system port as open port, status port or in initgpio without --allow-system-ports.</source>
        <translation>值只會整個接受或整個拒絕（結束狀態 1，檔案不動）：十六進位欄位為 1 至 4 位十六進位數字，可帶或不帶 0x；sleep 只能是數字，0 至 10000 毫秒（open 也拒絕已存的更長脈衝）；initgpio 為十六進位的「連接埠,值」對。空的 TEXT 保留原值。沒有 --allow-system-ports 時，開箱位址、狀態位址與 initgpio 都不能用系統連接埠。</translation>
    </message>
    <message>
        <source>Receipt-printer drawers: connection (ports, printer), device (/dev/... or tcp:HOST:PORT), baud, flow (none, rtscts, xonxoff), pulseoff (ms), kick1, kick2, statusquery (hex bytes such as &quot;1B 70 00 19 FA&quot;; empty: the default bytes), statusinvert (0/1; port models too)</source>
        <extracomment>The words up to the first colon are the label: the lines after the first start under the text after it.</extracomment>
        <translation>接在收據印表機上的錢箱：connection（ports、printer）、device（/dev/... 或 tcp:HOST:PORT）、baud、flow（none、rtscts、xonxoff）、pulseoff（毫秒）、kick1、kick2、statusquery（十六進位位元組，例如「1B 70 00 19 FA」；空：預設位元組）、statusinvert（0/1；連接埠型號也適用）</translation>
    </message>
    <message>
        <source>Drawers on a serial port: connection serial, device (/dev/ttyS0, ...), baud, trigger (data: send kick1/kick2, 07 and none by default; dtr, rts: hold that line for sleep ms), power (none, dtr, rts: a line held up while the port is open), warmup (ms after power, before the kick), statusline (none, ri, dsr, cts, dcd: high while the drawer is open), statusinvert</source>
        <extracomment>The words up to the first colon are the label: the lines after the first start under the text after it.</extracomment>
        <translation>接在序列埠上的錢箱：connection serial、device（/dev/ttyS0, ...）、baud、trigger（data：傳送 kick1/kick2，預設為 07 與無；dtr、rts：將該訊號線保持 sleep 毫秒）、power（none、dtr、rts：序列埠開啟期間保持拉高的訊號線）、warmup（供電後、開箱前等待的毫秒數）、statusline（none、ri、dsr、cts、dcd：錢箱開啟時為高電位）、statusinvert</translation>
    </message>
    <message>
        <source>add starts like the dialog&apos;s add mode: the GPIO box and statusinvert clear, connection &quot;ports&quot;, flow &quot;none&quot;, device and byte fields empty.</source>
        <translation>add 的起始狀態與對話方塊的新增模式相同：GPIO 核取方塊與 statusinvert 不勾選，connection 為「ports」，flow 為「none」，device 與位元組欄位空白。</translation>
    </message>
    <message>
        <source>list, show, add, set, remove, rename, check and scan need no port access; nor does a printer model.</source>
        <translation>list、show、add、set、remove、rename、check 與 scan 不需要連接埠存取；印表機型號也不需要。</translation>
    </message>
    <message>
        <source>Settings file: --settings FILE; else ./cashdrawer.ini when it exists; else $XDG_CONFIG_HOME/kestrune/cashdrawer.ini (~/.config/kestrune/), made with its folder by the first save.</source>
        <translation>設定檔（Settings file）：--settings FILE；否則若有 ./cashdrawer.ini 就用它；否則 $XDG_CONFIG_HOME/kestrune/cashdrawer.ini（~/.config/kestrune/），第一次儲存時連同資料夾一起建立。</translation>
    </message>
    <message>
        <source>Code page: --codepage, else $KESTRUNE_CODEPAGE, else the locale (LC_ALL, LC_CTYPE, LANG): zh_TW, zh_HK, zh_MO 950 (Big5); zh_CN, zh_SG 936 (GBK); ja 932; ko 949; ru, uk, bg, sr 1251; pl, cs, hu 1250; el 1253; tr 1254; others 1252.</source>
        <translation>字碼頁：--codepage，否則 $KESTRUNE_CODEPAGE，否則依語系（LC_ALL、LC_CTYPE、LANG）：zh_TW、zh_HK、zh_MO 950（Big5）；zh_CN、zh_SG 936（GBK）；ja 932；ko 949；ru、uk、bg、sr 1251；pl、cs、hu 1250；el 1253；tr 1254；其他 1252。</translation>
    </message>
    <message>
        <source>Language: from the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): zh_TW, zh_HK, zh_MO Traditional Chinese; zh_CN, zh_SG Simplified; others English. What scripts read (JSON, exit statuses) never changes with the language; for English texts set LANGUAGE=en (or LC_ALL=C with LANGUAGE unset).</source>
        <translation>語言：依語系（LANGUAGE、LC_ALL、LC_MESSAGES、LANG）：zh_TW、zh_HK、zh_MO 為繁體中文；zh_CN、zh_SG 為簡體中文；其他為英文。指令稿讀取的內容（JSON、結束狀態）不隨語言改變；要英文文字請設 LANGUAGE=en（或在未設 LANGUAGE 時設 LC_ALL=C）。</translation>
    </message>
    <message>
        <source>One command at a time on the ports: one that finds them in use by another command (of any program) says once on standard error &quot;Waiting for another command on the ports (process N) to end...&quot;, waits at most 12 s (the longest pulse and 2 s), then runs, or is refused (exit 1) with nothing written. A printer or serial device that another command or program holds is waited for alike, at most 44.8 s (the longest warm-up and pulse of a serial drawer, a printer command and 2 s).</source>
        <translation>連接埠上同一時間只執行一個指令：發現連接埠正被另一個指令（任何程式的）使用時，會在標準錯誤輸出說一次「正在等候連接埠上的另一個指令（行程 N）結束...」，最多等候 12 秒（最長的脈衝再加 2 秒），然後執行，或被拒絕（結束狀態 1）且不寫入任何值。另一個指令或程式占用的印表機或序列埠裝置也同樣等候，最多 44.8 秒（序列埠錢箱最長的暖機和脈衝、印表機指令再加 2 秒）。</translation>
    </message>
    <message>
        <source>done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>refused or failed</source>
        <translation>被拒絕或失敗</translation>
    </message>
    <message>
        <source>usage error</source>
        <translation>用法錯誤</translation>
    </message>
    <message>
        <source>timed out (wait-close; cycle: the drawer stayed open)</source>
        <translation>逾時（wait-close；cycle：錢箱一直開著）</translation>
    </message>
    <message>
        <source>the drawer did not report open (open --verify; cycle: in one cycle or more)</source>
        <translation>錢箱未回報開啟（open --verify；cycle：一次或多次循環中）</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>結束狀態：</translation>
    </message>
    <message>
        <source>A stop signal (Ctrl-C) ends a pulse early with the close value written; cycle then prints and logs its summary and ends by the signal (a shell shows 130 for Ctrl-C).</source>
        <translation>停止訊號（Ctrl-C）會提早結束脈衝並寫入關閉值；cycle 接著印出並記錄摘要，然後因該訊號結束（shell 對 Ctrl-C 顯示 130）。</translation>
    </message>
</context>
<context>
    <name>DrawerCheckCommands</name>
    <message>
        <source>The pulse itself took %1 ms and the status is read after it; allow more time with --within.</source>
        <translation>脈衝本身就花了 %1 毫秒，狀態在它之後才讀取；請用 --within 給更多時間。</translation>
    </message>
    <message>
        <source>Interrupted.</source>
        <translation>已中斷。</translation>
    </message>
    <message>
        <source>The drawer did not close within %1 s.</source>
        <translation>錢箱在 %1 秒內沒有關上。</translation>
    </message>
</context>
<context>
    <name>DrawerTestArguments</name>
    <message>
        <source>%1 takes whole milliseconds (%2 or more), got &quot;%3&quot;</source>
        <translation>%1 需要整數毫秒（%2 以上），收到「%3」</translation>
    </message>
    <message>
        <source>--within and --interval belong to --verify</source>
        <translation>--within 與 --interval 需搭配 --verify</translation>
    </message>
    <message>
        <source>--count takes a number of cycles from 1 to %1, got &quot;%2&quot;</source>
        <translation>--count 需要 1 至 %1 的循環次數，收到「%2」</translation>
    </message>
    <message>
        <source>--close-timeout takes seconds (a number from 0 to %1), got &quot;%2&quot;</source>
        <translation>--close-timeout 需要秒數（0 至 %1 的數字），收到「%2」</translation>
    </message>
    <message>
        <source>--log needs a file name</source>
        <translation>--log 需要檔案名稱</translation>
    </message>
    <message>
        <source>--timeout takes seconds (a number 0 or more), got &quot;%1&quot;</source>
        <translation>--timeout 需要秒數（0 以上的數字），收到「%1」</translation>
    </message>
</context>
<context>
    <name>ModelFieldText</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>%1: not used by the printer model &quot;%2&quot;, whose drawer opens by the kick it sends to the printer. Nothing was saved. To drive ports instead, give connection=ports as well.</source>
        <translation>%1：印表機型號「%2」不使用這些欄位，它的錢箱由送給印表機的開啟指令打開。未儲存任何內容。若要改用連接埠，請同時指定 connection=ports。</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>%1: not used by the model &quot;%2&quot; (connection=%3). Nothing was saved. To change the kind of drawer, give another connection as well.</source>
        <translation>%1：型號「%2」（connection=%3）不使用。未儲存任何內容。若要改變錢箱的種類，請一併指定另一個 connection。</translation>
    </message>
</context>
<context>
    <name>ModelNameMatches</name>
    <message>
        <source>&apos;kestrunectl list&apos; lists every model.</source>
        <translation>「kestrunectl list」會列出所有型號。</translation>
    </message>
    <message>
        <source> or </source>
        <translation>或</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <extracomment>A model name offered, in quotation marks.</extracomment>
        <translation>「%1」</translation>
    </message>
    <message>
        <source>Did you mean %1? %2</source>
        <translation>您是指%1嗎？%2</translation>
    </message>
</context>
<context>
    <name>PrinterScanText</name>
    <message>
        <source>not probed: the system console</source>
        <translation>未探測：系統主控台</translation>
    </message>
    <message>
        <source>No printer-like devices found.</source>
        <translation>找不到類似印表機的裝置。</translation>
    </message>
</context>
</TS>
