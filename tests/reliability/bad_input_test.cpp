// One table of bad input across the five methods: each row states the error (number, source,
// description) and what the surface holds afterwards, the operations made on it in order and
// whether its Picture is set. Every row is made on all four ways a host calls (directly,
// late-bound by name, late-bound through the class factory, the direct call table), which must
// agree, and checked against the expected course the fuzz targets use as well. Under the
// sanitizers with leak detection this shows that no error path leaves anything allocated.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "halvorin/component/quen_barcode.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/screen.h"
#include "halvorin/runtime/text.h"
#include "support/call_check.h"
#include "support/expected_course.h"
#include "support/method_call.h"
#include "support/stand_in_surface.h"

namespace halvorin::testing {
namespace {

using runtime::RuntimeError;

// The operations of a record as "kind Member", runs of one operation written once with a count.
std::string summary(const std::vector<runtime::Operation>& ops) {
  std::string out;
  for (std::size_t i = 0; i < ops.size();) {
    std::size_t j = i + 1;
    while (j < ops.size() && ops[j].kind == ops[i].kind && ops[j].member == ops[i].member) ++j;
    if (!out.empty()) out += " | ";
    out += std::string(runtime::invokeName(ops[i].kind)) + " " + runtime::toUtf8(ops[i].member);
    if (j - i > 1) out += " x" + std::to_string(j - i);
    i = j;
  }
  return out;
}

std::u16string repeated(std::u16string_view unit, std::size_t times) {
  std::u16string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

const std::string kSetUp = "putref Picture | put BackColor | put AutoRedraw | put ScaleMode";
const std::string kSized = kSetUp + " | put Height | get Height | put Height | put Width";
const std::string kFrozen = " | get Image | putref Picture";
const std::string kEANSized = kSetUp +
                              " | put Height | get Height | put Height | call TextWidth"
                              " | put Width | get Width | put Width";
const std::string kEAN13Bars =
    " | call Line x3 | get CurrentX | call Line x89 | get CurrentX"
    " | call Line x3";
const std::string kEAN8Bars =
    " | call Line x3 | get CurrentX | call Line x61 | get CurrentX"
    " | call Line x3";
const std::string kPrinted =
    "put FontName | put FontSize | call TextWidth | put Width | call TextHeight | put Height"
    " | call Cls | put CurrentY | call Print";

std::string lines(std::size_t n) { return " | call Line x" + std::to_string(n); }

const ExpectedError kOverflow = ExpectedError::of(RuntimeError::Overflow);
const ExpectedError kSubscript = ExpectedError::of(RuntimeError::SubscriptOutOfRange);
const ExpectedError kNotSet = ExpectedError::of(RuntimeError::ObjectNotSet);
const ExpectedError kOutOfMemory = ExpectedError::of(RuntimeError::OutOfMemory);
const ExpectedError kRefused = ExpectedError::of(RuntimeError::InvalidPropertyValue);
const ExpectedError kBar39 =
    ExpectedError::object(u"Bar 39", u"An Invalid Character Found in Bar Text");
const ExpectedError kEAN13Length = ExpectedError::object(u"EAN13", u"Should be 12 Digit Numbers");
const ExpectedError kEAN13Character =
    ExpectedError::object(u"EAN13", u"An Invalid Character Found in Bar Text");
const ExpectedError kEAN8Length = ExpectedError::object(u"EAN8", u"Should be 7 Digit Numbers");
const ExpectedError kEAN8Character =
    ExpectedError::object(u"EAN8", u"An Invalid Character Found in Bar Text");
const ExpectedError kNoData = ExpectedError::object(u"PDF417", u"No Data Found in Bar Text");
const ExpectedError kTooLong =
    ExpectedError::object(u"PDF417", u"Bar Text Too Long for a PDF417 Symbol");

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

MethodCall code128(std::u16string text, double barHeight = 1) {
  return {Method::Code128, barHeight, 1, std::move(text), false, false};
}
MethodCall code39(std::u16string text, double barHeight = 1) {
  return {Method::Code39, barHeight, 1, std::move(text), false, false};
}
MethodCall ean13(std::u16string text, std::int16_t barHeight = 1) {
  return {Method::EAN13, 1, barHeight, std::move(text), false, false};
}
MethodCall ean8(std::u16string text, std::int16_t barHeight = 1) {
  return {Method::EAN8, 1, barHeight, std::move(text), false, false};
}
MethodCall pdf417(std::u16string text) {
  return {Method::PDF417, 1, 1, std::move(text), false, false};
}

MethodCall captioned(MethodCall call) {
  call.hasCaption = true;
  return call;
}

struct Row {
  std::string what;
  MethodCall call;
  SurfaceKind surface;
  std::optional<ExpectedError> error;
  std::string operations;
  bool pictureSet;
};

std::vector<Row> rows() {
  const auto S = SurfaceKind::StandIn;
  const auto none = std::nullopt;
  return {
      // Code 128: a character outside code set B fails at its pattern, after the set-up, the
      // sizing and the modules of the values before it.
      {"Code128, a tab", code128(u"A\tB"), S, kSubscript, kSized + lines(22), false},
      {"Code128, DEL", code128(u"AB\x7f"), S, kSubscript, kSized + lines(33), false},
      {"Code128, a letter above ~", code128(u"\u00e9"), S, kSubscript, kSized + lines(11), false},
      {"Code128, a lone surrogate", code128(u"\xd800"), S, kSubscript, kSized + lines(11), false},
      {"Code128, 32,767 letters overflow the weighted sum", code128(repeated(u"A", 32767)), S,
       kOverflow, "", false},
      {"Code128, 32,767 digits pass column 32,767", code128(repeated(u"1", 32767)), S, kOverflow,
       kSized + lines(32762), false},
      {"Code128, 32,768 characters", code128(repeated(u"1", 32768)), S, kOverflow, "", false},
      {"Code128, 100,000 characters", code128(repeated(u"A", 100000)), S, kOverflow, "", false},
      {"Code128, bar height NaN", code128(u"AB", kNaN), S, kOverflow, "", false},
      {"Code128, bar height infinite", code128(u"AB", kInfinity), S, kOverflow, "", false},
      {"Code128, bar height minus infinity", code128(u"AB", -kInfinity), S, kOverflow, "", false},
      {"Code128, bar height the largest double", code128(u"AB", std::numeric_limits<double>::max()),
       S, kOverflow, "", false},
      {"Code128, bar height 1e306 overflows in twips", code128(u"AB", 1e306), S, kOverflow, kSetUp,
       false},
      {"Code128, bar height 1e300", code128(u"AB", 1e300), S, none, kSized + lines(57) + kFrozen,
       true},
      {"Code128, bar height negative", code128(u"AB", -1), S, none, kSized + lines(57) + kFrozen,
       true},
      {"Code128, bar height zero", code128(u"AB", 0), S, none, kSized + lines(57) + kFrozen, true},
      {"Code128, empty text", code128(u""), S, none, kSized + lines(35) + kFrozen, true},
      {"Code128, empty surface", code128(u"AB"), SurfaceKind::Nothing, kNotSet, "", false},
      {"Code128, picture box refuses a negative height", code128(u"AB", -1),
       SurfaceKind::PictureBox, kRefused, kSetUp + " | put Height", false},
      {"Code128, picture box refuses a huge height", code128(u"AB", 1e300), SurfaceKind::PictureBox,
       kOutOfMemory, kSetUp + " | put Height", false},
      {"Code128, picture box refuses 6,000 values' width", code128(repeated(u"A", 5996)),
       SurfaceKind::PictureBox, kOutOfMemory, kSized, false},

      // Code 39: foreign characters are refused before the surface; asterisks are dropped first.
      {"Code39, lower case", code39(u"abc"), S, kBar39, "", false},
      {"Code39, an underscore", code39(u"A_B"), S, kBar39, "", false},
      {"Code39, an accented letter", code39(u"\u00c4"), S, kBar39, "", false},
      {"Code39, 32,768 asterisks are no text", code39(repeated(u"*", 32768)), S, none,
       kSized + lines(25) + kFrozen, true},
      {"Code39, 32,767 letters overflow the value sum", code39(repeated(u"A", 32767)), S, kOverflow,
       "", false},
      {"Code39, 32,767 zeros are too many values to count", code39(repeated(u"0", 32767)), S,
       kOverflow, kSized, false},
      {"Code39, 32,768 characters", code39(repeated(u"A", 32768)), S, kOverflow, "", false},
      {"Code39, 100,000 characters", code39(repeated(u"A", 100000)), S, kOverflow, "", false},
      {"Code39, 781 percent signs overflow the value sum", code39(repeated(u"%", 781)), S,
       kOverflow, "", false},
      {"Code39, 780 percent signs", code39(repeated(u"%", 780)), S, none,
       kSized + lines(13 * 782 - 1) + kFrozen, true},
      {"Code39, 2,519 characters pass column 32,767", code39(repeated(u"0", 2519)), S, kOverflow,
       kSized + lines(32762), false},
      {"Code39, 2,518 characters", code39(repeated(u"0", 2518)), S, none,
       kSized + lines(32759) + kFrozen, true},
      {"Code39, bar height NaN", code39(u"AB", kNaN), S, kOverflow, "", false},
      {"Code39, bar height infinite", code39(u"AB", kInfinity), S, kOverflow, "", false},
      {"Code39, bar height past 32 bits", code39(u"AB", 3e7), S, kOverflow, "", false},
      {"Code39, bar height negative", code39(u"AB", -1), S, none, kSized + lines(51) + kFrozen,
       true},
      {"Code39, bar height zero", code39(u"AB", 0), S, none, kSized + lines(51) + kFrozen, true},
      {"Code39, empty surface", code39(u"AB"), SurfaceKind::Nothing, kNotSet, "", false},
      {"Code39, empty surface, foreign text", code39(u"ab"), SurfaceKind::Nothing, kBar39, "",
       false},

      // EAN: the length first, then the characters, all before the surface.
      {"EAN13, 11 digits", ean13(u"40063813339"), S, kEAN13Length, "", false},
      {"EAN13, 13 digits", ean13(u"4006381333931"), S, kEAN13Length, "", false},
      {"EAN13, empty text", ean13(u""), S, kEAN13Length, "", false},
      {"EAN13, 13 characters with a letter", ean13(u"40063813339AB"), S, kEAN13Length, "", false},
      {"EAN13, a letter", ean13(u"40063813339A"), S, kEAN13Character, "", false},
      {"EAN13, a space", ean13(u"4006381333 3"), S, kEAN13Character, "", false},
      {"EAN13, a full-width digit", ean13(u"\uff1400638133393"), S, kEAN13Character, "", false},
      {"EAN13, an Arabic-Indic digit", ean13(u"\u066400638133393"), S, kEAN13Character, "", false},
      {"EAN13, 32,767 digits", ean13(repeated(u"1", 32767)), S, kEAN13Length, "", false},
      {"EAN13, 32,768 digits", ean13(repeated(u"1", 32768)), S, kEAN13Length, "", false},
      {"EAN13, 100,000 digits", ean13(repeated(u"1", 100000)), S, kEAN13Length, "", false},
      {"EAN13, bar height 455", ean13(u"400638133393", 455), S, none,
       kEANSized + kEAN13Bars + kFrozen, true},
      {"EAN13, bar height 456 overflows", ean13(u"400638133393", 456), S, kOverflow, "", false},
      {"EAN13, bar height -455", ean13(u"400638133393", -455), S, none,
       kEANSized + kEAN13Bars + kFrozen, true},
      {"EAN13, bar height -456 overflows", ean13(u"400638133393", -456), S, kOverflow, "", false},
      {"EAN13, bar height 32,767", ean13(u"400638133393", 32767), S, kOverflow, "", false},
      {"EAN13, bar height zero", ean13(u"400638133393", 0), S, none,
       kEANSized + kEAN13Bars + kFrozen, true},
      {"EAN13, empty surface", ean13(u"400638133393"), SurfaceKind::Nothing, kNotSet, "", false},
      {"EAN13, empty surface, short text", ean13(u"4006"), SurfaceKind::Nothing, kEAN13Length, "",
       false},
      {"EAN8, 6 digits", ean8(u"963850"), S, kEAN8Length, "", false},
      {"EAN8, 8 digits", ean8(u"96385074"), S, kEAN8Length, "", false},
      {"EAN8, 6 characters ending in a letter", ean8(u"96385A"), S, kEAN8Length, "", false},
      {"EAN8, a letter", ean8(u"963850A"), S, kEAN8Character, "", false},
      {"EAN8, 32,768 digits", ean8(repeated(u"1", 32768)), S, kEAN8Length, "", false},
      {"EAN8, bar height 456 overflows", ean8(u"9638507", 456), S, kOverflow, "", false},
      {"EAN8, bar height negative", ean8(u"9638507", -1), S, none, kEANSized + kEAN8Bars + kFrozen,
       true},
      {"EAN8, empty surface", ean8(u"9638507"), SurfaceKind::Nothing, kNotSet, "", false},

      // PDF417: the encoder's refusals come before the surface; any character is encoded.
      {"pdf417, empty text", pdf417(u""), S, kNoData, "", false},
      {"pdf417, 1,822 capital letters", pdf417(repeated(u"A", 1822)), S, kTooLong, "", false},
      {"pdf417, 32,767 characters", pdf417(repeated(u"A", 32767)), S, kOverflow, "", false},
      {"pdf417, 32,768 characters", pdf417(repeated(u"A", 32768)), S, kOverflow, "", false},
      {"pdf417, 100,000 characters", pdf417(repeated(u"A", 100000)), S, kOverflow, "", false},
      {"pdf417, a character outside the code page", pdf417(u"\u03a9"), S, none, kPrinted, false},
      {"pdf417, a lone surrogate", pdf417(u"\xdc00"), S, none, kPrinted, false},
      {"pdf417, empty surface", pdf417(u"ABC"), SurfaceKind::Nothing, kNotSet, "", false},
      {"pdf417, empty surface, empty text", pdf417(u""), SurfaceKind::Nothing, kNoData, "", false},
  };
}

std::string describeError(const std::optional<runtime::Error>& e) {
  return e ? describe(ExpectedError{e->number(), e->source(), e->description()}) : "no error";
}

TEST(BadInput, EveryMethodEndsAsItsDescriptionSays) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.what);
    const SurfaceChoice surface{row.surface, {}};
    Recording screen;
    const CallRecord record = [&] {
      const RecordingScreen recordingScreen(screen, runtime::standardScreen().twipsPerPixelX(),
                                            runtime::standardScreen().twipsPerPixelY());
      return recordCall(Path::Direct, row.call, surface);
    }();
    EXPECT_EQ(describeError(record.error), row.error ? describe(*row.error) : "no error");
    EXPECT_EQ(summary(record.operations), row.operations);
    // A call that ends before the surface is touched has not asked the screen either.
    if (row.operations.empty()) {
      EXPECT_EQ(summary(screen.operations), "");
    }
    EXPECT_EQ(record.pictureSet, row.pictureSet);
    EXPECT_EQ(checkCall(row.call, surface, record), "");
    for (const Path path : {Path::LateBound, Path::FactoryLateBound, Path::CallTable}) {
      EXPECT_EQ(compareRecords(record, recordCall(path, row.call, surface)), "") << pathName(path);
    }
  }
}

