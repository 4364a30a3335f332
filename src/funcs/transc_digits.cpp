// The series engine on 52-bit digits: products of a term with the fixed
// factor of its series, divisions by small integers and sums without
// carries.
//
// A product t f is formed as column sums: lane k adds the low 52 bits of
// every digit product t_i f_j with i + j = k and the high 52 bits of those
// with i + j = k - 1, which stays below 2^64 for operands of up to 255
// digits, so no carry moves until all columns are done. Only the columns
// at and above two digits below the cut are formed; what the others would
// add is less than 2^9 units of the lowest column formed, so unless that
// column is within 2^10 of overflowing the result is exact, and otherwise
// the full product of the limbs decides.
#include <algorithm>
#include <cstring>

#include "arith/limbs.h"
#include "funcs/transc_fixed.h"
#include "core/error.h"
#include "host/host.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tv::funcs::fx {

namespace {

using dlimb = arith::mpn::dlimb;

constexpr uint64_t kM52 = (uint64_t(1) << 52) - 1;
constexpr int kMaxDigits = (64 * kCap) / 52;  // what a pool value holds
constexpr int kPad = 16;                     // zero digits on either side of a factor
constexpr int kSumLimit = 2048;              // additions between carry passes

#if defined(__x86_64__)
const bool g_has_vector = host::has_isa(host::Isa::Avx512f) && host::has_isa(host::Isa::Avx512ifma);
#else
constexpr bool g_has_vector = false;
#endif
// Without the vector unit GMP's products of the limbs beat the scalar
// column sums and the conversions to and from digits (measured at points
// 100 to 500), so they are the default there.
Products g_products = g_has_vector ? Products::Vector : Products::Limbs;

uint64_t g_acc[2 * kMaxDigits + 64];

// Column sums acc[k - k0] for the columns k0 .. kend - 1 (kend - k0 a
// multiple of 32) of the digits a (na of them) times the digits bz of the
// factor, where bz[j] is digit j for jmin <= j < nb and zero for kPad
// digits on either side.
#if defined(__x86_64__)
__attribute__((target("avx512f,avx512ifma"))) void columns_vector(uint64_t* acc, int k0, int kend, const uint64_t* a,
                                                                  int na, const uint64_t* bz, int jmin, int nb) {
  for (int c = k0; c < kend; c += 32) {
    const int ilo = std::max(0, c - nb);
    const int ihi = std::min(na - 1, c + 31 - jmin);
    // Four vectors of eight columns: each step of i loads the factor
    // digits once for the low halves and keeps them for the high halves of
    // the next step, and eight sums are in flight at once.
    __m512i lo0 = _mm512_setzero_si512(), hi0 = lo0, lo1 = lo0, hi1 = lo0, lo2 = lo0, hi2 = lo0, lo3 = lo0, hi3 = lo0;
    if (ihi >= ilo) {
      // Descending i: the factor digits for the high halves at i are those
      // for the low halves at i + 1.
      __m512i p0 = _mm512_loadu_si512(bz + c - 1 - ihi);
      __m512i p1 = _mm512_loadu_si512(bz + c + 7 - ihi);
      __m512i p2 = _mm512_loadu_si512(bz + c + 15 - ihi);
      __m512i p3 = _mm512_loadu_si512(bz + c + 23 - ihi);
      for (int i = ihi; i >= ilo; --i) {
        const __m512i ai = _mm512_set1_epi64(int64_t(a[i]));
        const __m512i c0 = _mm512_loadu_si512(bz + c - i);
        const __m512i c1 = _mm512_loadu_si512(bz + c + 8 - i);
        const __m512i c2 = _mm512_loadu_si512(bz + c + 16 - i);
        const __m512i c3 = _mm512_loadu_si512(bz + c + 24 - i);
        lo0 = _mm512_madd52lo_epu64(lo0, ai, c0);
        hi0 = _mm512_madd52hi_epu64(hi0, ai, p0);
        lo1 = _mm512_madd52lo_epu64(lo1, ai, c1);
        hi1 = _mm512_madd52hi_epu64(hi1, ai, p1);
        lo2 = _mm512_madd52lo_epu64(lo2, ai, c2);
        hi2 = _mm512_madd52hi_epu64(hi2, ai, p2);
        lo3 = _mm512_madd52lo_epu64(lo3, ai, c3);
        hi3 = _mm512_madd52hi_epu64(hi3, ai, p3);
        p0 = c0;
        p1 = c1;
        p2 = c2;
        p3 = c3;
      }
    }
    _mm512_storeu_si512(acc + (c - k0), _mm512_add_epi64(lo0, hi0));
    _mm512_storeu_si512(acc + (c - k0) + 8, _mm512_add_epi64(lo1, hi1));
    _mm512_storeu_si512(acc + (c - k0) + 16, _mm512_add_epi64(lo2, hi2));
    _mm512_storeu_si512(acc + (c - k0) + 24, _mm512_add_epi64(lo3, hi3));
  }
}

// out[k - 2] = (acc[k] mod 2^52) + floor(acc[k - 1] / 2^52) for 2 <= k < nd:
// each column's low bits and what the column below passes up, eight
// columns at a time. Returns whether any of them reached 2^52.
__attribute__((target("avx512f"))) bool carry_vector(uint64_t* out, const uint64_t* acc, int nd) {
  const __m512i m52 = _mm512_set1_epi64(int64_t(kM52));
  __mmask8 over = 0;
  int k = 2;
  for (; k + 8 <= nd; k += 8) {
    __m512i v = _mm512_add_epi64(_mm512_and_si512(_mm512_loadu_si512(acc + k), m52),
                                 _mm512_maskz_srli_epi64(0xFF, _mm512_loadu_si512(acc + k - 1), 52));
    over |= _mm512_mask_test_epi64_mask(0xFF, v, _mm512_set1_epi64(~int64_t(kM52)));
    _mm512_storeu_si512(out + k - 2, v);
  }
  if (k < nd) {
    const __mmask8 tail = __mmask8((1u << (nd - k)) - 1);
    __m512i v = _mm512_add_epi64(_mm512_and_si512(_mm512_maskz_loadu_epi64(tail, acc + k), m52),
                                 _mm512_maskz_srli_epi64(0xFF, _mm512_maskz_loadu_epi64(tail, acc + k - 1), 52));
    over |= _mm512_mask_test_epi64_mask(tail, v, _mm512_set1_epi64(~int64_t(kM52)));
    _mm512_mask_storeu_epi64(out + k - 2, tail, v);
  }
  return over != 0;
}

// s[k] += t[k] for k < n, eight lanes at a time.
__attribute__((target("avx512f"))) void add_vector(uint64_t* s, const uint64_t* t, int n) {
  int k = 0;
  for (; k + 8 <= n; k += 8)
    _mm512_storeu_si512(s + k, _mm512_add_epi64(_mm512_loadu_si512(s + k), _mm512_loadu_si512(t + k)));
  if (k < n) {
    const __mmask8 tail = __mmask8((1u << (n - k)) - 1);
    _mm512_mask_storeu_epi64(
        s + k, tail, _mm512_add_epi64(_mm512_maskz_loadu_epi64(tail, s + k), _mm512_maskz_loadu_epi64(tail, t + k)));
  }
}
#else
void columns_vector(uint64_t*, int, int, const uint64_t*, int, const uint64_t*, int, int) {}
bool carry_vector(uint64_t*, const uint64_t*, int) { return true; }
void add_vector(uint64_t*, const uint64_t*, int) {}
#endif

void columns_scalar(uint64_t* acc, int k0, int kend, const uint64_t* a, int na, const uint64_t* bz, int jmin,
                    int nb) {
  std::memset(acc, 0, sizeof(uint64_t) * size_t(kend - k0 + 1));
  for (int i = 0; i < na; ++i) {
    const uint64_t ai = a[i];
    // j with i + j >= k0 - 1 (the high halves of column k0 - 1 land in k0)
    int jlo = std::max(jmin, k0 - 1 - i);
    for (int j = jlo; j < nb; ++j) {
      dlimb pr = dlimb(ai) * bz[j];
      int k = i + j;
      if (k >= k0) acc[k - k0] += uint64_t(pr) & kM52;
      acc[k + 1 - k0] += uint64_t(pr >> 52);
    }
  }
}

inline void strip(Digits& t) {
  while (t.n > 0 && t.d[t.n - 1] == 0) --t.n;
}

// The full product of the limbs, when the columns cannot decide.
void exact(Digits& t, const Factor& f) {
  Mark m;
  V a = make(), r = make();
  from_digits(a, t);
  Products was = set_products(Products::Full);
  mul_trunc(r, a, f.value, f.p);
  set_products(was);
  to_digits(t, r);
}

}  // namespace

