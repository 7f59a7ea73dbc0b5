#!/usr/bin/env python3
"""help_to_man_test.py GENERATOR: the page generator reads help texts of other layouts too.

A stand-in program prints a help in a given layout; the generator writes the page from it, and
check_man_page.py (which reads the help by rules of its own) finds every command and option in
what `man -l` shows.
"""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = None

# The layout of a hand-written help: usage lines, prose, a list of commands without a heading,
# one options list for all; every command prints the same help, and some none at all.
HAND_WRITTEN = {
    (): """\
Usage:
  halvorin code128 [--bar-height H] [--caption] [-o FILE] TEXT
  halvorin pdf417 [-o FILE] TEXT
  halvorin register | unregister
  halvorin --help | --version

Draws a barcode and saves it as PNG.

  code128       Code 128 (code sets B and C); TEXT holds printable
                ASCII characters.
  pdf417        PDF417, printed in the barcode font.
  register      Records the class in the registry.
  unregister    Removes it again.

.TEXT is UTF-8; "-" reads standard input.

Options:
  --bar-height H  bar height in inches; a backslash \\ stays
  --caption       print the text under the bars
  -o FILE         the PNG to write
""",
    ("register",): None,
    ("unregister",): None,
}
HAND_WRITTEN[("code128",)] = HAND_WRITTEN[()]
HAND_WRITTEN[("pdf417",)] = HAND_WRITTEN[()]

# The layout of an option-parsing library: a one-line usage with "Usage:", a "Subcommands:"
# list, and each subcommand's own help with positionals and options, long terms on a line of
# their own.
LIBRARY_LAYOUT = {
    (): """\
Draws barcodes with the Halvorin library.
Usage: halvorin [OPTIONS] SUBCOMMAND

Options:
  -h,--help                   Print this help message and exit
  --version                   Display program version information and exit
  --late-bound                create the class by name

Subcommands:
  code128                     Code 128 with an optional caption
  pdf417                      PDF417
""",
    ("code128",): """\
Code 128 with an optional caption
Usage: halvorin code128 [OPTIONS] TEXT

Positionals:
  TEXT TEXT REQUIRED          the text to encode

Options:
  -h,--help                   Print this help message and exit
  --bar-height FLOAT [1]      bar height in inches
  --caption                   print the text under the bars
  -o,--output TEXT [code128.png]
                              the PNG to write
""",
    ("pdf417",): """\
PDF417
Usage: halvorin pdf417 [OPTIONS] TEXT

Positionals:
  TEXT TEXT REQUIRED          the text to encode

Options:
  -h,--help                   Print this help message and exit
  --dpi FLOAT:FLOAT in [1 - 14400] [96]
                              screen resolution
  -o,--output TEXT [pdf417.png]
                              the PNG to write
""",
}

# A help that ends with what a manual page has beyond the options, each under its own heading,
# in another order than the page's, and with prose of its own.
WITH_SECTIONS = {
    (): """\
Usage:
  halvorin code128 [--dpi DPI] [-o FILE] TEXT
  halvorin register

Draws a barcode and saves it as PNG.

Commands:
  code128       Code 128.
  register      Records the class in the registry.

Examples:
  halvorin code128 --dpi 203.2 -o parcel.png "PARCEL 42"
      A shipping label for a printer of 8 dots a millimetre.
  halvorin register
      Makes the class known to hosts.

Files:
  ~/.config/halvorin/registry
                the component registry
  .halvorinrc   a file whose name begins with a dot
The paths are those of the package.

Exit status:
  0   drawn and written
  2   a mistake in the command line

Environment:
  HALVORIN_REGISTRY   the registry file

Options:
  --dpi DPI     picture-box pixels per inch, such as 203.2
  -o FILE       the PNG to write
""",
    ("register",): None,
}
WITH_SECTIONS[("code128",)] = WITH_SECTIONS[()]

STAND_IN = """\
import json, sys
helps = {tuple(k): v for k, v in json.load(open(%r))}
args = tuple(a for a in sys.argv[1:] if a != "--help")
text = helps.get(args)
if text is None:
    sys.exit(2)
sys.stdout.write(text)
"""


class Page:
    def __init__(self, helps):
        self.dir = tempfile.TemporaryDirectory()
        table = os.path.join(self.dir.name, "helps.json")
        import json
        with open(table, "w") as f:
            json.dump([[list(k), v] for k, v in helps.items()], f)
        program = os.path.join(self.dir.name, "stand_in.py")
        with open(program, "w") as f:
            f.write(STAND_IN % table)
        self.program = [sys.executable, program]
        self.path = os.path.join(self.dir.name, "halvorin.1")
        subprocess.run([sys.executable, GENERATOR, "--version", "9.8", "-o", self.path]
                       + self.program, check=True, capture_output=True)
        with open(self.path) as f:
            self.roff = f.read()
        env = dict(os.environ, LC_ALL="C", MANWIDTH="200", MANPAGER="cat")
        self.shown = subprocess.run(["man", "-l", self.path], capture_output=True, text=True,
                                    env=env, check=True).stdout

    def check(self):
        return subprocess.run([sys.executable, os.path.join(HERE, "check_man_page.py"), self.path]
                              + self.program, capture_output=True, text=True)

    def section(self, name):
        """The lines `man` shows under a section heading, up to the next heading."""
        lines, inside = [], False
        for line in self.shown.splitlines():
            if line and not line[0].isspace():
                inside = line.strip() == name
            elif inside:
                lines.append(line.strip())
        return lines


