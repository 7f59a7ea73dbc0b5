#include "symbologies/pdf417/compaction.h"

#include <span>

#include "runtime/checked.h"
#include "runtime/codepage.h"
#include "symbologies/pdf417/byte_compaction.h"
#include "symbologies/pdf417/numeric_compaction.h"
#include "symbologies/pdf417/runs.h"
#include "symbologies/pdf417/text_compaction.h"

namespace halvorin::pdf417 {

std::vector<std::uint8_t> characterCodes(const std::u16string& BarText) {
  std::vector<std::uint8_t> codes;
  codes.reserve(BarText.size());
  for (char16_t unit : BarText) codes.push_back(runtime::ansiCode(unit));
  return codes;
}

Codewords compactText(const std::u16string& BarText) {
  return compactCodes(characterCodes(BarText));
}

Codewords compactCodes(std::span<const std::uint8_t> codes) {
  const RunTable table = buildRuns(codes);

  Codewords CodewordText;
  // Room for the most any run can give (text: three halves of a codeword a character; bytes and
  // digits fewer), and a latch or shift for each run, so that the runs append without moving it.
  CodewordText.reserve(codes.size() + codes.size() / 2 +
                       2 * static_cast<std::size_t>(table.RunCount) + 2);
  // A symbol starts in text compaction; a byte shift leaves it in force.
  bool textInForce = true;
  std::int16_t position = 0;
  for (std::int16_t k = 0; k < table.RunCount; k = runtime::checkedAdd(k, std::int16_t{1})) {
    const Run& run = table.Runs[static_cast<std::size_t>(k)];
    const auto chars =
        codes.subspan(static_cast<std::size_t>(position), static_cast<std::size_t>(run.length));
    switch (run.mode) {
      case kTextLatch:
        writeTextRun(chars, k == 0, CodewordText);
        textInForce = true;
        break;
      case kNumericLatch:
        writeNumericRun(chars, CodewordText);
        textInForce = false;
        break;
      default:
        writeByteRun(chars, textInForce, CodewordText);
        textInForce = textInForce && chars.size() == 1;
        break;
    }
    position = runtime::checkedAdd(position, run.length);
  }
  return CodewordText;
}

}  // namespace halvorin::pdf417
