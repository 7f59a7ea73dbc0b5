#!/usr/bin/env python3
"""readme_example.py README.md DIR: the README's example code as a project to build and run.

So that the README cannot rot, its code blocks become a project:
- DIR/CMakeLists.txt is the README's ```cmake block that calls find_package(Halvorin ...);
- DIR/main.cpp is the README's ```cpp blocks: a block that holds `int main(` stays whole;
  the others, in the README's order, become one main(), each block in a scope nested inside
  the one before (so a block may use what an earlier one declared, and declare a name again),
  with their #include lines moved to the top. An error of the library ends the program with
  its number, source and description.
"""

import re
import sys


def blocks(text, language):
    return [m.group(1) for m in re.finditer(r"^```%s[ \t]*\n(.*?)^```" % language, text,
                                            re.MULTILINE | re.DOTALL)]


def program(cpp_blocks):
    whole = [b for b in cpp_blocks if re.search(r"\bint\s+main\s*\(", b)]
    if whole:
        return whole[0]
    includes = ['#include <memory>', '#include <string>', '#include <vector>', '#include <iostream>',
                '#include "halvorin/runtime/error.h"', '#include "halvorin/runtime/text.h"']
    bodies = []
    for block in cpp_blocks:
        body = []
        for line in block.splitlines():
            if line.strip().startswith("#include"):
                if line.strip() not in includes:
                    includes.append(line.strip())
            else:
                body.append("  " + line if line else "")
        bodies.append("\n".join(body))
    nested = "\n  {\n".join(bodies) + "\n" + "  }" * (len(bodies) - 1)
    return """// The README's examples, put together by tests/packaging/readme_example.py.
%s

int main() try {
%s
  return 0;
} catch (const halvorin::runtime::Error& e) {
  std::cerr << "error " << e.number() << " (" << halvorin::runtime::toUtf8(e.source())
            << "): " << halvorin::runtime::toUtf8(e.description()) << '\\n';
  return 1;
}
""" % ("\n".join(includes), nested)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    readme, out = sys.argv[1], sys.argv[2]
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    cmake = [b for b in blocks(text, "cmake") if "find_package(Halvorin" in b]
    cpp = blocks(text, "cpp")
    if not cmake or not cpp:
        print("readme_example.py: %s has no ```cmake block with find_package(Halvorin ...) "
              "or no ```cpp block" % readme, file=sys.stderr)
        return 1
    with open(out + "/CMakeLists.txt", "w", encoding="utf-8") as f:
        f.write(cmake[0])
    with open(out + "/main.cpp", "w", encoding="utf-8") as f:
        f.write(program(cpp))
    return 0


if __name__ == "__main__":
    sys.exit(main())
