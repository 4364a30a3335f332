// Natural-number arithmetic on arrays of 64-bit limbs, the engine under the
// Number kernels: a thin layer over GMP's mpn functions. The kernels load a
// Number's 16-bit words into limbs (on a little-endian host the byte images
// coincide), compute here, and store the normalised result back into
// simulated memory; signs, types, length limits, truncation and error checks
// all stay with the callers.
//
// Conventions: a length is a limb count and may be 0 where stated (GMP's own
// functions want at least one limb; the wrappers take care of 0);
// "normalised" means the top limb is nonzero (or the length is 0). Unless a
// routine says otherwise its result may not overlap its operands. Nothing
// here allocates from the heap: the routines work in caller space and in
// fixed scratch arrays of mpn.cpp, and GMP's own temporary space for
// operands of this size (at most kMaxLimbs limbs) comes from the machine
// stack (a unit test checks that no GMP allocation happens).
#pragma once

#include <gmp.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tv::arith::mpn {

using limb = uint64_t;
using dlimb = unsigned __int128;
static_assert(std::is_same_v<limb, mp_limb_t> && GMP_NUMB_BITS == 64 && GMP_NAIL_BITS == 0,
              "GMP limbs must be plain 64-bit words");

// Limbs needed for the largest operand any routine here accepts: products of
// two 540-word values (1080 words) and the decimal conversion of fractions
// scaled by a power of ten of the same size.
inline constexpr int kMaxLimbs = 280;

inline int normalize(const limb* a, int n) {
  while (n > 0 && a[n - 1] == 0) --n;
  return n;
}

// Copy and fill; overlapping copies are allowed when dst <= src.
inline void copy(limb* dst, const limb* src, int n) {
  if (n > 0) std::memmove(dst, src, size_t(n) * sizeof(limb));
}
inline void zero(limb* dst, int n) {
  if (n > 0) std::memset(dst, 0, size_t(n) * sizeof(limb));
}

// -1, 0, 1 for a < b, a = b, a > b; equal lengths.
inline int cmp_n(const limb* a, const limb* b, int n) {
  if (n <= 0) return 0;
  int c = mpn_cmp(a, b, n);
  return (c > 0) - (c < 0);
}
// The same for normalised operands of any lengths.
inline int cmp(const limb* a, int an, const limb* b, int bn) {
  if (an != bn) return an > bn ? 1 : -1;
  return cmp_n(a, b, an);
}

// r = a + b; returns the carry. r may equal a or b.
inline limb add_n(limb* r, const limb* a, const limb* b, int n) { return n > 0 ? mpn_add_n(r, a, b, n) : 0; }
inline limb add_1(limb* r, const limb* a, int n, limb b) {
  if (n <= 0) return b;
  return mpn_add_1(r, a, n, b);
}
// r = a + b with an >= bn; r has an limbs; returns the carry. r may equal a.
inline limb add(limb* r, const limb* a, int an, const limb* b, int bn) {
  if (bn <= 0) {
    if (r != a) copy(r, a, an);
    return 0;
  }
  return mpn_add(r, a, an, b, bn);
}
// r = a - b; returns the borrow. r may equal a or b.
inline limb sub_n(limb* r, const limb* a, const limb* b, int n) { return n > 0 ? mpn_sub_n(r, a, b, n) : 0; }
inline limb sub_1(limb* r, const limb* a, int n, limb b) {
  if (n <= 0) return b;
  return mpn_sub_1(r, a, n, b);
}
// r = a - b with an >= bn; returns the borrow. r may equal a.
inline limb sub(limb* r, const limb* a, int an, const limb* b, int bn) {
  if (bn <= 0) {
    if (r != a) copy(r, a, an);
    return 0;
  }
  return mpn_sub(r, a, an, b, bn);
}

// r = a * b (one limb); returns the high limb. r may equal a.
inline limb mul_1(limb* r, const limb* a, int n, limb b) { return n > 0 ? mpn_mul_1(r, a, n, b) : 0; }
// r += a * b; returns the carry limb.
inline limb addmul_1(limb* r, const limb* a, int n, limb b) { return n > 0 ? mpn_addmul_1(r, a, n, b) : 0; }
// r -= a * b; returns the borrow limb.
inline limb submul_1(limb* r, const limb* a, int n, limb b) { return n > 0 ? mpn_submul_1(r, a, n, b) : 0; }

// The low limb of the product a b, the high one in hi. GCC sends the high
// half of a 128-bit product it splits through memory, a costly round trip
// inside a chain of division steps; on x86-64 this is one mul instruction.
inline __attribute__((always_inline)) limb mul_hi_lo(limb a, limb b, limb& hi) {
#if defined(__x86_64__) && defined(__GNUC__)
  limb lo;
  asm("mulq %3" : "=a"(lo), "=d"(hi) : "a"(a), "rm"(b) : "cc");
  return lo;
#else
  const dlimb p = dlimb(a) * b;
  hi = limb(p >> 64);
  return limb(p);
#endif
}

