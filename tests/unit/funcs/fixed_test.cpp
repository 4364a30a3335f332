// The fixed-point work values against GMP: truncated products (the short
// product and its exactness check, on and off), fixed-point quotients,
// integer square roots and shifts.
#include <gmp.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "funcs/transc_fixed.h"

namespace {

using namespace tv::funcs::fx;

void to_v(V& v, const mpz_t z) {
  size_t n = 0;
  mpz_export(v.d, &n, -1, sizeof(limb), 0, 0, z);
  v.n = int(n);
}
void to_z(mpz_t z, const V& v) { mpz_import(z, size_t(v.n), -1, sizeof(limb), 0, 0, v.d); }

struct Gen {
  std::mt19937_64 g{99};
  gmp_randstate_t st;
  Gen() {
    gmp_randinit_mt(st);
    gmp_randseed_ui(st, 4242);
  }
  ~Gen() { gmp_randclear(st); }
  // A value of `words` 16-bit words: random, long runs of ones and zeros, or
  // all ones (the products that sit next to a carry boundary).
  void of_words(mpz_t z, int words) {
    switch (g() % 3) {
      case 0: mpz_urandomb(z, st, mp_bitcnt_t(16 * words)); break;
      case 1: mpz_rrandomb(z, st, mp_bitcnt_t(16 * words)); break;
      default:
        mpz_set_ui(z, 1);
        mpz_mul_2exp(z, z, mp_bitcnt_t(16 * words));
        mpz_sub_ui(z, z, 1 + g() % 3);
    }
  }
};

class FixedTest : public ::testing::TestWithParam<Products> {
 protected:
  void SetUp() override {
    if (GetParam() == Products::Vector && !have_vector_products()) GTEST_SKIP() << "no 52-bit vector multiply-add";
    was_ = set_products(GetParam());
  }
  void TearDown() override { set_products(was_); }
  Products was_ = Products::Short;
};

TEST_P(FixedTest, TruncatedProductsAreExact) {
  Mark m;
  V a = make(), b = make(), r = make();
  mpz_t za, zb, want, got;
  mpz_inits(za, zb, want, got, nullptr);
  Gen gen;
  for (int p : {1, 2, 4, 5, 7, 10, 13, 100, 271, 500, 539}) {
    for (int round = 0; round < 60; ++round) {
      int wa = 1 + int(gen.g() % uint64_t(p + 1));
      int wb = round % 4 == 0 ? p + 1 : 1 + int(gen.g() % uint64_t(p + 1));
      gen.of_words(za, wa);
      gen.of_words(zb, wb);
      to_v(a, za);
      to_v(b, zb);
      mul_trunc(r, a, b, p);
      mpz_mul(want, za, zb);
      mpz_fdiv_q_2exp(want, want, mp_bitcnt_t(16 * p));
      to_z(got, r);
      ASSERT_EQ(mpz_cmp(got, want), 0) << "p=" << p << " round " << round;
      // In place, with a as the destination.
      mul_trunc(a, a, b, p);
      to_z(got, a);
      ASSERT_EQ(mpz_cmp(got, want), 0);
    }
  }
  mpz_clears(za, zb, want, got, nullptr);
}

// Products whose dropped low part carries into the kept part: the result of
// (2^(16p) - 1)^2 / 2^(16p) and of values just above a power of two.
TEST_P(FixedTest, ProductsAtACarryBoundary) {
  Mark m;
  V a = make(), b = make(), r = make();
  mpz_t za, zb, want, got;
  mpz_inits(za, zb, want, got, nullptr);
  for (int p : {12, 13, 14, 15, 100, 539}) {
    for (int k = 0; k < 3; ++k) {
      mpz_set_ui(za, 1);
      mpz_mul_2exp(za, za, mp_bitcnt_t(16 * p));
      mpz_sub_ui(za, za, 1);
      mpz_set(zb, za);
      if (k == 1) mpz_sub_ui(zb, zb, 0xFFFF);
      if (k == 2) {
        // a b = 2^(32p) - 2^(16p) + small: the kept part ends in ones.
        mpz_set_ui(zb, 1);
        mpz_mul_2exp(zb, zb, mp_bitcnt_t(16 * p));
        mpz_add_ui(zb, zb, 1);
      }
      to_v(a, za);
      to_v(b, zb);
      mul_trunc(r, a, b, p);
      mpz_mul(want, za, zb);
      mpz_fdiv_q_2exp(want, want, mp_bitcnt_t(16 * p));
      to_z(got, r);
      ASSERT_EQ(mpz_cmp(got, want), 0) << "p=" << p << " k=" << k;
    }
  }
  mpz_clears(za, zb, want, got, nullptr);
}

// Products a b just above a multiple of 2^(16p) (b the inverse of the odd a
// modulo 2^(16p), plus a random part above it): the partial products that
// the short forms leave out would take the result one below the truncated
// product, so the check must hand these to the full product. a from one
// word to the length of b, so that the limbs of b that meet no limb of a at
// the kept part are left out, and also a above 65536^p.
TEST_P(FixedTest, ProductsJustAboveACut) {
  Mark m;
  V a = make(), b = make(), r = make();
  mpz_t za, zb, want, got, mod, top;
  mpz_inits(za, zb, want, got, mod, top, nullptr);
  Gen gen;
  for (int p : {13, 20, 100, 271, 500}) {
    Mark mp;
    mpz_set_ui(mod, 1);
    mpz_mul_2exp(mod, mod, mp_bitcnt_t(16 * p));
    for (int wa : {1, 2, 3, 5, 8, p / 3, p / 2, p - 5, p, p + 1}) {
      for (int round = 0; round < 4; ++round) {
        mpz_urandomb(za, gen.st, mp_bitcnt_t(16 * wa));
        mpz_setbit(za, 0);
        ASSERT_NE(mpz_invert(zb, za, mod), 0);
        mpz_urandomb(top, gen.st, mp_bitcnt_t(round < 2 ? 0 : 16));
        mpz_addmul(zb, top, mod);
        mpz_mul(want, za, zb);
        mpz_fdiv_q_2exp(want, want, mp_bitcnt_t(16 * p));
        to_v(a, za);
        to_v(b, zb);
        mul_trunc(r, a, b, p);
        to_z(got, r);
        ASSERT_EQ(mpz_cmp(got, want), 0) << "p=" << p << " wa=" << wa << " round " << round;
        mul_trunc(r, b, a, p);
        to_z(got, r);
        ASSERT_EQ(mpz_cmp(got, want), 0) << "swapped p=" << p << " wa=" << wa;
        // The same through the series form, a as the term.
        Mark mf;
        Factor f;
        prepare(f, b, p);
        Digits t = make_digits();
        to_digits(t, a);
        mul_trunc(t, f);
        from_digits(r, t);
        to_z(got, r);
        ASSERT_EQ(mpz_cmp(got, want), 0) << "series p=" << p << " wa=" << wa << " round " << round;
      }
    }
  }
  mpz_clears(za, zb, want, got, mod, top, nullptr);
}

// The series engine: products of digit values with a prepared factor,
// divisions by small integers and carry-free sums, against GMP.
TEST_P(FixedTest, DigitProductsDivisionsAndSums) {
  Mark m;
  V a = make(), b = make(), back = make();
  mpz_t za, zb, want, got, sum;
  mpz_inits(za, zb, want, got, sum, nullptr);
  Gen gen;
  for (int p : {4, 10, 13, 100, 271, 500, 539}) {
    Mark mp;
    gen.of_words(zb, p);
    to_v(b, zb);
    Factor f;
    prepare(f, b, p);
    Digits t = make_digits(), q = make_digits();
    for (int round = 0; round < 40; ++round) {
      gen.of_words(za, 1 + int(gen.g() % uint64_t(p + 1)));
      to_v(a, za);
      to_digits(t, a);
      mul_trunc(t, f);
      mpz_mul(want, za, zb);
      mpz_fdiv_q_2exp(want, want, mp_bitcnt_t(16 * p));
      from_digits(back, t);
      to_z(got, back);
      ASSERT_EQ(mpz_cmp(got, want), 0) << "p=" << p << " round " << round;
      uint32_t n = round % 3 == 0 ? uint32_t(1 + gen.g() % 65535) : uint32_t(gen.g() >> 33);
      if (n == 0) n = 7;
      div_small(q, t, n);
      mpz_fdiv_q_ui(want, want, n);
      from_digits(back, q);
      to_z(got, back);
      ASSERT_EQ(mpz_cmp(got, want), 0) << "n=" << n;
      div_small(t, n);
      from_digits(back, t);
      to_z(got, back);
      ASSERT_EQ(mpz_cmp(got, want), 0) << "n=" << n;
    }
  }
  // A sum of more terms than the lanes take between carry passes.
  Sum s = make_sum();
  mpz_set_ui(sum, 0);
  Digits t = make_digits();
  for (int i = 0; i < 5000; ++i) {
    mpz_set_ui(za, 1);
    mpz_mul_2exp(za, za, mp_bitcnt_t(52 * (1 + i % 7)));
    mpz_sub_ui(za, za, 1);  // all digits at their largest
    to_v(a, za);
    to_digits(t, a);
    add(s, t);
    mpz_add(sum, sum, za);
  }
  value(back, s);
  to_z(got, back);
  EXPECT_EQ(mpz_cmp(got, sum), 0);
  mpz_clears(za, zb, want, got, sum, nullptr);
}

// Divisions of digit values by small integers at every length either side
// of where the dividend is cut into segments whose chains run side by side
// (24 digits, segments of n / 4 with the rest in the lowest), for divisors
// from 1 to 2^32 - 1, against GMP; in place and into another value. On
// 52-bit digits and on the 64-bit limbs of Products::Limbs.
TEST(Fixed, DigitDivisionsAtEveryLength) {
  for (Products how : {Products::Short, Products::Limbs}) {
    const Products was = set_products(how);
    const int unit = how == Products::Limbs ? 64 : 52;  // bits of a digit
    Mark m;
    V a = make(), back = make();
    mpz_t za, want, got;
    mpz_inits(za, want, got, nullptr);
    Gen gen;
    Digits t = make_digits(), q = make_digits();
    const uint32_t divisors[] = {1, 2, 3, 7, 10, 255, 65535, 65536, 65537, 1000003, 0x7FFFFFFFu, 0x80000000u,
                                 0xFFFFFFFBu, 0xFFFFFFFFu};
    for (int digits = 1; digits <= 160; ++digits) {
      for (int it = 0; it < 4; ++it) {
        const int bits = unit * digits - int(gen.g() % unit);
        switch (it) {
          case 0: mpz_urandomb(za, gen.st, mp_bitcnt_t(bits)); break;
          case 1: mpz_rrandomb(za, gen.st, mp_bitcnt_t(bits)); break;
          default:  // every digit at its largest, or all but the lowest zero
            mpz_set_ui(za, 1);
            mpz_mul_2exp(za, za, mp_bitcnt_t(unit * digits));
            mpz_sub_ui(za, za, it == 2 ? 1 : 0);
            if (it == 3) mpz_sub_ui(za, za, 1 + gen.g() % 1000);
        }
        to_v(a, za);
        uint32_t d = divisors[(size_t(digits) * 4 + size_t(it)) % (sizeof divisors / sizeof divisors[0])];
        if (it == 1) d = uint32_t(1 + (gen.g() >> 32) % 0xFFFFFFFFu);
        to_digits(t, a);
        div_small(q, t, d);
        mpz_fdiv_q_ui(want, za, d);
        from_digits(back, q);
        to_z(got, back);
        ASSERT_EQ(mpz_cmp(got, want), 0) << "unit=" << unit << " digits=" << digits << " d=" << d << " it=" << it;
        div_small(t, d);
        from_digits(back, t);
        to_z(got, back);
        ASSERT_EQ(mpz_cmp(got, want), 0) << "in place digits=" << digits << " d=" << d;
      }
    }
    mpz_clears(za, want, got, nullptr);
    set_products(was);
  }
}

INSTANTIATE_TEST_SUITE_P(Products, FixedTest,
                         ::testing::Values(Products::Full, Products::Short, Products::Vector, Products::Limbs));

TEST(Fixed, QuotientsAndSquareRoots) {
  Mark m;
  V a = make(), b = make(), q = make(), rem = make();
  mpz_t za, zb, want, got, wr;
  mpz_inits(za, zb, want, got, wr, nullptr);
  Gen gen;
  for (int p : {1, 4, 100, 269, 539}) {
    for (int round = 0; round < 30; ++round) {
      gen.of_words(za, 1 + int(gen.g() % uint64_t(p + 1)));
      gen.of_words(zb, 1 + int(gen.g() % uint64_t(p + 1)));
      if (mpz_sgn(zb) == 0) mpz_set_ui(zb, 3);
      to_v(a, za);
      to_v(b, zb);
      div_fixed(q, a, b, p);
      mpz_mul_2exp(want, za, mp_bitcnt_t(16 * p));
      mpz_fdiv_q(want, want, zb);
      to_z(got, q);
      ASSERT_EQ(mpz_cmp(got, want), 0);
      // The divisor as the destination.
      div_fixed(b, a, b, p);
      to_z(got, b);
      ASSERT_EQ(mpz_cmp(got, want), 0);
      divrem(q, rem, a, a.n ? a : b);
      // a / a = 1, remainder 0
      to_z(got, q);
      ASSERT_EQ(mpz_cmp_ui(got, a.n ? 1 : 0), 0);
      // Integer square roots of values of every size up to 1080 words.
      gen.of_words(za, 1 + int(gen.g() % 1080));
      to_v(a, za);
      isqrt(q, a);
      mpz_sqrt(want, za);
      to_z(got, q);
      ASSERT_EQ(mpz_cmp(got, want), 0) << mpz_sizeinbase(za, 2);
    }
  }
  for (unsigned long small : {0ul, 1ul, 2ul, 3ul, 4ul, 15ul, 16ul, 17ul, 0xFFFFFFFFul}) {
    mpz_set_ui(za, small);
    to_v(a, za);
    isqrt(q, a);
    to_z(got, q);
    mpz_sqrt(want, za);
    EXPECT_EQ(mpz_cmp(got, want), 0) << small;
  }
  mpz_clears(za, zb, want, got, wr, nullptr);
}

TEST(Fixed, Shifts) {
  Mark m;
  V a = make();
  mpz_t z, want, got;
  mpz_inits(z, want, got, nullptr);
  Gen gen;
  for (int bits : {0, 1, 15, 16, 63, 64, 65, 1000, 8640}) {
    gen.of_words(z, 300);
    to_v(a, z);
    shl_bits(a, bits);
    mpz_mul_2exp(want, z, mp_bitcnt_t(bits));
    to_z(got, a);
    ASSERT_EQ(mpz_cmp(got, want), 0);
    shr_bits(a, bits + 7);
    mpz_fdiv_q_2exp(want, z, 7);
    to_z(got, a);
    ASSERT_EQ(mpz_cmp(got, want), 0);
  }
  mpz_clears(z, want, got, nullptr);
}

}  // namespace
