#include "halvorin/picturebox/picture_box.h"

#include <array>
#include <cstdint>
#include <typeinfo>

#include "halvorin/runtime/error.h"
#include "picturebox/module_lane.h"
#include "picturebox/picture_box_state.h"
#include "text/font_catalog.h"

namespace halvorin::picturebox {
namespace {

using runtime::Invoke;
using runtime::RuntimeError;
using runtime::Variant;

bool isRead(Invoke kind) noexcept { return kind == Invoke::Get || kind == Invoke::Call; }

// Calls use(text) with the text of an argument: read where it lies when it holds a String (a
// glyph string may be thousands of characters, measured twice and printed once).
template <typename Use>
auto withText(const Variant& argument, Use&& use) {
  const Variant& value = argument.target();
  if (value.type() == runtime::VarType::String) {
    return use(std::u16string_view(value.as<std::u16string>()));
  }
  const std::u16string text = value.toString();
  return use(std::u16string_view(text));
}

// How a member is called. A property is read by a get (or a call without arguments) and written
// by a put or a put by reference, each with one argument; a read-only property is only read; a
// method is called by a call or a get, as the platform's callers may ask either way, with its
// number of arguments. Anything else a member does not take raises 438; a wrong number of
// arguments, 450.
enum class Shape : std::uint8_t { Property, ReadOnly, Method };

struct Member {
  std::u16string_view name;
  Shape shape;
  std::uint8_t arguments;                                 // a method's
  Variant (*read)(PictureBoxState&, std::span<Variant>);  // a property's get, a method's call
  void (*write)(PictureBoxState&, const Variant&);        // a property's put and put by reference
};

using State = PictureBoxState;

// Every member of the box, once: its id is its place here, counted from 1.
constexpr std::array kMembers{
    Member{u"Width", Shape::Property, 0,
           [](State& s, std::span<Variant>) { return Variant(s.widthTwips); },
           [](State& s, const Variant& v) { s.resize(v.toDouble(), s.heightTwips); }},
    Member{u"Height", Shape::Property, 0,
           [](State& s, std::span<Variant>) { return Variant(s.heightTwips); },
           [](State& s, const Variant& v) { s.resize(s.widthTwips, v.toDouble()); }},
    Member{u"ScaleMode", Shape::Property, 0,
           [](State& s, std::span<Variant>) { return Variant(s.scaleMode); },
           [](State& s, const Variant& v) { s.setScaleMode(v.toInteger()); }},
    Member{u"BackColor", Shape::Property, 0,
           [](State& s, std::span<Variant>) { return Variant(s.backColor); },
           [](State& s, const Variant& v) { s.setBackColor(v); }},
    Member{u"ForeColor", Shape::Property, 0,
           [](State& s, std::span<Variant>) { return Variant(s.foreColor); },
           [](State& s, const Variant& v) { s.setForeColor(v); }},
    Member{u"AutoRedraw", Shape::Property, 0,
           [](State& s, std::span<Variant>) { return Variant(s.autoRedraw); },
           [](State& s, const Variant& v) { s.autoRedraw = v.toBoolean(); }},
    Member{u"Picture", Shape::Property, 0,
           [](State& s, std::span<Variant>) {
             return s.picture ? Variant(runtime::ObjectRef(s.picture)) : Variant::nothing();
           },
           [](State& s, const Variant& v) { s.setPicture(v); }},
    Member{u"Image", Shape::ReadOnly, 0,
           [](State& s, std::span<Variant>) { return Variant(runtime::ObjectRef(s.snapshot())); },
           nullptr},
    Member{u"Line", Shape::Method, 6,
           [](State& s, std::span<Variant> args) {
             s.drawLine(args);
             return Variant();
           },
           nullptr},
    Member{u"Cls", Shape::Method, 0,
           [](State& s, std::span<Variant>) {
             s.cls();
             return Variant();
           },
           nullptr},
    Member{u"CurrentX", Shape::Property, 0,
           [](State& s, std::span<Variant>) { return Variant(s.currentX); },
           [](State& s, const Variant& v) { s.setCurrentX(v); }},
    Member{u"CurrentY", Shape::Property, 0,
           [](State& s, std::span<Variant>) { return Variant(s.currentY); },
           [](State& s, const Variant& v) { s.setCurrentY(v); }},
    Member{u"Font", Shape::Property, 0, [](State& s, std::span<Variant>) { return s.font(); },
           [](State& s, const Variant& v) { s.setFontFromObject(v.toObject()); }},
    Member{u"FontName", Shape::Property, 0,
           [](State& s, std::span<Variant>) { return Variant(s.fontName()); },
           [](State& s, const Variant& v) { s.setFontName(v); }},
    Member{u"FontSize", Shape::Property, 0,
           [](State& s, std::span<Variant>) { return Variant(s.fontPoints); },
           [](State& s, const Variant& v) { s.setFontSize(v); }},
    Member{u"TextWidth", Shape::Method, 1,
           [](State& s, std::span<Variant> args) {
             return withText(args[0],
                             [&](std::u16string_view text) { return Variant(s.textWidth(text)); });
           },
           nullptr},
    Member{u"TextHeight", Shape::Method, 1,
           [](State& s, std::span<Variant> args) {
             return withText(args[0],
                             [&](std::u16string_view text) { return Variant(s.textHeight(text)); });
           },
           nullptr},
    Member{u"Print", Shape::Method, 1,
           [](State& s, std::span<Variant> args) {
             withText(args[0], [&](std::u16string_view text) { s.print(text); });
             return Variant();
           },
           nullptr},
};

constexpr runtime::DispId idOf(std::u16string_view name) {
  for (std::size_t i = 0; i < kMembers.size(); ++i) {
    if (kMembers[i].name == name) return static_cast<runtime::DispId>(i + 1);
  }
  throw "no such member";  // at compile time: a name not in the table
}

constexpr runtime::DispId kLine = idOf(u"Line");
constexpr runtime::DispId kCurrentX = idOf(u"CurrentX");
constexpr runtime::DispId kCurrentY = idOf(u"CurrentY");

// A name as a key for a first look: its length, first and last letters folded.
constexpr std::uint64_t nameKey(std::u16string_view name) noexcept {
  const auto folded = [](char16_t c) {
    return std::uint64_t{c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c};
  };
  if (name.empty()) return 0;
  return std::uint64_t{name.size()} << 32 | folded(name.front()) << 16 | folded(name.back());
}

constexpr auto kNameKeys = [] {
  std::array<std::uint64_t, kMembers.size()> keys{};
  for (std::size_t i = 0; i < kMembers.size(); ++i) keys[i] = nameKey(kMembers[i].name);
  return keys;
}();

// A member called as its shape allows, or the runtime's error.
Variant invokeMember(State& s, runtime::DispId id, Invoke kind, std::span<Variant> args) {
  if (id < 1 || id > static_cast<runtime::DispId>(kMembers.size())) {
    runtime::raise(RuntimeError::NoSuchMember);
  }
  const Member& member = kMembers[static_cast<std::size_t>(id - 1)];
  if (member.shape == Shape::Property && !isRead(kind)) {
    if (args.size() != 1) runtime::raise(RuntimeError::WrongNumberOfArguments);
    member.write(s, args[0]);
    return Variant();
  }
  if (!isRead(kind)) runtime::raise(RuntimeError::NoSuchMember);
  if (args.size() != member.arguments) runtime::raise(RuntimeError::WrongNumberOfArguments);
  return member.read(s, args);
}

// Every call but the next module of a storing run (out of line, so that the store needs no
// frame of its own).
[[gnu::noinline]] Variant invokeOtherwise(State& s, runtime::DispId id, Invoke kind,
                                          std::span<Variant> args) {
  if (id == kLine && s.run.storeWithOtherEnds(kind, args, s.raster)) return Variant();
  if ((id == kCurrentX || id == kCurrentY) && s.run.isStoring() && args.empty() && isRead(kind)) {
    // A read of the print position changes nothing on the surface: it is read from the run,
    // which goes on.
    return Variant(id == kCurrentX ? static_cast<double>(s.run.lastColumn())
                                   : s.run.bottomPixels());
  }
  s.endRun();
  // The run's last line is the last call's: a call of anything else forgets it.
  if (id != kLine || !isRead(kind)) s.run.forgetLine();
  return invokeMember(s, id, kind, args);
}

}  // namespace

struct PictureBoxInside {
  // The module run of a box itself: a class derived from the box may answer Line otherwise.
  static ModuleRun* runOf(runtime::Dispatch& object) noexcept {
    if (typeid(object) != typeid(PictureBox)) return nullptr;
    return &static_cast<PictureBox&>(object).state_->run;
  }
};

PictureBox::PictureBox() : PictureBox(PictureBoxOptions{}) {}

PictureBox::PictureBox(const PictureBoxOptions& options)
    : state_(std::make_unique<PictureBoxState>(options)) {
  moduleRunFinder.store(&PictureBoxInside::runOf, std::memory_order_release);
}

PictureBox::~PictureBox() = default;

void PictureBox::reset(const PictureBoxOptions& options) {
  // Emptied in place: its painters keep their memory for the next drawing, and the state stays
  // where a surface on the box found its run.
  state_->clear(options);
}

runtime::DispId PictureBox::memberId(std::u16string_view name) {
  // Names that differ in length, first or last letter are passed over on their keys.
  const std::uint64_t key = nameKey(name);
  for (std::size_t i = 0; i < kMembers.size(); ++i) {
    if (kNameKeys[i] == key && runtime::sameMemberName(kMembers[i].name, name)) {
      return static_cast<runtime::DispId>(i + 1);
    }
  }
  runtime::raise(RuntimeError::NoSuchMember);
}

runtime::Variant PictureBox::invoke(runtime::DispId id, runtime::Invoke kind,
                                    std::span<runtime::Variant> args) {
  // Line is the one call made for every module: the next module of a run is one store.
  if (id == kLine && state_->run.store(kind, args)) [[likely]] {
    return Variant();
  }
  return invokeOtherwise(*state_, id, kind, args);
}

int PictureBox::pixelWidth() const { return state_->pixelWidth; }
int PictureBox::pixelHeight() const { return state_->pixelHeight; }
const PictureBoxOptions& PictureBox::options() const { return state_->options; }
std::shared_ptr<Picture> PictureBox::snapshot() const {
  state_->endRun();  // the picture shares the rows the run would write
  return state_->drawing();
}
std::shared_ptr<Picture> PictureBox::picture() const { return state_->picture; }

bool fontFamilyAvailable(std::u16string_view family) {
  return findFontFamily(family, false) != nullptr;
}

void prepareForPixelDrawing(PictureBox& box) {
  const runtime::ObjectRef self(runtime::ObjectRef{}, &box);  // not owning: the caller holds it
  runtime::putProperty(self, u"ScaleMode", std::int16_t{3});
  runtime::putProperty(self, u"AutoRedraw", true);
  runtime::putProperty(self, u"BackColor", std::int32_t{0xFFFFFF});
}

}  // namespace halvorin::picturebox
