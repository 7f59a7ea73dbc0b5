#include "support/stand_in_surface.h"

#include <charconv>

#include "halvorin/runtime/screen.h"
#include "halvorin/runtime/text.h"

namespace halvorin::testing {

using runtime::Variant;

StandInSurface::StandInSurface(double textWidth, double textHeight)
    : textWidth_(textWidth), textHeight_(textHeight) {
  runtime::DispId id = 1;
  const auto ignore = [](const Variant&) {};
  addProperty(
      u"Picture", id++, [this] { return Variant(picture); }, {},
      [this](const Variant& v) { picture = v.toObject(); });
  addProperty(u"BackColor", id++, {}, ignore);
  addProperty(u"AutoRedraw", id++, {}, ignore);
  addProperty(u"ScaleMode", id++, {}, ignore);
  addProperty(u"Font", id++, {}, {}, [](const Variant& v) { (void)v.toObject(); });
  addProperty(u"FontName", id++, {}, ignore);
  addProperty(u"FontSize", id++, {}, ignore);
  addProperty(
      u"Height", id++, [this] { return Variant(heightValue); },
      [this](const Variant& v) { heightValue = v.toDouble(); });
  addProperty(
      u"Width", id++, [this] { return Variant(widthValue); },
      [this](const Variant& v) { widthValue = v.toDouble(); });
  addProperty(
      u"CurrentX", id++, [this] { return Variant(currentX); },
      [this](const Variant& v) { currentX = v.toDouble(); });
  addProperty(
      u"CurrentY", id++, [this] { return Variant(currentY); },
      [this](const Variant& v) { currentY = v.toDouble(); });
  addMethod(u"TextHeight", id++, [this](std::span<Variant>) { return Variant(textHeight_); });
  addMethod(u"TextWidth", id++, [this](std::span<Variant>) { return Variant(textWidth_); });
  addMethod(u"Line", id++, [this](std::span<Variant> args) {
    expectArguments(args, 6);
    currentX = args[3].toDouble();
    currentY = args[4].toDouble();
    ++lines;
    return Variant();
  });
  addMethod(u"Cls", id++, [this](std::span<Variant>) {
    currentX = currentY = 0;
    return Variant();
  });
  addProperty(u"Image", id++,
              [] { return Variant(runtime::ObjectRef(std::make_shared<StandInImage>())); });
  addMethod(u"Print", id++, [this](std::span<Variant> args) {
    expectArguments(args, 1);
    printed.push_back(args[0].toString());
    return Variant();
  });
}

namespace {

std::string describeValue(const Variant& v) {
  // Built by appending: gcc 12 warns falsely (-Wrestrict) on chains of string additions.
  std::string out(runtime::typeName(v.type()));
  switch (v.type()) {
    case runtime::VarType::Integer:
    case runtime::VarType::Long:
      out.append(":").append(std::to_string(v.toLong()));
      break;
    case runtime::VarType::Single:
    case runtime::VarType::Double: {
      char buf[64];
      const auto r = std::to_chars(buf, buf + sizeof buf, v.toDouble());
      out.append(":").append(buf, r.ptr);
      break;
    }
    case runtime::VarType::String:
      out.append(":").append(runtime::toUtf8(v.as<std::u16string>()));
      break;
    case runtime::VarType::Boolean:
      out.append(v.as<bool>() ? ":True" : ":False");
      break;
    case runtime::VarType::Object:
      out.append(v.as<runtime::ObjectRef>() ? ":object" : ":Nothing");
      break;
    default:
      break;
  }
  return out;
}

}  // namespace

std::string describe(const runtime::Operation& op) {
  std::string out(runtime::invokeName(op.kind));
  out.append(" ").append(runtime::toUtf8(op.member));
  for (const Variant& a : op.args) out.append(" ").append(describeValue(a));
  if (op.result) out.append(" -> ").append(describeValue(*op.result));
  return out;
}

std::vector<std::string> Recording::describe() const {
  std::vector<std::string> out;
  for (const auto& op : operations) out.push_back(testing::describe(op));
  return out;
}

RecordingScreen::RecordingScreen(Recording& recording, float twipsX, float twipsY)
    : savedX_(runtime::standardScreen().twipsPerPixelX()),
      savedY_(runtime::standardScreen().twipsPerPixelY()) {
  runtime::standardScreen().setTwipsPerPixel(twipsX, twipsY);
  runtime::ObjectRef standard(runtime::ObjectRef{}, &runtime::standardScreen());
  runtime::setScreen(
      std::make_shared<runtime::RecordingObject>(standard, "screen", recording.listener()));
}

RecordingScreen::~RecordingScreen() {
  runtime::setScreen(nullptr);
  runtime::standardScreen().setTwipsPerPixel(savedX_, savedY_);
}

}  // namespace halvorin::testing
