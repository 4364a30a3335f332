// Natural-number arithmetic on arrays of 64-bit limbs, the engine under the
// Number kernels. Everything here works on plain host arrays, least
// significant limb first; the kernels load a Number's 16-bit words into limbs
// (on a little-endian host the byte images coincide), compute, and store the
// normalised result back into simulated memory.
//
// Conventions: a length is a limb count and may be 0 where stated; "normalised"
// means the top limb is nonzero (or the length is 0). Unless a routine says
// otherwise its result may not overlap its operands. No routine allocates:
// the multiplication, division and conversion routines take their work space
// from one fixed arena inside mpn.cpp.
#pragma once

#include <cstdint>

namespace tv::arith::mpn {

using limb = uint64_t;
using dlimb = unsigned __int128;

// Limbs needed for the largest operand any routine here accepts: products of
// two 540-word values (1080 words) and the decimal conversion of fractions
// scaled by a power of ten of the same size.
inline constexpr int kMaxLimbs = 280;

inline int normalize(const limb* a, int n) {
  while (n > 0 && a[n - 1] == 0) --n;
  return n;
}

// Copy and fill; overlapping copies are allowed when dst <= src.
void copy(limb* dst, const limb* src, int n);
void zero(limb* dst, int n);

// -1, 0, 1 for a < b, a = b, a > b; equal lengths.
int cmp_n(const limb* a, const limb* b, int n);
// The same for normalised operands of any lengths.
int cmp(const limb* a, int an, const limb* b, int bn);

// r = a + b; returns the carry. r may equal a or b.
limb add_n(limb* r, const limb* a, const limb* b, int n);
// r = a + b with an >= bn; r has an limbs; returns the carry. r may equal a.
limb add(limb* r, const limb* a, int an, const limb* b, int bn);
limb add_1(limb* r, const limb* a, int n, limb b);
// r = a - b; returns the borrow. r may equal a or b.
limb sub_n(limb* r, const limb* a, const limb* b, int n);
// r = a - b with an >= bn; returns the borrow. r may equal a.
limb sub(limb* r, const limb* a, int an, const limb* b, int bn);
limb sub_1(limb* r, const limb* a, int n, limb b);

// r = a * b (one limb); returns the high limb. r may equal a.
limb mul_1(limb* r, const limb* a, int n, limb b);
// r += a * b; returns the carry limb.
limb addmul_1(limb* r, const limb* a, int n, limb b);
// r -= a * b; returns the borrow limb.
limb submul_1(limb* r, const limb* a, int n, limb b);

// Shifts by 0 < s < 64 bits; return the bits shifted out. r may equal a.
limb lshift(limb* r, const limb* a, int n, unsigned s);
limb rshift(limb* r, const limb* a, int n, unsigned s);

// r[0 .. an+bn) = a * b, an >= 1, bn >= 1. Karatsuba above a threshold.
void mul(limb* r, const limb* a, int an, const limb* b, int bn);
// r[0 .. 2n) = a * a.
void sqr(limb* r, const limb* a, int n);

// q = a / d, returns a mod d; d != 0. q may equal a. q has n limbs.
limb divrem_1(limb* q, const limb* a, int n, limb d);
// a mod d only.
limb mod_1(const limb* a, int n, limb d);

// Long division: q[0 .. an-dn+1) = a / d, r[0 .. dn) = a mod d, for
// an >= dn >= 1, d normalised. q or r may be null when not wanted. Neither
// may overlap a or d.
void divrem(limb* q, limb* r, const limb* a, int an, const limb* d, int dn);

// Greatest common divisor of two normalised values (either may be 0);
// g receives max(an, bn) limbs at most; returns its normalised length.
int gcd(limb* g, const limb* a, int an, const limb* b, int bn);

// Decimal digits of a normalised value: writes them to out without leading
// zeros ("0" for zero) and returns the count. out needs 20 * n + 1 bytes.
int to_decimal(char* out, const limb* a, int n);
// Exactly width digits of a value below 10^width, with leading zeros.
void to_decimal_fixed(char* out, const limb* a, int n, int width);

// 10^k as limbs; returns the length. r needs k / 19 + 2 limbs.
int pow10(limb* r, int k);

}  // namespace tv::arith::mpn
