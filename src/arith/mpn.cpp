// Natural-number routines on 64-bit limbs: addition, multiplication
// (product-scanning schoolbook and Karatsuba), division (Knuth's algorithm D
// with a precomputed reciprocal of the top divisor limb), gcd and the
// divide-and-conquer conversion to decimal.
#include "arith/mpn.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace tv::arith::mpn {

namespace {

// ---------------------------------------------------------------------------
// Work-space arena: a fixed block from which the recursive routines take
// scratch limbs; a Mark gives back everything taken after it.
constexpr int kArenaLimbs = 24576;
limb g_arena[kArenaLimbs];
int g_arena_top = 0;

struct Mark {
  int saved = g_arena_top;
  ~Mark() { g_arena_top = saved; }
};
limb* take(int n) {
  limb* p = g_arena + g_arena_top;
  g_arena_top += n;
  return p;
}

// Karatsuba thresholds in limbs (below them: schoolbook), measured on the
// benchmark of 270-word operands; overridable for tuning runs.
#ifndef TV_MUL_KT
#define TV_MUL_KT 40
#endif
#ifndef TV_SQR_KT
#define TV_SQR_KT 56
#endif
constexpr int kMulKaratsuba = TV_MUL_KT;
constexpr int kSqrKaratsuba = TV_SQR_KT;

inline limb lo64(dlimb x) { return limb(x); }
inline limb hi64(dlimb x) { return limb(x >> 64); }

// ---------------------------------------------------------------------------
// Schoolbook multiplication by product scanning: each result limb is the sum
// of one anti-diagonal of partial products. Two three-limb accumulators take
// alternate products so that their carry chains overlap; they are merged at
// the end of the column.
#if defined(__x86_64__)
#define TV_MAC(x0, x1, x2, ai, bj)                                            \
  do {                                                                        \
    limb m_ = (ai);                                                           \
    asm("mulq %[b]\n\taddq %%rax, %[c0]\n\tadcq %%rdx, %[c1]\n\tadcq $0, %[c2]" \
        : [c0] "+r"(x0), [c1] "+r"(x1), [c2] "+r"(x2), "+a"(m_)               \
        : [b] "m"(bj)                                                         \
        : "rdx", "cc");                                                       \
  } while (0)
#define TV_ADD3(x0, x1, x2, y0, y1, y2)                                             \
  asm("addq %[d0], %[c0]\n\tadcq %[d1], %[c1]\n\tadcq %[d2], %[c2]"                 \
      : [c0] "+r"(x0), [c1] "+r"(x1), [c2] "+r"(x2)                                 \
      : [d0] "r"(y0), [d1] "r"(y1), [d2] "r"(y2)                                    \
      : "cc")
#else
#define TV_MAC(x0, x1, x2, ai, bj)                 \
  do {                                             \
    dlimb p_ = dlimb(ai) * (bj);                   \
    dlimb s_ = ((dlimb(x1) << 64) | x0) + p_;      \
    x2 += s_ < p_;                                 \
    x0 = lo64(s_);                                 \
    x1 = hi64(s_);                                 \
  } while (0)
#define TV_ADD3(x0, x1, x2, y0, y1, y2)            \
  do {                                             \
    dlimb t_ = (dlimb(y1) << 64) | y0;             \
    dlimb s_ = ((dlimb(x1) << 64) | x0) + t_;      \
    x2 += y2 + (s_ < t_);                          \
    x0 = lo64(s_);                                 \
    x1 = hi64(s_);                                 \
  } while (0)
#endif

// Sum of a[i] * b[-i] for i = 0 .. cnt-1 into (c0, c1, c2).
inline void column(limb& c0, limb& c1, limb& c2, const limb* ap, const limb* bp, int cnt) {
  limb d0 = 0, d1 = 0, d2 = 0;
  for (; cnt >= 4; cnt -= 4, ap += 4, bp -= 4) {
    TV_MAC(c0, c1, c2, ap[0], bp[0]);
    TV_MAC(d0, d1, d2, ap[1], bp[-1]);
    TV_MAC(c0, c1, c2, ap[2], bp[-2]);
    TV_MAC(d0, d1, d2, ap[3], bp[-3]);
  }
  for (; cnt >= 2; cnt -= 2, ap += 2, bp -= 2) {
    TV_MAC(c0, c1, c2, ap[0], bp[0]);
    TV_MAC(d0, d1, d2, ap[1], bp[-1]);
  }
  if (cnt) TV_MAC(c0, c1, c2, ap[0], bp[0]);
  TV_ADD3(c0, c1, c2, d0, d1, d2);
}


#if defined(__x86_64__)
// Processors with the BMI2 and ADX extensions get multiply-accumulate rows
// with two independent carry chains (adcx and adox); the others use the
// product-scanning loops above.
// (CPUID leaf 7, EBX bits 8 and 19: clang does not know "adx" as a
// __builtin_cpu_supports feature.)
bool cpu_has_bmi2_adx() {
  unsigned a, b, c, d;
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return (b >> 8 & 1) && (b >> 19 & 1);
}
const bool g_has_adx = cpu_has_bmi2_adx();
bool g_adx = g_has_adx;

// r[0 .. n) += a[0 .. n) * b for n a positive multiple of 4; returns the
// carry limb.
__attribute__((target("bmi2,adx"))) limb addmul4_adx(limb* r, const limb* a, long n, limb b) {
  limb lo, hi, c = 0, z;
  long cnt = n / 4;
  asm volatile(
      "xor %k[z], %k[z]\n\t"
      "1:\n\t"
      "mulx (%[a]), %[lo], %[hi]\n\t"
      "adcx (%[r]), %[lo]\n\t"
      "adox %[c], %[lo]\n\t"
      "mov %[lo], (%[r])\n\t"
      "mulx 8(%[a]), %[lo], %[c]\n\t"
      "adcx 8(%[r]), %[lo]\n\t"
      "adox %[hi], %[lo]\n\t"
      "mov %[lo], 8(%[r])\n\t"
      "mulx 16(%[a]), %[lo], %[hi]\n\t"
      "adcx 16(%[r]), %[lo]\n\t"
      "adox %[c], %[lo]\n\t"
      "mov %[lo], 16(%[r])\n\t"
      "mulx 24(%[a]), %[lo], %[c]\n\t"
      "adcx 24(%[r]), %[lo]\n\t"
      "adox %[hi], %[lo]\n\t"
      "mov %[lo], 24(%[r])\n\t"
      "lea 32(%[a]), %[a]\n\t"
      "lea 32(%[r]), %[r]\n\t"
      "lea -1(%[n]), %[n]\n\t"
      "jrcxz 2f\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      "adcx %[z], %[c]\n\t"
      "adox %[z], %[c]\n\t"
      : [a] "+r"(a), [r] "+r"(r), [n] "+c"(cnt), [lo] "=&r"(lo), [hi] "=&r"(hi), [c] "+r"(c),
        [z] "=&r"(z)
      : "d"(b)
      : "cc", "memory");
  return c;
}
#else
constexpr bool g_has_adx = false;
bool g_adx = false;
inline limb addmul4_adx(limb*, const limb*, long, limb) { return 0; }
#endif

limb addmul_1_fast(limb* r, const limb* a, int n, limb b) {
  limb c = 0;
  int i = 0;
  if (g_adx && n >= 4) {
    i = n & ~3;
    c = addmul4_adx(r, a, i, b);
  }
  for (; i < n; ++i) {
    dlimb t = dlimb(a[i]) * b + c + r[i];
    r[i] = lo64(t);
    c = hi64(t);
  }
  return c;
}

void mul_basecase(limb* r, const limb* a, int an, const limb* b, int bn) {
  if (g_adx) {
    zero(r, an + bn);
    for (int j = 0; j < bn; ++j) r[an + j] = addmul_1_fast(r + j, a, an, b[j]);
    return;
  }
  limb c0 = 0, c1 = 0, c2 = 0;
  const int top = an + bn - 1;
  for (int k = 0; k < top; ++k) {
    int i0 = k - bn + 1 > 0 ? k - bn + 1 : 0;
    int i1 = k < an - 1 ? k : an - 1;
    column(c0, c1, c2, a + i0, b + (k - i0), i1 - i0 + 1);
    r[k] = c0;
    c0 = c1;
    c1 = c2;
    c2 = 0;
  }
  r[top] = c0;
}

void sqr_basecase(limb* r, const limb* a, int n) {
  if (g_adx) {
    // Cross products row by row, doubled, then the squares on the diagonal.
    zero(r, 2 * n);
    for (int i = 0; i + 1 < n; ++i) r[i + n] = addmul_1_fast(r + 2 * i + 1, a + i + 1, n - i - 1, a[i]);
    lshift(r, r, 2 * n, 1);
    limb c = 0;
    for (int i = 0; i < n; ++i) {
      dlimb p = dlimb(a[i]) * a[i];
      dlimb s = dlimb(r[2 * i]) + lo64(p) + c;
      r[2 * i] = lo64(s);
      dlimb t = dlimb(r[2 * i + 1]) + hi64(p) + hi64(s);
      r[2 * i + 1] = lo64(t);
      c = hi64(t);
    }
    return;
  }
  limb c0 = 0, c1 = 0;  // carry from the previous column
  const int top = 2 * n - 1;
  for (int k = 0; k < top; ++k) {
    int i0 = k - n + 1 > 0 ? k - n + 1 : 0;
    int j0 = k - i0;
    limb x0 = 0, x1 = 0, x2 = 0;  // cross products a[i] a[j], i < j
    if (j0 > i0) column(x0, x1, x2, a + i0, a + j0, (j0 - i0 + 1) / 2);
    x2 = (x2 << 1) | (x1 >> 63);
    x1 = (x1 << 1) | (x0 >> 63);
    x0 <<= 1;
    if ((k & 1) == 0) TV_MAC(x0, x1, x2, a[k / 2], a[k / 2]);
    limb z = 0;
    TV_ADD3(x0, x1, x2, c0, c1, z);
    r[k] = x0;
    c0 = x1;
    c1 = x2;
  }
  r[top] = c0;
}

// |a - b| into r (n limbs, b has m <= n limbs); true when a < b.
bool abs_diff(limb* r, const limb* a, int n, const limb* b, int m) {
  int c;
  if (m < n) {
    int k = n;
    while (k > m && a[k - 1] == 0) --k;
    c = k > m ? 1 : cmp_n(a, b, m);
  } else {
    c = cmp_n(a, b, n);
  }
  if (c >= 0) {
    sub(r, a, n, b, m);
    return false;
  }
  // b > a: then a's limbs above m are zero.
  sub_n(r, b, a, m);
  zero(r + m, n - m);
  return true;
}

// Adds the 2lo+1 limbs of w into r at offset lo, where r has 2n limbs.
void add_middle(limb* r, int n, int lo, const limb* w, int wn) {
  limb c = add_n(r + lo, r + lo, w, wn);
  if (c) add_1(r + lo + wn, r + lo + wn, 2 * n - lo - wn, c);
}

void kara_mul_n(limb* r, const limb* a, const limb* b, int n, limb* ws) {
  if (n < kMulKaratsuba) {
    mul_basecase(r, a, n, b, n);
    return;
  }
  const int lo = (n + 1) / 2, hi = n - lo;
  limb* da = ws;
  limb* db = da + lo;
  limb* t = db + lo;
  limb* w = t + 2 * lo;
  limb* next = w + 2 * lo + 1;
  bool neg = abs_diff(da, a, lo, a + lo, hi) != abs_diff(db, b, lo, b + lo, hi);
  kara_mul_n(r, a, b, lo, next);
  kara_mul_n(r + 2 * lo, a + lo, b + lo, hi, next);
  kara_mul_n(t, da, db, lo, next);
  // w = a0 b0 + a1 b1 -/+ t = a0 b1 + a1 b0
  w[2 * lo] = add(w, r, 2 * lo, r + 2 * lo, 2 * hi);
  if (neg)
    w[2 * lo] += add_n(w, w, t, 2 * lo);
  else
    w[2 * lo] -= sub_n(w, w, t, 2 * lo);
  int wn = 2 * lo + 1;
  if (lo + wn > 2 * n) wn = 2 * n - lo;  // the top limb is then zero
  add_middle(r, n, lo, w, wn);
}

void kara_sqr(limb* r, const limb* a, int n, limb* ws) {
  if (n < kSqrKaratsuba) {
    sqr_basecase(r, a, n);
    return;
  }
  const int lo = (n + 1) / 2, hi = n - lo;
  limb* da = ws;
  limb* t = da + lo;
  limb* w = t + 2 * lo;
  limb* next = w + 2 * lo + 1;
  abs_diff(da, a, lo, a + lo, hi);
  kara_sqr(r, a, lo, next);
  kara_sqr(r + 2 * lo, a + lo, hi, next);
  kara_sqr(t, da, lo, next);
  w[2 * lo] = add(w, r, 2 * lo, r + 2 * lo, 2 * hi);
  w[2 * lo] -= sub_n(w, w, t, 2 * lo);
  int wn = 2 * lo + 1;
  if (lo + wn > 2 * n) wn = 2 * n - lo;
  add_middle(r, n, lo, w, wn);
}

int kara_scratch(int n) { return 8 * n + 64; }

// r = a * b with an >= bn >= 1.
void mul_unbalanced(limb* r, const limb* a, int an, const limb* b, int bn) {
  if (bn < kMulKaratsuba) {
    mul_basecase(r, a, an, b, bn);
    return;
  }
  Mark m;
  limb* ws = take(kara_scratch(bn));
  if (an == bn) {
    kara_mul_n(r, a, b, bn, ws);
    return;
  }
  // Chunks of bn limbs of a, each times b, added in at their offsets.
  kara_mul_n(r, a, b, bn, ws);
  limb* tmp = take(2 * bn);
  int i = bn;
  for (; i + bn <= an; i += bn) {
    kara_mul_n(tmp, a + i, b, bn, ws);
    limb c = add_n(r + i, r + i, tmp, bn);
    copy(r + i + bn, tmp + bn, bn);
    add_1(r + i + bn, r + i + bn, bn, c);
  }
  if (i < an) {
    int rem = an - i;
    mul_unbalanced(tmp, b, bn, a + i, rem);
    limb c = add_n(r + i, r + i, tmp, bn);
    copy(r + i + bn, tmp + bn, rem);
    add_1(r + i + bn, r + i + bn, rem, c);
  }
}

// ---------------------------------------------------------------------------
// Division helpers. reciprocal(d) for a normalised d is floor((B^2-1)/d) - B;
// div_preinv divides the two-limb value u1:u0 (u1 < d) by d with it.
inline limb reciprocal(limb d) { return limb(((dlimb(~d) << 64) | ~limb(0)) / d); }

inline limb div_preinv(limb& rem, limb u1, limb u0, limb d, limb v) {
  dlimb q = dlimb(v) * u1 + ((dlimb(u1) << 64) | u0);
  limb q1 = hi64(q) + 1;
  limb q0 = lo64(q);
  limb r = u0 - q1 * d;
  if (r > q0) {
    --q1;
    r += d;
  }
  if (r >= d) [[unlikely]] {
    ++q1;
    r -= d;
  }
  rem = r;
  return q1;
}

// ---------------------------------------------------------------------------
// Decimal conversion.
constexpr limb kTen19 = 10000000000000000000ull;
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes exactly w (<= 19) digits of x < 10^w.
void put_digits(char* out, limb x, int w) {
  char buf[20];
  int p = 20;
  while (x >= 100) {
    unsigned d = unsigned(x % 100);
    x /= 100;
    buf[--p] = kDigitPairs[2 * d + 1];
    buf[--p] = kDigitPairs[2 * d];
  }
  if (x >= 10) {
    buf[--p] = kDigitPairs[2 * x + 1];
    buf[--p] = kDigitPairs[2 * x];
  } else {
    buf[--p] = char('0' + x);
  }
  int have = 20 - p;
  int pad = w - have;
  if (pad > 0) std::memset(out, '0', size_t(pad));
  else pad = 0;
  std::memcpy(out + pad, buf + 20 - (w - pad), size_t(w - pad));
}

// Powers 10^(19 * 2^k), k = 0 .. kPowCount-1, computed once.
constexpr int kPowCount = 9;  // up to 10^4864
limb g_pow_store[600];
limb* g_pow[kPowCount];
int g_pow_len[kPowCount];
bool g_pow_ready = false;

void make_powers() {
  int at = 0;
  g_pow[0] = g_pow_store;
  g_pow[0][0] = kTen19;
  g_pow_len[0] = 1;
  at = 1;
  for (int k = 1; k < kPowCount; ++k) {
    g_pow[k] = g_pow_store + at;
    sqr(g_pow[k], g_pow[k - 1], g_pow_len[k - 1]);
    g_pow_len[k] = normalize(g_pow[k], 2 * g_pow_len[k - 1]);
    at += g_pow_len[k] + 1;
  }
  g_pow_ready = true;
}

constexpr int kConvBaseLimbs = 3;

// x (n limbs, destroyed) < 10^width into exactly width digits.
void fixed_rec(char* out, limb* x, int n, int width) {
  n = normalize(x, n);
  if (n == 0) {
    std::memset(out, '0', size_t(width));
    return;
  }
  if (n <= kConvBaseLimbs || width <= 19 * 2) {
    int pos = width;
    while (pos > 0) {
      limb r = n ? divrem_1(x, x, n, kTen19) : 0;
      n = normalize(x, n);
      int w = pos >= 19 ? 19 : pos;
      put_digits(out + pos - w, r, w);
      pos -= w;
    }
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
  Mark m;
  limb* q = take(n - pn + 1);
  limb* r = take(pn);
  divrem(q, r, x, n, p, pn);
  fixed_rec(out, q, n - pn + 1, width - low);
  fixed_rec(out + width - low, r, pn, low);
}

}  // namespace

// ---------------------------------------------------------------------------
void copy(limb* dst, const limb* src, int n) {
  if (n > 0) std::memmove(dst, src, size_t(n) * sizeof(limb));
}
void zero(limb* dst, int n) {
  if (n > 0) std::memset(dst, 0, size_t(n) * sizeof(limb));
}

int cmp_n(const limb* a, const limb* b, int n) {
  for (int i = n - 1; i >= 0; --i)
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  return 0;
}

int cmp(const limb* a, int an, const limb* b, int bn) {
  if (an != bn) return an > bn ? 1 : -1;
  return cmp_n(a, b, an);
}

limb add_n(limb* r, const limb* a, const limb* b, int n) {
  limb c = 0;
  for (int i = 0; i < n; ++i) {
    limb s = a[i] + c;
    c = s < c;
    limb t = s + b[i];
    c += t < s;
    r[i] = t;
  }
  return c;
}

limb add_1(limb* r, const limb* a, int n, limb b) {
  int i = 0;
  for (; i < n && b; ++i) {
    limb s = a[i] + b;
    b = s < b;
    r[i] = s;
  }
  if (r != a)
    for (; i < n; ++i) r[i] = a[i];
  return b;
}

limb add(limb* r, const limb* a, int an, const limb* b, int bn) {
  limb c = add_n(r, a, b, bn);
  return add_1(r + bn, a + bn, an - bn, c);
}

limb sub_n(limb* r, const limb* a, const limb* b, int n) {
  limb c = 0;
  for (int i = 0; i < n; ++i) {
    limb ai = a[i], bi = b[i];
    limb d = ai - bi;
    limb c1 = ai < bi;
    limb e = d - c;
    c1 += d < c;
    r[i] = e;
    c = c1;
  }
  return c;
}

limb sub_1(limb* r, const limb* a, int n, limb b) {
  int i = 0;
  for (; i < n && b; ++i) {
    limb ai = a[i];
    r[i] = ai - b;
    b = ai < b;
  }
  if (r != a)
    for (; i < n; ++i) r[i] = a[i];
  return b;
}

limb sub(limb* r, const limb* a, int an, const limb* b, int bn) {
  limb c = sub_n(r, a, b, bn);
  return sub_1(r + bn, a + bn, an - bn, c);
}

limb mul_1(limb* r, const limb* a, int n, limb b) {
  limb c = 0;
  for (int i = 0; i < n; ++i) {
    dlimb t = dlimb(a[i]) * b + c;
    r[i] = lo64(t);
    c = hi64(t);
  }
  return c;
}

limb addmul_1(limb* r, const limb* a, int n, limb b) { return addmul_1_fast(r, a, n, b); }

limb submul_1(limb* r, const limb* a, int n, limb b) {
  if (g_adx && n >= 8) {
    // r - a b through the fast accumulation: with r' = ~r, r' + a b equals
    // B^n - 1 - (r - a b), so complementing that sum gives the difference
    // and its carry is the borrow.
    for (int i = 0; i < n; ++i) r[i] = ~r[i];
    limb c = addmul_1_fast(r, a, n, b);
    for (int i = 0; i < n; ++i) r[i] = ~r[i];
    return c;
  }
  limb c = 0;
  for (int i = 0; i < n; ++i) {
    dlimb t = dlimb(a[i]) * b + c;
    limb lo = lo64(t);
    c = hi64(t);
    limb ri = r[i];
    r[i] = ri - lo;
    c += ri < lo;
  }
  return c;
}

limb lshift(limb* r, const limb* a, int n, unsigned s) {
  if (n == 0) return 0;
  limb out = a[n - 1] >> (64 - s);
  for (int i = n - 1; i > 0; --i) r[i] = (a[i] << s) | (a[i - 1] >> (64 - s));
  r[0] = a[0] << s;
  return out;
}

limb rshift(limb* r, const limb* a, int n, unsigned s) {
  if (n == 0) return 0;
  limb out = a[0] << (64 - s);
  for (int i = 0; i < n - 1; ++i) r[i] = (a[i] >> s) | (a[i + 1] << (64 - s));
  r[n - 1] = a[n - 1] >> s;
  return out;
}

void mul(limb* r, const limb* a, int an, const limb* b, int bn) {
  if (an < bn) {
    std::swap(a, b);
    std::swap(an, bn);
  }
  if (bn == 1) {
    r[an] = mul_1(r, a, an, b[0]);
    return;
  }
  mul_unbalanced(r, a, an, b, bn);
}

void sqr(limb* r, const limb* a, int n) {
  if (n == 1) {
    dlimb p = dlimb(a[0]) * a[0];
    r[0] = lo64(p);
    r[1] = hi64(p);
    return;
  }
  if (n < kSqrKaratsuba) {
    sqr_basecase(r, a, n);
    return;
  }
  Mark m;
  kara_sqr(r, a, n, take(kara_scratch(n)));
}

limb divrem_1(limb* q, const limb* a, int n, limb d) {
  if (n == 0) return 0;
  const unsigned s = unsigned(__builtin_clzll(d));
  const limb dn = d << s;
  const limb v = reciprocal(dn);
  limb r;
  if (s == 0) {
    r = 0;
    for (int i = n - 1; i >= 0; --i) q[i] = div_preinv(r, r, a[i], dn, v);
    return r;
  }
  r = a[n - 1] >> (64 - s);
  for (int i = n - 1; i > 0; --i) {
    limb u0 = (a[i] << s) | (a[i - 1] >> (64 - s));
    q[i] = div_preinv(r, r, u0, dn, v);
  }
  q[0] = div_preinv(r, r, a[0] << s, dn, v);
  return r >> s;
}

limb mod_1(const limb* a, int n, limb d) {
  Mark m;
  return divrem_1(take(n), a, n, d);
}

void divrem(limb* q, limb* r, const limb* a, int an, const limb* d, int dn) {
  if (dn == 1) {
    Mark m;
    limb* qq = q ? q : take(an);
    limb rem = divrem_1(qq, a, an, d[0]);
    if (r) r[0] = rem;
    return;
  }
  Mark m;
  const unsigned s = unsigned(__builtin_clzll(d[dn - 1]));
  limb* nn = take(an + 1);
  limb* dd = take(dn);
  if (s) {
    nn[an] = lshift(nn, a, an, s);
    lshift(dd, d, dn, s);
  } else {
    copy(nn, a, an);
    nn[an] = 0;
    copy(dd, d, dn);
  }
  const limb d1 = dd[dn - 1], d0 = dd[dn - 2];
  const limb v = reciprocal(d1);
  for (int j = an - dn; j >= 0; --j) {
    limb u2 = nn[j + dn], u1 = nn[j + dn - 1], u0 = nn[j + dn - 2];
    limb qhat, rhat;
    bool rhat_over = false;
    if (u2 >= d1) [[unlikely]] {  // u2 == d1: the estimate is B - 1
      qhat = ~limb(0);
      rhat = u1 + d1;
      rhat_over = rhat < u1;
    } else {
      qhat = div_preinv(rhat, u2, u1, d1, v);
    }
    if (!rhat_over) {
      // Refine with the second divisor limb: at most two corrections, after
      // which the estimate is exact or one too large.
      dlimb p = dlimb(qhat) * d0;
      while (p > ((dlimb(rhat) << 64) | u0)) {
        --qhat;
        limb old = rhat;
        rhat += d1;
        if (rhat < old) break;  // rhat passed B: the test holds from now on
        p -= d0;
      }
    }
    limb borrow = submul_1(nn + j, dd, dn, qhat);
    limb top = nn[j + dn];
    nn[j + dn] = top - borrow;
    if (top < borrow) [[unlikely]] {
      --qhat;
      nn[j + dn] += add_n(nn + j, nn + j, dd, dn);
    }
    if (q) q[j] = qhat;
  }
  if (r) {
    if (s)
      rshift(r, nn, dn, s);
    else
      copy(r, nn, dn);
  }
}

int gcd(limb* g, const limb* a, int an, const limb* b, int bn) {
  if (an == 0) {
    copy(g, b, bn);
    return bn;
  }
  if (bn == 0) {
    copy(g, a, an);
    return an;
  }
  Mark m;
  int cap = an > bn ? an : bn;
  limb* x = take(cap + 1);
  limb* y = take(cap + 1);
  limb* t = take(cap + 1);
  copy(x, a, an);
  copy(y, b, bn);
  int xn = an, yn = bn;
  if (cmp(x, xn, y, yn) < 0) {
    std::swap(x, y);
    std::swap(xn, yn);
  }
  // Euclid on multi-limb values until both fit one limb.
  while (yn > 1) {
    divrem(nullptr, t, x, xn, y, yn);
    int tn = normalize(t, yn);
    limb* old = x;
    x = y;
    xn = yn;
    y = t;
    yn = tn;
    t = old;
  }
  if (yn == 0) {
    copy(g, x, xn);
    return xn;
  }
  limb u = xn == 1 ? x[0] : mod_1(x, xn, y[0]);
  limb w = y[0];
  if (u == 0) {
    g[0] = w;
    return 1;
  }
  // Binary gcd on one limb.
  int sh = __builtin_ctzll(u | w);
  u >>= __builtin_ctzll(u);
  do {
    w >>= __builtin_ctzll(w);
    if (u > w) std::swap(u, w);
    w -= u;
  } while (w);
  g[0] = u << sh;
  return 1;
}

void to_decimal_fixed(char* out, const limb* a, int n, int width) {
  if (!g_pow_ready) make_powers();
  Mark m;
  limb* x = take(n + 1);
  copy(x, a, n);
  fixed_rec(out, x, n, width);
}

int to_decimal(char* out, const limb* a, int n) {
  n = normalize(a, n);
  if (n == 0) {
    out[0] = '0';
    return 1;
  }
  int bits = 64 * n - __builtin_clzll(a[n - 1]);
  int width = int((int64_t(bits) * 1234) >> 12) + 1;  // at least the digit count
  to_decimal_fixed(out, a, n, width);
  int lead = 0;
  while (lead < width - 1 && out[lead] == '0') ++lead;
  if (lead) std::memmove(out, out + lead, size_t(width - lead));
  return width - lead;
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

namespace tv::arith::mpn {
bool set_machine_loops(bool on) {
  bool was = g_adx;
  g_adx = on && g_has_adx;
  return was;
}
}  // namespace tv::arith::mpn
