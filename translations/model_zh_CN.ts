<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ModelFields</name>
    <message>
        <source>GPIO</source>
        <translation>GPIO</translation>
    </message>
    <message>
        <source>Open Address</source>
        <translation>开箱地址</translation>
    </message>
    <message>
        <source>CashDrawer1 Value</source>
        <translation>钱箱 1 值</translation>
    </message>
    <message>
        <source>Close Value</source>
        <translation>关闭值</translation>
    </message>
    <message>
        <source>Status Address</source>
        <translation>状态地址</translation>
    </message>
    <message>
        <source>Status Mask</source>
        <translation>状态掩码</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>脉冲时间</translation>
    </message>
    <message>
        <source>CashDrawer2 Value</source>
        <translation>钱箱 2 值</translation>
    </message>
    <message>
        <source>GPIO initial.</source>
        <translation>GPIO 初始化</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>连接方式</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>Flow control</source>
        <translation>流控制</translation>
    </message>
    <message>
        <source>Pulse off</source>
        <translation>脉冲断开时间</translation>
    </message>
    <message>
        <source>Kick 1 bytes</source>
        <translation>钱箱 1 指令</translation>
    </message>
    <message>
        <source>Kick 2 bytes</source>
        <translation>钱箱 2 指令</translation>
    </message>
    <message>
        <source>Status query</source>
        <translation>状态查询</translation>
    </message>
    <message>
        <source>Invert status</source>
        <translation>状态取反</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>触发方式</translation>
    </message>
    <message>
        <source>Power line</source>
        <translation>供电信号线</translation>
    </message>
    <message>
        <source>Warm-up (ms)</source>
        <translation>预热时间（毫秒）</translation>
    </message>
    <message>
        <source>Status line</source>
        <translation>状态信号线</translation>
    </message>
</context>
<context>
    <name>PrinterSettings</name>
    <message>
        <source>flow &quot;%1&quot; is not one of %2.</source>
        <translation>flow“%1”不是 %2 之一。</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a list of hexadecimal bytes (such as 1B 70 00 19 FA, separated by blanks or commas).</source>
        <translation>%1“%2”不是十六进制字节列表（例如 1B 70 00 19 FA，以空格或逗号分隔）。</translation>
    </message>
    <message>
        <source>A receipt-printer model needs a device: a serial or USB printer device such as /dev/ttyUSB0 or /dev/usb/lp0, or tcp:HOST:PORT.</source>
        <translation>小票打印机型号需要一个设备：串口或 USB 打印机设备，例如 /dev/ttyUSB0 或 /dev/usb/lp0，或 tcp:HOST:PORT。</translation>
    </message>
    <message>
        <source>device &quot;%1&quot; is neither a device path (/dev/...) nor tcp:HOST:PORT.</source>
        <translation>device“%1”既不是设备路径（/dev/...）也不是 tcp:HOST:PORT。</translation>
    </message>
    <message>
        <source>baud %1 is not a serial speed (one of %2).</source>
        <translation>baud %1 不是串口速率（应为 %2 之一）。</translation>
    </message>
    <message>
        <source>connection &quot;%1&quot; is not one of %2.</source>
        <translation>connection“%1”不是 %2 之一。</translation>
    </message>
</context>
<context>
    <name>PropertyFields</name>
    <message>
        <source>Plese enter model name!!</source>
        <translation>请输入型号名称。</translation>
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
        <translation>%1（按 %2 毫秒计）</translation>
    </message>
    <message>
        <source>Sleep must be from 0 to %1 ms; %2 is not.</source>
        <translation>脉冲时间（Sleep）必须在 0 到 %1 毫秒之间；%2 不在范围内。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has a pulse of %2, longer than the limit of %3 ms: the drawer was not opened.</source>
        <translation>型号“%1”的脉冲为 %2，超过上限 %3 毫秒：钱箱未打开。</translation>
    </message>
    <message>
        <source>Nothing was written to the ports. Set Sleep to a value from 0 to %1 with Setting (or kestrunectl set sleep=MS).</source>
        <translation>未写入任何端口。请用“设置”（或 kestrunectl set sleep=MS）把脉冲时间（Sleep）设为 0 到 %1 之间的值。</translation>
    </message>
