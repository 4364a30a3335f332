// Digit text to integer, against GMP.
#include <gmp.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "arith/digits.h"
#include "text/text_util.h"

namespace {

constexpr uint16_t kText = tv::kProgArea;  // digit text, up to a few thousand bytes
constexpr uint16_t kDst = 0x4000;          // the Number

// Puts the digits followed by a non-digit and converts them.
uint16_t convert(const std::string& digits, bool leading_one = false) {
  for (size_t i = 0; i < digits.size(); ++i) tv::ds8(uint16_t(kText + i), uint8_t(digits[i]));
  tv::ds8(uint16_t(kText + digits.size()), ';');
  return tv::arith::digits_to_integer(kText, kDst, leading_one);
}

// The Number at kDst as header word and payload words.
std::vector<uint16_t> number() {
  std::vector<uint16_t> w{tv::ds16(kDst)};
  for (int i = 0; i < (w[0] & 0x3FF); ++i) w.push_back(tv::ds16(uint16_t(kDst + 2 + 2 * i)));
  return w;
}

// The same from GMP: payload length, then the words least significant first.
std::vector<uint16_t> expected(const std::string& digits) {
  mpz_t z;
  mpz_init_set_str(z, digits.c_str(), 10);
  size_t n = 0;
  std::vector<uint16_t> w(mpz_sizeinbase(z, 2) / 16 + 2);
  mpz_export(w.data() + 1, &n, -1, 2, 0, 0, z);
  mpz_clear(z);
  w.resize(n + 1);
  w[0] = uint16_t(n);
  return w;
}

std::string pow2_minus(unsigned bits, int minus) {
  mpz_t z;
  mpz_init(z);
  mpz_ui_pow_ui(z, 2, bits);
  if (minus > 0) mpz_sub_ui(z, z, unsigned(minus));
  if (minus < 0) mpz_add_ui(z, z, unsigned(-minus));
  char* s = mpz_get_str(nullptr, 10, z);
  std::string r = s;
  void (*freefunc)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &freefunc);
  freefunc(s, r.size() + 1);
  mpz_clear(z);
  return r;
}

TEST(DigitsToInteger, SmallValues) {
  for (const char* d : {"0", "000", "1", "9", "65535", "65536", "4294967295", "4294967296", "999999999",
                        "1000000000", "0001000000000", "18446744073709551616"}) {
    SCOPED_TRACE(d);
    EXPECT_EQ(convert(d), kText + std::string(d).size());
    EXPECT_EQ(number(), expected(d));
  }
}

TEST(DigitsToInteger, EmptyRunIsZero) {
  EXPECT_EQ(convert(""), kText);
  EXPECT_EQ(number(), (std::vector<uint16_t>{0}));
  EXPECT_EQ(convert("", true), kText);
  EXPECT_EQ(number(), (std::vector<uint16_t>{1, 1}));
}

TEST(DigitsToInteger, RandomLongStrings) {
  std::mt19937 rng(12345);
  for (int iter = 0; iter < 300; ++iter) {
    size_t len = 1 + rng() % 2600;
    std::string d;
    for (size_t i = 0; i < len; ++i) d.push_back(char('0' + rng() % 10));
    if (iter % 7 == 0) d.replace(0, std::min<size_t>(len, rng() % 40), rng() % 40, '0');
    SCOPED_TRACE(d.size());
    bool one = iter % 3 == 0;
    EXPECT_EQ(convert(d, one), kText + d.size());
    EXPECT_EQ(number(), expected(one ? "1" + d : d));
  }
}

// 540 payload words hold values below 2^8640.
TEST(DigitsToInteger, LengthLimit) {
  const std::string max = pow2_minus(8640, 1);
  EXPECT_EQ(convert(max), kText + max.size());
  std::vector<uint16_t> w = number();
  ASSERT_EQ(w[0], 540);
  EXPECT_EQ(w, expected(max));

  const int too_large = int(tv::Err::TooLarge);
  EXPECT_EQ(tt::error_of([&] { convert(max + "0"); }), too_large);
  EXPECT_EQ(tt::error_of([&] { convert(pow2_minus(8640, 0)); }), too_large);
  EXPECT_EQ(tt::error_of([&] { convert("0000" + pow2_minus(8640, -12345)); }), too_large);
  EXPECT_EQ(tt::error_of([&] { convert(std::string(3000, '9')); }), too_large);

  // With the leading 1: 2^8640 has 2601 digits and begins with 7, so 1 and
  // any 2600 digits fit, while 1 and 2601 zeros do not.
  ASSERT_EQ(pow2_minus(8640, 0).substr(0, 1), "7");
  const std::string nines(2600, '9');
  EXPECT_EQ(convert(nines, true), kText + nines.size());
  EXPECT_EQ(number(), expected("1" + nines));
  EXPECT_EQ(tt::error_of([&] { convert(std::string(2601, '0'), true); }), too_large);
}

}  // namespace
