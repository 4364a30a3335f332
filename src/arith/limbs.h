// Moving magnitudes between Numbers in simulated memory and host limb arrays
// (internal to the arithmetic). On a little-endian host a run of 16-bit
// words and a run of 64-bit limbs have the same byte image, so loading and
// storing are block copies.
#pragma once

#include <bit>
#include <cstring>

#include "arith/arith.h"
#include "arith/mpn.h"
#include "core/error.h"

namespace tv::arith::detail {

static_assert(std::endian::native == std::endian::little, "the word image relies on a little-endian host");

using mpn::limb;
inline constexpr int kLimbs = mpn::kMaxLimbs;

// Copies n bytes between non-overlapping buffers with 32-byte moves, the
// last one overlapping the one before. GCC expands a memcpy whose size is
// unknown but bounded (as a Number's length is) into rep movsq, whose
// start-up costs more than the whole copy at the lengths of Numbers.
inline void copy_bytes(uint8_t* d, const uint8_t* s, size_t n) {
  if (n >= 32) {
    size_t i = 0;
    for (; i + 32 <= n; i += 32) std::memcpy(d + i, s + i, 32);
    if (i < n) std::memcpy(d + n - 32, s + n - 32, 32);
    return;
  }
  if (n >= 16) {
    std::memcpy(d, s, 16);
    std::memcpy(d + n - 16, s + n - 16, 16);
  } else if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + n - 8, 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + n - 8, &b, 8);
  } else {
    for (size_t i = 0; i < n; ++i) d[i] = s[i];
  }
}

// Short Numbers of at most eight words (two limbs) at a byte pointer q into
// g_mem with 16 bytes readable from q: the words are read one by one. A
// Number was mostly written a moment before (by a copy onto the
// calculation stack or by the kernel before), with stores of two, four or
// eight bytes that need not line up with the limbs; a wider load that spans
// two of those stores waits until they reach the cache (a dozen cycles or
// more), while a word load takes its value straight from the store it lies
// in. The words past the Number are read too and masked off.
inline limb load_limb_words(const uint8_t* q, int w) {
  uint16_t x0, x1, x2, x3;
  std::memcpy(&x0, q, 2);
  std::memcpy(&x1, q + 2, 2);
  std::memcpy(&x2, q + 4, 2);
  std::memcpy(&x3, q + 6, 2);
  // Keeps the compiler from merging the word loads into one wide load.
  asm("" : "+r"(x0), "+r"(x1), "+r"(x2), "+r"(x3));
  limb m = limb(x0) | limb(x1) << 16 | limb(x2) << 32 | limb(x3) << 48;
  return m & kWordsMask[w];
}
// The w <= 8 words at q as two limbs (lo, hi).
inline void load_short(const uint8_t* q, int w, limb& lo, limb& hi) {
  if (w <= 4) {
    lo = load_limb_words(q, w);
    hi = 0;
  } else {
    lo = load_limb_words(q, 4);
    hi = load_limb_words(q + 8, w - 4);
  }
}
// Writes exactly the w words (1 <= w <= 8) of the value lo + hi 2^64 at q
// (16 bytes writable from q): the words after them keep their values. The
// top limb is written whole with those words merged in, as one 8-byte
// store, which is what the fast paths elsewhere read a short Number's
// payload with (a load that spans several narrower stores waits until they
// reach the cache).
inline void store_short(uint8_t* q, limb lo, limb hi, int w) {
  int top = w > 4 ? 1 : 0;
  if (top) std::memcpy(q, &lo, 8);
  limb x = top ? hi : lo;
  int tw = w - 4 * top;
  uint64_t old;
  std::memcpy(&old, q + 8 * top, 8);
  uint64_t m = (x & kWordsMask[tw]) | (old & ~kWordsMask[tw]);
  std::memcpy(q + 8 * top, &m, 8);
}
// 16-bit word count of the value lo + hi 2^64.
inline int words_of2(limb lo, limb hi) {
  if (hi) return 4 + (64 - __builtin_clzll(hi) + 15) / 16;
  return lo ? (64 - __builtin_clzll(lo) + 15) / 16 : 0;
}

