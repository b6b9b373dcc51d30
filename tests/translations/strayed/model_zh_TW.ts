<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ModelFields</name>
    <message>
        <source>Sleep</source>
        <translation>等待</translation>
    </message>
    <message>
        <source>Open Address</source>
        <translation>開箱位址</translation>
    </message>
</context>
</TS>
