#include "support/call_check.h"

#include <cmath>
#include <functional>
#include <memory>

#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/screen.h"
#include "halvorin/runtime/text.h"
#include "runtime/codepage.h"
#include "support/bar_reader.h"
#include "support/expected_course.h"
#include "support/pdf417_decompaction.h"
#include "support/stand_in_surface.h"
#include "support/surface_without.h"
#include "symbologies/pdf417/glyph_reader.h"

namespace halvorin::testing {
namespace {

using runtime::Invoke;
using runtime::Operation;
using runtime::Variant;

std::string utf8(std::u16string_view text) { return runtime::toUtf8(text); }

std::string describe(const ExpectedOperation& op) {
  return std::string(runtime::invokeName(op.kind)) + " " + utf8(op.member);
}

std::string describeError(const std::optional<runtime::Error>& e) {
  if (!e) return "no error";
  return "error " + describe(ExpectedError{e->number(), e->source(), e->description()});
}

std::string describeError(const std::optional<ExpectedError>& e) {
  return e ? "error " + describe(*e) : "no error";
}

bool sameError(const std::optional<runtime::Error>& got, const std::optional<ExpectedError>& want) {
  if (got.has_value() != want.has_value()) return false;
  return !got || (got->number() == want->number && got->source() == want->source &&
                  got->description() == want->description);
}

double twipsX() { return runtime::standardScreen().twipsPerPixelX(); }

// The picture box's size rule: the outer size in twips gives whole pixels, up to its caps.
class BoxSize {
 public:
  // The error writing `twips` to one side raises, if any.
  std::optional<ExpectedError> write(bool height, double twips) {
    double& side = height ? heightTwips_ : widthTwips_;
    const auto pixels = [](double t, float perPixel) -> std::optional<std::int64_t> {
      const double exact = t / perPixel;
      if (!(exact < static_cast<double>(picturebox::kMaxSide) + 1)) return std::nullopt;
      const auto rounded = static_cast<std::int64_t>(std::nearbyint(exact));
      if (rounded > picturebox::kMaxSide) return std::nullopt;
      return rounded;
    };
    if (!std::isfinite(twips) || twips < 0) {
      return ExpectedError::of(runtime::RuntimeError::InvalidPropertyValue);
    }
    const double w = height ? widthTwips_ : twips;
    const double h = height ? twips : heightTwips_;
    const auto pw = pixels(w, runtime::standardScreen().twipsPerPixelX());
    const auto ph = pixels(h, runtime::standardScreen().twipsPerPixelY());
    if (!pw || !ph || *pw * *ph > picturebox::kMaxPixels) {
      return ExpectedError::of(runtime::RuntimeError::OutOfMemory);
    }
    side = twips;
    return std::nullopt;
  }