// The general parts of load_words and store_words below, out of line so
// that their short paths stay inline.
[[gnu::noinline]] inline int load_words_long(Addr p, int words, limb* out) {
  int nl = (words + 3) / 4;
  if (p + 2u * uint32_t(words) <= kMemBytes) {
    // The whole limbs, then the top limb with one 8-byte store of its
    // masked words (g_mem has room to read 8 bytes from any address below
    // its end): the top limb is the first one read (by the length test
    // here and by GMP's remainders, which run from the top), and a load
    // of a limb pieced together from several stores waits until they
    // reach the cache.
    size_t full = size_t(nl - 1) * 8;
    if (full) copy_bytes(reinterpret_cast<uint8_t*>(out), g_mem + p, full);
    limb top;
    std::memcpy(&top, g_mem + p + full, 8);
    top &= kWordsMask[words - 4 * (nl - 1)];
    out[nl - 1] = top;
    return top ? nl : mpn::normalize(out, nl - 1);
  } else {
    out[nl - 1] = 0;
    for (int i = 0; i < words; ++i) {
      uint16_t w = rd16(p + 2u * uint32_t(i));
      std::memcpy(reinterpret_cast<uint8_t*>(out) + 2 * i, &w, 2);
    }
  }
  return mpn::normalize(out, nl);
}
[[gnu::noinline]] inline void store_words_long(Addr p, const limb* x, int words) {
  if (p + 2u * uint32_t(words) <= kMemBytes) {
    copy_bytes(g_mem + p, reinterpret_cast<const uint8_t*>(x), size_t(words) * 2);
  } else {
    for (int i = 0; i < words; ++i) {
      uint16_t w;
      std::memcpy(&w, reinterpret_cast<const uint8_t*>(x) + 2 * i, 2);
      wr16(p + 2u * uint32_t(i), w);
    }
  }
}

// Reads `words` 16-bit words starting at address p into limbs; returns the
// normalised limb count.
inline int load_words(Addr p, int words, limb* out) {
  int nl = (words + 3) / 4;
  if (nl == 0) return 0;
  p &= kMemMask;
  if (nl <= 2 && p + 16u <= kMemBytes) {
    // One or two limbs: fixed-size reads, the bytes past the Number masked
    // off (a variable-size copy costs more than the arithmetic here).
    if (nl == 1) {
      uint64_t m;
      std::memcpy(&m, g_mem + p, 8);
      out[0] = m & kWordsMask[words];
      return out[0] != 0;
    }
    std::memcpy(out, g_mem + p, 16);
    out[1] &= kWordsMask[words - 4];
    return out[1] ? 2 : out[0] != 0;
  }
  return load_words_long(p, words, out);
}

// The magnitude of the Number at a.
inline int load(Addr a, limb* out) { return load_words(a + 2, len_of(hdr(a)), out); }

// 16-bit word count of a normalised limb array.
inline int words_of(const limb* x, int n) {
  if (n == 0) return 0;
  limb top = x[n - 1];
  int bits = 64 - __builtin_clzll(top);
  return (n - 1) * 4 + (bits + 15) / 16;
}

// Writes `words` words of x (which has at least that many words) at p.
inline void store_words(Addr p, const limb* x, int words) {
  p &= kMemMask;
  if (words <= 8 && p + 16u <= kMemBytes) {
    // One or two limbs, fixed-size: the words after the Number keep their
    // values.
    if (words > 0) store_short(g_mem + p, x[0], words > 4 ? x[1] : 0, words);
    return;
  }
  store_words_long(p, x, words);
}

// Stores the magnitude x (n limbs, normalised or not) as a Number with the
// header bits `bits` (type and sign); zero becomes header 0. Returns the
// word length. The caller has checked the length limit.
[[gnu::always_inline]] inline int store(Addr a, const limb* x, int n, uint16_t bits) {
  n = mpn::normalize(x, n);
  int w = words_of(x, n);
  if (w == 0) {
    wr16(a, 0);
    return 0;
  }
  wr16(a, uint16_t(w | (bits & (kTypeMask | kSign))));
  store_words(a + 2, x, w);
  return w;
}

// Raises "数値が大き過ぎます" when a word length exceeds the internal maximum.
inline void check_len(int words) {
  if (words > kMaxWords) [[unlikely]] raise(Err::TooLarge);
}

// Shifts x (n limbs) up by `words` 16-bit words into r (which may equal x);
// returns the new limb count. r needs room for n + words / 4 + 1 limbs.
int shift_up_words(limb* r, const limb* x, int n, int words);
// Drops the lowest `words` words of x in place; returns the new limb count.
int shift_down_words(limb* x, int n, int words);

}  // namespace tv::arith::detail
