<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CodePage</name>
    <message>
        <source>unknown code page &quot;%1&quot; (known: %2)</source>
        <translation>未知的字碼頁「%1」（可用：%2）</translation>
    </message>
    <message>
        <source>code page %1 (%2) is not available: this build of Qt has no ICU</source>
        <translation>無法使用字碼頁 %1（%2）：此 Qt 建置未包含 ICU</translation>
    </message>
    <message>
        <source>874, 932 or Shift-JIS, 936 or GBK, 949, 950 or Big5, 1250 to 1258, 54936 or GB18030; also as cpNNN or windows-NNN</source>
        <translation>874、932 或 Shift-JIS、936 或 GBK、949、950 或 Big5、1250 到 1258、54936 或 GB18030；也可寫成 cpNNN 或 windows-NNN</translation>
    </message>
    <message>
        <source>from --codepage</source>
        <translation>來自 --codepage</translation>
    </message>
    <message>
        <source>from %1=%2</source>
        <translation>來自 %1=%2</translation>
    </message>
    <message>
        <source>from the locale %1</source>
        <translation>來自語系 %1</translation>
    </message>
    <message>
        <source>chosen in the window for this run</source>
        <translation>本次執行於視窗中選擇</translation>
    </message>
    <message>
        <source>%1 (code page %2)</source>
        <translation>%1（字碼頁 %2）</translation>
    </message>
</context>
<context>
    <name>CodePageGuess</name>
    <message>
        <source>%1 or %2</source>
        <translation>%1 或 %2</translation>
    </message>
    <message>
        <source>its bytes outside ASCII read cleanly as %1, but were read as %2</source>
        <translation>其非 ASCII 位元組以 %1 讀取完全正確，但目前是以 %2 讀取</translation>
    </message>
</context>
<context>
    <name>FileLock</name>
    <message>
        <source>not a regular file</source>
        <translation>不是一般檔案</translation>
    </message>
    <message>
        <source>the file keeps being replaced by another program</source>
        <translation>檔案不斷被其他程式替換</translation>
    </message>
    <message>
        <source>the settings file is locked by another program (PID %1)</source>
        <translation>設定檔被其他程式鎖定中（PID %1）</translation>
    </message>
    <message>
        <source>the settings file is locked by another program</source>
        <translation>設定檔被其他程式鎖定中</translation>
    </message>
</context>
<context>
    <name>IniDocument</name>
    <message>
        <source>an unpaired surrogate</source>
        <translation>未成對的代理字元</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (U+%2)</source>
        <translation>「%1」（U+%2）</translation>
    </message>
    <message>
        <source>the text cannot be stored in the file&apos;s encoding, %1</source>
        <translation>文字無法以檔案的編碼 %1 儲存</translation>
    </message>
    <message>
        <source>the text cannot be stored in the file&apos;s encoding, %1: it has no %2</source>
        <translation>文字無法以檔案的編碼 %1 儲存：該編碼沒有%2</translation>
    </message>
    <message>
        <source>the key name in the file holds bytes that are not text in %1</source>
        <translation>檔案中的鍵名含有在 %1 中不是文字的位元組</translation>
    </message>
    <message>
        <source>the file would then read as UTF-8, no longer as %1, and other names in it would change</source>
        <translation>檔案之後會被讀成 UTF-8 而不再是 %1，其中其他名稱也會跟著改變</translation>
    </message>
    <message>
        <source>the file is read as %1 only because of the locale, and text outside ASCII is not written in a code page that was only guessed (%3). Give the file&apos;s code page with --codepage NAME (or the environment variable %2=NAME), e.g. --codepage 950 for Big5; changes in ASCII still save</source>
        <translation>檔案只因語系而以 %1 讀取，非 ASCII 的文字不會以僅靠猜測的字碼頁寫入（%3）。請用 --codepage NAME（或環境變數 %2=NAME）指定檔案的字碼頁，例如 Big5 用 --codepage 950；ASCII 範圍內的變更仍可儲存</translation>
    </message>
    <message>
        <source>the file is read as %1 only because of the locale, and text outside ASCII is not written in a code page that was only guessed. Give the file&apos;s code page with --codepage NAME (or the environment variable %2=NAME), e.g. --codepage 950 for Big5; changes in ASCII still save</source>
        <translation>檔案只因語系而以 %1 讀取，非 ASCII 的文字不會以僅靠猜測的字碼頁寫入。請用 --codepage NAME（或環境變數 %2=NAME）指定檔案的字碼頁，例如 Big5 用 --codepage 950；ASCII 範圍內的變更仍可儲存</translation>
    </message>
    <message>
        <source>there is no section [%1]</source>
        <translation>沒有 [%1] 區段</translation>
    </message>
    <message>
        <source>there is already a section [%1]</source>
        <translation>已經有 [%1] 區段</translation>
    </message>
    <message>
        <source>the header of [%1] holds bytes that are not text in %2</source>
        <translation>[%1] 的區段標頭含有在 %2 中不是文字的位元組</translation>
    </message>
    <message>
        <source>the file ends in an incomplete UTF-16 character</source>
        <translation>檔案結尾是不完整的 UTF-16 字元</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>無法寫入 %1：%2</translation>
    </message>
