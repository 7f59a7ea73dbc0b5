// Code39 through quenBarcode, directly and late-bound: it forwards to the Code 39 entry with the
// caller's arguments, both flags optional.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "support/recorded_drawing.h"
#include "support/stand_in_surface.h"
#include "symbologies/code39/draw_code39.h"

namespace halvorin::component {
namespace {

using runtime::Variant;
using testing::StandInSurface;
using testing::traceOf;

constexpr std::u16string_view kText = u"*CODE39*";

// What the module entry does with these flags.
std::vector<std::string> entryTrace(bool check, bool caption) {
  return traceOf([&](runtime::ObjectRef& surface) {
    std::u16string text(kText);
    double zBarH = 1;
    code39::DrawCode39(surface, zBarH, text, check, caption);
  });
}

TEST(quenBarcodeCode39, TheMethodIsTheEntryAndReturnsEmpty) {
  // The flags change the drawing, so each trace below tells them apart.
  ASSERT_NE(entryTrace(false, false), entryTrace(true, false));
  ASSERT_NE(entryTrace(false, false), entryTrace(false, true));
  for (const bool check : {false, true}) {
    for (const bool caption : {false, true}) {
      SCOPED_TRACE(std::string(check ? "check" : "no check") + (caption ? ", caption" : ""));
      const auto trace = traceOf([&](runtime::ObjectRef& surface) {
        const runtime::ObjectRef given = surface;
        std::u16string text(kText);
        double zBarH = 1;
        bool zWithCheckSum = check;
        const Variant result = quenBarcode().Code39(surface, zBarH, text, zWithCheckSum, caption);
        EXPECT_EQ(result.type(), runtime::VarType::Empty);
        // The arguments are only read.
        EXPECT_EQ(surface, given);
        EXPECT_EQ(zBarH, 1);
        EXPECT_EQ(text, kText);
        EXPECT_EQ(zWithCheckSum, check);
      });
      EXPECT_EQ(trace, entryTrace(check, caption));
    }
  }
  // Both flags left out, or the caption alone, are False.
  EXPECT_EQ(traceOf([](runtime::ObjectRef& surface) {
              std::u16string text(kText);
              double zBarH = 1;
              EXPECT_EQ(quenBarcode().Code39(surface, zBarH, text).type(), runtime::VarType::Empty);
            }),
            entryTrace(false, false));
  EXPECT_EQ(traceOf([](runtime::ObjectRef& surface) {
              std::u16string text(kText);
              double zBarH = 1;
              bool zWithCheckSum = true;
              quenBarcode().Code39(surface, zBarH, text, zWithCheckSum);
            }),
            entryTrace(true, false));
}

TEST(quenBarcodeCode39, LateBoundByNameAndByIdWithEitherFlagLeftOut) {
  const runtime::ObjectRef barcode = createQuenBarcode();
  for (const std::u16string_view name : {u"Code39", u"code39", u"CODE39"}) {
    EXPECT_EQ(barcode->memberId(name), kCode39Id);
  }
  struct Case {
    const char* what;
    std::vector<Variant> flags;  // after zObj, zBarH and BarText
    bool check;
    bool caption;
  };
  const std::vector<Case> cases = {
      {"neither passed", {}, false, false},
      {"both missing", {Variant::missing(), Variant::missing()}, false, false},
      {"check only", {Variant(true)}, true, false},
      {"check, caption missing", {Variant(true), Variant::missing()}, true, false},
      {"check missing, caption", {Variant::missing(), Variant(true)}, false, true},
      {"both", {Variant(true), Variant(true)}, true, true},
      {"both False", {Variant(false), Variant(false)}, false, false},
  };
  for (const Case& c : cases) {
    const auto expected = entryTrace(c.check, c.caption);
    for (const std::u16string_view name : {u"Code39", u"code39", u""}) {
      const bool byId = name.empty();
      const auto trace = traceOf([&](runtime::ObjectRef& surface) {
        std::vector<Variant> args{Variant(surface), Variant(1.0), Variant(kText)};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const Variant result =
            byId ? barcode->invoke(kCode39Id, runtime::Invoke::Call, args)
                 : runtime::invokeByName(barcode, name, runtime::Invoke::Call, args);
        EXPECT_EQ(result.type(), runtime::VarType::Empty);
      });
      EXPECT_EQ(trace, expected) << c.what << (byId ? ", by id" : ", by name");
    }
  }
}

TEST(quenBarcodeCode39, LateBoundByReferenceArgumentsAreOnlyRead) {
  const runtime::ObjectRef barcode = createQuenBarcode();
  const auto surface = std::make_shared<StandInSurface>();
  Variant zObj{runtime::ObjectRef(surface)};
  Variant zBarH(0.5);
  Variant BarText(u"*AB*");
  Variant zWithCheckSum(true);
  std::vector<Variant> args{Variant::byRef(zObj), Variant::byRef(zBarH), Variant::byRef(BarText),
                            Variant::byRef(zWithCheckSum), Variant(true)};
  EXPECT_EQ(runtime::invokeByName(barcode, u"Code39", runtime::Invoke::Call, args).type(),
            runtime::VarType::Empty);
  EXPECT_EQ(zObj, Variant(runtime::ObjectRef(surface)));
  EXPECT_EQ(zBarH, Variant(0.5));
  EXPECT_EQ(BarText, Variant(u"*AB*"));
  EXPECT_EQ(zWithCheckSum, Variant(true));
  EXPECT_EQ(surface->printed, std::vector<std::u16string>{u"AB"});
  EXPECT_EQ(surface->lines, 5 * 13 - 1);  // start, A, B, the check character, stop
}

TEST(quenBarcodeCode39, ARefusedTextReachesTheLateBoundCallerWhole) {
  const runtime::ObjectRef barcode = createQuenBarcode();
  const auto surface = std::make_shared<StandInSurface>();
  std::vector<Variant> args{Variant(runtime::ObjectRef(surface)), Variant(1.0), Variant(u"Code39"),
                            Variant(true), Variant(true)};
  try {
    (void)barcode->invoke(kCode39Id, runtime::Invoke::Call, args);
    ADD_FAILURE() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.number(), runtime::kObjectError);
    EXPECT_EQ(e.source(), u"Bar 39");
    EXPECT_EQ(e.description(), u"An Invalid Character Found in Bar Text");
  }
  EXPECT_EQ(surface->lines, 0);
  EXPECT_EQ(surface->widthValue, 0);
}

}  // namespace
}  // namespace halvorin::component
