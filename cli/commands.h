// The commands of `halvorin`: their names, what their help says of them, and for the symbol
// commands the symbology each draws.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "halvorin/halvorin.h"

namespace halvorin::cli {

enum class Command { Help, Version, Draw, Samples, Register, Unregister, Batch };

struct CommandInfo {
  Command command = Command::Help;
  std::optional<Symbology> symbology;  // the symbol commands' (Command::Draw)
  const char* name = nullptr;
  const char* description = nullptr;
  const char* textName = nullptr;  // the positional's name in the help, or nullptr for none
  const char* textHelp = nullptr;
};

std::span<const CommandInfo> commands();
const CommandInfo* commandNamed(std::string_view name);
// The symbol command that draws the symbology.
const CommandInfo& commandOf(Symbology symbology);

// What the symbologies take.
bool isLinear(Symbology symbology);
bool takesAddOn(Symbology symbology);
// A method of the component: what --late-bound and --trace call.
bool isComponentMethod(Symbology symbology);

}  // namespace halvorin::cli
