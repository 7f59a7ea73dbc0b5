/* The interface of the documents module (halvorin-documents), which writes PDF and EPS pages
   through cairo: a module of its own, loaded by the library the first time a document is asked
   for (format/pdf.cpp), so that a process that writes no document never maps cairo, pixman and
   their X libraries. Plain C over plain data: nothing of C++ crosses it, in either direction. */
#ifndef HALVORIN_FORMAT_DOCUMENT_MODULE_H
#define HALVORIN_FORMAT_DOCUMENT_MODULE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface: a module that speaks another gives no table. */
#define HALVORIN_DOCUMENTS_ABI 1u
/* The module's file, in the library's module folder, and its one entry point. */
#define HALVORIN_DOCUMENTS_FILE "halvorin-documents.so"
#define HALVORIN_DOCUMENTS_ENTRY "halvorin_documents_module"

enum HalvorinDocumentKind { HALVORIN_DOCUMENT_PDF = 0, HALVORIN_DOCUMENT_EPS = 1 };

enum HalvorinDocumentStatus {
  HALVORIN_DOCUMENT_OK = 0,
  HALVORIN_DOCUMENT_NO_MEMORY = 1,
  HALVORIN_DOCUMENT_REFUSED = 2,     /* cairo refuses the drawing: a size or number out of range */
  HALVORIN_DOCUMENT_WRITE_FAILED = 3 /* the write function reported a failure */
};

enum HalvorinPathStepKind {
  HALVORIN_PATH_MOVE = 0,  /* to (x[0], y[0]), starting a contour */
  HALVORIN_PATH_LINE = 1,  /* to (x[0], y[0]) */
  HALVORIN_PATH_CURVE = 2, /* to (x[2], y[2]), with the other two its control points */
  HALVORIN_PATH_CLOSE = 3  /* back to the contour's start */
};

/* A step of a glyph's outline, its points in page units, y down. */
struct HalvorinPathStep {
  int kind;
  double x[3];
  double y[3];
};

enum HalvorinPageElementKind {
  HALVORIN_PAGE_RECTANGLE = 0, /* x, y, width, height filled with rgb */
  HALVORIN_PAGE_PATH = 1,      /* the steps filled with rgb by the non-zero rule */
  HALVORIN_PAGE_IMAGE = 2      /* pixels (0xRRGGBB, row by row) over x, y, width, height */
};

struct HalvorinPageElement {
  int kind;
  double x, y, width, height;
  uint32_t rgb;
  const struct HalvorinPathStep* steps;
  size_t stepCount;
  const uint32_t* pixels;
  int pixelsWide, pixelsHigh;
};

/* One page: `pageWidth` x `pageHeight` points; the page units are `points` points each, with
   (left, top) at the page's top left corner and width x height of them painted `background`
   first, then each element in order. */
struct HalvorinPage {
  double pageWidth, pageHeight;
  double points;
  double left, top, width, height;
  uint32_t background;
  const struct HalvorinPageElement* elements;
  size_t elementCount;
};

/* Where the bytes go: returns 0 when they were taken, anything else to stop the writing. */
typedef int (*HalvorinWriteBytes)(void* closure, const unsigned char* data, size_t length);

struct HalvorinDocumentsModule {
  /* Writes the page as a document of `kind` (enum HalvorinDocumentKind) through `write`;
     returns an enum HalvorinDocumentStatus. */
  int (*writePage)(int kind, const struct HalvorinPage* page, HalvorinWriteBytes write,
                   void* closure);
};

/* The entry point: the module's table when it speaks interface `abi`, else NULL. */
typedef const struct HalvorinDocumentsModule* (*HalvorinDocumentsEntry)(uint32_t abi);

#ifdef __cplusplus
}
#endif

#endif
