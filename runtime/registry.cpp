#include "halvorin/runtime/registry.h"

#include <cstdlib>
#include <filesystem>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "runtime/registry_file.h"

namespace halvorin::runtime {
namespace {

constexpr std::string_view kHeader = "halvorin-registry 1";
constexpr std::string_view kEnd = "end ";
constexpr std::string_view kSeparator = " = ";

[[noreturn]] void raiseRegistryError(std::int32_t number, const std::string& message) {
  throw Error(number, std::u16string(kLibrarySource), fromUtf8(message));
}

[[noreturn]] void raiseDamaged(std::string_view origin, std::size_t line, std::string_view why) {
  raiseRegistryError(75, "The component registry '" + std::string(origin) +
                             "' is damaged at line " + std::to_string(line) + ": " +
                             std::string(why) + "; it was left as it is");
}

std::string escape(std::string_view value) {
  std::string out;
  for (const char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out.push_back('\\');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

bool validKey(std::string_view key) {
  if (key.empty() || key.front() == ' ' || key.back() == ' ') return false;
  for (const char c : key) {
    if (c == '\n' || c == '\r' || c == '\t' || c == '=') return false;
  }
  return true;
}

}  // namespace

std::string standardRegistryPath() {
  if (const char* explicitPath = std::getenv("HALVORIN_REGISTRY"); explicitPath && *explicitPath) {
    return explicitPath;
  }
  std::filesystem::path folder;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::filesystem::path(home) / ".config";
  } else {
    folder = ".config";
  }
  return (folder / "halvorin" / "registry").string();
}

std::string formatRegistry(const RegistryEntries& entries) {
  std::string out(kHeader);
  out.push_back('\n');
  for (const auto& [key, value] : entries) {
    out.append(key).append(kSeparator).append(escape(value)).push_back('\n');
  }
  out.append(kEnd).append(std::to_string(entries.size())).push_back('\n');
  return out;
}

RegistryEntries parseRegistry(std::string_view text, std::string_view origin) {
  RegistryEntries entries;
  std::size_t lineNumber = 0;
  bool ended = false;
  while (!text.empty()) {
    ++lineNumber;
    const auto newline = text.find('\n');
    if (newline == std::string_view::npos)
      raiseDamaged(origin, lineNumber, "the line is cut short");
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    if (ended) raiseDamaged(origin, lineNumber, "text follows the end line");
    if (lineNumber == 1) {
      if (line != kHeader) raiseDamaged(origin, lineNumber, "it does not begin with the header");
      continue;
    }
    if (line.rfind(kEnd, 0) == 0) {
      if (line.substr(kEnd.size()) != std::to_string(entries.size())) {
        raiseDamaged(origin, lineNumber, "the end line counts another number of entries");
      }
      ended = true;
      continue;
    }
    const auto separator = line.find(kSeparator);
    if (separator == std::string_view::npos)
      raiseDamaged(origin, lineNumber, "no ' = ' in the entry");
    const std::string key(line.substr(0, separator));
    const auto value = unescape(line.substr(separator + kSeparator.size()));
    if (!validKey(key) || !value) raiseDamaged(origin, lineNumber, "the entry is malformed");
    if (!entries.emplace(key, *value).second) raiseDamaged(origin, lineNumber, "a key comes twice");
  }
  if (lineNumber == 0) raiseDamaged(origin, 1, "the file is empty");
  if (!ended)
    raiseDamaged(origin, lineNumber + 1, "the end line is missing: the file is cut short");
  return entries;
}

Registry::Registry(std::string path) : path_(std::move(path)) {}

Registry Registry::standard() { return Registry(standardRegistryPath()); }

RegistryEntries Registry::read() const {
  RegistryFile file(path_, false);
  const auto text = file.read();
  return text ? parseRegistry(*text, path_) : RegistryEntries{};
}

std::optional<std::string> Registry::value(std::string_view key) const {
  const RegistryEntries entries = read();
  const auto it = entries.find(std::string(key));
  if (it == entries.end()) return std::nullopt;
  return it->second;
}

void Registry::update(const std::function<void(RegistryEntries&)>& change) const {
  RegistryFile file(path_, true);
  file.lock();
  const auto text = file.read();
  const RegistryEntries before = text ? parseRegistry(*text, path_) : RegistryEntries{};
  RegistryEntries after = before;
  change(after);
  for (const auto& [key, value] : after) {
    if (!validKey(key))
      raiseRegistryError(5, "Invalid procedure call or argument: bad key '" + key + "'");
  }
  if (after == before) return;
  file.replace(formatRegistry(after));
}

}  // namespace halvorin::runtime