 private:
  double widthTwips_ = 0;
  double heightTwips_ = 0;
};

// The course a call must take on this surface: the surface's own refusals cut it short.
void applySurface(const SurfaceChoice& surface, const CallRecord& record, ExpectedCourse& course) {
  auto& ops = course.operations;
  switch (surface.kind) {
    case SurfaceKind::StandIn:
      return;
    case SurfaceKind::Nothing:
      if (!ops.empty()) {
        ops.clear();
        course.error = ExpectedError::of(runtime::RuntimeError::ObjectNotSet);
      }
      return;
    case SurfaceKind::Without:
      for (std::size_t i = 0; i < ops.size(); ++i) {
        if (runtime::sameMemberName(ops[i].member, surface.lackingMember)) {
          ops.resize(i);
          course.error = ExpectedError::of(runtime::RuntimeError::NoSuchMember);
          return;
        }
      }
      return;
    case SurfaceKind::PictureBox: {
      BoxSize box;
      for (std::size_t i = 0; i < ops.size() && i < record.operations.size(); ++i) {
        const bool height = ops[i].member == u"Height";
        if (ops[i].kind != Invoke::Put || (!height && ops[i].member != u"Width")) continue;
        if (record.operations[i].member != ops[i].member || record.operations[i].args.size() != 1) {
          return;  // the comparison of the operations reports it
        }
        if (auto refused = box.write(height, record.operations[i].args[0].toDouble())) {
          ops.resize(i + 1);  // the refused write is made, and recorded
          course.error = std::move(refused);
          return;
        }
      }
      return;
    }
  }
}

std::vector<const Operation*> operationsOf(const CallRecord& record, std::u16string_view member,
                                           Invoke kind) {
  std::vector<const Operation*> out;
  for (const Operation& op : record.operations) {
    if (op.member == member && op.kind == kind) out.push_back(&op);
  }
  return out;
}

std::vector<std::u16string> printed(const CallRecord& record) {
  std::vector<std::u16string> out;
  for (const Operation* op : operationsOf(record, u"Print", Invoke::Call)) {
    out.push_back(op->args.at(0).toString());
  }
  return out;
}

// The Line calls as module columns: each must be one vertical line at the next column, from
// `top` to its bottom, black or white.
struct LineLayout {
  double firstColumn;
  double top;
  std::function<double(std::size_t)> bottom;  // by module index
};

std::string readModules(const CallRecord& record, const LineLayout& layout, Modules& modules) {
  for (const Operation* op : operationsOf(record, u"Line", Invoke::Call)) {
    const std::size_t i = modules.size();
    const auto& a = op->args;
    if (a.size() != 6) return "a Line call with " + std::to_string(a.size()) + " arguments";
    const double x = layout.firstColumn + static_cast<double>(i);
    const double colour = a[5].toDouble();
    if (a[0].toDouble() != 6 || a[1].toDouble() != x || a[3].toDouble() != x ||
        a[2].toDouble() != layout.top || a[4].toDouble() != layout.bottom(i) ||
        (colour != 0 && colour != 0xFFFFFF)) {
      return "line " + std::to_string(i) + " is " + testing::describe(*op);
    }
    modules.push_back(colour == 0);
  }
  return {};
}

std::string expectValue(const CallRecord& record, std::u16string_view member, std::size_t nth,
                        double value) {
  const auto ops = operationsOf(record, member, Invoke::Put);
  if (ops.size() <= nth) return "no write " + std::to_string(nth + 1) + " of " + utf8(member);
  const double got = ops[nth]->args.at(0).toDouble();
  if (got != value) {
    return utf8(member) + " is " + std::to_string(got) + ", not " + std::to_string(value);
  }
  return {};
}

std::string expectPrinted(const CallRecord& record, const std::vector<std::u16string>& want) {
  const auto got = printed(record);
  if (got == want) return {};
  std::string out = "printed";
  for (const auto& t : got) out += " \"" + utf8(t) + "\"";
  out += " instead of";
  for (const auto& t : want) out += " \"" + utf8(t) + "\"";
  return out;
}

std::string checkCode128Drawing(const MethodCall& c, const CallRecord& record,
                                const ExpectedCourse& course, bool complete) {
  const double bottom = c.barHeight * 72.0;
  Modules modules;
  if (auto fault = readModules(record, {6, 5, [&](std::size_t) { return bottom; }}, modules);
      !fault.empty()) {
    return fault;
  }
  if (!complete) return {};
  std::string why;
  const auto text = readCode128(modules, why);
  if (!text) return "the bars are no Code 128 symbol: " + why;
  if (*text != c.text) return "the bars hold \"" + utf8(*text) + "\"";
  const double columns = 11.0 * static_cast<double>(course.symbolValues) + 8;
  if (auto fault = expectValue(record, u"Width", 0, twipsX() * columns); !fault.empty()) {
    return fault;
  }
  return expectPrinted(record, c.hasCaption ? std::vector{c.text} : std::vector<std::u16string>{});
}

std::string checkCode39Drawing(const MethodCall& c, const CallRecord& record,
                               const ExpectedCourse& course, bool complete) {
  const double bottom = std::nearbyint(c.barHeight * 72.0);
  Modules modules;
  if (auto fault = readModules(record, {6, 5, [&](std::size_t) { return bottom; }}, modules);
      !fault.empty()) {
    return fault;
  }
  if (!complete) return {};
  std::string why;
  const auto text = readCode39(modules, c.withCheckSum, why);
  const std::u16string data = withoutAsterisks(c.text);
  if (!text) return "the bars are no Code 39 symbol: " + why;
  if (*text != data) return "the bars hold \"" + utf8(*text) + "\"";
  const double columns = 13.0 * static_cast<double>(course.symbolValues) - 1 + 12;
  if (auto fault = expectValue(record, u"Width", 0, twipsX() * columns); !fault.empty()) {
    return fault;
  }
  return expectPrinted(record, c.hasCaption ? std::vector{data} : std::vector<std::u16string>{});
}

std::string checkEANDrawing(const MethodCall& c, const CallRecord& record, bool complete) {
  const bool ean13 = c.method == Method::EAN13;
  const double barHeight = c.eanBarHeight * 72.0;
  double firstColumn = 12;
  if (ean13 && c.hasCaption) {
    // The symbol moves right by the leading digit's width and one pixel.
    const auto widths = operationsOf(record, u"TextWidth", Invoke::Call);
    if (widths.size() < 2 || !widths[1]->result) return complete ? "no leading digit" : "";
    firstColumn = std::nearbyint(11 + widths[1]->result->toDouble() + 1) + 1;
  }
  const std::size_t half = ean13 ? 6 : 4;
  const auto guard = [&](std::size_t i) {
    const std::size_t centre = 3 + 7 * half;
    return i < 3 || (i >= centre && i < centre + 5) || i >= centre + 5 + 7 * half;
  };
  Modules modules;
  if (auto fault = readModules(
          record, {firstColumn, 10, [&](std::size_t i) { return barHeight + (guard(i) ? 5 : 0); }},
          modules);
      !fault.empty()) {
    return fault;
  }
  if (!complete) return {};
  std::string why;
  const auto digits = readEAN(modules, why);
  if (!digits) return "the bars are no EAN symbol: " + why;
  if (digits->size() != c.text.size() + 1 || digits->substr(0, c.text.size()) != c.text) {
    return "the bars hold \"" + utf8(*digits) + "\"";
  }
  if (!c.hasCaption) return expectPrinted(record, {});
  if (ean13) {
    return expectPrinted(record, {digits->substr(0, 1), digits->substr(1, 6), digits->substr(7)});
  }
  return expectPrinted(record, {digits->substr(0, 4), digits->substr(4)});
}

std::string checkPdf417Drawing(const MethodCall& c, const CallRecord& record) {
  const auto names = operationsOf(record, u"FontName", Invoke::Put);
  const auto sizes = operationsOf(record, u"FontSize", Invoke::Put);
  if (names.at(0)->args.at(0).toString() != u"Code PDF417") return "the font is not Code PDF417";
  if (sizes.at(0)->args.at(0).toDouble() != 20) return "the font size is not 20";
  if (auto fault = expectValue(record, u"CurrentY", 0, 5); !fault.empty()) return fault;
  const auto widths = operationsOf(record, u"TextWidth", Invoke::Call);
  if (!widths.at(0)->result) return "TextWidth gave nothing";
  if (auto fault = expectValue(record, u"Width", 0,
                               (widths[0]->result->toDouble() + 10) *
                                   static_cast<double>(runtime::standardScreen().twipsPerPixelX()));
      !fault.empty()) {
    return fault;
  }
  const auto glyphs = printed(record);
  const pdf417::test::SymbolReading symbol = pdf417::test::readSymbol(glyphs.at(0));
  if (!symbol.fault.empty()) return "the printed symbol does not read: " + symbol.fault;
  std::string why;
  const auto bytes = decompactPdf417(symbol.data, why);
  if (!bytes) return "the symbol's data codewords do not decompact: " + why;
  if (*bytes != runtime::toAnsi(c.text)) return "the symbol holds other bytes than the text's";
  return {};
}

std::string describeOperations(const std::vector<Operation>& ops, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < ops.size() && i < from + 3; ++i) {
    out += "\n  " + testing::describe(ops[i]);
  }
  return out;
}

}  // namespace

