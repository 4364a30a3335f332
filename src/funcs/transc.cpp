// The transcendental functions: the real cores (square root, exponential,
// logarithm, sine and cosine, tangent, arc tangent) on fixed-point work
// values, the functions built from them on reals and on complex parts, and
// the constants.
#include "funcs/transc.h"

#include "arith/kernels.h"
#include "arith/limbs.h"
#include "funcs/transc_fixed.h"
#include "funcs/utility.h"
#include "core/error.h"

namespace tv::funcs {

using arith::Addr;
using namespace fx;

namespace {

inline int P() { return arith::g_set.point; }

// A signed work value.
struct S {
  V m;
  bool neg;
};
S make_s() { return S{make(), false}; }

// ---------------------------------------------------------------------------
// Reading and writing the values.

inline uint16_t hdr(Addr a) { return arith::hdr(a); }
// Negative value of a numeric type that has a sign (a rational carries it
// in its numerator).
inline bool is_negative(Addr a) {
  if (arith::type_of(hdr(a)) == arith::kRational) a += 2;
  return (hdr(a) & arith::kSign) && hdr(a) != 0;
}
inline Addr re_of(Addr c) { return c + 2; }
inline Addr im_of(Addr c) { return arith::next_of(c + 2); }

bool is_numeric(uint16_t h) {
  switch (arith::type_of(h)) {
    case arith::kInt:
    case arith::kReal:
    case arith::kRational:
    case arith::kComplex:
      return true;
    default:
      return false;
  }
}

// The raw real magnitude and sign of an integer or real part: an integer is
// shifted up by P words ("数値が大き過ぎます" beyond 540 words, as the
// conversion to real).
void raw_part(S& r, Addr part) {
  uint16_t h = hdr(part);
  load(r.m, part);
  r.neg = (h & arith::kSign) && h != 0;
  if (h != 0 && arith::type_of(h) == arith::kInt) {
    arith::detail::check_len(arith::len_of(h) + P());
    shl_words(r.m, P());
  }
}

// The argument on top converted to real in place; its raw magnitude.
void real_arg(S& r, Addr a) {
  arith::to_real(a);
  raw_part(r, a);
}

void store_real(Addr a, const S& x) { store(a, x.m, uint16_t(arith::kReal | (x.neg ? arith::kSign : 0))); }

// a (+/-) b on signed values into a.
void s_add(S& a, const S& b, bool subtract) {
  bool bneg = b.neg != subtract;
  if (is_zero(b.m)) return;
  if (a.neg == bneg || is_zero(a.m)) {
    if (is_zero(a.m)) a.neg = bneg;
    add(a.m, b.m);
    return;
  }
  if (cmp(a.m, b.m) >= 0) {
    sub(a.m, b.m);
  } else {
    sub_from(a.m, b.m);
    a.neg = bneg;
  }
  if (is_zero(a.m)) a.neg = false;
}

void s_mul(S& r, const S& a, const S& b) {
  bool neg = a.neg != b.neg;
  mul_trunc(r.m, a.m, b.m, P());
  r.neg = neg && !is_zero(r.m);
}

// The complex value of the parts re and im (integer or real Numbers written
// in two scratch entries) placed at dst.
void put_complex(Addr dst, const S& re, const S& im) {
  arith::reserve_scratch(2);
  Addr a = arith::below_top(1), b = arith::below_top(2);
  store_real(a, re);
  store_real(b, im);
  arith::make_complex(dst, a, b);
}

// ---------------------------------------------------------------------------
// Exponential: r = e^x for the magnitude x and its sign.
void exp_core(V& out, const V& x, bool neg) {
  const int p = P();
  const int len = words(x);
  if (len > p + 1 || (len == p + 1 && word(x, p) > 5988)) {
    if (neg) {
      out.n = 0;
      return;
    }
    raise(Err::TooLarge);
  }
  Mark m;
  V r = make();
  set(r, x);
  int k = 0;
  bool invert = false;
  if (len > p || (len == p && word(x, p - 1) > 0x58B9)) {
    V ln2 = make(), q = make();
    constant(ln2, Const::Ln2, p, Take::Fraction);
    divrem(q, r, x, ln2);
    k = word(q, 0);
    if (word(r, p - 1) > 0x58B9) {
      ++k;
      sub_from(r, ln2);
      invert = true;
    }
  }
  // 1 + r + r^2/2! + ...: the term is divided by n, added, and multiplied
  // by r.
  V s = make();
  {
    Mark ms;
    Factor fr;
    prepare(fr, r, p);
    Digits t = make_digits();
    to_digits(t, r);
    Sum sum = make_sum();
    set_pow(s, p);
    Digits one = make_digits();
    to_digits(one, s);
    add(sum, one);
    for (uint32_t n = 1;; ++n) {
      if (n > 0xFFFF) raise(Err::NoConverge);
      div_small(t, n);
      if (t.n == 0) break;
      add(sum, t);
      mul_trunc(t, fr);
    }
    value(s, sum);
  }
  if (neg != invert) {
    if (2 * p + 1 > arith::kMaxWords) raise(Err::TooLarge);
    V one = make();
    set_pow(one, p);
    div_fixed(s, one, s, p);
  }
  if (neg) {
    shr_bits(s, k);
  } else {
    if (words(s) + (k + 15) / 16 > arith::kMaxWords + 1) raise(Err::TooLarge);
    shl_bits(s, k);
  }
  set(out, s);
}

// Reciprocal of a positive real: 65536^(2P) integer-divided by its raw
// magnitude.
void reciprocal(V& out, const V& w) {
  const int p = P();
  if (2 * p + 1 > arith::kMaxWords) raise(Err::TooLarge);
  Mark m;
  V one = make();
  set_pow(one, p);
  div_fixed(out, one, w, p);
}

// ---------------------------------------------------------------------------
// Logarithm of the positive magnitude x.
void log_core(S& out, const V& x) {
  const int p = P();
  Mark m;
  V mm = make();
  set(mm, x);
  int k = 0;
  const int len = words(mm);
  if (len > p + 1) {
    shr_words(mm, len - (p + 1));
    k += 16 * (len - (p + 1));
  } else if (len < p + 1) {
    shl_words(mm, p + 1 - len);
    k -= 16 * (p + 1 - len);
  }
  int bl = 32 - __builtin_clz(uint32_t(word(mm, p)));
  if (bl > 1) {
    shr_bits(mm, bl - 1);
    k += bl - 1;
  }
  // t = (m - 1) / (m + 1)
  V one = make(), num = make(), den = make(), t = make();
  set_pow(one, p);
  set(num, mm);
  sub(num, one);
  set(den, mm);
  add(den, one);
  div_fixed(t, num, den, p);
  // 2t + 2t^3/3 + 2t^5/5 + ...
  S s = make_s();
  if (!is_zero(t)) {
    Mark ms;
    V t2 = make(), u0 = make();
    mul_trunc(t2, t, t, p);
    Factor ft;
    prepare(ft, t2, p);
    set(u0, t);
    shl_bits(u0, 1);
    Digits u = make_digits(), q = make_digits();
    to_digits(u, u0);
    Sum sum = make_sum();
    for (uint32_t d = 1;; d += 2) {
      if (d > 0xFFFF) raise(Err::NoConverge);
      div_small(q, u, d);
      if (q.n == 0) break;
      add(sum, q);
      mul_trunc(u, ft);
    }
    value(s.m, sum);
  }
  if (k != 0) {
    S g = make_s();
    constant(g.m, Const::Ln2, p, Take::WithGuard);
    mul_small(g.m, uint64_t(k < 0 ? -k : k));
    shr_words(g.m, 1);
    s_add(s, g, k < 0);
  }
  set(out.m, s.m);
  out.neg = s.neg;
}

// ---------------------------------------------------------------------------
// Sine (want_cos false) or cosine of the value with magnitude x and sign
// x_neg.
void circ_core(S& out, const V& x, bool x_neg, bool want_cos) {
  const int p = P();
  bool cosf = want_cos;
  bool neg = want_cos ? false : x_neg;
  if (is_zero(x)) {
    if (cosf)
      set_pow(out.m, p);
    else
      out.m.n = 0;
    out.neg = false;
    return;
  }
  Mark m;
  V r = make(), pi = make();
  const int len = words(x);
  if (len <= p) {
    set(r, x);
    constant(pi, Const::Pi, p, Take::WithInteger);
  } else {
    // x 65536^e + 65536^e - 1 divided by pi with P + e fraction words.
    const int e = len - p;
    if (len > arith::kMaxWords - 1 || 2 * e + p > arith::kMaxWords) raise(Err::BadParam);
    constant(pi, Const::Pi, p + e, Take::WithInteger);
    V xx = make(), ones = make(), q = make();
    set(xx, x);
    shl_words(xx, e);
    set_ones_below(ones, e);
    add(xx, ones);
    divrem(q, r, xx, pi);
    if (word(q, 0) & 1) neg = !neg;
    shr_words(r, e);
    shr_words(pi, e);
  }
  V half = make(), one = make();
  set(half, pi);
  shr_bits(half, 1);
  if (cmp(r, half) >= 0) {
    sub(r, half);
    if (cosf) neg = !neg;
    cosf = !cosf;
  }
  set_pow(one, p);
  if (cmp(r, one) >= 0) {
    // pi/2 as twice the truncated pi/4 plus one unit.
    V h2 = make();
    set(h2, pi);
    shr_bits(h2, 2);
    shl_bits(h2, 1);
    V unit = make();
    set_word(unit, 1);
    add(h2, unit);
    sub_from(r, h2);
    cosf = !cosf;
  }
  V r2 = make(), s = make(), minus_v = make();
  mul_trunc(r2, r, r, p);
  Factor fr;
  prepare(fr, r2, p);
  uint32_t c;
  if (cosf) {
    set_pow(s, p);
    c = 0;
  } else {
    set(s, r);
    c = 1;
  }
  Digits t = make_digits();
  to_digits(t, s);
  Sum plus = make_sum(), minus = make_sum();
  add(plus, t);
  for (bool sub_next = true;; sub_next = !sub_next) {
    mul_trunc(t, fr);
    if (c + 2 > 0xFFFF) raise(Err::NoConverge);
    div_small(t, (c + 1) * (c + 2));
    c += 2;
    if (t.n == 0) break;
    add(sub_next ? minus : plus, t);
  }
  value(s, plus);
  value(minus_v, minus);
  sub(s, minus_v);
  set(out.m, s);
  out.neg = neg && !is_zero(s);
}

// Tangent of the value with magnitude x and sign x_neg.
void tan_core(S& out, const V& x, bool x_neg) {
  const int p = P();
  Mark m;
  V pi = make(), q = make(), r = make(), half = make();
  constant(pi, Const::Pi, p, Take::WithInteger);
  divrem(q, r, x, pi);
  bool neg = x_neg;
  set(half, pi);
  shr_bits(half, 1);
  if (cmp(r, half) >= 0) {
    V full = make(), unit = make();
    set(full, half);
    shl_bits(full, 1);
    set_word(unit, 1);
    add(full, unit);
    sub_from(r, full);
    neg = !neg;
  }
  S sn = make_s(), cs = make_s();
  circ_core(sn, r, false, false);
  circ_core(cs, r, false, true);
  div_fixed(out.m, sn.m, cs.m, p);
  out.neg = ((neg != sn.neg) != cs.neg) && !is_zero(out.m);
}

// ---------------------------------------------------------------------------
// Arc tangent of the magnitude y (the result is non-negative).
void atan_core(V& out, const V& y_in) {
  const int p = P();
  if (is_zero(y_in)) {
    out.n = 0;
    return;
  }
  Mark m;
  V one = make(), pi = make(), half = make(), y = make();
  set_pow(one, p);
  constant(pi, Const::Pi, p, Take::WithInteger);
  set(half, pi);
  shr_bits(half, 1);
  if (cmp(y_in, one) == 0) {
    set(out, half);
    shr_bits(out, 1);
    return;
  }
  bool inv = false;
  set(y, y_in);
  if (cmp(y, one) > 0) {
    if (2 * p + 1 > arith::kMaxWords) raise(Err::TooLarge);
    div_fixed(y, one, y, p);
    inv = true;
  }
  // Reduction by the top fraction word of y with atan(1/2) and atan(1/4).
  V a = make(), c = make(), num = make(), den = make();
  bool minus = false;
  if (word(y, p - 1) >= 0x8000) {
    constant(c, Const::Atan1_2, p, Take::Fraction);
    add(a, c);
    set(num, y);  // 2y - 1 over 2 + y
    shl_bits(num, 1);
    sub(num, one);
    set(den, one);
    shl_bits(den, 1);
    add(den, y);
    div_fixed(y, num, den, p);
  }
  if (word(y, p - 1) >= 0x4000) {
    constant(c, Const::Atan1_4, p, Take::Fraction);
    add(a, c);
    set(num, y);  // 4y - 1 over 4 + y
    shl_bits(num, 2);
    sub(num, one);
    set(den, one);
    shl_bits(den, 2);
    add(den, y);
    div_fixed(y, num, den, p);
  }
  if (word(y, p - 1) >= 0x2000) {
    constant(c, Const::Atan1_4, p, Take::Fraction);
    add(a, c);
    set(num, y);  // 1 - 4y over 4 + y, subtracted
    shl_bits(num, 2);
    sub_from(num, one);
    set(den, one);
    shl_bits(den, 2);
    add(den, y);
    div_fixed(y, num, den, p);
    minus = true;
  }
  // y - y^3/3 + y^5/5 - ...
  V y2 = make(), s = make(), minus_v = make();
  mul_trunc(y2, y, y, p);
  Factor fy;
  prepare(fy, y2, p);
  Digits u = make_digits(), q = make_digits();
  to_digits(u, y);
  Sum plus = make_sum(), minus_sum = make_sum();
  bool sub_next = false;
  for (uint32_t d = 1;; d += 2) {
    if (d > 0xFFFF) raise(Err::NoConverge);
    div_small(q, u, d);
    if (q.n == 0) break;
    add(sub_next ? minus_sum : plus, q);
    sub_next = !sub_next;
    mul_trunc(u, fy);
  }
  value(s, plus);
  value(minus_v, minus_sum);
  sub(s, minus_v);
  if (minus)
    sub(a, s);
  else
    add(a, s);
  if (inv) sub_from(a, half);
  set(out, a);
}

// Signed arc tangent.
void atan_signed(S& out, const S& y) {
  atan_core(out.m, y.m);
  out.neg = y.neg && !is_zero(out.m);
}

// pi with P + 1 words, and its half.
void pi_value(V& r) { constant(r, Const::Pi, P(), Take::WithInteger); }
void half_pi(V& r) {
  pi_value(r);
  shr_bits(r, 1);
}

// The angle of a + b#i from the raw parts.
void arg_core(S& out, const S& a, const S& b) {
  const int p = P();
  Mark m;
  V q = make(), t = make();
  if (cmp(a.m, b.m) >= 0) {
    div_fixed(q, b.m, a.m, p);
    atan_core(t, q);
  } else {
    div_fixed(q, a.m, b.m, p);
    atan_core(q, q);
    half_pi(t);
    sub(t, q);
  }
  if (a.neg) {
    V pi = make();
    pi_value(pi);
    sub_from(t, pi);
  }
  set(out.m, t);
  out.neg = b.neg && !is_zero(t);
}

// ---------------------------------------------------------------------------
// Complex parts.

// |z| as a raw real, as abs( forms it: |b| for a zero real part, the root
// of a^2 + b^2 shifted by 2P words for integer parts, else the root of the
// sum of the squares of the raw parts.
void complex_abs_raw(S& out, Addr z) {
  Mark m;
  Addr re = re_of(z), im = im_of(z);
  uint16_t hr = hdr(re), hi = hdr(im);
  if (hr == 0) {
    raw_part(out, im);
    out.neg = false;
    return;
  }
  V sum = make(), t = make();
  S a = make_s(), b = make_s();
  if (arith::type_of(hr) == arith::kInt && arith::type_of(hi) == arith::kInt) {
    // The real square root of the integer a^2 + b^2.
    load(a.m, re);
    load(b.m, im);
    mul_trunc(sum, a.m, a.m, 0);
    mul_trunc(t, b.m, b.m, 0);
    add(sum, t);
    arith::detail::check_len(words(sum) + 2 * P());
    shl_words(sum, 2 * P());
  } else {
    raw_part(a, re);
    raw_part(b, im);
    mul_trunc(sum, a.m, a.m, 0);
    mul_trunc(t, b.m, b.m, 0);
    add(sum, t);
  }
  isqrt(out.m, sum);
  out.neg = false;
}

// The real square root of the raw magnitude x (P words shifted in).
void sqrt_core(V& out, const V& x) {
  Mark m;
  V t = make();
  set(t, x);
  arith::detail::check_len(words(t) + P());
  shl_words(t, P());
  isqrt(out, t);
}

void sqrt_complex(Addr z) {
  Mark m;
  const int p = P();
  S r = make_s(), a = make_s(), b = make_s(), u = make_s(), v = make_s();
  complex_abs_raw(r, z);
  raw_part(a, re_of(z));
  raw_part(b, im_of(z));
  // u = sqrt((r + |a|) / 2) for a >= 0, t = sqrt((r - a) / 2) for a < 0:
  // both are r + |a|.
  V h = make();
  set(h, r.m);
  add(h, a.m);
  shr_bits(h, 1);
  sqrt_core(u.m, h);
  // b / (2u)
  V two_u = make();
  set(two_u, u.m);
  shl_bits(two_u, 1);
  div_fixed(v.m, b.m, two_u, p);
  v.neg = b.neg && !is_zero(v.m);
  if (!a.neg)
    put_complex(z, u, v);
  else
    put_complex(z, v, u);
}

void exp_complex(Addr z) {
  Mark m;
  S a = make_s(), b = make_s(), e = make_s(), c = make_s(), s = make_s();
  raw_part(a, re_of(z));
  raw_part(b, im_of(z));
  exp_core(e.m, a.m, a.neg);
  circ_core(c, b.m, b.neg, true);
  circ_core(s, b.m, b.neg, false);
  s_mul(c, e, c);
  s_mul(s, e, s);
  put_complex(z, c, s);
}

// sin z (want_cos false) or cos z for z = a + b#i.
void circ_complex(Addr z, bool want_cos) {
  Mark m;
  S a = make_s(), b = make_s(), w = make_s(), wi = make_s();
  raw_part(a, re_of(z));
  raw_part(b, im_of(z));
  // cosh b and sinh b from e^b and its reciprocal, each halved.
  exp_core(w.m, b.m, b.neg);
  reciprocal(wi.m, w.m);
  shr_bits(w.m, 1);
  shr_bits(wi.m, 1);
  S ch = make_s(), sh = make_s();
  set(ch.m, w.m);
  add(ch.m, wi.m);
  set(sh.m, w.m);
  s_add(sh, wi, true);
  S sa = make_s(), ca = make_s(), re = make_s(), im = make_s();
  circ_core(sa, a.m, a.neg, false);
  circ_core(ca, a.m, a.neg, true);
  if (!want_cos) {
    s_mul(re, sa, ch);
    s_mul(im, ca, sh);
  } else {
    s_mul(re, ca, ch);
    s_mul(im, sa, sh);
    im.neg = !im.neg && !is_zero(im.m);
  }
  put_complex(z, re, im);
}

void log_complex(Addr z) {
  Mark m;
  S r = make_s(), a = make_s(), b = make_s(), lg = make_s(), an = make_s();
  complex_abs_raw(r, z);
  raw_part(a, re_of(z));
  raw_part(b, im_of(z));
  log_core(lg, r.m);
  arg_core(an, a, b);
  put_complex(z, lg, an);
}

// Requires a numeric argument; rational and integer values become reals.
uint16_t numeric_type(Addr a) {
  uint16_t h = hdr(a);
  if (!is_numeric(h)) raise(Err::BadParam);
  return arith::type_of(h);
}

enum class Hyp : uint8_t { Sinh, Cosh };
void hyperbolic_real(Addr a, Hyp f) {
  Mark m;
  S x = make_s(), w = make_s(), wi = make_s();
  real_arg(x, a);
  exp_core(w.m, x.m, false);
  reciprocal(wi.m, w.m);
  S r = make_s();
  set(r.m, w.m);
  if (f == Hyp::Sinh) {
    sub(r.m, wi.m);
    r.neg = x.neg;
  } else {
    add(r.m, wi.m);
  }
  shr_bits(r.m, 1);
  if (is_zero(r.m)) r.neg = false;
  store_real(a, r);
}

// pi times the raw part x, pi taken to max(P, L) fraction words for the L
// words of x.
void pi_times(S& out, const S& x) {
  const int p = P();
  const int l = words(x.m);
  Mark m;
  V pi = make();
  if (l > p) {
    if (2 * l > arith::kMaxWords) raise(Err::BadParam);
    constant(pi, Const::Pi, l, Take::WithInteger);
    mul_trunc(out.m, x.m, pi, l);
  } else {
    constant(pi, Const::Pi, p, Take::WithInteger);
    mul_trunc(out.m, x.m, pi, p);
  }
  out.neg = x.neg && !is_zero(out.m);
}

void push_constant(Const c, Take how) {
  Addr a = arith::push();
  Mark m;
  V v = make();
  constant(v, c, P(), how);
  store(a, v, arith::kReal);
}

}  // namespace

// ---------------------------------------------------------------------------

void real_sqrt(Addr a) {
  if (hdr(a) == 0) return;
  if (is_negative(a)) raise(Err::BadParam);
  Mark m;
  S x = make_s();
  real_arg(x, a);
  V r = make();
  sqrt_core(r, x.m);
  store(a, r, arith::kReal);
}

void real_sqrt_top() { real_sqrt(arith::top_addr()); }

void sqrt_top() {
  Addr a = arith::top_addr();
  uint16_t t = numeric_type(a);
  arith::reserve_scratch(2);
  if (t == arith::kComplex) {
    sqrt_complex(a);
    return;
  }
  if (t == arith::kRational) arith::rational_to_real(a);
  if (hdr(a) == 0) return;
  if (!is_negative(a)) {
    real_sqrt(a);
    return;
  }
  // 0 + sqrt(|x|)#i
  Mark m;
  S x = make_s(), zero = make_s(), r = make_s();
  real_arg(x, a);
  sqrt_core(r.m, x.m);
  put_complex(a, zero, r);
}

void exp_top() {
  Addr a = arith::top_addr();
  uint16_t t = numeric_type(a);
  arith::reserve_scratch(2);
  if (t == arith::kComplex) {
    exp_complex(a);
    return;
  }
  Mark m;
  S x = make_s();
  real_arg(x, a);
  V r = make();
  exp_core(r, x.m, x.neg);
  store(a, r, arith::kReal);
}

void log_top() {
  Addr a = arith::top_addr();
  uint16_t t = numeric_type(a);
  arith::reserve_scratch(2);
  if (t != arith::kComplex) {
    if (t == arith::kRational) arith::rational_to_real(a);
    if (hdr(a) == 0) raise(Err::BadParam);
    if (is_negative(a)) {
      // log |x| + pi#i
      Mark m;
      S x = make_s(), lg = make_s(), pi = make_s();
      real_arg(x, a);
      log_core(lg, x.m);
      pi_value(pi.m);
      put_complex(a, lg, pi);
      return;
    }
    Mark m;
    S x = make_s(), lg = make_s();
    real_arg(x, a);
    log_core(lg, x.m);
    store_real(a, lg);
    return;
  }
  log_complex(a);
}

namespace {
void circ_top(bool want_cos) {
  Addr a = arith::top_addr();
  uint16_t t = numeric_type(a);
  arith::reserve_scratch(2);
  if (t == arith::kComplex) {
    circ_complex(a, want_cos);
    return;
  }
  Mark m;
  S x = make_s(), r = make_s();
  real_arg(x, a);
  circ_core(r, x.m, x.neg, want_cos);
  store_real(a, r);
}
}  // namespace

void sin_top() { circ_top(false); }
void cos_top() { circ_top(true); }

void tan_top() {
  Addr a = arith::top_addr();
  uint16_t t = numeric_type(a);
  if (t == arith::kComplex) {
    detail::tan_complex_top();
    return;
  }
  arith::reserve_scratch(3);
  Mark m;
  S x = make_s(), r = make_s();
  real_arg(x, a);
  tan_core(r, x.m, x.neg);
  store_real(a, r);
}

void atan_top() {
  Addr a = arith::top_addr();
  uint16_t t = numeric_type(a);
  if (t == arith::kComplex) {
    detail::atan_complex_top();
    return;
  }
  arith::reserve_scratch(2);
  Mark m;
  S x = make_s(), r = make_s();
  real_arg(x, a);
  atan_signed(r, x);
  store_real(a, r);
}

namespace {
void arcsin_top(bool want_cos) {
  Addr a = arith::top_addr();
  uint16_t t = numeric_type(a);
  if (t == arith::kComplex) raise(Err::BadParam);
  arith::reserve_scratch(4);
  const int p = P();
  Mark m;
  S x = make_s(), r = make_s();
  real_arg(x, a);
  // c = sqrt(1 - x^2)
  V x2 = make(), rad = make(), c = make();
  mul_trunc(x2, x.m, x.m, p);
  set_pow(rad, p);
  if (cmp(x2, rad) > 0) raise(Err::BadParam);
  sub(rad, x2);
  sqrt_core(c, rad);
  if (!is_zero(c)) {
    S q = make_s();
    div_fixed(q.m, x.m, c, p);
    q.neg = x.neg && !is_zero(q.m);
    atan_signed(r, q);
    if (want_cos) {
      S h = make_s();
      half_pi(h.m);
      s_add(h, r, true);
      r = h;
    }
  } else if (!want_cos) {
    half_pi(r.m);
    r.neg = x.neg;
  } else if (x.neg) {
    pi_value(r.m);
  }
  store_real(a, r);
}
}  // namespace

void asin_top() { arcsin_top(false); }
void acos_top() { arcsin_top(true); }

void sinh_top() {
  Addr a = arith::top_addr();
  if (numeric_type(a) == arith::kComplex) {
    detail::hyperbolic_complex_top(false);
    return;
  }
  arith::reserve_scratch(3);
  hyperbolic_real(a, Hyp::Sinh);
}

void cosh_top() {
  Addr a = arith::top_addr();
  if (numeric_type(a) == arith::kComplex) {
    detail::hyperbolic_complex_top(true);
    return;
  }
  arith::reserve_scratch(3);
  hyperbolic_real(a, Hyp::Cosh);
}

void arg_top() {
  Addr a = arith::top_addr();
  uint16_t t = numeric_type(a);
  arith::reserve_scratch(2);
  Mark m;
  S r = make_s();
  if (t != arith::kComplex) {
    if (!is_negative(a)) {
      arith::set_zero(a);
      return;
    }
    pi_value(r.m);
  } else {
    S x = make_s(), y = make_s();
    raw_part(x, re_of(a));
    raw_part(y, im_of(a));
    arg_core(r, x, y);
  }
  store_real(a, r);
}

void pi_times_top() {
  Addr a = arith::top_addr();
  uint16_t t = numeric_type(a);
  arith::reserve_scratch(2);
  Mark m;
  if (t != arith::kComplex) {
    S x = make_s(), r = make_s();
    real_arg(x, a);
    pi_times(r, x);
    store_real(a, r);
    return;
  }
  S x = make_s(), y = make_s(), rx = make_s(), ry = make_s();
  raw_part(x, re_of(a));
  raw_part(y, im_of(a));
  pi_times(rx, x);
  pi_times(ry, y);
  put_complex(a, rx, ry);
}

void push_pi() { push_constant(Const::Pi, Take::WithInteger); }
void push_e() { push_constant(Const::E, Take::WithInteger); }
void push_euler() { push_constant(Const::Euler, Take::Fraction); }
void push_eps() {
  Addr a = arith::push();
  wr16(a, uint16_t(arith::kReal | 1));
  wr16(a + 2, 1);
}

}  // namespace tv::funcs
