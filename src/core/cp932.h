// Code page 932 (Shift-JIS) byte classes.
#pragma once

#include <cstdint>

namespace tv {

// A lead byte: the byte after it is the second half of one double-byte
// character, whatever its value.
constexpr bool is_lead_byte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace tv
