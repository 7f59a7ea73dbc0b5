"""halvorin.Error with the library's fields, and the library's warnings through Python's."""
import pickle
import warnings

import pytest

import halvorin

LIBRARY_ERROR = -2147220991  # the library's errors, 0x80040201 as a signed 32-bit number

ERRORS = [
    # symbology, text, options, number, source, position, character
    ("ean13", "12345678901X", {}, LIBRARY_ERROR, "EAN13", 12, "X"),
    ("pdf417", "Ol\u00e9 \u4e00", {"strict": True, "encoding": "codepage"}, LIBRARY_ERROR,
     "PDF417", 5, "\u4e00"),
    ("ean13", "123", {}, LIBRARY_ERROR, "EAN13", None, None),
]


@pytest.mark.parametrize("symbology, text, options, number, source, position, character", ERRORS)
def test_an_error_carries_the_librarys_fields(symbology, text, options, number, source, position,
                                              character):
    with pytest.raises(halvorin.Error) as raised:
        halvorin.draw(symbology, text, **options)
    e = raised.value
    assert (e.number, e.source, e.position, e.character) == (number, source, position, character)
    assert e.description and e.detail
    assert str(e) == f"{e.description}: {e.detail}"
    assert isinstance(e, Exception)


def test_an_error_survives_pickling_with_its_fields():
    with pytest.raises(halvorin.Error) as raised:
        halvorin.draw("ean13", "12345678901X")
    copy = pickle.loads(pickle.dumps(raised.value))
    assert vars(copy) == vars(raised.value)


def test_a_symbol_that_cannot_be_drawn_is_an_error_not_a_crash():
    # Drawn at a resolution and scale whose image is too large to hold.
    with pytest.raises(halvorin.Error) as raised:
        halvorin.draw("code128", "A" * 40, dpi=14400, scale=32)
    assert raised.value.number != 0


WARNINGS = [
    # symbology, text, options, the warning's kind, words of its message
    ("code128", "", {}, "not_scannable", "empty"),
    ("pdf417", "Ol\u00e9 \u4e00", {"encoding": "codepage"}, "substituted", "U+4E00"),
    ("ean13", "590123412345", {"x_dimension": 0.2}, "x_dimension_out_of_range", "80 % to 200 %"),
]


@pytest.mark.parametrize("symbology, text, options, kind, words", WARNINGS)
def test_a_warning_is_a_halvorin_warning_at_the_callers_line(symbology, text, options, kind, words):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        halvorin.draw(symbology, text, **options)
    assert len(caught) == 1
    w = caught[0]
    assert issubclass(w.category, halvorin.HalvorinWarning)
    assert issubclass(w.category, UserWarning)
    assert w.message.kind == kind and words in str(w.message)
    assert w.filename == __file__


def test_a_text_outside_the_code_page_is_drawn_by_default_even_strict(no_warnings):
    # encoding="auto" holds every character: nothing is substituted, strict has nothing to refuse.
    image = halvorin.draw("pdf417", "Ol\u00e9 \u4e00", strict=True, verify=True)
    assert image.pdf417.eci == 26


def test_font_errors_are_the_librarys():
    with pytest.raises(halvorin.Error) as raised:
        halvorin.draw("code128", "AB12", caption=True, font="No Such Family 12345")
    assert raised.value.number == 5 and "No Such Family 12345" in raised.value.detail
    with pytest.raises(halvorin.Error) as raised:
        halvorin.draw("code128", "AB12", x_dimension=0.05)  # under one dot at 300 dpi
    assert raised.value.number == 5 and "one dot" in raised.value.detail


def test_warnings_turned_into_errors_raise_them():
    with warnings.catch_warnings():
        warnings.simplefilter("error", halvorin.HalvorinWarning)
        with pytest.raises(halvorin.HalvorinWarning):
            halvorin.draw("code128", "")


def test_the_save_errors_are_the_writers():
    image = halvorin.draw("code128", "AB12")
    with pytest.raises(halvorin.Error) as raised:
        image.save("label.gif")
    assert raised.value.number == 5 and "label.gif" in raised.value.detail
    with pytest.raises(halvorin.Error) as raised:
        image.save("/nonexistent-folder/label.png")
    assert raised.value.number == 76
