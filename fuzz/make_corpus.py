#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: fuzz/corpus/<target>/<seed>.

Each seed is one call the target should start from: every method with a text it draws and one it
refuses, every way of calling, every kind of surface, long texts by repetition. The targets built
on FuzzedDataProvider read their integers from the end of the input backwards, so a seed is
written as the values in the order the target consumes them, then reversed. Run it again after a
target changes how it reads its input; the fuzzer keeps what it finds in its own working corpus,
and scripts/fuzz.sh merges nothing back here.
"""
import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


class Consumed:
    """The values in the order a FuzzedDataProvider target consumes them."""

    def __init__(self):
        self.taken = bytearray()

    def integer(self, value, low, high):
        span = high - low
        width = 0
        while width < 8 and (span >> (8 * width)) > 0:
            width += 1
        r = value - low
        # The first byte taken is the most significant.
        self.taken += r.to_bytes(width, "big") if width else b""
        return self

    def byte(self, value):
        return self.integer(value, 0, 255)

    def text(self, text, repeat=1):
        """fuzzing::textFor, as raw UTF-16 code units (mode 0, or 0xF0 to repeat)."""
        units = text.encode("utf-16-le")
        count = len(units) // 2
        self.byte(0xF0 if repeat > 1 else 0)
        self.integer(count, 0, 400)
        for i in range(count):
            unit = struct.unpack_from("<H", units, 2 * i)[0]
            self.integer(unit, 0, 0xFFFF)
        if repeat > 1:
            self.integer(repeat, 1, max(1, 40000 // count))
        return self

    def data(self):
        return bytes(reversed(self.taken))


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


METHODS = {"Code128": 0, "Code39": 1, "EAN13": 2, "EAN8": 3, "pdf417": 4}
PATHS = {"direct": 0, "late-bound": 1, "factory": 2, "call-table": 3}
SURFACES = {"stand-in": 0, "picture-box": 160, "nothing": 200}
MEMBERS = ["Picture", "BackColor", "AutoRedraw", "ScaleMode", "Height", "Width", "CurrentX",
           "CurrentY", "TextHeight", "TextWidth", "Line", "Cls", "Font", "FontName", "FontSize",
           "Image", "Print"]


def quen_barcode(method, text, path="direct", surface="stand-in", caption=True, check=False,
                 pixels=72, ean_height=1, repeat=1, lacking=None):
    c = Consumed()
    c.integer(METHODS[method], 0, 4).integer(PATHS[path], 0, 3)
    if lacking:
        choice = next(x for x in range(210, 256) if x % 17 == MEMBERS.index(lacking))
        c.byte(choice)
    else:
        c.byte(SURFACES[surface])
    flags = (1 if caption else 0) | (2 if check else 0)
    if -4 <= ean_height <= 8:  # bar heights in half pixels, EAN's small
        c.byte(flags).integer(pixels * 2, -200, 400).integer(ean_height, -4, 8)
    else:  # a bar height of 0 to 5 inches (0 here), EAN's up to 500
        c.byte(flags | 4).integer(0, 0, 2**64 - 1).integer(ean_height, -500, 500)
    c.text(text, repeat)
    return c.data()


def seeds_quen_barcode():
    t = "fuzz_quen_barcode"
    good = {"Code128": "AB12cd", "Code39": "*CODE-39*", "EAN13": "400638133393",
            "EAN8": "9638507", "pdf417": "Seat 14C, gate 3, 12345678"}
    bad = {"Code128": "A\tB", "Code39": "code39", "EAN13": "40063813339A", "EAN8": "96385",
           "pdf417": ""}
    for method in METHODS:
        write(t, method + "-stand-in", quen_barcode(method, good[method], check=True))
        write(t, method + "-picture-box", quen_barcode(method, good[method], surface="picture-box"))
        write(t, method + "-refused", quen_barcode(method, bad[method]))
        write(t, method + "-nothing", quen_barcode(method, good[method], surface="nothing"))
        write(t, method + "-without-Print", quen_barcode(method, good[method], lacking="Print"))
    for path in ["late-bound", "factory", "call-table"]:
        for method in METHODS:
            write(t, method + "-" + path, quen_barcode(method, good[method], path=path))
    write(t, "Code128-32767-digits", quen_barcode("Code128", "1", caption=False, repeat=32767))
    write(t, "Code39-2519-zeros", quen_barcode("Code39", "0", caption=False, repeat=2519))
    write(t, "pdf417-1822-letters", quen_barcode("pdf417", "A", repeat=1822))
    write(t, "EAN13-height-456", quen_barcode("EAN13", good["EAN13"], ean_height=456))
    write(t, "Code128-negative-height", quen_barcode("Code128", "AB", pixels=-100,
                                                     surface="picture-box"))
    # A byte after digits: latched with 901, since the byte shift exists only in text.
    write(t, "pdf417-byte-after-digits", quen_barcode("pdf417", "33\u20acSSS[SS66",
                                                      path="call-table"))


NAMES = ["Code128", "CODE128", "code39", "Code39", "Ean13", "EAN13", "eAN8", "EAN8", "PDF417",
         "pdf417", "Code93", "", "Code128 ", "QueryInterface"]
TEXTS = ["1", "1.5", "-2", " 3 ", "1e3", "&H10", "True", "false", "", "tall", "NaN", "inf",
         "1e400", "400638133393", "9638507", "AB12cd", "CODE39"]


def late_bound(name, args, kind="call", by_id=False, factory=False, surface=0, lacking=0):
    """args: ("surface"|"nothing"|"empty"|"null"|"missing", None) or (type, value), with a third
    element True to pass it by reference."""
    c = Consumed()
    c.integer(NAMES.index(name), 0, len(NAMES) - 1)
    c.byte({"call": 0, "get": 200, "put": 201, "putref": 202}[kind])
    c.byte(0 if by_id else 255).byte(1 if factory else 0)
    c.integer(surface, 0, 9).byte(lacking)
    c.integer(len(args), 0, 7)
    for arg in args:
        kind_of, value = arg[0], arg[1]
        by_ref = len(arg) > 2 and arg[2]
        if kind_of == "empty":
            c.integer(0, 0, 10)
        elif kind_of == "null":
            c.integer(1, 0, 10)
        elif kind_of == "integer":
            c.integer(2, 0, 10).integer(value, -32768, 32767)
        elif kind_of == "long":
            c.integer(3, 0, 10).integer(value, -2**31, 2**31 - 1)
        elif kind_of == "eighths":  # a Double of value / 8
            c.integer(5, 0, 10).byte(0).integer(value, -10, 500)
        elif kind_of == "text":
            c.integer(6, 0, 10).byte(TEXTS.index(value))
        elif kind_of == "boolean":
            c.integer(7, 0, 10).byte(1 if value else 0)
        elif kind_of == "surface":
            c.integer(8, 0, 10)
        elif kind_of == "nothing":
            c.integer(9, 0, 10)
        else:  # missing
            c.integer(10, 0, 10)
        c.byte(0 if by_ref else 255)
    return c.data()


def seeds_late_bound():
    t = "fuzz_late_bound"
    s = ("surface", None)
    write(t, "Code128", late_bound("Code128", [s, ("eighths", 4), ("text", "AB12cd"),
                                               ("boolean", True)]))
    write(t, "Code128-by-reference", late_bound("CODE128", [("surface", None, True),
                                                            ("eighths", 4, True),
                                                            ("text", "AB12cd", True)]))
    write(t, "Code39-missing-check", late_bound("code39", [s, ("text", "1.5"), ("text", "CODE39"),
                                                           ("missing", None), ("boolean", True)]))
    write(t, "EAN13-integer", late_bound("EAN13", [s, ("integer", 1), ("text", "400638133393"),
                                                   ("text", "True")], factory=True))
    write(t, "EAN8-by-id", late_bound("EAN8", [s, ("long", 1), ("text", "9638507")], by_id=True,
                                      factory=True))
    write(t, "pdf417-null", late_bound("pdf417", [s, ("null", None)]))
    write(t, "pdf417-get", late_bound("pdf417", [s, ("text", "AB12cd")], kind="get"))
    write(t, "pdf417-put", late_bound("PDF417", [s, ("text", "AB12cd")], kind="put"))
    write(t, "wrong-count", late_bound("Ean13", [s]))
    write(t, "required-missing", late_bound("Code39", [s, ("missing", None), ("text", "CODE39")]))
    write(t, "unknown-name", late_bound("Code93", [s, ("eighths", 8), ("text", "AB12cd")]))
    write(t, "unknown-id", late_bound("Code93", [s], by_id=True, factory=True))
    write(t, "nothing", late_bound("Code128", [("nothing", None), ("eighths", 8),
                                               ("text", "AB12cd")]))
    write(t, "no-surface", late_bound("eAN8", [("empty", None), ("eighths", 8),
                                               ("text", "9638507")]))
    write(t, "barcode-as-surface", late_bound("pdf417", [s, ("text", "CODE39")], surface=9))
    write(t, "without-Line", late_bound("Code128", [s, ("eighths", 8), ("text", "AB12cd")],
                                        surface=6, lacking=2))


def u16(text):
    return text.encode("utf-16-le")


def seeds_picture_box_targets():
    # fuzz_code128: flags, height in hundredths, then UTF-16 units.
    write("fuzz_code128", "AB12cd-caption", bytes([1, 100]) + u16("AB12cd"))
    write("fuzz_code128", "digits", bytes([0, 50]) + u16("1234567890"))
    write("fuzz_code128", "tab", bytes([1, 100]) + u16("A\tB"))
    write("fuzz_code128", "negative", bytes([2, 100]) + u16("AB"))
    # fuzz_code39: flags, height, then one byte per character (see its textUnit).
    code39 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*"
    write("fuzz_code39", "CODE39-check-caption", bytes([3, 100]) + bytes(code39.index(c)
                                                                        for c in "*CODE39*"))
    write("fuzz_code39", "lower-case", bytes([0, 100, 0xF0, 0xF1]))
    write("fuzz_code39", "any-height", bytes([0x40, 0]) + struct.pack("<d", float("nan")) +
          bytes([10, 11]))
    # fuzz_ean: flags, two height bytes, then one byte per digit (see its textUnit).
    write("fuzz_ean", "EAN13-caption", bytes([3, 1, 0]) + bytes(int(c) for c in "400638133393"))
    write("fuzz_ean", "EAN8", bytes([0, 1, 0]) + bytes(int(c) for c in "9638507"))
    write("fuzz_ean", "EAN8-letter", bytes([2, 1, 0]) + bytes([9, 6, 3, 8, 5, 0, 0xF5]))
    write("fuzz_ean", "EAN13-height-456", bytes([0x21]) + struct.pack("<h", 456) +
          bytes(int(c) for c in "400638133393"))
    # fuzz_pdf417_draw: resolution and text form, then the text.
    write("fuzz_pdf417_draw", "ABC", bytes([0]) + b"ABC")
    write("fuzz_pdf417_draw", "mixed-150dpi", bytes([2]) + b"Seat 14C, gate 3, 12345678 \xe9\xe9")
    write("fuzz_pdf417_draw", "utf16", bytes([4]) + u16("Halvorin \u20ac 417"))
    write("fuzz_pdf417_draw", "byte-after-digits", bytes([4]) + u16("33\u20acSSS[SS66"))
    # fuzz_encode_pdf417: level, columns (16 bits each), text form, then the text.
    write("fuzz_encode_pdf417", "ABC", struct.pack("<hhB", -1, 0, 0) + b"ABC")
    write("fuzz_encode_pdf417", "level-8-one-column", struct.pack("<hhB", 8, 1, 0) + b"abc" * 20)
    write("fuzz_encode_pdf417", "digits-30-columns", struct.pack("<hhB", 3, 30, 0) +
          b"1234567890" * 30)
    write("fuzz_encode_pdf417", "bytes", struct.pack("<hhB", 2, 4, 0) + bytes(range(256)))
    write("fuzz_encode_pdf417", "byte-after-digits", struct.pack("<hhB", -1, 0, 1) +
          u16("33\u20acSSS[SS66"))


def symbol_request(text=None, data=None, encoding=0, level=None, columns=None, rows=None, eci=None):
    """fuzz_symbol_request: flags, level, columns, rows (signed bytes), the ECI (24 bits, big
    end first), then the text as UTF-16 code units or the bytes."""
    flags = 3 if data is not None else encoding
    flags |= (4 if level is not None else 0) | (8 if columns is not None else 0)
    flags |= (16 if rows is not None else 0) | (32 if eci is not None else 0)
    head = struct.pack(">BbbbI", flags, level or 0, columns or 0, rows or 0, eci or 0)
    head = head[:4] + head[5:]  # the ECI's three low bytes
    return head + (data if data is not None else u16(text))


def seeds_symbol_request():
    t = "fuzz_symbol_request"
    write(t, "auto-ticket", symbol_request("Price \u201c49 \u20ac\u201d \u2192 \u03a9\u03bc\u03ad\u03b3\u03b1 "
                                           "\u6771\u4eac \U0001f3ab"))
    write(t, "utf8-rows", symbol_request("\u0421\u044a\u0435\u0448\u044c", encoding=1, rows=12))
    write(t, "codepage-level-columns", symbol_request("\u00c6r\u00f8sk\u00f8bing 12345678 ABC",
                                                      encoding=2, level=5, columns=4))
    write(t, "bytes-eci", symbol_request(data=bytes(range(256)), eci=123456))
    write(t, "bytes-plain", symbol_request(data=b"ABC\xe9\x80 12345678"))
    write(t, "letters-1822", symbol_request("A" * 1822))


SYMBOLOGIES = ["Code128", "Code39", "EAN13", "EAN8", "PDF417", "UPCA", "UPCE", "ISBN", "GS1_128",
               "SSCC18", "ITF14"]
CODE128_SET = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
CODE39_SET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"


def facade(symbology, text, dpi=203, scale=0, caption=True, check=False, add_on=None,
           pdf417_encoding=0, columns=None, sample=0):
    """fuzz_facade: the symbology, the sample and text kind bytes, the options (each in range, the
    ones left out as the library chooses them), then the text as the target builds one the
    symbology takes: `text` is the list of values it consumes, made by the helpers below."""
    c = Consumed()
    c.integer(SYMBOLOGIES.index(symbology), 0, 10).byte(sample).byte(0)
    c.byte(0)  # nothing out of range
    c.byte({203: 0, 300: 100}[dpi]).integer(scale, 0, 4)
    c.byte(255).byte(0).byte(0)  # no X-dimension, bar height or quiet zone of its own
    c.byte(1 if caption else 0).byte(255).byte(255)  # the caption in its own font and size
    c.byte(1 if check else 0).byte(1).byte(255).byte(255)  # bearer frame, no verify, not strict
    if add_on:
        c.byte(0).byte(1 if len(add_on) == 2 else 0)
        for d in add_on:
            c.byte(int(d))
    else:
        c.byte(255)
    if symbology == "PDF417":
        c.integer(pdf417_encoding, 0, 2).byte(255)
        if columns:
            c.byte(0).integer(columns, 1, 30)
        else:
            c.byte(255)
        c.byte(255).byte(255)
    for value, low, high in text:
        c.integer(value, low, high)
    return c.data()


def digit_values(digits):
    return [(int(d), 0, 255) for d in digits]


def chosen(text, charset, most):
    """from(): the count, then per character a byte (64 and up: from the set) and its index."""
    values = [(len(text), 1, most)]
    for ch in text:
        values += [(200, 0, 255), (charset.index(ch), 0, len(charset) - 1)]
    return values


def pdf417_text(text):
    values = [(len(text), 0, 200)]
    for ch in text:
        assert 0x20 <= ord(ch) <= 0x7E
        values += [(0, 0, 255), (ord(ch), 0x20, 0x7E)]
    return values


def seeds_facade():
    t = "fuzz_facade"
    write(t, "Code128", facade("Code128", chosen("AB12cd", CODE128_SET, 40)))
    write(t, "Code39-check", facade("Code39", chosen("CODE-39", CODE39_SET, 24) + [(1, 0, 255)],
                                    check=True, dpi=300, scale=1))
    write(t, "EAN13", facade("EAN13", digit_values("400638133393") + [(0, 0, 255)]))
    write(t, "EAN13-add-on", facade("EAN13", digit_values("400638133393") + [(1, 0, 255)],
                                    add_on="54321", scale=3))
    write(t, "EAN8", facade("EAN8", digit_values("9638507") + [(0, 0, 255)], caption=False))
    write(t, "PDF417", facade("PDF417", pdf417_text("Seat 14C, gate 3"), columns=4))
    write(t, "PDF417-code-page", facade("PDF417", pdf417_text("Halvorin 417"), pdf417_encoding=2))
    write(t, "UPCA", facade("UPCA", digit_values("03600029145") + [(0, 0, 255)], add_on="12"))
    write(t, "UPCE", facade("UPCE", [(0, 0, 255)] + digit_values("123456") + [(1, 0, 2)]))
    # ISBN-10 0306406152: its nine digits, no hyphens, no "ISBN".
    isbn = [(1, 0, 255)] + digit_values("030640615") + [(255, 0, 255)] * 8
    write(t, "ISBN", facade("ISBN", isbn + [(255, 0, 255)], dpi=300))
    # (01)09521234543213(10)ABC123: parentheses, two fields.
    gs1 = [(0, 0, 255), (2, 1, 3), (0, 0, 5)] + digit_values("0952123454321")
    gs1 += [(2, 0, 5), (1, 0, 255)] + chosen("ABC123", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-./",
                                              20)
    write(t, "GS1_128", facade("GS1_128", gs1))
    write(t, "SSCC18", facade("SSCC18", digit_values("10614141000041239") + [(0, 0, 255)]))
    write(t, "ITF14", facade("ITF14", digit_values("1540014128876") + [(0, 0, 255)], scale=1))


if __name__ == "__main__":
    seeds_quen_barcode()
    seeds_late_bound()
    seeds_picture_box_targets()
    seeds_symbol_request()
    seeds_facade()
    sys.exit(0)
