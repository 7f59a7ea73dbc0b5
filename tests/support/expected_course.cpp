#include "support/expected_course.h"

#include <cmath>
#include <limits>

#include "halvorin/runtime/screen.h"
#include "halvorin/runtime/text.h"

namespace halvorin::testing {
namespace {

using runtime::Invoke;
using runtime::RuntimeError;

constexpr std::size_t kLongestText = 32767;  // a length taken as a 16-bit count
constexpr std::int32_t kLastColumn = 32767;  // the largest 16-bit module column
constexpr std::int32_t kFirstColumnBefore = 5;

// Builds the operations, stopping at the first error.
class Course {
 public:
  void op(Invoke kind, std::u16string_view member) {
    if (!course_.error) course_.operations.push_back({kind, member});
  }
  void fail(RuntimeError error) { failWith(ExpectedError::of(error)); }
  void failWith(ExpectedError error) {
    if (!course_.error) course_.error = std::move(error);
  }
  bool failed() const { return course_.error.has_value(); }
  ExpectedCourse& result() { return course_; }

  // The set-up every bar-drawn method makes first.
  void prepareSurface() {
    op(Invoke::PutRef, u"Picture");
    op(Invoke::Put, u"BackColor");
    op(Invoke::Put, u"AutoRedraw");
    op(Invoke::Put, u"ScaleMode");
  }
  // Height := pixels in twips, then read back and 10 twips added.
  void setHeight(bool caption, double barHeight) {
    if (caption) op(Invoke::Call, u"TextHeight");
    // Only a bar height near the largest double makes the product infinite; the text height of
    // a few pixels cannot change that.
    const double twips = (caption ? barHeight + 5 : barHeight) * twipsY();
    if (!std::isfinite(twips)) return fail(RuntimeError::Overflow);
    op(Invoke::Put, u"Height");
    op(Invoke::Get, u"Height");
    op(Invoke::Put, u"Height");
  }
  // One Line call per module, with the 16-bit column count of the module loop.
  void lines(std::int32_t count) {
    for (std::int32_t i = 0; i < count && !failed(); ++i) line();
  }
  void line() {
    if (++column_ > kLastColumn) return fail(RuntimeError::Overflow);
    op(Invoke::Call, u"Line");
  }
  void caption() {
    op(Invoke::Call, u"TextWidth");
    op(Invoke::Put, u"CurrentX");
    op(Invoke::Get, u"CurrentY");
    op(Invoke::Put, u"CurrentY");
    op(Invoke::Call, u"Print");
  }
  void freezePicture() {
    op(Invoke::Get, u"Image");
    op(Invoke::PutRef, u"Picture");
  }

  static double twipsY() { return runtime::standardScreen().twipsPerPixelY(); }

