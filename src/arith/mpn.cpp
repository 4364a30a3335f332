// The limb routines that need scratch space or preparation around GMP's
// mpn calls: long division with optional outputs, gcd (GMP wants one odd
// operand), square root, and decimal conversion both ways. The scratch
// arrays are fixed; GMP's temporary space for operands of these sizes is
// taken on the machine stack. A few short cases are computed here instead
// of by GMP, where that measured faster (each place says why): gcds of one
// and two limbs, division by two limbs of short dividends, and remainders
// by small moduli whose constants serve more than one remainder.
#include "arith/mpn.h"
#include "host/host.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tv::arith::mpn {

namespace {

// Scratch limbs for the largest operands any caller passes (the transcendental
// core divides values of up to about 2 kMaxLimbs limbs).
constexpr int kScratch = 4 * kMaxLimbs + 16;
limb g_q[kScratch], g_r[kScratch], g_x[kScratch], g_y[kScratch];

constexpr limb kTen19 = 10000000000000000000ull;

// Trailing zero bits of a nonzero value.
int trailing_zeros(const limb* a) {
  int i = 0;
  while (a[i] == 0) ++i;
  return 64 * i + __builtin_ctzll(a[i]);
}

// x >>= s bits in place (s below 64 n); returns the new normalised length.
int shift_down(limb* x, int n, int s) {
  int lw = s / 64, bits = s % 64;
  if (lw) copy(x, x + lw, n - lw);
  n -= lw;
  if (bits) rshift(x, x, n, unsigned(bits));
  return normalize(x, n);
}

// Decimal conversion. GMP's mpn_get_str and mpn_set_str take their
// precomputed powers from the heap for longer operands (above about 25 limbs
// and 1,700 digits), so values are split here with GMP's division by fixed
// powers of ten down to pieces of a few limbs; the pieces are divided by
// 10^19 four at a time, and the remainders written out 19 digits each. From
// digits, pieces below that size go through mpn_set_str and are joined by
// multiplication.
constexpr int kGetStrLimbs = 10;      // pieces divided by 10^19 side by side
constexpr int kSetStrDigits = 1216;   // pieces converted by mpn_set_str (64 * 19)

// Powers 10^(19 * 2^k), k = 0 .. kPowCount-1, computed once.
constexpr int kPowCount = 9;  // up to 10^4864
limb g_pow_store[600];
limb* g_pow[kPowCount];
int g_pow_len[kPowCount];
bool g_pow_ready = false;

void make_powers() {
  g_pow[0] = g_pow_store;
  g_pow[0][0] = kTen19;
  g_pow_len[0] = 1;
  int at = 1;
  for (int k = 1; k < kPowCount; ++k) {
    g_pow[k] = g_pow_store + at;
    sqr(g_pow[k], g_pow[k - 1], g_pow_len[k - 1]);
    g_pow_len[k] = normalize(g_pow[k], 2 * g_pow_len[k - 1]);
    at += g_pow_len[k] + 1;
  }
  g_pow_ready = true;
}

// Work limbs for the recursion: each level takes what it needs from here.
limb g_conv[8 * kScratch];
int g_conv_top = 0;
struct Take {
  int saved = g_conv_top;
  ~Take() { g_conv_top = saved; }
  limb* operator()(int n) {
    limb* p = g_conv + g_conv_top;
    g_conv_top += n;
    return p;
  }
};

// The 19 digits of v < 10^19, most significant first. Eight digits at a
// time are split into four pairs and eight single digits in parallel within
// one 64-bit word (the quotients by 100 and by 10 are exact multiplications
// by 10486 / 2^20 and 103 / 2^10 for the values involved).
inline uint64_t eight_digits(uint64_t v) {  // v < 10^8; first digit in the low byte
  uint64_t y = (v / 10000) | ((v % 10000) << 32);
  uint64_t hi = ((y * 10486) >> 20) & 0x0000007F0000007Full;
  uint64_t z = hi | ((y - hi * 100) << 16);
  uint64_t t = ((z * 103) >> 10) & 0x000F000F000F000Full;
  return (t | ((z - t * 10) << 8)) + 0x3030303030303030ull;
}
inline void nineteen_digits(char* out, limb v) {
  const limb top = v / 10000000000000000ull, rest = v % 10000000000000000ull;
  out[0] = char('0' + top / 100);
  out[1] = char('0' + top / 10 % 10);
  out[2] = char('0' + top % 10);
  const uint64_t a = eight_digits(rest / 100000000), b = eight_digits(rest % 100000000);
  std::memcpy(out + 3, &a, 8);
  std::memcpy(out + 11, &b, 8);
}

// The three digits of 0 .. 999 as the low bytes of a word.
constexpr std::array<uint32_t, 1000> make_three() {
  std::array<uint32_t, 1000> t{};
  for (uint32_t i = 0; i < 1000; ++i)
    t[i] = ('0' + i / 100) | (('0' + i / 10 % 10) << 8) | (('0' + i % 10) << 16);
  return t;
}
constexpr std::array<uint32_t, 1000> kThree = make_three();

// The 19 digits of v[i] at dst[i] for i < n. Where the processor has the
// 64-bit vector multiply, eight values at a time: their two runs of eight
// digits in vectors, the leading three from the table.
void write_groups_scalar(char* const* dst, const limb* v, int n) {
  for (int i = 0; i < n; ++i) nineteen_digits(dst[i], v[i]);
}
#if defined(__x86_64__)
__attribute__((target("avx512f,avx512dq"))) inline __m512i mul_lanes(__m512i a, int64_t b) {
  return _mm512_maskz_mullo_epi64(0xFF, a, _mm512_set1_epi64(b));
}
__attribute__((target("avx512f,avx512dq"))) inline __m512i eight_digits_vector(__m512i v) {
  // eight_digits in each lane; v / 10^4 as (v 109951163) / 2^40.
  const __mmask8 all = 0xFF;
  const __m512i q = _mm512_maskz_srli_epi64(all, _mm512_maskz_mul_epu32(all, v, _mm512_set1_epi64(109951163)), 40);
  const __m512i r = _mm512_sub_epi64(v, _mm512_maskz_mul_epu32(all, q, _mm512_set1_epi64(10000)));
  const __m512i y = _mm512_or_si512(q, _mm512_maskz_slli_epi64(all, r, 32));
  const __m512i hi =
      _mm512_and_si512(_mm512_maskz_srli_epi64(all, mul_lanes(y, 10486), 20), _mm512_set1_epi64(0x0000007F0000007Fll));
  const __m512i z = _mm512_or_si512(hi, _mm512_maskz_slli_epi64(all, _mm512_sub_epi64(y, mul_lanes(hi, 100)), 16));
  const __m512i t =
      _mm512_and_si512(_mm512_maskz_srli_epi64(all, mul_lanes(z, 103), 10), _mm512_set1_epi64(0x000F000F000F000Fll));
  const __m512i u = _mm512_maskz_slli_epi64(all, _mm512_sub_epi64(z, mul_lanes(t, 10)), 8);
  return _mm512_add_epi64(_mm512_or_si512(t, u), _mm512_set1_epi64(0x3030303030303030ll));
}
__attribute__((target("avx512f,avx512dq"))) void write_groups_vector(char* const* dst, const limb* v, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    alignas(64) uint64_t mid[8], low[8];
    for (int l = 0; l < 8; ++l) {
      const limb a = v[i + l] / 100000000, top = a / 100000000;
      low[l] = v[i + l] - a * 100000000;
      mid[l] = a - top * 100000000;
      std::memcpy(dst[i + l], &kThree[top], 4);  // the fourth byte is written over below
    }
    _mm512_store_si512(mid, eight_digits_vector(_mm512_load_si512(mid)));
    _mm512_store_si512(low, eight_digits_vector(_mm512_load_si512(low)));
    for (int l = 0; l < 8; ++l) {
      std::memcpy(dst[i + l] + 3, &mid[l], 8);
      std::memcpy(dst[i + l] + 11, &low[l], 8);
    }
  }
  write_groups_scalar(dst + i, v + i, n - i);
}
const bool g_vector_digits = host::has_isa(host::Isa::Avx512f) && host::has_isa(host::Isa::Avx512dq);
#endif

