// Fixed-point work values: the limb arithmetic of the series and argument
// reductions.
#include "funcs/transc_fixed.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "arith/limbs.h"
#include "core/error.h"

namespace tv::funcs::fx {

namespace mpn = arith::mpn;
using dlimb = mpn::dlimb;

namespace {

constexpr int kPoolValues = 96;
// The pool works as a stack of equal slots: make() takes the next one and a Mark gives back those
// taken since it was set.
limb g_pool[kPoolValues][kCap];
int g_pool_top = 0;

// Product and shifted-dividend scratch (no routine below nests through it).
limb g_t[2 * kCap + 8];


// Called before a routine writes n limbs; r takes no part in the test, since every pool value has
// the same capacity of kCap limbs.
inline void fit(const V& r, int n) {
  if (n > kCap) raise(Err::TooLarge);
  (void)r;
}
// Drops zero limbs from the top. Zero is n = 0, and divrem and isqrt take the limb count as a
// measure of size, so results must leave here without leading zeros.
inline void norm(V& r) { r.n = mpn::normalize(r.d, r.n); }

}  // namespace


// The slot isn't cleared: its limbs hold whatever the last user left, and only n = 0 makes the
// value zero.
V make() {
  if (g_pool_top >= kPoolValues) raise(Err::Internal);
  return V{g_pool[g_pool_top++], 0};
}
Mark::Mark() : saved(g_pool_top) {}
// Every value made since the Mark is given up here, so a result that must outlive the scope has to
// be made before it.
Mark::~Mark() { g_pool_top = saved; }



int words(const V& a) { return arith::detail::words_of(a.d, a.n); }
// Word 0 is the least significant; word 5 is bits 16 to 31 of limb 1. Indexes outside the value
// read as zero, so callers need no length test.
uint16_t word(const V& a, int i) {
  if (i < 0 || i >= 4 * a.n) return 0;
  return uint16_t(a.d[i / 4] >> (16 * (i % 4)));
}
void set(V& r, const V& a) {
  if (r.d != a.d) mpn::copy(r.d, a.d, a.n);
  r.n = a.n;
}
void set_word(V& r, uint64_t w) {
  r.d[0] = w;
  r.n = w ? 1 : 0;
}
// r = 65536^w. For w = 5, limb 0 is zero and limb 1 is 2^16.
void set_pow(V& r, int w) {
  int l = w / 4;
  fit(r, l + 1);
  mpn::zero(r.d, l);
  r.d[l] = limb(1) << (16 * (w % 4));
  r.n = l + 1;
}
// r = 65536^w - 1. When w is a multiple of 4 the top limb comes out as zero and norm drops it.
void set_ones_below(V& r, int w) {
  int l = w / 4;
  fit(r, l + 1);
  for (int i = 0; i < l; ++i) r.d[i] = ~limb(0);
  r.d[l] = (limb(1) << (16 * (w % 4))) - 1;
  r.n = l + 1;
  norm(r);
}

void load(V& r, Addr a) { r.n = arith::detail::load(a, r.d); }

void store(Addr a, const V& x, uint16_t bits) {
  arith::detail::check_len(words(x));
  arith::detail::store(a, x.d, x.n, bits);
}

// Takes the top p fraction words of the constant; WithGuard adds one more word below them,
// WithInteger the word above them.
void constant(V& r, Const c, int p, Take how) {
  uint16_t w[kConstBlockWords + 4] = {};
  int lo = how == Take::WithGuard ? kConstFracWords - 1 - p : kConstFracWords - p;
  int hi = how == Take::WithInteger ? kConstFracWords : kConstFracWords - 1;
  if (lo < 0) lo = 0;
  int n = hi - lo + 1;
  for (int i = 0; i < n; ++i) w[i] = const_word(c, lo + i);
  int nl = (n + 3) / 4;
  std::memcpy(r.d, w, size_t(nl) * sizeof(limb));
  r.n = nl;
  norm(r);
}

int cmp(const V& a, const V& b) { return mpn::cmp(a.d, a.n, b.d, b.n); }

void add(V& r, const V& a) {
  if (a.n == 0) return;
  if (r.n < a.n) {
    mpn::zero(r.d + r.n, a.n - r.n);
    r.n = a.n;
  }
  fit(r, r.n + 1);
#if defined(__x86_64__)
  unsigned char c = 0;
  int i = 0;
  for (; i < a.n; ++i) {
    unsigned long long t;
    c = _addcarry_u64(c, r.d[i], a.d[i], &t);
    r.d[i] = t;
  }
  // The carry travels on only while a limb wraps round to zero.
  for (; c && i < r.n; ++i) c = (++r.d[i] == 0);
#else
  limb c = mpn::add(r.d, r.d, r.n, a.d, a.n);
#endif
  if (c) r.d[r.n++] = 1;
}

// Needs r >= a, as there is no sign to hold a negative difference.
void sub(V& r, const V& a) {
  if (a.n == 0) return;
  mpn::sub(r.d, r.d, r.n, a.d, a.n);
  norm(r);
}

void sub_from(V& r, const V& a) {
  // r = a - r with a >= r: r is widened to a's length first.
  if (r.n < a.n) mpn::zero(r.d + r.n, a.n - r.n);
  mpn::sub_n(r.d, a.d, r.d, a.n);
  r.n = a.n;
  norm(r);
}

void mul_small(V& r, uint64_t m) {
  if (r.n == 0) return;
  fit(r, r.n + 1);
  limb c = mpn::mul_1(r.d, r.d, r.n, m);
  if (c) r.d[r.n++] = c;
  norm(r);
}

// Divides r in place and returns the remainder. d must not be zero, because the count of leading
// zeros is undefined for it.
limb div_small(V& r, uint64_t d) {
  if (r.n == 0) return 0;
  // Division by the normalised divisor with its reciprocal (Moller and
  // Granlund), the usual correction done without a branch.
  const unsigned s = unsigned(__builtin_clzll(d));
  const limb dn = d << s;
  const limb v = limb(((dlimb(~dn) << 64) | ~limb(0)) / dn);
  limb* x = r.d;
  const int n = r.n;
  // The bits that the shift pushes out of the top limb start as the remainder, so the quotient
  // needs no extra limb.
  limb rem = s ? x[n - 1] >> (64 - s) : 0;
  for (int i = n - 1; i >= 0; --i) {
    limb u0 = s ? (x[i] << s) | (i ? x[i - 1] >> (64 - s) : 0) : x[i];
    dlimb q = dlimb(v) * rem + ((dlimb(rem) << 64) | u0);
    limb q1 = limb(q >> 64) + 1;
    limb q0 = limb(q);
    limb rr = u0 - q1 * dn;
    limb mask = -limb(rr > q0);
    q1 += mask;
    rr += mask & dn;
    if (rr >= dn) [[unlikely]] {
      ++q1;
      rr -= dn;
    }
    x[i] = q1;
    rem = rr;
  }
  // A one-limb divisor shortens the value by at most one limb, so a single test replaces norm.
  if (x[n - 1] == 0) --r.n;
  // The loop divided the dividend shifted by s, so its remainder is shifted too.
  return rem >> s;
}

void shl_words(V& r, int w) {
  if (r.n == 0 || w == 0) return;
  fit(r, r.n + w / 4 + 1);
  r.n = arith::detail::shift_up_words(g_t, r.d, r.n, w);
  mpn::copy(r.d, g_t, r.n);
}
void shr_words(V& r, int w) { r.n = arith::detail::shift_down_words(r.d, r.n, w); }

// Goes through g_t because the low limbs of r are cleared before the shifted limbs are put back.
// For b = 70, l = 1 and s = 6.
void shl_bits(V& r, int b) {
  if (r.n == 0 || b == 0) return;
  int l = b / 64;
  unsigned s = unsigned(b % 64);
  fit(r, r.n + l + 1);
  limb out = 0;
  if (s) {
    out = mpn::lshift(g_t, r.d, r.n, s);
  } else {
    mpn::copy(g_t, r.d, r.n);
  }
  mpn::zero(r.d, l);
  mpn::copy(r.d + l, g_t, r.n);
  r.n += l;
  if (out) r.d[r.n++] = out;
}

void shr_bits(V& r, int b) {
  int l = b / 64;
  if (l >= r.n) {
    r.n = 0;
    return;
  }
  unsigned s = unsigned(b % 64);
  if (l) mpn::copy(r.d, r.d + l, r.n - l);
  r.n -= l;
  if (s) mpn::rshift(r.d, r.d, r.n, s);
  norm(r);
}

namespace {
limb g_part[2 * kCap + 8];
// Below this column the rows of the partial products beat the splits
// (measured at point 500).
constexpr int kHighSplit = 32;

// acc[0 .. end) += the partial products a_i b_j B^(i+j) with i + j >= l,
// and some of those below (an, bn > 0); `zero` when acc is all zero, so
// that the first product can go straight into it. Limbs of one operand that meet no
// limb of the other at column l or above are left out; the rest is formed
// row by row from column l on, or, from column kHighSplit on, split as
// Mulders splits a short product: with h = (l + 1) / 3 the upper parts'
// full product, the two products of an upper part with a lower part again
// by this rule, and the lower parts' product (below column 2h - 1 <= l)
// left out. Any h up to (l + 1) / 2 would do; the larger full product
// costs less than the work of the smaller ones it saves (measured).
void high_part(limb* acc, limb* end, const limb* a, int an, const limb* b, int bn, int l, bool zero) {
  const int ia = std::max(0, l - (bn - 1)), jb = std::max(0, l - (an - 1));
  if (ia >= an || jb >= bn) return;
  a += ia;
  an -= ia;
  b += jb;
  bn -= jb;
  acc += ia + jb;
  l -= ia + jb;
  const int h = (l + 1) / 3;
  if (l < kHighSplit || h >= an || h >= bn) {
    // Row i of a takes the limbs of b from column l on.
    limb* const t = zero ? acc : g_part;
    if (!zero) mpn::zero(g_part, an + bn);
    for (int i = 0; i < an; ++i) {
      const int j = std::max(0, l - i);
      t[i + bn] = mpn::addmul_1(t + i + j, b + j, bn - j, a[i]);
    }
    if (!zero) mpn::add(acc, acc, int(end - acc), g_part, an + bn);
    return;
  }
  if (zero) {
    mpn::mul(acc + 2 * h, a + h, an - h, b + h, bn - h);
  } else {
    mpn::mul(g_part, a + h, an - h, b + h, bn - h);
    mpn::add(acc + 2 * h, acc + 2 * h, int(end - acc) - 2 * h, g_part, an + bn - 2 * h);
  }
  high_part(acc + h, end, a + h, an - h, b, h, l - h, false);
  high_part(acc + h, end, a, h, b + h, bn - h, l - h, false);
}

// r = floor(a b / 65536^p) from the partial products that reach limb
// l0 = lp - 2 of the product (lp the limb holding the cut), as high_part
// forms them. What it leaves out, all below column l0, adds less than
// l0 + 1 to limb l0 + 1, so as in the short product above the result is
// exact unless that limb is within 1024 of overflowing; then it returns
// false and the caller forms the full product. a.n, b.n > 0.
bool mul_high(V& r, const V& a, const V& b, int p) {
  const int bits = 16 * p;
  const int lp = bits / 64;
  const unsigned s = unsigned(bits % 64);
  const int l0 = lp - 2;
  if (l0 <= 0) return false;
  if (a.n + b.n - 1 <= l0) {  // the product lies below limb l0 + 1
    r.n = 0;
    return true;
  }
  const int total = a.n + b.n;
  mpn::zero(g_t, total + 1);
  high_part(g_t, g_t + total + 1, a.d, a.n, b.d, b.n, l0, true);
  if (g_t[lp - 1] >= ~limb(0) - 1024) return false;
  const int rn = total - lp;
  if (s)
    mpn::rshift(r.d, g_t + lp, rn, s);
  else
    mpn::copy(r.d, g_t + lp, rn);
  r.n = rn;
  norm(r);
  return true;
}
}  // namespace

void mul_trunc(V& r, const V& a, const V& b, int p) {
  if (a.n == 0 || b.n == 0) {
    r.n = 0;
    return;
  }
  if (products() == Products::Limbs && mul_high(r, a, b, p)) return;
  const V* x = &a;
  const V* y = &b;
  if (x->n > y->n) std::swap(x, y);
  const int bits = 16 * p;
  const int lp = bits / 64;
  const unsigned s = unsigned(bits % 64);
  const int total = x->n + y->n;
  // Short product: only the partial products x_i y_j with i + j >= l0. What
  // is left out adds less than (l0 + 1) to limb l0 + 1 of the product, so
  // the limbs above it are exact unless that limb is within that distance of
  // overflowing; then the full product decides.
  const int l0 = lp - 2;
  if ((products() == Products::Short || products() == Products::Vector) && l0 > 0 && total - l0 > 2) {
    limb* t = g_t;
    const int tn = total - l0;
    mpn::zero(t, tn);
    for (int i = 0; i < x->n; ++i) {
      int jlo = l0 - i;
      if (jlo < 0) jlo = 0;
      if (jlo >= y->n) continue;
      t[i + y->n - l0] = mpn::addmul_1(t + i + jlo - l0, y->d + jlo, y->n - jlo, x->d[i]);
    }
    if (t[1] < ~limb(0) - 1024) {
      int rn = tn - 2;
      if (s) {
        mpn::rshift(r.d, t + 2, rn, s);
      } else {
        mpn::copy(r.d, t + 2, rn);
      }
      r.n = rn;
      norm(r);
      return;
    }
  }
  mpn::mul(g_t, y->d, y->n, x->d, x->n);
  int n = mpn::normalize(g_t, total);
  n = arith::detail::shift_down_words(g_t, n, p);
  mpn::copy(r.d, g_t, n);
  r.n = n;
}

namespace {
// q = floor(num / b) for num in g_t (nn limbs).
void quotient(V& q, int nn, const V& b) {
  if (b.n == 0) raise(Err::DivZero);
  if (nn < b.n) {
    q.n = 0;
    return;
  }
  fit(q, nn - b.n + 1);
  if (b.n == 1) {
    mpn::divrem_1(q.d, g_t, nn, b.d[0]);
  } else {
    mpn::divrem(q.d, nullptr, g_t, nn, b.d, b.n);
  }
  q.n = nn - b.n + 1;
  norm(q);
}
}  // namespace

// q = floor(a 65536^p / b). The shifted dividend lies in g_t, so q may share its limbs with a.
void div_fixed(V& q, const V& a, const V& b, int p) {
  if (b.n == 0) raise(Err::DivZero);
  if (a.n == 0) {
    q.n = 0;
    return;
  }
  fit(q, a.n + p / 4 + 1);
  int nn = arith::detail::shift_up_words(g_t, a.d, a.n, p);
  if (q.d == b.d) {
    // The divisor must survive until the division is done.
    Mark m;
    V bb = make();
    set(bb, b);
    quotient(q, nn, bb);
    return;
  }
  quotient(q, nn, b);
}

void divrem(V& q, V& rem, const V& a, const V& b) {
  if (b.n == 0) raise(Err::DivZero);
  // For a < b the quotient is zero and a itself is the remainder. q must not be the same object as
  // a, since q.n is cleared before a is copied.
  if (a.n < b.n || (a.n == b.n && mpn::cmp_n(a.d, b.d, a.n) < 0)) {
    q.n = 0;
    set(rem, a);
    return;
  }
  mpn::divrem(q.d, rem.d, a.d, a.n, b.d, b.n);
  q.n = a.n - b.n + 1;
  rem.n = b.n;
  norm(q);
  norm(rem);
}

namespace {
// Newton's iteration from above, stopping at the first step that doesn't decrease. For x = 10, y
// starts at 4, becomes 3, and the next step gives 3 again, so the root is 3.
uint64_t isqrt128(dlimb x) {
  if (x == 0) return 0;
  int bits = 128 - (uint64_t(x >> 64) ? __builtin_clzll(uint64_t(x >> 64)) : 64 + __builtin_clzll(uint64_t(x)));
  dlimb y = dlimb(1) << ((bits + 1) / 2);  // at least the root
  for (;;) {
    dlimb t = (y + x / y) >> 1;
    if (t >= y) break;
    y = t;
  }
  return uint64_t(y);
}
}  // namespace

void isqrt(V& r, const V& a) {
  if (a.n <= 2) {
    dlimb x = a.n == 0 ? 0 : a.n == 1 ? dlimb(a.d[0]) : (dlimb(a.d[1]) << 64) | a.d[0];
    set_word(r, isqrt128(x));
    return;
  }
  Mark m;
  // Start from above: the root of the top part of a, plus one, scaled back.
  const int h = std::max(1, a.n / 4);
  // Dropping 2h limbs of a divides its root by 2^(64h). With 8 limbs, h = 2 and the recursion
  // works on the top 4.
  V hi = make();
  hi.n = a.n - 2 * h;
  mpn::copy(hi.d, a.d + 2 * h, hi.n);
  V y = make();
  isqrt(y, hi);
  // The root of hi is rounded down; adding one keeps the start above the true root, which the
  // stopping test below depends on.
  limb carry = mpn::add_1(y.d, y.d, y.n, 1);
  if (carry) y.d[y.n++] = carry;
  shl_bits(y, 64 * h);
  V q = make(), rem = make();
  for (;;) {
    divrem(q, rem, a, y);
    add(q, y);
    shr_bits(q, 1);
    // From above, y falls strictly until it is floor(sqrt(a)), so the first q that isn't smaller
    // ends the loop with the answer in y.
    if (cmp(q, y) >= 0) break;
    set(y, q);
  }
  set(r, y);
}

}  // namespace tv::funcs::fx
