// GS1 element strings as people write them: each application identifier in parentheses or square
// brackets, followed by its data, "(01)09521234543213(10)ABC123" or "[01]09521234543213[10]ABC123".
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "symbologies/gs1/gs1_ai_table.h"

namespace halvorin::symbologies::gs1 {

struct Element {
  const AiEntry* entry = nullptr;
  std::string_view data;
  std::size_t aiIndex = 0;    // byte index of the AI's opening bracket in the text
  std::size_t dataIndex = 0;  // byte index of the data's first character in the text
};

// Splits `text` into its elements and looks each AI up. In the parenthesised form a '(' belongs
// to the data unless two to four digits and ')' follow it, since '(' is one of the characters an
// AI's data may hold; '[' never is. Throws EncodeError (source `source`) for text that does not
// start with an AI, an unclosed or empty AI and an AI the table does not know. The data is not
// checked here.
std::vector<Element> splitElementString(std::string_view text, std::u16string_view source);

}  // namespace halvorin::symbologies::gs1