CallRecord recordCall(Path path, const MethodCall& call, const SurfaceChoice& surface) {
  CallRecord record;
  Recording recording;
  std::shared_ptr<StandInSurface> standIn;
  std::shared_ptr<picturebox::PictureBox> box;
  runtime::ObjectRef inner;
  switch (surface.kind) {
    case SurfaceKind::StandIn:
      inner = standIn = std::make_shared<StandInSurface>();
      break;
    case SurfaceKind::PictureBox:
      inner = box = std::make_shared<picturebox::PictureBox>();
      // pdf417 draws in the scale it finds; hosts set the box up for pixels first.
      if (call.method == Method::PDF417) picturebox::prepareForPixelDrawing(*box);
      break;
    case SurfaceKind::Nothing:
      break;
    case SurfaceKind::Without:
      standIn = std::make_shared<StandInSurface>();
      inner = std::make_shared<SurfaceWithout>(standIn, surface.lackingMember);
      break;
  }
  runtime::ObjectRef recorded;
  if (inner)
    recorded = std::make_shared<runtime::RecordingObject>(inner, "surface", recording.listener());
  try {
    makeCall(path, call, recorded);
  } catch (const runtime::Error& e) {
    record.error = e;
  }
  record.operations = std::move(recording.operations);
  record.pictureSet = (standIn && standIn->picture) || (box && box->picture());
  return record;
}

