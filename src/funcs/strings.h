// String functions: cutting, searching, case and width conversion, token
// strings, and the type of a value. They work on the top of the calculation
// stack; several apply to packed values as sequences of elements. Strings
// are code page 932 bytes: the case and width conversions step over
// double-byte characters as units, the cutting and searching count bytes.
#pragma once

#include <cstdint>

#include "arith/arith.h"

namespace tv::funcs {

// left(, right(: the first or last n bytes of a string (the string itself
// when n reaches its length) or n elements of a packed value.
void left_top(uint16_t n);
void right_top(uint16_t n);
// mid(: from position k (1-based; 0 is "パラメータが不適当です") at most n
// bytes or elements. kMidRest stands for "*", all the rest.
inline constexpr uint16_t kMidRest = 1088;
void mid_top(uint16_t k, uint16_t n);
// The bytes mid( selects from a string of `bytes` bytes: start (0-based)
// and count (0 when k lies beyond the end). k is at least 1.
struct ByteRange {
  uint32_t start;
  uint32_t count;
};
ByteRange mid_range(uint32_t bytes, uint16_t k, uint16_t n);

// len(: bits of an integer's magnitude, bytes of a string, elements of a
// packed value, coefficients of a polynomial, coefficient words of a
// modular polynomial.
void len_top();
// asc(: the string's bytes read as a non-negative integer, first byte
// lowest. chr(: the inverse for an integer (chr(0) is the byte 0).
void asc_top();
void chr_top();
// spc(: n spaces (n up to 1080).
void push_spaces(uint16_t n);
// instr( (whole = true) and instr2(: the position of t in s, or of the
// first byte of s that occurs in t, from position k; 0 when none. s is below
// the top, t on top; both are replaced by the position.
void instr_top(uint16_t k, bool whole);
// member(: element i of a packed value, or item i of a string (items end
// at a space or a "," outside parentheses).
void member_top(uint16_t i);
void upper_top();
void lower_top();
void zenkaku_top();
void hankaku_top();
void cutspc_top();
void cutlspc_top();
// encode(: the token string of a text (a 0 byte, the tokens of the text
// as a typed line, the end-of-line byte); decode(: the text of a token
// string, one space after each token.
void encode_top();
void decode_top();
// attrib(: the header word in four hexadecimal digits ("00" for 0).
void attrib_top();
// type(: 1 integer, 2 rational, 3 real, 4 complex, 5 string, 6 packed,
// 7 polynomial, 8 modular polynomial.
void type_top();

}  // namespace tv::funcs
