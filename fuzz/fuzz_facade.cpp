// Feeds whole requests to the facade: every symbology with every option (resolution and scale,
// or the module in millimetres at a printer's resolution, bar height, quiet zone, caption with
// its font and size, add-ons, bearer bars, the check character, PDF417's level, columns, rows,
// row height and encoding), mostly within what users ask for and with texts the symbology takes,
// sometimes with anything. A draw either refuses with the library's error (a number, a source and
// a description) or gives an image; an image with no legibility warning must read back with
// zxing-cpp, looking for every symbology at once as a scanner does, as the symbology and the text
// worked out here from the request (not from the library). Now and then its PNG must hold the
// very pixels of the image, and its SVG must be made. Anything else stops the fuzzer with the
// request.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <sstream>
#include <string>

#include "halvorin/halvorin.h"
#include "readers.h"

namespace {

using namespace halvorin;
using testing::Reading;

// What was asked, kept as text for the message of a fault.
struct Request {
  Symbology symbology = Symbology::Code128;
  std::string text;
  std::optional<std::string> bytes;  // drawPdf417's bytes instead of a text
  Options options;
  std::optional<std::string> captionFont;
  std::string addOn;
  // What a scanner must read, worked out from the request; none where only the symbology is
  // known (a text made of anything in GS1-128, whose reading the AI table decides).
  std::optional<Reading> expected;
  // The code page's symbol of a character a reader shows otherwise without an ECI (its codes 0x80
  // to 0x9F, the euro sign among them), which verify refuses as it should: it reads back as
  // `expected`, not as written.
  bool showsOtherwise = false;
};

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (const unsigned char c : s) {
    if (c < 0x20 || c == '"' || c == '\\' || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string describe(const Request& r) {
  const Options& o = r.options;
  std::ostringstream out;
  out.precision(17);
  out << nameOf(r.symbology) << " " << (r.bytes ? "bytes " + quoted(*r.bytes) : quoted(r.text));
  out << "\n  dpi " << o.dpi << ", scale " << o.scale;
  if (o.xDimension) out << ", X " << *o.xDimension << " mm at " << o.printerDpi << " dpi";
  if (o.barHeight) out << ", bar height " << *o.barHeight << " in";
  out << ", quiet zone "
      << (o.quietZone.kind() == QuietZone::Kind::Standard ? std::string("standard")
          : o.quietZone.kind() == QuietZone::Kind::None
              ? std::string("none")
              : std::to_string(o.quietZone.count()) + " modules");
  if (o.caption) out << ", caption";
  if (o.captionFont) out << ", font " << quoted(o.captionFont);
  if (o.captionPoints) out << ", " << *o.captionPoints << " pt";
  if (o.checkCharacter) out << ", check character";
  if (o.addOn) out << ", add-on " << quoted(o.addOn);
  if (!o.bearerFrame) out << ", bearer bars only";
  if (o.verify) out << ", verify";
  if (o.strict) out << ", strict";
  if (r.symbology == Symbology::PDF417) {
    out << "\n  encoding " << static_cast<int>(o.encoding);
    if (o.level) out << ", level " << *o.level;
    if (o.columns) out << ", columns " << *o.columns;
    if (o.rows) out << ", rows " << *o.rows;
    if (o.rowHeight) out << ", row height " << *o.rowHeight;
    if (o.eci) out << ", ECI " << *o.eci;
  }
  if (r.expected) out << "\n  expected " << *r.expected;
  return out.str();
}

// With HALVORIN_FUZZ_VERBOSE set in the environment, one line per input: what became of it (to
// see what a corpus reaches).
void show(const Request& r, const char* outcome) {
  static const bool verbose = std::getenv("HALVORIN_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "%s: %s\n", outcome, describe(r).c_str());
}

[[noreturn]] void fault(const std::string& what, const Request& request) {
  std::fprintf(stderr, "fault: %s\nrequest: %s\n", what.c_str(), describe(request).c_str());
  std::abort();
}

// --- Texts the symbologies take, and what a scanner reads of them ---------------------------

char digit(FuzzedDataProvider& in) {
  return static_cast<char>('0' + in.ConsumeIntegral<std::uint8_t>() % 10);
}

std::string digits(FuzzedDataProvider& in, std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += digit(in);
  return s;
}

// The GS1 check digit (EAN, UPC, ITF-14, SSCC): weights 3 and 1 from the right.
char mod10(const std::string& s) {
  int sum = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    sum += (s[s.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

constexpr std::string_view kCode39Set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr std::string_view kCode128Set =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz"
    "{|}~";

std::string from(FuzzedDataProvider& in, std::string_view set, std::size_t least,
                 std::size_t most) {
  std::string s;
  const auto count = in.ConsumeIntegralInRange(least, most);
  for (std::size_t i = 0; i < count; ++i) {
    // Digits in runs now and then, for Code 128's set C.
    if (in.ConsumeIntegral<std::uint8_t>() < 64) {
      s += digit(in);
    } else {
      s += set[in.ConsumeIntegralInRange<std::size_t>(0, set.size() - 1)];
    }
  }
  return s;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// code page 1252's characters at 0x80 to 0x9F (0 where it has none).
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code page's byte for a character, or none.
std::optional<std::uint8_t> cp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] == c && c != 0) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

// A PDF417 text as characters: mostly ASCII, some Latin-1, some of code page 1252's own, some
// beyond it, now and then control characters. No C1 controls (U+0080 to U+009F): what the code
// page makes of those is the platform's choice, not something to work out here.
std::u32string pdf417Characters(FuzzedDataProvider& in, std::size_t most) {
  std::u32string s;
  const auto count = in.ConsumeIntegralInRange<std::size_t>(0, most);
  for (std::size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
    char32_t c;
    if (kind < 150) {
      c = in.ConsumeIntegralInRange<char32_t>(0x20, 0x7E);
    } else if (kind < 190) {
      c = static_cast<char32_t>(digit(in));
    } else if (kind < 215) {
      c = in.ConsumeIntegralInRange<char32_t>(0xA0, 0xFF);
    } else if (kind < 230) {
      do {
        c = kCp1252High[in.ConsumeIntegralInRange(0, 31)];
      } while (c == 0 && in.remaining_bytes() > 0);
      if (c == 0) c = 0x20AC;
    } else if (kind < 240) {
      c = in.ConsumeIntegralInRange<char32_t>(0, 0x1F);
    } else {
      c = in.ConsumeIntegralInRange<char32_t>(0x100, 0x10FFFF);
      if (c >= 0xD800 && c <= 0xDFFF) c = 0x6771;  // no surrogates in UTF-8
    }
    s += c;
  }
  return s;
}

std::string utf8Of(const std::u32string& s) {
  std::string out;
  for (const char32_t c : s) appendUtf8(out, c);
  return out;
}

// What a scanner shows of the code page's symbol: each byte as ISO/IEC 8859-1, since the symbol
// carries no ECI; "?" for a character outside the code page. The component takes its text as
// UTF-16 code units, each converted on its own: a character beyond U+FFFF is two of them, neither
// in the code page, and becomes "??".
std::string codePageReading(const std::u32string& s) {
  std::string out;
  for (const char32_t c : s) {
    if (c > 0xFFFF) out += '?';
    appendUtf8(out, cp1252(c).value_or('?'));
  }
  return out;
}

// The eleven digits of the UPC-A number that UPC-E's six stand for, after its number system.
std::string expandUpcE(const std::string& six) {
  const char last = six[5];
  if (last <= '2') return six.substr(0, 2) + last + "0000" + six.substr(2, 3);
  if (last == '3') return six.substr(0, 3) + "00000" + six.substr(3, 2);
  if (last == '4') return six.substr(0, 4) + "00000" + six.substr(4, 1);
  return six.substr(0, 5) + "0000" + last;
}

char isbn10Check(const std::string& nine) {
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += (nine[static_cast<std::size_t>(i)] - '0') * (10 - i);
  const int check = (11 - sum % 11) % 11;
  return check == 10 ? 'X' : static_cast<char>('0' + check);
}

// Hyphens between some of the digits, as people write ISBNs.
std::string hyphenated(FuzzedDataProvider& in, const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && i + 1 < digits.size() && in.ConsumeIntegral<std::uint8_t>() < 40) out += '-';
    out += digits[i];
  }
  return out;
}

// GS1 element strings from a few AIs whose rules are known here: fixed lengths, check digits,
// dates. What a scanner reads: "]C1", each AI and its data, a group separator after a field of
// variable length that is not the last.
std::string gs1Text(FuzzedDataProvider& in, std::string& reading) {
  const bool square = in.ConsumeBool();
  std::string text;
  reading = "]C1";
  const int count = in.ConsumeIntegralInRange(1, 3);
  for (int i = 0; i < count; ++i) {
    std::string ai, data;
    bool variable = false;
    switch (in.ConsumeIntegralInRange(0, 5)) {
      case 0:
        ai = "01";
        data = digits(in, 13);
        data += mod10(data);
        break;
      case 1:
        ai = "00";
        data = digits(in, 17);
        data += mod10(data);
        break;
      case 2:
      case 3:
        ai = in.ConsumeBool() ? "10" : "21";
        data = from(in, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-./", 1, 20);
        variable = true;
        break;
      case 4: {
        ai = "17";
        const int month = in.ConsumeIntegralInRange(1, 12);
        const int day = in.ConsumeIntegralInRange(1, 28);
        char date[8];
        std::snprintf(date, sizeof date, "%02d%02d%02d", in.ConsumeIntegralInRange(0, 99), month,
                      day);
        data = date;
        break;
      }
      default:
        ai = "37";
        data = digits(in, in.ConsumeIntegralInRange<std::size_t>(1, 8));
        variable = true;
        break;
    }
    text += (square ? "[" : "(") + ai + (square ? "]" : ")") + data;
    reading += ai + data;
    if (variable && i + 1 < count) reading += '\x1D';
  }
  return text;
}

// A text the symbology takes, and what a scanner reads of it.
void validText(FuzzedDataProvider& in, Request& r) {
  std::string read;
  std::string format;
  switch (r.symbology) {
    case Symbology::Code128:
      r.text = from(in, kCode128Set, 1, 40);
      read = r.text;
      format = "Code128";
      break;
    case Symbology::Code39: {
      const std::string data = from(in, kCode39Set, 1, 24);
      r.text = in.ConsumeBool() ? "*" + data + "*" : data;
      read = data;
      if (r.options.checkCharacter) {
        int sum = 0;
        for (const char c : data) sum += static_cast<int>(kCode39Set.find(c));
        read += kCode39Set[static_cast<std::size_t>(sum % 43)];
      }
      format = "Code39";
      break;
    }
    case Symbology::EAN13:
    case Symbology::EAN8: {
      const bool ean13 = r.symbology == Symbology::EAN13;
      const std::string data = digits(in, ean13 ? 12 : 7);
      read = data + mod10(data);
      r.text = in.ConsumeBool() ? read : data;
      format = ean13 ? "EAN-13" : "EAN-8";
      // zxing-cpp, looking for UPC-A too, reports an EAN-13 of a leading 0 as the UPC-A of the
      // other twelve digits: the same bars, which scanners report either way.
      if (ean13 && read.front() == '0') {
        read.erase(0, 1);
        format = "UPC-A";
      }
      break;
    }
    case Symbology::UPCA: {
      const std::string data = digits(in, 11);
      read = data + mod10(data);
      r.text = in.ConsumeBool() ? read : data;
      format = "UPC-A";
      break;
    }
    case Symbology::UPCE: {
      const char system = in.ConsumeBool() ? '1' : '0';
      const std::string six = digits(in, 6);
      read = system + six + mod10(system + expandUpcE(six));
      switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0:
          r.text = system == '0' ? six : system + six;
          break;
        case 1:
          r.text = system + six;
          break;
        default:
          r.text = read;
      }
      format = "UPC-E";
      break;
    }
    case Symbology::ISBN: {
      std::string ean;
      if (in.ConsumeBool()) {
        const std::string nine = digits(in, 9);
        r.text = hyphenated(in, nine + isbn10Check(nine));
        ean = "978" + nine;
      } else {
        ean = (in.ConsumeBool() ? "978" : "979") + digits(in, 9);
        r.text = hyphenated(in, ean + mod10(ean));
      }
      if (in.ConsumeIntegral<std::uint8_t>() < 50) r.text = "ISBN " + r.text;
      read = ean + mod10(ean);
      format = "EAN-13";
      break;
    }
    case Symbology::GS1_128:
      r.text = gs1Text(in, read);
      format = "Code128";
      break;
    case Symbology::SSCC18: {
      const std::string data = digits(in, 17);
      r.text = in.ConsumeBool() ? data + mod10(data) : data;
      read = "]C100" + data + mod10(data);
      format = "Code128";
      break;
    }
    case Symbology::ITF14: {
      const std::string data = digits(in, 13);
      read = data + mod10(data);
      r.text = in.ConsumeBool() ? read : data;
      format = "ITF";
      break;
    }
    case Symbology::PDF417: {
      const std::u32string characters = pdf417Characters(in, 200);
      r.text = utf8Of(characters);
      read = r.options.encoding == TextEncoding::CodePage ? codePageReading(characters) : r.text;
      for (const char32_t c : characters) {
        const std::optional<std::uint8_t> code = cp1252(c);
        r.showsOtherwise = r.showsOtherwise || (r.options.encoding == TextEncoding::CodePage &&
                                                code && *code >= 0x80 && *code < 0xA0);
      }
      format = "PDF417";
      break;
    }
  }
  if (!r.addOn.empty()) read += " " + r.addOn;
  r.expected = Reading{format, read};
}

// Any text: bytes for the linear codes (what they take of it must read back as it was written),
// characters for PDF417. Where the reading follows from the text alone it is worked out, else
// only the symbology is checked.
void anyText(FuzzedDataProvider& in, Request& r) {
  if (r.symbology == Symbology::PDF417) {
    validText(in, r);
    return;
  }
  r.text = in.ConsumeRandomLengthString(48);
  std::string read;
  std::string format;
  std::string numbers;
  for (const char c : r.text) {
    if (c >= '0' && c <= '9') numbers += c;
  }
  switch (r.symbology) {
    case Symbology::Code128:
      read = r.text;
      format = "Code128";
      break;
    case Symbology::Code39: {
      for (const char c : r.text) {
        if (c != '*') read += c;
      }
      if (r.options.checkCharacter) {
        int sum = 0;
        // (A character outside the set is refused: it adds nothing here.)
        for (const char c : read) sum += static_cast<int>(kCode39Set.find(c) % kCode39Set.size());
        read += kCode39Set[static_cast<std::size_t>(sum % 43)];
      }
      format = "Code39";
      break;
    }
    case Symbology::EAN13:
    case Symbology::EAN8:
    case Symbology::UPCA:
    case Symbology::ITF14: {
      const std::size_t data = r.symbology == Symbology::EAN13  ? 12
                               : r.symbology == Symbology::EAN8 ? 7
                               : r.symbology == Symbology::UPCA ? 11
                                                                : 13;
      read = numbers.substr(0, data);
      if (read.size() == data) read += mod10(read);
      format = r.symbology == Symbology::EAN13  ? "EAN-13"
               : r.symbology == Symbology::EAN8 ? "EAN-8"
               : r.symbology == Symbology::UPCA ? "UPC-A"
                                                : "ITF";
      if (r.symbology == Symbology::EAN13 && !read.empty() && read.front() == '0') {
        read.erase(0, 1);
        format = "UPC-A";
      }
      break;
    }
    case Symbology::SSCC18:
      read = "]C100" + numbers.substr(0, 17);
      if (numbers.size() >= 17) read += mod10(numbers.substr(0, 17));
      format = "Code128";
      break;
    case Symbology::UPCE:
    case Symbology::ISBN:
    case Symbology::GS1_128:
    case Symbology::PDF417: {
      // Their readings hang on rules (UPC-E's short forms, ISBN-10, the AI table) that are not
      // worked out again here: the symbology is checked, and that something reads.
      const char* name = r.symbology == Symbology::UPCE   ? "UPC-E"
                         : r.symbology == Symbology::ISBN ? "EAN-13"
                                                          : "Code128";
      r.expected = Reading{name, ""};
      return;
    }
  }
  if (!r.addOn.empty()) read += " " + r.addOn;
  r.expected = Reading{format, read};
}

// --- The options ------------------------------------------------------------------------------

constexpr const char* kFonts[] = {"DejaVu Sans",     "DejaVu Serif", "DejaVu Sans Mono",
                                  "Liberation Sans", "No Such Font", ""};

void chooseOptions(FuzzedDataProvider& in, Request& r) {
  Options& o = r.options;
  const std::uint8_t rare = in.ConsumeIntegral<std::uint8_t>();  // out of range now and then
  const std::uint8_t dpi = in.ConsumeIntegral<std::uint8_t>();
  o.dpi = dpi < 80    ? 203
          : dpi < 150 ? 300
          : dpi < 250 ? in.ConsumeIntegralInRange(72, 600)
                      : in.ConsumeFloatingPointInRange(1.0, rare == 11 ? 20000.0 : 1200.0);
  o.scale = in.ConsumeIntegralInRange(0, 4);
  if (rare == 1) o.scale = in.ConsumeIntegralInRange(-1, 40);
  if (in.ConsumeIntegral<std::uint8_t>() < 48) {
    o.xDimension = in.ConsumeFloatingPointInRange(0.19, 1.0);
    const std::uint8_t printer = in.ConsumeIntegral<std::uint8_t>();
    o.printerDpi = printer < 100   ? 203
                   : printer < 200 ? 300
                   : printer < 240 ? 600
                                   : in.ConsumeFloatingPointInRange(100.0, 1200.0);
    if (rare == 2) o.xDimension = in.ConsumeFloatingPoint<double>();
  }
  const std::uint8_t height = in.ConsumeIntegral<std::uint8_t>();
  if (height >= 96) o.barHeight = in.ConsumeFloatingPointInRange(0.05, 2.0);
  if (rare == 3) o.barHeight = in.ConsumeFloatingPoint<double>();
  const std::uint8_t quiet = in.ConsumeIntegral<std::uint8_t>();
  if (quiet >= 200) o.quietZone = QuietZone::none();
  if (quiet >= 160 && quiet < 200)
    o.quietZone = QuietZone::modules(in.ConsumeIntegralInRange(0, 20));
  if (rare == 4) o.quietZone = QuietZone::modules(in.ConsumeIntegral<int>());
  o.caption = in.ConsumeBool();
  if (in.ConsumeIntegral<std::uint8_t>() < 32) {
    r.captionFont = kFonts[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kFonts) - 1)];
  }
  if (in.ConsumeIntegral<std::uint8_t>() < 64)
    o.captionPoints = in.ConsumeFloatingPointInRange(4.0, 36.0);
  if (rare == 5) o.captionPoints = in.ConsumeFloatingPoint<double>();
  o.checkCharacter = in.ConsumeBool();
  o.bearerFrame = in.ConsumeBool();
  o.verify = in.ConsumeIntegral<std::uint8_t>() < 16;
  o.strict = in.ConsumeIntegral<std::uint8_t>() < 32;
  const bool takesAddOn = r.symbology == Symbology::EAN13 || r.symbology == Symbology::UPCA ||
                          r.symbology == Symbology::UPCE || r.symbology == Symbology::ISBN;
  const std::uint8_t addOn = in.ConsumeIntegral<std::uint8_t>();
  if ((takesAddOn && addOn < 64) || rare == 6) {
    r.addOn = digits(in, in.ConsumeBool() ? 2 : 5);
    if (rare == 6) r.addOn = in.ConsumeRandomLengthString(6);
  }
  if (r.symbology == Symbology::PDF417) {
    o.encoding = static_cast<TextEncoding>(in.ConsumeIntegralInRange(0, 2));
    if (in.ConsumeIntegral<std::uint8_t>() < 64) o.level = in.ConsumeIntegralInRange(0, 8);
    if (in.ConsumeIntegral<std::uint8_t>() < 64) o.columns = in.ConsumeIntegralInRange(1, 30);
    if (in.ConsumeIntegral<std::uint8_t>() < 32) o.rows = in.ConsumeIntegralInRange(3, 90);
    if (in.ConsumeIntegral<std::uint8_t>() < 64) o.rowHeight = in.ConsumeIntegralInRange(1, 12);
    if (rare == 7) o.level = in.ConsumeIntegralInRange(-2, 12);
    if (rare == 8) o.columns = in.ConsumeIntegralInRange(-2, 40);
    if (rare == 9) o.rows = in.ConsumeIntegralInRange(-2, 100);
    if (rare == 10) o.rowHeight = in.ConsumeIntegralInRange(-2, 120);
  }
}

// --- What an image must be --------------------------------------------------------------------

// Images above this many pixels are drawn but not decoded, so that each input stays cheap.
constexpr std::size_t kMostDecodedPixels = 4'000'000;

bool legible(const Image& image) {
  for (const Warning& w : image.warnings()) {
    if (w.kind == Warning::Kind::NotScannable) return false;
  }
  return true;
}

// The image's pixels as a scanner sees the label: with `margin` pixels of white around them where
// the request asked for less than the standard's quiet zone (a label has white around the
// symbol; a decoder needs it).
testing::GreyPixels onLabel(testing::GreyPixels drawn, int margin) {
  if (margin == 0) return drawn;
  testing::GreyPixels out{drawn.width + 2 * margin, drawn.height + 2 * margin, {}};
  out.grey.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 255);
  for (int y = 0; y < drawn.height; ++y) {
    std::copy_n(drawn.grey.begin() + static_cast<std::ptrdiff_t>(y) * drawn.width, drawn.width,
                out.grey.begin() + static_cast<std::ptrdiff_t>(y + margin) * out.width + margin);
  }
  return out;
}

// The rows from the first with ink to the last, both counted; 0 for none.
int inkHeight(const testing::GreyPixels& pixels) {
  const auto inked = [&](int y) {
    const auto row = pixels.grey.begin() + static_cast<std::ptrdiff_t>(y) * pixels.width;
    return std::any_of(row, row + pixels.width, [](std::uint8_t v) { return v < 128; });
  };
  int top = 0;
  while (top < pixels.height && !inked(top)) ++top;
  if (top == pixels.height) return 0;
  int bottom = pixels.height - 1;
  while (!inked(bottom)) --bottom;
  return bottom - top + 1;
}

// The pixels made k x k, for the least k that makes them at least `height` high.
testing::GreyPixels enlarged(const testing::GreyPixels& in, int height) {
  const int k = (height + in.height - 1) / in.height;
  testing::GreyPixels out{in.width * k, in.height * k, {}};
  out.grey.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      out.grey.push_back(
          in.grey[static_cast<std::size_t>(y / k) * static_cast<std::size_t>(in.width) +
                  static_cast<std::size_t>(x / k)]);
    }
  }
  return out;
}