// Each method's complete course with its caption on (so that it uses every member it can) and,
// for the bar codes, off, on the stand-in, as its description lists it.
struct FullCourse {
  MethodCall call;
  std::string operations;
};

std::vector<FullCourse> fullCourses() {
  const std::string caption =
      " | call TextWidth | put CurrentX | get CurrentY | put CurrentY | call Print";
  const std::string captionedHeight =
      kSetUp + " | call TextHeight | put Height | get Height | put Height | put Width";
  const std::string eanCaptionedSize = kSetUp +
                                       " | call TextHeight | put Height | get Height | put Height"
                                       " | call TextWidth | put Width | get Width | put Width";
  const std::string groups =
      " | call TextWidth | put CurrentX | put CurrentY | call Print"
      " | call TextWidth | put CurrentX | put CurrentY | call Print";
  MethodCall code39WithCheck = code39(u"AB");
  code39WithCheck.withCheckSum = true;
  // Built one by one: gcc 12 warns falsely (-Wmaybe-uninitialized) on this list as one brace.
  std::vector<FullCourse> out;
  out.push_back({captioned(code128(u"AB")), captionedHeight + lines(57) + caption + kFrozen});
  out.push_back({captioned(code39WithCheck), captionedHeight + lines(64) + caption + kFrozen});
  out.push_back({captioned(code39(u"AB")), captionedHeight + lines(51) + caption + kFrozen});
  out.push_back(
      {captioned(ean13(u"400638133393")),
       eanCaptionedSize +
           " | put CurrentX | call TextHeight | put CurrentY | call Print | call TextWidth" +
           kEAN13Bars + groups + kFrozen});
  out.push_back({captioned(ean8(u"9638507")), eanCaptionedSize + kEAN8Bars + groups + kFrozen});
  out.push_back({pdf417(u"ABC"), kPrinted});
  // Without their captions the bar codes use fewer members: the others are never needed.
  out.push_back({code128(u"AB"), kSized + lines(57) + kFrozen});
  out.push_back({code39(u"AB"), kSized + lines(51) + kFrozen});
  out.push_back({ean13(u"400638133393"), kEANSized + kEAN13Bars + kFrozen});
  out.push_back({ean8(u"9638507"), kEANSized + kEAN8Bars + kFrozen});
  return out;
}

