#!/usr/bin/env python3
"""Writes the manual page halvorin(1) from what the built command prints for --help.

The page comes from the same source as the help, so the two cannot disagree. The reader of the
help is deliberately loose about its layout, so that the page follows when the help is laid out
anew. It knows only this much:

- a line at the left margin that ends with ":" (or starts with "Usage:") opens a section, such
  as "Usage:", "Options:", "Commands:", "Subcommands:" or "Positionals:";
- indented lines after "Usage:" are usage lines, and so are the lines right under them;
- other indented lines are entries of a list: a term, two or more spaces, its description,
  whose further lines are indented deeper (a long term may stand alone on its line, with the
  description below it);
- any other line at the left margin is prose.

A heading that names a section of a manual page ("Examples:", "Exit status:", "Environment:",
"Files:", "See also:" and the like) becomes that section of the page, with its lists and prose;
an entry under "Examples:" is a command line, its description what it does.

An entry whose term begins with "-" is an option; an entry under a section whose name speaks of
commands, or a bare word in a list of its own, is a command. The commands are found in the
top-level help (in its command lists and in its usage lines), and each command's own
`halvorin COMMAND --help` is read too; what it says beyond the top-level help goes into the
page under the command's name.
"""

import argparse
import re
import subprocess
import sys

PROGRAM = "halvorin"

# The sections of a manual page that a help may hold, by the heading's name in lower case, in
# the order the page has them (after DESCRIPTION, COMMANDS and OPTIONS).
MAN_SECTIONS = {
    "exit status": "EXIT STATUS",
    "environment": "ENVIRONMENT",
    "files": "FILES",
    "notes": "NOTES",
    "bugs": "BUGS",
    "examples": "EXAMPLES",
    "see also": "SEE ALSO",
}


def man_section(heading):
    return MAN_SECTIONS.get(heading.lower())


class Entry:
    def __init__(self, term, indent):
        self.term = term
        self.indent = indent
        self.lines = []

    @property
    def description(self):
        return " ".join(line for line in self.lines if line)


class Help:
    """One help text, read into usage lines, prose paragraphs and lists of entries."""

    def __init__(self, text):
        self.usage = []
        self.prose = []  # paragraphs
        self.lists = []  # (section name or "", [Entry])
        self.sections = {}  # manual page section -> [("prose", text) or ("entry", Entry)]
        self._read(text.expandtabs())

    def _read(self, text):
        section = ""
        paragraph = []
        entries = None
        entry = None

        def end_paragraph():
            if paragraph:
                text = " ".join(paragraph)
                if man_section(section):
                    self.sections.setdefault(man_section(section), []).append(("prose", text))
                else:
                    self.prose.append(text)
                paragraph.clear()

        for raw in text.splitlines():
            line = raw.rstrip()
            if not line:
                end_paragraph()
                entry = None
                if section.lower().startswith("usage"):
                    section = ""
                continue
            indent = len(line) - len(line.lstrip())
            stripped = line.strip()
            if indent == 0:
                usage = re.match(r"(?i)usage:\s*(.*)$", stripped)
                if usage:
                    end_paragraph()
                    section, entries, entry = "Usage", None, None
                    if usage.group(1):
                        self.usage.append(usage.group(1))
                    continue
                if stripped.endswith(":") and len(stripped) < 40 and not paragraph:
                    section, entries, entry = stripped[:-1].strip(), None, None
                    continue
                entries, entry = None, None
                if section.lower().startswith("usage"):
                    # Lines right under the usage lines go on with them ("where X is ...").
                    self.usage.append(stripped)
                    continue
                paragraph.append(stripped)
                continue
            end_paragraph()
            if section.lower().startswith("usage"):
                self.usage.append(stripped)
                continue
            if entry is not None and indent > entry.indent:
                entry.lines.append(stripped)
                continue
            if man_section(section):
                term, description = re.match(r"(\S.*?)(?:\s{2,}(.*))?$", stripped).groups()
                entry = Entry(term, indent)
                if description:
                    entry.lines.append(description)
                self.sections.setdefault(man_section(section), []).append(("entry", entry))
                continue
            if entries is None:
                entries = []
                self.lists.append((section, entries))
            term, description = re.match(r"(\S.*?)(?:\s{2,}(.*))?$", stripped).groups()
            entry = Entry(term, indent)
            if description:
                entry.lines.append(description)
            entries.append(entry)
        end_paragraph()

    def options(self):
        return [e for _, entries in self.lists for e in entries if e.term.startswith("-")]

    def other_entries(self):
        """Entries that are neither options nor commands: positional arguments and the like."""
        return [
            (name, e)
            for name, entries in self.lists
            for e in entries
            if not e.term.startswith("-") and not _is_command_list(name, entries)
        ]

    def commands(self):
        """The commands this help names, in order: from its command lists, then its usage."""
        names = []
        for name, entries in self.lists:
            if _is_command_list(name, entries):
                for e in entries:
                    for word in re.split(r"[\s,|]+", e.term):
                        if _is_command_word(word) and word not in names:
                            names.append(word)
        for usage in self.usage:
            words = usage.split()
            if not words or words[0] != PROGRAM:
                continue
            for i, word in enumerate(words[1:], start=1):
                if _is_command_word(word) and (i == 1 or words[i - 1] == "|"):
                    if word not in names:
                        names.append(word)
        return names

    def command_entry(self, command):
        for name, entries in self.lists:
            if _is_command_list(name, entries):
                for e in entries:
                    if command in re.split(r"[\s,|]+", e.term):
                        return e
        return None


def _is_command_word(word):
    return re.fullmatch(r"[a-z][a-z0-9_-]*", word) is not None


