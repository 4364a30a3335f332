// Decimal conversion: the print and string forms of every type byte for
// byte, the digit rules of reals, the using form, hex$( and alen(, and the
// conversion of long integers against GMP.
#include "arith/decimal.h"

#include <cstring>
#include <string>

#include "arith/kernels.h"
#include "arith/mpn.h"
#include "arith/rpn.h"

namespace tvtest {
namespace {

using namespace tv::arith;
using tv::arith::g_using;

std::string g_printed;
void collect(uint8_t c) { g_printed += char(c); }

// Print form of the result of a postfix program.
std::string printed(const std::string& prog) {
  calc_reset();
  rpn(prog);
  g_printed.clear();
  tv::arith::print_form(top_addr(), collect);
  return g_printed;
}

std::string printed_top() {
  g_printed.clear();
  tv::arith::print_form(top_addr(), collect);
  return g_printed;
}

class Decimal : public ArithTest {
 protected:
  void SetUp() override {
    ArithTest::SetUp();
    tv::arith::reset_out_chars();
    g_using = {};
  }
  void TearDown() override { g_using = {}; }
};

struct Case {
  const char* prog;
  const char* print;
  const char* str;
};

TEST_F(Decimal, PrintAndStringForms) {
  const Case cases[] = {
      {"5", " 5 ", " 5"},
      {"-5", "-5 ", "-5"},
      {"0", " 0 ", " 0"},
      {"10000", " 10000 ", " 10000"},
      {"100000001", " 100000001 ", " 100000001"},
      {"1 3 //", " 1//3 ", " 1//3"},
      {"-1 3 //", "-1//3 ", "-1//3"},
      {"3 4 i +", " 3+4#i ", " 3+4#i"},
      {"3 1 i -", " 3-#i ", " 3-#i"},
      {"1 i", " 0+#i ", " 0+#i"},
      {"-1 i", " 0-#i ", " 0-#i"},
      {"1 pack1", "( 1 )", "( 1)"},
      {"1 2 pack2", "( 1 , 2 )", "( 1, 2)"},
      {"pack0", "()", "()"},
      {"\"ab\" 1 pack2", "(ab, 1 )", "(ab, 1)"},
      {"1 2 pack2 3 pack2", "(( 1 , 2 ), 3 )", "(( 1, 2), 3)"},
      {"\"ab\"", "ab", "ab"},
      {"7", " 7 ", " 7"},
      {"-7", "-7 ", "-7"},
      // reals with P = 4
      {"2 1 /", " 2.0 ", " 2.0"},
      {"0.5", " 0.5 ", " 0.5"},
      {"1 3 /", " 0.3333333333333333333 ", " 0.3333333333333333333"},
      {"2 3 /", " 0.6666666666666666666 ", " 0.6666666666666666666"},
      {"0.1", " 0.1 ", " 0.1"},
      {"-0.25", "-0.25 ", "-0.25"},
      {"1 3 / 3 *", " 1.0 ", " 1.0"},
      {"9 1 3 / 3 * +", " 10.0 ", " 10.0"},
      {"2.5 1.5 i +", " 2.5+1.5#i ", " 2.5+1.5#i"},
      {"1 3 / i", " 0+0.3333333333333333333#i ", " 0+0.3333333333333333333#i"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printed(c.prog), c.print) << c.prog;
    EXPECT_EQ(eval(c.prog), c.str) << c.prog;
  }
}

TEST_F(Decimal, FractionDigitsFollowPointAndSchoolMode) {
  struct P {
    uint16_t p;
    int digits;
  };
  for (auto c : {P{2, 9}, P{3, 14}, P{4, 19}, P{5, 24}}) {
    set_point(c.p);
    EXPECT_EQ(eval("1 3 /"), " 0." + std::string(size_t(c.digits), '3')) << c.p;
  }
  set_school(true);
  EXPECT_EQ(eval("1 3 /"), " 0.3333333333");
  EXPECT_EQ(eval("2 3 /"), " 0.6666666666");  // cut, not rounded
  set_school(false);
  EXPECT_EQ(eval("1 3 /"), " 0." + std::string(19, '3'));
}

TEST_F(Decimal, RoundingRuleOf9999) {
  // A fraction whose shown digits end in 9999 rounds up, carrying into the
  // integer part; otherwise digits are cut.
  Addr a = push();
  Z m;
  mpz_ui_pow_ui(m.v, 65536, 4);
  mpz_sub_ui(m.v, m.v, 1);  // just below 1
  put(a, m, kReal);
  EXPECT_EQ(top_text(), " 1.0");
  Z n(99);
  Z scale;
  mpz_ui_pow_ui(scale.v, 65536, 4);
  mpz_mul(n.v, n.v, scale.v);
  mpz_add(n.v, n.v, m.v);  // 99.99999...
  put(a, n, kReal);
  EXPECT_EQ(top_text(), " 100.0");
  // 0.12345678999 with fewer nines is cut, not rounded.
  calc_reset();
  rpn("0.123456789999999");
  EXPECT_EQ(top_text(), " 0.123456789999999");
  calc_reset();
  rpn("0.1234567899989999999");  // ends in 9999: rounds the last digit
  std::string t = top_text();
  EXPECT_EQ(t.substr(0, 12), " 0.123456789");
}

TEST_F(Decimal, RealDigitsAgainstGmp) {
  // Digits of random reals: integer part exact, fraction floor(f 10^E / 2^16P)
  // with the 9999 rule.
  Rng rng;
  for (int p : {1, 2, 3, 4, 5, 7, 30, 100, 201, 500}) {
    set_point(uint16_t(p));
    for (int it = 0; it < 40; ++it) {
      int words = p + int(rng.g() % 40);
      Z m = rng.of_words(words);
      if (it % 8 == 1 || it % 8 == 2) {
        // A fraction of all ones (nines to the end, the rounding carries
        // into the integer part) or of one low bit (long runs of zeros).
        Z frac, scale;
        mpz_ui_pow_ui(scale.v, 2, mp_bitcnt_t(16 * p));
        mpz_tdiv_q(m.v, m.v, scale.v);
        mpz_mul(m.v, m.v, scale.v);
        if (it % 8 == 1)
          mpz_sub_ui(frac.v, scale.v, 1);
        else
          mpz_setbit(frac.v, mp_bitcnt_t(rng.g() % 40));
        mpz_add(m.v, m.v, frac.v);
      }
      calc_reset();
      put(push(), m, kReal);
      std::string got = printed_top();  // the print form: no string length limit
      ASSERT_FALSE(got.empty());
      got.pop_back();                   // its terminating space
      Z ip, fp, scale;
      mpz_ui_pow_ui(scale.v, 2, mp_bitcnt_t(16 * p));
      mpz_tdiv_qr(ip.v, fp.v, m.v, scale.v);
      int e = g_set.frac_digits;
      Z f, ten;
      mpz_ui_pow_ui(ten.v, 10, unsigned(e));
      mpz_mul(f.v, fp.v, ten.v);
      mpz_tdiv_q(f.v, f.v, scale.v);
      std::string fd = f.str();
      fd = std::string(size_t(e) - fd.size(), '0') + fd;
      if (mpz_sgn(fp.v) != 0 && fd.substr(fd.size() - 4) == "9999") {
        mpz_add_ui(f.v, f.v, 1);
        if (mpz_cmp(f.v, ten.v) == 0) {
          mpz_set_ui(f.v, 0);
          mpz_add_ui(ip.v, ip.v, 1);
        }
        fd = f.str();
        fd = std::string(size_t(e) - fd.size(), '0') + fd;
      }
      if (mpz_sgn(fp.v) == 0) fd = "0";
      while (fd.size() > 1 && fd.back() == '0') fd.pop_back();
      EXPECT_EQ(got, " " + ip.str() + "." + fd) << p << " " << words;
    }
  }
}

TEST_F(Decimal, LongIntegersAgainstGmp) {
  Rng rng;
  for (int words : {1, 2, 3, 12, 13, 40, 135, 269, 270, 271, 539, 540}) {
    for (bool neg : {false, true}) {
      Z z = rng.of_words(words, neg);
      calc_reset();
      put(push(), z);
      std::string want = (neg ? "" : " ") + z.str();
      EXPECT_EQ(printed_top(), want + " ") << words;
      int end = tv::arith::digits_of(top_addr());
      EXPECT_EQ(end, int(want.size()));
      EXPECT_EQ(tv::rd8(tv::arith::kConvBuf + uint32_t(end)), 0);
    }
  }
}

TEST_F(Decimal, UsingForm) {
  struct U {
    bool has_m;
    uint16_t m, n;
    const char* prog;
    const char* want;
  };
  const U cases[] = {
      {true, 6, 2, "3.14159", "     3.14"},
      {true, 3, 1, "99.96", " ?-.-"},
      {true, 3, 0, "12345", " ?-"},
      {true, 3, 0, "12", " 12"},
      {true, 5, 0, "-12", "  -12"},
      {true, 5, 2, "7", "    7.00"},
      {true, 5, 3, "0.5", "    0.500"},
      {true, 5, 1, "9.96", "   10.0"},
      {true, 3, 1, "9.96", " 10.0"},
      {true, 2, 1, "9.96", " ?.-"},
      {false, 0, 1, "99.96", " 100.0"},
      {false, 0, 0, "3.99", " 3"},
      {true, 4, 2, "1 3 //", "   1.00//   3.00"},
      {true, 2, 0, "2", " 2"},
  };
  for (const auto& c : cases) {
    g_using = {true, c.has_m, c.m, c.n};
    EXPECT_EQ(printed(c.prog), c.want) << c.prog << " m=" << c.m << " n=" << c.n;
  }
}

TEST_F(Decimal, PolynomialLayouts) {
  // 2X^2 - X + 3
  Addr a = push();
  const uint16_t p1[] = {kPoly | 8, 3, 1, 3, 0x8001, 1, 1, 2};
  for (int i = 0; i < 8; ++i) tv::wr16(a + 2 * uint32_t(i), p1[i]);
  EXPECT_EQ(top_text(), " 2*X^2 - X + 3");
  g_printed.clear();
  tv::arith::print_form(a, collect);
  EXPECT_EQ(g_printed, " 2*X^2 - X + 3 ");
  // (1//2) X^3: coefficients 0, 0, 0 and the rational 1//2.
  const uint16_t p2[] = {kPoly | 9, 4, 0, 0, 0, kRational | 4, 1, 1, 1, 2};
  for (int i = 0; i < 10; ++i) tv::wr16(a + 2 * uint32_t(i), p2[i]);
  EXPECT_EQ(top_text(), " (1//2)*X^3");
  // -X^2 - (1//2)X + (-3): a negative rational and constant.
  const uint16_t p3[] = {kPoly | 10, 3, 0x8001, 3, kRational | 4, 0x8001, 1, 1, 2, 0x8001, 1};
  for (int i = 0; i < 11; ++i) tv::wr16(a + 2 * uint32_t(i), p3[i]);
  EXPECT_EQ(top_text(), " -X^2 - (1//2)*X - 3");
  // Modular: 3X^2 + X + 5 under 7; the string form ends with the terminator.
  const uint16_t m1[] = {kModPoly | 4, 7, 5, 1, 3};
  for (int i = 0; i < 5; ++i) tv::wr16(a + 2 * uint32_t(i), m1[i]);
  EXPECT_EQ(top_text(), " 3*X^2 + X + 5 ");
  const uint16_t m2[] = {kModPoly | 3, 7, 0, 1};
  for (int i = 0; i < 4; ++i) tv::wr16(a + 2 * uint32_t(i), m2[i]);
  EXPECT_EQ(top_text(), " X ");
}

TEST_F(Decimal, HexAndAlen) {
  struct H {
    const char* prog;
    const char* want;
  };
  const H hex[] = {{"0", "00"},      {"-1", "0001"},  {"255", "00FF"},
                   {"65536", "00010000"}, {"\"AB\"", "4142"}, {"\"A\"", "41"},
                   {"0.5", "8000000000000000"}, {"1 3 //", "0100010001000300"}};
  for (const auto& c : hex) {
    calc_reset();
    rpn(c.prog);
    tv::arith::hex_top();
    uint16_t h = hdr(top_addr());
    std::string s;
    for (int i = 0; i < 2 * len_of(h) - ((h & 0x8000) ? 1 : 0); ++i) s += char(tv::rd8(top_addr() + 2 + uint32_t(i)));
    EXPECT_EQ(s, c.want) << c.prog;
  }
  const H alen[] = {{"0", "1"}, {"9999", "4"}, {"10000", "5"}, {"-65536", "5"}, {"123.75", "3"},
                    {"0.5", "1"}};
  for (const auto& c : alen) {
    calc_reset();
    rpn(c.prog);
    tv::arith::alen_top();
    EXPECT_EQ(get(top_addr()).str(), c.want) << c.prog;
  }
  calc_reset();
  rpn("1 2 //");
  EXPECT_EQ(error_of([] { tv::arith::alen_top(); }), tv::Err::BadParam);
  // hex$( of more than 270 words exceeds 540 words.
  Rng rng;
  calc_reset();
  put(push(), rng.of_words(270));
  EXPECT_FALSE(error_of([] { tv::arith::hex_top(); }));
  calc_reset();
  put(push(), rng.of_words(271));
  EXPECT_EQ(error_of([] { tv::arith::hex_top(); }), tv::Err::TooLarge);
}

TEST_F(Decimal, StringFormLimit) {
  // A packed value whose string form passes 1080 characters.
  Rng rng;
  calc_reset();
  Z z = rng.of_words(100);  // about 482 digits each
  put(push(), z);
  put(push(), z);
  pack(2);
  EXPECT_FALSE(error_of([] { tv::arith::str_top(); }));
  calc_reset();
  put(push(), z);
  put(push(), z);
  put(push(), z);
  pack(3);
  EXPECT_EQ(error_of([] { tv::arith::str_top(); }), tv::Err::TooLarge);
}

// The limb conversion against GMP at the edges of its pieces: values just
// below and at powers of ten (groups of 19 digits that are all nines or all
// zeros), lengths either side of the 19-digit groups and of the pieces that
// are split by powers of ten, and fixed widths with leading zeros.
TEST_F(Decimal, LimbConversionAtPieceEdgesAgainstGmp) {
  Rng rng;
  static mpn::limb x[4 * mpn::kMaxLimbs + 4];
  static char text[20 * 4 * mpn::kMaxLimbs + 64];
  auto check = [&](const Z& z, const std::string& what) {
    size_t n = 0;
    mpz_export(x, &n, -1, sizeof(mpn::limb), 0, 0, z.v);
    const std::string want = z.str();
    int len = mpn::to_decimal(text, x, int(n));
    ASSERT_EQ(std::string(text, size_t(len)), want) << what;
    for (int extra : {0, 1, 18, 19, 20, 37}) {
      const int width = int(want.size()) + extra;
      std::memset(text, 'x', size_t(width) + 2);
      mpn::to_decimal_fixed(text, x, int(n), width);
      ASSERT_EQ(std::string(text, size_t(width)), std::string(size_t(extra), '0') + want) << what << " " << extra;
      ASSERT_EQ(text[width], 'x') << what;
    }
  };
  for (int k : {1, 18, 19, 20, 37, 38, 39, 57, 189, 190, 191, 192, 208, 304, 380, 608, 1014, 1216, 1217, 2432, 2601,
                5000, 10000}) {
    Z p10, z;
    mpz_ui_pow_ui(p10.v, 10, unsigned(k));
    check(p10, "10^" + std::to_string(k));
    mpz_sub_ui(z.v, p10.v, 1);
    check(z, "10^" + std::to_string(k) + "-1");
    mpz_add_ui(z.v, p10.v, 1);
    check(z, "10^" + std::to_string(k) + "+1");
    // A random head over 19-digit groups of zeros, and over groups of nines.
    Z head = rng.of_words(1 + k / 40), t;
    mpz_mul(t.v, head.v, p10.v);
    check(t, "head 0s " + std::to_string(k));
    mpz_add(t.v, t.v, p10.v);
    mpz_sub_ui(t.v, t.v, 1);
    check(t, "head 9s " + std::to_string(k));
  }
  for (int limbs = 1; limbs <= 64; ++limbs)
    for (int it = 0; it < 6; ++it) check(rng.of_words(4 * limbs - (it % 4)), "limbs " + std::to_string(limbs));
  for (int words : {500, 540, 1079, 1080})
    for (int it = 0; it < 4; ++it) check(rng.of_words(words), "words " + std::to_string(words));
}

// The digits of a fraction f / 2^bits against GMP's floor(f 10^digits / 2^bits),
// for widths either side of the multiplications' groups of 19 digits.
TEST_F(Decimal, FractionDigitsAgainstGmp) {
  Rng rng;
  static mpn::limb x[mpn::kMaxLimbs + 4];
  static char text[12000];
  for (int bits : {16, 48, 64, 80, 128, 192, 1600, 3216, 8000, 8640}) {
    for (int digits : {1, 4, 18, 19, 20, 38, 39, 100, 963, 2408, 2604}) {
      for (int it = 0; it < 4; ++it) {
        Z f;
        if (it == 0) mpz_urandomb(f.v, rng.st, mp_bitcnt_t(bits));
        if (it == 1) {
          mpz_ui_pow_ui(f.v, 2, mp_bitcnt_t(bits));
          mpz_sub_ui(f.v, f.v, 1);
        }
        if (it == 2) mpz_setbit(f.v, mp_bitcnt_t(rng.g() % uint64_t(bits)));
        if (it == 3) {  // the top bit and a low one: zero limbs between
          mpz_setbit(f.v, mp_bitcnt_t(bits - 1));
          mpz_setbit(f.v, mp_bitcnt_t(rng.g() % 8));
        }
        size_t n = 0;
        mpz_export(x, &n, -1, sizeof(mpn::limb), 0, 0, f.v);
        std::memset(text, 'x', size_t(digits) + 2);
        mpn::fraction_to_decimal(text, x, int(n), bits, digits);
        Z want, ten;
        mpz_ui_pow_ui(ten.v, 10, unsigned(digits));
        mpz_mul(want.v, f.v, ten.v);
        mpz_tdiv_q_2exp(want.v, want.v, mp_bitcnt_t(bits));
        std::string w = want.str();
        w = std::string(size_t(digits) - w.size(), '0') + w;
        ASSERT_EQ(std::string(text, size_t(digits)), w) << bits << " " << digits << " " << it;
        ASSERT_EQ(text[digits], 'x');
      }
    }
  }
}

}  // namespace
}  // namespace tvtest
