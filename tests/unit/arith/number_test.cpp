// The Number format, its conversions, the calculation stack and the settings.
#include "arith/kernels.h"
#include "arith/num_support.h"

namespace tvtest {
namespace {

using namespace tv::arith;
using tv::Err;

class Numbers : public ArithTest {};

TEST_F(Numbers, SettingsAndDerivedValues) {
  struct Case {
    uint16_t p, d;
  };
  // The digits expected here are the whole decimal digits that 16 * P bits can hold: for P = 4, 64
  // * 0.30103 = 19.27 gives 19.
  for (auto c : {Case{2, 9}, Case{3, 14}, Case{4, 19}, Case{5, 24}}) {
    set_point(c.p);
    EXPECT_EQ(g_set.frac_digits, c.d);
    EXPECT_EQ(g_set.two_p, 2 * c.p);
    EXPECT_EQ(g_set.school_digits, 2 * c.p);
  }
  set_word(100);
  EXPECT_EQ(g_set.word_plus1, 101);
  // (101 + 7) / 8 = 13 in integer division, so 13 units of 8 words cover the 101 words.
  EXPECT_EQ(g_set.long_units, 13);
  default_settings();
  EXPECT_EQ(g_set.point, 4);
  EXPECT_EQ(g_set.word, 540);
  EXPECT_EQ(g_set.long_units, 68);  // (541 + 7) / 8 units hold 541 words
  set_school(true);
  EXPECT_TRUE(g_set.school);
  // School mode moves P from 4 to 5, and the digit count follows as 2 * 5 = 10.
  EXPECT_EQ(g_set.point, 5);
  EXPECT_EQ(g_set.school_digits, 10);
  set_school(false);
  EXPECT_FALSE(g_set.school);
  EXPECT_EQ(g_set.point, 4);
}

TEST_F(Numbers, StackCapacityFollowsTheProgramEnd) {
  // With the empty program 50 entries fit.
  int n = 0;
  while (!error_of([&] { push(); })) ++n;
  EXPECT_EQ(n, 50);
  EXPECT_EQ(error_of([&] { push(); }), Err::CalcStackFull);
  // A program ending at the text area limit leaves 14.
  calc_reset();
  // The stack and the program share the memory between them, so moving the program end up by hand
  // leaves less room for entries.
  tv::text::g_prog.end = tv::kTextAreaEnd;
  n = 0;
  while (!error_of([&] { push(); })) ++n;
  EXPECT_EQ(n, 14);
  // Every entry begins at least one entry above the program end.
  EXPECT_GE(g_top, tv::kTextAreaEnd + tv::kEntryBytes);
  // Scratch entries follow the same limit.
  calc_reset();
  tv::text::new_program();
  for (int i = 0; i < 44; ++i) push();
  // With 44 of 50 entries in use, six are left. The call only checks for room: the push after it
  // still succeeds and five more can then be reserved.
  EXPECT_FALSE(error_of([&] { reserve_scratch(6); }));
  push();
  EXPECT_EQ(error_of([&] { reserve_scratch(6); }), Err::CalcStackFull);
  EXPECT_FALSE(error_of([&] { reserve_scratch(5); }));
}

TEST_F(Numbers, PopAndDrop) {
  EXPECT_EQ(error_of([&] { pop_right(); }), Err::Internal);
  push();
  // pop_right needs a left and a right operand, so a single entry is refused just like an empty
  // stack.
  EXPECT_EQ(error_of([&] { pop_right(); }), Err::Internal);
  Addr left = top_addr();
  Addr r = push();
  EXPECT_EQ(pop_right(), r);
  EXPECT_EQ(top_addr(), left);
  drop();
  EXPECT_EQ(g_top, tv::kRemSlot);
  drop();  // dropping from the empty stack stays empty
  EXPECT_EQ(g_top, tv::kRemSlot);
}

TEST_F(Numbers, IntegerToReal) {
  Addr a = push();
  put(a, Z(-3));
  int_to_real(a);
  EXPECT_EQ(hdr(a), 0x8000 | kReal | 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tv::rd16(a + 2 + 2 * uint32_t(i)), 0);
  // Word 4, the first above the P = 4 fraction words, lies at a + 2 + 2 * 4 = a + 10.
  EXPECT_EQ(tv::rd16(a + 10), 3);
  set_zero(a);
  int_to_real(a);  // zero stays zero
  EXPECT_EQ(hdr(a), 0);
  Rng rng;
  put(a, rng.of_words(536));
  int_to_real(a);
  EXPECT_EQ(len_of(hdr(a)), 540);
  put(a, rng.of_words(537));
  EXPECT_EQ(error_of([&] { int_to_real(a); }), Err::TooLarge);
}

TEST_F(Numbers, MakeRationalAndComplexCollapse) {
  Addr dst = push();
  Addr n = below_top(1), d = below_top(2);
  put(n, Z(-2));
  put(d, Z(1));
  make_rational(dst, n, d);
  EXPECT_EQ(get(dst).str(), "-2");
  put(d, Z(3));
  make_rational(dst, n, d);
  // -2/3 is stored as two Numbers in a row, each a header and one word, so the payload is 4 words
  // and the denominator's header lies at dst + 2 + 4.
  EXPECT_EQ(hdr(dst), kRational | 4);
  EXPECT_EQ(hdr(dst + 2), 0x8001);
  EXPECT_EQ(hdr(dst + 6), 1);
  Rng rng;
  put(n, rng.of_words(300));
  put(d, rng.of_words(239));  // 301 + 240 = 541 words
  EXPECT_EQ(error_of([&] { make_rational(dst, n, d); }), Err::TooLarge);
  // The limit counts both inner headers: 301 + 239 = 540 words just fit.
  put(d, rng.of_words(238));
  EXPECT_FALSE(error_of([&] { make_rational(dst, n, d); }));
  // Complex: a zero imaginary part leaves the real part alone.
  put(n, Z(2));
  set_zero(d);
  make_complex(dst, n, d);
  EXPECT_EQ(get(dst).str(), "2");
  set_zero(n);
  put(d, Z(1));
  make_complex(dst, n, d);  // #i: header 0x2003, payload 0, 1, 1
  EXPECT_EQ(hdr(dst), 0x2003);
  EXPECT_EQ(tv::rd16(dst + 2), 0);
  EXPECT_EQ(tv::rd16(dst + 4), 1);
  EXPECT_EQ(tv::rd16(dst + 6), 1);
}

TEST_F(Numbers, SmallInteger) {
  struct Case {
    long v;
    uint16_t value;
    bool flag;
  };
  Addr a = push();
  for (auto c : {Case{0, 0, false}, Case{1, 1, false}, Case{65535, 65535, false},
                 Case{65536, 0, true}, Case{-5, 5, true}}) {
    put(a, Z(c.v));
    Small s = small_int(a);
    EXPECT_EQ(s.flag, c.flag) << c.v;
    // For -5 the magnitude is still returned beside the flag. For 65536 only the flag is checked,
    // since the value does not fit 16 bits.
    if (!c.flag || c.v < 0) {
      EXPECT_EQ(s.value, c.value) << c.v;
    }
  }
  put(a, Z(3), kReal);
  EXPECT_TRUE(small_int(a).flag);
}

TEST_F(Numbers, NegateEveryType) {
  Addr a = push();
  set_zero(a);
  negate(a);
  EXPECT_EQ(hdr(a), 0);  // no negative zero
  put(a, Z(5), kReal);
  negate(a);
  EXPECT_EQ(hdr(a), 0x8000 | kReal | 1);
  // 3 - 4i -> -3 + 4i; 0 + i -> 0 - i.
  Addr re = below_top(1), im = below_top(2);
  put(re, Z(3));
  put(im, Z(-4));
  make_complex(a, re, im);
  negate(a);
  EXPECT_EQ(get(a + 2).str(), "-3");
  // next_of steps over the real part to the imaginary part, whose place depends on the length of
  // the real part.
  EXPECT_EQ(get(next_of(a + 2)).str(), "4");
  set_zero(re);
  put(im, Z(1));
  make_complex(a, re, im);
  negate(a);
  EXPECT_EQ(hdr(a + 2), 0);
  // A zero real part is a header alone, so the imaginary part begins at a + 4.
  EXPECT_EQ(get(a + 4).str(), "-1");
  // Rational: the numerator's sign.
  put(re, Z(1));
  put(im, Z(3));
  make_rational(a, re, im);
  negate(a);
  EXPECT_EQ(get(a + 2).str(), "-1");
  EXPECT_EQ(get(a + 6).str(), "3");
  // Modular polynomial 3X + 0 under 7 -> 4X.
  tv::wr16(a, kModPoly | 3);
  tv::wr16(a + 2, 7);
  tv::wr16(a + 4, 0);
  tv::wr16(a + 6, 3);
  // A nonzero coefficient c becomes 7 - c, so 3 turns into 4. A zero coefficient must stay 0 and
  // not become 7, which would be outside the range 0 to 6.
  negate(a);
  EXPECT_EQ(tv::rd16(a + 4), 0);
  EXPECT_EQ(tv::rd16(a + 6), 4);
  // Polynomial X: coefficients 0 and 1 -> 0 and -1.
  const uint16_t x[] = {kPoly | 4, 2, 0, 1, 1};
  for (int i = 0; i < 5; ++i) tv::wr16(a + 2 * uint32_t(i), x[i]);
  negate(a);
  // Coefficient 0 takes only its header at a + 4, so the header of coefficient 1 is at a + 6 and
  // receives the sign bit.
  EXPECT_EQ(tv::rd16(a + 6), 0x8001);
  // Strings and packed values cannot be negated.
  tv::wr16(a, kString | 1);
  EXPECT_EQ(error_of([&] { negate(a); }), Err::BadParam);
  tv::wr16(a, kPacked | 1);
  EXPECT_EQ(error_of([&] { negate(a); }), Err::BadParam);
}

TEST_F(Numbers, RationalToReal) {
  Addr a = push();
  Addr n = below_top(1), d = below_top(2);
  put(n, Z(-1));
  put(d, Z(3));
  make_rational(a, n, d);
  // A nonzero header is planted so that the later check shows the conversion leaving the remainder
  // slot at zero.
  tv::wr16(rem_slot(), 1);
  rational_to_real(a);
  Z want;
  mpz_ui_pow_ui(want.v, 65536, 4);
  // The division is done on the positive value and the sign set afterwards, which rounds -1/3
  // toward zero.
  mpz_tdiv_q_ui(want.v, want.v, 3);
  mpz_neg(want.v, want.v);
  EXPECT_EQ(get(a).str(), want.str());
  EXPECT_EQ(hdr(a) & kReal, kReal);
  EXPECT_EQ(hdr(rem_slot()), 0);
  put(a, Z(7));
  to_real(a);
  EXPECT_EQ(hdr(a), kReal | 5);
  tv::wr16(a, kString);
  EXPECT_EQ(error_of([&] { to_real(a); }), Err::BadParam);
}

}  // namespace
}  // namespace tvtest