Products set_products(Products how) {
  Products was = g_products;
  g_products = how == Products::Vector && !g_has_vector ? Products::Short : how;
  return was;
}
Products products() { return g_products; }
bool have_vector_products() { return g_has_vector; }

Digits make_digits() {
  V v = make();
  return Digits{v.d, 0};
}

void to_digits(Digits& r, const V& a) {
  if (g_products == Products::Limbs) {
    arith::mpn::copy(r.d, a.d, a.n);
    r.n = a.n;
    return;
  }
  const int nd = (64 * a.n + 51) / 52;
  dlimb buf = 0;
  unsigned have = 0;
  int li = 0;
  for (int k = 0; k < nd; ++k) {
    if (have < 52) {
      if (li < a.n) buf |= dlimb(a.d[li]) << have;
      ++li;
      have += 64;
    }
    r.d[k] = uint64_t(buf) & kM52;
    buf >>= 52;
    have -= 52;
  }
  r.n = nd;
  strip(r);
}

void from_digits(V& r, const Digits& a) {
  if (g_products == Products::Limbs) {
    arith::mpn::copy(r.d, a.d, a.n);
    r.n = a.n;
    return;
  }
  const int nl = (52 * a.n + 63) / 64;
  dlimb buf = 0;
  unsigned have = 0;
  int k = 0;
  for (int m = 0; m < nl; ++m) {
    while (have < 64) {
      buf |= dlimb(k < a.n ? a.d[k] : 0) << have;
      ++k;
      have += 52;
    }
    r.d[m] = uint64_t(buf);
    buf >>= 64;
    have -= 64;
  }
  r.n = arith::mpn::normalize(r.d, nl);
}

