#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli/draw_symbol.h"
#include "cli/progress_bar.h"
#include "halvorin/halvorin.h"
#include "halvorin/picturebox/output_file.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"

namespace halvorin::cli {
namespace {

namespace fs = std::filesystem;

struct Line {
  std::size_t number;  // 1 for the first line of the file
  std::string text;
};

std::string readAll(const std::string& input) {
  if (input == "-") {
    std::ios::sync_with_stdio(false);
    return std::string(std::istreambuf_iterator<char>(std::cin), {});
  }
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read '" + input + "': " + std::strerror(errno));
  }
  std::string text((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) throw std::runtime_error("cannot read '" + input + "': " + std::strerror(errno));
  return text;
}

// The lines of the text, each without its line break (a carriage return before the line feed
// goes too); empty lines are left out but counted.
std::vector<Line> linesOf(const std::string& text, std::size_t& empty, std::size_t& last) {
  std::vector<Line> lines;
  std::size_t start = 0;
  std::size_t number = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    ++number;
    if (stop == start) {
      ++empty;
    } else {
      lines.push_back({number, text.substr(start, stop - start)});
    }
    start = end + 1;
  }
  last = number;
  return lines;
}

Symbology symbologyOf(Command command) {
  switch (command) {
    case Command::Code39:
      return Symbology::Code39;
    case Command::EAN13:
      return Symbology::EAN13;
    case Command::EAN8:
      return Symbology::EAN8;
    case Command::Pdf417:
      return Symbology::PDF417;
    default:
      return Symbology::Code128;
  }
}

halvorin::Options drawOptions(const Options& options) {
  halvorin::Options o;
  o.caption = options.caption;
  o.scale = options.scale.value_or(0);
  if (options.barHeightGiven) o.barHeight = options.barHeight;
  o.dpi = options.dpi;
  switch (options.quietZone.kind) {
    case QuietZoneChoice::Kind::None:
      o.quietZone = QuietZone::none();
      break;
    case QuietZoneChoice::Kind::Modules:
      o.quietZone = QuietZone::modules(options.quietZone.modules);
      break;
    case QuietZoneChoice::Kind::Standard:
      break;
  }
  o.checkCharacter = options.checkCharacter;
  o.verify = options.verify;
  o.strict = options.strict;
  return o;
}

std::string paddedNumber(std::size_t number, std::size_t width) {
  std::string digits = std::to_string(number);
  return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

// What drawing one line gave: nothing (it was written), or the error's lines for the user.
struct Outcome {
  bool failed = false;
  std::string error;
  std::string hint;
  std::vector<std::string> warnings;
};

Outcome drawLine(const Line& line, Symbology symbology, const halvorin::Options& options,
                 Format format, const std::string& path) {
  Outcome outcome;
  try {
    const Image image = drawSymbol(
        {symbology, runtime::fromUtf8(line.text), options, false, format == Format::Svg});
    // Each file is a new one in a folder that many threads fill at once.
    if (format == Format::Svg) {
      picturebox::saveNewFile(path, image.svg());
    } else {
      picturebox::saveNewFile(path, image.png());
    }
    for (const Warning& warning : image.warnings()) outcome.warnings.push_back(warning.message);
  } catch (const halvorin::Error& e) {
    outcome.failed = true;
    outcome.error =
        "error " + std::to_string(e.number()) + " (" + e.source() + "): " + e.description();
    outcome.hint = e.detail();
  } catch (const runtime::Error& e) {
    outcome.failed = true;
    outcome.error = "error " + std::to_string(e.number()) + " (" + runtime::toUtf8(e.source()) +
                    "): " + runtime::toUtf8(e.description());
  } catch (const std::exception& e) {
    outcome.failed = true;
    outcome.error = e.what();
  }
  return outcome;
}

std::string withThousands(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

int runBatch(const Options& options, std::ostream& err) {
  std::size_t emptyLines = 0, lastLine = 0;
  const std::vector<Line> lines = linesOf(readAll(options.input), emptyLines, lastLine);
  const fs::path folder = options.output;
  picturebox::prepareOutputFolder(options.output);  // made if missing; an existing one ours

  const Symbology symbology = symbologyOf(options.symbology);
  const halvorin::Options drawing = drawOptions(options);
  const std::string extension = options.format == Format::Svg ? ".svg" : ".png";
  const std::size_t width = std::to_string(std::max<std::size_t>(lastLine, 1)).size();
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const auto jobs = static_cast<std::size_t>(options.jobs.value_or(static_cast<int>(cores)));
  const std::size_t workers = std::max<std::size_t>(1, std::min(jobs, lines.size()));

  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> failed{0};
  std::atomic<std::size_t> warned{0};
  std::mutex outLock;
  std::set<std::string> warningsShown;
  const auto start = std::chrono::steady_clock::now();
  {
    ProgressBar progress(err, outLock, done, lines.size(), standardErrorIsTerminal());
    const auto work = [&] {
      for (std::size_t i = next.fetch_add(1); i < lines.size(); i = next.fetch_add(1)) {
        const Line& line = lines[i];
        const std::string path = (folder / (paddedNumber(line.number, width) + extension)).string();
        const Outcome outcome = drawLine(line, symbology, drawing, options.format, path);
        if (outcome.failed || !outcome.warnings.empty()) {
          const std::lock_guard lock(outLock);
          progress.clearForMessage();
          const std::string where = "halvorin: line " + std::to_string(line.number) + ": ";
          if (outcome.failed) {
            err << where << outcome.error << '\n';
            if (!outcome.hint.empty()) err << where << "hint: " << outcome.hint << '\n';
            failed.fetch_add(1);
          } else {
            warned.fetch_add(1);
            // Each warning once: a batch of ten thousand labels repeats its own.
            for (const std::string& w : outcome.warnings) {
              if (warningsShown.insert(w).second) err << where << "warning: " << w << '\n';
            }
          }
          err.flush();
        }
        done.fetch_add(1, std::memory_order_relaxed);
      }
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const std::size_t drawn = lines.size() - failed.load();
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
