// The typed operators: every pair of integer, real, complex, rational,
// string and packed operands for + - * / // \ @ and ^. Each operator pops the
// right operand (which stays readable in the first entry below the new top)
// and builds its result in the left operand's entry, using the entries below
// as work space.
#include <utility>

#include "arith/kernels.h"
#include "arith/limbs.h"
#include "core/error.h"

namespace tv::arith {

namespace {

// Numeric classes in the order of the dispatch table.
enum Cls : int { I = 0, R = 1, C = 2, Q = 3, Other = 4 };

inline Cls cls(uint16_t h) {
  switch (type_of(h)) {
    case kInt: return I;
    case kReal: return R;
    case kComplex: return C;
    case kRational: return Q;
    default: return Other;
  }
}
inline bool is_poly(uint16_t h) { return type_of(h) == kPoly || type_of(h) == kModPoly; }

// Work entry i (1 = the right operand's entry, 2 and up free).
inline Addr W(int i) { return below_top(i); }

inline Addr num_of(Addr q) { return q + 2; }
inline Addr den_of(Addr q) { return next_of(q + 2); }
inline Addr re_of(Addr c) { return c + 2; }
inline Addr im_of(Addr c) { return next_of(c + 2); }

// Integer or real addition with the integer converted to real when the
// other operand is real (src may be converted in place).
void radd(Addr dst, Addr src) {
  uint16_t hd = hdr(dst), hs = hdr(src);
  if (hd && hs && ((hd ^ hs) & kReal)) {
    if (hd & kReal)
      int_to_real(src);
    else
      int_to_real(dst);
  }
  k_add(dst, src);
}
void rsub(Addr dst, Addr src) {
  uint16_t hd = hdr(dst), hs = hdr(src);
  if (hd && hs && ((hd ^ hs) & kReal)) {
    if (hd & kReal)
      int_to_real(src);
    else
      int_to_real(dst);
  }
  k_sub(dst, src);
}

// The parts of a numeric operand (rationals converted to real) copied to
// the entries re and im; a non-complex operand has imaginary part zero.
void split(Addr v, Addr re, Addr im) {
  if (type_of(hdr(v)) == kComplex) {
    copy_number(re, re_of(v));
    copy_number(im, im_of(v));
    return;
  }
  copy_number(re, v);
  if (type_of(hdr(re)) == kRational) rational_to_real(re);
  set_zero(im);
}

// ---------------------------------------------------------------------------
// Rationals. gcd reductions leave the gcd in the first work area.

// Divides a and b (entries) by their gcd when it is not 1.
void reduce_pair(Addr a, Addr b) {
  k_gcd(a, b);
  if (is_one(work1()) || hdr(work1()) == 0) return;
  k_divrem(a, work1());
  k_divrem(b, work1());
}

// ---------------------------------------------------------------------------
// a/b + c/d in limbs: the steps of the rule below, each intermediate value
// checked against the length limit as the kernels check it, with the gcd
// left in the first work area and the remainder slot cleared by the exact
// divisions, as the kernel calls would leave them; the operands are read
// once and the result written once.

using detail::limb;
constexpr int kQL = 2 * detail::kLimbs + 8;
limb q_a[kQL], q_b[kQL], q_c[kQL], q_d[kQL], q_g[kQL], q_h[kQL], q_b1[kQL], q_d1[kQL], q_t[kQL],
    q_u[kQL], q_n[kQL];

// The normalised length of a value that must fit a Number.
int fitting(const limb* x, int n) {
  n = mpn::normalize(x, n);
  detail::check_len(detail::words_of(x, n));
  return n;
}

// A value in limbs: its limbs (a buffer of this file's or an operand's
// own) and its normalised length.
struct Limbs {
  const limb* p;
  int n;
};

// x y for nonzero factors, into r unless a factor is 1 (then the other
// factor itself, without a copy). Checked.
Limbs product(limb* r, Limbs x, Limbs y) {
  if (y.n == 1 && y.p[0] == 1) return {x.p, fitting(x.p, x.n)};
  if (x.n == 1 && x.p[0] == 1) return {y.p, fitting(y.p, y.n)};
  mpn::mul(r, x.p, x.n, y.p, y.n);
  return {r, fitting(r, x.n + y.n)};
}

// x / y for a y that divides x (x may be zero), into r unless y is 1.
Limbs exact_quotient(limb* r, Limbs x, Limbs y) {
  if (x.n == 0) return {r, 0};
  if (y.n == 1) {
    if (y.p[0] == 1) return x;
    mpn_divexact_1(r, x.p, x.n, y.p[0]);
    return {r, mpn::normalize(r, x.n)};
  }
  mpn::divrem(r, nullptr, x.p, x.n, y.p, y.n);
  return {r, mpn::normalize(r, x.n - y.n + 1)};
}

// r = (-1)^xs x + (-1)^ys y; rs its sign. Checked.
int signed_sum(limb* r, bool& rs, const limb* x, int xn, bool xs, const limb* y, int yn, bool ys) {
  if (xs == ys) {
    if (xn < yn) {
      std::swap(x, y);
      std::swap(xn, yn);
    }
    limb c = mpn::add(r, x, xn, y, yn);
    r[xn] = c;
    rs = xs;
    return fitting(r, xn + 1);
  }
  int c = mpn::cmp(x, xn, y, yn);
  if (c == 0) {
    rs = false;
    return 0;
  }
  if (c > 0) {
    mpn::sub(r, x, xn, y, yn);
    rs = xs;
    return mpn::normalize(r, xn);
  }
  mpn::sub(r, y, yn, x, xn);
  rs = ys;
  return mpn::normalize(r, yn);
}

bool is_one_limbs(const limb* x, int n) { return n == 1 && x[0] == 1; }

// The rational n / den (den positive) written at dst by the rule of make
// rational: an integer when den is 1 or n is 0.
void put_rational(Addr dst, const limb* n, int nn, bool neg, const limb* den, int dn) {
  uint16_t sign = neg ? kSign : 0;
  if (nn == 0 || is_one_limbs(den, dn)) {
    detail::store(dst, n, nn, sign);
    return;
  }
  int ns = 1 + detail::words_of(n, nn), ds = 1 + detail::words_of(den, dn);
  detail::check_len(ns + ds);
  detail::store(dst + 2, n, nn, sign);
  detail::store(dst + 2 + 2u * uint32_t(ns), den, dn, 0);
  wr16(dst, uint16_t(kRational | (ns + ds)));
}

// a/b + c/d: g = gcd(b, d); b' = b / g, d' = d / g; n = a d' + c b'; when g
// is 1 the denominator is b d, otherwise with h = gcd(n, g), n / h over
// b' d' (g / h).
void add_two_rationals(Addr L, Addr Rt) {
  Addr a = num_of(L), b = den_of(L), c = num_of(Rt), d = den_of(Rt);
  bool sa = (hdr(a) & kSign) != 0, sc = (hdr(c) & kSign) != 0;
  Limbs A{q_a, detail::load(a, q_a)}, B{q_b, detail::load(b, q_b)};
  Limbs C{q_c, detail::load(c, q_c)}, D{q_d, detail::load(d, q_d)};
  // A one-limb denominator d whose odd part is below 2^32 (a long fraction
  // plus a short one): the constants for remainders by the odd part of d
  // serve both gcds, the second being by a divisor of d.
  mpn::SmallModulus M;
  const mpn::SmallModulus* m = nullptr;
  Limbs G{q_g, 1};
  if (D.n == 1 && B.n >= 3) {
    limb v = D.p[0] >> __builtin_ctzll(D.p[0]);
    if (v >= 3 && v < (limb(1) << 32)) {
      M = mpn::small_modulus(v);
      m = &M;
    }
    q_g[0] = mpn::gcd_1(B.p, B.n, D.p[0], m);
  } else {
    G.n = mpn::gcd(q_g, B.p, B.n, D.p, D.n);
  }
  detail::store(work1(), G.p, G.n, 0);
  bool neg;
  if (is_one_limbs(G.p, G.n)) {
    Limbs T = product(q_t, A, D);
    Limbs U = product(q_u, C, B);
    int nn = signed_sum(q_n, neg, T.p, T.n, sa, U.p, U.n, sc);
    Limbs E = product(q_t, B, D);
    put_rational(L, q_n, nn, neg, E.p, E.n);
    return;
  }
  Limbs B1 = exact_quotient(q_b1, B, G);
  Limbs D1 = exact_quotient(q_d1, D, G);
  wr16(rem_slot(), 0);
  Limbs T = product(q_t, A, D1);
  Limbs U = product(q_u, C, B1);
  Limbs N{q_n, signed_sum(q_n, neg, T.p, T.n, sa, U.p, U.n, sc)};
  Limbs H{q_h, 1};
  if (m)
    q_h[0] = mpn::gcd_1(N.p, N.n, G.p[0], m);
  else
    H.n = mpn::gcd(q_h, N.p, N.n, G.p, G.n);
  detail::store(work1(), H.p, H.n, 0);
  if (is_one_limbs(H.p, H.n)) {
    // b' d' g = b d': b itself when d divides b. (The length check of the
    // product is that of the rule's last product, the same value.)
    Limbs E = product(q_a, B, D1);
    put_rational(L, N.p, N.n, neg, E.p, E.n);
    return;
  }
  N = exact_quotient(q_t, N, H);
  if (N.n == 0) neg = false;
  G = exact_quotient(q_u, G, H);
  // b' d' (g / h) as b' (d' (g / h)): both partial products divide the
  // denominator, so the length check of the last one is that of every step.
  // (q_a is free now; N and G are in q_t and q_u.)
  Limbs E = product(q_a, D1, G);
  E = product(q_g == E.p ? q_a : q_g, B1, E);
  put_rational(L, N.p, N.n, neg, E.p, E.n);
}

// Q + Q, Q + I, I + Q on the left entry L and right entry Rt.
void add_rational(Addr L, Addr Rt) {
  reserve_scratch(4);
  Addr a = W(2), b = W(3), c = W(4);
  Cls cl = cls(hdr(L)), cr = cls(hdr(Rt));
  if (cl == Q && cr == I) {
    // a/b + c: numerator a + c b over b
    copy_number(a, num_of(L));
    copy_number(b, den_of(L));
    copy_number(c, Rt);
    k_mul(c, b);
    k_add(a, c);
    make_rational(L, a, b);
    return;
  }
  if (cl == I && cr == Q) {
    // c + a/b: c b + a over b
    copy_number(c, L);
    copy_number(a, num_of(Rt));
    copy_number(b, den_of(Rt));
    k_mul(c, b);
    k_add(c, a);
    make_rational(L, c, b);
    return;
  }
  add_two_rationals(L, Rt);
}

// I * Q, Q * I, Q * Q.
void mul_rational(Addr L, Addr Rt) {
  reserve_scratch(4);
  Addr a = W(2), b = W(3), c = W(4);
  Cls cl = cls(hdr(L));
  Cls cr = cls(hdr(Rt));
  if (cl == Q && cr == Q) {
    copy_number(a, num_of(L));
    copy_number(b, den_of(L));
    copy_number(c, num_of(Rt));
    k_mul(a, c);
    copy_number(c, den_of(Rt));
    k_mul(b, c);
    reduce_pair(a, b);
    make_rational(L, a, b);
    return;
  }
  Addr q = cl == Q ? L : Rt;
  copy_number(c, cl == Q ? Rt : L);  // the integer
  copy_number(a, num_of(q));
  copy_number(b, den_of(q));
  reduce_pair(c, b);
  k_mul(c, a);
  make_rational(L, c, b);
}

// Makes the sign of the integer at s positive, negating t along with it.
void positive_with(Addr s, Addr t) {
  if (hdr(s) & kSign) {
    negate(s);
    negate(t);
  }
}

// An integer of at most three words whose top word is not zero (so not a
// value poked or loaded out of normal form).
inline bool normal_small_int(Addr v, uint16_t h) {
  return is_small_int(h) && words_of(small_magnitude(g_mem + v, h)) == (h & 3);
}

// a // b for integers of at most three words (b not zero) in 64 bits, with
// the effects of the general way: the gcd of the magnitudes in the first
// work area, the remainder slot cleared by the exact divisions when the
// gcd is not 1, and the quotient made rational at L.
void rdiv_small(Addr L, uint16_t ha, Addr Rt, uint16_t hb) {
  uint64_t a = small_magnitude(g_mem + L, ha), b = small_magnitude(g_mem + Rt, hb);
  bool neg = (ha & kSign) != 0;
  if (hb & kSign) neg = !neg;  // both negated: the denominator positive
  limb g;
  mpn::gcd(&g, &a, a ? 1 : 0, &b, 1);
  put_small_int(g_mem + work1(), g, false, words_of(g));
  if (g != 1) {
    a /= g;
    b /= g;
    wr16(rem_slot(), 0);
  }
  int wa = words_of(a);
  if (b == 1 || a == 0) {
    put_small_int(g_mem + L, a, neg, wa);
    return;
  }
  // The numerator and the denominator with whole 64-bit payload words (the
  // entry has room beyond the Number): reading back the bytes after each
  // part to keep them would wait on the store just made.
  int wb = words_of(b);
  uint8_t* p = g_mem + L;
  uint16_t hn = uint16_t(wa | (neg ? kSign : 0)), hd = uint16_t(wb), hq = uint16_t(kRational | (2 + wa + wb));
  std::memcpy(p + 2, &hn, 2);
  std::memcpy(p + 4, &a, 8);
  std::memcpy(p + 4 + 2 * wa, &hd, 2);
  std::memcpy(p + 6 + 2 * wa, &b, 8);
  std::memcpy(p, &hq, 2);
}

// I // I, Q // I, I // Q, Q // Q.
void rdiv_exact(Addr L, Addr Rt) {
  reserve_scratch(4);
  Addr a = W(2), b = W(3), c = W(4);
  Cls cl = cls(hdr(L)), cr = cls(hdr(Rt));
  if (cl == I && cr == I) {
    uint16_t hl = hdr(L), hr = hdr(Rt);
    if (is_zero_value(Rt)) raise(Err::DivZero);
    if (normal_small_int(L, hl) && normal_small_int(Rt, hr)) {
      rdiv_small(L, hl, Rt, hr);
      return;
    }
    copy_number(a, L);
    copy_number(b, Rt);
    positive_with(b, a);
    reduce_pair(a, b);
    make_rational(L, a, b);
    return;
  }
  if (cl == Q && cr == I) {
    // a/b // c: a over b c
    if (is_zero_value(Rt)) raise(Err::DivZero);
    copy_number(a, num_of(L));
    copy_number(b, den_of(L));
    copy_number(c, Rt);
    positive_with(c, a);
    reduce_pair(a, c);
    k_mul(b, c);
    make_rational(L, a, b);
    return;
  }
  if (cr == Q && is_zero_value(num_of(Rt))) raise(Err::DivZero);
  if (cl == I && cr == Q) {
    // c // (a/b): c b over a
    copy_number(c, L);
    copy_number(a, num_of(Rt));
    copy_number(b, den_of(Rt));
    positive_with(a, c);
    reduce_pair(c, a);
    k_mul(c, b);
    make_rational(L, c, a);
    return;
  }
  // a/b // c/d: a d over b c
  copy_number(a, num_of(L));
  copy_number(b, den_of(L));
  copy_number(c, num_of(Rt));
  copy_number(L, den_of(Rt));  // d
  positive_with(c, a);
  k_mul(a, L);
  k_mul(b, c);
  reduce_pair(a, b);
  make_rational(L, a, b);
}

// ---------------------------------------------------------------------------
// Complex values: parts in work entries.

// (re1 + im1 i) * (re2 + im2 i) into the parts re1, im1; t1 and t2 are free
// work entries. Four kernel multiplications.
void cmul_parts(Addr re1, Addr im1, Addr re2, Addr im2, Addr t1, Addr t2) {
  copy_number(t1, re1);
  k_mul(t1, im2);  // a d
  copy_number(t2, im1);
  k_mul(t2, re2);  // b c
  k_mul(re1, re2);  // a c
  k_mul(im1, im2);  // b d
  rsub(re1, im1);   // a c - b d
  copy_number(im1, t1);
  radd(im1, t2);    // a d + b c
}

void mul_complex(Addr L, Addr Rt) {
  reserve_scratch(5);
  Addr a = W(2), b = W(3), c = W(4), d = W(5);
  split(L, a, b);
  split(Rt, c, d);
  // Rt's entry and L are free now.
  cmul_parts(a, b, c, d, Rt, L);
  make_complex(L, a, b);
}

void add_complex(Addr L, Addr Rt, bool subtract) {
  reserve_scratch(5);
  Addr a = W(2), b = W(3), c = W(4), d = W(5);
  split(L, a, b);
  split(Rt, c, d);
  if (subtract) {
    rsub(a, c);
    rsub(b, d);
  } else {
    radd(a, c);
    radd(b, d);
  }
  make_complex(L, a, b);
}

// A part rescaled to an integer times 65536^P: a real loses the real type, an
// integer gets P zero words below it.
void rescale(Addr v) {
  uint16_t h = hdr(v);
  if (h == 0) return;
  if (h & kReal) {
    wr16(v, uint16_t(h & ~kReal));
    return;
  }
  int_to_real(v);
  wr16(v, uint16_t(hdr(v) & ~kReal));
}

void div_complex(Addr L, Addr Rt) {
  reserve_scratch(6);
  Addr a = W(2), b = W(3), c = W(4), d = W(5), n = W(6);
  split(L, a, b);
  split(Rt, c, d);
  if (type_of(hdr(L)) == kComplex && type_of(hdr(Rt)) != kComplex) {
    // C / I, C / R: each part by real division.
    k_rdiv(a, c);
    k_rdiv(b, c);
    make_complex(L, a, b);
    return;
  }
  // The operands go to the two fixed work areas.
  Addr x = work1(), y = work2();
  make_complex(x, a, b);
  make_complex(y, c, d);
  const int p = g_set.point;
  auto real_short = [&](Addr v) { return (hdr(v) & kReal) && len_of(hdr(v)) <= p; };
  auto real_long = [&](Addr v) { return (hdr(v) & kReal) && len_of(hdr(v)) > p; };
  bool small = real_short(c) || ((hdr(c) == 0 || real_long(c)) && real_short(d));
  if (small) {
    rescale(a);
    rescale(b);
    rescale(c);
    rescale(d);
  }
  // N = c^2 + d^2
  copy_number(n, c);
  k_sqr(n);
  copy_number(L, d);
  k_sqr(L);
  radd(n, L);
  // real part (a c + b d) / N, imaginary part (b c - a d) / N
  copy_number(L, a);
  k_mul(L, c);  // a c
  copy_number(Rt, b);
  k_mul(Rt, d);  // b d
  radd(L, Rt);
  k_mul(b, c);  // b c
  k_mul(a, d);  // a d
  rsub(b, a);
  k_rdiv(L, n);
  k_rdiv(b, n);
  copy_number(a, L);
  make_complex(L, a, b);
}

// ---------------------------------------------------------------------------
// Strings and packed values.

int string_bytes(uint16_t h) { return 2 * len_of(h) - ((h & kSign) ? 1 : 0); }

void concat(Addr L, Addr Rt) {
  int lb = string_bytes(hdr(L)), rb = string_bytes(hdr(Rt));
  int total = lb + rb;
  if (total > kMaxStringBytes) raise(Err::TooLarge);
  mem_move(L + 2 + uint32_t(lb), Rt + 2, uint32_t(rb));
  if (total & 1) wr8(L + 2 + uint32_t(total), 0);
  wr16(L, uint16_t(kString | ((total + 1) / 2) | ((total & 1) ? kSign : 0)));
}

void packed_append(Addr L, Addr Rt) {
  int ll = len_of(hdr(L));
  int count = rd16(L + 2);
  if (type_of(hdr(Rt)) == kPacked) {
    int rl = len_of(hdr(Rt));
    int total = ll + rl - 1;
    if (total > kMaxWords) raise(Err::TooLarge);
    mem_move(L + 2 + 2u * uint32_t(ll), Rt + 4, 2u * uint32_t(rl - 1));
    wr16(L + 2, uint16_t(count + rd16(Rt + 2)));
    wr16(L, uint16_t(kPacked | total));
    return;
  }
  int total = ll + size_of(Rt);
  if (total > kMaxWords) raise(Err::TooLarge);
  copy_number(L + 2 + 2u * uint32_t(ll), Rt);
  wr16(L + 2, uint16_t(count + 1));
  wr16(L, uint16_t(kPacked | total));
}

// ---------------------------------------------------------------------------

// Additions of numeric operands (both classes I, R, C or Q).
void add_numeric(Addr L, Addr Rt, bool subtract) {
  Cls cl = cls(hdr(L)), cr = cls(hdr(Rt));
  if (subtract && !(cl == I && cr == I)) {
    negate(Rt);
    subtract = false;
  }
  switch (cl * 4 + cr) {
    case I * 4 + I:
    case R * 4 + R:
    case I * 4 + R:
    case R * 4 + I:
      if (subtract)
        rsub(L, Rt);
      else
        radd(L, Rt);
      return;
    case Q * 4 + I:
    case I * 4 + Q:
    case Q * 4 + Q:
      add_rational(L, Rt);
      return;
    case Q * 4 + R:
      rational_to_real(L);
      radd(L, Rt);
      return;
    case R * 4 + Q:
      rational_to_real(Rt);
      radd(L, Rt);
      return;
    default:  // a complex operand
      add_complex(L, Rt, false);
      return;
  }
}

bool any_poly(uint16_t hl, uint16_t hr) { return is_poly(hl) || is_poly(hr); }

// Two integers of at most three words each, the operands of + and - in
// their calculation-stack entries: the sum or difference in 64 bits. The
// entries have room beyond the Numbers, so whole 64-bit words are read and
// written.
inline void add_small(Addr L, uint16_t hl, Addr Rt, uint16_t hr, bool subtract) {
  uint8_t* pl = g_mem + L;
  const uint8_t* pr = g_mem + Rt;
  uint64_t a, b;
  std::memcpy(&a, pl + 2, 8);
  std::memcpy(&b, pr + 2, 8);
  int64_t x = int64_t(a & kWordsMask[hl & 3]), y = int64_t(b & kWordsMask[hr & 3]);
  if (hl & kSign) x = -x;
  if ((hr & kSign) != (subtract ? 0 : kSign)) y = -y;
  int64_t r = x - y;
  uint64_t m = r < 0 ? uint64_t(-r) : uint64_t(r);
  std::memcpy(pl + 2, &m, 8);
  uint16_t n = uint16_t(words_of(m));
  uint16_t h = n == 0 ? 0 : uint16_t(n | (r < 0 ? kSign : 0));
  std::memcpy(pl, &h, 2);
}

void add_or_sub(bool subtract) {
  Addr Rt = pop_right();
  Addr L = top_addr();
  uint16_t hl = hdr(L), hr = hdr(Rt);
  if (((hl | hr) & (kTypeMask | 0x03FC)) == 0) {  // two integers of at most three words
    add_small(L, hl, Rt, hr, subtract);
    return;
  }
  if (any_poly(hl, hr)) {
    poly_operator(subtract ? PolyOp::Sub : PolyOp::Add);
    return;
  }
  Cls cl = cls(hl), cr = cls(hr);
  if (cl == Other || cr == Other) {
    if (subtract) raise(Err::BadParam);
    if (type_of(hl) == kString && type_of(hr) == kString) {
      concat(L, Rt);
      return;
    }
    if (type_of(hl) == kPacked) {
      packed_append(L, Rt);
      return;
    }
    raise(Err::BadParam);
  }
  add_numeric(L, Rt, subtract);
}

// The divisions / and, for pairs with a real or complex, //.
void divide_real(Addr L, Addr Rt) {
  Cls cl = cls(hdr(L)), cr = cls(hdr(Rt));
  if (cl == C || cr == C) {
    div_complex(L, Rt);
    return;
  }
  if (cl == Q) rational_to_real(L);
  if (cr == Q) rational_to_real(Rt);
  k_rdiv(L, Rt);
}

void quot_or_mod(bool remainder) {
  Addr Rt = pop_right();
  Addr L = top_addr();
  uint16_t hl = hdr(L), hr = hdr(Rt);
  if (is_poly(hr) && hl == 0) {
    wr16(rem_slot(), 0);
    return;
  }
  if (is_poly(hl)) {
    poly_operator(remainder ? PolyOp::Mod : PolyOp::Quot);
    return;
  }
  Cls cl = cls(hl), cr = cls(hr);
  if (cr != I) raise(Err::BadParam);
  if (cl == I) {
    if (remainder)
      k_mod(L, Rt);
    else
      k_divrem(L, Rt);
    return;
  }
  if (cl != C) raise(Err::BadParam);
  // (a + b i) by n, part by part.
  reserve_scratch(5);
  Addr a = W(2), b = W(3), ra = W(4), rb = W(5);
  copy_number(a, re_of(L));
  copy_number(b, im_of(L));
  k_divrem(a, Rt);
  copy_number(ra, rem_slot());
  k_divrem(b, Rt);
  copy_number(rb, rem_slot());
  make_complex(rem_slot(), ra, rb);
  if (remainder)
    copy_number(L, rem_slot());
  else
    make_complex(L, a, b);
}

// x ^ n for a positive integer exponent whose magnitude words are e[0 .. k).
void power_positive(Addr L, const uint16_t* e, int k) {
  uint16_t h = hdr(L);
  switch (cls(h)) {
    case I:
    case R:
      k_pow(L, e, k);
      return;
    case Q: {
      reserve_scratch(3);
      Addr a = W(2), b = W(3);
      copy_number(a, num_of(L));
      copy_number(b, den_of(L));
      k_pow(a, e, k);
      k_pow(b, e, k);
      make_rational(L, a, b);
      return;
    }
    case C: {
      // Left-to-right binary powering with complex multiplication.
      reserve_scratch(6);
      Addr a = W(2), b = W(3), c = W(4), d = W(5), t = W(6);
      copy_number(c, re_of(L));
      copy_number(d, im_of(L));
      copy_number(a, c);
      copy_number(b, d);
      for (int wi = k - 1; wi >= 0; --wi) {
        int top = wi == k - 1 ? 30 - __builtin_clz(uint32_t(e[wi])) : 15;
        for (int bit = top; bit >= 0; --bit) {
          // (a + b i)^2 = (a a - b b) + (a b + b a) i
          copy_number(t, a);
          k_mul(t, b);
          k_mul(a, a);
          copy_number(L, b);
          k_mul(L, b);
          rsub(a, L);
          copy_number(b, t);
          radd(b, t);
          if ((e[wi] >> bit) & 1) cmul_parts(a, b, c, d, t, L);
        }
      }
      make_complex(L, a, b);
      return;
    }
    default:
      raise(Err::BadParam);
  }
}

}  // namespace

void op_add() { add_or_sub(false); }
void op_sub() { add_or_sub(true); }

void op_mul() {
  Addr Rt = pop_right();
  Addr L = top_addr();
  uint16_t hl = hdr(L), hr = hdr(Rt);
  if (any_poly(hl, hr)) {
    poly_operator(PolyOp::Mul);
    return;
  }
  Cls cl = cls(hl), cr = cls(hr);
  if (cl == Other || cr == Other) raise(Err::BadParam);
  if (cl == C || cr == C) {
    mul_complex(L, Rt);
    return;
  }
  if (cl == Q || cr == Q) {
    if (cl == R) {
      rational_to_real(Rt);
    } else if (cr == R) {
      rational_to_real(L);
    } else {
      mul_rational(L, Rt);
      return;
    }
  }
  k_mul(L, Rt);
}

void op_div() {
  Addr Rt = pop_right();
  Addr L = top_addr();
  uint16_t hl = hdr(L), hr = hdr(Rt);
  if (is_poly(hl)) {
    poly_operator(PolyOp::Div);
    return;
  }
  if (cls(hl) == Other || cls(hr) == Other) raise(Err::BadParam);
  divide_real(L, Rt);
}

void op_rdiv() {
  Addr Rt = pop_right();
  Addr L = top_addr();
  uint16_t hl = hdr(L), hr = hdr(Rt);
  if (is_poly(hl)) {
    poly_operator(PolyOp::RDiv);
    return;
  }
  Cls cl = cls(hl), cr = cls(hr);
  if (cl == Other || cr == Other) raise(Err::BadParam);
  if ((cl == I || cl == Q) && (cr == I || cr == Q)) {
    rdiv_exact(L, Rt);
    return;
  }
  divide_real(L, Rt);
}

void op_quot() { quot_or_mod(false); }
void op_mod() { quot_or_mod(true); }

void op_pow() {
  Addr Rt = pop_right();
  Addr L = top_addr();
  uint16_t hl = hdr(L), hr = hdr(Rt);
  if (is_poly(hl)) {
    poly_operator(PolyOp::Pow);
    return;
  }
  if (is_poly(hr)) raise(Err::BadParam);
  if (hr == 0) {
    set_small(L, 1);
    return;
  }
  if (hl == 0) return;
  Cls cr = cls(hr);
  if (cr == Q || cr == Other) raise(Err::BadParam);
  if (cr == C || cr == R) {
    g_hooks.pow_by_exp_log();
    return;
  }
  if (cls(hl) == Other) raise(Err::BadParam);
  // An integer exponent: its words, copied before the entries are reused.
  static uint16_t e[kMaxWords + 4];
  int k = len_of(hr);
  for (int i = 0; i < k; ++i) e[i] = rd16(Rt + 2 + 2u * uint32_t(i));
  // A literal poked or loaded out of normal form may carry zero top words:
  // the powering needs a nonzero top word, and all-zero words are 0.
  while (k > 0 && e[k - 1] == 0) --k;
  if (k == 0) {
    set_small(L, 1);
    return;
  }
  if (hr & kSign) {
    // x ^ -n = (1 // x) ^ n
    copy_number(Rt, L);
    set_small(L, 1);
    g_top = uint16_t(g_top - kEntryBytes);  // the reciprocal's divisor back on top
    op_rdiv();
    L = top_addr();
  }
  power_positive(L, e, k);
}

void op_fraction() {
  using detail::limb;
  static limb f[detail::kLimbs + 4], t[detail::kLimbs + 4], q[detail::kLimbs + 4];
  static char digits[20 * detail::kLimbs + 8];
  Addr Rt = pop_right();
  Addr L = top_addr();
  int_to_real(L);
  const int p = g_set.point;
  detail::check_len(len_of(hdr(Rt)) + p);
  int fn = detail::load(Rt, f);
  int k = mpn::to_decimal(digits, f, fn) - 1;  // digits after the leading 1
  fn = detail::shift_up_words(f, f, fn, p);
  int tn = mpn::pow10(t, k);
  int qn = 0;
  if (fn >= tn) {
    mpn::divrem(q, nullptr, f, fn, t, tn);
    qn = mpn::normalize(q, fn - tn + 1);
  }
  // Drop the leading 1 (the word above the P fraction words).
  int keep = (p + 3) / 4;
  if (qn > keep) qn = keep;
  if (p % 4 && qn == keep) q[keep - 1] &= (limb(1) << (16 * (p % 4))) - 1;
  detail::store(Rt, q, qn, kReal);
  k_add(L, Rt);
}

void op_imaginary() {
  Addr v = top_addr();
  uint16_t h = hdr(v);
  if (h == 0) return;
  int sz = size_of(v);
  detail::check_len(1 + sz);
  copy_number(v + 4, v);
  wr16(v + 2, 0);
  wr16(v, uint16_t(kComplex | (1 + sz)));
}


}  // namespace tv::arith
