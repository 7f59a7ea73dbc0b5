#include "symbologies/upc/upce.h"

#include <cstddef>

#include "symbologies/encode_error.h"
#include "symbologies/gs1/check_digit.h"
#include "symbologies/upc/add_on.h"
#include "symbologies/upc/digit_text.h"
#include "symbologies/upc/ean13.h"
#include "symbologies/upc/module_run.h"
#include "symbologies/upc/upc_tables.h"

namespace halvorin::symbologies::upc {
namespace {

constexpr std::u16string_view kSource = u"UPC-E";
constexpr std::u16string_view kLength = u"Should be 6, 7, 8, 11 or 12 Digit Numbers";
constexpr std::u16string_view kNumberSystem = u"Number System Should be 0 or 1";
constexpr std::u16string_view kNoUPCEForm = u"No UPC-E Form for This UPC-A Number";
constexpr std::u16string_view kNotUPCEForm = u"Not the UPC-E Form of Its UPC-A Number";

// Where the text stands, in modules from the first: the number system and the check digit in
// the middle of their quiet zones, the six digits under the bars between the guards.
constexpr double kNumberSystemCentre = -kUPCEQuietLeft / 2.0;
constexpr double kDigitsCentre = (3 + 45) / 2.0;
constexpr double kCheckDigitCentre = 51 + kUPCEQuietRight / 2.0;

LinearSymbol buildUPCE(char numberSystem, std::string_view six, char check) {
  LinearSymbol symbol;
  std::string_view sets = kUPCESets.at(static_cast<std::size_t>(check - '0'));
  appendPattern(symbol, kNormalGuard, BarReach::Guard);
  for (std::size_t i = 0; i < 6; ++i) {
    // Number system 1 takes the other set of each digit.
    const char set = numberSystem == '0' ? sets[i] : sets[i] == 'A' ? 'B' : 'A';
    appendPattern(symbol, digitPattern(set, six[i]), BarReach::Normal);
  }
  appendPattern(symbol, kUPCEEndGuard, BarReach::Guard);
  symbol.text = {
      {std::string(1, numberSystem), kNumberSystemCentre, TextPiece::Place::BelowSmall},
      {std::string(six), kDigitsCentre, TextPiece::Place::Below},
      {std::string(1, check), kCheckDigitCentre, TextPiece::Place::BelowSmall},
  };
  symbol.quietLeft = kUPCEQuietLeft;
  symbol.quietRight = kUPCEQuietRight;
  symbol.guardExtension = kGuardExtension;
  symbol.readBack = numberSystem + std::string(six) + check;
  return symbol;
}

void requireNumberSystem(char numberSystem) {
  if (numberSystem == '0' || numberSystem == '1') return;
  throw EncodeError(std::u16string(kSource), std::u16string(kNumberSystem),
                    std::string("number system ") + numberSystem +
                        " at position 1 has no UPC-E form: UPC-E has number systems 0 and 1",
                    1);
}

}  // namespace

std::string expandUPCE(char numberSystem, std::string_view six) {
  const std::string x(six);
  std::string upca(1, numberSystem);
  switch (six[5]) {
    case '0':
    case '1':
    case '2':
      upca += x.substr(0, 2) + x[5] + "0000" + x.substr(2, 3);
      break;
    case '3':
      upca += x.substr(0, 3) + "00000" + x.substr(3, 2);
      break;
    case '4':
      upca += x.substr(0, 4) + "00000" + x[4];
      break;
    default:
      upca += x.substr(0, 5) + "0000" + x[5];
      break;
  }
  return upca;
}

std::optional<std::string> compressUPCA(std::string_view upca) {
  if (upca[0] != '0' && upca[0] != '1') return std::nullopt;
  const std::string m(upca.substr(1, 5));  // the manufacturer's code
  const std::string p(upca.substr(6, 5));  // the product's
  if (m.substr(3, 2) == "00" && m[2] <= '2' && p.substr(0, 2) == "00") {
    return m.substr(0, 2) + p.substr(2, 3) + m[2];
  }
  if (m.substr(3, 2) == "00" && p.substr(0, 3) == "000")
    return m.substr(0, 3) + p.substr(3, 2) + '3';
  if (m[4] == '0' && p.substr(0, 4) == "0000") return m.substr(0, 4) + p[4] + '4';
  if (p.substr(0, 4) == "0000" && p[4] >= '5') return m + p[4];
  return std::nullopt;
}

LinearSymbol encodeUPCE(std::string_view data, std::optional<std::string_view> addOn) {
  const std::size_t count = characterCount(data);
  if (count != 6 && count != 7 && count != 8 && count != 11 && count != 12) {
    refuseLength(kSource, kLength, "6, 7, 8, 11 or 12 digits", count);
  }
  requireDigits(data, kSource);

  char numberSystem = '0';
  std::string six;
  if (count <= 8) {
    if (count != 6) numberSystem = data[0];
    requireNumberSystem(numberSystem);
    six = std::string(data.substr(count == 6 ? 0 : 1, 6));
  } else {
    if (count == 12) requireCheckDigit(data, kSource, 12);
    numberSystem = data[0];
    requireNumberSystem(numberSystem);
    const std::optional<std::string> compressed = compressUPCA(data.substr(0, 11));
    if (!compressed) {
      throw EncodeError(std::u16string(kSource), std::u16string(kNoUPCEForm),
                        std::string(data.substr(0, 11)) +
                            " has no UPC-E form: UPC-E leaves out a run of zeros that this "
                            "number's manufacturer and product codes do not have");
    }
    six = *compressed;
  }

  const std::string upca = expandUPCE(numberSystem, six);
  // Six digits may stand for a UPC-A number that has another UPC-E form (000003 and 000000 both
  // stand for 00000000000); only the form the compression rules give is a UPC-E number, the one
  // a system that compresses the UPC-A number expects.
  if (const std::optional<std::string> canonical = compressUPCA(upca); canonical != six) {
    throw EncodeError(std::u16string(kSource), std::u16string(kNotUPCEForm),
                      six + " is not a UPC-E number: it stands for UPC-A " + upca +
                          ", which UPC-E writes " + canonical.value_or("nothing"));
  }
  const char check = gs1::mod10CheckDigit(upca);
  if (count == 8 && data[7] != check) {
    throw EncodeError(std::u16string(kSource), std::u16string(kWrongCheckDigit),
                      std::string("check digit ") + data[7] +
                          " is wrong: " + std::string(data.substr(0, 7)) + " (UPC-A " + upca +
                          ") has check digit " + check,
                      8);
  }

  LinearSymbol symbol = buildUPCE(numberSystem, six, check);
  if (addOn) appendAddOn(symbol, encodeAddOn(*addOn), kUPCEAddOnGap);
  return symbol;
}

}  // namespace halvorin::symbologies::upc
