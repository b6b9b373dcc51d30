<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CodePage</name>
    <message>
        <source>unknown code page &quot;%1&quot; (known: %2)</source>
        <translation>未知的代码页“%1”（可用：%2）</translation>
    </message>
    <message>
        <source>code page %1 (%2) is not available: this build of Qt has no ICU</source>
        <translation>无法使用代码页 %1（%2）：此 Qt 构建不含 ICU</translation>
    </message>
    <message>
        <source>874, 932 or Shift-JIS, 936 or GBK, 949, 950 or Big5, 1250 to 1258, 54936 or GB18030; also as cpNNN or windows-NNN</source>
        <translation>874、932 或 Shift-JIS、936 或 GBK、949、950 或 Big5、1250 到 1258、54936 或 GB18030；也可写成 cpNNN 或 windows-NNN</translation>
    </message>
    <message>
        <source>from --codepage</source>
        <translation>来自 --codepage</translation>
    </message>
    <message>
        <source>from %1=%2</source>
        <translation>来自 %1=%2</translation>
    </message>
    <message>
        <source>from the locale %1</source>
        <translation>来自区域设置 %1</translation>
    </message>
    <message>
        <source>chosen in the window for this run</source>
        <translation>本次运行在窗口中选择</translation>
    </message>
    <message>
        <source>%1 (code page %2)</source>
        <translation>%1（代码页 %2）</translation>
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
        <translation>其非 ASCII 字节按 %1 读取完全正确，但目前是按 %2 读取</translation>
    </message>
</context>
<context>
    <name>FileLock</name>
    <message>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>the file keeps being replaced by another program</source>
        <translation>文件不断被其他程序替换</translation>
    </message>
    <message>
        <source>the settings file is locked by another program (PID %1)</source>
        <translation>设置文件被其他程序锁定（PID %1）</translation>
    </message>
    <message>
        <source>the settings file is locked by another program</source>
        <translation>设置文件被其他程序锁定</translation>
    </message>
</context>
<context>
    <name>IniDocument</name>
    <message>
        <source>an unpaired surrogate</source>
        <translation>未配对的代理字符</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (U+%2)</source>
        <translation>“%1”（U+%2）</translation>
    </message>
    <message>
        <source>the text cannot be stored in the file&apos;s encoding, %1</source>
        <translation>文本无法以文件的编码 %1 保存</translation>
    </message>
    <message>
        <source>the text cannot be stored in the file&apos;s encoding, %1: it has no %2</source>
        <translation>文本无法以文件的编码 %1 保存：该编码没有%2</translation>
    </message>
    <message>
        <source>the key name in the file holds bytes that are not text in %1</source>
        <translation>文件中的键名含有在 %1 中不是文本的字节</translation>
    </message>
    <message>
        <source>the file would then read as UTF-8, no longer as %1, and other names in it would change</source>
        <translation>文件之后会被读成 UTF-8 而不再是 %1，其中其他名称也会随之改变</translation>
    </message>
    <message>
        <source>the file is read as %1 only because of the locale, and text outside ASCII is not written in a code page that was only guessed (%3). Give the file&apos;s code page with --codepage NAME (or the environment variable %2=NAME), e.g. --codepage 950 for Big5; changes in ASCII still save</source>
        <translation>文件只因区域设置而按 %1 读取，非 ASCII 文本不会以仅靠猜测的代码页写入（%3）。请用 --codepage NAME（或环境变量 %2=NAME）指定文件的代码页，例如 Big5 用 --codepage 950；ASCII 范围内的更改仍可保存</translation>
    </message>
    <message>
        <source>the file is read as %1 only because of the locale, and text outside ASCII is not written in a code page that was only guessed. Give the file&apos;s code page with --codepage NAME (or the environment variable %2=NAME), e.g. --codepage 950 for Big5; changes in ASCII still save</source>
        <translation>文件只因区域设置而按 %1 读取，非 ASCII 文本不会以仅靠猜测的代码页写入。请用 --codepage NAME（或环境变量 %2=NAME）指定文件的代码页，例如 Big5 用 --codepage 950；ASCII 范围内的更改仍可保存</translation>
    </message>
    <message>
        <source>there is no section [%1]</source>
        <translation>没有 [%1] 节</translation>
    </message>
    <message>
        <source>there is already a section [%1]</source>
        <translation>已经有 [%1] 节</translation>
    </message>
    <message>
        <source>the header of [%1] holds bytes that are not text in %2</source>
        <translation>[%1] 的节头含有在 %2 中不是文本的字节</translation>
    </message>
    <message>
        <source>the file ends in an incomplete UTF-16 character</source>
        <translation>文件结尾是不完整的 UTF-16 字符</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>IniNames</name>
    <message>
        <source>the section name contains a line break</source>
        <translation>节名称含有换行符</translation>
    </message>
    <message>
        <source>the section name contains a zero character</source>
        <translation>节名称含有空字符（NUL）</translation>
    </message>
    <message>
        <source>the section name contains &quot;]&quot;</source>
        <translation>节名称含有“]”</translation>
    </message>
    <message>
        <source>the key name contains a line break</source>
        <translation>键名含有换行符</translation>
    </message>
    <message>
        <source>the key name contains a zero character</source>
        <translation>键名含有空字符（NUL）</translation>
    </message>
    <message>
        <source>the key name is empty</source>
        <translation>键名为空</translation>
    </message>
    <message>
        <source>the key name contains &quot;=&quot;</source>
        <translation>键名含有“=”</translation>
    </message>
    <message>
        <source>the key name starts with &quot;%1&quot;</source>
        <translation>键名以“%1”开头</translation>
    </message>
    <message>
        <source>the value contains a line break</source>
        <translation>值含有换行符</translation>
    </message>
    <message>
        <source>the value contains a zero character</source>
        <translation>值含有空字符（NUL）</translation>
    </message>
