// The multi-precision integer kernels on Numbers in simulated memory.
//
// Operands are integers or reals (type field zero under 0x3C00); a real is
// its magnitude M read with the scale 65536^P of the current `point`. Every
// kernel works in place: the result replaces the destination, which must
// have room for 544 words (a calculation-stack entry, a work area or the
// remainder slot). Operands may be any Numbers in memory; the kernels read
// them completely before they write, so a destination may also be an
// operand. Results are normalised: top word nonzero, zero is header 0, no
// negative zero. Length limits are checked before the work wherever the
// result length can be bounded in advance; a failing kernel may leave its
// destination partly written.
#pragma once

#include <cstdint>

#include "arith/arith.h"

namespace tv::arith {

// dst + src. Signs and magnitudes as for integers; the result keeps the
// destination's real bit (a zero destination takes the source as it is).
// "数値が大き過ぎます" beyond 540 words.
void k_add(Addr dst, Addr src);
// dst - src: the sum with the source's sign inverted. The source is left
// unchanged.
void k_sub(Addr dst, Addr src);

// 1 when equal, 2 when left is greater, 4 when left is less. An integer
// against a real compares as if it carried P zero fraction words.
int k_cmp(Addr left, Addr right);
inline constexpr int kEqual = 1, kGreater = 2, kLess = 4;

// dst * src: real when either is real; real times real drops the lowest P
// words (truncation). "数値が大き過ぎます" when the product exceeds 540 words
// (checked before the work when the factor lengths add up to more than 541).
void k_mul(Addr dst, Addr src);
// dst squared: "数値が大き過ぎます" when twice its length exceeds 540 (lengths 3
// and above, before the work); the sign is cleared; a real drops P words.
void k_sqr(Addr dst);

// Euclidean division of integers: the quotient replaces dst, the remainder
// (0 <= r < |divisor|) goes to the remainder slot. "整数除算では小数は使えません"
// for a non-integer operand, "0 で除算をしました" for a zero divisor.
void k_divrem(Addr dst, Addr divisor);
// The same with the remainder, not the quotient, in dst (and in the
// remainder slot).
void k_mod(Addr dst, Addr divisor);
// Real division: the dividend scaled by P words (integer dividend) plus P
// more (real divisor), divided and truncated toward zero; always a real.
// Clears the remainder slot. "0 で除算をしました", "数値が大き過ぎます" when the
// scaled dividend exceeds 540 words.
void k_rdiv(Addr dst, Addr divisor);

// dst to the power of the exponent magnitude e[0 .. n) (16-bit words, least
// significant first, top word nonzero, value at least 1): left-to-right
// binary powering with the squaring and multiplication kernels above and
// their checks (reals truncated at every step).
void k_pow(Addr dst, const uint16_t* e, int n);
// The same for a one-word exponent.
inline void k_pow(Addr dst, uint16_t e) { k_pow(dst, &e, 1); }

// The Number (integer or real, any sign) plus the unsigned 16-bit value
// added to its lowest word. "数値が大き過ぎます" beyond 540 words.
void k_add_word(Addr a, uint16_t v);
// The magnitude divided in place by d (nonzero), header bits kept, result
// normalised; returns the 16-bit remainder.
uint16_t k_div_word(Addr a, uint16_t d);

// Greatest common divisor of the magnitudes of two integers, delivered in
// the first work area (non-negative; gcd(0, 0) = 0). The operands are
// unchanged unless one of them is the first work area.
void k_gcd(Addr a, Addr b);

// True when the integer or real at a has magnitude exactly 1 (integer 1).
bool is_one(Addr a);

// True when the integer or real at a is zero: header 0, or a nonzero header
// over zero words (a Number poked into memory, not one the arithmetic made),
// which the kernels read as zero too. A divisor is checked with this.
inline bool is_zero_value(Addr a) {
  uint16_t h = hdr(a);
  int n = len_of(h);
  if (n == 0) return true;
  if (rd16(a + 2u * uint32_t(n)) != 0) [[likely]] return false;
  for (int i = 1; i < n; ++i)
    if (rd16(a + 2u * uint32_t(i)) != 0) return false;
  return true;
}

}  // namespace tv::arith
