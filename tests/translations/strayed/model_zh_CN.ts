<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ModelFields</name>
    <message>
        <source>Sleep</source>
        <translation>脉冲时间</translation>
    </message>
    <message>
        <source>Open Address</source>
        <translation>开箱地址</translation>
    </message>
</context>
</TS>
