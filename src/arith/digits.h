// Decimal digit text to integer Number.
#pragma once

#include <cstdint>

namespace tv::arith {

// Converts the maximal run of decimal digits 0 to 9 starting at the
// data-segment position text into a non-negative integer Number written at
// the data-segment offset dst: a header word holding the payload length (no
// type or sign bits; 0 for zero), then the payload words, least significant
// first. With leading_one the value is that of the digit 1 followed by the
// run (how fraction digits keep their leading zeros). Returns the position
// after the run. A value of more than 540 payload words raises
// "数値が大き過ぎます"; nothing is written at dst then.
uint16_t digits_to_integer(uint16_t text, uint16_t dst, bool leading_one = false);

}  // namespace tv::arith
