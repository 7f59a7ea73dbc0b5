// Helpers for driving a picture box the way hosts and the library do: by member name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/dispatch.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/screen.h"

namespace halvorin::picturebox::testing {

using runtime::Variant;

// A picture box reached only through late-bound calls.
class Box {
 public:
  Box() : box_(std::make_shared<PictureBox>()) {}
  explicit Box(const PictureBoxOptions& options) : box_(std::make_shared<PictureBox>(options)) {}

  PictureBox& box() { return *box_; }
  runtime::ObjectRef object() const { return box_; }

  Variant get(std::u16string_view member) { return runtime::getProperty(box_, member); }
  void put(std::u16string_view member, Variant value) {
    runtime::putProperty(box_, member, std::move(value));
  }
  void putRef(std::u16string_view member, runtime::ObjectRef value) {
    runtime::putRefProperty(box_, member, std::move(value));
  }
  Variant call(std::u16string_view member, std::initializer_list<Variant> args = {}) {
    return runtime::callMethod(box_, member, args);
  }

  // A box in pixels, of the given size at the screen's current factors, white.
  void sizePixels(int width, int height) {
    const auto& screen = runtime::standardScreen();
    put(u"ScaleMode", std::int16_t{3});
    put(u"Width", static_cast<double>(width) * screen.twipsPerPixelX());
    put(u"Height", static_cast<double>(height) * screen.twipsPerPixelY());
  }
  void line(double x1, double y1, double x2, double y2, std::int32_t colour = 0) {
    call(u"Line", {std::int16_t{6}, x1, y1, x2, y2, colour});
  }
  void printAt(double x, double y, std::u16string_view text) {
    put(u"CurrentX", x);
    put(u"CurrentY", y);
    call(u"Print", {Variant(text)});
  }
  std::uint32_t pixel(int x, int y) { return box_->snapshot()->pixel(x, y); }

  // The drawing as text rows, '#' where the pixel is `ink`, '.' elsewhere.
  std::vector<std::string> art(std::uint32_t ink = 0x000000) {
    const auto picture = box_->snapshot();
    std::vector<std::string> rows;
    for (int y = 0; y < picture->height(); ++y) {
      std::string row;
      for (int x = 0; x < picture->width(); ++x) row += picture->pixel(x, y) == ink ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

 private:
  std::shared_ptr<PictureBox> box_;
};

// Sets the standard screen's twips per pixel for one test and puts the default back.
class ScreenFactors {
 public:
  ScreenFactors(float x, float y) { runtime::standardScreen().setTwipsPerPixel(x, y); }
  ~ScreenFactors() { runtime::standardScreen().setTwipsPerPixel(15.0f, 15.0f); }
  ScreenFactors(const ScreenFactors&) = delete;
  ScreenFactors& operator=(const ScreenFactors&) = delete;
};

// The number of the runtime error that `action` raises, or 0 when it raises none.
inline std::int32_t errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const runtime::Error& error) {
    return error.number();
  }
  return 0;
}

inline constexpr std::int32_t kOutOfMemory = 7;
inline constexpr std::int32_t kInvalidPropertyValue = 380;
inline constexpr std::int32_t kInvalidProcedureCall = 5;
inline constexpr std::int32_t kOverflow = 6;
inline constexpr std::int32_t kNoSuchMember = 438;
inline constexpr std::int32_t kWrongArgumentCount = 450;

}  // namespace halvorin::picturebox::testing
