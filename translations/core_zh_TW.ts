<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CycleRun</name>
    <message>
        <source>The drawer did not close within %1 s.</source>
        <translation>錢箱未在 %1 秒內關上。</translation>
    </message>
</context>
<context>
    <name>CycleText</name>
    <message>
        <source>Opened after %1 ms</source>
        <translation>%1 毫秒後開啟</translation>
    </message>
    <message>
        <source>The drawer did not report open within %1 ms</source>
        <translation>錢箱未在 %1 毫秒內回報開啟</translation>
    </message>
    <message>
        <source>cycle %1/%2: did not report open within %3 ms</source>
        <translation>第 %1/%2 次：未在 %3 毫秒內回報開啟</translation>
    </message>
    <message>
        <source>cycle %1/%2: opened after %3 ms, closed after %4 s</source>
        <translation>第 %1/%2 次：%3 毫秒後開啟，%4 秒後關上</translation>
    </message>
    <message>
        <source>cycle %1/%2: opened after %3 ms, interrupted before it closed</source>
        <translation>第 %1/%2 次：%3 毫秒後開啟，關上前被中斷</translation>
    </message>
    <message>
        <source>cycle %1/%2: opened after %3 ms, did not close within %4 s</source>
        <translation>第 %1/%2 次：%3 毫秒後開啟，未在 %4 秒內關上</translation>
    </message>
    <message>
        <source>%1 cycle: %2 opened, %3 failed to open</source>
        <translation>共 %1 次：%2 次開啟，%3 次未開啟</translation>
    </message>
    <message>
        <source>%1 cycles: %2 opened, %3 failed to open</source>
        <translation>共 %1 次：%2 次開啟，%3 次未開啟</translation>
    </message>
    <message>
        <source>%1 cycle: %2 opened, %3 failed to open, median open time %4 ms</source>
        <translation>共 %1 次：%2 次開啟，%3 次未開啟，開啟耗時中位數 %4 毫秒</translation>
    </message>
    <message>
        <source>%1 cycles: %2 opened, %3 failed to open, median open time %4 ms</source>
        <translation>共 %1 次：%2 次開啟，%3 次未開啟，開啟耗時中位數 %4 毫秒</translation>
    </message>
    <message>
        <source>%1 of %2 cycles did not report open.</source>
        <translation>%2 次中有 %1 次未回報開啟。</translation>
    </message>
    <message>
        <source>Interrupted after %1 of %2 cycles.</source>
        <translation>完成 %2 次中的 %1 次後中斷。</translation>
    </message>
</context>
<context>
    <name>DrawerTest</name>
    <message>
        <source>The drawer already reports open, so a pulse could not show whether it opens. Close it first.</source>
        <translation>錢箱已回報為開啟，脈衝無法顯示它是否會開啟。請先關上錢箱。</translation>
    </message>
    <message>
        <source>If it is closed, the model&apos;s status port or status mask does not match the drawer.</source>
        <translation>若錢箱其實已關上，表示此型號的狀態位址或狀態遮罩與錢箱不符。</translation>
    </message>
    <message>
        <source>If it is closed, the model&apos;s status line or inverted status does not match the drawer.</source>
        <translation>若錢箱其實已關上，表示此型號的狀態訊號線或狀態反相設定與錢箱不符。</translation>
    </message>
</context>
<context>
    <name>EventLog</name>
    <message>
        <source>Cannot write the log to %1: %2</source>
        <translation>無法將記錄寫入 %1：%2</translation>
    </message>
    <message>
        <source>the log is not open</source>
        <translation>記錄檔未開啟</translation>
    </message>
    <message>
        <source>only %1 of %2 bytes of a line were written</source>
        <translation>一行共 %2 個位元組，只寫入了 %1 個</translation>
    </message>
