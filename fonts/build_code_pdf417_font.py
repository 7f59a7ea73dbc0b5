#!/usr/bin/python3
"""Builds the barcode font "Code PDF417" (CodePDF417.ttf) that prints PDF417 glyph strings.

Usage: /usr/bin/python3 fonts/build_code_pdf417_font.py [OUTPUT.ttf]
(default output: CodePDF417.ttf beside this script). Needs fontTools, which Debian's
python3-fonttools installs for /usr/bin/python3 only.

The encoder writes every row as "+*", then three letters and "*" per codeword, then "-".
Each letter draws five modules (its index in ALPHABET, most significant bit first), "*" the
space that ends a codeword and the bar that starts the next, "+" the start pattern less its
closing space and "-" the stop pattern less its opening bar, so printing a row draws exactly
start pattern, codewords and stop pattern side by side. "+" also carries the symbol's left quiet
zone, two space modules before the start pattern: a row begins at the surface's left edge, and
a reader needs that blank before the first bar.

The metrics make every module a whole number of pixels at 10, 20 and 30 pt on a 96 DPI
screen (1, 2 and 3 px) and make the bars fill the whole line, so printed rows tile without
gaps; the hinting programs keep modules whole pixels at every other size too. The output is
deterministic: rebuilding gives a byte-identical file.
"""

import array
import sys
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import ttProgram
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphCoordinates, flagOnCurve

UNITS_PER_EM = 1600
MODULE = 120  # 2 px at 20 pt on a 96 DPI screen (26.67 px per em).
BAR_HEIGHT = 480  # 8 px at 20 pt: the whole line, since ascender = 480 and descender = 0.

# Letter i of the alphabet draws the five bits of i.
ALPHABET = "ABCDEFabcdefghijklmnopqrstuvwxyz"
START_PATTERN = "11111111010101000"
STOP_PATTERN = "111111101000101001"
# The blank a reader needs before the start pattern: two modules, the least the symbology allows.
LEFT_QUIET_ZONE = "00"

# A fixed head.created/modified (2024-01-01 00:00:00 UTC, in seconds since 1904) keeps the
# build reproducible.
TIMESTAMP = 3786912000

FAMILY = "Code PDF417"
STYLE = "Regular"
VERSION = "Version 1.000"
COPYRIGHT = "Copyright (c) Halvorin developers."
LICENSE = (
    "Permission is hereby granted, free of charge, to anyone obtaining this font to use, "
    "copy, modify, embed and distribute it, alone or with other software, for any purpose. "
    "The font is provided as is, without warranty of any kind."
)

# Hinting. Every point of a glyph lies on a module boundary, k modules from the glyph's origin.
# Where a module is a whole number of pixels, plain scaling already puts each edge on the pixel
# grid; at any other size the edges would fall between pixels, each glyph's last module would
# absorb the rounding of its advance, and bar widths would vary enough to stop a decoder. So
# the control value table holds k modules for every k a glyph needs, the `prep` program rounds
# the module to whole pixels (at least one) and fills the table with its multiples, and each
# glyph program moves its points and its advance onto them: a symbol is drawn at an exact
# whole-pixel module at every size. The bar tops go to the ascender as FreeType rounds it (up),
# so that consecutive lines overlap by at most a pixel row and never leave a gap.
# Having bytecode at all also keeps FreeType from handing the font to its auto-hinter.
CVT_MODULE = 0
CVT_BAR_TOP = 1
CVT_MODULES = 2  # CVT_MODULES + k holds k modules
MAX_MODULES = len(LEFT_QUIET_ZONE) + len(START_PATTERN) - 1  # the widest glyph, "+"


def glyph_patterns():
    """Maps each glyph name to (character, module pattern); 1 is a bar, 0 a space."""
    patterns = {
        "space": (" ", "00000"),
        "asterisk": ("*", "01"),
        "plus": ("+", LEFT_QUIET_ZONE + START_PATTERN[:-1]),
        "hyphen": ("-", STOP_PATTERN[1:]),
    }
    for index, letter in enumerate(ALPHABET):
        patterns[letter] = (letter, format(index, "05b"))
    return patterns


def bar_runs(pattern):
    """Yields (first module, module count) for each run of consecutive bars."""
    start = None
    for position, module in enumerate(pattern + "0"):
        if module == "1" and start is None:
            start = position
        elif module == "0" and start is not None:
            yield start, position - start
            start = None


def control_values():
    return [MODULE, BAR_HEIGHT] + [k * MODULE for k in range(MAX_MODULES + 1)]


def prep_assembly():
    assembly = [
        # Dropout control at every size up to 255 ppem (smart, with stubs), so that thin bars
        # at tiny sizes do not vanish.
        "PUSHW[ ]", "511", "SCANCTRL[ ]",
        "PUSHB[ ]", "4", "SCANTYPE[ ]",
        # module := max(1 px, round(module))
        "PUSHB[ ]", str(CVT_MODULE), str(CVT_MODULE), "RCVT[ ]", "ROUND[00]",
        "DUP[ ]", "PUSHB[ ]", "64", "LT[ ]", "IF[ ]", "POP[ ]", "PUSHB[ ]", "64", "EIF[ ]",
        "WCVTP[ ]",
        # bar top := ceiling(bar top)
        "PUSHB[ ]", str(CVT_BAR_TOP), str(CVT_BAR_TOP), "RCVT[ ]", "CEILING[ ]", "WCVTP[ ]",
    ]
    # k modules := k * module (MUL works in 26.6 fixed point, hence k * 64).
    for k in range(MAX_MODULES + 1):
        assembly += [
            "PUSHB[ ]", str(CVT_MODULES + k), "PUSHW[ ]", str(k * 64),
            "PUSHB[ ]", str(CVT_MODULE), "RCVT[ ]", "MUL[ ]", "WCVTP[ ]",
        ]
    return assembly