void prepare(Factor& f, const V& b, int p) {
  f.value = make();
  set(f.value, b);
  f.p = p;
  if (g_products == Products::Limbs) {
    f.digits = nullptr;
    f.nd = f.cut = 0;
    return;
  }
  const int bits = 16 * p;
  const int beta = (52 - bits % 52) % 52;
  f.cut = (bits + beta) / 52;
  V s = make();
  set(s, b);
  shl_bits(s, beta);
  V area = make();
  std::memset(area.d, 0, sizeof(uint64_t) * kCap);
  Digits dg{area.d + kPad, 0};
  to_digits(dg, s);
  f.nd = dg.n;
  f.digits = dg.d;
}

void mul_trunc(Digits& t, const Factor& f) {
  if (t.n == 0) return;
  if (g_products == Products::Limbs) {
    V v{t.d, t.n};
    mul_trunc(v, v, f.value, f.p);
    t.n = v.n;
    return;
  }
  const int na = t.n, nb = f.nd;
  if (na + nb <= f.cut) {  // the whole product lies below the cut
    t.n = 0;
    return;
  }
  const int k0 = f.cut - 2;
  if (g_products == Products::Full || k0 < 1 || na + nb > 2 * 255) {
    exact(t, f);
    return;
  }
  const int jmin = std::max(0, k0 - na);
  const int kend = k0 + ((na + nb - k0 + 31) / 32) * 32;
  if (g_products == Products::Vector)
    columns_vector(g_acc, k0, kend, t.d, na, f.digits, jmin, nb);
  else
    columns_scalar(g_acc, k0, kend, t.d, na, f.digits, jmin, nb);
  // The digits of the column sums: each column keeps its low 52 bits and
  // passes the rest (below 2^12) up one column; a digit that then reaches
  // 2^52 carries a one further, which is rare.
  const int nd = kend - k0;
  if ((g_acc[0] & kM52) >= kM52 - 1024) {
    exact(t, f);
    return;
  }
  uint64_t* out = t.d;
  bool over = true;
  if (g_products == Products::Vector)
    over = carry_vector(out, g_acc, nd);
  else
    for (int k = 2; k < nd; ++k) out[k - 2] = (g_acc[k] & kM52) + (g_acc[k - 1] >> 52);
  // Column 1 may carry a one into column 2.
  uint64_t c1 = (g_acc[1] & kM52) + (g_acc[0] >> 52);
  t.n = nd - 2;
  if (c1 >> 52) {
    ++out[0];
    over = true;
  }
  if (over)
    for (int k = 0; k < t.n; ++k)
      if (out[k] >> 52) [[unlikely]] {
        out[k] &= kM52;
        if (k + 1 < t.n) ++out[k + 1];
      }
  strip(t);
}

