// Test support for the transcendental functions: a fixture with the
// constants loaded, reals built from and read back as GMP integers (their
// raw magnitudes), the true values from MPFR, and a plain GMP transcription
// of the series and reductions that the functions must follow digit for
// digit.
#pragma once

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <functional>
#include <optional>
#include <string>

#include "arith/kernels.h"
#include "arith/num_support.h"
#include "arith/rpn.h"
#include "funcs/constants.h"
#include "funcs/transc.h"

namespace tvtest {

using tv::funcs::Const;
using tv::funcs::Take;

class TranscTest : public ArithTest {
 protected:
  void SetUp() override {
    ArithTest::SetUp();
    ASSERT_TRUE(tv::funcs::load_constants());
  }
  void point(int p) { tv::arith::set_point(uint16_t(p)); }
};

// Number of fraction words, read afresh at each call, so every helper below follows the last
// point() set by the test.
inline int P() { return tv::arith::g_set.point; }

// ---------------------------------------------------------------------------
// Integers.

inline Z pow2(long bits) {
  Z z;
  mpz_set_ui(z.v, 1);
  mpz_mul_2exp(z.v, z.v, mp_bitcnt_t(bits));
  return z;
}
inline Z operator+(const Z& a, const Z& b) {
  Z r;
  mpz_add(r.v, a.v, b.v);
  return r;
}
inline Z operator-(const Z& a, const Z& b) {
  Z r;
  mpz_sub(r.v, a.v, b.v);
  return r;
}
inline Z operator*(const Z& a, const Z& b) {
  Z r;
  mpz_mul(r.v, a.v, b.v);
  return r;
}
inline Z operator*(const Z& a, long b) {
  Z r;
  mpz_mul_si(r.v, a.v, b);
  return r;
}
// Floor division (the operands of the series are non-negative).
inline Z operator/(const Z& a, const Z& b) {
  Z r;
  mpz_fdiv_q(r.v, a.v, b.v);
  return r;
}
inline Z operator/(const Z& a, unsigned long b) {
  Z r;
  mpz_fdiv_q_ui(r.v, a.v, b);
  return r;
}
inline Z operator%(const Z& a, const Z& b) {
  Z r;
  mpz_fdiv_r(r.v, a.v, b.v);
  return r;
}
inline Z shl(const Z& a, long bits) {
  Z r;
  mpz_mul_2exp(r.v, a.v, mp_bitcnt_t(bits));
  return r;
}
// Rounds towards zero, unlike the floor divisions above: -3 shifted by 1 gives -1, not -2.
inline Z shr(const Z& a, long bits) {  // truncating the magnitude
  Z r;
  mpz_tdiv_q_2exp(r.v, a.v, mp_bitcnt_t(bits));
  return r;
}
inline int cmp(const Z& a, const Z& b) { return mpz_cmp(a.v, b.v); }
inline int sgn(const Z& a) { return mpz_sgn(a.v); }
inline Z abs(const Z& a) {
  Z r;
  mpz_abs(r.v, a.v);
  return r;
}
inline Z neg(const Z& a) {
  Z r;
  mpz_neg(r.v, a.v);
  return r;
}
inline int words(const Z& a) { return int(a.words()); }
// Words count from the low end: with P fraction words, word P - 1 is the highest fraction word and
// word P the lowest integer word. Past the top it reads 0.
inline unsigned word(const Z& a, int i) {
  Z t = shr(abs(a), 16L * i);
  return unsigned(mpz_get_ui(t.v) & 0xFFFF);
}
inline Z zint(long v) { return Z(v); }

// A constant block at precision p as an integer.
inline Z ref_const(Const c, int p, Take how) {
  // Index 550 holds the integer word and 549 the first fraction word. For p = 4, Fraction reads
  // 549 down to 546, WithGuard goes one lower to 545, and WithInteger starts at 550.
  int lo = how == Take::WithGuard ? 549 - p : 550 - p;
  int hi = how == Take::WithInteger ? 550 : 549;
  Z z;
  for (int i = hi; i >= lo; --i) {
    mpz_mul_2exp(z.v, z.v, 16);
    mpz_add_ui(z.v, z.v, tv::funcs::const_word(c, i));
  }
  return z;
}

// ---------------------------------------------------------------------------
// Values on the calculation stack.

// Pushes the real with the signed raw magnitude raw.
inline void push_real(const Z& raw) { put(tv::arith::push(), raw, tv::arith::kReal); }
// Pushes x + y#i for raw real parts (zero parts as header 0).
inline void push_complex(const Z& x, const Z& y) {
  push_real(x);
  push_real(y);
  tv::arith::op_imaginary();
  tv::arith::op_add();
}
inline uint16_t top_type() { return tv::arith::type_of(tv::arith::hdr(tv::arith::top_addr())); }
// The raw magnitude of the real (or zero) on top; fails on another type.
inline Z top_raw() {
  uint16_t h = tv::arith::hdr(tv::arith::top_addr());
  EXPECT_TRUE(h == 0 || tv::arith::type_of(h) == tv::arith::kReal) << std::hex << h;
  return get(tv::arith::top_addr());
}
// The raw parts of a complex value on top (a real gives imaginary part 0).
inline std::pair<Z, Z> top_parts() {
  tv::arith::Addr a = tv::arith::top_addr();
  if (tv::arith::type_of(tv::arith::hdr(a)) != tv::arith::kComplex) return {get(a), Z()};
  tv::arith::Addr re = a + 2;
  tv::arith::Addr im = tv::arith::next_of(re);
  auto raw = [](tv::arith::Addr p) {
    Z z = get(p);
    // An integer part has no fraction words, so it is shifted up by P words to share the scale of
    // the reals.
    if (tv::arith::hdr(p) != 0 && tv::arith::type_of(tv::arith::hdr(p)) == tv::arith::kInt)
      z = shl(z, 16L * P());
    return z;
  };
  return {raw(re), raw(im)};
}

// Applies f to a fresh stack holding only the real raw; the error raised or
// nothing.
inline std::optional<tv::Err> apply(void (*f)(), const Z& raw) {
  tv::arith::calc_reset();
  push_real(raw);
  return error_of(f);
}

// ---------------------------------------------------------------------------
// True values from MPFR: floor(f(x) 65536^P) for x = raw / 65536^P.

struct Mp {
  mpfr_t v;
  explicit Mp(long prec) { mpfr_init2(v, mpfr_prec_t(prec)); }
  ~Mp() { mpfr_clear(v); }
  Mp(const Mp&) = delete;
};
// 16 P bits for the fraction, 9600 for 600 further words and 256 to spare: 9920 bits at P = 4.
inline long work_prec() { return 16L * P() + 16L * 600 + 256; }
inline void to_mp(mpfr_t r, const Z& raw) {
  mpfr_set_z(r, raw.v, MPFR_RNDN);
  mpfr_div_2si(r, r, 16L * P(), MPFR_RNDN);
}
inline Z from_mp(const mpfr_t x) {
  Mp t(mpfr_get_prec(x));
  mpfr_mul_2si(t.v, x, 16L * P(), MPFR_RNDN);
  Z z;
  // Rounding down makes this a floor for negative values too: -0.5 units becomes -1, while code
  // that truncates the magnitude gives 0. Tolerances must allow for that unit.
  mpfr_get_z(z.v, t.v, MPFR_RNDD);
  return z;
}
using MpFn = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
inline Z truth(MpFn f, const Z& raw) {
  Mp x(work_prec()), y(work_prec());
  to_mp(x.v, raw);
  f(y.v, x.v, MPFR_RNDN);
  return from_mp(y.v);
}

// |got - want| <= tol units of the last word.
inline ::testing::AssertionResult near(const Z& got, const Z& want, const Z& tol) {
  Z d = abs(got - want);
  if (cmp(d, tol) <= 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "off by " << d.str() << " units (tolerance " << tol.str() << ")";
}

// ---------------------------------------------------------------------------
// The series and reductions transcribed plainly on GMP integers, at the
// current P. Each returns the signed raw result or the error raised.

struct Ref {
  Z value;
  std::optional<tv::Err> err;
};
inline Ref fail(tv::Err e) { return Ref{Z(), e}; }

// Writes |x| as k ln 2 + r, sums the Taylor series of e^r and scales by 2^k. The sign of x is
// applied at the end, by a reciprocal and the shift direction.
inline Ref ref_exp(const Z& x) {
  const int p = P();
  const bool negative = sgn(x) < 0;
  const Z ax = abs(x);
  const int len = words(ax);
  // From an integer part of 5989 on, e^x exceeds 65536^540, so the 540-word limit could not hold.
  // For negative x the answer is 0, not an error. The bound also keeps k below within one word.
  if (len > p + 1 || (len == p + 1 && word(ax, p) > 5988)) {
    if (negative) return Ref{Z(), {}};
    return fail(tv::Err::TooLarge);
  }
  Z r = ax;
  long k = 0;
  bool invert = false;
  if (len > p || (len == p && word(ax, p - 1) > 0x58B9)) {
    Z ln2 = ref_const(Const::Ln2, p, Take::Fraction);
    k = long(word(ax / ln2, 0));
    r = ax % ln2;
    // 0x58B9 / 65536 is about 0.3466, half of ln 2. A larger remainder is folded to ln 2 - r,
    // which shortens the series. For x = 0.5, k becomes 1 and r 0.1931, as e^0.5 = 2 e^-0.1931.
    if (word(r, p - 1) > 0x58B9) {
      ++k;
      r = ln2 - r;
      invert = true;
    }
  }
  const Z one = pow2(16L * p);
  Z s = one, t = r;
  for (unsigned long n = 1;; ++n) {
    // Divide, add, then multiply: both the division and the shift truncate, so another order would
    // change the last digits.
    t = t / n;
    if (sgn(t) == 0) break;
    s = s + t;
    t = shr(t * r, 16L * p);
  }
  // A negative x and a folded remainder each ask for e^-r, so together they cancel. The
  // reciprocal's dividend 65536^(2P) takes 2P + 1 words, hence the check against 540.
  if (negative != invert) {
    if (2 * p + 1 > 540) return fail(tv::Err::TooLarge);
    s = pow2(32L * p) / s;
  }
  s = negative ? shr(s, k) : shl(s, k);
  if (words(s) > 540) return fail(tv::Err::TooLarge);
  return Ref{s, {}};
}

// Scales x to m in [1, 2) with x = m 2^k, then adds k ln 2 to ln m = 2 atanh((m - 1) / (m + 1)).
inline Ref ref_log(const Z& x) {
  const int p = P();
  if (sgn(x) <= 0) return fail(tv::Err::BadParam);
  Z m = x;
  long k = 0;
  int len = words(m);
  // Whole words are shifted first, leaving exactly P + 1 words, then single bits until the integer
  // word is 1. For x = 10 the word goes 10, 5, 2, 1, giving k = 3 and m = 1.25.
  if (len > p + 1) {
    m = shr(m, 16L * (len - p - 1));
    k += 16L * (len - p - 1);
  } else if (len < p + 1) {
    m = shl(m, 16L * (p + 1 - len));
    k -= 16L * (p + 1 - len);
  }
  while (word(m, p) > 1) {
    m = shr(m, 1);
    ++k;
  }
  const Z one = pow2(16L * p);
  Z t = shl(m - one, 16L * p) / (m + one);
  Z t2 = shr(t * t, 16L * p);
  Z u = t * 2, s;
  for (unsigned long d = 1;; d += 2) {
    // The quotient is only added; u itself stays undivided, as the next term needs the plain power
    // of t.
    Z q = u / d;
    if (sgn(q) == 0) break;
    s = s + q;
    u = shr(u * t2, 16L * p);
  }
  if (k) {
    // Multiplying by |k| also multiplies the truncation error of ln 2, so one extra word is
    // carried and dropped only after the product.
    Z g = shr(ref_const(Const::Ln2, p, Take::WithGuard) * (k < 0 ? -k : k), 16);
    s = k > 0 ? s + g : s - g;
  }
  return Ref{s, {}};
}

// Sine and cosine share this path: each reduction step may swap the series (cosf) or flip the
// sign, and the series then runs on an argument below 1.
inline Ref ref_circ(const Z& x, bool want_cos) {
  const int p = P();
  bool cosf = want_cos;
  bool negative = !want_cos && sgn(x) < 0;
  Z ax = abs(x);
  if (sgn(ax) == 0) return Ref{want_cos ? pow2(16L * p) : Z(), {}};
  Z pi = ref_const(Const::Pi, p, Take::WithInteger);
  Z r = ax;
  int len = words(ax);
  if (len > p) {
    int e = len - p;
    if (len > 539 || 2 * e + p > 540) return fail(tv::Err::BadParam);
    Z pie = ref_const(Const::Pi, p + e, Take::WithInteger);
    // With e integer words in x, x and pi both get e more fraction words, since the quotient k
    // magnifies the error of pi. The added words of x are filled with ones, not zeros.
    Z xx = shl(ax, 16L * e) + pow2(16L * e) - Z(1);
    Z k = xx / pie;
    // An odd number of half turns flips the sign: x = 4 gives k = 1 and r = 0.858, and sin 4 =
    // -sin 0.858.
    if (mpz_odd_p(k.v)) negative = !negative;
    r = shr(xx % pie, 16L * e);
    pi = shr(pie, 16L * e);
  }
  Z half = shr(pi, 1);
  if (cmp(r, half) >= 0) {
    r = r - half;
    // Test cosf before swapping it: cos(r + pi/2) = -sin r changes sign, sin(r + pi/2) = cos r
    // does not.
    if (cosf) negative = !negative;
    cosf = !cosf;
  }
  if (cmp(r, pow2(16L * p)) >= 0) {
    // Reflects r to pi/2 - r, with the lowest bit of pi/2 forced to 1. Using half directly could
    // differ in the last digit.
    r = shl(shr(pi, 2), 1) + Z(1) - r;
    cosf = !cosf;
  }
  Z r2 = shr(r * r, 16L * p);
  Z t = cosf ? pow2(16L * p) : r;
  Z s = t;
  unsigned long c = cosf ? 0 : 1;
  for (bool minus = true;; minus = !minus) {
    t = shr(t * r2, 16L * p);
    // Two separate truncating divisions; c is the degree of the previous term, so cosine divides
    // by 1 and 2, then 3 and 4, and sine by 2 and 3, then 4 and 5.
    t = t / (c + 1);
    t = t / (c + 2);
    c += 2;
    if (sgn(t) == 0) break;
    s = minus ? s - t : s + t;
  }
  return Ref{negative ? neg(s) : s, {}};
}

inline Ref ref_atan(const Z& x) {
  const int p = P();
  Z y = abs(x);
  const Z one = pow2(16L * p);
  const Z pi = ref_const(Const::Pi, p, Take::WithInteger);
  Z r;
  if (sgn(y) == 0) return Ref{Z(), {}};
  if (cmp(y, one) == 0) {
    r = shr(shr(pi, 1), 1);
  } else {
    bool inv = false;
    if (cmp(y, one) > 0) {
      // Above 1 the reciprocal is used, as atan y = pi/2 - atan(1/y); the subtraction comes last.
      if (2 * p + 1 > 540) return fail(tv::Err::TooLarge);
      y = pow2(32L * p) / y;
      inv = true;
    }
    Z a;
    bool minus = false;
    auto fdiv = [&](const Z& n, const Z& d) { return shl(n, 16L * p) / d; };
    // The three steps test for 1/2, 1/4 and 1/8 in turn and leave y below 1/8. For 0.45 the second
    // gives 0.1798 and the third 0.0672, so the result is 2 atan(1/4) - atan(0.0672).
    if (word(y, p - 1) >= 0x8000) {
      a = a + ref_const(Const::Atan1_2, p, Take::Fraction);
      y = fdiv(y * 2 - one, one * 2 + y);
    }
    if (word(y, p - 1) >= 0x4000) {
      a = a + ref_const(Const::Atan1_4, p, Take::Fraction);
      y = fdiv(y * 4 - one, one * 4 + y);
    }
    if (word(y, p - 1) >= 0x2000) {
      a = a + ref_const(Const::Atan1_4, p, Take::Fraction);
      // y is below 1/4 here, so the numerator stays positive; the series is then subtracted from
      // the sum of constants.
      y = fdiv(one - y * 4, one * 4 + y);
      minus = true;
    }
    Z y2 = shr(y * y, 16L * p), u = y, s;
    bool sub = false;
    for (unsigned long d = 1;; d += 2) {
      Z q = u / d;
      if (sgn(q) == 0) break;
      s = sub ? s - q : s + q;
      sub = !sub;
      u = shr(u * y2, 16L * p);
    }
    r = minus ? a - s : a + s;
    if (inv) r = shr(pi, 1) - r;
  }
  return Ref{sgn(x) < 0 ? neg(r) : r, {}};
}

inline Ref ref_tan(const Z& x) {
  const int p = P();
  Z pi = ref_const(Const::Pi, p, Take::WithInteger);
  // Reduces by pi at P fraction words, without the widening that ref_circ applies to large
  // arguments.
  Z r = abs(x) % pi;
  bool negative = sgn(x) < 0;
  Z half = shr(pi, 1);
  if (cmp(r, half) >= 0) {
    // tan(pi - r) = -tan r, so x = 2 becomes 1.1416 with the sign flipped. Here too pi has its
    // lowest bit set to 1.
    r = half * 2 + Z(1) - r;
    negative = !negative;
  }
  Ref s = ref_circ(r, false), c = ref_circ(r, true);
  if (s.err) return s;
  if (c.err) return c;
  // A cosine that truncates to zero raises the error before the division is reached.
  if (sgn(c.value) == 0) return fail(tv::Err::DivZero);
  Z q = shl(abs(s.value), 16L * p) / abs(c.value);
  if (words(q) > 540) return fail(tv::Err::TooLarge);
  if ((sgn(s.value) < 0) != (sgn(c.value) < 0)) negative = !negative;
  return Ref{negative ? neg(q) : q, {}};
}

}  // namespace tvtest
