// Keyword tables and keyword matching (internal to the program text code).
#pragma once

#include <cstdint>

#include "text/text.h"

namespace tv::text {

struct KeywordMatch {
  bool found;
  uint8_t code;
  uint8_t length;  // characters of text the written form took
};

// Matches the text at data-segment position p against one table: the first
// entry, in table order, whose written form equals the text (letters A to Z
// folded to lower case, except in table B, which is compared exactly) and
// that is accepted by what follows it.
KeywordMatch match_keyword(Table t, uint16_t p);

}  // namespace tv::text
