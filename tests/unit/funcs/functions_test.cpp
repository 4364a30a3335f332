// The functions built on the cores: results that are defined exactly (the
// axes, the constants, the square root), complex arguments, Bessel series,
// pi(, powers through exp and log, all against MPFR; and the error table.
#include <vector>

#include "funcs/transc_support.h"

namespace tvtest {
namespace {

using tv::Err;
using namespace tv::funcs;

class Functions : public TranscTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    TranscTest::SetUp();
    point(GetParam());
  }
  Z pi() { return ref_const(Const::Pi, P(), Take::WithInteger); }
  Z one() { return pow2(16L * P()); }
  // f of the value built by prog (rpn), the raw parts of the result.
  std::pair<Z, Z> run(const std::string& prog, void (*f)()) {
    tv::arith::calc_reset();
    rpn(prog);
    f();
    return top_parts();
  }
  Z tol() { return Z(64 + 24L * P()); }
};

// Raw parts of MPFR values.
Z raw_of(const mpfr_t x) { return from_mp(x); }

TEST_P(Functions, ResultsDefinedExactly) {
  const Z half = shr(pi(), 1);
  EXPECT_EQ(cmp(run("1", atan_top).first, shr(half, 1)), 0);
  EXPECT_EQ(cmp(run("1 neg", atan_top).first, neg(shr(half, 1))), 0);
  EXPECT_EQ(cmp(run("1", asin_top).first, half), 0);
  EXPECT_EQ(cmp(run("1 neg", asin_top).first, neg(half)), 0);
  EXPECT_EQ(cmp(run("1 neg", acos_top).first, pi()), 0);
  EXPECT_EQ(sgn(run("1", acos_top).first), 0);
  EXPECT_EQ(cmp(run("2 neg", arg_top).first, pi()), 0);
  EXPECT_EQ(sgn(run("0", arg_top).first), 0);
  EXPECT_EQ(sgn(run("5", arg_top).first), 0);
  EXPECT_EQ(cmp(run("1 i", arg_top).first, half), 0);
  EXPECT_EQ(cmp(run("1 i neg", arg_top).first, neg(half)), 0);
  EXPECT_EQ(cmp(run("1 neg", log_top).second, pi()), 0);
  EXPECT_EQ(sgn(run("1 neg", log_top).first), 0);
  // sin 0 = 0, cos 0 = 1, exp 0 = 1 (reals)
  EXPECT_EQ(sgn(run("0", sin_top).first), 0);
  EXPECT_EQ(cmp(run("0", cos_top).first, one()), 0);
  EXPECT_EQ(top_type(), tv::arith::kReal);
  EXPECT_EQ(cmp(run("0", exp_top).first, one()), 0);
  // Constants with their integer word; #eps is one unit.
  tv::arith::calc_reset();
  push_pi();
  EXPECT_EQ(cmp(top_raw(), pi()), 0);
  push_e();
  EXPECT_EQ(cmp(top_raw(), ref_const(Const::E, P(), Take::WithInteger)), 0);
  push_euler();
  EXPECT_EQ(cmp(top_raw(), ref_const(Const::Euler, P(), Take::Fraction)), 0);
  push_eps();
  EXPECT_EQ(cmp(top_raw(), Z(1)), 0);
  // Square roots through the integer square root of the shifted magnitude.
  auto isqrt_of = [](const Z& raw) {
    Z r;
    mpz_sqrt(r.v, shl(raw, 16L * P()).v);
    return r;
  };
  // Above P = 270 a square root of a value of P words exceeds 540 words
  // when shifted (so do the arcsines, which take sqrt(1 - x^2)).
  if (P() <= 269) {
    EXPECT_EQ(cmp(run("0", acos_top).first, half), 0);
    EXPECT_EQ(cmp(run("2", sqrt_top).first, isqrt_of(one() * 2)), 0);
    auto [re, im] = run("4 neg", sqrt_top);
    EXPECT_EQ(sgn(re), 0);
    EXPECT_EQ(cmp(im, one() * 2), 0);
    // sqrt(-3 - 4#i) = -1 + 2#i, the root with the positive imaginary part
    auto [a, b] = run("3 neg 4 i -", sqrt_top);
    EXPECT_EQ(cmp(a, neg(one())), 0);
    EXPECT_EQ(cmp(b, one() * 2), 0);
    EXPECT_EQ(cmp(run("1 4 //", sqrt_top).first, shr(one(), 1)), 0);
  }
  // arg(-1 - #i) = -(pi - pi/4)
  EXPECT_EQ(cmp(run("1 neg 1 i -", arg_top).first, neg(pi() - shr(half, 1))), 0);
}

