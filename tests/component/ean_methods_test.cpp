// EAN13 and EAN8 through quenBarcode, directly and late-bound: each forwards to the EAN entry
// with its kind string and nothing else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "support/recorded_drawing.h"
#include "support/stand_in_surface.h"
#include "symbologies/ean/draw_ean.h"

namespace halvorin::component {
namespace {

using runtime::Variant;
using testing::StandInSurface;
using testing::traceOf;

struct Method {
  std::u16string_view name;
  runtime::DispId id;
  std::u16string_view digits;
  Variant (quenBarcode::*direct)(runtime::ObjectRef&, std::int16_t&, std::u16string&, bool);
};

const Method kMethods[] = {
    {u"EAN13", kEAN13Id, u"400638133393", &quenBarcode::EAN13},
    {u"EAN8", kEAN8Id, u"9638507", &quenBarcode::EAN8},
};

// What the module entry does with the method's kind string.
std::vector<std::string> entryTrace(const Method& m, bool caption) {
  return traceOf([&](runtime::ObjectRef& surface) {
    std::u16string kind(m.name), text(m.digits);
    std::int16_t zBarH = 1;
    ean::DrawEAN(kind, surface, zBarH, text, caption);
  });
}

TEST(quenBarcodeEAN, EachMethodIsTheEntryWithItsKindAndReturnsEmpty) {
  for (const Method& m : kMethods) {
    for (const bool caption : {false, true}) {
      SCOPED_TRACE(runtime::toUtf8(m.name) + (caption ? " caption" : ""));
      const auto trace = traceOf([&](runtime::ObjectRef& surface) {
        const runtime::ObjectRef given = surface;
        std::u16string text(m.digits);
        std::int16_t zBarH = 1;
        const Variant result = (quenBarcode().*m.direct)(surface, zBarH, text, caption);
        EXPECT_EQ(result.type(), runtime::VarType::Empty);
        // The arguments are only read.
        EXPECT_EQ(surface, given);
        EXPECT_EQ(zBarH, 1);
        EXPECT_EQ(text, m.digits);
      });
      EXPECT_EQ(trace, entryTrace(m, caption));
    }
  }
  // HasCaption left out is False.
  const auto leftOut = traceOf([](runtime::ObjectRef& surface) {
    std::u16string text = u"9638507";
    std::int16_t zBarH = 1;
    quenBarcode().EAN8(surface, zBarH, text);
  });
  EXPECT_EQ(leftOut, entryTrace(kMethods[1], false));
}

TEST(quenBarcodeEAN, LateBoundByNameAndByIdWithTheCaptionOptional) {
  const runtime::ObjectRef barcode = createQuenBarcode();
  for (const Method& m : kMethods) {
    SCOPED_TRACE(runtime::toUtf8(m.name));
    EXPECT_EQ(barcode->memberId(m.name), m.id);
    const auto call = [&](bool byId, std::vector<Variant> extra) {
      return traceOf([&](runtime::ObjectRef& surface) {
        std::vector<Variant> args{Variant(surface), Variant(std::int16_t{1}), Variant(m.digits)};
        args.insert(args.end(), extra.begin(), extra.end());
        const Variant result =
            byId ? barcode->invoke(m.id, runtime::Invoke::Call, args)
                 : runtime::invokeByName(barcode, m.name, runtime::Invoke::Call, args);
        EXPECT_EQ(result.type(), runtime::VarType::Empty);
      });
    };
    for (const bool byId : {false, true}) {
      EXPECT_EQ(call(byId, {}), entryTrace(m, false)) << "not passed, by id " << byId;
      EXPECT_EQ(call(byId, {Variant::missing()}), entryTrace(m, false)) << "missing " << byId;
      EXPECT_EQ(call(byId, {Variant(true)}), entryTrace(m, true)) << "True, by id " << byId;
    }
  }
  EXPECT_EQ(barcode->memberId(u"ean13"), kEAN13Id);  // names without regard to case
}

TEST(quenBarcodeEAN, ErrorsCarryTheKindOfTheMethodCalled) {
  const runtime::ObjectRef barcode = createQuenBarcode();
  struct Case {
    std::u16string_view method;
    std::u16string_view text;
    std::u16string_view description;
  };
  const Case cases[] = {
      {u"EAN13", u"9638507", u"Should be 12 Digit Numbers"},
      {u"EAN8", u"400638133393", u"Should be 7 Digit Numbers"},
      {u"EAN8", u"963850x", u"An Invalid Character Found in Bar Text"},
  };
  for (const Case& c : cases) {
    std::vector<Variant> args{Variant(runtime::ObjectRef(std::make_shared<StandInSurface>())),
                              Variant(std::int16_t{1}), Variant(c.text)};
    try {
      (void)runtime::invokeByName(barcode, c.method, runtime::Invoke::Call, args);
      ADD_FAILURE() << "no error";
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number(), runtime::kObjectError);
      EXPECT_EQ(e.source(), c.method);
      EXPECT_EQ(e.description(), c.description);
    }
  }
}

}  // namespace
}  // namespace halvorin::component