</context>
<context>
    <name>SerialDrawerSettings</name>
    <message>
        <source>%1 &quot;%2&quot; is not one of %3.</source>
        <translation>%1“%2”不是 %3 之一。</translation>
    </message>
    <message>
        <source>warmup %1 ms is longer than %2 ms.</source>
        <translation>warmup %1 毫秒超过 %2 毫秒。</translation>
    </message>
    <message>
        <source>A serial drawer needs a device: a serial port such as /dev/ttyS0, /dev/ttyUSB0 or /dev/ttyACM0.</source>
        <translation>串口钱箱需要一个设备：串口，例如 /dev/ttyS0、/dev/ttyUSB0 或 /dev/ttyACM0。</translation>
    </message>
    <message>
        <source>device &quot;%1&quot; is not a serial port path (/dev/...).</source>
        <translation>device“%1”不是串口路径（/dev/...）。</translation>
    </message>
    <message>
        <source>power %1 is also the trigger line: a line held up for power cannot be pulsed.</source>
        <translation>power %1 同时也是触发信号线：为供电而保持拉高的信号线无法产生脉冲。</translation>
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
        <translation>中断控制器</translation>
    </message>
    <message>
        <source>timer</source>
        <translation>定时器</translation>
    </message>
    <message>
        <source>keyboard controller and system port B</source>
        <translation>键盘控制器和系统端口 B</translation>
    </message>
    <message>
        <source>CMOS</source>
        <translation>CMOS</translation>
    </message>
    <message>
        <source>DMA pages</source>
        <translation>DMA 页寄存器</translation>
    </message>
    <message>
        <source>system control port A</source>
        <translation>系统控制端口 A</translation>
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
        <translation>PCI 配置和复位</translation>
    </message>
    <message>
        <source>a system port (%1, %2)</source>
        <translation>系统端口（%1，%2）</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 是%2</translation>
    </message>
    <message>
        <source>a 16-bit write to %1 also writes %2, %3</source>
        <translation>对 %1 的 16 位写入也会写到 %2，即%3</translation>
    </message>
    <message>
        <source>Nothing was written to the ports. Enter the drawer&apos;s open port with Setting (or kestrunectl set openaddr=PORT).</source>
        <translation>未写入任何端口。请用“设置”（或 kestrunectl set openaddr=PORT）输入钱箱的开箱地址。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has no status port set up: its status port is 0.</source>
        <translation>型号“%1”未设置状态地址：其状态地址为 0。</translation>
    </message>
    <message>
        <source>Nothing was read from the ports. Enter the drawer&apos;s status port with Setting (or kestrunectl set status=PORT).</source>
        <translation>未从端口读取任何数据。请用“设置”（或 kestrunectl set status=PORT）输入钱箱的状态地址。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has a system port in its GPIO set-up: %2.</source>
        <translation>型号“%1”的 GPIO 初始化用到系统端口：%2。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has a system port as its open port: %2.</source>
        <translation>型号“%1”的开箱地址是系统端口：%2。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has a system port as its status port: %2.</source>
        <translation>型号“%1”的状态地址是系统端口：%2。</translation>
    </message>
    <message>
        <source>Nothing was written to or read from the ports. Correct the model with Setting (or kestrunectl set). Only for a board that really needs this port: kestrunectl --allow-system-ports lifts the check for one command.</source>
        <translation>未对端口进行任何写入或读取。请用“设置”（或 kestrunectl set）修正型号。仅当主板确实需要此端口时才用：kestrunectl --allow-system-ports 可为单条命令解除此检查。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; is not set up: its open port is 0.</source>
        <translation>型号“%1”尚未设置：其开箱地址为 0。</translation>
    </message>
    <message>
        <source>extended CMOS index and data</source>
        <translation>扩展 CMOS 索引和数据</translation>
    </message>
    <message>
        <source>APM and SMI command port</source>
        <translation>APM 和 SMI 命令端口</translation>
    </message>
    <message>
        <source>secondary ATA disk controller</source>
        <translation>第二 ATA 磁盘控制器</translation>
    </message>
    <message>
        <source>primary ATA disk controller</source>
        <translation>第一 ATA 磁盘控制器</translation>
    </message>
    <message>
        <source>secondary ATA disk control</source>
        <translation>第二 ATA 磁盘控制</translation>
    </message>
    <message>
        <source>primary ATA disk control</source>
        <translation>第一 ATA 磁盘控制</translation>
    </message>
    <message>
        <source>interrupt edge/level control</source>
        <translation>中断边沿/电平触发控制</translation>
    </message>
    <message>
        <source>a 16-bit write to %1 also reaches port 0x10000, outside the I/O permission bitmap: the CPU faults and the program is killed</source>
        <translation>对 %1 的 16 位写入也会触及端口 0x10000，超出 I/O 权限位图：CPU 会产生故障，程序会被终止</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has port FFFF in its GPIO set-up: %2.</source>
        <translation>型号“%1”的 GPIO 初始化用到端口 FFFF：%2。</translation>
    </message>
    <message>
        <source>The model &quot;%1&quot; has port FFFF as its open port: %2.</source>
        <translation>型号“%1”的开箱地址是 FFFF：%2。</translation>
    </message>
    <message>
        <source>Nothing was written to the ports. Correct the model with Setting (or kestrunectl set): no switch lifts this.</source>
        <translation>未写入任何端口。请用“设置”（或 kestrunectl set）修正型号：没有任何选项能解除这项限制。</translation>
    </message>
</context>
<context>
    <name>TypedValues</name>
    <message>
        <source>%1 (%2): &quot;%3&quot; is not allowed; %4.</source>
        <translation>%1（%2）：不接受“%3”；%4。</translation>
    </message>
    <message>
        <source>type 1 to 4 hexadecimal digits (0 to FFFF), with or without 0x</source>
        <translation>请输入 1 到 4 位十六进制数字（0 到 FFFF），可带或不带 0x</translation>
    </message>
    <message>
        <source>type digits only, a number from %1 to %2</source>
        <translation>只能输入数字，范围 %1 到 %2</translation>
    </message>
    <message>
        <source>type port,value pairs of hexadecimal numbers of 1 to 4 digits each, such as 2E,87,2E,87</source>
        <translation>请输入成对的“端口,值”十六进制数字，每个 1 到 4 位，例如 2E,87,2E,87</translation>
    </message>
    <message>
        <source>an empty item</source>
        <translation>空项目</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>%1 is not a hexadecimal number of 1 to 4 digits; %2</source>
        <translation>%1 不是 1 到 4 位的十六进制数字；%2</translation>
    </message>
    <message>
        <source>the last port has no value; %1</source>
        <translation>最后一个端口没有值；%1</translation>
    </message>
</context>
</TS>
