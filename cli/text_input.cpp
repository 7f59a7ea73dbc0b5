#include "cli/text_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "cli/system_error_text.h"

namespace halvorin::cli {

void TextKeeper::add(std::string_view bytes) {
  // No more bytes than the library takes code units cannot be too many code units.
  if (!counting_ && kept_.size() + bytes.size() <= api::kLongestText) {
    kept_.append(bytes);
    return;
  }
  if (!counting_) {
    counting_ = true;
    counter_.add(kept_);
  }
  counter_.add(bytes);
  if (tooLong_) return;
  kept_.append(bytes);
  if (api::isTooLong(counter_.countedSoFar())) {
    tooLong_ = true;
    std::string().swap(kept_);
  }
}

void TextKeeper::dropLastByte() {
  if (!kept_.empty()) kept_.pop_back();
  if (counting_) counter_.dropLastByte();
}

ReadText TextKeeper::take() {
  ReadText text;
  if (counting_) {
    text.length = counter_.length();
    text.tooLong = api::isTooLong(text.length);
  }
  if (!text.tooLong) text.bytes = std::move(kept_);
  *this = TextKeeper();
  return text;
}

ReadText readText(int fd, const std::string& name) {
  TextKeeper keeper;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error("cannot read " + name + ": " + systemErrorText(errno));
    if (n == 0) break;
    keeper.add(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
  return keeper.take();
}

}  // namespace halvorin::cli
