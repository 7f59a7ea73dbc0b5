#include "api/text_limits.h"

#include "halvorin/runtime/text.h"

namespace halvorin::api {
namespace {

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// A UTF-8 sequence is its lead byte and at most three continuation bytes: one that does not go
// on decodes the same whatever follows.
constexpr std::size_t kLongestSequence = 4;

}  // namespace

TextLength lengthOf(std::u16string_view text) {
  TextLength length{text.size(), text.size()};
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] >= 0xD800 && text[i] < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      --length.characters;
      ++i;
    }
  }
  return length;
}

void TextCounter::count(std::string_view complete) {
  // fromUtf8 gives surrogates only in pairs, for four-byte sequences.
  const TextLength piece = lengthOf(runtime::fromUtf8(complete));
  length_.units += piece.units;
  length_.characters += piece.characters;
}

void TextCounter::add(std::string_view bytes) {
  pending_.append(bytes);
  // Everything before the last byte that is not a continuation decodes as it will in the whole
  // text, and so does a last sequence already too long to go on.
  std::size_t lead = pending_.size();
  while (lead > 0 && isContinuation(pending_[lead - 1])) --lead;
  std::size_t split = lead == 0 ? pending_.size() : lead - 1;
  if (pending_.size() - split >= kLongestSequence) split = pending_.size();
  count(std::string_view(pending_).substr(0, split));
  pending_.erase(0, split);
}

void TextCounter::dropLastByte() {
  // A last byte below 0x80 ends whatever came before it, and so is still pending.
  if (!pending_.empty()) pending_.pop_back();
}

TextLength TextCounter::length() {
  count(pending_);
  pending_.clear();
  return length_;
}

}  // namespace halvorin::api