</context>
<context>
    <name>KestruneCore</name>
    <message>
        <source>The model &quot;%1&quot; was removed.</source>
        <translation>已刪除型號「%1」。</translation>
    </message>
    <message>
        <source>IO initialize fail</source>
        <translation>I/O 初始化失敗</translation>
    </message>
    <message>
        <source>no models loaded: %1</source>
        <translation>未載入任何型號：%1</translation>
    </message>
    <message>
        <source>%1 Only the receipt-printer models were loaded: they need no port access.</source>
        <translation>%1只載入了收據印表機的型號：它們不需要存取連接埠。</translation>
    </message>
    <message>
        <source>Nothing was saved. Only for a board that really needs this port: kestrunectl --allow-system-ports lifts the check for one command.</source>
        <translation>未儲存任何內容。僅限確實需要此連接埠的主機板：kestrunectl --allow-system-ports 可對單一指令解除此檢查。</translation>
    </message>
    <message>
        <source>The Model is existed!!</source>
        <translation>已有同名型號，請換一個名稱。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; could not be saved.</source>
        <translation>無法儲存型號「%1」。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; could not be removed.</source>
        <translation>無法刪除型號「%1」。</translation>
    </message>
    <message>
        <source>There is already a model named &quot;%1&quot;: &quot;%2&quot; was not renamed.</source>
        <translation>已有名為「%1」的型號：「%2」未重新命名。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; could not be renamed.</source>
        <translation>無法重新命名型號「%1」。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; was renamed to &quot;%2&quot;.</source>
        <translation>型號「%1」已重新命名為「%2」。</translation>
    </message>
    <message>
        <source>No model named &quot;%1&quot; in %2.</source>
        <translation>%2 中沒有名為「%1」的型號。</translation>
    </message>
    <message>
        <source>The settings file is read as %1 for the rest of this run. To keep this, start with --codepage %2 or set KESTRUNE_CODEPAGE=%2.</source>
        <translation>本次執行其餘時間以 %1 讀取設定檔。若要保留，請以 --codepage %2 啟動，或設定 KESTRUNE_CODEPAGE=%2。</translation>
    </message>
    <message>
        <source>There is already a model named &quot;%1&quot;: &quot;%2&quot; was not added.</source>
        <translation>已有名為「%1」的型號：「%2」未新增。</translation>
    </message>
</context>
<context>
    <name>PortStack</name>
    <message>
        <source>Cannot write the trace to %1: %2</source>
        <translation>無法將追蹤寫入 %1：%2</translation>
    </message>
</context>
<context>
    <name>SettingsCheck</name>
    <message>
        <source>the key appears again in this section: only its first line is read</source>
        <translation>此鍵在本區段中重複出現：只讀取第一行</translation>
    </message>
    <message>
        <source>not a key of a model: it is never read</source>
        <translation>不是型號的鍵：永遠不會被讀取</translation>
    </message>
    <message>
        <source>not a hexadecimal number: it reads as 0</source>
        <translation>不是十六進位數字，讀作 0</translation>
    </message>
    <message>
        <source>stray characters after the number: it reads as %1</source>
        <translation>數字後有多餘字元，讀作 %1</translation>
    </message>
    <message>
        <source>only the first 64 characters are read: it reads as %1</source>
        <translation>只讀取前 64 個字元，讀作 %1</translation>
    </message>
    <message>
        <source>a negative number: it reads as %1</source>
        <translation>負數，讀作 %1</translation>
    </message>
    <message>
        <source>more than 16 bits: only the low 16 bits are used, %1</source>
        <translation>超過 16 位元：只使用低 16 位元，即 %1</translation>
    </message>
    <message>
        <source>reads as %1, but in a form the property dialog and kestrunectl do not take (a sign or more than 4 digits)</source>
        <translation>讀作 %1，但屬性對話方塊與 kestrunectl 不接受這種寫法（帶正負號或超過 4 位數）</translation>
    </message>
    <message>
        <source>not a decimal number: it reads as 0</source>
        <translation>不是十進位數字，讀作 0</translation>
    </message>
    <message>
        <source>reads as %1, but in a form the property dialog and kestrunectl do not take (a sign)</source>
        <translation>讀作 %1，但屬性對話方塊與 kestrunectl 不接受這種寫法（帶正負號）</translation>
    </message>
    <message>
        <source>not a number from %1 to %2: %3</source>
        <translation>不是 %1 到 %2 之間的數字：%3</translation>
    </message>
    <message>
        <source>it reads as %1</source>
        <translation>讀作 %1</translation>
    </message>
    <message>
        <source>it is not read, the default is used</source>
        <translation>不會被讀取，改用預設值</translation>
    </message>
    <message>
        <source>neither a number nor true, yes, false or no: it reads as %1</source>
        <translation>既不是數字，也不是 true、yes、false 或 no：視為%1</translation>
    </message>
    <message>
        <source>on</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>off</source>
        <translation>停用</translation>
    </message>
    <message>
        <source>item %1 &quot;%2&quot;: %3</source>
        <translation>第 %1 項「%2」：%3</translation>
    </message>
    <message>
        <source>empty items between commas are skipped</source>
        <translation>逗號之間的空項目會被略過</translation>
    </message>
    <message>
        <source>an odd number of items: the last port, %1, has no value and is never written</source>
        <translation>項目數為奇數：最後一個連接埠 %1 沒有值，永遠不會被寫入</translation>
    </message>
    <message>
        <source>%1: used only because system ports are allowed</source>
        <translation>%1：僅因允許系統連接埠而使用</translation>
    </message>
    <message>
        <source>%1: %2 refuses this model</source>
        <translation>%1：「%2」會拒絕此型號</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>沒有這個檔案</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <translation>無法讀取：%1</translation>
    </message>
    <message>
        <source>error: %1</source>
        <translation>錯誤：%1</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>警告：%1</translation>
    </message>
    <message>
        <source>error: %1=%2: %3</source>
        <translation>錯誤：%1=%2：%3</translation>
    </message>
    <message>
        <source>warning: %1=%2: %3</source>
        <translation>警告：%1=%2：%3</translation>
    </message>
    <message>
        <source>%1: %2, %3, %4</source>
        <translation>%1：%2，%3，%4</translation>
    </message>
    <message>
        <source>%1 model</source>
        <translation>%1 個型號</translation>
    </message>
    <message>
        <source>%1 models</source>
        <translation>%1 個型號</translation>
    </message>
    <message>
        <source>%1 error</source>
        <translation>%1 個錯誤</translation>
    </message>
    <message>
        <source>%1 errors</source>
        <translation>%1 個錯誤</translation>
    </message>
    <message>
        <source>%1 warning</source>
        <translation>%1 個警告</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>%1 個警告</translation>
    </message>
    <message>
        <source>an earlier section has this name, as [%1]: every reader takes the first, so this section&apos;s keys are never read</source>
        <translation>前面已有同名區段 [%1]：所有讀取程式都採用第一個，因此本區段的鍵永遠不會被讀取</translation>
    </message>
    <message>
        <source>OPEN</source>
        <translation>開啟錢箱</translation>
    </message>
    <message>
        <source>GET STATUS</source>
        <translation>讀取狀態</translation>
    </message>
    <message>
        <source>Sleep is over the limit of %1 ms: %2 refuses this model</source>
        <translation>脈衝時間（Sleep）超過 %1 毫秒的上限：「%2」會拒絕此型號</translation>
    </message>
    <message>
        <source>the open port is 0 (or missing): the model is not set up, %1 refuses it</source>
        <translation>開箱位址為 0（或未填）：此型號尚未設定，「%1」會拒絕它</translation>
    </message>
