#!/usr/bin/env python3
"""Writes the handshake fuzz targets' corpora from the certificate fixtures:
a server's first flight for the client, ClientHellos for the server."""
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
FIX = os.path.join(HERE, "..", "..", "tests", "tls", "fixtures")


def der(name):
    return subprocess.run(["openssl", "x509", "-in", os.path.join(FIX, name), "-outform", "DER"],
                          check=True, capture_output=True).stdout


def u16(n):
    return bytes([n >> 8, n & 255])


def u24(n):
    return bytes([n >> 16, (n >> 8) & 255, n & 255])


def record(typ, body, minor=3):
    return bytes([typ, 3, minor]) + u16(len(body)) + body


def hs(typ, body):
    return bytes([typ]) + u24(len(body)) + body


def server_hello(suite, minor=3, ext=b""):
    return hs(2, bytes([3, minor]) + b"\x77" * 32 + b"\x00" + u16(suite) + b"\x00" + ext)


def certificate(ders):
    lst = b"".join(u24(len(d)) + d for d in ders)
    return hs(11, u24(len(lst)) + lst)


def client_hello(suites, sid=b"", comps=b"\x00", ext=b""):
    body = b"\x03\x03" + b"\x11" * 32 + bytes([len(sid)]) + sid + u16(2 * len(suites))
    body += b"".join(u16(s) for s in suites) + bytes([len(comps)]) + comps + ext
    return hs(1, body)


def write(side, name, data):
    d = os.path.join(HERE, "tls_" + side)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


leaf, ca = der("leaf.pem"), der("ca.pem")
done = hs(14, b"")
reneg = u16(5) + b"\xff\x01\x00\x01\x00"
write("client", "flight_one_record", record(22, server_hello(0x3C) + certificate([leaf, ca]) + done))
write("client", "flight_three_records",
      record(22, server_hello(0x2F, ext=reneg)) + record(22, certificate([leaf])) + record(22, done))
write("client", "certificate_request",
      record(22, server_hello(0x05) + certificate([leaf]) + hs(13, b"\x01\x01\x00\x00") + done))
write("client", "hello_tls10", record(22, server_hello(0x04, 1) + certificate([leaf]) + done, 1))
write("client", "alert", record(21, b"\x02\x28"))
write("server", "hello", record(22, client_hello([0x3C, 0x2F, 0x05, 0x04, 0xFF], ext=reneg)))
write("server", "hello_session_id", record(22, client_hello([0x2F], sid=b"\x01" * 32)))
write("server", "hello_then_certificate", record(22, client_hello([0x35, 0x2F])) + record(22, certificate([leaf])))
write("server", "hello_compression", record(22, client_hello([0x04], comps=b"\x01\x00")))
