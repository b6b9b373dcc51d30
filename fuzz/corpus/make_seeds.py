#!/usr/bin/env python3
"""Writes the structured seeds of fuzz_ini_write, fuzz_numbers and
fuzz_gpio_list (fuzz_ini_read's seeds are plain settings files). Run from
anywhere; the files it writes are committed, so this is only needed to change
them. Input layouts are described at the top of each target's source."""
import os

here = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    os.makedirs(os.path.join(here, target), exist_ok=True)
    with open(os.path.join(here, target, name), "wb") as f:
        f.write(data)


def utf16(text):
    return text.encode("utf-16-le", "surrogatepass")


def write_seed(section, key, value, file, raw=False, codepage=0):
    """codepage: the index of the legacy code page (FuzzSupport.h,
    legacyEncodingNumber): 0 windows-1252, 1 Big5, 3 Shift-JIS, 7 Big5 chosen."""
    enc = utf16 if raw else (lambda t: t.encode("utf-8"))
    fields = [enc(section), enc(key), enc(value)]
    mode = (1 if raw else 0) | (codepage << 1)
    return bytes([mode] + [len(f) for f in fields]) + b"".join(fields) + file


example = open(os.path.join(here, "fuzz_ini_read", "example.ini"), "rb").read()
models = open(os.path.join(here, "fuzz_ini_read", "models.ini"), "rb").read()
crlf = b"[Model A]\r\nGPIO=0\r\nopenaddr=378\r\nopen1=1\r\nclose=0\r\n"
utf16_file = b"\xff\xfe" + utf16("[Gaveta]\r\nopenaddr=48F\r\nsleep=200\r\n")
cp1252 = b"[Caixa Gaveta \xe9]\r\nopenaddr=48F\r\n; \x81\r\n"
# Second bytes "]", "[" and "\\" inside the names (也久么, 表).
big5 = "[錢箱也久么]\r\nopenaddr=48F\r\nsleep=200\r\n".encode("cp950")
sjis = "[ドロア表]\r\nopenaddr=48F\r\n表=ソ\r\n".encode("cp932")

for name, seed in {
    "existing-key": write_seed("Generic LPT 0x378", "open1", "4", example),
    "new-key": write_seed("Kestrel KT-20", "initGPIO", "2E,87,2E,07", example),
    "new-section": write_seed("New Model", "openaddr", "3F8", example),
    "other-case": write_seed("zeta", "OPENADDR", "1", models),
    "quoted-value": write_seed("alpha", "sleep", '" 200 "', models),
    "crlf": write_seed("Model A", "sleep", "150", crlf),
    "crlf-new-section": write_seed("Model B", "GPIO", "1", crlf),
    "empty-file": write_seed("Model", "GPIO", "0", b""),
    "no-final-break": write_seed("M", "k", "v", b"[M]\nopenaddr=1"),
    "utf16": write_seed("Gaveta", "open1", "\u00e9", utf16_file, raw=True),
    "utf16-new": write_seed("Gaveta 2", "close", "0", utf16_file, raw=True),
    "cp1252": write_seed("Caixa Gaveta \u00e9", "sleep", "\u20ac", cp1252),
    "cp1252-refused": write_seed("Caixa", "sleep", "\u4e2d", cp1252),
    "big5": write_seed("錢箱也久么", "sleep", "300", big5, codepage=1),
    "big5-new-section": write_seed("新錢箱", "openaddr", "2E", big5, codepage=1),
    "big5-refused": write_seed("錢箱也久么", "sleep", "\u00c4", big5, codepage=1),
    "big5-chosen-ascii": write_seed("錢箱", "sleep", "200", crlf, codepage=7),
    "shift-jis": write_seed("ドロア表", "表", "予", sjis, codepage=3),
    "bad-key": write_seed("M", "[k", "v", b"[M]\n"),
    "line-break": write_seed("M", "k", "a\nb", b"[M]\n"),
}.items():
    put("fuzz_ini_write", name, seed)

put("fuzz_ini_read", "big5.ini", big5)
put("fuzz_ini_read", "shift-jis.ini", sjis)

for i, text in enumerate([
    "0x3F8", "3f8", "  48F", "-1", "+12", "1FFFF", "zz", "", "0x", "0xg", "99999999999",
    "-2147483648", "4294967295", "4294967296", "200", " -0x10", "1F", "\t7", "0" * 70 + "1",
]):
    put("fuzz_numbers", "text-%02d" % i, b"\x00" + text.encode("utf-8"))
put("fuzz_numbers", "unicode-space", b"\x01" + utf16("\u00a0\u2003-0x2e"))
put("fuzz_numbers", "fullwidth-digits", b"\x01" + utf16("\uff11\uff12"))

for i, text in enumerate([
    "2E,87,2E,87,2E,07,2F,07,2E,F1,2F,FF", " 2E , 87,2E,07,2F", "2E,,87", ",2E", "2E,87,",
    '"2E,87"', "0x2e,0X87", "zz,1", "2E", "",
]):
    put("fuzz_gpio_list", "list-%02d" % i, b"\x00" + text.encode("utf-8"))
put("fuzz_gpio_list", "tabs-and-breaks", b"\x00" + b"\t2E\t,\r\n87 ,2F")
put("fuzz_gpio_list", "utf16", b"\x01" + utf16("2E,\u00a087,\ud800,2F"))