 private:
  ExpectedCourse course_;
  std::int32_t column_ = kFirstColumnBefore;
};

// Code 128: the values of code sets B and C as the encoding rules give them, or an overflow.
struct Code128Values {
  std::vector<int> values;
  bool overflow = false;
};

Code128Values code128Values(std::u16string_view text) {
  Code128Values out;
  auto& v = out.values;
  int current = 0;
  const auto setB = [&](char16_t c) {
    if (current != 104 && current != 100) v.push_back(current = current ? 100 : 104);
    v.push_back(c >= 32 && c <= 126 ? c - 32 : -1);
  };
  const auto setC = [&](int pair) {
    if (current != 105 && current != 99) v.push_back(current = current ? 99 : 105);
    v.push_back(pair);
  };
  int pendingDigit = -1;
  for (const char16_t c : text) {
    if (c >= u'0' && c <= u'9') {
      if (pendingDigit < 0) {
        pendingDigit = c - u'0';
      } else {
        setC(pendingDigit * 10 + (c - u'0'));
        pendingDigit = -1;
      }
    } else {
      if (pendingDigit >= 0) setB(static_cast<char16_t>(u'0' + pendingDigit));
      setB(c);
      pendingDigit = -1;
    }
  }
  if (pendingDigit >= 0) setB(static_cast<char16_t>(u'0' + pendingDigit));
  if (v.empty()) v.push_back(105);
  // Positions after the start are 16-bit; the sum is 32-bit and overflow-tested at every step.
  if (v.size() > 32768) {
    out.overflow = true;
    return out;
  }
  std::int64_t sum = v[0];
  for (std::size_t i = 1; i < v.size(); ++i) {
    sum += static_cast<std::int64_t>(v[i]) * static_cast<std::int64_t>(i);
    if (sum > std::numeric_limits<std::int32_t>::max() ||
        sum < std::numeric_limits<std::int32_t>::min()) {
      out.overflow = true;
      return out;
    }
  }
  v.push_back(static_cast<int>(sum % 103));
  v.push_back(106);
  v.push_back(107);
  return out;
}

ExpectedCourse code128Course(const MethodCall& c) {
  Course course;
  const double barHeight = c.barHeight * 72.0;
  if (!std::isfinite(barHeight)) course.fail(RuntimeError::Overflow);
  if (c.text.size() > kLongestText) course.fail(RuntimeError::Overflow);
  if (course.failed()) return std::move(course.result());
  const Code128Values encoded = code128Values(c.text);
  if (encoded.overflow) {
    course.fail(RuntimeError::Overflow);
    return std::move(course.result());
  }
  course.result().symbolValues = encoded.values.size();
  course.prepareSurface();
  course.setHeight(c.hasCaption, barHeight);
  course.op(Invoke::Put, u"Width");
  if (encoded.values.size() > 32767) course.fail(RuntimeError::Overflow);
  for (const int v : encoded.values) {
    if (v < 0 || v > 107) course.fail(RuntimeError::SubscriptOutOfRange);
    course.lines(v == 107 ? 2 : 11);
  }
  if (c.hasCaption) course.caption();
  course.freezePicture();
  return std::move(course.result());
}

constexpr std::u16string_view kCode39Set = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";

ExpectedCourse code39Course(const MethodCall& c) {
  Course course;
  const double barHeight = std::nearbyint(c.barHeight * 72.0);
  if (!(barHeight >= std::numeric_limits<std::int32_t>::min() &&
        barHeight <= std::numeric_limits<std::int32_t>::max())) {
    course.fail(RuntimeError::Overflow);
    return std::move(course.result());
  }
  const std::u16string data = withoutAsterisks(c.text);
  if (data.size() > kLongestText) {
    course.fail(RuntimeError::Overflow);
    return std::move(course.result());
  }
  std::int32_t sum = 0;
  for (const char16_t ch : data) {
    const std::size_t value = kCode39Set.find(ch);
    if (value == std::u16string_view::npos) {
      course.failWith(ExpectedError::object(u"Bar 39", u"An Invalid Character Found in Bar Text"));
      return std::move(course.result());
    }
    sum += static_cast<std::int32_t>(value);
  }
  if (sum > 32767) {
    course.fail(RuntimeError::Overflow);
    return std::move(course.result());
  }
  const std::size_t valueCount = data.size() + (c.withCheckSum ? 3 : 2);
  course.result().symbolValues = valueCount;
  course.prepareSurface();
  course.setHeight(c.hasCaption, barHeight);
  course.op(Invoke::Put, u"Width");
  if (valueCount > 32767) course.fail(RuntimeError::Overflow);
  for (std::size_t i = 0; i < valueCount && !course.failed(); ++i) {
    course.lines(i == 0 ? 12 : 13);  // a gap column before every value but the first
  }
  if (c.hasCaption) course.caption();
  course.freezePicture();
  return std::move(course.result());
}

ExpectedCourse eanCourse(const MethodCall& c) {
  Course course;
  const bool ean13 = c.method == Method::EAN13;
  const std::u16string_view kind = ean13 ? u"EAN13" : u"EAN8";
  const std::int32_t barHeight = std::int32_t{c.eanBarHeight} * 72;
  if (barHeight < -32768 || barHeight > 32767) {
    course.fail(RuntimeError::Overflow);
    return std::move(course.result());
  }
  if (c.text.size() != (ean13 ? 12u : 7u)) {
    course.failWith(ExpectedError::object(
        kind, ean13 ? u"Should be 12 Digit Numbers" : u"Should be 7 Digit Numbers"));
    return std::move(course.result());
  }
  for (const char16_t ch : c.text) {
    if (ch < u'0' || ch > u'9') {
      course.failWith(ExpectedError::object(kind, u"An Invalid Character Found in Bar Text"));
      return std::move(course.result());
    }
  }
  course.prepareSurface();
  if (c.hasCaption) course.op(Invoke::Call, u"TextHeight");
  course.op(Invoke::Put, u"Height");
  course.op(Invoke::Get, u"Height");
  course.op(Invoke::Put, u"Height");
  course.op(Invoke::Call, u"TextWidth");
  course.op(Invoke::Put, u"Width");
  course.op(Invoke::Get, u"Width");
  course.op(Invoke::Put, u"Width");
  if (ean13 && c.hasCaption) {  // the leading digit, left of the start guard
    course.op(Invoke::Put, u"CurrentX");
    course.op(Invoke::Call, u"TextHeight");
    course.op(Invoke::Put, u"CurrentY");
    course.op(Invoke::Call, u"Print");
    course.op(Invoke::Call, u"TextWidth");
  }
  course.lines(3);
  course.op(Invoke::Get, u"CurrentX");
  course.lines(ean13 ? 89 : 61);  // to the end of the check digit
  course.op(Invoke::Get, u"CurrentX");
  course.lines(3);
  if (c.hasCaption) {
    for (int group = 0; group < 2; ++group) {
      course.op(Invoke::Call, u"TextWidth");
      course.op(Invoke::Put, u"CurrentX");
      course.op(Invoke::Put, u"CurrentY");
      course.op(Invoke::Call, u"Print");
    }
  }
  course.freezePicture();
  return std::move(course.result());
}

ExpectedCourse pdf417Course(const MethodCall& c) {
  Course course;
  if (c.text.empty()) {
    course.failWith(ExpectedError::object(u"PDF417", u"No Data Found in Bar Text"));
    return std::move(course.result());
  }
  // A codeword holds at least a third of a character, so 300 characters always fit; the 16-bit
  // counters hold any text below 5,000 characters (a text value per character at most three).
  course.result().mayBeTooLong = c.text.size() > 300;
  course.result().mayOverflow = c.text.size() >= 5000;
  course.op(Invoke::Put, u"FontName");
  course.op(Invoke::Put, u"FontSize");
  course.op(Invoke::Call, u"TextWidth");
  course.op(Invoke::Put, u"Width");
  course.op(Invoke::Call, u"TextHeight");
  course.op(Invoke::Put, u"Height");
  course.op(Invoke::Call, u"Cls");
  course.op(Invoke::Put, u"CurrentY");
  course.op(Invoke::Call, u"Print");
  return std::move(course.result());
}

}  // namespace

ExpectedError ExpectedError::of(runtime::RuntimeError error) {
  return {static_cast<std::int32_t>(error), std::u16string(runtime::kLibrarySource),
          std::u16string(runtime::describe(error))};
}

ExpectedError ExpectedError::object(std::u16string_view source, std::u16string_view description) {
  return {runtime::kObjectError, std::u16string(source), std::u16string(description)};
}

std::string describe(const ExpectedError& error) {
  std::string out = std::to_string(error.number);
  out.append(" (").append(runtime::toUtf8(error.source)).append(") ");
  out.append(runtime::toUtf8(error.description));
  return out;
}

std::u16string withoutAsterisks(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text) {
    if (c != u'*') out.push_back(c);
  }
  return out;
}

ExpectedCourse expectedCourse(const MethodCall& call) {
  switch (call.method) {
    case Method::Code128:
      return code128Course(call);
    case Method::Code39:
      return code39Course(call);
    case Method::EAN13:
    case Method::EAN8:
      return eanCourse(call);
    case Method::PDF417:
      return pdf417Course(call);
  }
  return {};
}

}  // namespace halvorin::testing
