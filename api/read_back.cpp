#include "api/read_back.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

#include "api/messages.h"
#include "api/read_back_module.h"
#include "halvorin/image/picture.h"
#include "halvorin/runtime/text.h"
#include "image/pixel_budget.h"
#include "image/pixel_rows.h"
#include "runtime/codepage.h"
#include "runtime/library_module.h"
#include "symbologies/code39/code39_state.h"
#include "symbologies/code39/code39_tables.h"
#include "symbologies/code39/encode_code39.h"
#include "symbologies/code39/validate_code39.h"
#include "symbologies/gs1/check_digit.h"

namespace halvorin::api {
namespace {

// What the Code 39 module encodes of the text between its start and stop characters: the data
// characters and, when asked for, the check character, in the module's own character set.
std::string code39Reading(std::u16string_view text, bool checkCharacter) {
  code39::Code39State state;
  code39::BuildCode39Table(state);
  state.DataText = text;
  state.WithCheckSum = checkCharacter;
  code39::ValidateCode39Text(state);
  code39::EncodeCode39(state);
  std::string reading;
  for (std::size_t i = 1; i + 1 < state.SymbolValues.size(); ++i) {
    reading += static_cast<char>(state.CharSet39[static_cast<std::size_t>(state.SymbolValues[i])]);
  }
  return reading;
}

constexpr int kLeastPdf417Height = 40;

// The rows from the first with ink to the last, both counted; 0 for none.
int inkHeight(const std::vector<std::uint8_t>& grey, int w, int h) {
  const auto inked = [&](int y) {
    const auto row = grey.begin() + static_cast<std::ptrdiff_t>(y) * w;
    return std::any_of(row, row + w, [](std::uint8_t v) { return v < 128; });
  };
  int top = 0;
  while (top < h && !inked(top)) ++top;
  if (top == h) return 0;
  int bottom = h - 1;
  while (!inked(bottom)) --bottom;
  return bottom - top + 1;
}

int formatsOf(Symbology symbology) {
  switch (symbology) {
    case Symbology::Code128:
    case Symbology::GS1_128:
    case Symbology::SSCC18:
      return HALVORIN_READ_CODE128;
    case Symbology::Code39:
      return HALVORIN_READ_CODE39;
    case Symbology::EAN13:
      return HALVORIN_READ_EAN13;
    case Symbology::EAN8:
      return HALVORIN_READ_EAN8;
    case Symbology::PDF417:
      return HALVORIN_READ_PDF417;
    case Symbology::UPCA:
      return HALVORIN_READ_UPCA;
    case Symbology::UPCE:
      return HALVORIN_READ_UPCE;
    case Symbology::ISBN:
      return HALVORIN_READ_EAN13;
    case Symbology::ITF14:
      return HALVORIN_READ_ITF;
  }
  return 0;
}

// The read-back module, loaded the first time a symbol is verified.
const HalvorinReadBackModule& readBackModule() {
  static const runtime::LoadedModule loaded = runtime::loadLibraryModule<HalvorinReadBackModule>(
      HALVORIN_READ_BACK_FILE, HALVORIN_READ_BACK_ENTRY, HALVORIN_READ_BACK_ABI,
      "Reading symbols back (verify)");
  try {
    return runtime::tableOf<HalvorinReadBackModule>(loaded);
  } catch (const runtime::ModuleUnavailable& e) {
    throw facadeError(e, e.detail());
  }
}

// What the module reads, part by part. Nothing may be thrown through its C code: running out of
// memory is kept, and thrown again once the module has returned.
struct Reading {
  std::string text;
  std::string bytes;
  std::string identifier;
  bool outOfMemory = false;

