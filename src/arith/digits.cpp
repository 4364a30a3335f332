// Digit text to integer. The value is built in 32-bit limbs, nine digits at a
// time (N = N * 10^r + chunk), so a literal of k digits costs about k^2 / 80
// limb steps; the result and the overflow condition are those of taking one
// digit at a time (the value of a prefix never exceeds the final value).
#include "arith/digits.h"

#include "core/error.h"
#include "core/machine.h"

namespace tv::arith {

namespace {

constexpr int kMaxWords = 540;
constexpr int kMaxLimbs = kMaxWords / 2;

constexpr uint32_t kPow10[10] = {1,      10,      100,      1000,      10000,
                                 100000, 1000000, 10000000, 100000000, 1000000000};

inline bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

uint16_t digits_to_integer(uint16_t text, uint16_t dst, bool leading_one) {
  uint32_t limb[kMaxLimbs + 1];
  int n = 0;  // limbs in use; the top one is nonzero
  if (leading_one) limb[n++] = 1;
  uint16_t p = text;
  while (is_digit(ds8(p))) {
    uint32_t chunk = 0;
    int r = 0;
    while (r < 9 && is_digit(ds8(p))) {
      chunk = chunk * 10 + uint32_t(ds8(p) - '0');
      ++r;
      ++p;
    }
    uint64_t carry = chunk;
    const uint64_t m = kPow10[r];
    for (int i = 0; i < n; ++i) {
      uint64_t t = uint64_t(limb[i]) * m + carry;
      limb[i] = uint32_t(t);
      carry = t >> 32;
    }
    if (carry) {
      if (n == kMaxLimbs) raise(Err::TooLarge);
      limb[n++] = uint32_t(carry);
    }
  }
  int words = 2 * n;
  if (n && (limb[n - 1] >> 16) == 0) --words;
  ds16(dst, uint16_t(words));
  uint16_t w = uint16_t(dst + 2);
  for (int i = 0; i < words; ++i, w = uint16_t(w + 2)) {
    uint32_t l = limb[i / 2];
    ds16(w, uint16_t(i & 1 ? l >> 16 : l));
  }
  return p;
}

}  // namespace tv::arith
