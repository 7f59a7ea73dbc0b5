#include "halvorin/component/type_library.h"

#include <array>

#include "halvorin/component/quen_barcode.h"

namespace halvorin::component {
namespace {

using runtime::kParamHasDefault;
using runtime::kParamIn;
using runtime::kParamOptional;
using runtime::kParamOut;
using runtime::kParamReturnValue;
using runtime::MethodInfo;
using runtime::ParamInfo;
using runtime::VarType;

constexpr std::uint16_t kByReference = kParamIn | kParamOut;
constexpr std::uint16_t kOptionalFlag = kParamIn | kParamOptional | kParamHasDefault;
constexpr std::uint16_t kOptionalByReference = kByReference | kParamOptional | kParamHasDefault;
constexpr std::int32_t kFalse = 0;

constexpr ParamInfo kResult{u"", VarType::Empty, false, kParamOut | kParamReturnValue};
constexpr ParamInfo kzObj{u"zObj", VarType::Object, true, kByReference};
constexpr ParamInfo kBarText{u"BarText", VarType::String, true, kByReference};
constexpr ParamInfo kHasCaption{u"HasCaption", VarType::Boolean, false, kOptionalFlag, kFalse};

constexpr std::array kCode128Params{kzObj, ParamInfo{u"zBarH", VarType::Double, true, kByReference},
                                    kBarText, kHasCaption};
constexpr std::array kCode39Params{
    kzObj, ParamInfo{u"zBarH", VarType::Double, true, kByReference}, kBarText,
    ParamInfo{u"zWithCheckSum", VarType::Boolean, true, kOptionalByReference, kFalse}, kHasCaption};
constexpr std::array kEANParams{kzObj, ParamInfo{u"zBarH", VarType::Integer, true, kByReference},
                                kBarText, kHasCaption};
constexpr std::array kPdf417Params{kzObj, kBarText};

// The base object interface's three slots and the dispatch interface's four come first.
constexpr std::uint16_t kInheritedSlots = 7;

constexpr std::array kMethods{
    MethodInfo{u"Code128", kCode128Id, kInheritedSlots + 0, kCode128Params, kResult},
    MethodInfo{u"Code39", kCode39Id, kInheritedSlots + 1, kCode39Params, kResult},
    MethodInfo{u"EAN13", kEAN13Id, kInheritedSlots + 2, kEANParams, kResult},
    MethodInfo{u"EAN8", kEAN8Id, kInheritedSlots + 3, kEANParams, kResult},
    MethodInfo{u"pdf417", kPdf417Id, kInheritedSlots + 4, kPdf417Params, kResult},
};

constexpr runtime::InterfaceInfo kInterface{
    u"_quenBarcode",
    kquenBarcodeInterfaceId,
    runtime::kInterfaceHidden | runtime::kInterfaceDual | runtime::kInterfaceNonExtensible |
        runtime::kInterfaceAutomation | runtime::kInterfaceDispatchable,
    u"Automation",
    kInheritedSlots,
    kMethods};

constexpr std::array<const runtime::InterfaceInfo*, 1> kInterfaces{&kInterface};

constexpr std::array kClasses{runtime::ClassInfo{u"quenBarcode", kquenBarcodeClassId,
                                                 runtime::kClassCreatable, &kInterface, nullptr}};

constexpr runtime::TypeLibraryInfo kTypeLibrary{u"Halvorin", kLibraryId, 1,           0,       0,
                                                u"",         u"",        kInterfaces, kClasses};

}  // namespace

const runtime::TypeLibraryInfo& typeLibrary() { return kTypeLibrary; }
const runtime::InterfaceInfo& quenBarcodeInterface() { return kInterface; }
const runtime::ClassInfo& quenBarcodeClass() { return kClasses[0]; }

}  // namespace halvorin::component