// The members a surface offers, as the drawing-surface contract lists them.
constexpr std::u16string_view kMembers[] = {
    u"Picture",  u"BackColor", u"AutoRedraw", u"ScaleMode", u"Height", u"Width",
    u"CurrentX", u"CurrentY",  u"TextHeight", u"TextWidth", u"Line",   u"Cls",
    u"Font",     u"FontName",  u"FontSize",   u"Image",     u"Print"};

// The operations up to the first that uses `member`, which is where 438 ends the call.
std::string before(const std::string& operations, std::u16string_view member) {
  const std::string name = " " + runtime::toUtf8(member);
  std::string out;
  std::size_t at = 0;
  while (at < operations.size()) {
    std::size_t end = operations.find(" | ", at);
    if (end == std::string::npos) end = operations.size();
    const std::string op = operations.substr(at, end - at);
    const std::size_t count = op.find(" x");
    const std::string bare = op.substr(0, count);
    if (bare.size() >= name.size() &&
        bare.compare(bare.size() - name.size(), name.size(), name) == 0) {
      break;
    }
    out += (out.empty() ? "" : " | ") + op;
    at = end + 3;
  }
  return out;
}

TEST(BadInput, ASurfaceLackingAMemberFailsAtItsFirstUse) {
  for (const FullCourse& course : fullCourses()) {
    const SurfaceChoice complete{SurfaceKind::StandIn, {}};
    const CallRecord full = recordCall(Path::Direct, course.call, complete);
    ASSERT_EQ(summary(full.operations), course.operations) << describe(course.call);
    ASSERT_EQ(checkCall(course.call, complete, full), "");
    for (const std::u16string_view member : kMembers) {
      SCOPED_TRACE(describe(course.call) + " without " + runtime::toUtf8(member));
      const SurfaceChoice without{SurfaceKind::Without, std::u16string(member)};
      const CallRecord record = recordCall(Path::Direct, course.call, without);
      const std::string expected = before(course.operations, member);
      const bool used = expected != course.operations;
      EXPECT_EQ(describeError(record.error),
                used ? describe(ExpectedError::of(RuntimeError::NoSuchMember)) : "no error");
      EXPECT_EQ(summary(record.operations), expected);
      EXPECT_EQ(record.pictureSet, !used && course.call.method != Method::PDF417);
      EXPECT_EQ(checkCall(course.call, without, record), "");
      for (const Path path : {Path::LateBound, Path::FactoryLateBound, Path::CallTable}) {
        EXPECT_EQ(compareRecords(record, recordCall(path, course.call, without)), "")
            << pathName(path);
      }
    }
  }
}

