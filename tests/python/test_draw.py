"""draw() gives the symbols every scanner reads, exactly as the library and its command line
draw them."""
import os
import subprocess

import pytest
import zxingcpp

import halvorin
from conftest import grey, read_back

ROUND_TRIPS = [
    # symbology, text, options, what a decoder reads
    ("code128", "AB12cd", {}, "AB12cd"),
    ("code128", "Seat 14C, gate 3", {"caption": True, "scale": 3}, "Seat 14C, gate 3"),
    ("code128", "0123456789", {"dpi": 300, "bar_height": 0.5}, "0123456789"),
    ("code39", "HALVORIN-39", {}, "HALVORIN-39"),
    ("code39", "ABC", {"check_character": True}, "ABCX"),
    ("ean13", "590123412345", {"caption": True}, "5901234123457"),
    ("ean8", "9638507", {"quiet_zone": 12}, "96385074"),
    ("pdf417", "Ticket 42: Oslo -> Bergen", {}, "Ticket 42: Oslo -> Bergen"),
    # By default the euro sign is drawn as code page 1252 under its ECI, and reads back as itself.
    ("pdf417", "Prix: 12 €, déjà payé", {"scale": 2}, "Prix: 12 €, déjà payé"),
    # The code page without an ECI: zxing-cpp reads byte 0x80 (the euro sign) as U+0080.
    ("pdf417", "Prix: 12 €", {"encoding": "codepage"}, "Prix: 12 \x80"),
    ("pdf417", "Привет, 世界", {"encoding": "utf8"}, "Привет, 世界"),
    ("pdf417", "Привет, 世界", {}, "Привет, 世界"),
    ("pdf417", "Ticket 42", {"columns": 4, "level": 3, "rows": 12, "row_height": 6}, "Ticket 42"),
    ("ean13", "590123412345", {"x_dimension": 0.33, "caption": True}, "5901234123457"),
    ("code128", "AB12cd", {"x_dimension": 0.25, "printer_dpi": 203, "font_size": 10,
                           "caption": True, "font": "DejaVu Sans"}, "AB12cd"),
    # The symbologies beyond the component's five, drawn from their encoders by the facade.
    ("upca", "03600029145", {"caption": True, "verify": True}, "036000291452"),
    ("upce", "0123456", {"verify": True}, "01234565"),
    ("isbn", "978-3-16-148410-0", {"caption": True, "verify": True}, "9783161484100"),
    ("gs1_128", "(01)09521234543213(10)ABC123", {"verify": True},
     "01095212345432131" + "0ABC123"),
    ("sscc18", "00614141123456789", {"verify": True}, "00006141411234567890"),
    ("itf14", "1540014128876", {"bearer_frame": False, "verify": True}, "15400141288763"),
    ("ean13", "590123412345", {"add_on": "12", "verify": True}, "5901234123457"),
]


@pytest.mark.parametrize("symbology, text, options, expected", ROUND_TRIPS)
def test_a_decoder_reads_back_the_text(symbology, text, options, expected, no_warnings):
    image = halvorin.draw(symbology, text, **options)
    assert read_back(image, symbology) == expected


@pytest.mark.parametrize("symbology", [halvorin.Symbology.CODE39, "Code 39", "CODE39", "code_39"])
def test_the_symbology_is_the_enum_or_its_name_in_any_spelling(symbology):
    assert read_back(halvorin.draw(symbology, "PY3"), "code39") == "PY3"


SAMPLES = {"code128": "AB12", "code39": "AB12", "ean13": "590123412345", "ean8": "9638507",
           "pdf417": "AB12", "upca": "03600029145", "upce": "0123456", "isbn": "9783161484100",
           "gs1_128": "(01)09521234543213", "sscc18": "00614141123456789",
           "itf14": "1540014128876"}


def test_every_symbology_of_the_enum_is_drawn_by_its_name():
    assert set(SAMPLES) == {name.lower() for name in halvorin.Symbology.__members__}
    for name, symbology in halvorin.Symbology.__members__.items():
        by_name = halvorin.draw(name.lower(), SAMPLES[name.lower()])
        assert by_name.png() == halvorin.draw(symbology, SAMPLES[name.lower()]).png()
        assert read_back(by_name, name.lower()) is not None


def test_pdf417_from_bytes_holds_exactly_those_bytes():
    data = bytes(range(256))
    for text in (data, bytearray(data), memoryview(data)):
        image = halvorin.draw("pdf417", text, verify=True)
        result = zxingcpp.read_barcode(grey(image), formats=zxingcpp.BarcodeFormat.PDF417)
        assert result.bytes == data
    # Byte 0x80 is the euro sign in the code page: a str "€" in the code page draws the same
    # symbol; by default the str is drawn under its ECI, which the bytes are not.
    euro = halvorin.draw("pdf417", b"\x80 5").png()
    assert euro == halvorin.draw("pdf417", "€ 5", encoding="codepage").png()
    assert euro != halvorin.draw("pdf417", "€ 5").png()


