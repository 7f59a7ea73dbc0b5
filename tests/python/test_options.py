"""The keyword options: Python's types and Python's errors, the facade's ranges and meanings."""
import warnings

import numpy
import pytest

import halvorin
from conftest import read_back

BAD_OPTIONS = [
    # keyword options, the exception, words of its message
    ({"scale": 0}, ValueError, "scale must be from 1 to 32, not 0"),
    ({"scale": 33}, ValueError, "scale must be from 1 to 32"),
    ({"scale": 10**30}, ValueError, "scale must be from 1 to 32"),
    ({"scale": 2.0}, TypeError, "scale must be an int or None, not float"),
    ({"scale": "2"}, TypeError, "scale must be an int or None, not str"),
    ({"dpi": 0.5}, ValueError, "dpi must lie between 1 and 14400"),
    ({"dpi": 14401}, ValueError, "dpi must lie between 1 and 14400"),
    ({"dpi": float("nan")}, ValueError, "dpi must be a finite number"),
    ({"dpi": "300"}, TypeError, "dpi must be a number, not str"),
    ({"dpi": None}, TypeError, "dpi must be a number, not NoneType"),
    ({"bar_height": float("inf")}, ValueError, "bar_height must be a finite number"),
    ({"bar_height": "1in"}, TypeError, "bar_height must be a number or None, not str"),
    ({"quiet_zone": -1}, ValueError, "quiet_zone must be from 0 to 1000 modules, not -1"),
    ({"quiet_zone": 1001}, ValueError, "quiet_zone must be from 0 to 1000 modules"),
    ({"quiet_zone": "wide"}, ValueError, "quiet_zone must be None, \"none\" or 0 to 1000"),
    ({"quiet_zone": 2.5}, TypeError, "quiet_zone must be None, \"none\" or an int, not float"),
    ({"caption": "yes"}, TypeError, "caption must be a bool, not str"),
    ({"verify": None}, TypeError, "verify must be a bool, not NoneType"),
    ({"colour": "red"}, TypeError, "colour"),
    ({"x_dimension": 0}, ValueError, "x_dimension must be above 0 mm, not 0"),
    ({"x_dimension": -0.33}, ValueError, "x_dimension must be above 0 mm"),
    ({"x_dimension": float("nan")}, ValueError, "x_dimension must be a finite number"),
    ({"x_dimension": "0.33mm"}, TypeError, "x_dimension must be a number or None, not str"),
    ({"printer_dpi": 0}, ValueError, "printer_dpi must lie between 1 and 14400, not 0"),
    ({"printer_dpi": 14401}, ValueError, "printer_dpi must lie between 1 and 14400"),
    ({"printer_dpi": None}, TypeError, "printer_dpi must be a number, not NoneType"),
    ({"font": 12}, TypeError, "font must be a str or None, not int"),
    ({"font": b"DejaVu Sans"}, TypeError, "font must be a str or None, not bytes"),
    ({"font": ""}, ValueError, "font must name a font family"),
    ({"font": "DejaVu\0Sans"}, ValueError, "font must name a font family"),
    ({"font_size": 0}, ValueError, "font_size must lie above 0 and at most 1000 points, not 0"),
    ({"font_size": 1000.5}, ValueError, "font_size must lie above 0 and at most 1000 points"),
    ({"font_size": "10pt"}, TypeError, "font_size must be a number or None, not str"),
    ({"encoding": "latin1"}, ValueError, "encoding must be \"auto\", \"utf8\" or \"codepage\""),
    ({"encoding": None}, TypeError, "encoding must be a str, not NoneType"),
    ({"level": -1}, ValueError, "level must be from 0 to 8, not -1"),
    ({"level": 9}, ValueError, "level must be from 0 to 8, not 9"),
    ({"level": 2.0}, TypeError, "level must be an int or None, not float"),
    ({"columns": 0}, ValueError, "columns must be from 1 to 30, not 0"),
    ({"columns": 31}, ValueError, "columns must be from 1 to 30"),
    ({"rows": 2}, ValueError, "rows must be from 3 to 90, not 2"),
    ({"rows": 91}, ValueError, "rows must be from 3 to 90"),
    ({"rows": "10"}, TypeError, "rows must be an int or None, not str"),
    ({"row_height": 0}, ValueError, "row_height must be from 1 to 100, not 0"),
    ({"row_height": 101}, ValueError, "row_height must be from 1 to 100"),
    ({"eci": -1}, ValueError, "eci must be from 0 to 811799, not -1"),
    ({"eci": 811800}, ValueError, "eci must be from 0 to 811799"),
    ({"eci": "utf8"}, TypeError, "eci must be an int or None, not str"),
]


@pytest.mark.parametrize("options, exception, message", BAD_OPTIONS)
def test_a_bad_option_raises_what_python_raises(options, exception, message):
    with pytest.raises(exception) as raised:
        halvorin.draw("code128", "AB12", **options)
    assert message in str(raised.value)
    assert not isinstance(raised.value, halvorin.Error)


