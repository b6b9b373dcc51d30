<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CycleRun</name>
    <message>
        <source>The drawer did not close within %1 s.</source>
        <translation>钱箱未在 %1 秒内关上。</translation>
    </message>
</context>
<context>
    <name>CycleText</name>
    <message>
        <source>Opened after %1 ms</source>
        <translation>%1 毫秒后打开</translation>
    </message>
    <message>
        <source>The drawer did not report open within %1 ms</source>
        <translation>钱箱未在 %1 毫秒内反馈打开</translation>
    </message>
    <message>
        <source>cycle %1/%2: did not report open within %3 ms</source>
        <translation>第 %1/%2 次：未在 %3 毫秒内检测到打开</translation>
    </message>
    <message>
        <source>cycle %1/%2: opened after %3 ms, closed after %4 s</source>
        <translation>第 %1/%2 次：%3 毫秒后打开，%4 秒后关上</translation>
    </message>
    <message>
        <source>cycle %1/%2: opened after %3 ms, interrupted before it closed</source>
        <translation>第 %1/%2 次：%3 毫秒后打开，关上前被中断</translation>
    </message>
    <message>
        <source>cycle %1/%2: opened after %3 ms, did not close within %4 s</source>
        <translation>第 %1/%2 次：%3 毫秒后打开，未在 %4 秒内关上</translation>
    </message>
    <message>
        <source>%1 cycle: %2 opened, %3 failed to open</source>
        <translation>共 %1 次：%2 次打开，%3 次未打开</translation>
    </message>
    <message>
        <source>%1 cycles: %2 opened, %3 failed to open</source>
        <translation>共 %1 次：%2 次打开，%3 次未打开</translation>
    </message>
    <message>
        <source>%1 cycle: %2 opened, %3 failed to open, median open time %4 ms</source>
        <translation>共 %1 次：%2 次打开，%3 次未打开，打开用时中位数 %4 毫秒</translation>
    </message>
    <message>
        <source>%1 cycles: %2 opened, %3 failed to open, median open time %4 ms</source>
        <translation>共 %1 次：%2 次打开，%3 次未打开，打开用时中位数 %4 毫秒</translation>
    </message>
    <message>
        <source>%1 of %2 cycles did not report open.</source>
        <translation>%2 次中有 %1 次未检测到打开。</translation>
    </message>
    <message>
        <source>Interrupted after %1 of %2 cycles.</source>
        <translation>完成 %2 次中的 %1 次后中断。</translation>
    </message>
</context>
<context>
    <name>DrawerTest</name>
    <message>
        <source>The drawer already reports open, so a pulse could not show whether it opens. Close it first.</source>
        <translation>已检测到钱箱处于打开状态，脉冲无法显示它是否会打开。请先关上钱箱。</translation>
    </message>
    <message>
        <source>If it is closed, the model&apos;s status port or status mask does not match the drawer.</source>
        <translation>若钱箱实际已关上，说明此型号的状态地址或状态掩码与钱箱不符。</translation>
    </message>
    <message>
        <source>If it is closed, the model&apos;s status line or inverted status does not match the drawer.</source>
        <translation>若钱箱实际已关上，说明此型号的状态信号线或状态取反设置与钱箱不符。</translation>
    </message>
</context>
<context>
    <name>EventLog</name>
    <message>
        <source>Cannot write the log to %1: %2</source>
        <translation>无法将日志写入 %1：%2</translation>
    </message>
    <message>
        <source>the log is not open</source>
        <translation>日志文件未打开</translation>
    </message>
    <message>
        <source>only %1 of %2 bytes of a line were written</source>
        <translation>一行共 %2 个字节，只写入了 %1 个</translation>
    </message>
