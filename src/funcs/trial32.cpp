// Trial division below 2^32 by the primes of the first prime table.
//
// A power of two is taken off with one bit scan. The odd table primes p are
// kept with their inverse i = 1 / p mod 2^32 and the limit l = (2^32 - 1) / p:
// for n below 2^32, p divides n exactly when n i mod 2^32 is at most l, and
// n i mod 2^32 is then the quotient n / p. The primes are tested in blocks of
// sixteen, one multiplication and one comparison per prime, all lanes of a
// block at once where the processor has AVX2 or AVX-512; a block gives the
// mask of the primes in it that divide n.
//
// The first block (3 to 59) divides most numbers. Its primes are divided out
// without a branch per prime: the lanes give side by side the masks of the
// primes whose first, second and third powers divide n (each lane
// multiplying its quotient by its inverse again), and tables indexed by the
// two bytes of a mask give the product of the inverses over the lanes set
// (dividing n by all those primes at once: the product is exact modulo 2^32
// since they all divide n) and the factors the totient takes from them.
// Third and higher powers are then divided out one mask at a time.
//
// The later blocks are tested with the odd part of the argument: their
// primes divide it exactly when they divide what is left after the earlier
// blocks. The scan covers every block whose first prime is at most the
// square root of an upper bound of the argument (taken from its bit length
// and the two bits below the top one) and narrows that bound once, after a
// few blocks, to what is left. A prime beyond the square root of what is
// left can divide it only when what is left is that prime, so testing some
// blocks too many changes nothing; what is left after the scan is 1 or a
// prime.
#include "funcs/trial32.h"

#include <algorithm>
#include <cmath>

#include "funcs/constants.h"
#include "host/host.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TV_TRIAL_X86 1
#endif

