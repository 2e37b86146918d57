<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="th_TH">
<context>
    <name>Language</name>
    <message>
        <source>English</source>
        <translation>ไทย</translation>
    </message>
</context>
</TS>
