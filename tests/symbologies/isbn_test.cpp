// ISBN-13 and ISBN-10 as people write them, to the digits of the EAN-13 symbol and its caption.
#include "symbologies/isbn/isbn.h"

#include <gtest/gtest.h>

#include "symbologies/upc/ean13.h"

namespace halvorin::symbologies::isbn {
namespace {

TEST(ISBN, ReadsTheWaysPeopleWriteIt) {
  struct Case {
    const char* text;
    const char* ean13;
    const char* caption;
  };
  const Case cases[] = {
      {"978-3-16-148410-0", "9783161484100", "ISBN 978-3-16-148410-0"},
      {"9783161484100", "9783161484100", "ISBN 978-3161484100"},
      {"978 3 16 148410 0", "9783161484100", "ISBN 978-3-16-148410-0"},
      {"ISBN 978-3-16-148410-0", "9783161484100", "ISBN 978-3-16-148410-0"},
      {"ISBN: 9783161484100", "9783161484100", "ISBN 978-3161484100"},
      // An ISBN-10 becomes 978 and its nine digits, with the EAN check digit.
      {"3-16-148410-X", "9783161484100", "ISBN 978-3-16-148410-0"},
      {"316148410x", "9783161484100", "ISBN 978-3161484100"},
      {"0-306-40615-2", "9780306406157", "ISBN 978-0-306-40615-7"},
      {"080442957X", "9780804429573", "ISBN 978-0804429573"},
      {"979-10-90636-07-1", "9791090636071", "ISBN 979-10-90636-07-1"},
  };
  for (const Case& c : cases) {
    const ISBN isbn = parseISBN(c.text);
    EXPECT_EQ(isbn.ean13, c.ean13) << c.text;
    EXPECT_EQ(isbn.caption, c.caption) << c.text;
  }
}

TEST(ISBN, IsTheEAN13SymbolWithItsCaptionAbove) {
  const LinearSymbol symbol = encodeISBN("978-0-306-40615-7");
  LinearSymbol expected = upc::encodeEAN13("9780306406157");
  expected.text.push_back({"ISBN 978-0-306-40615-7", 47.5, TextPiece::Place::Above});
  EXPECT_EQ(symbol, expected);
}

TEST(ISBN, TakesAnAddOnAfterTheEAN13Gap) {
  const LinearSymbol symbol = encodeISBN("9780306406157", "51299");
  EXPECT_EQ(symbol.modules, upc::encodeEAN13("9780306406157", "51299").modules);
  EXPECT_EQ(symbol.readBack, "9780306406157 51299");
}

}  // namespace
}  // namespace halvorin::symbologies::isbn