namespace tv::funcs::trial {

namespace {

constexpr int kLanes = 16;
constexpr int kMaxBlocks = (kFirstTableCount + kLanes - 1) / kLanes;

struct Table {
  // The odd primes of the first table, in table order. Padding lanes after
  // the last prime have i = 1 and l = 0 and so never divide a nonzero n.
  alignas(64) uint32_t inv[kMaxBlocks * kLanes];
  alignas(64) uint32_t lim[kMaxBlocks * kLanes];
  uint32_t p[kMaxBlocks * kLanes];
  int blocks = 0;
  // The first block, per byte of its mask (lanes 0-7, lanes 8-15): the
  // product of the inverses, of p - 1 and of p over the lanes set.
  uint32_t inv_prod[2][256], pm1_prod[2][256], p_prod[2][256];
  // Blocks to scan for a value by bit length L and the two bits below its
  // top bit: index 4 L + bits.
  uint16_t bound[33 * 4];
};
Table g_tab;  // cache, rebuilt on demand from the constants segment (not interpreter state)

uint64_t isqrt64(uint64_t v) {
  uint64_t r = uint64_t(std::sqrt(double(v)));
  while (r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

void build(Table& t) {
  int n = 0;
  for (int i = 1; i <= kFirstTableCount; ++i) {
    uint16_t p = first_table(i);
    if (p == 0) break;
    if (!(p & 1)) continue;  // 2 is taken off by a shift
    uint32_t inv = p;        // Newton's iteration doubles the correct low bits
    for (int k = 0; k < 5; ++k) inv *= 2 - p * inv;
    t.inv[n] = inv;
    t.lim[n] = 0xFFFFFFFFu / p;
    t.p[n] = p;
    ++n;
  }
  if (n == 0) {
    t.blocks = 0;
    return;
  }
  int blocks = (n + kLanes - 1) / kLanes;
  for (int j = n; j < blocks * kLanes; ++j) {
    t.inv[j] = 1;
    t.lim[j] = 0;
    t.p[j] = 1;
  }
  for (int h = 0; h < 2; ++h) {
    for (int m = 0; m < 256; ++m) {
      uint32_t iv = 1, pm = 1, pp = 1;
      for (int j = 0; j < 8; ++j) {
        if (!((m >> j) & 1)) continue;
        iv *= t.inv[8 * h + j];
        pm *= t.p[8 * h + j] - 1;
        pp *= t.p[8 * h + j];
      }
      t.inv_prod[h][m] = iv;
      t.pm1_prod[h][m] = pm;
      t.p_prod[h][m] = pp;
    }
  }
  for (int L = 0; L <= 32; ++L) {
    for (int top = 0; top < 4; ++top) {
      uint64_t upper = L < 3 ? (uint64_t(1) << L) - 1 : (uint64_t(5 + top) << (L - 3)) - 1;
      uint64_t r = isqrt64(upper);
      int b = 0;
      while (b < blocks && t.p[b * kLanes] <= r) ++b;
      t.bound[4 * L + top] = uint16_t(b);
    }
  }
  t.blocks = blocks;
}

// ---------------------------------------------------------------------------
// The block tests with vector instructions: L(v).mask(b) has bit j set when
// lane j of block b divides v. The value is held ready in the lanes' form;
// objects holding vectors are passed by reference only.

#ifdef TV_TRIAL_X86
#define TV_AVX2 __attribute__((target("avx2")))
#define TV_AVX512 __attribute__((target("avx512f")))

struct Avx2 {
  __m256i v;
  TV_AVX2 explicit Avx2(uint32_t n) : v(_mm256_set1_epi32(int(n))) {}
  TV_AVX2 unsigned half(const uint32_t* iv, const uint32_t* lm) const {
    __m256i q = _mm256_mullo_epi32(v, _mm256_load_si256(reinterpret_cast<const __m256i*>(iv)));
    __m256i l = _mm256_load_si256(reinterpret_cast<const __m256i*>(lm));
    // q <= l (unsigned) exactly when min(q, l) == q
    __m256i le = _mm256_cmpeq_epi32(_mm256_min_epu32(q, l), q);
    return unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(le)));
  }
  TV_AVX2 unsigned mask(int b) const {
    const uint32_t* iv = g_tab.inv + b * kLanes;
    const uint32_t* lm = g_tab.lim + b * kLanes;
    return half(iv, lm) | half(iv + 8, lm + 8) << 8;
  }
  // d[j] for j < k: the lanes of the first block whose prime to the power
  // j + 1 divides the value.
  template <int K>
  TV_AVX2 void powers0(unsigned (&d)[K]) const {
    for (int j = 0; j < K; ++j) d[j] = 0;
    for (int h = 0; h < 2; ++h) {
      __m256i iv = _mm256_load_si256(reinterpret_cast<const __m256i*>(g_tab.inv + 8 * h));
      __m256i lm = _mm256_load_si256(reinterpret_cast<const __m256i*>(g_tab.lim + 8 * h));
      __m256i q = v;
      unsigned m = 0xFF;
      for (int j = 0; j < K; ++j) {
        q = _mm256_mullo_epi32(q, iv);
        m &= unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_min_epu32(q, lm), q))));
        d[j] |= m << (8 * h);
      }
    }
  }
};

struct Avx512 {
  __m512i v;
  TV_AVX512 explicit Avx512(uint32_t n) : v(_mm512_set1_epi32(int(n))) {}
  TV_AVX512 unsigned mask(int b) const {
    __m512i q = _mm512_mullo_epi32(v, _mm512_load_si512(g_tab.inv + b * kLanes));
    return _mm512_cmple_epu32_mask(q, _mm512_load_si512(g_tab.lim + b * kLanes));
  }
  template <int K>
  TV_AVX512 void powers0(unsigned (&d)[K]) const {
    __m512i iv = _mm512_load_si512(g_tab.inv), lm = _mm512_load_si512(g_tab.lim);
    __m512i q = v;
    __mmask16 m = 0xFFFF;
    for (int j = 0; j < K; ++j) {
      q = _mm512_mullo_epi32(q, iv);
      m = _mm512_mask_cmple_epu32_mask(m, q, lm);
      d[j] = m;
    }
  }
};
#endif

// ---------------------------------------------------------------------------
// The three functions on a block test.

inline int blocks_for(uint32_t v) {
  int L = 32 - __builtin_clz(v);
  int top = L >= 3 ? int(v >> (L - 3)) & 3 : 0;
  return g_tab.bound[4 * L + top];
}

#ifdef TV_TRIAL_X86
constexpr int kRecheck = 16;  // the block at which the later blocks' bound is narrowed

// The product of a first-block table over the lanes of mask m.
inline uint32_t first_part(const uint32_t (&tab)[2][256], unsigned m) { return tab[0][m & 255] * tab[1][m >> 8]; }