// Bar heights a host hands over late-bound, as Variants the method's parameter type must take:
// Double for Code 128 and Code 39, a 16-bit Integer for EAN, whose conversion overflows first.
TEST(BadInput, LateBoundBarHeightsThatNoParameterHolds) {
  struct Case {
    std::u16string_view method;
    std::u16string_view text;
    double barHeight;
    int error;
  };
  const Case cases[] = {
      {u"Code128", u"AB", kNaN, 6},         {u"Code128", u"AB", kInfinity, 6},
      {u"Code39", u"AB", kNaN, 6},          {u"Code39", u"AB", -kInfinity, 6},
      {u"EAN13", u"400638133393", kNaN, 6}, {u"EAN13", u"400638133393", kInfinity, 6},
      {u"EAN13", u"400638133393", 1e10, 6}, {u"EAN8", u"9638507", 455.5, 6},
      {u"EAN8", u"9638507", 32767.4, 6},    {u"EAN8", u"9638507", 0.5, 0},
  };
  const runtime::ObjectRef barcode = component::createQuenBarcode();
  for (const Case& c : cases) {
    SCOPED_TRACE(runtime::toUtf8(c.method) + " " + std::to_string(c.barHeight));
    Recording recording;
    const runtime::ObjectRef surface = std::make_shared<runtime::RecordingObject>(
        std::make_shared<StandInSurface>(), "surface", recording.listener());
    std::vector<runtime::Variant> args{runtime::Variant(surface), runtime::Variant(c.barHeight),
                                       runtime::Variant(c.text)};
    int error = 0;
    try {
      (void)runtime::invokeByName(barcode, c.method, runtime::Invoke::Call, args);
    } catch (const runtime::Error& e) {
      error = e.number();
      EXPECT_EQ(e.description(), u"Overflow");
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(recording.operations.empty(), c.error != 0);
  }
}

}  // namespace
}  // namespace halvorin::testing
