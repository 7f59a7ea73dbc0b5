#include "cli/commands.h"

#include <array>

namespace halvorin::cli {
namespace {

constexpr std::array kCommands = {
    CommandInfo{Command::Draw, Symbology::Code128, "code128",
                "Draws a Code 128 symbol (code sets B and C).", "TEXT",
                "printable ASCII characters, from space to '~'"},
    CommandInfo{Command::Draw, Symbology::Code39, "code39",
                "Draws a Code 39 symbol, optionally with its modulo-43 check character.", "TEXT",
                "digits, upper-case letters, space and - . $ / + %; asterisks are dropped"},
    CommandInfo{Command::Draw, Symbology::EAN13, "ean13",
                "Draws an EAN-13 symbol from its 12 data digits; the check digit is computed.",
                "DIGITS", "the 12 data digits"},
    CommandInfo{Command::Draw, Symbology::EAN8, "ean8",
                "Draws an EAN-8 symbol from its 7 data digits; the check digit is computed.",
                "DIGITS", "the 7 data digits"},
    CommandInfo{
        Command::Draw, Symbology::PDF417, "pdf417",
        "Draws a PDF417 symbol, printed in the barcode font \"Code PDF417\".", "TEXT",
        "any text; characters go through code page 1252, and one it cannot hold becomes '?'"},
    CommandInfo{Command::Draw, Symbology::UPCA, "upca",
                "Draws a UPC-A symbol from its 11 data digits, or 12 with the check digit.",
                "DIGITS", "11 digits, or 12 whose last is the check digit"},
    CommandInfo{Command::Draw, Symbology::UPCE, "upce",
                "Draws a UPC-E symbol from 6 digits, 7 (the number system, 0 or 1, first), 8 "
                "(with the check digit), or the UPC-A number it stands for.",
                "DIGITS", "6, 7 or 8 digits, or a UPC-A number of 11 or 12 that has a UPC-E form"},
    CommandInfo{Command::Draw, Symbology::ISBN, "isbn",
                "Draws the EAN-13 symbol of an ISBN-13 or ISBN-10, with the ISBN above the bars.",
                "ISBN", "an ISBN-13 or ISBN-10, its groups optionally separated by hyphens"},
    CommandInfo{Command::Draw, Symbology::GS1_128, "gs1-128",
                "Draws a GS1-128 symbol of element strings, each AI checked against the GS1 "
                "table.",
                "DATA", "element strings such as (01)09521234543213(10)ABC123, or in [ ]"},
    CommandInfo{Command::Draw, Symbology::SSCC18, "sscc",
                "Draws the SSCC-18 of a shipping container as GS1-128 with AI (00).", "DIGITS",
                "17 digits, or 18 whose last is the check digit"},
    CommandInfo{Command::Draw, Symbology::ITF14, "itf14",
                "Draws an ITF-14 symbol of a GTIN-14 with its bearer bars.", "DIGITS",
                "13 digits, or 14 whose last is the check digit"},
    CommandInfo{Command::Samples, std::nullopt, "samples",
                "Draws sample symbols of every symbology into a folder (default: samples).",
                nullptr, nullptr},
    CommandInfo{Command::Register, std::nullopt, "register",
                "Records the class Halvorin.quenBarcode and this library in the component "
                "registry ($HALVORIN_REGISTRY, else $XDG_CONFIG_HOME/halvorin/registry or "
                "~/.config/halvorin/registry), so that hosts can create it by name.",
                nullptr, nullptr},
    CommandInfo{Command::Unregister, std::nullopt, "unregister",
                "Removes exactly those registry entries again.", nullptr, nullptr},
    CommandInfo{Command::Batch, std::nullopt, "batch",
                "Draws one symbol for every line of a file into a folder, on every core.", "FILE",
                "the texts, one a line, UTF-8 ('-' for standard input); empty lines are "
                "skipped"},
};

}  // namespace

std::span<const CommandInfo> commands() { return kCommands; }

const CommandInfo* commandNamed(std::string_view name) {
  for (const CommandInfo& info : kCommands) {
    if (name == info.name) return &info;
  }
  return nullptr;
}

const CommandInfo& commandOf(Symbology symbology) {
  for (const CommandInfo& info : kCommands) {
    if (info.symbology == symbology) return info;
  }
  return kCommands.front();  // every symbology has its command
}

bool isLinear(Symbology symbology) { return symbology != Symbology::PDF417; }

bool takesAddOn(Symbology symbology) {
  return symbology == Symbology::EAN13 || symbology == Symbology::UPCA ||
         symbology == Symbology::UPCE || symbology == Symbology::ISBN;
}

bool isComponentMethod(Symbology symbology) {
  return symbology == Symbology::Code128 || symbology == Symbology::Code39 ||
         symbology == Symbology::EAN13 || symbology == Symbology::EAN8 ||
         symbology == Symbology::PDF417;
}

}  // namespace halvorin::cli
