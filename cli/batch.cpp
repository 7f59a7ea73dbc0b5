#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <new>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "api/render.h"
#include "cli/batch_input.h"
#include "cli/batch_report.h"
#include "cli/draw_symbol.h"
#include "cli/output.h"
#include "cli/progress_bar.h"
#include "halvorin/halvorin.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "image/pixel_budget.h"
#include "io/output_file.h"

namespace halvorin::cli {
namespace {

namespace fs = std::filesystem;

std::string paddedNumber(std::size_t number, std::size_t width) {
  std::string digits = std::to_string(number);
  return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

std::string errorLine(std::int32_t number, const std::string& source,
                      const std::string& description) {
  return "error " + std::to_string(number) + " (" + source + "): " + description;
}

LineOutcome drawLineInBudget(const BatchLine& line, Symbology symbology,
                             const halvorin::Options& options, Format format,
                             const std::string& path) {
  LineOutcome outcome;
  outcome.number = line.number;
  // The symbol's pixels stay in the process's budget until it is written and dropped.
  const picturebox::PixelBudgetScope budget;
  try {
    if (line.text.tooLong) api::refuseLongText(symbology, line.text.length, options);
    const Image image = drawSymbol(
        {symbology, runtime::fromUtf8(line.text.bytes), options, false, isVectorFormat(format)});
    // Each file is a new one in a folder that many threads fill at once.
    if (format == Format::Png) {
      picturebox::saveNewFile(path, image.png());  // no copy of the bytes
    } else {
      picturebox::saveNewFile(path, encodedAs(image, format));
    }
    for (const Warning& warning : image.warnings()) outcome.warnings.push_back(warning.message);
  } catch (const halvorin::Error& e) {
    outcome.failed = true;
    outcome.error = errorLine(e.number(), e.source(), e.description());
    outcome.hint = e.detail();
  } catch (const runtime::Error& e) {
    outcome.failed = true;
    outcome.error =
        errorLine(e.number(), runtime::toUtf8(e.source()), runtime::toUtf8(e.description()));
  } catch (const std::bad_alloc&) {
    const halvorin::Error e = api::outOfMemory();
    outcome.failed = true;
    outcome.error = errorLine(e.number(), e.source(), e.description());
  } catch (const std::exception& e) {
    outcome.failed = true;
    outcome.error = e.what();
  }
  return outcome;
}

// After a line that took much memory: the allocator keeps what a thread freed for that thread,
// and with every core drawing the process would hold each one's largest symbol for good.
constexpr std::size_t kGiveBackAfter = std::size_t{64} << 20;

void giveBackMemory() {
#ifdef __GLIBC__
  ::malloc_trim(0);
#endif
}

LineOutcome drawLine(const BatchLine& line, Symbology symbology, const halvorin::Options& options,
                     Format format, const std::string& path) {
  const std::size_t takenBefore = picturebox::pixelMemoryTakenHere();
  LineOutcome outcome = drawLineInBudget(line, symbology, options, format, path);
  if (picturebox::pixelMemoryTakenHere() - takenBefore > kGiveBackAfter) giveBackMemory();
  return outcome;
}

// Whether a name in the folder is one a run writes: a line number, .png, .svg, .pdf or .eps.
bool isSymbolFileName(const std::string& name) {
  const std::size_t dot = name.find('.');
  if (dot == 0 || dot == std::string::npos) return false;
  const std::string extension = name.substr(dot + 1);
  if (std::none_of(std::begin(kFormats), std::end(kFormats),
                   [&](Format f) { return extension == extensionOf(f); })) {
    return false;
  }
  return std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dot),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Makes the folder, or finds it with no symbols of an earlier run in it: those are removed when
// asked to overwrite, and refused otherwise, so that a run never leaves files of two runs mixed.
void prepareFolder(const HostOptions& options) {
  const fs::path folder = options.output;
  try {
    picturebox::prepareOutputFolder(options.output);  // made if missing; an existing one ours
  } catch (const runtime::Error& error) {
    throw OutputError(
        error, "the folder '" + options.output + "' could not be made, or another user owns it");
  }
  std::vector<fs::path> earlier;
  std::error_code listed;
  for (fs::directory_iterator it(folder, listed), end; !listed && it != end; it.increment(listed)) {
    if (isSymbolFileName(it->path().filename().string()) && !it->is_directory()) {
      earlier.push_back(it->path());
    }
  }
  if (listed) {
    throw std::runtime_error("cannot read the folder '" + options.output +
                             "': " + listed.message());
  }
  if (earlier.empty()) return;
  if (!options.overwrite) {
    std::sort(earlier.begin(), earlier.end());
    throw OutputError(
        runtime::Error(58, std::u16string(runtime::kLibrarySource), u"File already exists"),
        "'" + options.output + "' holds " + withThousands(earlier.size()) +
            (earlier.size() == 1 ? " symbol" : " symbols") + " of an earlier run (" +
            earlier.front().filename().string() + (earlier.size() == 1 ? "" : ", ...") +
            "); --overwrite removes them first, or give another folder");
  }
  for (const fs::path& path : earlier) {
    std::error_code removed;
    fs::remove(path, removed);
    if (removed) {
      throw std::runtime_error("cannot remove '" + path.string() + "': " + removed.message());
    }
  }
}

}  // namespace

int runBatch(const CommandLine& commandLine, std::ostream& err) {
  const HostOptions& options = commandLine.host;
  BatchInput input(options.input);
  prepareFolder(options);

  const Symbology symbology = commandLine.symbology;
  const halvorin::Options& drawing = commandLine.options;
  const fs::path folder = options.output;
  const std::string extension = std::string(".") + extensionOf(options.format);
  const std::size_t width = std::to_string(std::max<std::size_t>(input.lineCount(), 1)).size();
  const std::size_t total = input.lineCount() - input.emptyLineCount();
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const auto jobs = static_cast<std::size_t>(options.jobs.value_or(static_cast<int>(cores)));
  const std::size_t workers = std::max<std::size_t>(1, std::min(jobs, total));

  std::mutex inputLock;
  std::size_t taken = 0;           // lines taken so far, under inputLock
  std::exception_ptr inputFailed;  // or the report's failure; under inputLock
  std::atomic<std::size_t> done{0};
  std::mutex outLock;
  const auto start = std::chrono::steady_clock::now();
  std::size_t failed = 0, warned = 0;
  {
    ProgressBar progress(err, outLock, done, total, standardErrorIsTerminal());
    BatchReport report(err, outLock, progress);
    const auto work = [&] {
      for (;;) {
        BatchLine line;
        std::size_t sequence = 0;
        {
          const std::lock_guard lock(inputLock);
          if (inputFailed) return;
          try {
            if (!input.next(line)) return;
          } catch (...) {
            inputFailed = std::current_exception();
            return;
          }
          sequence = taken++;
        }
        try {
          report.waitForTurn(sequence);
          const std::string path =
              (folder / (paddedNumber(line.number, width) + extension)).string();
          report.add(sequence, drawLine(line, symbology, drawing, options.format, path));
        } catch (...) {
          // (Only the report itself can fail here, finding no memory: the run stops.)
          {
            const std::lock_guard lock(inputLock);
            if (!inputFailed) inputFailed = std::current_exception();
          }
          report.stop();
          return;
        }
        done.fetch_add(1, std::memory_order_relaxed);
      }
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    report.finish();
    failed = report.failed();
    warned = report.warned();
  }
  if (inputFailed) std::rethrow_exception(inputFailed);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const std::size_t drawn = total - failed;
  const std::size_t emptyLines = input.emptyLineCount();
  char rate[64];
  std::snprintf(rate, sizeof rate, "%.2f s, %.0f symbols per second", seconds,
                seconds > 0 ? static_cast<double>(drawn) / seconds : 0.0);
  err << "halvorin: wrote " << withThousands(drawn) << (drawn == 1 ? " symbol" : " symbols")
      << " into " << options.output << " in " << rate << " on " << workers
      << (workers == 1 ? " thread" : " threads");
  if (failed > 0)
    err << "; " << withThousands(failed) << (failed == 1 ? " line" : " lines") << " failed";
  if (warned > 0) {
    err << "; " << withThousands(warned) << (warned == 1 ? " line" : " lines") << " with warnings";
  }
  if (emptyLines > 0) {
    err << "; " << withThousands(emptyLines) << (emptyLines == 1 ? " empty line" : " empty lines")
        << " skipped";
  }
  err << '\n';
  return failed > 0 ? 1 : 0;
}

}  // namespace halvorin::cli