// exp, log, sin, cos, tan, atan, sinh and cosh of complex values, and sqrt,
// against their formulas in MPFR.
TEST_P(Functions, ComplexArguments) {
  if (P() > 269) GTEST_SKIP() << "complex products of P-word parts exceed the product limit";
  struct Arg {
    const char* prog;
    const char* re;
    const char* im;
  };
  const std::vector<Arg> args = {{"1 1 i +", "1", "1"},
                                 {"0.5 2 i -", "0.5", "-2"},
                                 {"3 neg 0.25 i +", "-3", "0.25"},
                                 {"0 0.75 i +", "0", "0.75"}};
  for (const auto& a : args) {
    Mp x(work_prec()), y(work_prec()), t(work_prec()), u(work_prec()), v(work_prec()), w(work_prec());
    mpfr_set_str(x.v, a.re, 10, MPFR_RNDN);
    mpfr_set_str(y.v, a.im, 10, MPFR_RNDN);
    auto expect = [&](void (*f)(), const char* what, auto formula) {
      Mp re(work_prec()), im(work_prec());
      formula(re.v, im.v);
      auto [gr, gi] = run(a.prog, f);
      Z scale = Z(1) + shr(abs(raw_of(re.v)) + abs(raw_of(im.v)), 16L * P());
      EXPECT_TRUE(near(gr, raw_of(re.v), tol() * scale)) << what << " re " << a.prog;
      EXPECT_TRUE(near(gi, raw_of(im.v), tol() * scale)) << what << " im " << a.prog;
    };
    expect(exp_top, "exp", [&](mpfr_t re, mpfr_t im) {
      mpfr_exp(t.v, x.v, MPFR_RNDN);
      mpfr_cos(re, y.v, MPFR_RNDN);
      mpfr_mul(re, re, t.v, MPFR_RNDN);
      mpfr_sin(im, y.v, MPFR_RNDN);
      mpfr_mul(im, im, t.v, MPFR_RNDN);
    });
    expect(log_top, "log", [&](mpfr_t re, mpfr_t im) {
      mpfr_hypot(re, x.v, y.v, MPFR_RNDN);
      mpfr_log(re, re, MPFR_RNDN);
      mpfr_atan2(im, y.v, x.v, MPFR_RNDN);
    });
    expect(sin_top, "sin", [&](mpfr_t re, mpfr_t im) {
      mpfr_sin(t.v, x.v, MPFR_RNDN);
      mpfr_cosh(u.v, y.v, MPFR_RNDN);
      mpfr_mul(re, t.v, u.v, MPFR_RNDN);
      mpfr_cos(t.v, x.v, MPFR_RNDN);
      mpfr_sinh(u.v, y.v, MPFR_RNDN);
      mpfr_mul(im, t.v, u.v, MPFR_RNDN);
    });
    expect(cos_top, "cos", [&](mpfr_t re, mpfr_t im) {
      mpfr_cos(t.v, x.v, MPFR_RNDN);
      mpfr_cosh(u.v, y.v, MPFR_RNDN);
      mpfr_mul(re, t.v, u.v, MPFR_RNDN);
      mpfr_sin(t.v, x.v, MPFR_RNDN);
      mpfr_sinh(u.v, y.v, MPFR_RNDN);
      mpfr_mul(im, t.v, u.v, MPFR_RNDN);
      mpfr_neg(im, im, MPFR_RNDN);
    });
    expect(tan_top, "tan", [&](mpfr_t re, mpfr_t im) {
      // (sin 2a + i sinh 2b) / (cos 2a + cosh 2b)
      mpfr_mul_2ui(t.v, x.v, 1, MPFR_RNDN);
      mpfr_mul_2ui(u.v, y.v, 1, MPFR_RNDN);
      mpfr_cos(v.v, t.v, MPFR_RNDN);
      mpfr_cosh(w.v, u.v, MPFR_RNDN);
      mpfr_add(v.v, v.v, w.v, MPFR_RNDN);
      mpfr_sin(re, t.v, MPFR_RNDN);
      mpfr_div(re, re, v.v, MPFR_RNDN);
      mpfr_sinh(im, u.v, MPFR_RNDN);
      mpfr_div(im, im, v.v, MPFR_RNDN);
    });
    if (std::string(a.re) != "0") {  // atan(0.75#i) lies on the branch cut's side
      expect(atan_top, "atan", [&](mpfr_t re, mpfr_t im) {
        // re = atan2(2a, 1 - a^2 - b^2) / 2, im = log((a^2 + (b+1)^2) / (a^2 + (b-1)^2)) / 4
        mpfr_sqr(t.v, x.v, MPFR_RNDN);
        mpfr_sqr(u.v, y.v, MPFR_RNDN);
        mpfr_ui_sub(v.v, 1, t.v, MPFR_RNDN);
        mpfr_sub(v.v, v.v, u.v, MPFR_RNDN);
        mpfr_mul_2ui(w.v, x.v, 1, MPFR_RNDN);
        mpfr_atan2(re, w.v, v.v, MPFR_RNDN);
        mpfr_div_2ui(re, re, 1, MPFR_RNDN);
        mpfr_add_ui(v.v, y.v, 1, MPFR_RNDN);
        mpfr_sqr(v.v, v.v, MPFR_RNDN);
        mpfr_add(v.v, v.v, t.v, MPFR_RNDN);
        mpfr_sub_ui(w.v, y.v, 1, MPFR_RNDN);
        mpfr_sqr(w.v, w.v, MPFR_RNDN);
        mpfr_add(w.v, w.v, t.v, MPFR_RNDN);
        mpfr_div(im, v.v, w.v, MPFR_RNDN);
        mpfr_log(im, im, MPFR_RNDN);
        mpfr_div_2ui(im, im, 2, MPFR_RNDN);
      });
    }
    expect(sinh_top, "sinh", [&](mpfr_t re, mpfr_t im) {
      mpfr_sinh(t.v, x.v, MPFR_RNDN);
      mpfr_cos(u.v, y.v, MPFR_RNDN);
      mpfr_mul(re, t.v, u.v, MPFR_RNDN);
      mpfr_cosh(t.v, x.v, MPFR_RNDN);
      mpfr_sin(u.v, y.v, MPFR_RNDN);
      mpfr_mul(im, t.v, u.v, MPFR_RNDN);
    });
    expect(cosh_top, "cosh", [&](mpfr_t re, mpfr_t im) {
      mpfr_cosh(t.v, x.v, MPFR_RNDN);
      mpfr_cos(u.v, y.v, MPFR_RNDN);
      mpfr_mul(re, t.v, u.v, MPFR_RNDN);
      mpfr_sinh(t.v, x.v, MPFR_RNDN);
      mpfr_sin(u.v, y.v, MPFR_RNDN);
      mpfr_mul(im, t.v, u.v, MPFR_RNDN);
    });
    expect(sqrt_top, "sqrt", [&](mpfr_t re, mpfr_t im) {
      // the principal root: re = sqrt((r + a) / 2), im = b / (2 re)
      mpfr_hypot(t.v, x.v, y.v, MPFR_RNDN);
      mpfr_add(t.v, t.v, x.v, MPFR_RNDN);
      mpfr_div_2ui(t.v, t.v, 1, MPFR_RNDN);
      mpfr_sqrt(re, t.v, MPFR_RNDN);
      mpfr_mul_2ui(u.v, re, 1, MPFR_RNDN);
      mpfr_div(im, y.v, u.v, MPFR_RNDN);
    });
  }
}

