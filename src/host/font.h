// The DOS/V font service: character patterns of code page 932 characters,
// 8x16 for a single-byte character and 16x16 for a double-byte one, taken
// from GNU Unifont's .hex file (characters mapped to Unicode with iconv).
#pragma once

#include <cstdint>

namespace tv::host::font {

// The font service query of start-up: true when a font file was found
// (TELVAR_UNIFONT names another one). The file is read on the first pattern
// asked for. Without one a built-in 8x16 ASCII font is used, every other
// character is a solid block, and a one-time notice goes to standard error.
bool query();

// Forgets the font file and the patterns made so far (the next query looks
// for the file again).
void reload();

// The pattern of a character: 16 rows of `width` bits (8: one byte a row,
// 16: two bytes a row, left byte first), bit 7 of a byte leftmost. code is
// the single byte, or lead << 8 | trail for a double-byte character.
struct Glyph {
  int width;            // 8 or 16
  uint8_t rows[32];
};
const Glyph& glyph(uint16_t code);

}  // namespace tv::host::font
