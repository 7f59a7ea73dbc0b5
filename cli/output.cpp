#include "cli/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "cli/system_error_text.h"
#include "io/output_file.h"

namespace halvorin::cli {
namespace {

constexpr int kStandardOutput = 1;

// A failure seen only afterwards, in the stream's error flag, whose cause is no longer known.
constexpr int kUnknownCause = -1;

[[noreturn]] void raiseStandardOutputError(int systemError) {
  std::string hint = "could not write standard output";
  if (systemError != kUnknownCause) hint += std::string(": ") + systemErrorText(systemError);
  throw OutputError(
      runtime::Error(57, std::u16string(runtime::kLibrarySource), u"Device I/O error"),
      std::move(hint));
}

// Sends on what std::cout and C's stdout hold. Returns 0, the system's error number, or
// kUnknownCause when an earlier write failed (a later flush no longer says why).
int flushStandardOutputStreams() {
  errno = 0;
  std::cout.flush();
  int error = std::cout ? 0 : errno;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    if (error == 0) error = errno;
    if (error == 0) error = kUnknownCause;
  }
  if (error == 0 && !std::cout) error = kUnknownCause;
  return error;
}

// Runs one step of writing a file, adding to its error what could not be written and why.
template <typename Step>
void writingFile(const picturebox::OutputFile& file, const std::string& path, Step step) {
  try {
    step();
  } catch (const runtime::Error& e) {
    std::string hint = "could not write '" + path + "'";
    if (file.systemError() != 0) hint += std::string(": ") + systemErrorText(file.systemError());
    throw OutputError(e, std::move(hint));
  }
}

}  // namespace

void guardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Reading or writing the stand-in gives EBADF, as the closed descriptor did. Standard output
    // and error get a folder, so that reopening them for writing (/dev/stdout) fails too.
    const int held = fd == 0 ? ::open("/dev/null", O_WRONLY) : ::open("/", O_RDONLY | O_DIRECTORY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

void writeStandardOutput(std::string_view bytes) {
  // Whatever the streams already hold goes first.
  if (const int error = flushStandardOutputStreams()) raiseStandardOutputError(error);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(kStandardOutput, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) raiseStandardOutputError(errno);
    if (n == 0) raiseStandardOutputError(EIO);
    done += static_cast<std::size_t>(n);
  }
}

void finishStandardOutput() {
  if (const int error = flushStandardOutputStreams()) raiseStandardOutputError(error);
  // A file on a network file system may report a failed write only now.
  if (::close(kStandardOutput) != 0) raiseStandardOutputError(errno);
}

void writeOutputs(std::span<const Output> outputs) {
  struct OpenFile {
    std::unique_ptr<picturebox::OutputFile> file;
    const Output* output;
  };
  std::vector<OpenFile> files;
  for (const Output& output : outputs) {
    if (output.destination == "-") continue;
    auto file = std::make_unique<picturebox::OutputFile>();
    writingFile(*file, output.destination, [&] {
      file->open(output.destination);
      file->write(output.bytes);
    });
    files.push_back({std::move(file), &output});
  }
  for (const Output& output : outputs) {
    if (output.destination == "-") writeStandardOutput(output.bytes);
  }
  for (OpenFile& open : files) {
    writingFile(*open.file, open.output->destination, [&] { open.file->commit(); });
  }
}

}  // namespace halvorin::cli
