#include "cli/batch_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "cli/system_error_text.h"

namespace halvorin::cli {
namespace {

constexpr std::size_t kPiece = std::size_t{1} << 16;

[[noreturn]] void cannot(const std::string& what, const std::string& name) {
  throw std::runtime_error("cannot " + what + " " + name + ": " + systemErrorText(errno));
}

// Reads into `buffer`; 0 at the end.
std::size_t readSome(int fd, char* buffer, std::size_t size, const std::string& name) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) cannot("read", name);
  }
}

void writeAll(int fd, const char* bytes, std::size_t size, const std::string& name) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) cannot("keep standard input in a temporary file in", name);
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

// A file of no name in the temporary folder, gone when closed.
int unnamedTemporary(std::string& folder) {
  const char* tmp = std::getenv("TMPDIR");
  folder = tmp && *tmp ? tmp : "/tmp";
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string pattern = folder + "/halvorin-batch-XXXXXX";
  fd = ::mkstemp(pattern.data());
  if (fd < 0) cannot("make a temporary file in", "'" + folder + "'");
  ::unlink(pattern.c_str());
  return fd;
}

// Counts lines as next() reads them: a line ends at a line feed or at the end of the input, and
// is empty when it holds nothing but a carriage return before its line feed.
class LineCounter {
 public:
  void add(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const std::size_t feed = bytes.find('\n', i);
      const std::size_t stop = feed == std::string_view::npos ? bytes.size() : feed;
      if (stop > i) {
        lengthOfLine_ += stop - i;
        lastByte_ = bytes[stop - 1];
      }
      if (feed == std::string_view::npos) break;
      endLine();
      i = feed + 1;
    }
  }
  void finish() {
    if (lengthOfLine_ > 0) endLine();
  }
  std::size_t lines = 0;
  std::size_t empty = 0;

 private:
  void endLine() {
    ++lines;
    if (lengthOfLine_ == 0 || (lengthOfLine_ == 1 && lastByte_ == '\r')) ++empty;
    lengthOfLine_ = 0;
  }
  std::size_t lengthOfLine_ = 0;
  char lastByte_ = 0;
};

}  // namespace

BatchInput::BatchInput(const std::string& name)
    : name_(name == "-" ? "standard input" : "'" + name + "'"), buffer_(kPiece) {
  if (name == "-") {
    fd_ = STDIN_FILENO;
  } else {
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) cannot("read", name_);
    owned_ = true;
  }
  LineCounter counter;
  struct stat status {};
  const off_t start = ::lseek(fd_, 0, SEEK_CUR);
  if (::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) && start >= 0) {
    for (std::size_t n; (n = readSome(fd_, buffer_.data(), buffer_.size(), name_)) > 0;) {
      counter.add({buffer_.data(), n});
    }
    if (::lseek(fd_, start, SEEK_SET) < 0) cannot("read", name_);
  } else {
    // A pipe or a terminal is read once: what it gives is kept on disk, not in memory.
    std::string folder;
    const int copy = unnamedTemporary(folder);
    try {
      for (std::size_t n; (n = readSome(fd_, buffer_.data(), buffer_.size(), name_)) > 0;) {
        counter.add({buffer_.data(), n});
        writeAll(copy, buffer_.data(), n, "'" + folder + "'");
      }
      if (::lseek(copy, 0, SEEK_SET) < 0) cannot("read back", "'" + folder + "'");
    } catch (...) {
      ::close(copy);
      throw;
    }
    if (owned_) ::close(fd_);
    fd_ = copy;
    owned_ = true;
  }
  counter.finish();
  lines_ = counter.lines;
  emptyLines_ = counter.empty;
}

BatchInput::~BatchInput() {
  if (owned_) ::close(fd_);
}

bool BatchInput::fill() {
  at_ = 0;
  end_ = readSome(fd_, buffer_.data(), buffer_.size(), name_);
  return end_ > 0;
}

bool BatchInput::next(BatchLine& line) {
  for (;;) {
    if (at_ == end_ && !fill()) return false;
    TextKeeper keeper;
    char last = 0;
    bool ended = false;
    while (!ended) {
      if (at_ == end_ && !fill()) break;
      const char* from = buffer_.data() + at_;
      const auto* feed = static_cast<const char*>(std::memchr(from, '\n', end_ - at_));
      const std::size_t taken = feed ? static_cast<std::size_t>(feed - from) : end_ - at_;
      if (taken > 0) {
        keeper.add({from, taken});
        last = from[taken - 1];
      }
      at_ += taken;
      if (feed) {
        ++at_;
        ended = true;
      }
    }
    ++number_;
    if (last == '\r') keeper.dropLastByte();
    if (keeper.empty()) continue;
    line.number = number_;
    line.text = keeper.take();
    return true;
  }
}

}  // namespace halvorin::cli