// Checks an image; true when it was decoded (and so read back as it must).
bool checkImage(const Image& image, const Request& r, std::uint8_t sample) {
  if (image.width() <= 0 || image.height() <= 0) fault("an empty image", r);
  for (const Warning& w : image.warnings()) {
    if (w.message.empty()) fault("a warning without a message", r);
  }
  const std::size_t area =
      static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
  if (area > kMostDecodedPixels) {
    show(r, "too large to decode");
    return false;
  }
  if (sample < 24) {
    const std::optional<testing::GreyPixels> png = testing::readPng(image.png());
    if (!png) fault("libpng cannot read the PNG", r);
    const testing::GreyPixels grey = testing::greyOf(image);
    if (png->width != grey.width || png->height != grey.height || png->grey != grey.grey) {
      fault("the PNG holds other pixels than the image", r);
    }
  }
  if (sample >= 248) {
    const std::string svg = image.svg();
    if (svg.find("<svg") == std::string::npos) fault("an SVG without <svg", r);
  }
  if (!legible(image)) {
    show(r, "warned");
    return false;
  }
  const int margin =
      r.options.quietZone.kind() == QuietZone::Kind::Standard ? 0 : 20 * image.moduleDots();
  testing::GreyPixels drawn = testing::greyOf(image);
  // zxing-cpp's PDF417 detector looks for no symbol under 10 pixels high, a limit of its own (a
  // symbol of three rows one module high, with modules of three pixels, is 9): such a symbol is
  // read enlarged, every pixel made k x k, which changes none of its proportions.
  int k = 1;
  const int symbolHeight = inkHeight(drawn);
  if (r.symbology == Symbology::PDF417 && symbolHeight > 0 && symbolHeight < 40) {
    k = (40 + symbolHeight - 1) / symbolHeight;
    drawn = enlarged(drawn, drawn.height * k);
  }
  const std::optional<Reading> read = testing::zxingReadAny(onLabel(std::move(drawn), margin * k));
  if (!read) fault("reported no legibility warning, but zxing-cpp reads nothing", r);
  if (read->symbology != r.expected->symbology ||
      (!r.expected->text.empty() && read->text != r.expected->text)) {
    std::ostringstream what;
    what << "zxing-cpp reads " << *read;
    fault(what.str(), r);
  }
  show(r, "read back");
  return true;
}

