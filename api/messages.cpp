#include "api/messages.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "api/text_limits.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/text.h"
#include "runtime/codepage.h"
#include "symbologies/code128/code128_tables.h"
#include "symbologies/code39/code39_tables.h"

namespace halvorin::api {
namespace {

constexpr std::size_t kCharactersListed = 3;
// The runtime's "cannot create the object" (creation by name, as --late-bound does).
constexpr std::int32_t kCannotCreateObject = 429;

// Whether the module's character set holds `c` (Code 39's holds its "*" too, which the module
// drops).
bool inSet(std::u16string_view set, char32_t c) {
  return c <= 0xFFFF && set.find(static_cast<char16_t>(c)) != std::u16string_view::npos;
}

bool holds(Symbology symbology, char32_t c) {
  switch (symbology) {
    case Symbology::Code128:
      return inSet(code128::kCharSetB, c);
    case Symbology::Code39:
      return inSet(code39::kCharSet39, c);
    case Symbology::EAN13:
    case Symbology::EAN8:
      return c >= '0' && c <= '9';
    case Symbology::PDF417:
    default:  // the encoders' symbologies refuse with their own details
      return true;
  }
}

const char* characterSet(Symbology symbology) {
  switch (symbology) {
    case Symbology::Code128:
      return "is not in the Code 128 character set (printable ASCII, from space to '~')";
    case Symbology::Code39:
      return "is not in the Code 39 character set (digits, upper-case letters, space and "
             "- . $ / + %)";
    default:
      return "is not a digit";
  }
}

std::string utf8Of(char32_t c) {
  return runtime::toUtf8(std::u16string(1, static_cast<char16_t>(c)));
}

std::string atPosition(const TextCharacter& c) {
  return describeCharacter(c.character) + " at position " + std::to_string(c.position);
}

std::string tooLong(Symbology symbology) {
  switch (symbology) {
    case Symbology::Code128:
      return "the text is too long for Code 128: a symbol has at most 32762 modules, about 2975 "
             "characters (twice as many digits)";
    case Symbology::Code39:
      return "the text is too long for Code 39: a symbol has at most 2518 characters";
    case Symbology::PDF417:
      return "the text is too long for PDF417: a symbol holds at most 928 codewords in 90 rows, "
             "about 1850 letters, 2710 digits or 1100 other bytes";
    default:
      return {};
  }
}

}  // namespace

std::string describeCharacter(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  const bool prints = c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) &&
                      !(c >= 0xD800 && c < 0xE000) && c <= 0x10FFFF;
  if (!prints) return code;
  std::string shown;
  if (c < 0x10000) {
    shown = utf8Of(c);
  } else {
    const char32_t v = c - 0x10000;
    shown = runtime::toUtf8(std::u16string{static_cast<char16_t>(0xD800 + (v >> 10)),
                                           static_cast<char16_t>(0xDC00 + (v & 0x3FF))});
  }
  return "'" + shown + "' (" + code + ")";
}

std::vector<TextCharacter> charactersOf(std::u16string_view text) {
  std::vector<TextCharacter> characters;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    characters.push_back({c, characters.size() + 1});
  }
  return characters;
}

std::optional<TextCharacter> firstForeignCharacter(Symbology symbology, std::u16string_view text) {
  for (const TextCharacter& c : charactersOf(text)) {
    if (!holds(symbology, c.character)) return c;
  }
  return std::nullopt;
}

std::vector<TextCharacter> outsideCodePage(std::u16string_view text) {
  std::vector<TextCharacter> outside;
  for (const TextCharacter& c : charactersOf(text)) {
    // A surrogate pair is two code units, each of which becomes "?".
    if (c.character == '?') continue;
    if (c.character > 0xFFFF || runtime::ansiCode(static_cast<char16_t>(c.character)) == '?') {
      outside.push_back(c);
    }
  }
  return outside;
}

std::string listCharacters(const std::vector<TextCharacter>& characters) {
  std::string list;
  for (std::size_t i = 0; i < characters.size() && i < kCharactersListed; ++i) {
    if (i > 0) list += ", ";
    list += atPosition(characters[i]);
  }
  if (characters.size() > kCharactersListed) {
    list += " and " + std::to_string(characters.size() - kCharactersListed) + " more";
  }
  return list;
}

Error facadeError(const runtime::Error& error, std::string detail) {
  return Error(error.number(), runtime::toUtf8(error.source()),
               runtime::toUtf8(error.description()), std::move(detail));
}