  static int take(void* closure, int part, const char* data, std::size_t length) noexcept {
    auto& reading = *static_cast<Reading*>(closure);
    try {
      std::string& into = part == HALVORIN_READ_TEXT    ? reading.text
                          : part == HALVORIN_READ_BYTES ? reading.bytes
                                                        : reading.identifier;
      into.assign(data, length);
      return 0;
    } catch (const std::bad_alloc&) {
      reading.outOfMemory = true;
      return 1;
    }
  }
};

}  // namespace

std::string expectedReading(Symbology symbology, std::u16string_view text, bool checkCharacter) {
  switch (symbology) {
    case Symbology::Code39:
      return code39Reading(text, checkCharacter);
    case Symbology::EAN13:
    case Symbology::EAN8: {
      const std::string digits = runtime::toUtf8(text);
      return digits + symbologies::gs1::mod10CheckDigit(digits);
    }
    case Symbology::PDF417: {
      // The code page's characters as written ("?" for the others), as a reader shows them.
      std::u16string drawn;
      for (const char c : runtime::toAnsi(text)) {
        drawn += runtime::fromAnsiCode(static_cast<std::uint8_t>(c));
      }
      return runtime::toUtf8(drawn);
    }
    default:
      break;
  }
  return runtime::toUtf8(text);
}

bool canReadBack() noexcept {
#ifdef HALVORIN_HAVE_ZXING
  return true;
#else
  return false;
#endif
}

namespace {

std::optional<std::string> decode(const picturebox::Picture& picture, Symbology symbology,
                                  bool bytes, bool addOn) {
  const HalvorinReadBackModule& module = readBackModule();
  const int w = picture.width();
  const int h = picture.height();
  const std::size_t area = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // The grey image and about as much again for the decoder's own, from the process's budget.
  const picturebox::PixelReservation reserved(2 * area);
  std::vector<std::uint8_t> grey(area);
  // Row by row from the bands: the picture is never made whole in colour.
  const picturebox::PictureRows& rows = picture.rows();
  for (std::size_t b = 0; b < rows.bands().size(); ++b) {
    const std::uint32_t* row = rows.bands()[b].row.data();
    std::uint8_t* first = grey.data() + static_cast<std::size_t>(rows.bands()[b].top) * w;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t rgb = row[x];
      first[x] = static_cast<std::uint8_t>(
          (((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3);
    }
    for (int y = rows.bands()[b].top + 1; y < rows.bottomOf(b); ++y) {
      std::copy_n(first, w, grey.data() + static_cast<std::size_t>(y) * w);
    }
  }
  // zxing-cpp's PDF417 detector looks for no symbol under 10 pixels high (three rows of one
  // module at three pixels are 9), however much white is around it: a low symbol is read with
  // each pixel made k x k, which keeps its proportions.
  int width = w, height = h;
  const int symbolHeight = symbology == Symbology::PDF417 ? inkHeight(grey, w, h) : 0;
  if (symbolHeight > 0 && symbolHeight < kLeastPdf417Height) {
    const int k = (kLeastPdf417Height + symbolHeight - 1) / symbolHeight;
    std::vector<std::uint8_t> large(area * static_cast<std::size_t>(k) *
                                    static_cast<std::size_t>(k));
    for (int y = 0; y < h * k; ++y) {
      for (int x = 0; x < w * k; ++x) {
        large[static_cast<std::size_t>(y) * static_cast<std::size_t>(w * k) +
              static_cast<std::size_t>(x)] =
            grey[static_cast<std::size_t>(y / k) * static_cast<std::size_t>(w) +
                 static_cast<std::size_t>(x / k)];
      }
    }
    grey = std::move(large);
    width = w * k;
    height = h * k;
  }
  HalvorinReadRequest request{grey.data(), width, height, formatsOf(symbology), 0, 0};
  // Bytes without an ECI are ISO/IEC 8859-1, as the standard has it (unset, zxing-cpp guesses).
  if (symbology == Symbology::PDF417) request.latin1 = 1;
  if (addOn) request.requireAddOn = 1;
  if ((addOn && symbology == Symbology::EAN13) || symbology == Symbology::ISBN) {
    request.formats = HALVORIN_READ_EAN13 | HALVORIN_READ_UPCA;
  }
  Reading reading;
  const int status = module.read(&request, &Reading::take, &reading);
  if (reading.outOfMemory || status == HALVORIN_READ_NO_MEMORY) throw std::bad_alloc();
  if (status != HALVORIN_READ_FOUND) return std::nullopt;
  if (bytes) return std::move(reading.bytes);
  if (symbology == Symbology::GS1_128 || symbology == Symbology::SSCC18) {
    return reading.identifier + reading.text;
  }
  return std::move(reading.text);
}

}  // namespace

std::optional<std::string> readBack(const picturebox::Picture& picture, Symbology symbology,
                                    bool bytes) {
  return decode(picture, symbology, bytes, false);
}

std::optional<std::string> readBackLinear(const picturebox::Picture& picture, Symbology symbology,
                                          bool addOn, const std::string& expected) {
  std::optional<std::string> read = decode(picture, symbology, false, addOn);
  if (!read) return read;
  // The EAN-13 of a leading 0 is the UPC-A of the other twelve digits.
  const std::size_t digits = std::min(read->find(' '), read->size());
  const std::size_t wanted = std::min(expected.find(' '), expected.size());
  if (wanted == 13 && digits == 12 && expected.front() == '0') return "0" + *read;
  if (wanted == 12 && digits == 13 && read->front() == '0') return read->substr(1);
  return read;
}

}  // namespace halvorin::api