std::string checkCall(const MethodCall& call, const SurfaceChoice& surface,
                      const CallRecord& record) {
  ExpectedCourse course = expectedCourse(call);
  if (call.method == Method::PDF417 && record.operations.empty() && record.error) {
    // Only the encoder knows whether a long text fits; these are its two refusals.
    const auto& e = *record.error;
    if (course.mayBeTooLong &&
        sameError(e, ExpectedError::object(u"PDF417", u"Bar Text Too Long for a PDF417 Symbol"))) {
      return {};
    }
    if (course.mayOverflow && sameError(e, ExpectedError::of(runtime::RuntimeError::Overflow))) {
      return {};
    }
  }
  applySurface(surface, record, course);

  const auto& ops = course.operations;
  for (std::size_t i = 0; i < ops.size() || i < record.operations.size(); ++i) {
    if (i >= ops.size()) {
      return "operation " + std::to_string(i) +
             " should not have been made:" + describeOperations(record.operations, i);
    }
    if (i >= record.operations.size()) {
      return "operation " + std::to_string(i) + " (" + describe(ops[i]) +
             ") is missing; the call ended with " + describeError(record.error);
    }
    const Operation& got = record.operations[i];
    if (got.kind != ops[i].kind || got.member != ops[i].member) {
      return "operation " + std::to_string(i) + " is " + testing::describe(got) + ", not " +
             describe(ops[i]);
    }
  }
  if (!sameError(record.error, course.error)) {
    return "the call ended with " + describeError(record.error) + " instead of " +
           describeError(course.error);
  }
  const bool complete = !course.error;
  const bool barCode = call.method != Method::PDF417;
  if (record.pictureSet != (complete && barCode)) {
    return record.pictureSet ? "the Picture is set after a failed call" : "the Picture is not set";
  }
  switch (call.method) {
    case Method::Code128:
      return checkCode128Drawing(call, record, course, complete);
    case Method::Code39:
      return checkCode39Drawing(call, record, course, complete);
    case Method::EAN13:
    case Method::EAN8:
      return checkEANDrawing(call, record, complete);
    case Method::PDF417:
      return complete ? checkPdf417Drawing(call, record) : std::string();
  }
  return {};
}

std::string compareRecords(const CallRecord& a, const CallRecord& b) {
  if (a.error.has_value() != b.error.has_value() ||
      (a.error &&
       (a.error->number() != b.error->number() || a.error->source() != b.error->source() ||
        a.error->description() != b.error->description()))) {
    return describeError(a.error) + " against " + describeError(b.error);
  }
  for (std::size_t i = 0; i < a.operations.size() || i < b.operations.size(); ++i) {
    const std::string x = i < a.operations.size() ? testing::describe(a.operations[i]) : "nothing";
    const std::string y = i < b.operations.size() ? testing::describe(b.operations[i]) : "nothing";
    if (x != y) return "operation " + std::to_string(i) + ": " + x + " against " + y;
  }
  if (a.pictureSet != b.pictureSet) return "one sets the Picture, the other does not";
  return {};
}

std::string describe(const MethodCall& call) {
  std::string out = utf8(methodName(call.method)) + "(";
  if (call.method == Method::EAN13 || call.method == Method::EAN8) {
    out += std::to_string(call.eanBarHeight) + ", ";
  } else if (call.method != Method::PDF417) {
    out += std::to_string(call.barHeight) + ", ";
  }
  std::string text = utf8(call.text);
  if (text.size() > 40)
    text = text.substr(0, 40) + "... (" + std::to_string(call.text.size()) + ")";
  out += "\"" + text + "\"";
  if (call.method == Method::Code39 && call.withCheckSum) out += ", check";
  if (call.hasCaption && call.method != Method::PDF417) out += ", caption";
  return out + ")";
}

}  // namespace halvorin::testing