Error explain(const runtime::Error& error, const CallContext& context) {
  const std::int32_t number = error.number();
  const std::string source = runtime::toUtf8(error.source());
  const std::string description = runtime::toUtf8(error.description());
  const Symbology symbology = context.symbology;
  std::string detail;
  std::optional<std::size_t> position;
  std::optional<char32_t> character;

  const bool invalidCharacter =
      (symbology == Symbology::Code128 &&
       number == static_cast<std::int32_t>(runtime::RuntimeError::SubscriptOutOfRange)) ||
      (number == runtime::kObjectError && description == "An Invalid Character Found in Bar Text");
  const bool overflow = number == static_cast<std::int32_t>(runtime::RuntimeError::Overflow);
  if (invalidCharacter) {
    if (const auto foreign = firstForeignCharacter(symbology, context.text)) {
      detail = "character " + atPosition(*foreign) + " " + characterSet(symbology);
      position = foreign->position;
      character = foreign->character;
    }
  } else if (number == runtime::kObjectError && description.rfind("Should be ", 0) == 0) {
    const std::size_t digits = symbology == Symbology::EAN13 ? 12 : 7;
    detail = std::string(nameOf(symbology)) + " takes its " + std::to_string(digits) +
             " data digits, or " + std::to_string(digits + 1) +
             " with the check digit; the text has " +
             std::to_string(context.characters ? *context.characters
                                               : lengthOf(context.text).characters) +
             " characters";
  } else if (number == runtime::kObjectError && description == "No Data Found in Bar Text") {
    detail = "PDF417 needs a text of at least one character";
  } else if ((number == runtime::kObjectError && symbology == Symbology::PDF417) ||
             // NOLINTNEXTLINE(bugprone-branch-clone): as the last branch, before the bar heights
             (overflow && symbology == Symbology::PDF417)) {
    detail = tooLong(symbology);
  } else if (overflow && (symbology == Symbology::EAN13 || symbology == Symbology::EAN8) &&
             std::abs(context.barHeightPixels) > 32767) {
    detail = "the bar height is too large: EAN draws at most 455 steps of 72 pixels";
  } else if (overflow && std::abs(context.barHeightPixels) > 2147483647.0) {
    detail = "the bar height is too large";
  } else if (overflow) {
    detail = tooLong(symbology);
  } else if (number == static_cast<std::int32_t>(runtime::RuntimeError::OutOfMemory) &&
             context.sized && context.caption) {
    // The surface was sized: what it could not hold is the caption printed on it.
    detail = "the caption does not fit whole in the picture box at " +
             std::to_string(static_cast<long long>(std::lround(context.dpi))) + " dpi and scale " +
             std::to_string(context.scale) +
             " (at most 65535 device pixels a side and 268435456 in all): lower the resolution or "
             "the scale, or draw without the caption";
  } else if (number == static_cast<std::int32_t>(runtime::RuntimeError::OutOfMemory)) {
    // The widest symbol the picture box holds at the scale, in modules, and so in characters:
    // Code 128 takes 11 modules a character (digits go in pairs), Code 39 13.
    const double modules = static_cast<double>(picturebox::kMaxSide) / context.scale;
    const bool tall = context.barHeightPixels * context.scale > modules * context.scale / 2;
    const auto characters = [&](double perCharacter, double fixed) {
      return std::to_string(static_cast<long long>((modules - fixed) / perCharacter));
    };
    const std::string scale = std::to_string(context.scale);
    if (!tall && symbology == Symbology::Code128) {
      detail = "the text is too long for Code 128 at scale " + scale + ": the picture box is at " +
               "most 65535 device pixels wide, about " + characters(11, 43) +
               " characters (twice as many digits); shorten the text or lower the scale";
    } else if (!tall && symbology == Symbology::Code39) {
      detail = "the text is too long for Code 39 at scale " + scale + ": the picture box is at " +
               "most 65535 device pixels wide, about " + characters(13, 38) +
               " characters; shorten the text or lower the scale";
    } else {
      detail =
          "the symbol is too large for the picture box (at most 65535 device pixels a side "
          "and 268435456 in all): lower the scale, the resolution or the bar height";
    }
  } else if (number == kCannotCreateObject) {
    if (description.find("it is not registered in") != std::string::npos) {
      detail = "register the component first, with 'halvorin register'";
    } else if (description.find("its library cannot be loaded") != std::string::npos) {
      detail =
          "the registration names a library that is not there: register again, with "
          "'halvorin register'";
    }
  } else if (number == static_cast<std::int32_t>(runtime::RuntimeError::InvalidPropertyValue)) {
    // The caption font's 8 points and the barcode font's 20 at the resolution, in pixels.
    const double em = (symbology == Symbology::PDF417 ? 20.0 : 8.0) * context.dpi / 72.0;
    if (context.barHeightPixels < 0) {
      detail = "the bar height must not be negative";
    } else if (em < 2) {
      detail = "the resolution is too low for the font: at " +
               std::to_string(static_cast<long long>(context.dpi)) +
               " dpi its characters are less than two pixels high";
    } else if (symbology == Symbology::PDF417 && !picturebox::fontFamilyAvailable(u"Code PDF417")) {
      detail =
          "the barcode font \"Code PDF417\" is not installed (it comes with Halvorin, in "
          "fonts/CodePDF417.ttf)";
    } else if (symbology != Symbology::PDF417 && !picturebox::fontFamilyAvailable(u"DejaVu Sans")) {
      detail = "the caption font \"DejaVu Sans\" is not installed (Debian: fonts-dejavu-core)";
    }
  }
  return Error(number, source, description, detail, position, character);
}

}  // namespace halvorin::api