TEST_P(Functions, HyperbolicBesselPiAndPowers) {
  if (P() > 269) GTEST_SKIP() << "the reciprocal of e^x needs 2P + 1 words";
  Mp x(work_prec()), y(work_prec()), t(work_prec()), s(work_prec());
  for (const char* v : {"0.5", "-2", "7.25"}) {
    mpfr_set_str(x.v, v, 10, MPFR_RNDN);
    Z xr = from_mp(x.v);
    mpfr_sinh(y.v, x.v, MPFR_RNDN);
    tv::arith::calc_reset();
    push_real(xr);
    sinh_top();
    Z scale = Z(1) + shr(abs(from_mp(y.v)), 16L * P());
    EXPECT_TRUE(near(top_raw(), from_mp(y.v), tol() * scale)) << v;
    mpfr_cosh(y.v, x.v, MPFR_RNDN);
    tv::arith::calc_reset();
    push_real(xr);
    cosh_top();
    EXPECT_TRUE(near(top_raw(), from_mp(y.v), tol() * scale)) << v;
    // Bessel functions of orders 0, 1 and 5; besseli by its series.
    for (int n : {0, 1, 5}) {
      mpfr_jn(y.v, n, x.v, MPFR_RNDN);
      tv::arith::calc_reset();
      push_real(xr);
      bessel_top(uint16_t(n), false);
      EXPECT_TRUE(near(top_parts().first, from_mp(y.v), tol() * 64)) << "J" << n << "(" << v << ")";
      mpfr_set_ui(y.v, 0, MPFR_RNDN);
      for (int k = 0; k < 400; ++k) {
        mpfr_div_2ui(t.v, x.v, 1, MPFR_RNDN);
        mpfr_pow_ui(t.v, t.v, unsigned(2 * k + n), MPFR_RNDN);
        mpfr_fac_ui(s.v, unsigned(k), MPFR_RNDN);
        mpfr_div(t.v, t.v, s.v, MPFR_RNDN);
        mpfr_fac_ui(s.v, unsigned(k + n), MPFR_RNDN);
        mpfr_div(t.v, t.v, s.v, MPFR_RNDN);
        mpfr_add(y.v, y.v, t.v, MPFR_RNDN);
      }
      tv::arith::calc_reset();
      push_real(xr);
      bessel_top(uint16_t(n), true);
      Z bscale = Z(1) + shr(abs(from_mp(y.v)), 16L * P());
      EXPECT_TRUE(near(top_parts().first, from_mp(y.v), tol() * 64 * bscale)) << "I" << n << "(" << v << ")";
    }
    // pi times x
    mpfr_const_pi(t.v, MPFR_RNDN);
    mpfr_mul(y.v, x.v, t.v, MPFR_RNDN);
    tv::arith::calc_reset();
    push_real(xr);
    pi_times_top();
    EXPECT_TRUE(near(top_raw(), from_mp(y.v), Z(8))) << v;
  }
  // A power with a fraction, a negative exponent with integer words, and a
  // complex exponent: 2^0.5, 3^-2.5, 2^(1+i) = 2 (cos ln 2 + i sin ln 2).
  tv::arith::calc_reset();
  rpn("2 0.5 ^");
  mpfr_set_ui(y.v, 2, MPFR_RNDN);
  mpfr_sqrt(y.v, y.v, MPFR_RNDN);
  EXPECT_TRUE(near(top_raw(), from_mp(y.v), tol()));
  tv::arith::calc_reset();
  rpn("3 2.5 neg ^");
  mpfr_set_ui(y.v, 3, MPFR_RNDN);
  mpfr_set_str(t.v, "-2.5", 10, MPFR_RNDN);
  mpfr_pow(y.v, y.v, t.v, MPFR_RNDN);
  EXPECT_TRUE(near(top_raw(), from_mp(y.v), tol()));
  tv::arith::calc_reset();
  rpn("2 1 1 i + ^");
  auto [re, im] = top_parts();
  mpfr_const_log2(t.v, MPFR_RNDN);
  mpfr_cos(y.v, t.v, MPFR_RNDN);
  mpfr_mul_2ui(y.v, y.v, 1, MPFR_RNDN);
  EXPECT_TRUE(near(re, from_mp(y.v), tol()));
  mpfr_sin(y.v, t.v, MPFR_RNDN);
  mpfr_mul_2ui(y.v, y.v, 1, MPFR_RNDN);
  EXPECT_TRUE(near(im, from_mp(y.v), tol()));
}

