"""What the module's tests share: reading a symbol back with zxing-cpp, which knows nothing of
the library."""
import numpy
import pytest
import zxingcpp

import halvorin

FORMATS = {
    "code128": zxingcpp.BarcodeFormat.Code128,
    "code39": zxingcpp.BarcodeFormat.Code39,
    "ean13": zxingcpp.BarcodeFormat.EAN13,
    "ean8": zxingcpp.BarcodeFormat.EAN8,
    "pdf417": zxingcpp.BarcodeFormat.PDF417,
    # UPC-A reads as itself; UPC-E too; ISBN is an EAN-13; GS1-128 and SSCC-18 are Code 128.
    "upca": zxingcpp.BarcodeFormat.UPCA,
    "upce": zxingcpp.BarcodeFormat.UPCE,
    "isbn": zxingcpp.BarcodeFormat.EAN13,
    "gs1_128": zxingcpp.BarcodeFormat.Code128,
    "sscc18": zxingcpp.BarcodeFormat.Code128,
    "itf14": zxingcpp.BarcodeFormat.ITF,
}


def grey(image):
    """The image's pixels as 8-bit grey, from its buffer (black and white: any channel)."""
    return (numpy.asarray(image) & 0xFF).astype(numpy.uint8)


def read_back(image, symbology):
    """The text zxing-cpp reads from the image in that symbology, or None."""
    result = zxingcpp.read_barcode(grey(image), formats=FORMATS[symbology])
    return result.text if result is not None and result.valid else None


@pytest.fixture
def no_warnings(recwarn):
    """Fails the test if the code under it issued a halvorin.HalvorinWarning."""
    yield
    issued = [w for w in recwarn if issubclass(w.category, halvorin.HalvorinWarning)]
    assert not issued, [str(w.message) for w in issued]