namespace {
// Division by the normalised divisor with its reciprocal (Moller and
// Granlund), the usual correction done without a branch. Digit k of the
// dividend, with the remainder above it, is rem 2^52 + d; shifted left by
// s (at least 32 for n below 2^32) it splits into two limbs.
struct Divisor {
  unsigned s;
  uint64_t dn, v;
  explicit Divisor(uint32_t d)
      : s(unsigned(__builtin_clzll(d))),
        dn(uint64_t(d) << s),
        v(uint64_t(((dlimb(~dn) << 64) | ~uint64_t(0)) / dn)) {}
  // The quotient digit of rem 2^52 + dk, rem below the divisor and held
  // shifted left by s (so that rem 2^(s-12), the high limb's share of it,
  // is one shift away); rem becomes the new remainder, shifted the same way.
  inline __attribute__((always_inline)) uint64_t step(uint64_t& rem, uint64_t dk) const {
    const uint64_t u1 = (rem >> 12) | (dk >> (64 - s));
    const uint64_t u0 = dk << s;
    return arith::mpn::div_preinv(u1, u0, dn, v, rem);
  }
  // The same for a 64-bit limb xk: rem 2^64 + xk, shifted left by s, is
  // rem | the top s bits of xk, and the rest of xk.
  inline __attribute__((always_inline)) uint64_t step_limb(uint64_t& rem, uint64_t xk) const {
    return arith::mpn::div_preinv(rem | (xk >> (64 - s)), xk << s, dn, v, rem);
  }
  // t1 2^64 + t0 mod d (unshifted), for a value below d 2^64.
  inline __attribute__((always_inline)) uint64_t mod2(uint64_t t1, uint64_t t0) const {
    const uint64_t u1 = (t1 << s) | (t0 >> (64 - s));
    const uint64_t u0 = t0 << s;
    uint64_t hi;
    const uint64_t q0 = arith::mpn::mul_hi_lo(v, u1, hi) + u0;
    const uint64_t q1 = hi + u1 + (q0 < u0) + 1;
    uint64_t r = u0 - q1 * dn;
    r += dn & -uint64_t(r > q0);
    if (r >= dn) [[unlikely]]
      r -= dn;
    return r >> s;
  }
};

// One quotient digit (or limb, with kLimbs) of rem and xk.
template <bool kLimbs>
inline __attribute__((always_inline)) uint64_t step(const Divisor& dv, uint64_t& rem, uint64_t xk) {
  return kLimbs ? dv.step_limb(rem, xk) : dv.step(rem, xk);
}

template <bool kLimbs>
inline __attribute__((always_inline)) void divide_serial(uint64_t* x, int n, const Divisor& dv) {
  uint64_t rem = 0;
  for (int k = n - 1; k >= 0; --k) x[k] = step<kLimbs>(dv, rem, x[k]);
}

// The same quotient with the dividend cut into four segments, the upper
// three of m digits (m a multiple of 4) and the lowest the rest, so that the
// steps of the segments, each a chain that waits on the one before, run side
// by side. First the remainders of the upper segments on their own, four
// digits a step: with B_i = 2^(52 i) mod d, r becomes r B_4 + x_3 B_3 +
// x_2 B_2 + x_1 B_1 + x_0 (below 2^86) mod d, reduced through 2^64 mod d to
// below 2^65 and then by one division step; 2^(52 m) mod d alongside. From
// them the remainder that enters each segment; then the quotient digits of
// all four segments in parallel. In place. On limbs (kLimbs) B_i is
// 2^(64 i) mod d; the sum is below 2^98, and its reduction below
// 2^34 d + 2^64, still below d 2^64 for d >= 2.
template <bool kLimbs>
inline __attribute__((always_inline)) void divide_split(uint64_t* x, int n, const Divisor& dv, uint32_t d) {
  const int m = (n / 4) & ~3;
  const uint64_t b1 = kLimbs ? ((uint64_t(1) << 63) % d) * 2 % d : (uint64_t(1) << 52) % d;
  const uint64_t b2 = b1 * b1 % d, b3 = b2 * b1 % d, b4 = b2 * b2 % d;
  const uint64_t c64 = kLimbs ? b1 : (b1 << 12) % d;  // 2^64 mod d
  // Segment j (0 the highest) has its digits at p[-j m - i], i = 0 .. m-1,
  // with p the highest digit; the lowest segment goes on down to digit 0.
  uint64_t* const top = x + n - 1;
  const ptrdiff_t back = -ptrdiff_t(m);
  auto group = [&](uint64_t r, const uint64_t* g) {  // g[3] the highest digit
    const dlimb sum = dlimb(r) * b4 + dlimb(g[3]) * b3 + dlimb(g[2]) * b2 + dlimb(g[1]) * b1 + g[0];
    const dlimb t = dlimb(uint64_t(sum >> 64)) * c64 + uint64_t(sum);
    return dv.mod2(uint64_t(t >> 64), uint64_t(t));
  };
  uint64_t r0 = 0, r1 = 0, r2 = 0, pw = 1;  // remainders of the upper segments; B_m mod d
  for (uint64_t* p = top - 3; p > top - 3 + back; p -= 4) {
    r0 = group(r0, p);
    r1 = group(r1, p + back);
    r2 = group(r2, p + 2 * back);
    pw = dv.mod2(0, pw * b4);
  }
  // What enters each segment: the remainder of everything above it.
  const uint64_t in1 = r0;
  const uint64_t in2 = (in1 * pw + r1) % d;  // below d^2 < 2^64
  const uint64_t in3 = (in2 * pw + r2) % d;
  r0 = 0;
  r1 = in1 << dv.s;
  r2 = in2 << dv.s;
  uint64_t r3 = in3 << dv.s;
  uint64_t* p = top;
  for (uint64_t* const end = top + back; p != end; --p) {
    uint64_t* const p2 = p + 2 * back;
    p[0] = step<kLimbs>(dv, r0, p[0]);
    p[back] = step<kLimbs>(dv, r1, p[back]);
    p2[0] = step<kLimbs>(dv, r2, p2[0]);
    p2[back] = step<kLimbs>(dv, r3, p2[back]);
  }
  for (ptrdiff_t k = (p + 3 * back) - x; k >= 0; --k) x[k] = step<kLimbs>(dv, r3, x[k]);
}

// Below this many digits the segments do not pay for their extra chains.
constexpr int kSplitDigits = 24;

template <bool kLimbs>
inline __attribute__((always_inline)) void divide_any(uint64_t* q, const uint64_t* x, int n, uint32_t d) {
  if (q != x) std::memcpy(q, x, sizeof(uint64_t) * size_t(n));
  const Divisor dv(d);
  if (n >= kSplitDigits && d > 1)
    divide_split<kLimbs>(q, n, dv, d);
  else
    divide_serial<kLimbs>(q, n, dv);
}

#if defined(__x86_64__)
// The same code with the shifts and multiplies that leave their operands
// in place (fewer register copies in the four chains), where the processor
// has them.
const bool g_has_bmi2 = host::has_isa(host::Isa::Bmi2);
__attribute__((target("bmi2"))) void divide_bmi2(uint64_t* q, const uint64_t* x, int n, uint32_t d) {
  divide_any<false>(q, x, n, d);
}
#endif
void divide_plain(uint64_t* q, const uint64_t* x, int n, uint32_t d) { divide_any<false>(q, x, n, d); }
// Limbs are the form without the vector unit, so this one has no BMI2 form.
void divide_limbs(uint64_t* q, const uint64_t* x, int n, uint32_t d) { divide_any<true>(q, x, n, d); }

void divide(uint64_t* q, const uint64_t* x, int n, uint32_t d) {
  if (g_products == Products::Limbs) {
    divide_limbs(q, x, n, d);
    return;
  }
#if defined(__x86_64__)
  if (g_has_bmi2) {
    divide_bmi2(q, x, n, d);
    return;
  }
#endif
  divide_plain(q, x, n, d);
}
}  // namespace