</context>
<context>
    <name>IniNames</name>
    <message>
        <source>the section name contains a line break</source>
        <translation>區段名稱含有換行</translation>
    </message>
    <message>
        <source>the section name contains a zero character</source>
        <translation>區段名稱含有 NUL 字元（0x00）</translation>
    </message>
    <message>
        <source>the section name contains &quot;]&quot;</source>
        <translation>區段名稱含有「]」</translation>
    </message>
    <message>
        <source>the key name contains a line break</source>
        <translation>鍵名含有換行</translation>
    </message>
    <message>
        <source>the key name contains a zero character</source>
        <translation>鍵名含有 NUL 字元（0x00）</translation>
    </message>
    <message>
        <source>the key name is empty</source>
        <translation>鍵名是空的</translation>
    </message>
    <message>
        <source>the key name contains &quot;=&quot;</source>
        <translation>鍵名含有「=」</translation>
    </message>
    <message>
        <source>the key name starts with &quot;%1&quot;</source>
        <translation>鍵名以「%1」開頭</translation>
    </message>
    <message>
        <source>the value contains a line break</source>
        <translation>值含有換行</translation>
    </message>
    <message>
        <source>the value contains a zero character</source>
        <translation>值含有 NUL 字元（0x00）</translation>
    </message>
</context>
<context>
    <name>PosixIo</name>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>資料夾 %1 不存在</translation>
    </message>
    <message>
        <source>the folder %1 refused: %2</source>
        <translation>資料夾 %1 拒絕存取：%2</translation>
    </message>
    <message>
        <source>the file refused: %1</source>
        <translation>檔案拒絕存取：%1</translation>
    </message>
</context>
<context>
    <name>SettingsLocation</name>
    <message>
        <source>%1 with a byte-order mark</source>
        <translation>%1，含位元組順序標記（BOM）</translation>
    </message>
    <message>
        <source>%1 (ASCII only)</source>
        <translation>%1（僅 ASCII）</translation>
    </message>
    <message>
        <source>%1, %2; ASCII only so far</source>
        <translation>%1，%2；目前僅含 ASCII</translation>
    </message>
    <message>
        <source>%1, %2; the file is not UTF-8</source>
        <translation>%1，%2；檔案不是 UTF-8</translation>
    </message>
    <message>
        <source>%1; %2 (give the code page with --codepage)</source>
        <translation>%1；%2（請用 --codepage 指定字碼頁）</translation>
    </message>
    <message>
        <source>given with --settings</source>
        <translation>由 --settings 指定</translation>
    </message>
    <message>
        <source>in the working folder</source>
        <translation>位於工作資料夾</translation>
    </message>
    <message>
        <source>in the configuration folder</source>
        <translation>位於設定資料夾</translation>
    </message>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>無法建立資料夾 %1：%2</translation>
    </message>
    <message>
        <source>%1 (%2): not there yet; the first save creates it in %3</source>
        <translation>%1（%2）：尚不存在；第一次儲存時會以 %3 建立</translation>
    </message>
    <message>
        <source>%1 (%2): not a regular file; it reads as a file without models</source>
        <translation>%1（%2）：不是一般檔案；讀取時視為沒有型號的檔案</translation>
    </message>
    <message>
        <source>%1 (%2): cannot be read (%3)</source>
        <translation>%1（%2）：無法讀取（%3）</translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1（%2）：%3</translation>
    </message>
</context>
</TS>