// One step of division by an invariant divisor (Moller and Granlund): the
// quotient of u1 2^64 + u0 by d, for a d with its top bit set, u1 below d,
// and v = floor((2^128 - 1) / d) - 2^64; the remainder goes to r.
inline __attribute__((always_inline)) limb div_preinv(limb u1, limb u0, limb d, limb v, limb& r) {
  limb hi;
  const limb q0 = mul_hi_lo(v, u1, hi) + u0;
  limb q1 = hi + u1 + (q0 < u0) + 1;
  limb rr = u0 - q1 * d;
  const limb mask = -limb(rr > q0);
  q1 += mask;
  rr += mask & d;
  if (rr >= d) [[unlikely]] {
    ++q1;
    rr -= d;
  }
  r = rr;
  return q1;
}

// Shifts by 0 < s < 64 bits; return the bits shifted out. r may equal a.
inline limb lshift(limb* r, const limb* a, int n, unsigned s) { return n > 0 ? mpn_lshift(r, a, n, s) : 0; }
inline limb rshift(limb* r, const limb* a, int n, unsigned s) { return n > 0 ? mpn_rshift(r, a, n, s) : 0; }

// r[0 .. an+bn) = a * b, an >= 1, bn >= 1.
inline void mul(limb* r, const limb* a, int an, const limb* b, int bn) {
  if (an < bn) {
    const limb* t = a;
    a = b;
    b = t;
    int tn = an;
    an = bn;
    bn = tn;
  }
  if (bn == 1)
    r[an] = mpn_mul_1(r, a, an, b[0]);
  else
    mpn_mul(r, a, an, b, bn);
}
// r[0 .. 2n) = a * a, n >= 1.
inline void sqr(limb* r, const limb* a, int n) { mpn_sqr(r, a, n); }

// q = a / d, returns a mod d; d != 0. q may equal a. q has n limbs.
inline limb divrem_1(limb* q, const limb* a, int n, limb d) { return n > 0 ? mpn_divrem_1(q, 0, a, n, d) : 0; }
// a mod d only.
inline limb mod_1(const limb* a, int n, limb d) { return n > 0 ? mpn_mod_1(a, n, d) : 0; }

// Long division: q[0 .. an-dn+1) = a / d, r[0 .. dn) = a mod d, for
// an >= dn >= 1, d normalised, an at most 2 kMaxLimbs. q or r may be null
// when not wanted. Neither may overlap a or d. A divisor 2^k - 1 of two or
// more limbs and a dividend of at most twice its length are divided in
// linear time (see all_ones); a two-limb divisor and a dividend of at most
// eight limbs by 3-by-2 steps with the divisor's reciprocal kept from the
// call before.
void divrem(limb* q, limb* r, const limb* a, int an, const limb* d, int dn);
// Whether the normalised d is 2^k - 1 (all its bits ones).
bool all_ones(const limb* d, int dn);

// Greatest common divisor of two values of at most 4 kMaxLimbs limbs
// (either may be 0); g receives max(an, bn) limbs at most; returns its
// normalised length.
int gcd(limb* g, const limb* a, int an, const limb* b, int bn);

// Remainders by an odd d, 3 <= d < 2^32, for several values: the powers
// B, B^2, .. B^5 of B = 2^64 modulo d, computed once. At the lengths of the
// denominators of sums of small fractions (about 20 limbs) one remainder
// with them takes as long as GMP's remainder by one limb, which computes
// its own constants on every call; a sum of two fractions needs two
// remainders, by its one-limb denominator and by a divisor of it, and so
// computes the constants once instead of twice.
struct SmallModulus {
  limb d;
  limb c[5];
};
SmallModulus small_modulus(limb d);
// x mod d for x of n >= 0 limbs.
limb mod_small(const limb* x, int n, const SmallModulus& m);

// gcd(u, v) for u of un >= 0 limbs and a nonzero one-limb v. When m is
// given, it is the small modulus of an odd multiple of v's odd part and
// gives the remainder of u.
limb gcd_1(const limb* u, int un, limb v, const SmallModulus* m = nullptr);

// y = floor(sqrt(x)) for a value x of n limbs (normalised or not, n at most
// 2 kMaxLimbs); y needs (n + 1) / 2 limbs. Returns y's normalised length.
int sqrt_floor(limb* y, const limb* x, int n);

// Decimal digits of a value of at most 4 kMaxLimbs limbs: writes them to
// out without leading zeros ("0" for zero) and returns the count. out needs
// 20 * n + 1 bytes.
int to_decimal(char* out, const limb* a, int n);
// Exactly width digits of a value below 10^width, with leading zeros.
void to_decimal_fixed(char* out, const limb* a, int n, int width);
// The first `digits` decimal digits of the fraction f / 2^bits (f, of n
// limbs, below 2^bits; bits at most 64 kMaxLimbs), truncated: exactly
// digits characters, floor(f 10^digits / 2^bits) with leading zeros.
void fraction_to_decimal(char* out, const limb* f, int n, int bits, int digits);
// The value of count decimal digit values (0 to 9, most significant first)
// into r, which needs count / 19 + 2 limbs; returns the normalised length.
int from_decimal(limb* r, const unsigned char* digits, int count);

// 10^k as limbs; returns the length. r needs k / 19 + 2 limbs.
int pow10(limb* r, int k);

}  // namespace tv::arith::mpn
