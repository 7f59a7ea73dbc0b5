#!/usr/bin/env python3
"""help_examples_test.py HALVORIN READ_BARCODE: every example of `halvorin --help` works as shown.

The examples are taken from the help at the time of the test (the command lines under
"Examples:", which the manual page shows too) and run as a user would type them, in an empty
folder with halvorin first on PATH; a batch example's file of texts is made for it. Each must
exit with status 0, and every PNG it writes must hold a symbol that zxing-cpp reads (through
READ_BARCODE, which knows nothing of the library).
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest

HALVORIN = None
READ_BARCODE = None

# The texts a batch example's file holds: valid for every symbology's example.
BATCH_LINES = {
    "code128": ["PART-0001", "PART-0002"],
    "code39": ["PART-0001", "PART-0002"],
    "ean13": ["400638133393", "590123412345"],
    "ean8": ["9638507", "5512345"],
    "pdf417": ["Seat 14C", "Seat 14D"],
}


def examples():
    """The command lines under "Examples:" in the help: the lines at its entries' indent."""
    help_text = subprocess.run([HALVORIN, "--help"], capture_output=True, text=True,
                               check=True).stdout
    found, inside, indent = [], False, None
    for line in help_text.splitlines():
        if line and not line[0].isspace():
            inside = line.strip() == "Examples:"
            indent = None
            continue
        if not inside or not line.strip():
            continue
        this = len(line) - len(line.lstrip())
        indent = this if indent is None else indent
        if this == indent:
            found.append(line.strip())
    return found


class HelpExamples(unittest.TestCase):
    def test_the_help_has_examples_of_every_kind(self):
        commands = [shlex.split(e)[1] for e in examples()]
        for command in ("ean13", "code128", "pdf417", "batch"):
            self.assertIn(command, commands)
        self.assertTrue(any("--verify" in e for e in examples()))

    def test_every_example_works_as_shown(self):
        for example in examples():
            with self.subTest(example=example), tempfile.TemporaryDirectory() as folder:
                words = shlex.split(example)
                self.assertEqual(words[0], "halvorin")
                if words[1] == "batch":
                    symbology = words[words.index("-s") + 1] if "-s" in words else "code128"
                    with open(os.path.join(folder, words[-1]), "w") as f:
                        f.write("\n".join(BATCH_LINES[symbology]) + "\n")
                env = dict(os.environ, PATH=os.path.dirname(HALVORIN) + os.pathsep
                           + os.environ.get("PATH", ""))
                result = subprocess.run(example, shell=True, cwd=folder, env=env,
                                        capture_output=True, text=True)
                self.assertEqual(result.returncode, 0, result.stderr)
                written = []
                for root, _, files in os.walk(folder):
                    written += [os.path.join(root, f) for f in files if re.search(r"\.(png|svg)$", f)]
                self.assertTrue(written, "the example wrote no picture")
                for path in written:
                    if path.endswith(".png"):
                        read = subprocess.run([READ_BARCODE, "any", path], capture_output=True,
                                              text=True)
                        self.assertEqual(read.returncode, 0, "no symbol in " + path)


if __name__ == "__main__":
    READ_BARCODE = os.path.abspath(sys.argv.pop(2))
    HALVORIN = os.path.abspath(sys.argv.pop(1))
    unittest.main()
