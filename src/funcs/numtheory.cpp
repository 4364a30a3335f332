// Number-theory functions. Operands are loaded from their stack entries into
// 64-bit limb arrays, computed with the natural-number routines of mpn and
// stored back; numbers below 2^32 stay in machine words and use the prime
// tables of the constants segment.
#include "funcs/numtheory.h"

#include <algorithm>
#include <utility>

#include "arith/kernels.h"
#include "arith/limbs.h"
#include "arith/poly.h"
#include "funcs/constants.h"
#include "funcs/trial32.h"
#include "core/error.h"

namespace tv::funcs {

using namespace arith;
using detail::limb;
using mpn::dlimb;

namespace {

constexpr int kL = detail::kLimbs + 8;

// ---------------------------------------------------------------------------
// The first prime table as host integers, for the sieve of nxtprm(.

struct Small {
  uint32_t p[kFirstTableCount + 2];
  int n = 0;
};
Small g_small;  // cache, rebuilt on demand (not interpreter state)

const Small& small_primes() {
  if (g_small.n == 0) {
    int n = 0;
    for (int i = 1; i <= kFirstTableCount; ++i) {
      uint16_t p = first_table(i);
      if (p == 0) break;
      g_small.p[n++] = p;
    }
    g_small.n = n;
  }
  return g_small;
}

// ---------------------------------------------------------------------------
// Reading arguments.

inline bool is_int(uint16_t h) { return type_of(h) == kInt; }
inline bool negative(uint16_t h) { return (h & kSign) && h != 0; }

void need_int(Addr a) {
  if (!is_int(hdr(a))) raise(Err::BadParam);
}

// A non-negative integer below 2^32 from a one- or two-word integer.
inline uint32_t word32(Addr a) {
  uint16_t h = hdr(a);
  uint32_t v = rd16(a + 2);
  if (len_of(h) == 2) v |= uint32_t(rd16(a + 4)) << 16;
  return v;
}

// An integer argument 0 to 65535 (the small-integer operation).
uint16_t small_arg(Addr a) {
  arith::Small s = small_int(a);
  if (s.flag) raise(Err::BadParam);
  return s.value;
}

// The integer part of a real (toward zero), in place.
void real_to_int(Addr a) {
  uint16_t h = hdr(a);
  int p = g_set.point;
  int n = len_of(h);
  if (n <= p) {
    wr16(a, 0);
    return;
  }
  mem_move(a + 2, a + 2 + 2u * uint32_t(p), 2u * uint32_t(n - p));
  wr16(a, uint16_t((n - p) | (h & kSign)));
}

// ---------------------------------------------------------------------------
// Modular arithmetic on limbs for modpow( and modsqrt(: sliding-window
// powering with Montgomery reduction for odd moduli, on GMP's products and
// divisions. GMP's own exponentiation is mpz_powm, which allocates, or
// mpn_sec_powm, which is made for constant time and measured slower here.

limb g_t[2 * kL], g_u[2 * kL];

struct Mod {
  limb m[kL];
  int n = 0;
  // Montgomery form for odd moduli of two or more limbs.
  bool mont = false;
  limb minv = 0;  // -1 / m[0] mod 2^64

