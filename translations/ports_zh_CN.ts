<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DrawerBehaviourText</name>
    <message>
        <source>--simulate-drawer takes ITEM[,ITEM]... of open-ms=MS, close-after=MS, fail-every=N, never-open, never-close</source>
        <translation>--simulate-drawer 需要 ITEM[,ITEM]...，项目为 open-ms=MS、close-after=MS、fail-every=N、never-open、never-close</translation>
    </message>
    <message>
        <source>--simulate-drawer: an empty item (two commas, or one at an end)</source>
        <translation>--simulate-drawer：有空项目（连续两个逗号，或逗号在开头或结尾）</translation>
    </message>
    <message>
        <source>--simulate-drawer: %1 takes no value</source>
        <translation>--simulate-drawer：%1 不接受值</translation>
    </message>
    <message>
        <source>--simulate-drawer: %1 needs whole milliseconds, 0 or more</source>
        <translation>--simulate-drawer：%1 需要 0 或以上的整数毫秒</translation>
    </message>
    <message>
        <source>--simulate-drawer: %1 needs a number of pulses, 1 or more</source>
        <translation>--simulate-drawer：%1 需要 1 或以上的脉冲次数</translation>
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
        <translation>程序缺少直接访问端口所需的 CAP_SYS_RAWIO 权限。请为程序设置文件能力（file capability，setcap cap_sys_rawio+ep），或安装软件包并加入“kestrune”组；无需以 root 运行。</translation>
    </message>
    <message>
        <source>The kernel is in lockdown mode (often because of Secure Boot) and refuses raw port access. Disable lockdown, or Secure Boot, to use real ports.</source>
        <translation>内核处于 lockdown 模式（通常是因为安全启动 Secure Boot），拒绝直接访问端口。要使用真实端口，请禁用 lockdown 或 Secure Boot。</translation>
    </message>
    <message>
        <source>This kernel has no support for port I/O from programs (ioperm/iopl). Use a kernel built with it.</source>
        <translation>此内核不支持程序进行端口 I/O（ioperm/iopl）。请使用启用了此功能的内核。</translation>
    </message>
    <message>
        <source>This machine is not an x86 PC: it has no I/O ports. Use --simulate to try the program.</source>
        <translation>这台机器不是 x86 PC：它没有 I/O 端口。可用 --simulate 试用程序。</translation>
    </message>
    <message>
        <source>Port access was not started.</source>
        <translation>端口访问尚未启动。</translation>
    </message>
</context>
</TS>
