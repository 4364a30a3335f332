// Decimal conversion and number output: integers and reals to digits, the
// print form, the string form and the using form of every value type, and
// the conversion functions str$(, hex$( and alen(.
//
// Conversions of integers and reals leave their text in the conversion
// buffer in simulated memory: a sign cell at its start, then the digits,
// closed by a NUL byte.
#pragma once

#include <cstdint>

#include "arith/arith.h"
#include "core/state.h"

namespace tv::arith {

inline constexpr uint32_t kConvBuf = linear(kSegConvBuf, 0);
inline constexpr uint32_t kConvBufBytes = 4096;

// Output characters: the positive-sign character (written in the sign cell
// of a non-negative number; 0 leaves the cell empty), the number terminator
// (written after each number by the print form; 0 writes nothing) and the
// letter of the polynomial variable.
// Output characters (OutChars, in core/state.h).
using tv::OutChars;
inline constexpr OutChars& g_out = g_state.out;
// Start-up and interpreter-reset values of the output characters.
void reset_out_chars();

// The using clause of print: m (width of the integer part with the sign
// cell, absent when has_m is false) and n (fraction digits). While `on` the
// print form lays integers and reals out in the using form and writes no
// terminator.
// The using clause of print (Using, in core/state.h).
using tv::Using;
inline constexpr Using& g_using = g_state.using_clause;

// Digits of the magnitude of the integer or real at a, without sign, into
// the conversion buffer after its sign cell (offset 1), closed by a NUL.
// Returns the offset of the NUL (the end position).
int digits_of(arith::Addr a);

// Where characters go: the print form's output routine.
using PutChar = void (*)(uint8_t c);

// Print form of the Number at a, written through put.
void print_form(arith::Addr a, PutChar put);

// str$(: the top of the calculation stack replaced by its string form.
// "数値が大き過ぎます" over 1080 characters; needs two scratch entries for
// polynomials and packed values.
void str_top();
// hex$(: the top replaced by its hexadecimal digits (a string).
void hex_top();
// alen(: the top (an integer, or a real cut to its integer part) replaced
// by the number of decimal digits of its magnitude; 1 for zero.
void alen_top();

// Decimal digits of a 16-bit value without leading zeros, through put.
void write_small(uint16_t v, PutChar put);

}  // namespace tv::arith
