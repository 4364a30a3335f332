// Fixed-point work values of the transcendental functions (internal to
// funcs/transc*.cpp and their tests).
//
// A work value is the raw magnitude M of a real as a host array of 64-bit
// limbs, least significant first; read with the scale 65536^P it stands for
// M / 65536^P. Every operation truncates: a product drops the low P words,
// a quotient is the floor of (dividend 65536^P) / divisor. The intermediate
// products and quotients are not limited to 540 words; the functions check
// their results when they store them as Numbers.
//
// Values live in a fixed pool; a Mark gives back everything taken after it,
// also when an error unwinds through it. Nothing here allocates.
#pragma once

#include <cstdint>

#include "arith/arith.h"
#include "arith/mpn.h"
#include "funcs/constants.h"

namespace tv::funcs::fx {

using arith::Addr;
using arith::mpn::limb;

// Limbs of one work value: a product of two 540-word magnitudes with room
// to spare.
inline constexpr int kCap = 2 * ((arith::kMaxWords + 3) / 4) + 16;

struct V {
  limb* d;
  int n;  // normalised limb count
};

// A zero value from the pool.
V make();
struct Mark {
  int saved;
  Mark();
  ~Mark();
  Mark(const Mark&) = delete;
  Mark& operator=(const Mark&) = delete;
};

inline bool is_zero(const V& a) { return a.n == 0; }
// Number of 16-bit words of the magnitude; word i of it (0 beyond the top).
int words(const V& a);
uint16_t word(const V& a, int i);
void set(V& r, const V& a);
void set_word(V& r, uint64_t w);     // a small value
void set_pow(V& r, int w);           // 65536^w
void set_ones_below(V& r, int w);    // 65536^w - 1
// The magnitude of the integer or real at a.
void load(V& r, Addr a);
// Writes the value as a Number with the type and sign bits `bits` (zero
// becomes header 0); "数値が大き過ぎます" beyond 540 words.
void store(Addr a, const V& x, uint16_t bits);
// A constant taken from the constants file at precision p.
void constant(V& r, Const c, int p, Take how);

int cmp(const V& a, const V& b);
void add(V& r, const V& a);           // r += a
void sub(V& r, const V& a);           // r -= a, r >= a
void sub_from(V& r, const V& a);      // r = a - r, a >= r
void mul_small(V& r, uint64_t m);     // r *= m
limb div_small(V& r, uint64_t d);     // r = floor(r / d), d > 0; returns the remainder
void shl_words(V& r, int w);
void shr_words(V& r, int w);          // truncating
void shl_bits(V& r, int b);
void shr_bits(V& r, int b);           // truncating

// r = floor(a b / 65536^p). r may be a or b.
void mul_trunc(V& r, const V& a, const V& b, int p);
// q = floor(a 65536^p / b), b not zero. q may be a or b.
void div_fixed(V& q, const V& a, const V& b, int p);
// q = floor(a / b), rem = a mod b, b not zero; q and rem distinct from a and b.
void divrem(V& q, V& rem, const V& a, const V& b);
// r = floor(square root of a). r distinct from a.
void isqrt(V& r, const V& a);

// How products are formed: the full product, or the partial products of
// the high part alone with a check that they decide the result (else the
// full product). The series on 52-bit digits form their column sums with
// the 52-bit vector multiply-add (AVX-512 IFMA) where the processor has it
// (Vector), else with scalar code (Short). With Limbs the series keep
// their values on 64-bit limbs instead, and a product is GMP's product of
// the limbs that reach the kept part, with the same check. The default is
// the fastest the processor has (Vector, else Limbs); tests select each in
// turn. The form of Digits and Sum values depends on the choice: change it
// only while no series is under way.
enum class Products : uint8_t { Full, Short, Vector, Limbs };
Products set_products(Products how);
Products products();
bool have_vector_products();

// ---------------------------------------------------------------------------
// Series values on 52-bit digits (funcs/transc_digits.cpp). A series keeps
// its term in digits: the products with its fixed factor then need no
// carries until the column sums are complete, and the sums of terms are
// kept without carries until the end.

struct Digits {
  uint64_t* d;  // least significant first, each below 2^52 (limbs with Products::Limbs)
  int n;        // normalised count
};
Digits make_digits();
void to_digits(Digits& r, const V& a);
void from_digits(V& r, const Digits& a);

// The fixed factor f of a series at precision p, prepared for products.
struct Factor {
  V value;
  uint64_t* digits;  // digits of f 2^beta (the cut 16p + beta falls on a digit), zero padded
  int nd;
  int cut;           // (16p + beta) / 52
  int p;
};
void prepare(Factor& f, const V& b, int p);
// t = floor(t f / 65536^p).
void mul_trunc(Digits& t, const Factor& f);
// t = floor(t / n) in place, or q = floor(t / n); 0 < n < 2^32.
void div_small(Digits& t, uint32_t n);
void div_small(Digits& q, const Digits& t, uint32_t n);

// A sum of terms, its carries propagated only when the value is read (or
// before the lanes could overflow).
struct Sum {
  uint64_t* d;
  int n;
  int count;
};
Sum make_sum();
void add(Sum& s, const Digits& t);
void value(V& r, Sum& s);

}  // namespace tv::funcs::fx

namespace tv::funcs::detail {

// The complex forms built from the typed operators on the calculation stack
// (funcs/transc_stack.cpp); each replaces the complex value on top.
void tan_complex_top();
void atan_complex_top();
void hyperbolic_complex_top(bool cosh);

}  // namespace tv::funcs::detail