Image drawRequest(const Request& r) {
  if (!r.bytes) return draw(r.symbology, r.text, r.options);
  return drawPdf417(
      std::span(reinterpret_cast<const std::uint8_t*>(r.bytes->data()), r.bytes->size()),
      r.options);
}

void checkRefusal(const Error& e, const Request& r) {
  show(r, ("refused: " + e.description() + ": " + e.detail()).c_str());
  // (The library's own errors are numbered from the platform's object errors up: negative.)
  if (e.number() == 0 || e.source().empty() || e.description().empty() ||
      std::string(e.what()).empty()) {
    fault("a refusal without its number, source or description: " + std::to_string(e.number()) +
              " " + quoted(e.source()) + " " + quoted(e.description()) + " " + quoted(e.detail()),
          r);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Request r;
  r.symbology = static_cast<Symbology>(in.ConsumeIntegralInRange(0, 10));
  const std::uint8_t sample = in.ConsumeIntegral<std::uint8_t>();
  const std::uint8_t textKind = in.ConsumeIntegral<std::uint8_t>();
  chooseOptions(in, r);
  if (r.captionFont) r.options.captionFont = r.captionFont->c_str();
  if (!r.addOn.empty()) r.options.addOn = r.addOn.c_str();
  if (textKind < 224) {
    validText(in, r);
  } else {
    anyText(in, r);
  }
  // PDF417 from bytes now and then: with no ECI a reader shows each byte as ISO/IEC 8859-1; under
  // ECI 000026 valid UTF-8 shows as itself.
  if (r.symbology == Symbology::PDF417 && textKind >= 200 && textKind < 224) {
    std::u32string characters = pdf417Characters(in, 120);
    if (in.ConsumeBool()) {
      r.bytes = utf8Of(characters);
      r.options.eci = 26;
      r.expected = Reading{"PDF417", *r.bytes};
    } else {
      r.bytes.emplace();
      std::string read;
      for (const char32_t c : characters) {
        r.bytes->push_back(static_cast<char>(c & 0xFF));
        appendUtf8(read, c & 0xFF);
      }
      r.expected = Reading{"PDF417", read};
    }
  }
  // (Before the draw too, so that a draw that never ends, or one that runs out of memory, has
  // its request shown.)
  show(r, "drawing");
  try {
    checkImage(drawRequest(r), r, sample);
  } catch (const Error& e) {
    checkRefusal(e, r);
    // What verify refuses, drawn again without it, must have a legibility warning or fail the
    // oracle's reading; else verify refused a symbol that reads back.
    if (e.description() == "The Symbol Does Not Read Back" && !r.showsOtherwise) {
      r.options.verify = false;
      if (checkImage(drawRequest(r), r, sample)) {
        fault("verify refuses a symbol that reads back: " + e.detail(), r);
      }
    }
  } catch (const std::exception& e) {
    fault(std::string("an exception that is not the library's error: ") + e.what(), r);
  }
  return 0;
}