</context>
<context>
    <name>SettingsFileState</name>
    <message>
        <source>not a regular file</source>
        <translation>不是一般檔案</translation>
    </message>
    <message>
        <source>no %1 in %2</source>
        <translation>%2 中沒有 %1</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>無法讀取 %1：%2</translation>
    </message>
    <message>
        <source>%1 holds no models</source>
        <translation>%1 中沒有任何型號</translation>
    </message>
</context>
<context>
    <name>SharedOptions</name>
    <message>
        <source>Use a simulated port bus and simulated receipt printers.</source>
        <translation>使用模擬的連接埠匯流排與模擬的收據印表機。</translation>
    </message>
    <message>
        <source>Use a simulated port bus, but the real receipt printers.</source>
        <translation>使用模擬的連接埠匯流排，但用真實的收據印表機。</translation>
    </message>
    <message>
        <source>Put a drawer on the simulated bus, on the ports of the model in use: after each pulse its status reads open, later closed again. ITEMS, separated by commas (defaults in brackets): open-ms=MS from the pulse to reading open (80), close-after=MS from reading open to reading closed (2000), fail-every=N every Nth pulse leaves it shut (none), never-open, never-close. Needs --simulate or --simulate-ports.</source>
        <translation>在模擬匯流排上、使用中型號的連接埠上接一個錢箱：每次脈衝後它的狀態讀為開啟，稍後再讀為關閉。ITEMS 以逗號分隔（括號內為預設）：open-ms=MS 從脈衝到讀為開啟（80），close-after=MS 從讀為開啟到讀為關閉（2000），fail-every=N 每第 N 次脈衝錢箱不開（無），never-open，never-close。需要 --simulate 或 --simulate-ports。</translation>
    </message>
    <message>
        <source>Write every port access and all printer traffic to FILE.</source>
        <translation>把每次連接埠存取與所有印表機通訊寫入 FILE。</translation>
    </message>
    <message>
        <source>Read and write the drawer models in FILE.</source>
        <translation>在 FILE 中讀寫錢箱型號。</translation>
    </message>
    <message>
        <source>The code page of a settings file that is neither UTF-16 with byte-order mark nor UTF-8: 950 or Big5, 936 or GBK, 932 or Shift-JIS, 949, 1250 to 1258, ... (default: $KESTRUNE_CODEPAGE, else the locale&apos;s). A new settings file is written in it too.</source>
        <translation>既非帶位元組順序標記（BOM）的 UTF-16 也非 UTF-8 的設定檔所用的字碼頁：950 或 Big5、936 或 GBK、932 或 Shift-JIS、949、1250 至 1258……（預設：$KESTRUNE_CODEPAGE，否則依語系）。新的設定檔也以它寫入。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1%2</translation>
    </message>
</context>
</TS>