</context>
<context>
    <name>KestruneCore</name>
    <message>
        <source>The model &quot;%1&quot; was removed.</source>
        <translation>已删除型号“%1”。</translation>
    </message>
    <message>
        <source>IO initialize fail</source>
        <translation>I/O 初始化失败</translation>
    </message>
    <message>
        <source>no models loaded: %1</source>
        <translation>未加载任何型号：%1</translation>
    </message>
    <message>
        <source>%1 Only the receipt-printer models were loaded: they need no port access.</source>
        <translation>%1只加载了小票打印机的型号：它们不需要访问端口。</translation>
    </message>
    <message>
        <source>Nothing was saved. Only for a board that really needs this port: kestrunectl --allow-system-ports lifts the check for one command.</source>
        <translation>未保存任何内容。仅限确实需要此端口的主板：kestrunectl --allow-system-ports 可对单条命令解除此检查。</translation>
    </message>
    <message>
        <source>The Model is existed!!</source>
        <translation>已有同名型号，请换一个名称。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; could not be saved.</source>
        <translation>无法保存型号“%1”。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; could not be removed.</source>
        <translation>无法删除型号“%1”。</translation>
    </message>
    <message>
        <source>There is already a model named &quot;%1&quot;: &quot;%2&quot; was not renamed.</source>
        <translation>已有名为“%1”的型号：“%2”未重命名。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; could not be renamed.</source>
        <translation>无法重命名型号“%1”。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; was renamed to &quot;%2&quot;.</source>
        <translation>型号“%1”已重命名为“%2”。</translation>
    </message>
    <message>
        <source>No model named &quot;%1&quot; in %2.</source>
        <translation>%2 中没有名为“%1”的型号。</translation>
    </message>
    <message>
        <source>The settings file is read as %1 for the rest of this run. To keep this, start with --codepage %2 or set KESTRUNE_CODEPAGE=%2.</source>
        <translation>本次运行的其余时间以 %1 读取设置文件。若要保留，请以 --codepage %2 启动，或设置 KESTRUNE_CODEPAGE=%2。</translation>
    </message>
    <message>
        <source>There is already a model named &quot;%1&quot;: &quot;%2&quot; was not added.</source>
        <translation>已有名为“%1”的型号：“%2”未添加。</translation>
    </message>
</context>
<context>
    <name>PortStack</name>
    <message>
        <source>Cannot write the trace to %1: %2</source>
        <translation>无法将跟踪写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>SettingsCheck</name>
    <message>
        <source>the key appears again in this section: only its first line is read</source>
        <translation>此键在本节中重复出现：只读取第一行</translation>
    </message>
    <message>
        <source>not a key of a model: it is never read</source>
        <translation>不是型号的键：永远不会被读取</translation>
    </message>
    <message>
        <source>not a hexadecimal number: it reads as 0</source>
        <translation>不是十六进制数，读作 0</translation>
    </message>
    <message>
        <source>stray characters after the number: it reads as %1</source>
        <translation>数字后有多余字符，读作 %1</translation>
    </message>
    <message>
        <source>only the first 64 characters are read: it reads as %1</source>
        <translation>只读取前 64 个字符，读作 %1</translation>
    </message>
    <message>
        <source>a negative number: it reads as %1</source>
        <translation>负数，读作 %1</translation>
    </message>
    <message>
        <source>more than 16 bits: only the low 16 bits are used, %1</source>
        <translation>超过 16 位：只使用低 16 位，即 %1</translation>
    </message>
    <message>
        <source>reads as %1, but in a form the property dialog and kestrunectl do not take (a sign or more than 4 digits)</source>
        <translation>读作 %1，但属性对话框和 kestrunectl 不接受这种写法（带正负号或超过 4 位数）</translation>
    </message>
    <message>
        <source>not a decimal number: it reads as 0</source>
        <translation>不是十进制数，读作 0</translation>
    </message>
    <message>
        <source>reads as %1, but in a form the property dialog and kestrunectl do not take (a sign)</source>
        <translation>读作 %1，但属性对话框和 kestrunectl 不接受这种写法（带正负号）</translation>
    </message>
    <message>
        <source>not a number from %1 to %2: %3</source>
        <translation>不是 %1 到 %2 之间的数字：%3</translation>
    </message>
    <message>
        <source>it reads as %1</source>
        <translation>读作 %1</translation>
    </message>
    <message>
        <source>it is not read, the default is used</source>
        <translation>不会被读取，改用默认值</translation>
    </message>
    <message>
        <source>neither a number nor true, yes, false or no: it reads as %1</source>
        <translation>既不是数字，也不是 true、yes、false 或 no：视为%1</translation>
    </message>
    <message>
        <source>on</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>off</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>item %1 &quot;%2&quot;: %3</source>
        <translation>第 %1 项“%2”：%3</translation>
    </message>
    <message>
        <source>empty items between commas are skipped</source>
        <translation>逗号之间的空项会被跳过</translation>
    </message>
    <message>
        <source>an odd number of items: the last port, %1, has no value and is never written</source>
        <translation>项数为奇数：最后一个端口 %1 没有值，永远不会被写入</translation>
    </message>
    <message>
        <source>%1: used only because system ports are allowed</source>
        <translation>%1：仅因允许系统端口而使用</translation>
    </message>
    <message>
        <source>%1: %2 refuses this model</source>
        <translation>%1：“%2”会拒绝此型号</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>没有这个文件</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <translation>无法读取：%1</translation>
    </message>
    <message>
        <source>error: %1</source>
        <translation>错误：%1</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>警告：%1</translation>
    </message>
    <message>
        <source>error: %1=%2: %3</source>
        <translation>错误：%1=%2：%3</translation>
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
        <translation>%1 个型号</translation>
    </message>
    <message>
        <source>%1 models</source>
        <translation>%1 个型号</translation>
    </message>
    <message>
        <source>%1 error</source>
        <translation>%1 个错误</translation>
    </message>
    <message>
        <source>%1 errors</source>
        <translation>%1 个错误</translation>
    </message>
    <message>
        <source>%1 warning</source>
        <translation>%1 个警告</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>%1 个警告</translation>
    </message>
    <message>
        <source>an earlier section has this name, as [%1]: every reader takes the first, so this section&apos;s keys are never read</source>
        <translation>前面已有同名节 [%1]：所有读取程序都采用第一个，因此本节的键永远不会被读取</translation>
    </message>
    <message>
        <source>OPEN</source>
        <translation>打开钱箱</translation>
    </message>
    <message>
        <source>GET STATUS</source>
        <translation>读取状态</translation>
    </message>
    <message>
        <source>Sleep is over the limit of %1 ms: %2 refuses this model</source>
        <translation>脉冲时间（Sleep）超过 %1 毫秒的上限：“%2”会拒绝此型号</translation>
    </message>
    <message>
        <source>the open port is 0 (or missing): the model is not set up, %1 refuses it</source>
        <translation>开箱地址为 0（或未填）：此型号尚未设置，“%1”会拒绝它</translation>
    </message>