void write_groups(char* const* dst, const limb* v, int n) {
#if defined(__x86_64__)
  if (g_vector_digits) {
    write_groups_vector(dst, v, n);
    return;
  }
#endif
  write_groups_scalar(dst, v, n);
}

// The pieces of at most kGetStrLimbs limbs wait here in fours; a group is
// divided by 10^19 again and again, the four divisions' steps side by side
// (each step waits on the one before it in the same piece), until all four
// are zero; the remainders are the groups of 19 digits from the right.
struct Piece {
  char* out;
  int width;
  limb x[kGetStrLimbs];  // zero above the value
};
Piece g_pieces[4];
int g_piece_count = 0;

// The reciprocal of 10^19 (which has its top bit set) for the division
// steps of Moller and Granlund.
constexpr limb kInv19 = limb(((dlimb(~kTen19) << 64) | ~limb(0)) / kTen19);

// q and the new remainder of rem 2^64 + x divided by 10^19, rem below 10^19.
inline limb step19(limb& rem, limb x) { return div_preinv(rem, x, kTen19, kInv19, rem); }

// The digits of pieces 0 .. K-1 (K of them waiting, or one more zero piece).
template <int K>
void convert_pieces() {
  limb* x[K];
  for (int p = 0; p < K; ++p) x[p] = g_pieces[p].x;
  auto top_zero = [&](int n) {
    limb t = 0;
    for (int p = 0; p < K; ++p) t |= x[p][n - 1];
    return t == 0;
  };
  int n = kGetStrLimbs;
  while (n > 0 && top_zero(n)) --n;
  // A piece of L limbs has at most L + 1 groups (a limb holds 19.3 digits).
  limb groups[K][kGetStrLimbs + 1];
  int count = 0;
  while (n > 0) {
    if constexpr (K == 4) {
      limb* x0 = x[0];
      limb* x1 = x[1];
      limb* x2 = x[2];
      limb* x3 = x[3];
      limb r0 = 0, r1 = 0, r2 = 0, r3 = 0;
      for (int i = n - 1; i >= 0; --i) {
        x0[i] = step19(r0, x0[i]);
        x1[i] = step19(r1, x1[i]);
        x2[i] = step19(r2, x2[i]);
        x3[i] = step19(r3, x3[i]);
      }
      groups[0][count] = r0;
      groups[1][count] = r1;
      groups[2][count] = r2;
      groups[3][count] = r3;
    } else {
      limb r[K] = {};
      for (int i = n - 1; i >= 0; --i)
        for (int p = 0; p < K; ++p) x[p][i] = step19(r[p], x[p][i]);
      for (int p = 0; p < K; ++p) groups[p][count] = r[p];
    }
    ++count;
    while (n > 0 && top_zero(n)) --n;
  }
  // The whole groups of 19 go to write_groups together.
  char* dst[K * (kGetStrLimbs + 1)];
  limb val[K * (kGetStrLimbs + 1)];
  int whole = 0;
  for (int p = 0; p < g_piece_count; ++p) {
    char* out = g_pieces[p].out;
    char* end = out + g_pieces[p].width;
    for (int j = 0; j < count && end > out; ++j) {
      if (end - out >= 19) {
        end -= 19;
        dst[whole] = end;
        val[whole++] = groups[p][j];
      } else {
        char tmp[19];
        nineteen_digits(tmp, groups[p][j]);
        const int w = int(end - out);
        std::memcpy(out, tmp + 19 - w, size_t(w));
        end = out;
      }
    }
    std::memset(out, '0', size_t(end - out));
  }
  write_groups(dst, val, whole);
}