// Divides the primes of the first block out of n (odd); e collects the
// totient's factors when E is set, c counts the prime factors otherwise.
// Returns false when E is not set and a prime of the block divides n twice.
template <class L, bool E>
inline bool first_block(uint32_t& n, const L& vn, uint32_t& e, int& c) {
  const Table& t = g_tab;
  // d[j]: the lanes whose prime to the power j + 1 divides n
  if (!E) {
    unsigned d[2];
    vn.powers0(d);
    c += __builtin_popcount(d[0]);
    n *= first_part(t.inv_prod, d[0]);
    return d[1] == 0;
  }
  unsigned d[3];
  vn.powers0(d);
  n *= first_part(t.inv_prod, d[0]) * first_part(t.inv_prod, d[1]);
  e *= first_part(t.pm1_prod, d[0]) * first_part(t.p_prod, d[1]);
  // third and higher powers, one at a time
  for (unsigned m = d[2]; m; m = L(n).mask(0)) {
    n *= first_part(t.inv_prod, m);
    e *= first_part(t.p_prod, m);
  }
  return true;
}

template <class L>
inline uint32_t totient(uint32_t n) {
  const Table& t = g_tab;
  int bo = blocks_for(n);
  int k = __builtin_ctz(n);
  n >>= k;
  uint32_t e = k ? uint32_t(1) << (k - 1) : 1;
  int c = 0;
  const L vn(n);
  first_block<L, true>(n, vn, e, c);
  auto scan = [&](int from, int to) {
    for (int b = from; b < to; ++b) {
      unsigned h = vn.mask(b);
      if (!h) continue;
      do {
        int i = b * kLanes + __builtin_ctz(h);
        h &= h - 1;
        uint32_t inv = t.inv[i], lim = t.lim[i], p = t.p[i];
        n *= inv;
        e *= p - 1;
        while (n * inv <= lim) {
          n *= inv;
          e *= p;
        }
      } while (h);
    }
  };
  scan(1, std::min(bo, kRecheck));
  if (bo > kRecheck) scan(kRecheck, std::min(bo, blocks_for(n | 1)));
  return n > 1 ? e * (n - 1) : e;
}

template <class L>
inline int moebius(uint32_t n) {
  const Table& t = g_tab;
  int bo = blocks_for(n);
  int k = __builtin_ctz(n);
  if (k > 1) return 0;
  n >>= k;
  uint32_t e = 1;
  int c = k;
  const L vn(n);
  if (!first_block<L, false>(n, vn, e, c)) return 0;
  auto scan = [&](int from, int to) {
    for (int b = from; b < to; ++b) {
      for (unsigned h = vn.mask(b); h; h &= h - 1) {
        int i = b * kLanes + __builtin_ctz(h);
        uint32_t inv = t.inv[i];
        n *= inv;
        if (n * inv <= t.lim[i]) return false;
        ++c;
      }
    }
    return true;
  };
  if (!scan(1, std::min(bo, kRecheck))) return 0;
  if (bo > kRecheck && !scan(kRecheck, std::min(bo, blocks_for(n | 1)))) return 0;
  if (n > 1) ++c;
  return (c & 1) ? -1 : 1;
}

template <class L>
inline uint32_t least(uint32_t n) {
  if (!(n & 1)) return 2;
  int bo = std::max(1, blocks_for(n));
  const L vn(n);
  for (int b = 0; b < bo; ++b)
    if (unsigned h = vn.mask(b)) return g_tab.p[b * kLanes + __builtin_ctz(h)];
  return n;
}

#endif

// Without vector instructions: one prime at a time, up to the bound of the
// value left, narrowed after every prime that divides.

uint32_t totient_portable(uint32_t n) {
  const Table& t = g_tab;
  int k = __builtin_ctz(n);
  n >>= k;
  uint32_t e = k ? uint32_t(1) << (k - 1) : 1;
  int end = blocks_for(n) * kLanes;
  for (int i = 0; i < end; ++i) {
    uint32_t inv = t.inv[i], lim = t.lim[i];
    if (n * inv > lim) continue;
    n *= inv;
    e *= t.p[i] - 1;
    while (n * inv <= lim) {
      n *= inv;
      e *= t.p[i];
    }
    end = blocks_for(n | 1) * kLanes;
  }
  return n > 1 ? e * (n - 1) : e;
}

