/* The interface of the read-back module (halvorin-read-back), which reads a symbol in a grey
   image with zxing-cpp: a module of its own, loaded by the library the first time a symbol is
   verified (api/read_back.cpp), so that a process that verifies nothing never maps zxing-cpp.
   Plain C over plain data: nothing of C++ crosses it, in either direction. */
#ifndef HALVORIN_API_READ_BACK_MODULE_H
#define HALVORIN_API_READ_BACK_MODULE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface: a module that speaks another gives no table. */
#define HALVORIN_READ_BACK_ABI 1u
/* The module's file, in the library's module folder, and its one entry point. */
#define HALVORIN_READ_BACK_FILE "halvorin-read-back.so"
#define HALVORIN_READ_BACK_ENTRY "halvorin_read_back_module"

/* The symbologies to look for, any of them. */
enum HalvorinReadFormat {
  HALVORIN_READ_CODE128 = 1 << 0,
  HALVORIN_READ_CODE39 = 1 << 1,
  HALVORIN_READ_EAN13 = 1 << 2,
  HALVORIN_READ_EAN8 = 1 << 3,
  HALVORIN_READ_UPCA = 1 << 4,
  HALVORIN_READ_UPCE = 1 << 5,
  HALVORIN_READ_ITF = 1 << 6,
  HALVORIN_READ_PDF417 = 1 << 7
};

/* One image to read: `grey` holds width x height bytes, row by row, 0 black. */
struct HalvorinReadRequest {
  const uint8_t* grey;
  int width, height;
  int formats;      /* enum HalvorinReadFormat, or'ed */
  int latin1;       /* bytes without an ECI are ISO/IEC 8859-1 (else the reader guesses) */
  int requireAddOn; /* an EAN or UPC symbol counts only with its add-on */
};

/* What was read, in three parts, each given once: the text (UTF-8, with an ECI applied),
   the symbol's bytes as they are, and the symbology identifier ("]C1"). */
enum HalvorinReadPart {
  HALVORIN_READ_TEXT = 0,
  HALVORIN_READ_BYTES = 1,
  HALVORIN_READ_IDENTIFIER = 2
};
/* Returns 0 when the part was taken, anything else to stop. */
typedef int (*HalvorinTakePart)(void* closure, int part, const char* data, size_t length);

enum HalvorinReadStatus {
  HALVORIN_READ_NOTHING = 0, /* no symbol of those formats was found */
  HALVORIN_READ_FOUND = 1,   /* one was, and its parts were given */
  HALVORIN_READ_NO_MEMORY = 2,
  HALVORIN_READ_FAILED = 3 /* the reader failed, or the take function stopped it */
};

struct HalvorinReadBackModule {
  /* Reads the image; returns an enum HalvorinReadStatus. */
  int (*read)(const struct HalvorinReadRequest* request, HalvorinTakePart take, void* closure);
};

/* The entry point: the module's table when it speaks interface `abi`, else NULL. */
typedef const struct HalvorinReadBackModule* (*HalvorinReadBackEntry)(uint32_t abi);

#ifdef __cplusplus
}
#endif

#endif
