#!/usr/bin/env python3
"""check_man_page.py PAGE PROGRAM...: `man -l PAGE` shows every command and option of PROGRAM,
and the sections of a manual page that its help holds.

The commands and options are taken from what the program prints for --help at the time of the
test (and from each command's own --help), not from a copy, and by rules of its own rather than
the page generator's, so that a fault in the generator's reading of the help shows here:

- options: every word of a help that starts with "-" or "--" and a letter;
- commands: the first word of each entry (the lines indented as the first one) under a heading
  (a line at the left margin ending with ":") that speaks of commands, and the words that follow the program's name (or a "|"
  after it) in the usage lines;
- sections: a heading of the top-level help that names a section of a manual page (such as
  "Exit status:" or "Examples:") must be that section of the page, and the first line of each
  of its entries (an example's whole command, else its first word) must show inside it.
"""

import os
import re
import subprocess
import sys

PROGRAM = "halvorin"
OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*)")
WORD = re.compile(r"[a-z][a-z0-9_-]*$")


def help_of(program, args):
    result = subprocess.run(program + args + ["--help"], capture_output=True, text=True,
                            check=False)
    return result.stdout if result.returncode == 0 else ""


def commands_in(help_text):
    names = []
    heading = ""
    in_usage = False
    entry_indent = None  # of the heading's entries; deeper lines go on with a description
    for raw in help_text.splitlines():
        if not raw.strip():
            in_usage = False
            continue
        if not raw[0].isspace():
            line = raw.strip()
            heading = line if line.endswith(":") else ""
            entry_indent = None
            in_usage = line.lower().startswith("usage")
            usage = re.match(r"(?i)usage:\s*(.+)", line)
            lines = [usage.group(1)] if usage else []
        elif in_usage:
            lines = [raw.strip()]
        else:
            lines = []
            indent = len(raw) - len(raw.lstrip())
            if entry_indent is None:
                entry_indent = indent
            if "command" in heading.lower() and indent == entry_indent:
                first = raw.split()[0].rstrip(",")
                if WORD.match(first):
                    names.append(first)
        for usage_line in lines:
            words = usage_line.split()
            if words and words[0] == PROGRAM:
                for i in range(1, len(words)):
                    if WORD.match(words[i]) and (i == 1 or words[i - 1] == "|"):
                        names.append(words[i])
    return list(dict.fromkeys(names))


SECTIONS = ("EXIT STATUS", "ENVIRONMENT", "FILES", "NOTES", "BUGS", "EXAMPLES", "SEE ALSO")


def sections_in(help_text):
    """{section: [what each entry must show]} for the headings that name a page's section."""
    sections = {}
    current = None
    entry_indent = None
    for raw in help_text.splitlines():
        if not raw.strip():
            continue
        if not raw[0].isspace():
            name = raw.strip().rstrip(":").upper()
            current = name if raw.strip().endswith(":") and name in SECTIONS else None
            if current:
                sections[current] = []
            entry_indent = None
            continue
        if current is None:
            continue
        indent = len(raw) - len(raw.lstrip())
        if entry_indent is None:
            entry_indent = indent
        if indent == entry_indent:
            first = raw.strip() if current == "EXAMPLES" else raw.split()[0]
            sections[current].append(first)
    return sections


def shown_sections(text):
    """{heading: [its lines]} of what `man` shows."""
    shown = {}
    heading = None
    for line in text.splitlines():
        if line and not line[0].isspace():
            heading = line.strip()
            shown.setdefault(heading, [])
        elif heading is not None:
            shown[heading].append(" ".join(line.split()))
    return shown


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    page, program = sys.argv[1], sys.argv[2:]
    top = help_of(program, [])
    if not top:
        print("check_man_page.py: %s --help printed nothing" % " ".join(program))
        return 1
    commands = [c for c in commands_in(top) if c != "help"]
    texts = [top] + [help_of(program, [c]) for c in commands]
    options = sorted({o for text in texts for o in OPTION.findall(text)})
    if len(commands) < 2 or len(options) < 2:
        print("check_man_page.py: found too little in the help to check (commands %s, options %s)"
              % (commands, options))
        return 1

    env = dict(os.environ, LC_ALL="C", MANWIDTH="200", MANPAGER="cat", PAGER="cat")
    env.pop("MAN_KEEP_FORMATTING", None)
    shown = subprocess.run(["man", "-l", page], capture_output=True, text=True, env=env,
                           check=False)
    if shown.returncode != 0 or not shown.stdout.strip():
        print("check_man_page.py: man -l %s failed: %s" % (page, shown.stderr.strip()))
        return 1
    text = shown.stdout
    missing = [name for name in commands + options
               if not re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(name), text)]
    if missing:
        print("check_man_page.py: man -l %s does not show: %s" % (page, " ".join(missing)))
        return 1
    shown = shown_sections(text)
    for section, entries in sections_in(top).items():
        if section not in shown:
            print("check_man_page.py: man -l %s has no section %s" % (page, section))
            return 1
        body = "\n".join(shown[section])
        absent = [e for e in entries if " ".join(e.split()) not in body]
        if absent:
            print("check_man_page.py: the section %s of man -l %s does not show: %s"
                  % (section, page, "; ".join(absent)))
            return 1
        print("man -l shows the section %s with its %d entries" % (section, len(entries)))
    print("man -l shows all %d commands and %d options: %s" % (
        len(commands), len(options), " ".join(commands + options)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