int moebius_portable(uint32_t n) {
  const Table& t = g_tab;
  int k = __builtin_ctz(n);
  if (k > 1) return 0;
  n >>= k;
  int c = k;
  int end = blocks_for(n) * kLanes;
  for (int i = 0; i < end; ++i) {
    uint32_t inv = t.inv[i];
    if (n * inv > t.lim[i]) continue;
    n *= inv;
    if (n * inv <= t.lim[i]) return 0;
    ++c;
    end = blocks_for(n | 1) * kLanes;
  }
  if (n > 1) ++c;
  return (c & 1) ? -1 : 1;
}

uint32_t least_portable(uint32_t n) {
  if (!(n & 1)) return 2;
  const Table& t = g_tab;
  int end = std::max(1, blocks_for(n)) * kLanes;
  for (int i = 0; i < end; ++i)
    if (n * t.inv[i] <= t.lim[i]) return t.p[i];
  return n;
}

struct Ops {
  uint32_t (*totient)(uint32_t);
  int (*moebius)(uint32_t);
  uint32_t (*least)(uint32_t);
};

constexpr Ops kPortable = {totient_portable, moebius_portable, least_portable};

#ifdef TV_TRIAL_X86
// Each entry with its block test and everything it calls compiled for the
// instruction set (flatten inlines them all into the entry).
__attribute__((target("avx2"), flatten)) uint32_t totient_avx2(uint32_t n) { return totient<Avx2>(n); }
__attribute__((target("avx2"), flatten)) int moebius_avx2(uint32_t n) { return moebius<Avx2>(n); }
__attribute__((target("avx2"), flatten)) uint32_t least_avx2(uint32_t n) { return least<Avx2>(n); }
__attribute__((target("avx512f"), flatten)) uint32_t totient_avx512(uint32_t n) { return totient<Avx512>(n); }
__attribute__((target("avx512f"), flatten)) int moebius_avx512(uint32_t n) { return moebius<Avx512>(n); }
__attribute__((target("avx512f"), flatten)) uint32_t least_avx512(uint32_t n) { return least<Avx512>(n); }
constexpr Ops kAvx2 = {totient_avx2, moebius_avx2, least_avx2};
constexpr Ops kAvx512 = {totient_avx512, moebius_avx512, least_avx512};
#endif

bool supported(Lanes l) {
#ifdef TV_TRIAL_X86
  if (l == Lanes::Avx2) return host::has_isa(host::Isa::Avx2);
  if (l == Lanes::Avx512) return host::has_isa(host::Isa::Avx512f);
#endif
  return l == Lanes::Portable;
}

const Ops& ops_for([[maybe_unused]] Lanes l) {
#ifdef TV_TRIAL_X86
  if (l == Lanes::Avx512) return kAvx512;
  if (l == Lanes::Avx2) return kAvx2;
#endif
  return kPortable;
}

Lanes best_lanes() {
  return supported(Lanes::Avx512) ? Lanes::Avx512 : supported(Lanes::Avx2) ? Lanes::Avx2 : Lanes::Portable;
}

// The first call builds the table and chooses the block test. Without a
// prime table (the constants not loaded) nothing is kept and the next call
// tries again.
const Ops& prepare();
uint32_t totient_first(uint32_t n) { return prepare().totient(n); }
int moebius_first(uint32_t n) { return prepare().moebius(n); }
uint32_t least_first(uint32_t n) { return prepare().least(n); }
constexpr Ops kFirstUse = {totient_first, moebius_first, least_first};

const Ops* g_ops = &kFirstUse;

const Ops& prepare() {
  build(g_tab);
  if (g_tab.blocks == 0) return kPortable;
  g_ops = &ops_for(best_lanes());
  return *g_ops;
}

}  // namespace

bool use_lanes(Lanes l) {
  if (!supported(l)) return false;
  if (g_ops == &kFirstUse) prepare();
  if (g_tab.blocks == 0) return false;
  g_ops = &ops_for(l);
  return true;
}

uint32_t totient32(uint32_t n) { return n ? g_ops->totient(n) : 0; }

int moebius32(uint32_t n) { return n ? g_ops->moebius(n) : 0; }

uint32_t least_divisor32(uint32_t n) { return n >= 2 ? g_ops->least(n) : n; }

}  // namespace tv::funcs::trial