  void set(const limb* mm, int nn, bool allow_mont) {
    n = nn;
    mpn::copy(m, mm, n);
    // A modulus 2^k - 1 reduces faster by the division's folding.
    mont = allow_mont && (m[0] & 1) && n >= 2 && !mpn::all_ones(m, n);
    if (mont) {
      limb inv = m[0];  // Newton: inv = m^-1 mod 2^64
      for (int i = 0; i < 6; ++i) inv *= 2 - m[0] * inv;
      minv = ~inv + 1;
    }
  }
  // r[0 .. n) = t[0 .. tn) mod m (plain reduction).
  void reduce(limb* r, limb* t, int tn) const {
    tn = mpn::normalize(t, tn);
    if (tn < n || (tn == n && mpn::cmp_n(t, m, n) < 0)) {
      mpn::copy(r, t, tn);
      mpn::zero(r + tn, n - tn);
      return;
    }
    if (n == 1) {
      r[0] = mpn::mod_1(t, tn, m[0]);
      return;
    }
    mpn::divrem(nullptr, g_u, t, tn, m, n);
    mpn::copy(r, g_u, n);
  }
  // Montgomery reduction: r = t / 2^(64 n) mod m for t below m 2^(64 n).
  void redc(limb* r, limb* t) const {
    limb carry = 0;
    for (int i = 0; i < n; ++i) {
      limb u = t[i] * minv;
      limb c = mpn::addmul_1(t + i, m, n, u);
      // add c into t[i + n], with the carry of the previous rows
      limb s = t[i + n] + c;
      limb c1 = s < c;
      limb s2 = s + carry;
      limb c2 = s2 < carry;
      t[i + n] = s2;
      carry = c1 + c2;
    }
    if (carry || mpn::cmp_n(t + n, m, n) >= 0)
      mpn::sub_n(r, t + n, m, n);
    else
      mpn::copy(r, t + n, n);
  }
  // r = a b mod m (in the form in use); r may equal a or b.
  void mul(limb* r, const limb* a, const limb* b) const {
    if (n == 1) {
      r[0] = limb((dlimb(a[0]) * b[0]) % m[0]);
      return;
    }
    if (a == b)
      mpn::sqr(g_t, a, n);
    else
      mpn::mul(g_t, a, n, b, n);
    if (mont)
      redc(r, g_t);
    else
      reduce(r, g_t, 2 * n);
  }
  // To and from the Montgomery form.
  void to_form(limb* r, const limb* a) const {
    if (!mont) {
      mpn::copy(r, a, n);
      return;
    }
    mpn::zero(g_t, n);
    mpn::copy(g_t + n, a, n);
    reduce(r, g_t, 2 * n);
  }
  void from_form(limb* r, const limb* a) const {
    if (!mont) {
      mpn::copy(r, a, n);
      return;
    }
    mpn::copy(g_t, a, n);
    mpn::zero(g_t + n, n);
    redc(r, g_t);
  }
  // r = a^e mod m for a below m (n limbs) and e of en limbs (en >= 1, e > 0),
  // sliding windows of up to five bits.
  void pow(limb* r, const limb* a, const limb* e, int en) const {
    static limb tab[16][kL];  // odd powers a, a^3, ..., a^31 in the form in use
    static limb x[kL];
    to_form(tab[0], a);
    int bits = en * 64 - __builtin_clzll(e[en - 1]);
    int w = bits > 512 ? 5 : bits > 96 ? 4 : bits > 24 ? 3 : 1;
    int odd = 1 << (w - 1);
    if (odd > 1) {
      mul(x, tab[0], tab[0]);
      for (int i = 1; i < odd; ++i) mul(tab[i], tab[i - 1], x);
    }
    auto bit = [&](int i) { return int((e[i / 64] >> (i % 64)) & 1); };
    int i = bits - 1;
    bool started = false;
    while (i >= 0) {
      if (!bit(i)) {
        mul(x, x, x);
        --i;
        continue;
      }
      int j = i - w + 1 < 0 ? 0 : i - w + 1;
      while (!bit(j)) ++j;
      int v = 0;
      for (int k = i; k >= j; --k) v = (v << 1) | bit(k);
      if (!started) {
        mpn::copy(x, tab[v >> 1], n);
        started = true;
      } else {
        for (int k = i; k >= j; --k) mul(x, x, x);
        mul(x, x, tab[v >> 1]);
      }
      i = j - 1;
    }
    from_form(r, x);
  }
};

Mod g_mod;  // scratch of one call (not interpreter state)
limb g_a[kL], g_b[kL], g_c[kL], g_e[kL], g_x[kL], g_z[kL], g_y[kL];

bool is_one_limbs(const limb* x, int n) {
  return n >= 1 && x[0] == 1 && mpn::normalize(x, n) == 1;
}

// r = r^(2^k) mod m.
void sqr_times(limb* r, int k) {
  for (int i = 0; i < k; ++i) g_mod.mul(r, r, r);
}

// Integer square roots come from GMP (mpn::sqrt_floor); the remainder
// x - y^2 of isqrt( is formed here.

limb g_sq[2 * kL];

int isqrt_limbs(limb* y, const limb* x, int n) { return mpn::sqrt_floor(y, x, n); }

// ---------------------------------------------------------------------------
// nxtprm( above 65536: a cached window of odd numbers 2(s0 + j) + 1 with
// their primality, sieved by every table prime up to the square root of the
// window's end. The sieve marks bytes; the primes are then kept as bits, so
// that the next prime is found with a bit scan.

constexpr int kWin = 4096;
struct Window {
  uint64_t s0 = 0;
  bool valid = false;
  uint8_t composite[kWin];
  uint64_t prime[kWin / 64];  // bit j % 64 of word j / 64: 2(s0 + j) + 1 is prime
};
Window g_win;  // cache, rebuilt on demand (not interpreter state)

void sieve_window(uint64_t s0) {
  const Small& sp = small_primes();
  std::fill(g_win.composite, g_win.composite + kWin, 0);
  uint64_t last = 2 * (s0 + kWin - 1) + 1;
  for (int i = 1; i < sp.n; ++i) {
    uint64_t p = sp.p[i];
    if (p * p > last) break;
    uint64_t j = ((p - 1) / 2 + p - s0 % p) % p;
    for (; j < uint64_t(kWin); j += p) g_win.composite[j] = 1;
  }
  for (int w = 0; w < kWin / 64; ++w) {
    uint64_t bits = 0;
    for (int k = 0; k < 64; ++k) bits |= uint64_t(g_win.composite[64 * w + k] == 0) << k;
    g_win.prime[w] = bits;
  }
  g_win.s0 = s0;
  g_win.valid = true;
}

// The smallest prime above x for 65536 <= x < 2^32, or 0 when it is not
// below 2^32.
uint32_t next_prime_32(uint32_t x) {
  uint64_t s = (uint64_t(x) + 1) / 2;
  for (;;) {
    if (2 * s + 1 >= (uint64_t(1) << 32)) return 0;
    if (!g_win.valid || s < g_win.s0 || s >= g_win.s0 + kWin) sieve_window(s - s % kWin);
    uint64_t j = s - g_win.s0;
    uint64_t bits = g_win.prime[j / 64] >> (j % 64);
    int w = int(j / 64);
    if (!bits) {
      for (++w; w < kWin / 64 && !g_win.prime[w]; ++w) {
      }
      if (w < kWin / 64) {
        bits = g_win.prime[w];
        j = uint64_t(w) * 64;
      }
    }
    if (bits) {
      uint64_t c = 2 * (g_win.s0 + j + uint64_t(__builtin_ctzll(bits))) + 1;
      return c >= (uint64_t(1) << 32) ? 0 : uint32_t(c);
    }
    s = g_win.s0 + kWin;
  }
}

// ---------------------------------------------------------------------------
// moeb( and eul(: integers 1 to 2^32-1, factored by funcs/trial32.

// The header of a positive integer of one or two words is its length.
inline uint32_t arg32(Addr a) {
  uint16_t h = hdr(a);
  if (h != 1 && h != 2) raise(Err::BadParam);
  return word32(a);
}

// Stores v (below 2^32) as an integer, as set_u32 does.
inline void put_u32(Addr a, uint32_t v) {
  if (v >= 0x10000) {
    wr16(a, 2);
    wr16(a + 2, uint16_t(v));
    wr16(a + 4, uint16_t(v >> 16));
  } else if (v) {
    wr16(a, 1);
    wr16(a + 2, uint16_t(v));
  } else {
    wr16(a, 0);
  }
}

// ---------------------------------------------------------------------------
// Kronecker symbol on limbs.

struct Nat {
  limb d[kL];
  int n = 0;
  bool even() const { return n == 0 || !(d[0] & 1); }
  unsigned low() const { return n ? unsigned(d[0] & 7) : 0; }
  bool is1() const { return n == 1 && d[0] == 1; }
  void half() {
    mpn::rshift(d, d, n, 1);
    n = mpn::normalize(d, n);
  }
};
Nat g_ka, g_kb;

void nat_mod(Nat& a, const Nat& b) {
  if (mpn::cmp(a.d, a.n, b.d, b.n) < 0) return;
  if (b.n == 1) {
    a.d[0] = mpn::mod_1(a.d, a.n, b.d[0]);
    a.n = a.d[0] ? 1 : 0;
    return;
  }
  static limb r[kL];
  mpn::divrem(nullptr, r, a.d, a.n, b.d, b.n);
  mpn::copy(a.d, r, b.n);
  a.n = mpn::normalize(a.d, b.n);
}

int kronecker(Addr aa, Addr bb) {
  uint16_t ha = hdr(aa), hb = hdr(bb);
  if (ha == 0 || hb == 0) return 0;
  Nat* a = &g_ka;
  Nat* b = &g_kb;
  a->n = detail::load(aa, a->d);
  b->n = detail::load(bb, b->d);
  if (a->even() && b->even()) return 0;
  int sign = 1;
  if (negative(ha)) {
    if (negative(hb)) sign = -1;
    while (b->even()) {
      unsigned m = a->low();
      if (m == 3)
        sign = -sign;
      else if (m != 7)
        raise(Err::BadParam);
      b->half();
    }
    if ((b->d[0] & 3) == 3) sign = -sign;
  }
  while (b->even()) {
    unsigned m = a->low();
    if (m == 5)
      sign = -sign;
    else if (m != 1)
      raise(Err::BadParam);
    b->half();
  }
  for (;;) {
    if (b->is1()) return sign;
    nat_mod(*a, *b);
    if (a->n == 0) return 0;
    unsigned b8 = b->low();
    while (a->even()) {
      a->half();
      if (b8 == 3 || b8 == 5) sign = -sign;
    }
    if (a->is1()) return sign;
    if ((a->d[0] & 3) == 3 && (b->d[0] & 3) == 3) sign = -sign;
    std::swap(a, b);
  }
}

// ---------------------------------------------------------------------------
// Factorials and products of runs of integers on limbs.

// x (n limbs) times f; returns the new length.
int mul_small(limb* x, int n, limb f) {
  limb c = mpn::mul_1(x, x, n, f);
  if (c) x[n++] = c;
  return n;
}

// lo * (lo + 1) * ... * hi into x; when limit is set, the product may not
// exceed 540 words after any factor.
int run_product(limb* x, uint32_t lo, uint32_t hi, bool limit) {
  x[0] = 1;
  int n = 1;
  uint32_t i = lo;
  for (; i + 1 <= hi; i += 2) {
    n = mul_small(x, n, limb(i) * (i + 1));
    if (limit && detail::words_of(x, n) > kMaxWords) raise(Err::TooLarge);
  }
  if (i == hi) {
    n = mul_small(x, n, i);
    if (limit && detail::words_of(x, n) > kMaxWords) raise(Err::TooLarge);
  }
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------

void gcd2() {
  Addr b = pop_right();
  Addr a = top_addr();
  if (is_any_poly(hdr(a)) || is_any_poly(hdr(b))) {
    g_top = uint16_t(g_top - kEntryBytes);
    poly_gcd2();
    return;
  }
  need_int(a);
  need_int(b);
  k_gcd(a, b);
  copy_number(a, work1());
}

void lcm2() {
  reserve_scratch(4);
  Addr b = pop_right();
  Addr a = top_addr();
  if (is_any_poly(hdr(a)) || is_any_poly(hdr(b))) {
    g_top = uint16_t(g_top - kEntryBytes);
    poly_lcm2();
    return;
  }
  need_int(a);
  need_int(b);
  if (hdr(a) == 0 || hdr(b) == 0) {
    wr16(a, 0);
    return;
  }
  k_gcd(a, b);
  Addr t = below_top(2);
  copy_number(t, b);
  k_divrem(t, work1());
  k_mul(a, t);
}

void isqrt1() {
  Addr x = top_addr();
  uint16_t h = hdr(x);
  if (h == 0) {
    wr16(rem_slot(), 0);
    return;
  }
  uint16_t t = type_of(h);
  if ((t != kInt && t != kReal && t != kRational) || (t != kRational && negative(h)) ||
      (t == kRational && negative(hdr(x + 2))))
    raise(Err::BadParam);
  if (t == kRational) {
    Addr d = below_top(1);
    reserve_scratch(1);
    copy_number(d, next_of(x + 2));
    copy_number(x, x + 2);
    k_divrem(x, d);
  } else if (t == kReal) {
    real_to_int(x);
  }
  int n = detail::load(x, g_a);
  int yn = isqrt_limbs(g_b, g_a, n);
  // remainder x - y^2
  int rn = 0;
  if (yn) {
    mpn::sqr(g_sq, g_b, yn);
    int sn = mpn::normalize(g_sq, 2 * yn);
    mpn::sub(g_c, g_a, n, g_sq, sn);
    rn = n;
  }
  detail::store(rem_slot(), g_c, rn, 0);
  detail::store(x, g_b, yn, 0);
}

void prm1() {
  Addr a = top_addr();
  uint16_t n = small_arg(a);
  if (n == 0) {
    set_small(a, 1);
    return;
  }
  if (n > kFirstTableCount + kSecondTableCount) raise(Err::BadParam);
  arith::set_u32(a, nth_prime(n));
}

void nxtprm1() {
  Addr a = top_addr();
  uint16_t t = type_of(hdr(a));
  if (t == kRational) {
    rational_to_real(a);
    t = type_of(hdr(a));
  }
  if (t == kReal) {
    real_to_int(a);
  } else if (t != kInt) {
    raise(Err::BadParam);
  }
  uint16_t h = hdr(a);
  int n = len_of(h);
  if (n == 0) {
    set_small(a, 2);
    return;
  }
  if (n >= 3) {
    wr16(a, 0);
    return;
  }
  uint32_t x = word32(a);
  if (n == 1) {
    if (x >= 65521) {
      arith::set_u32(a, 65537);
      return;
    }
    // First table entry above x (binary search over the ascending table).
    int lo = 1, hi = kFirstTableCount;
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (first_table(mid) > x)
        hi = mid;
      else
        lo = mid + 1;
    }
    arith::set_u32(a, first_table(lo));
    return;
  }
  arith::set_u32(a, next_prime_32(x));
}

void prmdiv1() {
  Addr a = top_addr();
  need_int(a);
  uint16_t h = hdr(a);
  int w = len_of(h);
  if (w == 0) return;
  wr16(a, uint16_t(h & ~kSign));
  if (w <= 2) {
    uint32_t n = word32(a);
    if (n <= 3) return;
    uint32_t d = trial::least_divisor32(n);
    if (d != n) arith::set_u32(a, d);
    return;
  }
  int n = detail::load(a, g_a);
  // Primes in groups whose product fits one limb: one remainder per group.
  auto scan = [&](uint32_t (*prime)(int), int count) -> uint32_t {
    int i = 1;
    while (i <= count) {
      limb prod = 1;
      int j = i;
      uint32_t ps[8];
      int k = 0;
      while (j <= count && k < 8) {
        uint32_t p = prime(j);
        if (p == 0) {
          count = j - 1;
          break;
        }
        if (prod > ~limb(0) / p) break;
        prod *= p;
        ps[k++] = p;
        ++j;
      }
      if (k == 0) break;
      limb r = mpn::mod_1(g_a, n, prod);
      for (int q = 0; q < k; ++q)
        if (r % ps[q] == 0) return ps[q];
      i = j;
    }
    return 0;
  };
  uint32_t d = scan([](int i) { return uint32_t(first_table(i)); }, kFirstTableCount);
  if (d) {
    arith::set_u32(a, d);
    return;
  }
  if (w >= kMaxWords) raise(Err::BadParam);
  d = scan(second_table, kSecondTableCount);
  if (d) {
    arith::set_u32(a, d);
    return;
  }
  if (w == 3 && rd16(a + 6) < 4) return;  // below 2^34: n is prime
  wr16(a, 0);
}

void moeb1() {
  Addr a = top_addr();
  set_small(a, trial::moebius32(arg32(a)));
}

void eul1() {
  Addr a = top_addr();
  put_u32(a, trial::totient32(arg32(a)));
}

void kro2() {
  Addr b = pop_right();
  Addr a = top_addr();
  need_int(a);
  need_int(b);
  set_small(a, kronecker(a, b));
}

void modpow3() {
  Addr m = pop_right();
  Addr b = pop_right();
  Addr a = top_addr();
  uint16_t hb = hdr(b);
  if (!is_int(hb) || negative(hb)) raise(Err::BadParam);
  if (is_any_poly(hdr(m))) {
    g_top = uint16_t(g_top - 2 * kEntryBytes);
    poly_modpow3();
    return;
  }
  uint16_t hm = hdr(m), ha = hdr(a);
  if (!is_int(hm) || hm == 0 || negative(hm) || !is_int(ha)) raise(Err::BadParam);
  if (hb == 0) {
    set_small(a, 1);
    return;
  }
  int mn = detail::load(m, g_c);
  int an = detail::load(a, g_a);
  g_mod.set(g_c, mn, true);
  g_mod.reduce(g_b, g_a, an);  // r = |a| mod m
  if (mpn::normalize(g_b, mn) == 0) {
    wr16(a, 0);
    return;
  }
  int en = detail::load(b, g_e);
  bool neg = negative(ha) && (g_e[0] & 1);
  g_mod.pow(g_x, g_b, g_e, en);
  int xn = mpn::normalize(g_x, mn);
  if (neg && xn) {
    mpn::sub(g_x, g_c, mn, g_x, xn);
    xn = mn;
  }
  detail::store(a, g_x, xn, 0);
}

void modinv2() {
  Addr m = pop_right();
  Addr a = top_addr();
  uint16_t hm = hdr(m);
  if (!is_int(hdr(a)) || !is_int(hm) || hm == 0 || negative(hm)) raise(Err::BadParam);
  // Extended Euclid in stack entries: dividend A, divisor D, coefficients.
  uint16_t base = g_top;
  g_top = uint16_t(g_top - kEntryBytes);  // keep m
  Addr A = push(), D = push(), x = push(), y = push(), t = push();
  copy_number(A, a);
  copy_number(D, m);
  set_small(x, 1);
  set_zero(y);
  for (;;) {
    k_divrem(A, D);  // quotient in A, remainder in the remainder slot
    if (hdr(rem_slot()) == 0) break;
    // exchange x and y, then y = y - q x
    copy_number(t, x);
    copy_number(x, y);
    copy_number(y, t);
    copy_number(t, x);
    k_mul(t, A);
    k_sub(y, t);
    copy_number(A, D);
    copy_number(D, rem_slot());
  }
  if (is_one(D)) {
    k_divrem(y, m);
    copy_number(a, rem_slot());
  } else {
    wr16(a, 0);
  }
  g_top = base;
}

void modsqrt2() {
  Addr pp = pop_right();
  Addr a = top_addr();
  uint16_t hp = hdr(pp);
  if (!is_int(hdr(a)) || !is_int(hp) || hp == 0 || negative(hp) || !(rd16(pp + 2) & 1) ||
      is_one(pp))
    raise(Err::BadParam);
  int pn = detail::load(pp, g_c);
  int an = detail::load(a, g_a);
  g_mod.set(g_c, pn, false);  // plain residues: the steps below multiply directly
  // a mod p, with the sign
  static limb ra[kL];
  g_mod.reduce(ra, g_a, an);
  int rn = mpn::normalize(ra, pn);
  if (rn && negative(hdr(a))) {
    mpn::sub(ra, g_c, pn, ra, rn);
    rn = mpn::normalize(ra, pn);
  }
  if (rn == 0) {
    wr16(a, 0);
    return;
  }
  mpn::zero(ra + rn, pn - rn);
  // e = p - 1 (p odd, so no borrow beyond the first limb)
  static limb e[kL];
  mpn::copy(e, g_c, pn);
  e[0] -= 1;
  if ((g_c[0] & 3) == 3) {
    // x = a^((p + 1) / 4): (p - 1) / 4 + ... computed as (p + 1) >> 2
    mpn::copy(e, g_c, pn);
    limb c = mpn::add_1(e, e, pn, 1);
    int en = pn;
    if (c) e[en++] = c;
    mpn::rshift(e, e, en, 2);
    en = mpn::normalize(e, en);
    g_mod.pow(g_x, ra, e, en);
  } else {
    // A perfect square p has no non-residue: refuse at once.
    int yn = isqrt_limbs(g_y, g_c, pn);
    mpn::sqr(g_sq, g_y, yn);
    if (mpn::cmp(g_sq, mpn::normalize(g_sq, 2 * yn), g_c, pn) == 0) raise(Err::BadParam);
    // Least n from 2 with kro(n, p) = -1, searched while n is below p and
    // below 2^24.
    uint16_t save = g_top;
    g_top = uint16_t(g_top - kEntryBytes);  // keep p
    Addr tn = push(), tp = push();
    uint32_t nn = 2;
    for (;; ++nn) {
      if (nn >= (1u << 24) || (pn == 1 && nn >= g_c[0])) raise(Err::BadParam);
      arith::set_u32(tn, nn);
      copy_number(tp, pp);
      if (kronecker(tn, tp) == -1) break;
    }
    g_top = save;
    // p - 1 = 2^s q with q odd
    int en = mpn::normalize(e, pn);
    int s = 0;
    while (!(e[0] & 1)) {
      mpn::rshift(e, e, en, 1);
      en = mpn::normalize(e, en);
      ++s;
    }
    static limb nb[kL], t[kL], q1[kL], u[kL];
    mpn::zero(nb, pn);
    nb[0] = nn;
    g_mod.pow(g_z, nb, e, en);   // z = n^q
    g_mod.pow(t, ra, e, en);     // t = a^q
    // x = a^((q + 1) / 2)
    mpn::copy(q1, e, en);
    limb c = mpn::add_1(q1, q1, en, 1);
    int qn = en;
    if (c) q1[qn++] = c;
    mpn::rshift(q1, q1, qn, 1);
    qn = mpn::normalize(q1, qn);
    g_mod.pow(g_x, ra, q1, qn);
    auto one = [&](const limb* v) { return is_one_limbs(v, pn); };
    for (int i = s - 2; i >= 1; --i) {
      mpn::copy(u, t, pn);
      sqr_times(u, i);
      if (!one(u)) {
        g_mod.mul(g_x, g_x, g_z);
        g_mod.mul(u, g_z, g_z);
        g_mod.mul(t, t, u);
      }
      g_mod.mul(g_z, g_z, g_z);
    }
    if (!one(t)) g_mod.mul(g_x, g_x, g_z);
  }
  // check x^2 = a
  static limb x2[kL];
  g_mod.mul(x2, g_x, g_x);
  if (mpn::cmp_n(x2, ra, pn) != 0) raise(Err::BadParam);
  detail::store(a, g_x, pn, 0);
}

void factorial1() {
  Addr a = top_addr();
  uint16_t n = small_arg(a);
  if (n > 1014) raise(Err::BadParam);
  if (n <= 1) {
    set_small(a, 1);
    return;
  }
  int xn = run_product(g_a, 2, n, false);
  detail::store(a, g_a, xn, 0);
}

void combi2() {
  Addr kk = pop_right();
  Addr a = top_addr();
  uint16_t n = small_arg(a), k = small_arg(kk);
  if (k == 0) {
    set_small(a, 1);
    return;
  }
  if (k > n) raise(Err::BadParam);
  if (k == n) {
    set_small(a, 1);
    return;
  }
  uint32_t k1 = k < n - k ? k : n - k;
  if (k1 > 1014) raise(Err::TooLarge);
  int pn = run_product(g_a, n - k1 + 1, n, true);
  int fn = run_product(g_b, 2, k1 < 2 ? 1 : k1, false);
  fn = mpn::normalize(g_b, fn);
  if (fn == 1) {
    mpn::divrem_1(g_a, g_a, pn, g_b[0]);
  } else {
    mpn::divrem(g_c, nullptr, g_a, pn, g_b, fn);
    mpn::copy(g_a, g_c, pn - fn + 1);
    pn = pn - fn + 1;
  }
  detail::store(a, g_a, pn, 0);
}

void odd1() {
  Addr a = top_addr();
  need_int(a);
  set_small(a, hdr(a) ? rd16(a + 2) & 1 : 0);
}

void even1() {
  Addr a = top_addr();
  need_int(a);
  set_small(a, hdr(a) ? 1 - (rd16(a + 2) & 1) : 1);
}

}  // namespace tv::funcs
