// The type library read back as data: what hosts and the late-bound object see.
#include "halvorin/component/type_library.h"

#include <gtest/gtest.h>

#include "halvorin/component/quen_barcode.h"

namespace halvorin::component {
namespace {

using runtime::kParamHasDefault;
using runtime::kParamIn;
using runtime::kParamOptional;
using runtime::kParamOut;
using runtime::kParamReturnValue;
using runtime::VarType;

// The flag sets the five methods use: a required argument by reference, an optional one by value,
// and an optional one by reference. Both optional sets also promise a default value.
constexpr std::uint16_t kInOut = kParamIn | kParamOut;
constexpr std::uint16_t kInOptional = kParamIn | kParamOptional | kParamHasDefault;
constexpr std::uint16_t kInOutOptional = kInOut | kParamOptional | kParamHasDefault;

struct Param {
  const char16_t* name;
  VarType type;
  bool byRef;
  std::uint16_t flags;
};
// The expected description of one method. Its call table slot is not stored, since it follows from
// the method's place in the list.
struct Method {
  const char16_t* name;
  runtime::DispId id;
  std::vector<Param> params;
};

TEST(TypeLibrary, DescribesTheLibraryAndItsClass) {
  const auto& library = typeLibrary();
  EXPECT_EQ(library.name, u"Halvorin");
  EXPECT_EQ(library.majorVersion, 1);
  EXPECT_EQ(library.minorVersion, 0);
  EXPECT_EQ(library.locale, 0u);
  EXPECT_TRUE(library.helpFile.empty());
  EXPECT_TRUE(library.description.empty());
  // Fixed GUIDs: hosts and registries hold them, so they never change.
  EXPECT_EQ(runtime::toString(library.libid), "{D6DF32D8-435A-4941-A4AC-7F500CAA4529}");
  ASSERT_EQ(library.interfaces.size(), 1u);
  ASSERT_EQ(library.classes.size(), 1u);

  const auto& cls = library.classes[0];
  EXPECT_EQ(cls.name, u"quenBarcode");
  EXPECT_EQ(runtime::toString(cls.clsid), "{3E6EF00F-B766-43D4-B9C5-21E92B21246B}");
  // Masking with the flag checks that it is set and lets other class flags vary; the interface
  // flags below are tested the same way.
  EXPECT_EQ(cls.flags & runtime::kClassCreatable, runtime::kClassCreatable);
  // The class must refer to the very interface entry that the library lists, not to an equal copy.
  EXPECT_EQ(cls.defaultInterface, library.interfaces[0]);
  EXPECT_EQ(cls.eventInterface, nullptr);

  const auto& dual = *library.interfaces[0];
  EXPECT_EQ(dual.name, u"_quenBarcode");
  EXPECT_EQ(runtime::toString(dual.iid), "{622025FF-EC34-4746-BE48-384DEAFFDEAC}");
  for (const auto flag : {runtime::kInterfaceHidden, runtime::kInterfaceDual,
                          runtime::kInterfaceNonExtensible, runtime::kInterfaceAutomation}) {
    EXPECT_EQ(dual.flags & flag, flag) << flag;
  }
  EXPECT_EQ(dual.inheritedSlots, 7);  // three base slots, four dispatch slots
}

TEST(TypeLibrary, ListsTheFiveMethodsInCallTableOrder) {
  // These three parameters are the same wherever they occur. HasCaption is the only one passed by
  // value.
  const Param zObj{u"zObj", VarType::Object, true, kInOut};
  const Param BarText{u"BarText", VarType::String, true, kInOut};
  const Param HasCaption{u"HasCaption", VarType::Boolean, false, kInOptional};
  // The order matters: the entry at index m must have slot 7 + m, and its id is 0x60030000 + m.
  // EAN8 at index 3 has id 0x60030003 and slot 10. Moving a method would break callers that were
  // bound to the old slot or id.
  const std::vector<Method> expected = {
      {u"Code128",
       0x60030000,
       {zObj, {u"zBarH", VarType::Double, true, kInOut}, BarText, HasCaption}},
      {u"Code39",
       0x60030001,
       {zObj,
        {u"zBarH", VarType::Double, true, kInOut},
        BarText,
        {u"zWithCheckSum", VarType::Boolean, true, kInOutOptional},
        HasCaption}},
      {u"EAN13",
       0x60030002,
       {zObj, {u"zBarH", VarType::Integer, true, kInOut}, BarText, HasCaption}},
      {u"EAN8",
       0x60030003,
       {zObj, {u"zBarH", VarType::Integer, true, kInOut}, BarText, HasCaption}},
      {u"pdf417", 0x60030004, {zObj, BarText}},
  };
  const auto& methods = quenBarcodeInterface().methods;
  // An ASSERT rather than an EXPECT, because the loop indexes both lists with the same m; the
  // parameter count below is guarded for the same reason.
  ASSERT_EQ(methods.size(), expected.size());
  for (std::size_t m = 0; m < expected.size(); ++m) {
    const auto& got = methods[m];
    SCOPED_TRACE(std::string(got.name.begin(), got.name.end()));
    EXPECT_EQ(got.name, expected[m].name);
    EXPECT_EQ(got.id, expected[m].id);
    EXPECT_EQ(got.slot, 7 + m);
    // The methods return no value, so the result type is Empty, yet it still carries the flags of
    // a return value.
    EXPECT_EQ(got.result.type, VarType::Empty);
    EXPECT_EQ(got.result.flags, kParamOut | kParamReturnValue);
    ASSERT_EQ(got.params.size(), expected[m].params.size());
    for (std::size_t p = 0; p < got.params.size(); ++p) {
      EXPECT_EQ(got.params[p].name, expected[m].params[p].name);
      EXPECT_EQ(got.params[p].type, expected[m].params[p].type);
      EXPECT_EQ(got.params[p].byRef, expected[m].params[p].byRef);
      EXPECT_EQ(got.params[p].flags, expected[m].params[p].flags);
      // Every default is the Boolean False.
      if (got.params[p].flags & kParamHasDefault) {
        EXPECT_EQ(got.params[p].defaultValue, 0);
      }
    }
  }
}

// The late-bound object must find each listed method whatever the case of the name, and answer
// with the id that the type library gives.
TEST(TypeLibrary, TheLateBoundObjectAnswersFromIt) {
  const runtime::ObjectRef barcode = createQuenBarcode();
  for (const auto& m : quenBarcodeInterface().methods) {
    std::u16string upper(m.name);
    // Only ASCII lower-case letters move, by 32, so "pdf417" becomes "PDF417" with its digits
    // unchanged.
    for (auto& c : upper) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    EXPECT_EQ(barcode->memberId(upper), m.id);
  }
}

}  // namespace
}  // namespace halvorin::component