// Writes the digits of the pieces waiting and empties the list.
void flush_pieces() {
  switch (g_piece_count) {
    case 0:
      return;
    case 1:
      convert_pieces<1>();
      break;
    case 2:
      convert_pieces<2>();
      break;
    default:
      if (g_piece_count == 3) {
        g_pieces[3].out = nullptr;
        g_pieces[3].width = 0;
        zero(g_pieces[3].x, kGetStrLimbs);
      }
      convert_pieces<4>();
  }
  g_piece_count = 0;
}

// x (n limbs, n at most kGetStrLimbs) < 10^width into exactly width digits:
// at once for zero, else in the next group of four.
void fixed_small(char* out, const limb* x, int n, int width) {
  if (n == 0) {
    std::memset(out, '0', size_t(width));
    return;
  }
  Piece& p = g_pieces[g_piece_count];
  p.out = out;
  p.width = width;
  copy(p.x, x, n);
  zero(p.x + n, kGetStrLimbs - n);
  if (++g_piece_count == 4) flush_pieces();
}

// x (n limbs, destroyed) < 10^width into exactly width digits.
void fixed_rec(char* out, limb* x, int n, int width) {
  n = normalize(x, n);
  if (n <= kGetStrLimbs) {
    fixed_small(out, x, n, width);
    return;
  }
  int k = 0;
  while (k + 1 < kPowCount && (19 << (k + 1)) < width) ++k;
  const int low = 19 << k;
  const limb* p = g_pow[k];
  const int pn = g_pow_len[k];
  if (n < pn || (n == pn && cmp_n(x, p, n) < 0)) {
    std::memset(out, '0', size_t(width - low));
    fixed_rec(out + width - low, x, n, low);
    return;
  }
  Take take;
  limb* q = take(n - pn + 1);
  limb* r = take(pn);
  mpn_tdiv_qr(q, r, 0, x, n, p, pn);
  fixed_rec(out, q, n - pn + 1, width - low);
  fixed_rec(out + width - low, r, pn, low);
}

}  // namespace

