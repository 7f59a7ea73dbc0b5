// What the library's errors do not say, for people: which character a symbology cannot hold and
// where it is, how long a text may be, which font is missing. The errors themselves stay as the
// library raised them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvorin/halvorin.h"
#include "halvorin/runtime/error.h"

namespace halvorin::api {

// A character for a message: 'é' (U+00E9), or U+000A alone for one that does not print.
std::string describeCharacter(char32_t character);

// A character of the text and its position (1 for the first, counted in characters).
struct TextCharacter {
  char32_t character;
  std::size_t position;
};

// The characters of the text, surrogate pairs joined.
std::vector<TextCharacter> charactersOf(std::u16string_view text);

// The first character the symbology cannot hold, if any (Code 39's asterisks are dropped, not
// refused).
std::optional<TextCharacter> firstForeignCharacter(Symbology symbology, std::u16string_view text);

// The characters PDF417 will write as "?" (outside code page 1252).
std::vector<TextCharacter> outsideCodePage(std::u16string_view text);

// "'Ω' (U+03A9) at position 4, ..." for the first few of them.
std::string listCharacters(const std::vector<TextCharacter>& characters);

// The error as this layer reports it: the library's number, source and description, with the
// detail that explains it.
struct CallContext {
  Symbology symbology;
  std::u16string_view text;
  double barHeightPixels;  // as the library computes it
  bool caption;
  int scale;
  double dpi;
  // The text's length in characters, where `text` is not all of it (a host stopped keeping a
  // text too long for the library).
  std::optional<std::size_t> characters;
  // The surface was sized both ways before the error: it came from drawing, not sizing.
  bool sized = false;
};
Error explain(const runtime::Error& error, const CallContext& context);

// The library's error as this layer reports it, its number, source and description, with
// `detail` (which says what it was doing, or why) where there is one.
Error facadeError(const runtime::Error& error, std::string detail = {});

}  // namespace halvorin::api
