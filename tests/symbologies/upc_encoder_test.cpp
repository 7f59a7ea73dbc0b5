// The EAN/UPC encoders' symbols: how long they are, which bars reach the guard's length, where
// the text stands, the quiet zones and what a reader reports. Their modules are compared with
// zint's, and read by real decoders, in the other suites.
#include <gtest/gtest.h>

#include <string>

#include "symbologies/gs1/check_digit.h"
#include "symbologies/upc/add_on.h"
#include "symbologies/upc/digit_text.h"
#include "symbologies/upc/ean13.h"
#include "symbologies/upc/upca.h"
#include "symbologies/upc/upce.h"

namespace halvorin::symbologies::upc {
namespace {

using Place = TextPiece::Place;

// The modules whose bars reach Guard, as a string like the modules: 'G' a guard bar, '1' another
// bar, 'A' an add-on bar, '0' a space.
std::string reachMap(const LinearSymbol& symbol) {
  std::string map;
  for (std::size_t i = 0; i < symbol.modules.size(); ++i) {
    const BarReach reach = symbol.reach[i];
    if (symbol.modules[i] == '0') {
      map += reach == BarReach::Normal ? '0' : '?';
    } else {
      map += reach == BarReach::Guard ? 'G' : reach == BarReach::AddOn ? 'A' : '1';
    }
  }
  return map;
}

// Every module's reach; only the guard bars (and UPC-A's outer digits) reach Guard.
bool onlyTheseReachGuard(const LinearSymbol& symbol,
                         std::initializer_list<std::pair<int, int>> ranges) {
  const std::string map = reachMap(symbol);
  for (std::size_t i = 0; i < map.size(); ++i) {
    bool inGuard = false;
    for (const auto& [first, last] : ranges) {
      inGuard = inGuard || (static_cast<int>(i) >= first && static_cast<int>(i) <= last);
    }
    const char expected = symbol.modules[i] == '0' ? '0' : inGuard ? 'G' : '1';
    if (map[i] != expected) return false;
  }
  return true;
}

TEST(CheckDigit, WeightsThreeAndOneFromTheRight) {
  struct Case {
    const char* digits;
    char check;
  };
  const Case cases[] = {
      {"400638133393", '1'},
      {"03600029145", '2'},
      {"978316148410", '0'},
      {"000000000000", '0'},
      {"9638507", '4'},
      {"01234500006", '5'},
      {"1", '7'},
      {"", '0'},
  };
  for (const Case& c : cases) EXPECT_EQ(gs1::mod10CheckDigit(c.digits), c.check) << c.digits;
}

TEST(EAN13, SymbolLayout) {
  const LinearSymbol symbol = encodeEAN13("400638133393");
  EXPECT_EQ(symbol.modules.size(), 95u);
  EXPECT_EQ(symbol.reach.size(), 95u);
  EXPECT_EQ(symbol.modules.substr(0, 3), "101");
  EXPECT_EQ(symbol.modules.substr(45, 5), "01010");
  EXPECT_EQ(symbol.modules.substr(92), "101");
  EXPECT_TRUE(onlyTheseReachGuard(symbol, {{0, 2}, {45, 49}, {92, 94}})) << reachMap(symbol);
  const std::vector<TextPiece> text = {
      {"4", -5.5, Place::Below}, {"006381", 24, Place::Below}, {"333931", 71, Place::Below}};
  EXPECT_EQ(symbol.text, text);
  EXPECT_EQ(symbol.quietLeft, 11);
  EXPECT_EQ(symbol.quietRight, 7);
  EXPECT_EQ(symbol.guardExtension, 5);
  EXPECT_EQ(symbol.readBack, "4006381333931");
}

TEST(EAN13, AGivenCheckDigitGivesTheSameSymbol) {
  EXPECT_EQ(encodeEAN13("4006381333931"), encodeEAN13("400638133393"));
  EXPECT_EQ(encodeEAN13("0000000000000"), encodeEAN13("000000000000"));
}

TEST(UPCA, IsTheEAN13OfItsNumberWithALeadingZero) {
  const LinearSymbol upca = encodeUPCA("03600029145");
  const LinearSymbol ean13 = encodeEAN13("0036000291452");
  EXPECT_EQ(upca.modules, ean13.modules);
  EXPECT_EQ(upca, encodeUPCA("036000291452"));
}

TEST(UPCA, SymbolLayout) {
  const LinearSymbol symbol = encodeUPCA("03600029145");
  EXPECT_EQ(symbol.modules.size(), 95u);
  // The number system's and the check digit's bars reach as far as the guards'.
  EXPECT_TRUE(onlyTheseReachGuard(symbol, {{0, 9}, {45, 49}, {85, 94}})) << reachMap(symbol);
  const std::vector<TextPiece> text = {{"0", -4.5, Place::BelowSmall},
                                       {"36000", 27.5, Place::Below},
                                       {"29145", 67.5, Place::Below},
                                       {"2", 99.5, Place::BelowSmall}};
  EXPECT_EQ(symbol.text, text);
  EXPECT_EQ(symbol.quietLeft, 9);
  EXPECT_EQ(symbol.quietRight, 9);
  EXPECT_EQ(symbol.guardExtension, 5);
  EXPECT_EQ(symbol.readBack, "036000291452");
}

TEST(UPCE, SymbolLayout) {
  const LinearSymbol symbol = encodeUPCE("0123456");
  EXPECT_EQ(symbol.modules.size(), 51u);
  EXPECT_EQ(symbol.modules.substr(0, 3), "101");
  EXPECT_EQ(symbol.modules.substr(45), "010101");
  EXPECT_TRUE(onlyTheseReachGuard(symbol, {{0, 2}, {45, 50}})) << reachMap(symbol);
  const std::vector<TextPiece> text = {
      {"0", -4.5, Place::BelowSmall}, {"123456", 24, Place::Below}, {"5", 54.5, Place::BelowSmall}};
  EXPECT_EQ(symbol.text, text);
  EXPECT_EQ(symbol.quietLeft, 9);
  EXPECT_EQ(symbol.quietRight, 7);
  EXPECT_EQ(symbol.readBack, "01234565");
}

// Every way of giving the same UPC-E number draws the same symbol.
TEST(UPCE, EveryFormOfTheNumberGivesTheSameSymbol) {
  struct Case {
    const char* canonical;  // number system, six digits, check digit
    std::vector<const char*> forms;
  };
  const Case cases[] = {
      {"01234565", {"123456", "0123456", "01234565", "01234500006", "012345000065"}},
      {"11234562", {"1123456", "11234562", "11234500006", "112345000062"}},
      {"06543217", {"654321", "06543217", "06510000432", "065100004327"}},
  };
  for (const Case& c : cases) {
    const LinearSymbol expected = encodeUPCE(c.canonical);
    EXPECT_EQ(expected.readBack, c.canonical);
    for (const char* form : c.forms) EXPECT_EQ(encodeUPCE(form), expected) << form;
  }
}

// The zeros UPC-E leaves out depend on its last digit.
TEST(UPCE, ExpandsAndCompressesByItsLastDigit) {
  struct Case {
    const char* six;
    const char* upca;  // number system 0, no check digit
  };
  const Case cases[] = {
      {"120003", "01200000000"}, {"123450", "01200000345"}, {"123451", "01210000345"},
      {"123452", "01220000345"}, {"123453", "01230000045"}, {"123454", "01234000005"},
      {"123455", "01234500005"}, {"123459", "01234500009"}, {"000000", "00000000000"},
      {"000005", "00000000005"}, {"999999", "09999900009"}, {"100004", "01000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(expandUPCE('0', c.six), c.upca) << c.six;
    const auto compressed = compressUPCA(c.upca);
    ASSERT_TRUE(compressed) << c.upca;
    // Several six-digit forms can stand for one UPC-A number; compression gives the one the
    // standard's rules choose, which expands back to it.
    EXPECT_EQ(expandUPCE('0', *compressed), c.upca) << c.upca;
  }
  EXPECT_EQ(compressUPCA("01200000345"), "123450");
  EXPECT_EQ(compressUPCA("01234000005"), "123454");
}

TEST(UPCE, CompressionUndoesExpansionForEverySixDigitEnding) {
  // Each last digit with a spread of the others, in both number systems.
  for (const char numberSystem : {'0', '1'}) {
    for (int n = 0; n < 1000000; n += 7919) {
      std::string six = std::to_string(n);
      six.insert(0, 6 - six.size(), '0');
      const std::string upca = expandUPCE(numberSystem, six);
      const auto compressed = compressUPCA(upca);
      ASSERT_TRUE(compressed) << six;
      EXPECT_EQ(expandUPCE(numberSystem, *compressed), upca) << six;
    }
  }
}

TEST(AddOn, TwoAndFiveDigits) {
  const LinearSymbol two = encodeAddOn("12");
  EXPECT_EQ(two.modules, "10110011001010010011");
  EXPECT_EQ(reachMap(two), "A0AA00AA00A0A00A00AA");
  EXPECT_EQ(two.text, (std::vector<TextPiece>{{"12", 10, Place::Above}}));
  EXPECT_EQ(two.readBack, "12");
  const LinearSymbol five = encodeAddOn("52495");
  EXPECT_EQ(five.modules.size(), 47u);
  EXPECT_EQ(five.modules.substr(0, 4), "1011");
  EXPECT_EQ(five.text, (std::vector<TextPiece>{{"52495", 23.5, Place::Above}}));
  EXPECT_EQ(five.quietRight, 5);
}

// The add-on's parities: EAN-2 by its value modulo 4, EAN-5 by its check value; so two numbers
// that differ only in that value differ in their first digit's pattern.
TEST(AddOn, ParitiesFollowTheValue) {
  const std::string a = encodeAddOn("00").modules;  // value 0: A A
  const std::string b = encodeAddOn("01").modules;  // value 1: A B
  const std::string c = encodeAddOn("02").modules;  // value 2: B A
  EXPECT_EQ(a.substr(4, 7), "0001101");
  EXPECT_EQ(b.substr(13, 7), "0110011");
  EXPECT_EQ(c.substr(4, 7), "0100111");
  EXPECT_EQ(c.substr(13, 7), "0010011");
}

TEST(AddOn, AppendedAfterTheGapOfItsMainSymbol) {
  struct Case {
    LinearSymbol withAddOn;
    LinearSymbol main;
    int gap;
  };
  const Case cases[] = {
      {encodeEAN13("400638133393", "12"), encodeEAN13("400638133393"), 7},
      {encodeUPCA("03600029145", "12345"), encodeUPCA("03600029145"), 9},
      {encodeUPCE("0123456", "07"), encodeUPCE("0123456"), 7},
  };
  for (const Case& c : cases) {
    const std::size_t start = c.main.modules.size() + c.gap;
    const LinearSymbol& symbol = c.withAddOn;
    EXPECT_EQ(symbol.modules.substr(0, c.main.modules.size()), c.main.modules);
    EXPECT_EQ(symbol.modules.substr(c.main.modules.size(), c.gap), std::string(c.gap, '0'));
    EXPECT_EQ(symbol.modules.substr(start, 4), "1011");
    EXPECT_EQ(symbol.reach.size(), symbol.modules.size());
    EXPECT_EQ(symbol.reach[start], BarReach::AddOn);
    EXPECT_EQ(symbol.quietLeft, c.main.quietLeft);
    EXPECT_EQ(symbol.quietRight, 5);
    // The main symbol's text, then the add-on's above it, centred over its modules.
    ASSERT_EQ(symbol.text.size(), c.main.text.size() + 1);
    const TextPiece& addOnText = symbol.text.back();
    EXPECT_EQ(addOnText.place, Place::Above);
    EXPECT_EQ(addOnText.centre, static_cast<double>(start + symbol.modules.size()) / 2.0);
    EXPECT_EQ(symbol.readBack, c.main.readBack + " " + addOnText.text);
  }
}

}  // namespace
}  // namespace halvorin::symbologies::upc