def test_pdf417_bytes_under_an_eci_read_as_it_says():
    # ECI 26 is UTF-8: the bytes read back as the text they encode.
    image = halvorin.draw("pdf417", "Grüße".encode(), eci=26, verify=True)
    assert read_back(image, "pdf417") == "Grüße"
    assert image.pdf417.eci == 26
    assert halvorin.draw("pdf417", b"Gr\xfc\xdfe").pdf417.eci is None


def test_the_pdf417_layout_is_what_was_asked():
    image = halvorin.draw("pdf417", "Ticket 42: Oslo -> Bergen", columns=4, level=3, rows=10)
    layout = image.pdf417
    assert (layout.columns, layout.rows, layout.level) == (4, 10, 3)
    assert layout.codewords == 40 and 0 < layout.data_codewords < layout.codewords
    assert layout.eci is None and not layout.level_lowered
    assert read_back(image, "pdf417") == "Ticket 42: Oslo -> Bergen"
    assert halvorin.draw("code128", "AB12").pdf417 is None
    # The library's own choice is a layout too; a text that needs an ECI states it.
    assert halvorin.draw("pdf417", "Привет").pdf417.eci == 26


def test_a_lowered_level_is_warned_and_recorded():
    with pytest.warns(halvorin.HalvorinWarning) as caught:
        image = halvorin.draw("pdf417", "a" * 1000, level=8)
    assert [w.message.kind for w in caught] == ["level_lowered"]
    assert "(from the 8 asked)" in str(caught[0].message)
    assert image.pdf417.level_lowered and image.pdf417.level < 8
    assert read_back(image, "pdf417") == "a" * 1000


X_DIMENSIONS = [
    # symbology, text, x_dimension (mm), printer_dpi, the module in the printer's dots
    ("ean13", "590123412345", 0.33, 300, 4),
    ("ean13", "590123412345", 0.33, 600, 8),
    ("code128", "AB12cd", 0.5, 203, 4),
    ("code39", "AB12", 0.254, 300, 3),
    ("pdf417", "Ticket 42", 0.33, 300, 4),
]


@pytest.mark.parametrize("symbology, text, mm, printer_dpi, dots", X_DIMENSIONS)
def test_the_x_dimension_is_whole_printer_dots(symbology, text, mm, printer_dpi, dots,
                                                no_warnings):
    image = halvorin.draw(symbology, text, x_dimension=mm, printer_dpi=printer_dpi,
                          dpi=72, scale=5)  # not read beside an x_dimension
    assert image.module_dots == dots
    assert image.dpi == printer_dpi
    assert read_back(image, symbology) is not None


def test_verify_reads_the_symbol_back():
    image = halvorin.draw("ean13", "400638133393", verify=True)
    assert read_back(image, "ean13") == "4006381333931"


CLI_CASES = [
    # symbology, text, keyword options, the same as command-line options
    ("code128", "AB12cd", {"caption": True, "scale": 3}, ["--caption", "--scale", "3"]),
    ("ean13", "590123412345", {"dpi": 300, "quiet_zone": "none"}, ["--dpi", "300", "--quiet-zone", "none"]),
    ("code39", "ABC", {"check_character": True, "bar_height": 0.4}, ["--check", "--bar-height", "0.4"]),
    ("pdf417", "Ticket 42", {"quiet_zone": 5}, ["--quiet-zone", "5"]),
    ("ean13", "590123412345", {"x_dimension": 0.33, "printer_dpi": 600, "caption": True},
     ["--x-dim", "0.33mm", "--printer-dpi", "600", "--caption"]),
    ("code128", "AB12cd", {"caption": True, "font": "DejaVu Sans", "font_size": 11},
     ["--caption", "--font", "DejaVu Sans", "--font-size", "11"]),
    ("pdf417", "Ticket 42 €", {"level": 3, "columns": 4, "rows": 12, "row_height": 5},
     ["--ecc", "3", "--columns", "4", "--rows", "12", "--row-height", "5"]),
    ("pdf417", "Привет", {"encoding": "utf8"}, ["--encoding", "utf8"]),
    ("pdf417", "Prix: 12 €", {"encoding": "codepage"}, ["--encoding", "codepage"]),
]


@pytest.mark.parametrize("symbology, text, options, arguments", CLI_CASES)
def test_the_png_is_byte_for_byte_the_command_lines(symbology, text, options, arguments, tmp_path):
    cli = os.environ.get("HALVORIN_CLI")
    if not cli:
        pytest.skip("HALVORIN_CLI names no command line")
    out = tmp_path / "cli.png"
    # A sanitizer build's command line has its runtime built in: none preloaded for Python.
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    subprocess.run([cli, symbology, *arguments, "-o", str(out), "--", text], check=True, env=env)
    assert halvorin.draw(symbology, text, **options).png() == out.read_bytes()
