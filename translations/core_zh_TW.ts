<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>KestruneCore</name>
    <message>
        <source>The model &quot;%1&quot; was removed.</source>
        <translation>已移除型號「%1」。</translation>
    </message>
</context>
</TS>
