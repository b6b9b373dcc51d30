<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>DrawerBehaviourText</name>
    <message>
        <source>--simulate-drawer takes ITEM[,ITEM]... of open-ms=MS, close-after=MS, fail-every=N, never-open, never-close</source>
        <translation>--simulate-drawer 需要 ITEM[,ITEM]...，項目為 open-ms=MS、close-after=MS、fail-every=N、never-open、never-close</translation>
    </message>
    <message>
        <source>--simulate-drawer: an empty item (two commas, or one at an end)</source>
        <translation>--simulate-drawer：有空白項目（連續兩個逗號，或逗號在開頭或結尾）</translation>
    </message>
    <message>
        <source>--simulate-drawer: %1 takes no value</source>
        <translation>--simulate-drawer：%1 不接受值</translation>
    </message>
    <message>
        <source>--simulate-drawer: %1 needs whole milliseconds, 0 or more</source>
        <translation>--simulate-drawer：%1 需要 0 以上的整數毫秒</translation>
    </message>
    <message>
        <source>--simulate-drawer: %1 needs a number of pulses, 1 or more</source>
        <translation>--simulate-drawer：%1 需要 1 以上的脈衝次數</translation>
    </message>
    <message>
        <source>--simulate-drawer: %1 is not one of open-ms=MS, close-after=MS, fail-every=N, never-open, never-close</source>
        <translation>--simulate-drawer：%1 不是 open-ms=MS、close-after=MS、fail-every=N、never-open、never-close 之一</translation>
    </message>
</context>
<context>
    <name>PortAccess</name>
    <message>
        <source>The program lacks the CAP_SYS_RAWIO capability needed for raw port access. Give the program the file capability (setcap cap_sys_rawio+ep) or install the package and join the &apos;kestrune&apos; group; running as root is not needed.</source>
        <translation>程式缺少直接存取連接埠所需的 CAP_SYS_RAWIO 權限。請給程式加上檔案能力（file capability，setcap cap_sys_rawio+ep），或安裝套件並加入「kestrune」群組；不需要以 root 執行。</translation>
    </message>
    <message>
        <source>The kernel is in lockdown mode (often because of Secure Boot) and refuses raw port access. Disable lockdown, or Secure Boot, to use real ports.</source>
        <translation>核心處於 lockdown 模式（通常是因為安全開機 Secure Boot），拒絕直接存取連接埠。要使用實體連接埠，請停用 lockdown 或 Secure Boot。</translation>
    </message>
    <message>
        <source>This kernel has no support for port I/O from programs (ioperm/iopl). Use a kernel built with it.</source>
        <translation>此核心不支援程式進行連接埠 I/O（ioperm/iopl）。請使用有此支援的核心。</translation>
    </message>
    <message>
        <source>This machine is not an x86 PC: it has no I/O ports. Use --simulate to try the program.</source>
        <translation>這台機器不是 x86 PC：它沒有 I/O 連接埠。可用 --simulate 試用程式。</translation>
    </message>
    <message>
        <source>Port access was not started.</source>
        <translation>連接埠存取尚未啟動。</translation>
    </message>
</context>
</TS>
