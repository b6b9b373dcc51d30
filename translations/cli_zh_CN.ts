<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ArgumentValues</name>
    <message>
        <source>expected FIELD=TEXT, got &quot;%1&quot;</source>
        <translation>应为 FIELD=TEXT，收到“%1”</translation>
    </message>
    <message>
        <source>unknown field &quot;%1&quot; (one of %2)</source>
        <translation>未知的字段“%1”（可用：%2）</translation>
    </message>
    <message>
        <source>%1 takes one of %2, got &quot;%3&quot;</source>
        <translation>%1 只接受 %2 之一，收到“%3”</translation>
    </message>
    <message>
        <source>%1 takes 0/1, no/yes or false/true, got &quot;%2&quot;</source>
        <translation>%1 只接受 0/1、no/yes 或 false/true，收到“%2”</translation>
    </message>
</context>
<context>
    <name>CliArguments</name>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>this help; kestrunectl COMMAND --help: the command&apos;s</source>
        <translation>本帮助；kestrunectl COMMAND --help：该命令的帮助</translation>
    </message>
    <message>
        <source>the version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>未指定命令</translation>
    </message>
    <message>
        <source>list, show, status, wait-close, open --verify, cycle, check and scan print JSON objects, one a line; errors too, as {&quot;error&quot;: ..., &quot;exit&quot;: N}</source>
        <translation>list、show、status、wait-close、open --verify、cycle、check 和 scan 输出 JSON 对象，每行一个；错误也是，形式为{&quot;error&quot;: ..., &quot;exit&quot;: N}</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>1 or 2</source>
        <translation>1 或 2</translation>
    </message>
    <message>
        <source>the model, by exact name</source>
        <translation>型号，名称须完全一致</translation>
    </message>
    <message>
        <source>which settings file is read, and in which encoding</source>
        <translation>读取哪个设置文件，以及用哪种编码</translation>
    </message>
    <message>
        <source>--verify: how long, counted from the pulse (1000)</source>
        <translation>--verify：从脉冲起算可等多久（1000）</translation>
    </message>
    <message>
        <source>--verify: how often the status is read (10)</source>
        <translation>--verify：多久读一次状态（10）</translation>
    </message>
    <message>
        <source>the new model&apos;s name (after &quot;--&quot; when it starts with &quot;-&quot;)</source>
        <translation>新型号的名称（以“-”开头时放在“--”之后）</translation>
    </message>
    <message>
        <source>fields, as for set; those not given keep the --model values</source>
        <translation>字段，同 set；未给的字段沿用 --model 的值</translation>
    </message>
    <message>
        <source>the fields to change (see kestrunectl --help)</source>
        <translation>要更改的字段（见 kestrunectl --help）</translation>
    </message>
    <message>
        <source>its new name</source>
        <translation>新名称</translation>
    </message>
    <message>
        <source>give up after S seconds, exit 3 (default: never)</source>
        <translation>S 秒后放弃，退出状态 3（默认：永不）</translation>
    </message>
    <message>
        <source>read the status every MS milliseconds (100)</source>
        <translation>每 MS 毫秒读一次状态（100）</translation>
    </message>
    <message>
        <source>how many cycles (10)</source>
        <translation>循环次数（10）</translation>
    </message>
    <message>
        <source>how long it may take to report open, from the pulse (1000)</source>
        <translation>从脉冲起，最多等多久检测到打开（1000）</translation>
    </message>
    <message>
        <source>how long it may stay open before the run stops, exit 3 (30)</source>
        <translation>保持打开多久后停止运行，退出状态 3（30）</translation>
    </message>
    <message>
        <source>the pause after each cycle (1000)</source>
        <translation>每次循环后的暂停（1000）</translation>
    </message>
    <message>
        <source>read the status every MS milliseconds (10)</source>
        <translation>每 MS 毫秒读一次状态（10）</translation>
    </message>
    <message>
        <source>append JSON lines (start, each cycle, summary) to FILE, created with mode 0640</source>
        <translation>把 JSON 行（开始、每次循环、摘要）追加到 FILE，以权限 0640 创建</translation>
    </message>
    <message>
        <source>also send each device the status query (this writes to them)</source>
        <translation>同时向每个设备发送状态查询（会写入设备）</translation>
    </message>
    <message>
        <source>--settings needs a file name</source>
        <translation>--settings 需要文件名</translation>
    </message>
    <message>
        <source>--codepage needs a code page name</source>
        <translation>--codepage 需要代码页名称</translation>
    </message>
    <message>
        <source>--trace needs a file name</source>
        <translation>--trace 需要文件名</translation>
    </message>
    <message>
        <source>--input sets bytes of the simulated bus: it needs --simulate</source>
        <translation>--input 设置模拟总线的字节：需要 --simulate</translation>
    </message>
    <message>
        <source>--simulate-drawer puts a drawer on the simulated bus: it needs --simulate</source>
        <translation>--simulate-drawer 在模拟总线上放一个钱箱：需要 --simulate</translation>
    </message>
    <message>
        <source>--input printer=BYTE sets the simulated printers&apos; answer: it needs --simulate</source>
        <translation>--input printer=BYTE 设置模拟打印机的应答：需要 --simulate</translation>
    </message>
    <message>
        <source>%1 takes the drawer number, 1 or 2</source>
        <translation>%1 需要钱箱编号：1 或 2</translation>
    </message>
    <message>
        <source>add needs the model NAME</source>
        <translation>add 需要型号名称 NAME</translation>
    </message>
    <message>
        <source>set needs one FIELD=TEXT or more (kestrunectl set --help)</source>
        <translation>set 需要至少一个 FIELD=TEXT（kestrunectl set --help）</translation>
    </message>
    <message>
        <source>remove needs the model NAME</source>
        <translation>remove 需要型号名称 NAME</translation>
    </message>
    <message>
        <source>rename needs the model&apos;s OLD name and its NEW name</source>
        <translation>rename 需要型号的旧名称 OLD 和新名称 NEW</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一个值</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 不接受值</translation>
    </message>
    <message>
        <source>unexpected &quot;--&quot;</source>
        <translation>多余的“--”</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>未知的选项“%1”</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot; (a model name that starts with &quot;-&quot; goes after &quot;--&quot;)</source>
        <translation>未知的选项“%1”（以“-”开头的型号名称要放在“--”之后）</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>多余的参数“%1”</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>未知的命令“%1”</translation>
    </message>
    <message>
        <source>for this one command, let a model use a system port (DMA, interrupt controllers, timer, keyboard controller, CMOS, APM/SMI, ATA disks, PCI configuration) as open port, status port or in its GPIO set-up; only for a board that really needs it. Port FFFF stays refused: a 16-bit write there faults the CPU</source>
        <translation>仅限这一次命令：允许型号把系统端口（DMA、中断控制器、定时器、键盘控制器、CMOS、APM/SMI、ATA 磁盘、PCI 配置）用作开箱地址、状态地址或用于 GPIO 设置；只用于确实需要的主板。端口 FFFF 仍会被拒绝：对它的 16 位写入会让 CPU 产生故障</translation>
    </message>
    <message>
        <source>simulated bus: reads of PORT return BYTE (hexadecimal; repeatable). --input printer=BYTE: simulated printers answer a status query with BYTE (default 16). --input serial=LINES: the modem lines of simulated serial drawers that read high (ri, dsr, cts, dcd separated by commas; default none)</source>
        <translation>模拟总线：读取 PORT 时返回 BYTE（十六进制；可重复）。--input printer=BYTE：模拟打印机以 BYTE 回应状态查询（默认 16）。--input serial=LINES：模拟串口钱箱读为高电平的调制解调器信号线（ri、dsr、cts、dcd，以逗号分隔；默认 none）</translation>
    </message>
    <message>
        <source>--input takes PORT=BYTE or printer=BYTE in hexadecimal (port up to FFFF, byte up to FF), or serial=LINES (ri, dsr, cts, dcd separated by commas, or none), got &quot;%1&quot;</source>
        <translation>--input 接受十六进制的 PORT=BYTE 或 printer=BYTE（端口最大 FFFF，字节最大 FF），或 serial=LINES（ri、dsr、cts、dcd，以逗号分隔，或 none），收到“%1”</translation>
    </message>
    <message>
        <source>--input serial=LINES sets the lines of simulated serial drawers: it needs --simulate</source>
        <translation>--input serial=LINES 设置模拟串口钱箱的信号线：需要 --simulate</translation>
    </message>
    <message>
        <source>Default: see &quot;Settings file&quot; below.</source>
        <translation>默认：见下方“Settings file”。</translation>
    </message>
    <message>
        <source>See &quot;Code page&quot; below.</source>
        <translation>见下方“代码页”。</translation>
    </message>
    <message>
        <source>&quot;-&quot;: standard output.</source>
        <translation>“-”：标准输出。</translation>
    </message>
    <message>
        <source>the model to act on, by exact name (default: the first by name)</source>
        <translation>要操作的型号，名称须完全一致（默认：按名称排序的第一个）</translation>
    </message>
    <message>
        <source>then read the status until it reads open; exit 4 when it does not</source>
        <translation>接着读取状态直到读为打开；未打开时退出状态为 4</translation>
    </message>