void div_small(Digits& t, uint32_t n) {
  if (t.n == 0) return;
  divide(t.d, t.d, t.n, n);
  strip(t);
}

void div_small(Digits& q, const Digits& t, uint32_t n) {
  q.n = t.n;
  if (t.n == 0) return;
  divide(q.d, t.d, t.n, n);
  strip(q);
}

Sum make_sum() {
  V v = make();
  std::memset(v.d, 0, sizeof(uint64_t) * kCap);
  return Sum{v.d, 0, 0};
}

namespace {
void carry_pass(Sum& s) {
  uint64_t carry = 0;
  for (int k = 0; k < s.n; ++k) {
    uint64_t v = s.d[k] + carry;
    s.d[k] = v & kM52;
    carry = v >> 52;
  }
  while (carry) {
    s.d[s.n++] = carry & kM52;
    carry >>= 52;
  }
  s.count = 0;
}
}  // namespace

void add(Sum& s, const Digits& t) {
  if (g_products == Products::Limbs) {
    // The limbs above s.n are zero.
    if (t.n > s.n) s.n = t.n;
    if (arith::mpn::add(s.d, s.d, s.n, t.d, t.n)) s.d[s.n++] = 1;
    return;
  }
  if (s.count >= kSumLimit) carry_pass(s);
  if (g_products == Products::Vector)
    add_vector(s.d, t.d, t.n);
  else
    for (int k = 0; k < t.n; ++k) s.d[k] += t.d[k];
  if (t.n > s.n) s.n = t.n;
  ++s.count;
}

void value(V& r, Sum& s) {
  if (g_products == Products::Limbs) {
    s.n = arith::mpn::normalize(s.d, s.n);
    arith::mpn::copy(r.d, s.d, s.n);
    r.n = s.n;
    return;
  }
  carry_pass(s);
  Digits d{s.d, s.n};
  strip(d);
  s.n = d.n;
  from_digits(r, d);
}

}  // namespace tv::funcs::fx
