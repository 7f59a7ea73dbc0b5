// The component object of the class quenBarcode, as its class factory hands it out: reference
// counted, answering the base, late-bound and _quenBarcode interfaces. Late-bound calls go to
// quenBarcodeDispatch, direct calls to quenBarcode; every error is caught here and handed back
// as a status with its number, source and description, since nothing may throw across the
// boundary.
#pragma once

#include "halvorin/component/quen_barcode_interface.h"

namespace halvorin::component {

// A new object with one reference, or null when memory runs out.
_quenBarcode* newQuenBarcodeObject() noexcept;

}  // namespace halvorin::component
