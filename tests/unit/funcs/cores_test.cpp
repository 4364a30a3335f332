// The real cores (exp, log, sin, cos, tan, atan, sqrt) digit for digit
// against a plain transcription of their series and reductions, and within
// a few units of the last word of the true values (MPFR), at P = 4, 10, 100
// and 500 over arguments that include the reduction boundaries.
#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "funcs/transc_fixed.h"
#include "funcs/transc_support.h"

namespace tvtest {
namespace {

using tv::Err;

// floor(v 65536^P) of a decimal text.
Z raw(const char* text) {
  Mp x(work_prec());
  mpfr_set_str(x.v, text, 10, MPFR_RNDN);
  return from_mp(x.v);
}
Z one() { return pow2(16L * P()); }
Z ulp() { return Z(1); }
// A fraction whose top word is w and whose lower words are all `fill`.
Z top_word(unsigned w, bool ones_below) {
  Z z = shl(Z(long(w)), 16L * (P() - 1));
  if (ones_below) z = z + pow2(16L * (P() - 1)) - Z(1);
  return z;
}
Z pi_raw() { return ref_const(Const::Pi, P(), Take::WithInteger); }
Z ln2_raw() { return ref_const(Const::Ln2, P(), Take::Fraction); }

std::vector<Z> randoms(int count, int max_words, unsigned seed) {
  Rng g;
  g.g.seed(seed);
  std::vector<Z> v;
  for (int i = 0; i < count; ++i) {
    int w = 1 + int(g.g() % uint64_t(max_words));
    v.push_back(g.of_words(w, (g.g() & 1) != 0));
  }
  return v;
}

using tv::funcs::fx::Products;

// P, and how the series form their products.
class Cores : public TranscTest, public ::testing::WithParamInterface<std::tuple<int, Products>> {
 protected:
  void SetUp() override {
    TranscTest::SetUp();
    if (std::get<1>(GetParam()) == Products::Vector && !tv::funcs::fx::have_vector_products())
      GTEST_SKIP() << "no 52-bit vector multiply-add";
    was_ = tv::funcs::fx::set_products(std::get<1>(GetParam()));
    point(std::get<0>(GetParam()));
  }
  void TearDown() override { tv::funcs::fx::set_products(was_); }
  Products was_ = Products::Short;

