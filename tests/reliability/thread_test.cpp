// Sixteen threads at once, each with its own surfaces, make 10,000 calls each across all five
// methods and all four ways of calling; every result (the operations made on the surface, as a
// digest, the pixels when the surface is the picture box, and the error if any) must be the one
// the same call gave on this thread beforehand. Module state is per thread and nothing is
// shared without a lock, so ThreadSanitizer must find no race either.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/error.h"
#include "runtime/recording_object.h"
#include "support/method_call.h"
#include "support/stand_in_surface.h"
#include "support/surface_without.h"

namespace halvorin::testing {
namespace {

constexpr int kThreads = 16;
constexpr int kCallsPerThread = 10000;

// FNV-1a, 64 bits: enough to tell two recordings apart.
class Digest {
 public:
  void add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001b3u;
  }
  template <typename T>
  void add(const T& value) {
    add(&value, sizeof value);
  }
  void add(std::u16string_view text) {
    add(text.size());
    add(text.data(), text.size() * sizeof(char16_t));
  }
  void add(const runtime::Variant& v) {
    add(v.type());
    switch (v.type()) {
      case runtime::VarType::Integer:
      case runtime::VarType::Long:
      case runtime::VarType::Single:
      case runtime::VarType::Double:
        add(std::bit_cast<std::uint64_t>(v.toDouble()));
        break;
      case runtime::VarType::String:
        add(std::u16string_view(v.as<std::u16string>()));
        break;
      case runtime::VarType::Boolean:
        add(v.as<bool>());
        break;
      case runtime::VarType::Object:
        add(v.as<runtime::ObjectRef>() != nullptr);
        break;
      default:
        break;
    }
  }
  void add(const runtime::Operation& op) {
    add(op.kind);
    add(std::u16string_view(op.member));
    for (const auto& a : op.args) add(a);
    if (op.result) add(*op.result);
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325u;
};

enum class Surface { StandIn, PictureBox, Nothing, WithoutPrint };

struct Job {
  MethodCall call;
  Surface surface;
};

struct Result {
  std::uint64_t operations = 0;
  std::uint64_t pixels = 0;
  std::int32_t error = 0;
  std::u16string source;
  std::u16string description;
  bool operator==(const Result&) const = default;
};

Result run(const Job& job, Path path) {
  Digest ops;
  std::shared_ptr<picturebox::PictureBox> box;
  runtime::ObjectRef inner;
  switch (job.surface) {
    case Surface::StandIn:
      inner = std::make_shared<StandInSurface>();
      break;
    case Surface::PictureBox:
      inner = box = std::make_shared<picturebox::PictureBox>();
      if (job.call.method == Method::PDF417) picturebox::prepareForPixelDrawing(*box);
      break;
    case Surface::Nothing:
      break;
    case Surface::WithoutPrint:
      inner = std::make_shared<SurfaceWithout>(std::make_shared<StandInSurface>(), u"Print");
      break;
  }
  runtime::ObjectRef surface;
  if (inner) {
    surface = std::make_shared<runtime::RecordingObject>(
        inner, "surface", [&ops](const runtime::Operation& op) { ops.add(op); });
  }
  Result result;
  try {
    makeCall(path, job.call, surface);
  } catch (const runtime::Error& e) {
    result.error = e.number();
    result.source = e.source();
    result.description = e.description();
  }
  result.operations = ops.value();
  if (box) {
    Digest pixels;
    const auto picture = box->snapshot();
    for (const std::uint32_t p : picture->pixels()) pixels.add(p);
    pixels.add(box->picture() != nullptr);
    result.pixels = pixels.value();
  }
  return result;
}

std::vector<Job> jobs() {
  const auto call = [](Method m, std::u16string text, bool caption = false, bool check = false,
                       double barHeight = 0.5, std::int16_t eanBarHeight = 1) {
    return MethodCall{m, barHeight, eanBarHeight, std::move(text), check, caption};
  };
  const auto S = Surface::StandIn;
  const auto P = Surface::PictureBox;
  std::vector<Job> out;
  for (const bool caption : {false, true}) {
    out.push_back({call(Method::Code128, u"AB12cd", caption), S});
    out.push_back({call(Method::Code128, u"1234567890", caption), S});
    out.push_back({call(Method::Code128, u"Print thousands of labels", caption, false, 0.75), S});
    out.push_back({call(Method::Code39, u"CODE39", caption, true), S});
    out.push_back({call(Method::Code39, u"*HALVORIN-1.0*", caption, false, 0.3125), S});
    out.push_back({call(Method::EAN13, u"400638133393", caption), S});
    out.push_back({call(Method::EAN13, u"000000000000", caption, false, 1, 2), S});
    out.push_back({call(Method::EAN8, u"9638507", caption), S});
  }
  // Texts of different lengths at the full bar height, each module's own state apart.
  out.push_back({call(Method::Code128, u"ABCDEFGHIJ", true, false, 1), S});
  out.push_back({call(Method::Code128, u"12", true, false, 1), S});
  out.push_back({call(Method::Code39, u"*ABCDEFGHIJ*", true, true, 1), S});
  out.push_back({call(Method::Code39, u"*1*", true, false, 1), S});
  out.push_back({call(Method::PDF417, u"ABC"), S});
  out.push_back({call(Method::PDF417, u"Seat 14C, gate 3, 12345678 \u00e9\u00e9"), S});
  out.push_back({call(Method::PDF417, u"Halvorin"), S});
  // Errors before the surface, at a missing surface, at a missing member, and in the middle.
  out.push_back({call(Method::Code128, u"A\tB"), S});
  out.push_back({call(Method::Code39, u"lower case"), S});
  out.push_back({call(Method::EAN13, u"40063813339"), S});
  out.push_back({call(Method::EAN8, u"963850A"), S});
  out.push_back({call(Method::EAN8, u"9638507", false, false, 1, 456), S});
  out.push_back({call(Method::PDF417, u""), S});
  out.push_back({call(Method::Code39, u"ABC"), Surface::Nothing});
  out.push_back({call(Method::Code128, u"AB", true), Surface::WithoutPrint});
  out.push_back({call(Method::PDF417, u"ABC"), Surface::WithoutPrint});
  // The picture box for some: its pixels must match too.
  out.push_back({call(Method::Code128, u"AB12cd", true), P});
  out.push_back({call(Method::Code39, u"CODE39", true, true), P});
  out.push_back({call(Method::EAN13, u"400638133393", true), P});
  out.push_back({call(Method::EAN8, u"9638507", true), P});
  out.push_back({call(Method::PDF417, u"Halvorin"), P});
  return out;
}

constexpr Path kPaths[] = {Path::Direct, Path::LateBound, Path::FactoryLateBound, Path::CallTable};

TEST(Threads, EveryCallOnSixteenThreadsGivesWhatItGaveOnOne) {
  const std::vector<Job> all = jobs();
  // Most calls go to the stand-in: the picture box calls are one in sixteen.
  std::vector<std::size_t> standIn, pictureBox;
  std::vector<Result> expected;
  for (std::size_t i = 0; i < all.size(); ++i) {
    (all[i].surface == Surface::PictureBox ? pictureBox : standIn).push_back(i);
    expected.push_back(run(all[i], Path::Direct));
  }
  // No two calls give the same result, so a result that strayed to another call would show.
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) ASSERT_NE(expected[i], expected[j]) << i << " " << j;
  }

  std::atomic<int> ready{0};
  std::atomic<int> mismatches{0};
  std::mutex firstMismatchLock;
  std::string firstMismatch;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      while (ready < kThreads) std::this_thread::yield();  // start together
      std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(t);
      for (int n = 0; n < kCallsPerThread; ++n) {
        state ^= state << 13;  // xorshift: each thread its own order of calls
        state ^= state >> 17;
        state ^= state << 5;
        const auto& pool = state % 16 == 0 ? pictureBox : standIn;
        const std::size_t job = pool[(state >> 4) % pool.size()];
        const Path path = kPaths[(state >> 12) % 4];
        if (run(all[job], path) != expected[job]) {
          if (mismatches++ == 0) {
            std::lock_guard lock(firstMismatchLock);
            firstMismatch = "thread " + std::to_string(t) + ", call " + std::to_string(n) +
                            ", job " + std::to_string(job) + " " + std::string(pathName(path));
          }
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0) << firstMismatch;
}

}  // namespace
}  // namespace halvorin::testing