namespace {

// Division by d = 2^k - 1 by folding: with x = h 2^k + l, x = h d + (h + l),
// so h goes to the quotient and h + l is divided further; a few folds for
// a dividend of at most twice the divisor's length, each linear, where the
// long division is quadratic. The quotient and remainder are those of the
// long division.
void divrem_all_ones(limb* q, limb* r, const limb* a, int an, const limb* d, int dn) {
  const int k = 64 * (dn - 1) + (64 - __builtin_clzll(d[dn - 1]));
  const int kw = k / 64, kb = k % 64;
  const int qn = an - dn + 1;
  limb* x = g_x;
  limb* h = g_y;
  copy(x, a, an);
  int xn = normalize(x, an);
  zero(q, qn);
  for (;;) {
    int bits = xn == 0 ? 0 : 64 * (xn - 1) + (64 - __builtin_clzll(x[xn - 1]));
    if (bits <= k) break;
    // h = x >> k, x = x mod 2^k
    int hn = xn - kw;
    if (kb)
      rshift(h, x + kw, hn, unsigned(kb));
    else
      copy(h, x + kw, hn);
    hn = normalize(h, hn);
    int ln = kb ? kw + 1 : kw;
    if (kb) x[kw] &= (limb(1) << kb) - 1;
    ln = normalize(x, ln);
    // q += h
    add(q, q, qn, h, hn);
    // x = l + h
    if (ln >= hn) {
      limb c = add(x, x, ln, h, hn);
      xn = ln;
      if (c) x[xn++] = c;
    } else {
      zero(x + ln, hn - ln);
      limb c = add(x, h, hn, x, ln);
      xn = hn;
      if (c) x[xn++] = c;
    }
    xn = normalize(x, xn);
  }
  // x < 2^k: x = d once more is quotient one more and remainder 0.
  if (xn == dn && cmp_n(x, d, dn) == 0) {
    add_1(q, q, qn, 1);
    xn = 0;
  }
  copy(r, x, xn);
  zero(r + xn, dn - xn);
}

}  // namespace

namespace {

// Division by a two-limb divisor for short dividends: the 3-by-2 steps of
// Moeller and Granlund ("Improved division by invariant integers", 2011)
// with the divisor's reciprocal kept from one call to the next. For the
// four-limb dividends of a product reduced modulo a two-limb value, GMP's
// tdiv_qr spends more on its entry, the normalising copy and the
// reciprocal it computes on every call than on the division itself; this
// takes about 60 per cent of its time.

// v = floor((B^3 - 1) / (d1 B + d0)) - B for a normalised d1 (top bit set).
limb reciprocal_3by2(limb d1, limb d0) {
  // floor((B^2 - 1) / d1) - B: the high limb ~d1 is below d1.
  limb v = limb(((dlimb(~d1) << 64) | ~limb(0)) / d1);
  limb p = d1 * v + d0;
  if (p < d0) {  // carry
    --v;
    if (p >= d1) {
      --v;
      p -= d1;
    }
    p -= d1;
  }
  dlimb t = dlimb(v) * d0;
  limb t1 = limb(t >> 64), t0 = limb(t);
  p += t1;
  if (p < t1) {
    --v;
    if (p > d1 || (p == d1 && t0 >= d0)) --v;
  }
  return v;
}

// The reciprocal of the last normalised divisor: a value computed from the
// divisor alone, so the key is the divisor itself.
struct Reciprocal {
  limb d1 = 0, d0 = 0, v = 0;
};
Reciprocal g_recip;

// One step: the quotient limb of (u2 u1 u0) by (d1 d0), (u2 u1) < (d1 d0),
// and the remainder in (r1 r0).
inline limb div_3by2(limb& r1, limb& r0, limb u2, limb u1, limb u0, limb d1, limb d0, limb v) {
  dlimb q = dlimb(v) * u2 + ((dlimb(u2) << 64) | u1);
  limb q1 = limb(q >> 64), q0 = limb(q);
  limb h = u1 - q1 * d1;
  dlimb d = (dlimb(d1) << 64) | d0;
  dlimb r = ((dlimb(h) << 64) | u0) - dlimb(d0) * q1 - d;
  ++q1;
  if (limb(r >> 64) >= q0) {
    --q1;
    r += d;
  }
  if (r >= d) [[unlikely]] {
    ++q1;
    r -= d;
  }
  r1 = limb(r >> 64);
  r0 = limb(r);
  return q1;
}

// q[0 .. an-1) = a / d, r[0 .. 2) = a mod d for 2 <= an <= kShortDividend
// and d[1] != 0.
constexpr int kShortDividend = 8;
void divrem_by_2(limb* q, limb* r, const limb* a, int an, const limb* d) {
  const int s = __builtin_clzll(d[1]);
  limb d1 = d[1], d0 = d[0];
  limb u[kShortDividend + 1];
  if (s) {
    d1 = (d1 << s) | (d0 >> (64 - s));
    d0 <<= s;
    u[an] = a[an - 1] >> (64 - s);
    for (int i = an - 1; i > 0; --i) u[i] = (a[i] << s) | (a[i - 1] >> (64 - s));
    u[0] = a[0] << s;
  } else {
    u[an] = 0;
    for (int i = 0; i < an; ++i) u[i] = a[i];
  }
  if (g_recip.d1 != d1 || g_recip.d0 != d0) g_recip = {d1, d0, reciprocal_3by2(d1, d0)};
  const limb v = g_recip.v;
  // u[an] < 2^s <= d1 (or 0): the top two limbs are below the divisor.
  limb r1 = u[an], r0 = u[an - 1];
  for (int j = an - 2; j >= 0; --j) q[j] = div_3by2(r1, r0, r1, r0, u[j], d1, d0, v);
  if (r) {
    r[0] = s ? (r0 >> s) | (r1 << (64 - s)) : r0;
    r[1] = r1 >> s;
  }
}

}  // namespace

