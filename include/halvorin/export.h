// What the shared library exports is decided here, not by the linker: every area is compiled
// with its symbols hidden (-fvisibility=hidden), and the public headers put their declarations
// between HALVORIN_PUBLIC_BEGIN and HALVORIN_PUBLIC_END, which make them visible. The version
// scripts only give the visible symbols their version; tests/component/exported_symbols.txt
// lists them, so that a new export is a reviewed change.
#pragma once

#define HALVORIN_PUBLIC_BEGIN _Pragma("GCC visibility push(default)")
#define HALVORIN_PUBLIC_END _Pragma("GCC visibility pop")
