#!/usr/bin/env python3
"""Compares what libhalvorin.so exports with the reviewed list exported_symbols.txt, so that a new
export (or a lost one) is a change someone looks at.

    check_exported_symbols.py LIBRARY LIST            compare (what CTest runs)
    check_exported_symbols.py LIBRARY LIST --update   rewrite LIST from LIBRARY, after a
                                                      deliberate change; review its diff

Each line is a demangled symbol with its version node. Only the library's own definitions are
listed, functions and data: weak copies of inline functions and templates (nm types W, V, w, v,
u), which come and go with the compiler's inlining, are left out, and so are type information
and virtual tables, and the version nodes' own entries (type A).
"""
import subprocess
import sys

# Type information and virtual tables come with the classes whose members are listed; which of
# them a compiler emits, and as weak or not, differs (sanitizers add some for function types).
TYPE_INFORMATION = ("typeinfo for ", "typeinfo name for ", "vtable for ", "VTT for ",
                    "construction vtable for ")

UPDATE_HINT = """A symbol is exported when a header declares it between HALVORIN_PUBLIC_BEGIN and
HALVORIN_PUBLIC_END (include/halvorin/export.h) or HALVORIN_INTERNAL_BEGIN and _END
(runtime/internal_export.h, for the command line only). If the change is meant, update the list
and review its diff:
  {script} {library} {listing} --update"""


def exported(library):
    out = subprocess.run(["nm", "-D", "--defined-only", "--demangle", "--with-symbol-versions",
                          library], check=True, capture_output=True, text=True).stdout
    symbols = set()
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if (len(parts) == 3 and parts[1] not in ("W", "V", "w", "v", "u", "A") and
                not parts[2].startswith(TYPE_INFORMATION)):
            symbols.add(parts[2])
    return sorted(symbols)


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "--update"):
        sys.exit(__doc__)
    library, listing = sys.argv[1], sys.argv[2]
    actual = exported(library)
    if len(sys.argv) == 4:
        with open(listing, "w", encoding="utf-8") as f:
            f.write("".join(s + "\n" for s in actual))
        print(f"wrote {len(actual)} symbols to {listing}")
        return
    with open(listing, encoding="utf-8") as f:
        expected = [line for line in f.read().splitlines() if line]
    added = sorted(set(actual) - set(expected))
    removed = sorted(set(expected) - set(actual))
    if added or removed:
        print(f"{library} does not export what {listing} lists.")
        for s in added:
            print(f"  + {s}  (exported, not listed)")
        for s in removed:
            print(f"  - {s}  (listed, not exported)")
        print(UPDATE_HINT.format(script=sys.argv[0], library=library, listing=listing))
        sys.exit(1)
    print(f"{len(actual)} exported symbols, as listed")


if __name__ == "__main__":
    main()