</context>
<context>
    <name>CliRunner</name>
    <message>
        <source>The command failed.</source>
        <translation>命令失败。</translation>
    </message>
    <message>
        <source>kestrunectl: --settings %1 is a folder; name the settings file in it, such as %2.</source>
        <translation>kestrunectl：--settings %1 是文件夹；请指定其中的设置文件，例如 %2。</translation>
    </message>
    <message>
        <source>The settings file %1 does not exist yet; add creates it.</source>
        <translation>设置文件 %1 尚不存在；add 会创建它。</translation>
    </message>
    <message>
        <source>The settings file %1 does not exist.</source>
        <translation>设置文件 %1 不存在。</translation>
    </message>
    <message>
        <source>No model named &quot;%1&quot; in %2.</source>
        <translation>%2 中没有名为“%1”的型号。</translation>
    </message>
    <message>
        <source>Try &apos;kestrunectl --help&apos;.</source>
        <translation>请尝试“kestrunectl --help”。</translation>
    </message>
</context>
<context>
    <name>CliSettings</name>
    <message>
        <source>Settings file now: %1</source>
        <translation>当前的设置文件：%1</translation>
    </message>
</context>
<context>
    <name>CommandLineHelp</name>
    <message>
        <source>the model names, in list order</source>
        <translation>型号名称，按列表顺序</translation>
    </message>
    <message>
        <source>the model&apos;s settings: [NAME], then KEY=VALUE lines; --encoding: which settings file is read, in which encoding</source>
        <translation>型号的设置：[NAME]，接着是 KEY=VALUE 各行；--encoding：读取哪个设置文件、用哪种编码</translation>
    </message>
    <message>
        <source>pulse cash drawer 1 or 2 open. --verify: then read the status every --interval ms (10) until it reads open, for --within ms (1000) from the pulse: &quot;Opened after N ms&quot;, else exit 4</source>
        <translation>发送脉冲打开钱箱 1 或 2。--verify：接着每 --interval 毫秒（10）读一次状态直到读为打开，从脉冲起最多 --within 毫秒（1000）：输出打开所用的毫秒数，否则退出状态为 4</translation>
    </message>
    <message>
        <source>read the drawer status: &quot;Status: Open (model &quot;NAME&quot;)&quot; or &quot;Status: Close (model &quot;NAME&quot;)&quot;</source>
        <translation>读取钱箱状态：“Status: Open (model &quot;NAME&quot;)”或“Status: Close (model &quot;NAME&quot;)”（各语言相同）</translation>
    </message>
    <message>
        <source>the Super I/O &quot;Open Port&quot; sequence</source>
        <translation>Super I/O 的“初始化端口”（Open Port）序列</translation>
    </message>
    <message>
        <source>add a model (fields not given keep the --model values)</source>
        <translation>添加型号（未给的字段沿用 --model 的值）</translation>
    </message>
    <message>
        <source>change the model&apos;s settings</source>
        <translation>更改型号的设置</translation>
    </message>
    <message>
        <source>delete the model from the settings file</source>
        <translation>从设置文件删除型号</translation>
    </message>
    <message>
        <source>give the model OLD the name NEW (refused when a model of that name exists, in any case)</source>
        <translation>把型号 OLD 改名为 NEW（已有同名型号时拒绝，不分大小写）</translation>
    </message>
    <message>
        <source>read the whole settings file and list, per model, every value that is not clean; exit 0 when it is clean, else 1</source>
        <translation>读取整个设置文件，逐个型号列出每个有问题的值；全部正常时退出状态 0，否则 1</translation>
    </message>
    <message>
        <source>wait until the status reads Close</source>
        <translation>等到状态读为关闭（Close）</translation>
    </message>
    <message>
        <source>N times (10): pulse, check it reports open (as open --verify), wait for it to be closed (--close-timeout, 30 s), pause (1000 ms); a line per cycle, then a summary; times count from the pulse. --log FILE appends JSON lines (start, each cycle, summary) to FILE, created with mode 0640</source>
        <translation>重复 N 次（10）：发送脉冲，确认检测到打开（同 open --verify），等它被关上（--close-timeout，30 秒），暂停（1000 毫秒）；每次循环一行，最后是摘要；时间从脉冲起算。--log FILE 把 JSON 行（开始、每次循环、摘要）追加到 FILE，以权限 0640 创建</translation>
    </message>
    <message>
        <source>list the receipt-printer devices present; --probe also sends each the status query (this writes to the devices)</source>
        <translation>列出现有的小票打印机设备；--probe 也向每个设备发送状态查询（会写入设备）</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>用法：%1</translation>
    </message>
    <message>
        <source>Drive a cash drawer through I/O ports or a receipt printer, with the models of the settings file.</source>
        <translation>通过 I/O 端口或小票打印机操作钱箱，使用设置文件中的型号。</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>The general options (kestrunectl --help) may stand before or after the command.</source>
        <translation>通用选项（kestrunectl --help）可放在命令之前或之后。</translation>
    </message>
    <message>
        <source>%1:</source>
        <translation>%1：</translation>
    </message>
    <message>
        <source>The general options may also follow COMMAND; &quot;--&quot; ends the options, so a model NAME that starts with &quot;-&quot; goes after it. kestrunectl COMMAND --help shows the command&apos;s own arguments and options.</source>
        <translation>通用选项也可放在 COMMAND 之后；“--”结束选项，所以以“-”开头的型号名称 NAME 要放在它之后。kestrunectl COMMAND --help 显示该命令自己的参数和选项。</translation>
    </message>
    <message>
        <source>FIELD: gpio (0/1, no/yes, false/true), openaddr, status, statusmask, sleep, open1, open2, close, initgpio (addr,data,addr,data,...)</source>
        <extracomment>The words up to the first colon are the label: the lines after the first start under the text after it.</extracomment>
        <translation>FIELD（字段）：gpio（0/1、no/yes、false/true）、openaddr、status、statusmask、sleep、open1、open2、close、initgpio（addr,data,addr,data,...）</translation>
    </message>
    <message>
        <source>Values are taken whole or refused (exit 1, the file untouched): hexadecimal fields 1 to 4 hex digits, with or without 0x; sleep digits only, 0 to 10000 ms (open also refuses a longer stored pulse); initgpio hex port,value pairs. An empty TEXT keeps the value. No system port as open port, status port or in initgpio without --allow-system-ports.</source>
        <translation>值要么整个接受，要么拒绝（退出状态 1，文件不动）：十六进制字段为 1 至 4 位十六进制数字，可带或不带 0x；sleep 只能是数字，0 至 10000 毫秒（open 也拒绝已保存的更长脉冲）；initgpio 为十六进制的“端口,值”对。空的 TEXT 保留原值。没有 --allow-system-ports 时，开箱地址、状态地址和 initgpio 都不能用系统端口。</translation>
    </message>
    <message>
        <source>Receipt-printer drawers: connection (ports, printer), device (/dev/... or tcp:HOST:PORT), baud, flow (none, rtscts, xonxoff), pulseoff (ms), kick1, kick2, statusquery (hex bytes such as &quot;1B 70 00 19 FA&quot;; empty: the default bytes), statusinvert (0/1; port models too)</source>
        <extracomment>The words up to the first colon are the label: the lines after the first start under the text after it.</extracomment>
        <translation>接在小票打印机上的钱箱：connection（ports、printer）、device（/dev/... 或 tcp:HOST:PORT）、baud、flow（none、rtscts、xonxoff）、pulseoff（毫秒）、kick1、kick2、statusquery（十六进制字节，例如“1B 70 00 19 FA”；空：默认字节）、statusinvert（0/1；端口型号也适用）</translation>
    </message>
    <message>
        <source>Drawers on a serial port: connection serial, device (/dev/ttyS0, ...), baud, trigger (data: send kick1/kick2, 07 and none by default; dtr, rts: hold that line for sleep ms), power (none, dtr, rts: a line held up while the port is open), warmup (ms after power, before the kick), statusline (none, ri, dsr, cts, dcd: high while the drawer is open), statusinvert</source>
        <extracomment>The words up to the first colon are the label: the lines after the first start under the text after it.</extracomment>
        <translation>接在串口上的钱箱：connection serial、device（/dev/ttyS0, ...）、baud、trigger（data：发送 kick1/kick2，默认为 07 和无；dtr、rts：将该信号线保持 sleep 毫秒）、power（none、dtr、rts：串口打开期间保持拉高的信号线）、warmup（供电后、开箱前等待的毫秒数）、statusline（none、ri、dsr、cts、dcd：钱箱打开时为高电平）、statusinvert</translation>
    </message>
    <message>
        <source>add starts like the dialog&apos;s add mode: the GPIO box and statusinvert clear, connection &quot;ports&quot;, flow &quot;none&quot;, device and byte fields empty.</source>
        <translation>add 的初始状态与对话框的添加模式相同：GPIO 复选框和 statusinvert 不勾选，connection 为“ports”，flow 为“none”，device 和字节字段为空。</translation>
    </message>
    <message>
        <source>list, show, add, set, remove, rename, check and scan need no port access; nor does a printer model.</source>
        <translation>list、show、add、set、remove、rename、check 和 scan 不需要端口访问；打印机型号也不需要。</translation>
    </message>
    <message>
        <source>Settings file: --settings FILE; else ./cashdrawer.ini when it exists; else $XDG_CONFIG_HOME/kestrune/cashdrawer.ini (~/.config/kestrune/), made with its folder by the first save.</source>
        <translation>设置文件（Settings file）：--settings FILE；否则若有 ./cashdrawer.ini 就用它；否则 $XDG_CONFIG_HOME/kestrune/cashdrawer.ini（~/.config/kestrune/），第一次保存时连同文件夹一起创建。</translation>
    </message>
    <message>
        <source>Code page: --codepage, else $KESTRUNE_CODEPAGE, else the locale (LC_ALL, LC_CTYPE, LANG): zh_TW, zh_HK, zh_MO 950 (Big5); zh_CN, zh_SG 936 (GBK); ja 932; ko 949; ru, uk, bg, sr 1251; pl, cs, hu 1250; el 1253; tr 1254; others 1252.</source>
        <translation>代码页：--codepage，否则 $KESTRUNE_CODEPAGE，否则按区域设置（LC_ALL、LC_CTYPE、LANG）：zh_TW、zh_HK、zh_MO 950（Big5）；zh_CN、zh_SG 936（GBK）；ja 932；ko 949；ru、uk、bg、sr 1251；pl、cs、hu 1250；el 1253；tr 1254；其他 1252。</translation>
    </message>
    <message>
        <source>Language: from the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): zh_TW, zh_HK, zh_MO Traditional Chinese; zh_CN, zh_SG Simplified; others English. What scripts read (JSON, exit statuses) never changes with the language; for English texts set LANGUAGE=en (or LC_ALL=C with LANGUAGE unset).</source>
        <translation>语言：按区域设置（LANGUAGE、LC_ALL、LC_MESSAGES、LANG）：zh_TW、zh_HK、zh_MO 为繁体中文；zh_CN、zh_SG 为简体中文；其他为英文。脚本读取的内容（JSON、退出状态）不随语言改变；要英文文字请设置 LANGUAGE=en（或在未设置 LANGUAGE 时设置 LC_ALL=C）。</translation>
    </message>
    <message>
        <source>One command at a time on the ports: one that finds them in use by another command (of any program) says once on standard error &quot;Waiting for another command on the ports (process N) to end...&quot;, waits at most 12 s (the longest pulse and 2 s), then runs, or is refused (exit 1) with nothing written. A printer or serial device that another command or program holds is waited for alike, at most 44.8 s (the longest warm-up and pulse of a serial drawer, a printer command and 2 s).</source>
        <translation>端口上同一时间只执行一个命令：发现端口正被另一个命令（任何程序的）使用时，会在标准错误输出说一次“正在等待端口上的另一个命令（进程 N）结束...”，最多等待 12 秒（最长的脉冲再加 2 秒），然后执行，或被拒绝（退出状态 1）且不写入任何值。另一个命令或程序占用的打印机或串口设备也同样等待，最多 44.8 秒（串口钱箱最长的预热和脉冲、打印机命令再加 2 秒）。</translation>
    </message>
    <message>
        <source>done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>refused or failed</source>
        <translation>被拒绝或失败</translation>
    </message>
    <message>
        <source>usage error</source>
        <translation>用法错误</translation>
    </message>
    <message>
        <source>timed out (wait-close; cycle: the drawer stayed open)</source>
        <translation>超时（wait-close；cycle：钱箱一直开着）</translation>
    </message>
    <message>
        <source>the drawer did not report open (open --verify; cycle: in one cycle or more)</source>
        <translation>未检测到钱箱打开（open --verify；cycle：一次或多次循环中）</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>退出状态：</translation>
    </message>
    <message>
        <source>A stop signal (Ctrl-C) ends a pulse early with the close value written; cycle then prints and logs its summary and ends by the signal (a shell shows 130 for Ctrl-C).</source>
        <translation>停止信号（Ctrl-C）会提前结束脉冲并写入关闭值；cycle 接着输出并记录摘要，然后因该信号结束（shell 对 Ctrl-C 显示 130）。</translation>
    </message>
