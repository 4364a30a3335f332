// The typed operators: every type pair that matters, the normal forms of
// their results, and rational arithmetic against GMP's mpq.
#include "arith/kernels.h"
#include "arith/rpn.h"

namespace tvtest {
namespace {

using namespace tv::arith;

// The tests drive the typed operators over one shared calculation stack, mostly through small
// postfix programs, and check what is left on top as text, as a raw header word or as numbers
// compared with GMP. Operators take their operands from the stack and leave the result there,
// while quotients also write the remainder slot. Because eval resets the stack and rpn does not,
// tests that push values directly call calc_reset where they need a fresh stack.
class Ops : public ArithTest {};

struct Case {
  const char* prog;
  const char* want;  // string form, or "error N"
};

TEST_F(Ops, TypePairsAndNormalForms) {
  // Operands are pushed left first, so "3 1 2 // //" is 3 // (1//2) = 6. A nonnegative number
  // prints with a leading space where the minus sign would stand, which is why " 2" and "-4"
  // differ in form. Strings and packed values print without it.
  const Case cases[] = {
      // rationals
      {"1 3 // 1 6 // +", " 1//2"},
      {"1 2 // 1 2 // +", " 1"},
      {"2 1 2 // *", " 1"},
      {"6 4 //", " 3//2"},
      {"6 -4 //", "-3//2"},
      {"4 2 //", " 2"},
      {"6 3 //", " 2"},
      {"0 5 //", " 0"},
      {"1 2 // 3 +", " 7//2"},
      {"3 1 2 // -", " 5//2"},
      {"1 2 // 1 3 // *", " 1//6"},
      {"2 3 // 3 4 // *", " 1//2"},
      {"4 1 6 // *", " 2//3"},
      {"1 2 // 3 //", " 1//6"},
      {"3 1 2 // //", " 6"},
      {"-3 2 3 // //", "-9//2"},
      {"1 2 // 3 4 // //", " 2//3"},
      {"1 2 // -3 4 // //", "-2//3"},
      {"1 2 // 1 2 // -", " 0"},
      // reals
      {"1 2 /", " 0.5"},
      {"1 2 //", " 1//2"},
      {"1 2 // 1 /", " 0.5"},
      {"6 3 /", " 2.0"},
      {"1.5 1.5 -", " 0"},
      {"1 0.5 +", " 1.5"},
      {"0.5 1 2 // +", " 1.0"},
      {"1 2 // 0.5 *", " 0.25"},
      {"3 0.5 //", " 6.0"},
      // complex
      {"2 3 i + 3 i -", " 2"},
      {"1 2 i + 1 2 i - *", " 5"},
      {"3 4 i + 2 \\", " 1+2#i"},
      {"3 5 i + 2 @", " 1+#i"},
      {"1 i 1 i *", "-1"},
      {"2 i 1 2 // *", " 0+1.0#i"},
      {"3 4 i + 2 /", " 1.5+2.0#i"},
      {"1 1 i + 1 1 i - /", " 0+1.0#i"},
      {"1 2 i + 1 2 // +", " 1.5+2#i"},
      {"1 1 i + 3 ^", "-2+2#i"},
      {"1 i -1 ^", " 0-1.0#i"},
      // quotient and remainder
      {"-7 2 \\", "-4"},
      {"-7 2 @", " 1"},
      {"-7 -2 \\", " 4"},
      {"7 -2 \\", "-3"},
      {"-3 5 \\", "-1"},
      {"-3 5 @", " 2"},
      {"7 0 \\", "error 14"},
      {"7.5 2 \\", "error 17"},
      {"7 1 2 // @", "error 17"},
      // powers
      {"2 -3 ^", " 1//8"},
      {"-2 -3 ^", "-1//8"},
      {"0 -1 ^", " 0"},
      {"0 0 ^", " 1"},
      {"0.5 0 ^", " 1"},
      {"2 1 2 // ^", "error 17"},
      {"2 10 ^", " 1024"},
      {"1 2 // 3 ^", " 1//8"},
      {"-2 3 // 2 ^", " 4//9"},
      {"1.5 2 ^", " 2.25"},
      {"2 1 ^", " 2"},
      {"2 8704 ^", "error 6"},
      // division by zero
      {"1 0 //", "error 14"},
      {"1 2 // 0 //", "error 14"},
      {"1 0 /", "error 14"},
      {"1 i 0 /", "error 14"},
      // strings and packed values
      {"\"ab\" \"cd\" +", "abcd"},
      {"\"a\" \"bc\" +", "abc"},
      {"\"ab\" \"cd\" -", "error 17"},
      {"\"ab\" 1 +", "error 17"},
      {"1 \"ab\" *", "error 17"},
      {"1 2 pack2 3 +", "( 1, 2, 3)"},
      {"1 pack1 2 3 pack2 +", "( 1, 2, 3)"},
      {"pack0 \"x\" +", "(x)"},
      {"1 pack1 2 -", "error 17"},
  };
  for (const auto& c : cases) EXPECT_EQ(eval(c.prog), c.want) << c.prog;
}

TEST_F(Ops, RemainderSlot) {
  rpn("3 4 i + 2 \\");
  // Both parts are divided separately: 3 = 1*2 + 1 and 4 = 2*2 + 0.
  EXPECT_EQ(get(rem_slot()).str(), "1");  // 1 + 0i: the real part alone
  rpn("3 5 i + 2 \\");
  // Here 5 = 2*2 + 1 leaves 1 + 1i, which stays complex. Its length is 4 words: a header and one
  // magnitude word for each part.
  EXPECT_EQ(hdr(rem_slot()), kComplex | 4);
  rpn("-7 2 \\");
  // The quotient is rounded to -4, so -7 = -4*2 + 1 and the remainder is not negative.
  EXPECT_EQ(get(rem_slot()).str(), "1");
  rpn("1 3 /");
  EXPECT_EQ(hdr(rem_slot()), 0);  // real division clears it
}

// Text alone cannot show the stored form, so these checks read the header. Zero must be the bare
// header 0, even when it comes from reals or a negation, and a one-word positive integer must have
// header 1.
TEST_F(Ops, ResultHeaders) {
  rpn("1.5 1.5 -");
  EXPECT_EQ(hdr(top_addr()), 0);
  rpn("5 neg 5 +");
  EXPECT_EQ(hdr(top_addr()), 0);
  calc_reset();
  rpn("0 neg");
  EXPECT_EQ(hdr(top_addr()), 0);
  calc_reset();
  rpn("6 3 //");
  EXPECT_EQ(hdr(top_addr()), 1);
  calc_reset();
  rpn("2 3 i + 3 i -");
  EXPECT_EQ(hdr(top_addr()), 1);
  calc_reset();
  rpn("0 i");
  EXPECT_EQ(hdr(top_addr()), 0);
  calc_reset();
  rpn("1.5 i");  // 0 + 1.5i
  EXPECT_EQ(type_of(hdr(top_addr())), kComplex);
  // Two bytes past the complex header lies the header of the real part, which is the exact zero
  // and not a real zero.
  EXPECT_EQ(hdr(top_addr() + 2), 0);
  EXPECT_EQ(top_text(), " 0+1.5#i");
}

TEST_F(Ops, FractionLiterals) {
  // 2.05: the integer 2 plus floor(105 * 65536^P / 100) - 65536^P.
  for (int p : {2, 4, 5, 9}) {
    set_point(uint16_t(p));
    // The cases cover leading zeros, more digits than two fraction words can hold, and no digits
    // at all, which must still give a real.
    for (const char* f : {"05", "1", "0456", "999999999999999999999999", "5", ""}) {
      calc_reset();
      rpn(std::string("2.") + f);
      Z scale, want, fz;
      mpz_ui_pow_ui(scale.v, 65536, unsigned(p));
      // The leading 1 keeps zeros that an integer would lose: "05" becomes 105, divided by 10^2.
      std::string fd = std::string("1") + f;
      mpz_set_str(fz.v, fd.c_str(), 10);
      Z ten;
      mpz_ui_pow_ui(ten.v, 10, fd.size() - 1);
      mpz_mul(want.v, fz.v, scale.v);
      mpz_tdiv_q(want.v, want.v, ten.v);
      // Takes the leading 1 out again. For 2.05 with P = 2, floor(105 * 4294967296 / 100) =
      // 4509715660, less 4294967296 leaves 214748364; adding 2 * 4294967296 gives 8804682956.
      mpz_sub(want.v, want.v, scale.v);
      Z two;
      mpz_mul_ui(two.v, scale.v, 2);
      mpz_add(want.v, want.v, two.v);
      EXPECT_EQ(get(top_addr()).str(), want.str()) << p << " 2." << f;
      // Only the type bits are compared, because the length in the header varies with P.
      EXPECT_EQ(hdr(top_addr()) & kReal, kReal);
    }
  }
  // The texts below are expected with four fraction words, so the 9 left by the loop must be
  // replaced.
  set_point(4);
  EXPECT_EQ(eval(".5"), " 0.5");
  EXPECT_EQ(eval("0.0456"), " 0.0456");
  EXPECT_EQ(eval("0.1"), " 0.1");
  EXPECT_EQ(eval("1."), " 1.0");
  EXPECT_EQ(eval("0."), " 0");
  // The shifted fraction may not pass 540 words.
  calc_reset();
  // The integer part goes below the digits, as op_fraction expects. A power of ten serves as the
  // digits because it is a 1 followed by zeros.
  push_int("0");
  Z big;
  mpz_ui_pow_ui(big.v, 10, 2580);  // 536 words; with P = 4 it reaches 540
  put(push(), big);
  EXPECT_FALSE(error_of([] { op_fraction(); }));
  calc_reset();
  push_int("0");
  // 538 words shifted by P = 4 would need 542, past the limit.
  mpz_ui_pow_ui(big.v, 10, 2590);  // 538 words
  put(push(), big);
  EXPECT_EQ(error_of([] { op_fraction(); }), tv::Err::TooLarge);
}

TEST_F(Ops, ConcatenationLimit) {
  calc_reset();
  push_string(std::string(540, 'a'));
  push_string(std::string(540, 'b'));
  op_add();
  // The length counts words of two characters, so 1080 characters fill exactly 540. One more
  // character would need a 541st word.
  EXPECT_EQ(hdr(top_addr()), kString | 540);
  push_string("c");
  EXPECT_EQ(error_of([] { op_add(); }), tv::Err::TooLarge);
}

TEST_F(Ops, StackFullForScratch) {
  // Rational addition needs four scratch entries below the left operand; a
  // longer program text moves the lower limit up to them.
  const uint16_t left = uint16_t(tv::kRemSlot - tv::kEntryBytes);
  for (int room : {3, 4}) {
    calc_reset();
    rpn("1 3 // 1 6 //");
    // The operands must be built first, since building them uses the stack too. With room 3 the
    // limit lies four entries below the left operand and the addition fails; with room 4 it lies
    // five below and the addition succeeds.
    tv::text::g_prog.end = uint16_t(left - (room + 1) * tv::kEntryBytes);
    auto e = error_of([] { op_add(); });
    if (room == 3)
      EXPECT_EQ(e, tv::Err::CalcStackFull);
    else
      EXPECT_FALSE(e);
    // Starts a new program text so that the artificial end does not outlive this round.
    tv::text::new_program();
  }
}

// Random rationals against mpq for + - * //.
TEST_F(Ops, RationalsAgainstGmp) {
  Rng rng;
  for (int it = 0; it < 300; ++it) {
    int la = 1 + int(rng.g() % 20), lb = 1 + int(rng.g() % 20);
    mpq_t x, y, r;
    mpq_inits(x, y, r, nullptr);
    Z n1 = rng.of_words(la, rng.g() & 1), d1 = rng.of_words(1 + int(rng.g() % 8));
    Z n2 = rng.of_words(lb, rng.g() & 1), d2 = rng.of_words(1 + int(rng.g() % 8));
    if (it % 3 == 0) d2 = d1;  // common denominators exercise the gcd branch
    mpq_set_num(x, n1.v);
    mpq_set_den(x, d1.v);
    // GMP's rational functions expect operands in lowest terms with a positive denominator, so
    // this must come before any arithmetic on x.
    mpq_canonicalize(x);
    mpq_set_num(y, n2.v);
    mpq_set_den(y, d2.v);
    mpq_canonicalize(y);
    const char* opnames[] = {"+", "-", "*", "//"};
    for (int op = 0; op < 4; ++op) {
      // The operators consume their operands, so both are built afresh for each one.
      calc_reset();
      put(push(), n1);
      put(push(), d1);
      // Building the operand by division also brings it to normal form, so it may enter the
      // operator under test as a plain integer.
      op_rdiv();
      put(push(), n2);
      put(push(), d2);
      op_rdiv();
      switch (op) {
        case 0: op_add(); mpq_add(r, x, y); break;
        case 1: op_sub(); mpq_sub(r, x, y); break;
        case 2: op_mul(); mpq_mul(r, x, y); break;
        default: op_rdiv(); mpq_div(r, x, y); break;
      }
      Addr t = top_addr();
      Z num, den;
      mpq_get_num(num.v, r);
      mpq_get_den(den.v, r);
      // A result with denominator 1 must have become an integer; a rational 2//1 would be a wrong
      // normal form even though its value is right.
      if (mpz_cmp_ui(den.v, 1) == 0) {
        EXPECT_EQ(type_of(hdr(t)), kInt) << opnames[op];
        EXPECT_EQ(get(t).str(), num.str()) << opnames[op];
      } else {
        // Stops here on a wrong type, because the reads below depend on the layout of a rational:
        // header, numerator, then denominator directly behind it.
        ASSERT_EQ(type_of(hdr(t)), kRational) << opnames[op];
        EXPECT_EQ(get(t + 2).str(), num.str()) << opnames[op];
        EXPECT_EQ(get(next_of(t + 2)).str(), den.str()) << opnames[op];
      }
    }
    mpq_clears(x, y, r, nullptr);
  }
}

// a/b + c/d step by step as the rule gives it, in mpz: the sum, the gcd left
// in the first work area, the remainder slot (cleared when g is not 1) and
// "数値が大き過ぎます" when any step or the result exceeds 540 words.
struct RationalSum {
  bool too_large = false;
  Z num, den, work, rem;
};
RationalSum rational_sum_by_the_rule(const Z& a, const Z& b, const Z& c, const Z& d, const Z& rem_before) {
  RationalSum r;
  auto fits = [&](const Z& z) {
    if (z.words() > 540) r.too_large = true;
  };
  Z g;
  mpz_gcd(g.v, b.v, d.v);
  r.rem = rem_before;
  r.work = g;
  Z n, den;
  if (mpz_cmp_ui(g.v, 1) == 0) {
    Z t, u;
    mpz_mul(t.v, a.v, d.v);
    fits(t);
    mpz_mul(u.v, c.v, b.v);
    fits(u);
    mpz_add(n.v, t.v, u.v);
    fits(n);
    mpz_mul(den.v, b.v, d.v);
    fits(den);
  } else {
    Z b1, d1, t, u, h;
    mpz_divexact(b1.v, b.v, g.v);
    mpz_divexact(d1.v, d.v, g.v);
    r.rem = Z(0);
    mpz_mul(t.v, a.v, d1.v);
    fits(t);
    mpz_mul(u.v, c.v, b1.v);
    fits(u);
    mpz_add(n.v, t.v, u.v);
    fits(n);
    mpz_gcd(h.v, n.v, g.v);
    r.work = h;
    mpz_divexact(n.v, n.v, h.v);
    mpz_divexact(g.v, g.v, h.v);
    mpz_mul(den.v, b1.v, d1.v);
    fits(den);
    mpz_mul(den.v, den.v, g.v);
    fits(den);
  }
  if (mpz_sgn(n.v) != 0 && mpz_cmp_ui(den.v, 1) != 0 && 2 + n.words() + den.words() > 540) r.too_large = true;
  r.num = n;
  r.den = den;
  return r;
}

TEST_F(Ops, RationalSumsStepByStep) {
  Rng rng;
  for (int it = 0; it < 600; ++it) {
    // Sizes up to the limit now and then; common factors in the
    // denominators, and between the sum and their gcd, often.
    int big = it % 5 == 0 ? 260 : 12;
    Z a = rng.of_words(1 + int(rng.g() % big), rng.g() & 1), c = rng.of_words(1 + int(rng.g() % big), rng.g() & 1);
    Z b = rng.of_words(1 + int(rng.g() % big)), d = rng.of_words(1 + int(rng.g() % big));
    Z f = rng.of_words(int(rng.g() % 3));
    if (it % 2 && f.words()) {
      mpz_mul(b.v, b.v, f.v);
      mpz_mul(d.v, d.v, f.v);
    }
    if (it % 4 == 1) mpz_set(d.v, b.v);
    // One limb denominators and numerators 1 and -1 (the sum of a long
    // rational and a short one), a denominator that divides the other,
    // and sums that cancel.
    if (it % 6 == 2) mpz_set_si(c.v, rng.g() & 1 ? -1 : 1);
    if (it % 6 == 3) d = rng.of_words(1 + int(rng.g() % 4));
    if (it % 10 == 7) mpz_mul(b.v, d.v, rng.of_words(1 + int(rng.g() % 4)).v);
    if (it % 10 == 9) {
      mpz_neg(c.v, a.v);
      mpz_set(d.v, b.v);
    }
    if (mpz_cmp_ui(b.v, 1) == 0) mpz_set_ui(b.v, 2);
    if (mpz_cmp_ui(d.v, 1) == 0) mpz_set_ui(d.v, 3);
    // In lowest terms, as rationals are kept.
    Z g;
    mpz_gcd(g.v, a.v, b.v);
    mpz_divexact(a.v, a.v, g.v);
    mpz_divexact(b.v, b.v, g.v);
    mpz_gcd(g.v, c.v, d.v);
    mpz_divexact(c.v, c.v, g.v);
    mpz_divexact(d.v, d.v, g.v);
    if (mpz_cmp_ui(b.v, 1) == 0 || mpz_cmp_ui(d.v, 1) == 0) continue;
    if (a.words() + b.words() + 2 > 540 || c.words() + d.words() + 2 > 540) continue;
    calc_reset();
    auto put_q = [](Addr e, const Z& n, const Z& dd) {
      int ns = int(n.words()) + 1;
      put(e + 2, n);
      put(e + 2 + 2 * uint32_t(ns), dd);
      tv::wr16(e, uint16_t(kRational | (ns + int(dd.words()) + 1)));
    };
    put_q(push(), a, b);
    put_q(push(), c, d);
    Z rem_before = rng.of_words(2);
    put(rem_slot(), rem_before);
    RationalSum want = rational_sum_by_the_rule(a, b, c, d, rem_before);
    auto e = error_of([] { op_add(); });
    if (want.too_large) {
      EXPECT_EQ(e, tv::Err::TooLarge) << it;
      continue;
    }
    ASSERT_FALSE(e) << it;
    Addr t = top_addr();
    if (mpz_sgn(want.num.v) == 0 || mpz_cmp_ui(want.den.v, 1) == 0) {
      ASSERT_EQ(type_of(hdr(t)), kInt) << it;
      EXPECT_EQ(get(t).str(), want.num.str()) << it;
    } else {
      ASSERT_EQ(type_of(hdr(t)), kRational) << it;
      EXPECT_EQ(get(t + 2).str(), want.num.str()) << it;
      EXPECT_EQ(get(next_of(t + 2)).str(), want.den.str()) << it;
    }
    EXPECT_EQ(get(work1()).str(), want.work.str()) << it;
    EXPECT_EQ(get(rem_slot()).str(), want.rem.str()) << it;
  }
}

// Sums whose result needs exactly 540 and 541 words: the first fits.
TEST_F(Ops, RationalSumAtTheLengthLimit) {
  Rng rng;
  bool seen[2] = {false, false};
  for (int it = 0; it < 4000 && !(seen[0] && seen[1]); ++it) {
    int wa = 260 + int(rng.g() % 12), wb = 536 - wa - int(rng.g() % 3);
    Z a = rng.of_words(wa, rng.g() & 1), b = rng.of_words(wb), c(1), d(3);
    Z g;
    mpz_gcd(g.v, a.v, b.v);
    if (mpz_cmp_ui(g.v, 1) != 0 || mpz_divisible_ui_p(b.v, 3)) continue;
    if (a.words() + b.words() + 2 > 540) continue;
    RationalSum want = rational_sum_by_the_rule(a, b, c, d, Z(0));
    size_t total = 2 + want.num.words() + want.den.words();
    if (total != 540 && total != 541) continue;
    seen[total - 540] = true;
    calc_reset();
    auto put_q = [](Addr e, const Z& n, const Z& dd) {
      int ns = int(n.words()) + 1;
      put(e + 2, n);
      put(e + 2 + 2 * uint32_t(ns), dd);
      tv::wr16(e, uint16_t(kRational | (ns + int(dd.words()) + 1)));
    };
    put_q(push(), a, b);
    put_q(push(), c, d);
    auto e = error_of([] { op_add(); });
    if (total == 541) {
      EXPECT_EQ(e, tv::Err::TooLarge);
    } else {
      ASSERT_FALSE(e);
      EXPECT_EQ(get(top_addr() + 2).str(), want.num.str());
      EXPECT_EQ(len_of(hdr(top_addr())), 540);
    }
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(Ops, PolynomialsGoToTheirHook) {
  calc_reset();
  Addr a = push();
  // The header counts the four words behind it. They are written directly because the postfix
  // programs have no token for a polynomial.
  const uint16_t x[] = {kPoly | 4, 2, 0, 1, 1};
  for (int i = 0; i < 5; ++i) tv::wr16(a + 2 * uint32_t(i), x[i]);
  push_int("1");
  // the polynomial operators add the promoted constant: X + 1
  EXPECT_EQ(error_of([] { op_add(); }), std::nullopt);
  EXPECT_EQ(top_text(), " X + 1");
  // 0 \ polynomial is 0 with the remainder slot 0.
  calc_reset();
  push_int("0");
  a = push();
  for (int i = 0; i < 5; ++i) tv::wr16(a + 2 * uint32_t(i), x[i]);
  // A nonzero value is planted first, so that the zero found afterwards proves op_quot cleared the
  // slot.
  tv::wr16(rem_slot(), 1);
  op_quot();
  EXPECT_EQ(hdr(top_addr()), 0);
  EXPECT_EQ(hdr(rem_slot()), 0);
}

}  // namespace
}  // namespace tvtest

namespace tvtest {
namespace {

// + and - on integers of every small length (the 64-bit fast path) and just
// beyond it, against GMP.
TEST_F(Ops, AddSubtractSmallIntegersAgainstGmp) {
  Rng rng;
  for (int round = 0; round < 400; ++round)
    for (int la = 0; la <= 4; ++la)
      for (int lb = 0; lb <= 4; ++lb) {
        // Length 0 stands for the value zero and is built separately, so zero meets every other
        // length on either side.
        Z a = la ? rng.of_words(la, rng.g() & 1) : Z(0), b = lb ? rng.of_words(lb, rng.g() & 1) : Z(0);
        for (int sub = 0; sub < 2; ++sub) {
          calc_reset();
          put(push(), a);
          put(push(), b);
          if (sub)
            op_sub();
          else
            op_add();
          Z want;
          if (sub)
            mpz_sub(want.v, a.v, b.v);
          else
            mpz_add(want.v, a.v, b.v);
          ASSERT_EQ(get(top_addr()).str(), want.str()) << la << " " << lb << " " << sub;
          // Equal text is not enough: when high words cancel, as in 65537 - 65536, the result must
          // also shrink to its shortest form.
          ASSERT_TRUE(normalised(top_addr()));
        }
      }
}

}  // namespace
}  // namespace tvtest

namespace tvtest {
namespace {

// \ and @ on integers of every length class around the one- and two-limb
// divisions (the remainder alone is formed for @): the result, the
// remainder slot, both signs, zero, and the errors for a zero divisor and
// a real operand, against GMP.
TEST_F(Ops, QuotientAndRemainderAgainstGmp) {
  Rng rng;
  for (int round = 0; round < 30; ++round)
    for (int la : {0, 1, 3, 4, 5, 8, 9, 13, 16, 17, 32, 33, 40})
      for (int lb : {0, 1, 2, 4, 5, 7, 8, 9, 13}) {
        Z a = la ? rng.of_words(la, rng.g() & 1) : Z(0), d = lb ? rng.of_words(lb, rng.g() & 1) : Z(0);
        if (round % 5 == 1 && la && lb) mpz_mul(a.v, d.v, rng.of_words(std::max(1, la - lb)).v);
        for (int mod = 0; mod < 2; ++mod) {
          calc_reset();
          put(rem_slot(), Z(777));
          put(push(), a);
          put(push(), d);
          auto e = error_of([&] { mod ? op_mod() : op_quot(); });
          if (lb == 0) {
            EXPECT_EQ(e, tv::Err::DivZero);
            continue;
          }
          ASSERT_FALSE(e);
          Z q, r;
          mpz_mod(r.v, a.v, d.v);
          mpz_sub(q.v, a.v, r.v);
          mpz_divexact(q.v, q.v, d.v);
          ASSERT_EQ(get(top_addr()).str(), (mod ? r : q).str()) << la << " " << lb << " " << mod;
          EXPECT_TRUE(normalised(top_addr()));
          EXPECT_EQ(get(rem_slot()).str(), r.str()) << la << " " << lb << " " << mod;
          EXPECT_TRUE(normalised(rem_slot()));
        }
      }
  EXPECT_EQ(eval("7.5 2 @"), "error 17");
  EXPECT_EQ(eval("7 2.0 @"), "error 17");
  EXPECT_EQ(eval("0 0 @"), "error 14");
  calc_reset();
  put(rem_slot(), Z(5));
  EXPECT_EQ(eval("0 7 @"), " 0");
  EXPECT_EQ(hdr(rem_slot()), 0);
}

}  // namespace
}  // namespace tvtest

namespace tvtest {
namespace {

// a // b on integers of up to five words (three and fewer in 64 bits), both
// signs, zero, 1 and -1, common factors: the reduced quotient against mpq,
// the gcd left in the first work area, and the remainder slot cleared
// exactly when the gcd is not 1.
TEST_F(Ops, RationalDivisionOfIntegersAgainstGmp) {
  Rng rng;
  for (int round = 0; round < 40; ++round)
    for (int la = 0; la <= 5; ++la)
      for (int lb = 0; lb <= 5; ++lb) {
        Z a = la ? rng.of_words(la, rng.g() & 1) : Z(0), b = lb ? rng.of_words(lb, rng.g() & 1) : Z(0);
        if (round % 4 == 1 && la && lb) {
          Z f = rng.of_words(1);
          mpz_mul(a.v, a.v, f.v);
          mpz_mul(b.v, b.v, f.v);
        }
        if (round % 8 == 2) mpz_set_si(b.v, rng.g() & 1 ? -1 : 1);
        if (round % 8 == 3) mpz_set_si(a.v, rng.g() & 1 ? -1 : 1);
        if (round % 8 == 4 && lb) mpz_set(a.v, b.v);
        if (a.words() > 540 || b.words() > 540) continue;
        calc_reset();
        put(rem_slot(), Z(4242));
        put(work1(), Z(99));
        put(push(), a);
        put(push(), b);
        auto e = error_of([] { op_rdiv(); });
        if (mpz_sgn(b.v) == 0) {
          EXPECT_EQ(e, tv::Err::DivZero);
          continue;
        }
        ASSERT_FALSE(e);
        Z g, num, den;
        mpz_gcd(g.v, a.v, b.v);
        mpz_divexact(num.v, a.v, g.v);
        mpz_divexact(den.v, b.v, g.v);
        if (mpz_sgn(den.v) < 0) {
          mpz_neg(num.v, num.v);
          mpz_neg(den.v, den.v);
        }
        Addr t = top_addr();
        if (mpz_cmp_ui(den.v, 1) == 0) {
          ASSERT_EQ(type_of(hdr(t)), kInt);
          EXPECT_EQ(get(t).str(), num.str());
          EXPECT_TRUE(normalised(t));
        } else {
          ASSERT_EQ(type_of(hdr(t)), kRational) << a.str() << " " << b.str();
          EXPECT_EQ(get(t + 2).str(), num.str());
          EXPECT_EQ(get(next_of(t + 2)).str(), den.str());
          EXPECT_TRUE(normalised(t + 2));
          EXPECT_TRUE(normalised(next_of(t + 2)));
          EXPECT_EQ(len_of(hdr(t)), size_of(t + 2) + size_of(next_of(t + 2)));
        }
        EXPECT_EQ(get(work1()).str(), g.str());
        EXPECT_EQ(get(rem_slot()).str(), mpz_cmp_ui(g.v, 1) == 0 ? "4242" : "0");
      }
}

// Harmonic sums h = h + 1 // i and alternating ones, step by step against
// mpq: the integer and rational starts, denominators of one limb against
// numerators and denominators of many, sums that reduce.
TEST_F(Ops, HarmonicSumsAgainstGmp) {
  for (int alt = 0; alt < 2; ++alt) {
    calc_reset();
    mpq_t h, t;
    mpq_inits(h, t, nullptr);
    put(push(), Z(0));
    for (long i = 1; i <= 400; ++i) {
      long sign = alt && i % 2 == 0 ? -1 : 1;
      put(push(), Z(sign));
      put(push(), Z(i));
      op_rdiv();
      op_add();
      mpq_set_si(t, sign, static_cast<unsigned long>(i));
      mpq_add(h, h, t);
      Z num, den;
      mpq_get_num(num.v, h);
      mpq_get_den(den.v, h);
      Addr top = top_addr();
      if (mpz_cmp_ui(den.v, 1) == 0) {
        ASSERT_EQ(type_of(hdr(top)), kInt) << i;
        ASSERT_EQ(get(top).str(), num.str()) << i;
      } else {
        ASSERT_EQ(type_of(hdr(top)), kRational) << i;
        ASSERT_EQ(get(top + 2).str(), num.str()) << i;
        ASSERT_EQ(get(next_of(top + 2)).str(), den.str()) << i;
      }
    }
    mpq_clears(h, t, nullptr);
  }
}

}  // namespace
}  // namespace tvtest