BAD_ARGUMENTS = [
    # symbology, text, the exception, words of its message
    ("qr", "x", ValueError, "unknown symbology 'qr': it is one of \"code128\", \"code39\""),
    (3, "x", TypeError, "symbology must be a halvorin.Symbology or a str, not int"),
    ("code128", b"AB", TypeError, "bytes are for PDF417"),
    ("code128", 1234, TypeError, "text must be a str (or bytes for PDF417), not int"),
    ("code128", "\ud800", UnicodeEncodeError, "surrogates not allowed"),
]


def test_an_eci_goes_with_bytes_only():
    with pytest.raises(ValueError) as raised:
        halvorin.draw("pdf417", "AB12", eci=26)
    assert "eci is for bytes" in str(raised.value)


@pytest.mark.parametrize("symbology, text, exception, message", BAD_ARGUMENTS)
def test_a_bad_symbology_or_text_raises_what_python_raises(symbology, text, exception, message):
    with pytest.raises(exception) as raised:
        halvorin.draw(symbology, text)
    assert message in str(raised.value)


def test_options_are_keywords_only():
    with pytest.raises(TypeError):
        halvorin.draw("code128", "AB12", True)


@pytest.mark.parametrize("options", [
    {"scale": 1}, {"scale": 32}, {"dpi": 1}, {"quiet_zone": 0}, {"quiet_zone": 1000},
    {"quiet_zone": "NONE"}, {"bar_height": 0.25}, {"dpi": 200}, {"caption": 1},
    {"printer_dpi": 1}, {"printer_dpi": 14400}, {"x_dimension": 0.33, "printer_dpi": 1440},
    {"caption": True, "font_size": 1000}, {"caption": True, "font_size": 0.5},
    {"caption": True, "font": "DejaVu Sans"}, {"encoding": "UTF8"},
])
def test_the_edges_of_each_range_are_drawn(options):
    # The library accepts what the keywords accept: nothing in range becomes a halvorin.Error.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", halvorin.HalvorinWarning)  # 1 dpi reads badly
        halvorin.draw("code128", "AB12", **options)


@pytest.mark.parametrize("options", [
    {"level": 0}, {"level": 8}, {"columns": 1}, {"columns": 30}, {"rows": 3}, {"rows": 90},
    {"row_height": 1}, {"row_height": 100}, {"encoding": "codepage"}, {"encoding": "Auto"},
])
def test_the_edges_of_each_pdf417_range_are_drawn(options):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", halvorin.HalvorinWarning)  # a lowered level, one row high
        image = halvorin.draw("pdf417", "AB12", **options)
    assert image.pdf417 is not None


@pytest.mark.parametrize("eci", [0, 811799])
def test_the_edges_of_the_eci_are_drawn(eci):
    assert halvorin.draw("pdf417", b"AB12", eci=eci).pdf417.eci == eci


def test_none_is_each_optional_keywords_default():
    explicit = halvorin.draw("code128", "AB12", scale=None, bar_height=None, quiet_zone=None,
                             x_dimension=None, font=None, font_size=None)
    assert explicit.png() == halvorin.draw("code128", "AB12").png()
    pdf417 = halvorin.draw("pdf417", "AB12", level=None, columns=None, rows=None, row_height=None,
                           eci=None)
    assert pdf417.png() == halvorin.draw("pdf417", "AB12").png()
    assert explicit.scale == 2 and halvorin.draw("pdf417", "AB12").scale == 1


def left_margin(image):
    """Device pixels of white left of the first bar."""
    ink = (numpy.asarray(image) != 0xFFFFFF).any(axis=0)
    return int(ink.argmax())


def test_the_quiet_zone_none_zero_and_modules_are_the_facades():
    standard = halvorin.draw("code128", "AB12")
    # Code 128's standard is 10 modules a side; a module is `scale` device pixels.
    assert halvorin.draw("code128", "AB12", quiet_zone=10).png() == standard.png()
    assert left_margin(standard) == 10 * standard.scale
    wide = halvorin.draw("code128", "AB12", quiet_zone=20)
    assert left_margin(wide) == 20 * wide.scale
    zero = halvorin.draw("code128", "AB12", quiet_zone=0)
    none = halvorin.draw("code128", "AB12", quiet_zone="none")
    assert none.width <= zero.width < standard.width
    for image in (standard, wide, zero):
        assert read_back(image, "code128") == "AB12"


def test_numpy_numbers_are_numbers():
    numpy = pytest.importorskip("numpy")
    a = halvorin.draw("code128", "AB12", scale=numpy.int64(3), dpi=numpy.float32(200))
    b = halvorin.draw("code128", "AB12", scale=3, dpi=200.0)
    assert a.png() == b.png()
