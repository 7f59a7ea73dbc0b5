// A mistake in the command line: printed with the usage hint, exit status 2.
#pragma once

#include <string>
#include <utility>

namespace halvorin::cli {

struct UsageError {
  explicit UsageError(std::string text, std::string commandName = {})
      : message(std::move(text)), command(std::move(commandName)) {}
  std::string message;
  std::string command;  // the command whose help to point to, or empty for the whole program's
};

}  // namespace halvorin::cli