bool all_ones(const limb* d, int dn) {
  if (dn < 1) return false;
  limb top = d[dn - 1];
  if (top == 0 || (top & (top + 1)) != 0) return false;
  for (int i = 0; i < dn - 1; ++i)
    if (d[i] != ~limb(0)) return false;
  return true;
}

void divrem(limb* q, limb* r, const limb* a, int an, const limb* d, int dn) {
  if (dn == 2 && an <= kShortDividend) {
    divrem_by_2(q ? q : g_q, r, a, an, d);
    return;
  }
  if (dn >= 2 && an <= 2 * dn && all_ones(d, dn)) {
    divrem_all_ones(q ? q : g_q, r ? r : g_r, a, an, d, dn);
    return;
  }
  if (dn == 1) {
    limb rem = mpn_divrem_1(q ? q : g_q, 0, a, an, d[0]);
    if (r) r[0] = rem;
    return;
  }
  mpn_tdiv_qr(q ? q : g_q, r ? r : g_r, 0, a, an, d, dn);
}

namespace {

// Binary gcd of operands of one and two limbs. The GMP build this links
// against finds the trailing zeros of each difference through a table
// lookup in gcd_11 and gcd_22, which puts a memory load into every step of
// the dependency chain; with tzcnt (what __builtin_ctzll compiles to) these
// loops take about half the time (two 100-bit operands: 75 ns against 145
// for GMP's gcd and its entry).

// gcd(2i + 1, 2j + 1) for i, j below 64: the last steps of the loop below
// for operands below 128 in one load (about a third of the steps of two
// 11-bit operands, the size of the gcds in sums of small fractions).
constexpr auto kOddGcd = [] {
  std::array<std::array<uint8_t, 64>, 64> t{};
  for (unsigned i = 0; i < 64; ++i)
    for (unsigned j = 0; j < 64; ++j) {
      unsigned a = 2 * i + 1, b = 2 * j + 1;
      while (b) {
        unsigned r = a % b;
        a = b;
        b = r;
      }
      t[i][j] = uint8_t(a);
    }
  return t;
}();

// gcd of two odd nonzero limbs.
inline limb gcd_odd_11(limb a, limb b) {
  for (;;) {
    if ((a | b) < 128) return kOddGcd[a >> 1][b >> 1];
    limb d = b - a;
    if (d == 0) return a;
    int z = __builtin_ctzll(d);
    limb m = a < b ? a : b;
    limb ad = a < b ? d : a - b;
    a = ad >> z;
    b = m;
  }
}

// gcd of two odd nonzero values (a1 a0) and (b1 b0), into (a1 a0).
#if defined(__x86_64__) && defined(__GNUC__)
// The steps while either value has two limbs in assembly: both differences
// formed at once and chosen by the borrow with cmov, the shift count by
// tzcnt from the first difference, in parallel. No C form kept the choices
// free of branches that fail half the time (a C form with masks took about
// 100 ns for two 100-bit operands, this one 75, GMP's gcd 145). The rare
// step where the low limbs are equal is left to C.
inline void gcd_odd_22(limb& a1, limb& a0, limb b1, limb b0) {
  for (;;) {
    limb t0, t1, s0, s1, cnt;
    int low_equal;
    __asm__(
        "  mov %[u1], %[t1]\n"
        "  or %[v1], %[t1]\n"
        "  jz 2f\n"
        "1:\n"
        "  mov %[v0], %[t0]\n"
        "  sub %[u0], %[t0]\n"  // t = v - u
        "  jz 3f\n"
        "  mov %[v1], %[t1]\n"
        "  sbb %[u1], %[t1]\n"
        "  tzcnt %[t0], %[cnt]\n"  // trailing zeros of |u - v|, 1 to 63
        "  mov %[u0], %[s0]\n"
        "  mov %[u1], %[s1]\n"
        "  sub %[v0], %[u0]\n"  // u = u - v, carry when u < v
        "  sbb %[v1], %[u1]\n"
        "  cmovc %[t0], %[u0]\n"  // u = |u - v|
        "  cmovc %[t1], %[u1]\n"
        "  cmovc %[s0], %[v0]\n"  // v = min(u, v)
        "  cmovc %[s1], %[v1]\n"
        "  mov %[u1], %[t1]\n"  // u >>= cnt
        "  shr %%cl, %[u0]\n"
        "  shr %%cl, %[u1]\n"
        "  neg %[cnt]\n"
        "  shl %%cl, %[t1]\n"
        "  or %[t1], %[u0]\n"
        "  mov %[u1], %[t1]\n"
        "  or %[v1], %[t1]\n"
        "  jnz 1b\n"
        "2:\n"
        "  xor %k[eq], %k[eq]\n"
        "  jmp 4f\n"
        "3:\n"
        "  mov $1, %k[eq]\n"
        "4:\n"
        : [u0] "+r"(a0), [u1] "+r"(a1), [v0] "+r"(b0), [v1] "+r"(b1), [t0] "=&r"(t0), [t1] "=&r"(t1),
          [s0] "=&r"(s0), [s1] "=&r"(s1), [cnt] "=&c"(cnt), [eq] "=&r"(low_equal)
        :
        : "cc");
    if (!low_equal) break;
    // Equal low limbs: |a - b| = |a1 - b1| B, min(a, b) = (min(a1, b1), a0).
    if (a1 == b1) return;
    limb h = a1 < b1 ? b1 - a1 : a1 - b1;
    b1 = a1 < b1 ? a1 : b1;
    a0 = h >> __builtin_ctzll(h);
    a1 = 0;
  }
  a0 = gcd_odd_11(a0, b0);
}
#else
// Elsewhere GMP's gcd (it wants the first operand not below the second).
inline void gcd_odd_22(limb& a1, limb& a0, limb b1, limb b0) {
  limb x[2] = {a0, a1}, y[2] = {b0, b1}, g[2] = {0, 0};
  int xn = a1 ? 2 : 1, yn = b1 ? 2 : 1;
  bool swap = xn < yn || (xn == yn && mpn_cmp(x, y, xn) < 0);
  limb* u = swap ? y : x;
  limb* v = swap ? x : y;
  int un = swap ? yn : xn, vn = swap ? xn : yn;
  if (vn == 1)
    g[0] = mpn_gcd_1(u, un, v[0]);
  else
    mpn_gcd(g, u, un, v, vn);
  a0 = g[0];
  a1 = g[1];
}
#endif

inline int ctz2(limb lo, limb hi) { return lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(hi); }

// gcd of nonzero values of at most two limbs into g; returns its length.
int gcd_short(limb* g, limb a1, limb a0, limb b1, limb b0) {
  const int za = ctz2(a0, a1), zb = ctz2(b0, b1);
  const int k = za < zb ? za : zb;
  auto odd = [](limb& h, limb& l, int z) {
    if (z >= 64) {
      l = h >> (z - 64);
      h = 0;
    } else if (z) {
      l = (l >> z) | (h << (64 - z));
      h >>= z;
    }
  };
  odd(a1, a0, za);
  odd(b1, b0, zb);
  // One limb against two: a division first (binary steps would chip the
  // larger one down a bit at a time).
  if (a1 && !b1) {
    a0 = limb(((dlimb(a1) << 64) | a0) % b0);
    a1 = 0;
    if (a0 == 0) {
      a0 = b0;
      goto shift;
    }
    a0 >>= __builtin_ctzll(a0);
  } else if (b1 && !a1) {
    b0 = limb(((dlimb(b1) << 64) | b0) % a0);
    b1 = 0;
    if (b0 == 0) goto shift;
    b0 >>= __builtin_ctzll(b0);
  } else if (!a1) {
    // Two single limbs of very different sizes: a division first too.
    if ((a0 >> 16) > b0) {
      a0 %= b0;
      if (a0 == 0) {
        a0 = b0;
        goto shift;
      }
      a0 >>= __builtin_ctzll(a0);
    } else if ((b0 >> 16) > a0) {
      b0 %= a0;
      if (b0 == 0) goto shift;
      b0 >>= __builtin_ctzll(b0);
    }
  }
  gcd_odd_22(a1, a0, b1, b0);
shift:
  // The gcd times 2^k: at most the smaller operand, so two limbs at most.
  if (k >= 64) {
    g[0] = 0;
    g[1] = a0 << (k - 64);
    return 2;
  }
  // (g has room for two limbs only when an operand has two.)
  limb hi = k ? (a1 << k) | (a0 >> (64 - k)) : a1;
  g[0] = a0 << k;
  if (hi == 0) return 1;
  g[1] = hi;
  return 2;
}

}  // namespace