  // ours == the transcription, error for error; and within tol(want) of
  // the true value.
  void check(void (*fn)(), Ref (*ref)(const Z&), MpFn truth_fn, const Z& x,
             const std::function<Z(const Z&)>& tol) {
    Ref want = ref(x);
    auto err = apply(fn, x);
    ASSERT_EQ(err.has_value(), want.err.has_value()) << "error " << (err ? int(*err) : 0) << " x=" << x.str();
    if (err) {
      EXPECT_EQ(int(*err), int(*want.err)) << "x=" << x.str();
      return;
    }
    Z got = top_raw();
    ASSERT_EQ(cmp(got, want.value), 0) << "x=" << x.str() << "\n got " << got.str() << "\nwant " << want.value.str();
    ASSERT_TRUE(normalised(tv::arith::top_addr()));
    if (truth_fn) {
      Z t = truth(truth_fn, x);
      EXPECT_TRUE(near(got, t, tol(t))) << "x=" << x.str();
    }
  }
};

// Every product and quotient of a series truncates downward, so the sum
// lies below the true value by up to about one unit per term; the number of
// terms grows linearly with P.
Z series_error() { return Z(16 + 6L * P()); }
Z absolute(const Z&) { return series_error(); }

TEST_P(Cores, Exp) {
  std::vector<Z> xs = {Z(),
                       ulp(),
                       raw("0.1"),
                       top_word(0x58B9, true),
                       top_word(0x58BA, false),
                       ln2_raw() - ulp(),
                       ln2_raw(),
                       ln2_raw() + ulp(),
                       ln2_raw() + top_word(0x58B9, true),
                       ln2_raw() + top_word(0x58BA, false),
                       raw("0.5"),
                       one(),
                       raw("-1"),
                       raw("-0.3"),
                       raw("2"),
                       raw("10"),
                       raw("-10"),
                       raw("100"),
                       raw("-100"),
                       raw("5000"),
                       raw("-5000"),
                       raw("5943"),
                       raw("5988.9"),
                       raw("5989"),
                       raw("-5989"),
                       raw("-10000")};
  for (auto& x : randoms(8, P() + 1, 1)) xs.push_back(shr(x, 12));
  // Relative to the size of e^x; the reduction by ln 2 truncated to P words
  // adds about one unit for each multiple of ln 2 in x.
  for (auto& x : xs) {
    Z k = shr(abs(x), 16L * P()) + Z(1);
    auto tol = [&](const Z& t) { return series_error() * (Z(1) + shr(t, 16L * P())) * k; };
    check(tv::funcs::exp_top, ref_exp, mpfr_exp, x, tol);
  }
}

TEST_P(Cores, Log) {
  std::vector<Z> xs = {one(),
                       raw("2"),
                       raw("0.5"),
                       raw("3"),
                       raw("10"),
                       raw("0.001"),
                       ulp(),
                       one() - ulp(),
                       one() + ulp(),
                       one() * 2 - ulp(),
                       raw("12345678901234567890"),
                       shl(raw("1.7"), 16L * 100),
                       shl(raw("1.7"), 16L * 17 + 3)};
  for (auto& x : randoms(8, std::min(2 * P(), 540), 2)) xs.push_back(abs(x));
  for (auto& x : xs) {
    if (words(x) > 540) continue;
    check(tv::funcs::log_top, ref_log, mpfr_log, x, absolute);
  }
}

TEST_P(Cores, SinAndCos) {
  const Z half = shr(pi_raw(), 1);
  std::vector<Z> xs = {Z(),         ulp(),        raw("0.5"),   one() - ulp(), one(),
                       raw("-1"),   raw("1.5"),   half - ulp(), half,          half + ulp(),
                       pi_raw(),    raw("3"),     raw("-3"),    raw("10"),     raw("100"),
                       raw("-100"), raw("1e6"),   shl(raw("1.3"), 16L * 7),
                       // The largest arguments the reduction accepts, and
                       // one word more.
                       shl(raw("1.3"), 16L * ((540 - P()) / 2 - 1)), shl(raw("1.3"), 16L * ((540 - P()) / 2))};
  for (auto& x : randoms(6, P() + 3, 3)) xs.push_back(x);
  for (auto& x : xs) {
    check(tv::funcs::sin_top, [](const Z& v) { return ref_circ(v, false); }, mpfr_sin, x, absolute);
    check(tv::funcs::cos_top, [](const Z& v) { return ref_circ(v, true); }, mpfr_cos, x, absolute);
  }
}

TEST_P(Cores, Tan) {
  const Z half = shr(pi_raw(), 1);
  std::vector<Z> xs = {Z(),         raw("0.5"), one(),     raw("1.5"), raw("1.57"),
                       half - ulp(), half,      half + ulp(), raw("3"), raw("-2"),
                       raw("10"),    raw("100"), pi_raw() * 1000};
  // The slope of tan grows as 1 + tan^2; pi is taken to P words, so each
  // multiple of pi in x adds up to a unit.
  for (auto& x : xs) {
    Z k = shr(abs(x), 16L * P()) + Z(1);
    auto tol = [&](const Z& t) { return series_error() * (Z(1) + shr(t * t, 32L * P())) * k; };
    check(tv::funcs::tan_top, ref_tan, mpfr_tan, x, tol);
  }
}

TEST_P(Cores, Atan) {
  std::vector<Z> xs = {Z(),
                       ulp(),
                       raw("0.1"),
                       top_word(0x1FFF, true),
                       top_word(0x2000, false),
                       top_word(0x3FFF, true),
                       top_word(0x4000, false),
                       top_word(0x7FFF, true),
                       top_word(0x8000, false),
                       raw("0.7"),
                       one() - ulp(),
                       one(),
                       one() + ulp(),
                       raw("-0.5"),
                       raw("2"),
                       raw("-3"),
                       raw("100"),
                       raw("1e10")};
  for (auto& x : randoms(6, P(), 4)) xs.push_back(x);
  for (auto& x : xs) check(tv::funcs::atan_top, ref_atan, mpfr_atan, x, absolute);
}

TEST_P(Cores, SquareRootIsTheIntegerRootOfTheShiftedMagnitude) {
  std::vector<Z> xs = {ulp(), raw("2"), raw("0.5"), one(), raw("1e30"), one() * 4};
  for (auto& x : randoms(8, 540 - P(), 5)) xs.push_back(abs(x));
  for (auto& x : xs) {
    auto err = apply(tv::funcs::sqrt_top, x);
    Z want;
    mpz_sqrt(want.v, shl(x, 16L * P()).v);
    if (words(x) + P() > 540) {
      ASSERT_TRUE(err.has_value());
      EXPECT_EQ(int(*err), int(Err::TooLarge));
      continue;
    }
    ASSERT_FALSE(err.has_value()) << x.str();
    EXPECT_EQ(cmp(top_raw(), want), 0) << x.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Points, Cores,
                         ::testing::Combine(::testing::Values(4, 10, 100, 500),
                                            ::testing::Values(Products::Vector, Products::Short, Products::Full,
                                                              Products::Limbs)));

}  // namespace
}  // namespace tvtest