</context>
<context>
    <name>SettingsFileState</name>
    <message>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>no %1 in %2</source>
        <translation>%2 中没有 %1</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 holds no models</source>
        <translation>%1 中没有任何型号</translation>
    </message>
</context>
<context>
    <name>SharedOptions</name>
    <message>
        <source>Use a simulated port bus and simulated receipt printers.</source>
        <translation>使用模拟的端口总线和模拟的小票打印机。</translation>
    </message>
    <message>
        <source>Use a simulated port bus, but the real receipt printers.</source>
        <translation>使用模拟的端口总线，但用真实的小票打印机。</translation>
    </message>
    <message>
        <source>Put a drawer on the simulated bus, on the ports of the model in use: after each pulse its status reads open, later closed again. ITEMS, separated by commas (defaults in brackets): open-ms=MS from the pulse to reading open (80), close-after=MS from reading open to reading closed (2000), fail-every=N every Nth pulse leaves it shut (none), never-open, never-close. Needs --simulate or --simulate-ports.</source>
        <translation>在模拟总线上、当前型号的端口上接一个钱箱：每次脉冲后它的状态读为打开，稍后再读为关闭。ITEMS 以逗号分隔（括号内为默认值）：open-ms=MS 从脉冲到读为打开（80），close-after=MS 从读为打开到读为关闭（2000），fail-every=N 每第 N 次脉冲钱箱不开（无），never-open，never-close。需要 --simulate 或 --simulate-ports。</translation>
    </message>
    <message>
        <source>Write every port access and all printer traffic to FILE.</source>
        <translation>把每次端口访问和所有打印机通信写入 FILE。</translation>
    </message>
    <message>
        <source>Read and write the drawer models in FILE.</source>
        <translation>在 FILE 中读写钱箱型号。</translation>
    </message>
    <message>
        <source>The code page of a settings file that is neither UTF-16 with byte-order mark nor UTF-8: 950 or Big5, 936 or GBK, 932 or Shift-JIS, 949, 1250 to 1258, ... (default: $KESTRUNE_CODEPAGE, else the locale&apos;s). A new settings file is written in it too.</source>
        <translation>既非带字节顺序标记（BOM）的 UTF-16 也非 UTF-8 的设置文件所用的代码页：950 或 Big5、936 或 GBK、932 或 Shift-JIS、949、1250 至 1258……（默认：$KESTRUNE_CODEPAGE，否则按区域设置）。新的设置文件也以它写入。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1%2</translation>
    </message>
</context>
</TS>