SmallModulus small_modulus(limb d) {
  SmallModulus m;
  m.d = d;
  limb t = (limb(1) << 32) % d;
  m.c[0] = (t * t) % d;
  m.c[1] = (m.c[0] * m.c[0]) % d;
  m.c[2] = (m.c[0] * m.c[1]) % d;
  m.c[3] = (m.c[1] * m.c[1]) % d;
  m.c[4] = (m.c[1] * m.c[2]) % d;
  return m;
}

limb mod_small(const limb* x, int n, const SmallModulus& m) {
  // s = sum of x[i] B^i modulo d, kept as a 128-bit value congruent to it:
  // four limbs at a time, s <- x[j] + x[j+1] c1 + x[j+2] c2 + x[j+3] c3 +
  // lo(s) c4 + hi(s) c5 with ck = B^k mod d below 2^32, so that every
  // product is below 2^96 and s stays below 2^99 (hi(s) below 2^35).
  const limb c1 = m.c[0], c2 = m.c[1], c3 = m.c[2], c4 = m.c[3], c5 = m.c[4];
  int i = n;
  dlimb s = 0;
  for (int r = n % 4; r > 0; --r) {
    --i;
    s = dlimb(limb(s)) * c1 + dlimb(limb(s >> 64)) * c2 + x[i];
  }
  for (; i >= 4; i -= 4)
    s = dlimb(x[i - 4]) + dlimb(x[i - 3]) * c1 + dlimb(x[i - 2]) * c2 + dlimb(x[i - 1]) * c3 +
        dlimb(limb(s)) * c4 + dlimb(limb(s >> 64)) * c5;
  // hi B + lo = (hi mod d) c1 + lo (mod d)
  const limb d = m.d;
  limb r = ((limb(s >> 64) % d) * c1) % d + limb(s) % d;
  return r >= d ? r - d : r;
}

