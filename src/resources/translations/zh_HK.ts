<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_HK">
<context>
    <name>Language</name>
    <message>
        <source>English</source>
        <translation>繁體中文（香港）</translation>
    </message>
</context>
</TS>