def _is_command_list(section, entries):
    if "command" in section.lower():
        return True
    if section and not section.lower().startswith("usage"):
        return False
    # A list with no heading of its own: commands when every term is one bare word.
    return bool(entries) and all(_is_command_word(e.term) for e in entries)


# roff output


def escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return text


def line(text):
    """A text line of the page, safe from being read as a request."""
    text = escape(text)
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def term_roff(term):
    """An entry's term: option names and commands in bold, value names in italics."""
    parts = []
    for token in re.split(r"(\s+|,|\|)", term):
        if not token or token.isspace() or token in (",", "|"):
            parts.append(escape(token))
        elif token.startswith("-") or _is_command_word(token):
            parts.append("\\fB" + escape(token) + "\\fR")
        else:
            parts.append("\\fI" + escape(token) + "\\fR")
    return "".join(parts)


def usage_roff(usage):
    words = usage.split(" ")
    if words and words[0] == PROGRAM:
        return "\\fB" + escape(PROGRAM) + "\\fR " + escape(" ".join(words[1:]))
    return line(usage)


def entries_roff(entries, out):
    for e in entries:
        out.append(".TP")
        out.append(term_roff(e.term))
        out.append(line(e.description) if e.description else "\\&")


def summary_of(help_):
    """The NAME line: the first sentence of the help's prose, without its capital and full stop."""
    for paragraph in help_.prose:
        if not paragraph[:1].isupper():
            continue
        sentence = re.split(r"(?<=\.)\s", paragraph)[0].rstrip(".")
        if sentence:
            return sentence[0].lower() + sentence[1:]
    return "draw barcodes"


def page(top, commands, version):
    out = [
        '.\\" Written by help_to_man.py from "%s --help"; edit the help, not this page.' % PROGRAM,
        '.TH %s 1 "" "Halvorin %s" "User Commands"' % (PROGRAM.upper(), version),
        ".nh",
        ".ad l",
        ".SH NAME",
        "%s \\- %s" % (PROGRAM, escape(summary_of(top))),
        ".SH SYNOPSIS",
        ".nf",
    ]
    out += [usage_roff(u) for u in top.usage] or ["\\fB%s\\fR" % PROGRAM]
    out += [".fi", ".SH DESCRIPTION"]
    for paragraph in top.prose:
        out += [".PP", line(paragraph)]
    for name, e in top.other_entries():
        out += [".TP", term_roff(e.term), line(e.description) if e.description else "\\&"]

    if commands:
        out.append(".SH COMMANDS")
        for command, help_ in commands:
            entry = top.command_entry(command)
            out += [".TP", "\\fB%s\\fR" % escape(command)]
            out.append(line(entry.description) if entry and entry.description else "\\&")
        top_options = {o.term for o in top.options()}
        top_prose = set(top.prose)
        for command, help_ in commands:
            usage = [u for u in help_.usage if u not in top.usage]
            prose = [p for p in help_.prose if p not in top_prose]
            options = [o for o in help_.options() if o.term not in top_options]
            others = [e for _, e in help_.other_entries()
                      if e.term not in {t.term for _, t in top.other_entries()}]
            if not (usage or prose or options or others):
                continue
            out.append('.SS "%s %s"' % (PROGRAM, escape(command)))
            if usage:
                out += [".nf"] + [usage_roff(u) for u in usage] + [".fi"]
            for paragraph in prose:
                out += [".PP", line(paragraph)]
            entries_roff(others + options, out)

    if top.options():
        out.append(".SH OPTIONS")
        entries_roff(top.options(), out)
    sections = dict(top.sections)
    sections.setdefault("SEE ALSO", [("prose", DEFAULT_SEE_ALSO if "FILES" in sections
                                      else "The README and the library's headers.")])
    for name in MAN_SECTIONS.values():
        if name in sections:
            out.append(".SH %s" % name)
            section_roff(name, sections[name], out)
    return "\n".join(out) + "\n"


# For a help without a "See also:" of its own, whose "Files:" names the README and changelog.
DEFAULT_SEE_ALSO = ("The README and the changelog named under FILES, and the library's headers, "
                    "/usr/include/halvorin/ in the package.")


def section_roff(name, items, out):
    """A section of the page from a help's section: its entries and prose in their order."""
    for kind, item in items:
        if kind == "prose":
            out += [".PP", line(item)]
        elif name == "EXAMPLES":
            # What the command does, then the command as it is typed.
            if item.description:
                out += [".PP", line(item.description)]
            out += [".PP", ".RS 4", ".nf", "\\fB%s\\fR" % escape(item.term), ".fi", ".RE"]
        else:
            style = "\\fI%s\\fR" if name == "FILES" else "\\fB%s\\fR"
            out += [".TP", style % line(item.term),
                    line(item.description) if item.description else "\\&"]


def run_help(program, args):
    """What `program args --help` prints, or None when it fails."""
    result = subprocess.run(program + args + ["--help"], capture_output=True, text=True,
                            check=False)
    if result.returncode != 0 or not result.stdout.strip():
        print("help_to_man.py: note: '%s --help' printed no help (status %d)" % (
            " ".join([PROGRAM] + args), result.returncode), file=sys.stderr)
        return None
    return result.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True, help="the version the page names")
    parser.add_argument("--output", "-o", required=True, help="the page to write")
    parser.add_argument("program", nargs="+", help="the command to run (with any arguments)")
    options = parser.parse_args()

    top_text = run_help(options.program, [])
    if top_text is None:
        return 1
    top = Help(top_text)
    commands = []
    for command in top.commands():
        if command == "help":
            continue
        # A command without help of its own is still listed, with what the top level says.
        commands.append((command, Help(run_help(options.program, [command]) or "")))
    text = page(top, commands, options.version)
    with open(options.output, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