limb gcd_1(const limb* u, int un, limb v, const SmallModulus* m) {
  un = normalize(u, un);
  if (un == 0) return v;
  // gcd(u, v) = gcd(u mod v', v') 2^k for the odd part v' of v and the
  // common power of two 2^k.
  int zv = __builtin_ctzll(v);
  int k = u[0] ? std::min(zv, __builtin_ctzll(u[0])) : zv;
  v >>= zv;
  if (v == 1) return limb(1) << k;
  limb r;
  if (m)
    r = mod_small(u, un, *m) % v;
  else if (un <= 2)
    r = limb(((dlimb(un == 2 ? u[1] : 0) << 64) | u[0]) % v);
  else
    r = mpn_mod_1(u, un, v);
  if (r) v = gcd_odd_11(r >> __builtin_ctzll(r), v);
  return v << k;  // a divisor of the one-limb operand
}

int gcd(limb* g, const limb* a, int an, const limb* b, int bn) {
  an = normalize(a, an);
  bn = normalize(b, bn);
  if (an == 0) {
    copy(g, b, bn);
    return bn;
  }
  if (bn == 0) {
    copy(g, a, an);
    return an;
  }
  if ((an == 1 && a[0] == 1) || (bn == 1 && b[0] == 1)) {
    g[0] = 1;
    return 1;
  }
  if (an <= 2 && bn <= 2)
    return gcd_short(g, an == 2 ? a[1] : 0, a[0], bn == 2 ? b[1] : 0, b[0]);
  if (an == 1 || bn == 1) {
    g[0] = an == 1 ? gcd_1(b, bn, a[0]) : gcd_1(a, an, b[0]);
    return 1;
  }
  // GMP's gcd wants an odd operand: the common power of two is taken out
  // first and put back at the end; both operands are made odd.
  copy(g_x, a, an);
  copy(g_y, b, bn);
  int za = trailing_zeros(g_x), zb = trailing_zeros(g_y);
  int xn = shift_down(g_x, an, za), yn = shift_down(g_y, bn, zb);
  limb* x = g_x;
  limb* y = g_y;
  if (xn < yn || (xn == yn && mpn_cmp(x, y, xn) < 0)) {
    std::swap(x, y);
    std::swap(xn, yn);
  }
  int gn;
  if (yn == 1) {
    g_r[0] = mpn_gcd_1(x, xn, y[0]);
    gn = 1;
  } else {
    gn = int(mpn_gcd(g_r, x, xn, y, yn));
  }
  int k = std::min(za, zb);
  int lw = k / 64, bits = k % 64;
  zero(g, lw);
  if (bits) {
    limb out = lshift(g + lw, g_r, gn, unsigned(bits));
    gn += lw;
    if (out) g[gn++] = out;
  } else {
    copy(g + lw, g_r, gn);
    gn += lw;
  }
  return gn;
}

int sqrt_floor(limb* y, const limb* x, int n) {
  n = normalize(x, n);
  if (n == 0) return 0;
  mpn_sqrtrem(y, nullptr, x, n);
  return normalize(y, (n + 1) / 2);
}