</context>
<context>
    <name>PosixIo</name>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>文件夹 %1 不存在</translation>
    </message>
    <message>
        <source>the folder %1 refused: %2</source>
        <translation>文件夹 %1 拒绝访问：%2</translation>
    </message>
    <message>
        <source>the file refused: %1</source>
        <translation>文件拒绝访问：%1</translation>
    </message>
</context>
<context>
    <name>SettingsLocation</name>
    <message>
        <source>%1 with a byte-order mark</source>
        <translation>%1，带字节顺序标记（BOM）</translation>
    </message>
    <message>
        <source>%1 (ASCII only)</source>
        <translation>%1（仅 ASCII）</translation>
    </message>
    <message>
        <source>%1, %2; ASCII only so far</source>
        <translation>%1，%2；目前仅含 ASCII</translation>
    </message>
    <message>
        <source>%1, %2; the file is not UTF-8</source>
        <translation>%1，%2；文件不是 UTF-8</translation>
    </message>
    <message>
        <source>%1; %2 (give the code page with --codepage)</source>
        <translation>%1；%2（请用 --codepage 指定代码页）</translation>
    </message>
    <message>
        <source>given with --settings</source>
        <translation>由 --settings 指定</translation>
    </message>
    <message>
        <source>in the working folder</source>
        <translation>位于工作目录</translation>
    </message>
    <message>
        <source>in the configuration folder</source>
        <translation>位于配置目录</translation>
    </message>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>无法创建文件夹 %1：%2</translation>
    </message>
    <message>
        <source>%1 (%2): not there yet; the first save creates it in %3</source>
        <translation>%1（%2）：尚不存在；首次保存时会以 %3 创建</translation>
    </message>
    <message>
        <source>%1 (%2): not a regular file; it reads as a file without models</source>
        <translation>%1（%2）：不是普通文件；读取时视为没有型号的文件</translation>
    </message>
    <message>
        <source>%1 (%2): cannot be read (%3)</source>
        <translation>%1（%2）：无法读取（%3）</translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1（%2）：%3</translation>
    </message>
</context>
</TS>