INSTANTIATE_TEST_SUITE_P(Points, Functions, ::testing::Values(4, 10, 100, 500));

// The failure table.
TEST_F(TranscTest, Errors) {
  struct Case {
    int p;
    const char* prog;
    void (*f)();
    Err err;
  };
  const std::vector<Case> cases = {
      {4, "\"a\"", sin_top, Err::BadParam},
      {4, "1 pack1", exp_top, Err::BadParam},
      {4, "\"a\"", sqrt_top, Err::BadParam},
      {4, "0", log_top, Err::BadParam},
      {4, "1.5", asin_top, Err::BadParam},
      {4, "1.5 neg", acos_top, Err::BadParam},
      {4, "1 i", asin_top, Err::BadParam},
      {4, "10000", exp_top, Err::TooLarge},
      {270, "1 neg", exp_top, Err::TooLarge},  // the reciprocal needs 2P + 1 words
      {270, "2", atan_top, Err::TooLarge},
      {270, "1", sinh_top, Err::TooLarge},
      {4, "2 4300 ^", sin_top, Err::BadParam},   // 2e + P > 540 for its e integer words
      {539, "1", sin_top, Err::BadParam},        // 540 words
      {4, "2 4400 ^", pi_times_top, Err::BadParam},
      {300, "2", sqrt_top, Err::TooLarge},       // 301 + 300 words
      {4, "\"a\"", arg_top, Err::BadParam},
  };
  for (const auto& c : cases) {
    point(c.p);
    tv::arith::calc_reset();
    auto e = error_of([&] {
      rpn(c.prog);
      c.f();
    });
    ASSERT_TRUE(e.has_value()) << c.prog << " at P=" << c.p;
    EXPECT_EQ(int(*e), int(c.err)) << c.prog << " at P=" << c.p;
  }
  // Bessel orders above 1014; exp of a large negative value is 0.
  point(4);
  tv::arith::calc_reset();
  rpn("1");
  auto e = error_of([] { bessel_top(1015, false); });
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(*e, Err::BadParam);
  tv::arith::calc_reset();
  rpn("10000 neg");
  exp_top();
  EXPECT_EQ(tv::arith::hdr(tv::arith::top_addr()), 0);
}

}  // namespace
}  // namespace tvtest