void to_decimal_fixed(char* out, const limb* a, int n, int width) {
  if (!g_pow_ready) make_powers();
  n = normalize(a, n);
  copy(g_x, a, n);
  fixed_rec(out, g_x, n, width);
  flush_pieces();
}

void fraction_to_decimal(char* out, const limb* f, int n, int bits, int digits) {
  // The fraction as L limbs with its point above the top limb; each
  // multiplication by 10^19 carries the next 19 digits out of the top, and
  // adds 19 zero bits at the bottom, so the zero limbs there are left out.
  static limb x[kMaxLimbs + 2];
  const int len = (bits + 63) / 64;
  n = normalize(f, n);
  zero(x, len);
  if (n > 0) {
    const unsigned up = unsigned(64 * len - bits);
    if (up) {
      limb out_bits = lshift(x, f, n, up);
      if (n < len) x[n] = out_bits;
    } else {
      copy(x, f, n);
    }
  }
  int lo = 0;
  while (lo < len && x[lo] == 0) ++lo;
  char* dst[kMaxLimbs / 2 + 16];
  limb val[kMaxLimbs / 2 + 16];
  int count = 0;
  char* at = out;
  char* const end = out + digits;
  while (at < end) {
    if (lo == len) {
      std::memset(at, '0', size_t(end - at));
      break;
    }
    const limb group = mpn_mul_1(x + lo, x + lo, len - lo, kTen19);
    while (lo < len && x[lo] == 0) ++lo;
    if (end - at >= 19) {
      dst[count] = at;
      val[count++] = group;
      at += 19;
      if (count == int(sizeof val / sizeof val[0])) {
        write_groups(dst, val, count);
        count = 0;
      }
    } else {
      char tmp[19];
      nineteen_digits(tmp, group);
      std::memcpy(at, tmp, size_t(end - at));
      at = end;
    }
  }
  write_groups(dst, val, count);
}

int to_decimal(char* out, const limb* a, int n) {
  n = normalize(a, n);
  if (n == 0) {
    out[0] = '0';
    return 1;
  }
  if (n == 1) {
    // One limb: 19 digits (or a 1 and 19 more), leading zeros dropped.
    limb v = a[0];
    char tmp[20];
    tmp[0] = '1';
    const bool twenty = v >= kTen19;
    nineteen_digits(tmp + 1, twenty ? v - kTen19 : v);
    int lead = twenty ? 0 : 1;
    while (lead < 19 && tmp[lead] == '0') ++lead;
    std::memcpy(out, tmp + lead, size_t(20 - lead));
    return 20 - lead;
  }
  int bits = 64 * n - __builtin_clzll(a[n - 1]);
  int width = int((int64_t(bits) * 1234) >> 12) + 1;  // at least the digit count
  to_decimal_fixed(out, a, n, width);
  int lead = 0;
  while (lead < width - 1 && out[lead] == '0') ++lead;
  if (lead) std::memmove(out, out + lead, size_t(width - lead));
  return width - lead;
}

int from_decimal(limb* r, const unsigned char* digits, int count) {
  while (count > 0 && *digits == 0) {
    ++digits;
    --count;
  }
  if (count == 0) return 0;
  // Pieces of kSetStrDigits digits, the first one shorter: r = r 10^k + piece.
  static limb big[kSetStrDigits / 19 + 2];
  static int big_n = 0;
  if (big_n == 0) big_n = pow10(big, kSetStrDigits);
  int first = count % kSetStrDigits;
  if (first == 0) first = kSetStrDigits;
  int n = normalize(r, int(mpn_set_str(r, digits, size_t(first), 10)));
  for (int at = first; at < count; at += kSetStrDigits) {
    limb piece[kSetStrDigits / 19 + 2];
    int pn = normalize(piece, int(mpn_set_str(piece, digits + at, kSetStrDigits, 10)));
    if (n == 0) {
      copy(r, piece, pn);
      n = pn;
      continue;
    }
    mul(g_y, r, n, big, big_n);
    int yn = n + big_n;
    limb c = add(g_y, g_y, yn, piece, pn);
    if (c) g_y[yn++] = c;
    n = normalize(g_y, yn);
    copy(r, g_y, n);
  }
  return n;
}

int pow10(limb* r, int k) {
  r[0] = 1;
  int n = 1;
  for (; k >= 19; k -= 19) {
    limb c = mul_1(r, r, n, kTen19);
    if (c) r[n++] = c;
  }
  limb f = 1;
  while (k-- > 0) f *= 10;
  if (f > 1) {
    limb c = mul_1(r, r, n, f);
    if (c) r[n++] = c;
  }
  return n;
}

}  // namespace tv::arith::mpn