</context>
<context>
    <name>DrawerCheckCommands</name>
    <message>
        <source>The pulse itself took %1 ms and the status is read after it; allow more time with --within.</source>
        <translation>脉冲本身就用了 %1 毫秒，状态在它之后才读取；请用 --within 给更多时间。</translation>
    </message>
    <message>
        <source>Interrupted.</source>
        <translation>已中断。</translation>
    </message>
    <message>
        <source>The drawer did not close within %1 s.</source>
        <translation>钱箱在 %1 秒内没有关上。</translation>
    </message>
</context>
<context>
    <name>DrawerTestArguments</name>
    <message>
        <source>%1 takes whole milliseconds (%2 or more), got &quot;%3&quot;</source>
        <translation>%1 需要整数毫秒（%2 以上），收到“%3”</translation>
    </message>
    <message>
        <source>--within and --interval belong to --verify</source>
        <translation>--within 和 --interval 需配合 --verify</translation>
    </message>
    <message>
        <source>--count takes a number of cycles from 1 to %1, got &quot;%2&quot;</source>
        <translation>--count 需要 1 至 %1 的循环次数，收到“%2”</translation>
    </message>
    <message>
        <source>--close-timeout takes seconds (a number from 0 to %1), got &quot;%2&quot;</source>
        <translation>--close-timeout 需要秒数（0 至 %1 的数字），收到“%2”</translation>
    </message>
    <message>
        <source>--log needs a file name</source>
        <translation>--log 需要文件名</translation>
    </message>
    <message>
        <source>--timeout takes seconds (a number 0 or more), got &quot;%1&quot;</source>
        <translation>--timeout 需要秒数（0 以上的数字），收到“%1”</translation>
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
        <translation>%1：打印机型号“%2”不使用这些字段，它的钱箱由发送给打印机的开启指令打开。未保存任何内容。若要改用端口，请同时指定 connection=ports。</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>%1: not used by the model &quot;%2&quot; (connection=%3). Nothing was saved. To change the kind of drawer, give another connection as well.</source>
        <translation>%1：型号“%2”（connection=%3）不使用。未保存任何内容。若要改变钱箱的种类，请同时指定另一个 connection。</translation>
    </message>
</context>
<context>
    <name>ModelNameMatches</name>
    <message>
        <source>&apos;kestrunectl list&apos; lists every model.</source>
        <translation>“kestrunectl list”会列出所有型号。</translation>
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
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Did you mean %1? %2</source>
        <translation>您是指%1吗？%2</translation>
    </message>
</context>
<context>
    <name>PrinterScanText</name>
    <message>
        <source>not probed: the system console</source>
        <translation>未探测：系统控制台</translation>
    </message>
    <message>
        <source>No printer-like devices found.</source>
        <translation>找不到类似打印机的设备。</translation>
    </message>
</context>
</TS>
