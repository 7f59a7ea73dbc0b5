// The class factory of quenBarcode: makes its objects and holds the library's locks.
#pragma once

#include "halvorin/runtime/component_object.h"

namespace halvorin::component {

// The factory, with one reference (it lives as long as the library and counts nothing itself).
runtime::ClassFactory* quenBarcodeFactory() noexcept;

}  // namespace halvorin::component
