// The declarations of the library that the command line of this tree reaches through the shared
// library although they are not public: visible, and versioned HALVORIN_INTERNAL_1
// (api/exports.map). No installed header includes this one.
#pragma once

#define HALVORIN_INTERNAL_BEGIN _Pragma("GCC visibility push(default)")
#define HALVORIN_INTERNAL_END _Pragma("GCC visibility pop")
