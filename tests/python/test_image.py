"""The Image: its size and resolution, its pixels without a copy, its files."""
import io
import pathlib
import sys

import numpy
import pytest

import halvorin
from conftest import read_back


@pytest.fixture(scope="module")
def image():
    return halvorin.draw("code128", "AB12cd", caption=True, scale=3, dpi=150)


def test_the_size_and_resolution(image):
    assert image.scale == 3 and image.dpi == 450.0
    assert numpy.asarray(image).shape == (image.height, image.width)
    assert repr(image) == f"<halvorin.Image {image.width} x {image.height} pixels, 450 dpi>"


def test_the_buffer_is_height_by_width_words_shared_and_read_only(image):
    pixels = numpy.asarray(image)
    assert pixels.shape == (image.height, image.width)
    assert pixels.dtype == numpy.uint32
    assert pixels.strides == (4 * image.width, 4)
    assert not pixels.flags.writeable
    with pytest.raises(ValueError):
        pixels[0, 0] = 0
    # No copy: two views are one memory, the image's own.
    assert numpy.shares_memory(pixels, numpy.asarray(image))
    assert set(numpy.unique(pixels)) == {0x000000, 0xFFFFFF}
    view = memoryview(image)
    assert (view.format, view.itemsize, view.shape, view.readonly) == ("I", 4, pixels.shape, True)


def test_the_buffer_keeps_the_image_alive():
    pixels = numpy.asarray(halvorin.draw("pdf417", "kept"))  # the only reference to the image
    assert read_back(pixels, "pdf417") == "kept"


def test_the_pixels_are_the_pngs(image):
    pil = pytest.importorskip("PIL.Image")
    from_png = numpy.asarray(pil.open(io.BytesIO(image.png())).convert("L"))
    assert numpy.array_equal(from_png, (numpy.asarray(image) & 0xFF).astype(numpy.uint8))


def test_to_pil_is_the_image_with_its_resolution(image):
    pytest.importorskip("PIL.Image")
    pil = image.to_pil()
    assert pil.mode == "RGB" and pil.info["dpi"] == (450.0, 450.0)
    rgb = numpy.asarray(pil)
    words = numpy.asarray(image)
    assert numpy.array_equal(rgb[..., 0], (words >> 16) & 0xFF)
    assert numpy.array_equal(rgb[..., 2], words & 0xFF)


def test_to_pil_without_pillow_says_what_it_needs(image, monkeypatch):
    monkeypatch.setitem(sys.modules, "PIL.Image", None)  # import PIL.Image fails
    with pytest.raises(ImportError, match="needs Pillow"):
        image.to_pil()


@pytest.mark.parametrize("name, kind", [
    ("label.png", "png"), ("LABEL.PNG", "png"), ("label.svg", "svg"), ("label.Svg", "svg"),
    ("label.pdf", "pdf"), ("label.EPS", "eps")])
@pytest.mark.parametrize("as_path", [str, pathlib.Path, lambda p: str(p).encode()])
def test_save_writes_the_format_of_the_extension(image, tmp_path, name, kind, as_path):
    path = tmp_path / name
    image.save(as_path(path))
    written = path.read_bytes()
    made = getattr(image, kind)()
    assert written == (made.encode() if kind == "svg" else made)
    assert [p.name for p in tmp_path.iterdir()] == [name]  # no temporary left behind


def test_a_refused_save_leaves_the_old_file(image, tmp_path):
    path = tmp_path / "label.png"
    path.write_bytes(b"old")
    with pytest.raises(halvorin.Error):
        image.save(tmp_path / "label.bmp")
    assert path.read_bytes() == b"old"


def test_the_svg_pdf_and_eps_are_documents():
    image = halvorin.draw("pdf417", "Ticket 42")
    svg = image.svg()
    assert svg.lstrip().startswith(("<?xml", "<svg")) and "</svg>" in svg
    assert image.pdf().startswith(b"%PDF-") and image.eps().startswith(b"%!PS-Adobe")
    assert image.pdf() == image.pdf()  # no creation date
