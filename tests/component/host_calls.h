// The calls the separate host program makes through the component runtime, as data, and how
// each is written down, so that the test can make the same calls directly and compare.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "support/stand_in_surface.h"

namespace halvorin::testing {

struct HostCall {
  std::u16string method;
  double barHeight;  // ignored by pdf417
  std::u16string text;
  std::optional<bool> checkSum;  // Code39's zWithCheckSum; nothing: left out
  std::optional<bool> caption;   // HasCaption; nothing: left out
};

// Each method with and without its optional arguments, and a call that fails.
inline std::vector<HostCall> hostCalls() {
  return {
      {u"Code128", 0.5, u"AB12cd", std::nullopt, std::nullopt},
      {u"Code128", 0.5, u"AB12cd", std::nullopt, true},
      {u"Code39", 0.5, u"CODE39", std::nullopt, std::nullopt},
      {u"Code39", 0.5, u"CODE39", true, std::nullopt},
      {u"Code39", 0.5, u"CODE39", false, true},
      {u"EAN13", 1, u"400638133393", std::nullopt, std::nullopt},
      {u"EAN13", 1, u"400638133393", std::nullopt, true},
      {u"EAN8", 1, u"9638507", std::nullopt, true},
      {u"pdf417", 0, u"Halvorin", std::nullopt, std::nullopt},
      {u"EAN8", 1, u"96385", std::nullopt, std::nullopt},  // fails: wrong length
  };
}

// Makes one call on a recording stand-in surface and writes what happened: a heading, every
// surface operation, then "ok" or the error's number, source and description.
template <typename Call>
std::vector<std::string> recordHostCall(const HostCall& c, Call&& call) {
  Recording recording;
  const runtime::ObjectRef surface = std::make_shared<runtime::RecordingObject>(
      std::make_shared<StandInSurface>(), "surface", recording.listener());
  std::vector<std::string> lines{"# " + runtime::toUtf8(c.method) + " " + runtime::toUtf8(c.text)};
  std::string outcome = "ok";
  try {
    call(surface);
  } catch (const runtime::Error& e) {
    outcome = "error " + std::to_string(e.number()) + " " + runtime::toUtf8(e.source()) + ": " +
              runtime::toUtf8(e.description());
  }
  // One line each, also for texts with line breaks (the PDF417 glyph string).
  for (const auto& line : recording.describe()) {
    std::string escaped;
    for (const char ch : line) {
      if (ch == '\r') {
        escaped += "\\r";
      } else if (ch == '\n') {
        escaped += "\\n";
      } else {
        escaped.push_back(ch);
      }
    }
    lines.push_back(std::move(escaped));
  }
  lines.push_back(outcome);
  return lines;
}

}  // namespace halvorin::testing