class HandWrittenLayout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page(HAND_WRITTEN)

    def test_every_command_and_option_is_shown(self):
        result = self.page.check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_sections(self):
        self.assertIn("halvorin - draws a barcode and saves it as PNG", self.page.shown)
        self.assertIn("halvorin code128 [--bar-height H] [--caption] [-o FILE] TEXT",
                      self.page.section("SYNOPSIS"))
        commands = self.page.section("COMMANDS")
        self.assertEqual([c for c in commands if c.split()[:1] == ["code128"]][0],
                         "code128")  # the term on its own line, then the description
        self.assertIn("Code 128 (code sets B and C); TEXT holds printable ASCII characters.",
                      commands)
        options = self.page.section("OPTIONS")
        self.assertIn("--bar-height H", options)
        self.assertIn("bar height in inches; a backslash \\ stays", options)
        # The commands print no help beyond the top-level one: no section of their own.
        self.assertNotIn('.SS', self.page.roff)

    def test_text_is_never_read_as_a_request(self):
        self.assertIn(".TEXT is UTF-8", self.page.shown)


class OptionLibraryLayout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page(LIBRARY_LAYOUT)

    def test_every_command_and_option_is_shown(self):
        result = self.page.check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("--bar-height", result.stdout)
        self.assertIn("--dpi", result.stdout)

    def test_each_command_has_its_own_options(self):
        commands = self.page.section("COMMANDS")
        code128 = commands.index("halvorin code128")
        pdf417 = commands.index("halvorin pdf417")
        self.assertLess(code128, pdf417)
        self.assertIn("halvorin code128 [OPTIONS] TEXT", commands[code128:pdf417])
        self.assertIn("--bar-height FLOAT [1]", commands[code128:pdf417])
        self.assertIn("TEXT TEXT REQUIRED", commands[code128:pdf417])
        self.assertIn("-o,--output TEXT [code128.png]", commands[code128:pdf417])
        self.assertIn("the PNG to write", commands[code128:pdf417])
        self.assertIn("--dpi FLOAT:FLOAT in [1 - 14400] [96]", commands[pdf417:])
        # What every command repeats from the top level is not repeated in the page.
        self.assertNotIn("-h,--help", commands)

    def test_top_level(self):
        self.assertIn("halvorin - draws barcodes with the Halvorin library", self.page.shown)
        self.assertEqual(self.page.section("SYNOPSIS"), ["halvorin [OPTIONS] SUBCOMMAND", ""])
        self.assertIn("--late-bound", self.page.section("OPTIONS"))


class ManualSections(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page = Page(WITH_SECTIONS)

    def headings(self):
        return [line for line in self.page.shown.splitlines() if line and not line[0].isspace()]

    def test_every_command_option_and_section_is_shown(self):
        result = self.page.check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("section EXAMPLES with its 2 entries", result.stdout)

    def test_sections_in_the_order_of_a_manual_page(self):
        headings = self.headings()
        order = ["NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS", "EXIT STATUS",
                 "ENVIRONMENT", "FILES", "EXAMPLES", "SEE ALSO"]
        self.assertEqual([h for h in headings if h in order], order)

    def test_each_section_holds_its_own_entries_and_prose(self):
        files = self.page.section("FILES")
        self.assertIn("~/.config/halvorin/registry", files)
        self.assertIn(".halvorinrc", files)
        self.assertIn("The paths are those of the package.", files)
        self.assertEqual(self.page.section("EXIT STATUS")[:3],
                         ["0      drawn and written", "", "2      a mistake in the command line"])
        self.assertIn("HALVORIN_REGISTRY", self.page.section("ENVIRONMENT"))
        description = self.page.section("DESCRIPTION")
        self.assertEqual([l for l in description if l], ["Draws a barcode and saves it as PNG."])
        self.assertIn("--dpi DPI", self.page.section("OPTIONS"))

    def test_an_example_is_what_it_does_then_the_command(self):
        examples = [l for l in self.page.section("EXAMPLES") if l]
        self.assertEqual(examples, [
            "A shipping label for a printer of 8 dots a millimetre.",
            'halvorin code128 --dpi 203.2 -o parcel.png "PARCEL 42"',
            "Makes the class known to hosts.",
            "halvorin register",
        ])

    def test_a_help_without_sections_gets_only_see_also(self):
        page = Page(HAND_WRITTEN)
        headings = [l for l in page.shown.splitlines() if l and not l[0].isspace()]
        self.assertNotIn("EXAMPLES", headings)
        self.assertIn("SEE ALSO", headings)


if __name__ == "__main__":
    GENERATOR = sys.argv.pop(1)
    unittest.main()
