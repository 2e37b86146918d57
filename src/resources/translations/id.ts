<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id_ID">
<context>
    <name>Language</name>
    <message>
        <source>English</source>
        <translation>Bahasa Indonesia</translation>
    </message>
</context>
</TS>
