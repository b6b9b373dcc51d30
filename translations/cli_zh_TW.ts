<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ArgumentValues</name>
    <message>
        <source>expected FIELD=TEXT, got &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown field &quot;%1&quot; (one of %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes one of %2, got &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes 0/1, no/yes or false/true, got &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CliArguments</name>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this help; kestrunectl COMMAND --help: the command&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no command given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the settings file (default: see &quot;Settings file&quot; below)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the code page of a settings file that is neither UTF-16 with
byte-order mark nor UTF-8: 950 or Big5, 936 or GBK, 932 or
Shift-JIS, 949, 1250 to 1258, ... (default: $KESTRUNE_CODEPAGE,
else the locale&apos;s; see below); a new file is written in it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the model to act on, by exact name (default: the first by
name)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>use the simulated port bus and simulated receipt printers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>use the simulated port bus, but the real receipt printers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write every port access and all printer traffic to FILE
(&quot;-&quot;: standard output)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>simulated bus: reads of PORT return BYTE (hexadecimal;
repeatable). --input printer=BYTE: simulated printers answer
a status query with BYTE (default 16)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>list, show, status, wait-close, open --verify, cycle, check
and scan print JSON objects, one a line; errors too, as
{&quot;error&quot;: ..., &quot;exit&quot;: N}</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>simulated bus: a drawer on the model&apos;s ports; after each pulse
its status reads open, later closed again. Items (defaults):
  open-ms=MS       pulse to reading open (80)
  close-after=MS   reading open to reading closed (2000)
  fail-every=N     every Nth pulse leaves it shut (none)
  never-open, never-close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>for this one command, let a model use a system port (DMA,
interrupt controllers, timer, keyboard controller, CMOS,
PCI configuration) as open port, status port or in its GPIO
set-up; only for a board that really needs it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 or 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the model, by exact name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>which settings file is read, and in which encoding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>then read the status until it reads open; exit 4 when it
does not</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--verify: how long, counted from the pulse (1000)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--verify: how often the status is read (10)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the new model&apos;s name (after &quot;--&quot; when it starts with &quot;-&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fields, as for set; those not given keep the --model values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the fields to change (see kestrunectl --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its new name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>give up after S seconds, exit 3 (default: never)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read the status every MS milliseconds (100)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>how many cycles (10)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>how long it may take to report open, from the pulse
(1000)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>how long it may stay open before the run stops, exit 3 (30)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the pause after each cycle (1000)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read the status every MS milliseconds (10)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>append JSON lines (start, each cycle, summary) to FILE,
created with mode 0640</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>also send each device the status query (this writes to them)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--settings needs a file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--codepage needs a code page name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--trace needs a file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--input takes PORT=BYTE or printer=BYTE in hexadecimal (port up to FFFF, byte up to FF), got &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--input sets bytes of the simulated bus: it needs --simulate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--simulate-drawer puts a drawer on the simulated bus: it needs --simulate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--input printer=BYTE sets the simulated printers&apos; answer: it needs --simulate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes the drawer number, 1 or 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add needs the model NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>set needs one FIELD=TEXT or more (kestrunectl set --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>remove needs the model NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rename needs the model&apos;s OLD name and its NEW name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected &quot;--&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot; (a model name that starts with &quot;-&quot; goes after &quot;--&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CliRunner</name>
    <message>
        <source>The command failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kestrunectl: --settings %1 is a folder; name the settings file in it, such as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 does not exist yet; add creates it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No model named &quot;%1&quot; in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;kestrunectl --help&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CliSettings</name>
    <message>
        <source>Settings file now: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLineHelp</name>
    <message>
        <source>the model names, in list order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the model&apos;s settings: [NAME], then KEY=VALUE lines;
--encoding: which settings file is read, in which encoding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pulse cash drawer 1 or 2 open. --verify: then read the status
every --interval ms (10) until it reads open, for --within ms
(1000) from the pulse: &quot;Opened after N ms&quot;, else exit 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read the drawer status: &quot;Status: Open (model &quot;NAME&quot;)&quot; or
&quot;Status: Close (model &quot;NAME&quot;)&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Super I/O &quot;Open Port&quot; sequence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add a model (fields not given keep the --model values)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>change the model&apos;s settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delete the model from the settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>give the model OLD the name NEW (refused when a model of
that name exists, in any case)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read the whole settings file and list, per model, every
value that is not clean; exit 0 when it is clean, else 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wait until the status reads Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N times (10): pulse, check it reports open (as open
--verify), wait for it to be closed (--close-timeout, 30 s),
pause (1000 ms); a line per cycle, then a summary; times
count from the pulse. --log FILE appends JSON lines (start,
each cycle, summary) to FILE, created with mode 0640</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>list the receipt-printer devices present; --probe also
sends each the status query (this writes to the devices)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The general options may also follow COMMAND; &quot;--&quot; ends the options, so a model
NAME that starts with &quot;-&quot; goes after it. kestrunectl COMMAND --help shows the
command&apos;s own arguments and options.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FIELD: gpio (0/1, no/yes, false/true), openaddr, status, statusmask, sleep,
       open1, open2, close, initgpio (addr,data,addr,data,...)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Values are taken whole or refused (exit 1, the file untouched): hexadecimal
fields 1 to 4 hex digits, with or without 0x; sleep digits only, 0 to 10000 ms
(open also refuses a longer stored pulse); initgpio hex port,value pairs. An
empty TEXT keeps the value. No system port as open port, status port or in
initgpio without --allow-system-ports.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receipt-printer drawers: connection (ports, printer), device (/dev/... or
       tcp:HOST:PORT), baud, flow (none, rtscts, xonxoff), pulseoff (ms),
       kick1, kick2, statusquery (hex bytes such as &quot;1B 70 00 19 FA&quot;; empty:
       the default bytes), statusinvert (0/1; port models too)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add starts like the dialog&apos;s add mode: the GPIO box and statusinvert clear,
connection &quot;ports&quot;, flow &quot;none&quot;, device and byte fields empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>list, show, add, set, remove, rename, check and scan need no port access; nor
does a printer model.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings file: --settings FILE; else ./cashdrawer.ini when it exists; else
$XDG_CONFIG_HOME/kestrune/cashdrawer.ini (~/.config/kestrune/), made with its
folder by the first save.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code page: --codepage, else $KESTRUNE_CODEPAGE, else the locale (LC_ALL, LC_CTYPE,
LANG): zh_TW, zh_HK, zh_MO 950 (Big5); zh_CN, zh_SG 936 (GBK); ja 932; ko 949; ru, uk,
bg, sr 1251; pl, cs, hu 1250; el 1253; tr 1254; others 1252.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language: from the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): zh_TW, zh_HK,
zh_MO Traditional Chinese; zh_CN, zh_SG Simplified; others English. What scripts
read (JSON, exit statuses) never changes with the language; for English texts set
LANGUAGE=en (or LC_ALL=C with LANGUAGE unset).
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit status: 0 done, 1 refused or failed, 2 usage error, 3 timed out (wait-close;
cycle: the drawer stayed open), 4 the drawer did not report open (open --verify;
cycle: in one cycle or more). A stop signal (Ctrl-C) ends a pulse early with the
close value written; cycle then prints and logs its summary and ends by the signal
(a shell shows 130 for Ctrl-C).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drive a cash drawer through I/O ports or a receipt printer, with the models of
the settings file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The general options (kestrunectl --help) may stand before or after the command.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DrawerCheckCommands</name>
    <message>
        <source>The pulse itself took %1 ms and the status is read after it; allow more time with --within.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interrupted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The drawer did not close within %1 s.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DrawerTestArguments</name>
    <message>
        <source>%1 takes whole milliseconds (%2 or more), got &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--within and --interval belong to --verify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--count takes a number of cycles from 1 to %1, got &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--close-timeout takes seconds (a number from 0 to %1), got &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--log needs a file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--timeout takes seconds (a number 0 or more), got &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModelNameMatches</name>
    <message>
        <source>&apos;kestrunectl list&apos; lists every model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> or </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <extracomment>A model name offered, in quotation marks.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Did you mean %1? %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrinterScanText</name>
    <message>
        <source>not probed: the system console</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No printer-like devices found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
