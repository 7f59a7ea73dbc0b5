// The type library "Halvorin" 1.0 as data: the dual interface _quenBarcode with its five
// methods, and the creatable class quenBarcode. The late-bound object answers its names, ids
// and defaults from here, and registration records these GUIDs.
#pragma once

#include "halvorin/export.h"
#include "halvorin/runtime/type_info.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::component {

inline constexpr runtime::Guid kLibraryId = {
    0xD6DF32D8, 0x435A, 0x4941, {0xA4, 0xAC, 0x7F, 0x50, 0x0C, 0xAA, 0x45, 0x29}};
inline constexpr runtime::Guid kquenBarcodeInterfaceId = {
    0x622025FF, 0xEC34, 0x4746, {0xBE, 0x48, 0x38, 0x4D, 0xEA, 0xFF, 0xDE, 0xAC}};
inline constexpr runtime::Guid kquenBarcodeClassId = {
    0x3E6EF00F, 0xB766, 0x43D4, {0xB9, 0xC5, 0x21, 0xE9, 0x2B, 0x21, 0x24, 0x6B}};

// The programmatic identifier: the library's name and the class's, joined by a point.
inline constexpr std::string_view kProgId = "Halvorin.quenBarcode";

const runtime::TypeLibraryInfo& typeLibrary();
const runtime::InterfaceInfo& quenBarcodeInterface();
const runtime::ClassInfo& quenBarcodeClass();

}  // namespace halvorin::component
HALVORIN_PUBLIC_END
