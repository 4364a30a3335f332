// Digit text to integer: the digit run is collected and converted by GMP's
// mpn_set_str (through mpn::from_decimal); the value and the overflow
// condition are those of taking one digit at a time.
#include "arith/digits.h"

#include "arith/limbs.h"
#include "core/error.h"
#include "core/machine.h"

namespace tv::arith {

namespace {

// 65536^540 (kMaxWords) lies between 10^2600 and 10^2601: a value of more significant
// digits than this is too large whatever they are.
constexpr int kMaxDigits = 2601;

inline bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

uint16_t digits_to_integer(uint16_t text, uint16_t dst, bool leading_one) {
  static unsigned char digits[kMaxDigits + 2];
  static mpn::limb value[kMaxDigits / 19 + 4];
  int n = 0;
  if (leading_one) digits[n++] = 1;
  uint16_t p = text;
  for (; is_digit(ds8(p)); p = uint16_t(p + 1)) {
    unsigned char d = uint8_t(ds8(p) - '0');
    if (n == 0 && d == 0) continue;  // leading zeros
    if (n == kMaxDigits) raise(Err::TooLarge);
    digits[n++] = d;
  }
  int ln = mpn::from_decimal(value, digits, n);
  int words = detail::words_of(value, ln);
  if (words > kMaxWords) raise(Err::TooLarge);
  ds16(dst, uint16_t(words));
  uint16_t w = uint16_t(dst + 2);
  for (int i = 0; i < words; ++i, w = uint16_t(w + 2)) ds16(w, uint16_t(value[i / 4] >> (16 * (i % 4))));
  return p;
}

}  // namespace tv::arith
