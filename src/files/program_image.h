// Checking program images: the line records of a binary program file, or of
// a program text brought back by `revive`, before they are used.
#pragma once

#include <cstdint>

namespace tv::files {

// Checks the line records of an image of n bytes at img, whose links are
// positions relative to base (0 for a file image: links are offsets from
// the file's start). Each record must be followed by the next one at its
// link, inside the image; line numbers must rise from 1; the tokens of each
// line must be tokens the tokenizer produces (no resolved references, known
// keyword codes, names and literals of sound lengths) and end exactly with
// the carriage return before the link. The chain ends with a zero link,
// which must be the last two bytes when whole is set. Cache fields are set
// to 0 on the way, and with relocate every link is rewritten for the image
// placed at new_base. Returns false for a malformed image (whose links may
// then be partly rewritten); used receives the bytes through the end marker.
struct Relocation {
  bool relocate = false;
  uint32_t new_base = 0;
};
bool check_image(uint8_t* img, uint32_t n, uint32_t base, bool whole, uint32_t* used = nullptr,
                 Relocation to = {});

// The offset of the carriage return that ends the tokens of the line
// starting at offset start (its first token), stepping over tokens; 0 when
// the line holds a byte that is no token or runs past limit.
uint32_t scan_line_end(const uint8_t* img, uint32_t start, uint32_t limit);

}  // namespace tv::files