def glyph_assembly(coordinates, advance_modules):
    """Moves every point and the advance point onto whole-pixel module boundaries."""
    advance_point = len(coordinates) + 1  # the second phantom point: the advance width
    assembly = ["SVTCA[1]"]  # x
    for point, (x, _) in enumerate(coordinates):
        assembly += ["PUSHB[ ]", str(point), str(CVT_MODULES + x // MODULE), "RCVT[ ]", "SCFS[ ]"]
    assembly += [
        "PUSHB[ ]", str(advance_point), str(CVT_MODULES + advance_modules), "RCVT[ ]", "SCFS[ ]",
    ]
    assembly.append("SVTCA[0]")  # y
    for point, (_, y) in enumerate(coordinates):
        if y == BAR_HEIGHT:
            assembly += ["PUSHB[ ]", str(point), str(CVT_BAR_TOP), "RCVT[ ]", "SCFS[ ]"]
    return assembly


def program(assembly):
    result = ttProgram.Program()
    result.fromAssembly(assembly)
    return result


def draw_glyph(pattern):
    """One clockwise rectangle per bar run, from the baseline to the top of the line, and the
    program that grid-fits it. A glyph without bars gets a single point at its origin: it draws
    nothing, but only a glyph with an outline can carry the program that fits its advance."""
    pen = TTGlyphPen(None)
    for first, count in bar_runs(pattern):
        left = first * MODULE
        right = (first + count) * MODULE
        pen.moveTo((left, 0))
        pen.lineTo((left, BAR_HEIGHT))
        pen.lineTo((right, BAR_HEIGHT))
        pen.lineTo((right, 0))
        pen.closePath()
    glyph = pen.glyph()
    if glyph.numberOfContours == 0:
        glyph = Glyph()
        glyph.numberOfContours = 1
        glyph.coordinates = GlyphCoordinates([(0, 0)])
        glyph.endPtsOfContours = [0]
        glyph.flags = bytearray([flagOnCurve])
    glyph.program = program(glyph_assembly(list(glyph.coordinates), len(pattern)))
    return glyph


def left_side_bearing(pattern):
    """The x of the first bar; 0 for a glyph without bars."""
    first_bar = pattern.find("1")
    return first_bar * MODULE if first_bar >= 0 else 0


def build_font():
    patterns = glyph_patterns()
    glyph_order = [".notdef"] + list(patterns)

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    # Bit 0: baseline at y = 0; bit 1: left side bearing point at x = 0. Bit 3 (integer ppem)
    # stays clear: rounding 26.67 ppem to 27 would widen every module by 0.025 px.
    builder.setupHead(
        unitsPerEm=UNITS_PER_EM, flags=0x0003, created=TIMESTAMP, modified=TIMESTAMP
    )
    builder.setupGlyphOrder(glyph_order)
    builder.setupCharacterMap({ord(char): name for name, (char, _) in patterns.items()})

    glyphs = {".notdef": TTGlyphPen(None).glyph()}  # empty, and no advance
    metrics = {".notdef": (0, 0)}
    for name, (_, pattern) in patterns.items():
        glyphs[name] = draw_glyph(pattern)
        metrics[name] = (len(pattern) * MODULE, left_side_bearing(pattern))
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics(metrics)

    builder.setupHorizontalHeader(ascent=BAR_HEIGHT, descent=0, lineGap=0)
    builder.setupNameTable(
        {
            "copyright": COPYRIGHT,
            "familyName": FAMILY,
            "styleName": STYLE,
            "uniqueFontIdentifier": f"{FAMILY} {STYLE}; {VERSION}",
            "fullName": FAMILY,
            "version": VERSION,
            "psName": "CodePDF417-Regular",
            "manufacturer": "Halvorin developers",
            "description": "Prints PDF417 glyph strings: each glyph draws whole bar modules.",
            "licenseDescription": LICENSE,
        }
    )
    builder.setupOS2(
        version=4,
        fsType=0,  # installable: no embedding restrictions
        achVendID="NONE",
        fsSelection=(1 << 6) | (1 << 7),  # REGULAR, USE_TYPO_METRICS
        sTypoAscender=BAR_HEIGHT,
        sTypoDescender=0,
        sTypoLineGap=0,
        usWinAscent=BAR_HEIGHT,
        usWinDescent=0,
        sxHeight=BAR_HEIGHT,
        sCapHeight=BAR_HEIGHT,
        ulCodePageRange1=1,  # Latin 1
    )
    builder.setupPost(keepGlyphNames=True)

    cvt = newTable("cvt ")
    cvt.values = array.array("h", control_values())
    builder.font["cvt "] = cvt
    prep = newTable("prep")
    prep.program = program(prep_assembly())
    builder.font["prep"] = prep
    maxp = builder.font["maxp"]
    maxp.maxZones = 1  # no twilight points
    maxp.maxStackElements = 4  # reached in prep while the module is rounded
    maxp.maxSizeOfInstructions = max(
        len(glyph.program.getBytecode()) for glyph in glyphs.values() if hasattr(glyph, "program")
    )
    return builder.font


def main(argv):
    if len(argv) > 2:
        sys.exit(f"usage: {argv[0]} [OUTPUT.ttf]")
    output = Path(argv[1]) if len(argv) == 2 else Path(__file__).with_name("CodePDF417.ttf")
    build_font().save(str(output))


if __name__ == "__main__":
    main(sys.argv)
