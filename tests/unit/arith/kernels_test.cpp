// The integer kernels against GMP on random operands of every length class,
// the exact length boundaries, and the sign and truncation rules.
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "arith/kernels.h"
#include "arith/limbs.h"
#include "arith/mpn.h"

#include "arith/num_support.h"

namespace tvtest {
namespace {

using namespace tv::arith;
using tv::Err;

// The longest Number holds 540 words. Two 270-word factors give at most 540, while 270 by 271
// gives 540 or 541, so these lengths fall on both sides of the limit.
constexpr int kLens[] = {1, 2, 12, 13, 40, 270, 271, 540};

class Kernels : public ArithTest {
 protected:
  // GoogleTest builds a new fixture for each test and the seeds are fixed, so a test draws the
  // same operands whether it runs alone or with the others.
  Rng rng;
  Addr A = tv::arith::ds(tv::kWork1);
  Addr B = tv::arith::ds(tv::kWork2);
};

TEST_F(Kernels, AddSubtractAgainstGmp) {
  for (int la : kLens)
    for (int lb : kLens)
      for (int signs = 0; signs < 4; ++signs) {
        // Bit 0 of signs makes a negative and bit 1 makes b negative, so the four passes cover
        // every sign pair.
        Z a = rng.of_words(la, signs & 1), b = rng.of_words(lb, signs & 2);
        for (int op = 0; op < 2; ++op) {
          // The kernel writes its result over A, so both operands are stored again before the
          // second operation.
          put(A, a);
          put(B, b);
          Z want;
          if (op == 0) mpz_add(want.v, a.v, b.v);
          else mpz_sub(want.v, a.v, b.v);
          auto e = error_of([&] { op == 0 ? k_add(A, B) : k_sub(A, B); });
          // Only the size of the exact result decides whether an error is due. Two 540-word
          // operands may carry into word 541, or may cancel and fit.
          if (want.words() > 540) {
            EXPECT_EQ(e, Err::TooLarge) << la << " " << lb;
            continue;
          }
          ASSERT_FALSE(e) << la << " " << lb;
          EXPECT_EQ(get(A).str(), want.str()) << "op " << op << " lengths " << la << " " << lb;
          // Subtracting magnitudes can clear the top words, and the length in the header must
          // shrink with them.
          EXPECT_TRUE(normalised(A));
          EXPECT_EQ(get(B).str(), b.str());  // the source is left as it was
        }
      }
}

// Operands of up to two limbs (8 words) each, and a destination of four
// words or more with a one-limb source (changed in place unless a carry or
// borrow leaves the low limb): every length pair up to 20 and 9 words, both
// signs, integers and reals, with low limbs all ones or zero so that sums
// carry and differences borrow out of the low limb, against GMP. The words
// after the destination's Number keep their values.
TEST_F(Kernels, AddSubtractShortOperandsAgainstGmp) {
  for (int round = 0; round < 8; ++round)
    for (int la = 0; la <= 20; ++la)
      for (int lb = 0; lb <= 9; ++lb)
        for (int signs = 0; signs < 4; ++signs) {
          Z a = la ? rng.of_words(la, signs & 1) : Z(0), b = lb ? rng.of_words(lb, signs & 2) : Z(0);
          if (round == 1 && la) {  // low limb all ones
            mpz_setbit(a.v, 0);
            for (int i = 0; i < 64 && i < 16 * la - 1; ++i) mpz_setbit(a.v, mp_bitcnt_t(i));
          }
          if (round == 2 && la > 4) {  // low limb zero
            mpz_tdiv_q_2exp(a.v, a.v, 64);
            mpz_mul_2exp(a.v, a.v, 64);
            if (a.words() < size_t(la)) continue;
          }
          if (round == 3 && la == 4 && lb) mpz_set(b.v, a.v);  // equal magnitudes
          uint16_t type = round >= 6 ? kReal : kInt;
          for (int op = 0; op < 2; ++op) {
            put(A, a, type);
            put(B, b, type);
            int after = 1 + int(a.words());
            tv::wr16(A + 2 * uint32_t(after), 0x1234);
            tv::wr16(A + 2 * uint32_t(after + 1), 0x5678);
            op == 0 ? k_add(A, B) : k_sub(A, B);
            Z want;
            if (op == 0) mpz_add(want.v, a.v, b.v);
            else mpz_sub(want.v, a.v, b.v);
            ASSERT_EQ(get(A).str(), want.str()) << la << " " << lb << " " << round << " " << op;
            EXPECT_TRUE(normalised(A));
            if (mpz_sgn(want.v)) {
              EXPECT_EQ(tv::rd16(A) & kReal, type);
            }
            EXPECT_EQ(get(B).str(), b.str());
            if (want.words() <= a.words()) {
              EXPECT_EQ(tv::rd16(A + 2 * uint32_t(after)), 0x1234);
              EXPECT_EQ(tv::rd16(A + 2 * uint32_t(after + 1)), 0x5678);
            }
          }
        }
}

TEST_F(Kernels, AddEdgeCases) {
  // 540 words of 0xFFFF plus 1 does not fit; minus 1 does.
  Z all_ones;
  mpz_ui_pow_ui(all_ones.v, 2, 16 * 540);
  mpz_sub_ui(all_ones.v, all_ones.v, 1);
  put(A, all_ones);
  put(B, Z(1));
  EXPECT_EQ(error_of([&] { k_add(A, B); }), Err::TooLarge);
  // A is stored afresh, so nothing here depends on what the failed addition left in it.
  put(A, all_ones);
  put(B, Z(-1));
  k_add(A, B);
  EXPECT_EQ(tv::rd16(A) & 0x3FF, 540);
  // x - x is header 0 for integers and reals alike.
  Z x = rng.of_words(13);
  put(A, x, kReal);
  put(B, x, kReal);
  k_sub(A, B);
  // The whole header is compared, so a leftover real type or sign bit on the zero would fail.
  EXPECT_EQ(tv::rd16(A), 0);
  // The result keeps the real type.
  put(A, Z(5), kReal);
  put(B, Z(-7), kReal);
  k_add(A, B);
  // 5 - 7 = -2 takes one word, so the header is the sign bit, the real type and length 1.
  EXPECT_EQ(tv::rd16(A), 0x8000 | kReal | 1);
  // A zero destination takes the source, with its sign inverted by subtract.
  put(A, Z(0));
  put(B, Z(9), kReal);
  k_sub(A, B);
  EXPECT_EQ(tv::rd16(A), 0x8000 | kReal | 1);
}

TEST_F(Kernels, CompareCodes) {
  struct Case {
    long a;
    uint16_t ta;
    long b;
    uint16_t tb;
    int code;
  };
  const long one = 1L << 32;  // 1 as a real with P = 2 would be 2^32; P = 4 below
  (void)one;
  Z r1;  // the real 1 with P = 4: 65536^4
  mpz_ui_pow_ui(r1.v, 65536, 4);
  const Case cases[] = {
      {3, kInt, 3, kInt, kEqual},   {3, kInt, 4, kInt, kLess},   {-3, kInt, -4, kInt, kGreater},
      {-1, kInt, 0, kInt, kLess},   {0, kInt, -1, kInt, kGreater}, {0, kInt, 0, kInt, kEqual},
      {70000, kInt, 5, kInt, kGreater},
  };
  for (const auto& c : cases) {
    put(A, Z(c.a), c.ta);
    put(B, Z(c.b), c.tb);
    EXPECT_EQ(k_cmp(A, B), c.code) << c.a << " " << c.b;
  }
  // Integer against real.
  Z x;
  for (long v : {1L, 2L, 65535L, 65536L, -3L}) {
    Z real_v;
    // A real counts in units of 65536^-P, so with P = 4 the integer v has the same value as the
    // real whose magnitude is v * 65536^4.
    mpz_mul_si(real_v.v, r1.v, v);
    put(A, Z(v));
    put(B, real_v, kReal);
    EXPECT_EQ(k_cmp(A, B), kEqual) << v;
    EXPECT_EQ(k_cmp(B, A), kEqual) << v;
    // For -3 the magnitude shrinks instead: 3 * 65536^4 - 1 has top word 2 above four words of
    // 0xFFFF. The real is then still greater than -3, although its integer word is smaller.
    mpz_add_ui(real_v.v, real_v.v, 1);  // a fraction word makes the real larger
    put(B, real_v, kReal);
    EXPECT_EQ(k_cmp(A, B), kLess) << v;
    EXPECT_EQ(k_cmp(B, A), kGreater) << v;
  }
  // Random equal-length comparisons agree with GMP.
  for (int la : kLens)
    for (int lb : kLens) {
      Z a = rng.of_words(la, rng.g() & 1), b = rng.of_words(lb, rng.g() & 1);
      put(A, a);
      put(B, b);
      int c = mpz_cmp(a.v, b.v);
      // mpz_cmp promises only the sign of its result, so the sign is mapped to the kernel's codes.
      EXPECT_EQ(k_cmp(A, B), c == 0 ? kEqual : c > 0 ? kGreater : kLess);
    }
}

TEST_F(Kernels, MultiplyAgainstGmp) {
  for (int la : kLens)
    for (int lb : kLens) {
      Z a = rng.of_words(la, rng.g() & 1), b = rng.of_words(lb, rng.g() & 1);
      put(A, a);
      put(B, b);
      Z want;
      mpz_mul(want.v, a.v, b.v);
      auto e = error_of([&] { k_mul(A, B); });
      // A product has la + lb or la + lb - 1 words. Sums up to 540 therefore fit and sums from 542
      // fail, but at 541, as in 540 by 1 or 270 by 271, the values decide.
      if (want.words() > 540) {
        EXPECT_EQ(e, Err::TooLarge) << la << " " << lb;
        continue;
      }
      ASSERT_FALSE(e) << la << " " << lb;
      EXPECT_EQ(get(A).str(), want.str()) << la << " " << lb;
      EXPECT_TRUE(normalised(A));
    }
}

// Equal factors (x * x, either sign, the factors in two places) are
// squared: the same product, sign and limit.
TEST_F(Kernels, MultiplyEqualFactors) {
  for (int la : {1, 2, 3, 4, 5, 12, 13, 40, 269, 270, 271})
    for (int signs = 0; signs < 4; ++signs) {
      Z a = rng.of_words(la, signs & 1), b;
      mpz_set(b.v, a.v);
      if (signs & 2) mpz_neg(b.v, b.v);
      put(A, a);
      put(B, b);
      Z want;
      mpz_mul(want.v, a.v, b.v);
      auto e = error_of([&] { k_mul(A, B); });
      if (want.words() > 540) {
        EXPECT_EQ(e, Err::TooLarge) << la;
        continue;
      }
      ASSERT_FALSE(e) << la;
      EXPECT_EQ(get(A).str(), want.str()) << la << " " << signs;
      EXPECT_TRUE(normalised(A));
    }
}

TEST_F(Kernels, MultiplyLengthBoundaries) {
  // Lengths adding up to 541 pass the early check; the product decides.
  Z small_top = rng.of_words(270), big = rng.of_words(271);
  mpz_tdiv_q_2exp(small_top.v, small_top.v, 16 * 269);  // 1 word
  Z a;
  mpz_ui_pow_ui(a.v, 2, 16 * 269);  // 270 words, top word 1
  Z b;
  mpz_ui_pow_ui(b.v, 2, 16 * 270);  // 271 words, top word 1
  put(A, a);
  put(B, b);
  k_mul(A, B);  // 2^(16*539): 540 words
  EXPECT_EQ(tv::rd16(A), 540);
  // 271 x 271 fails before any work, whatever the values.
  put(A, b);
  put(B, b);
  // Even the smallest such product, 2^(16*270) squared = 2^(16*540), needs 541 words, so the
  // lengths alone are enough to reject it.
  EXPECT_EQ(error_of([&] { k_mul(A, B); }), Err::TooLarge);
  // One-word factor: the carry decides.
  Z top_small;
  // This has 540 words with top word 1. Times 65535 the top word becomes 65535 and nothing carries
  // out, so the product still fits.
  mpz_ui_pow_ui(top_small.v, 2, 16 * 539);
  put(A, top_small);
  put(B, Z(65535));
  k_mul(A, B);
  EXPECT_EQ(tv::rd16(A), 540);
  put(A, top_small);
  put(B, Z(65535));
  // Word i of the magnitude lies at A + 2 + 2 * i, so this replaces the top word, number 539. Now
  // 0xFFFF * 0xFFFF = 0xFFFE0001 carries into a 541st word.
  tv::wr16(A + 2 + 2 * 539, 0xFFFF);
  EXPECT_EQ(error_of([&] { k_mul(A, B); }), Err::TooLarge);
  (void)small_top;
  (void)big;
}

TEST_F(Kernels, MultiplyReals) {
  // Real times real drops P words (truncation); a product of no more than P
  // words becomes zero.
  Z half;
  mpz_ui_pow_ui(half.v, 65536, 4);
  // With P = 4 one half is stored as 2^63. The product 2^126 loses 64 bits and leaves 2^62, which
  // is one quarter.
  mpz_tdiv_q_2exp(half.v, half.v, 1);
  put(A, half, kReal);
  put(B, half, kReal);
  k_mul(A, B);
  Z quarter;
  mpz_ui_pow_ui(quarter.v, 65536, 4);
  mpz_tdiv_q_2exp(quarter.v, quarter.v, 2);
  EXPECT_EQ(get(A).str(), quarter.str());
  EXPECT_EQ(tv::rd16(A) & kReal, kReal);
  // 65535 * 65535 has two words. All of them lie within the four dropped words, so the result must
  // be the plain zero header without the real type.
  put(A, Z(65535), kReal);
  put(B, Z(65535), kReal);
  k_mul(A, B);
  EXPECT_EQ(tv::rd16(A), 0);
  for (int p : {2, 4, 7}) {
    set_point(uint16_t(p));
    for (int la : {1, 5, 12, 13, 100})
      for (int lb : {1, 4, 13, 200}) {
        Z a = rng.of_words(la, true), b = rng.of_words(lb);
        put(A, a, kReal);
        put(B, b, kReal);
        k_mul(A, B);
        Z want;
        mpz_mul(want.v, a.v, b.v);
        // mpz_tdiv_q_2exp rounds toward zero. As a is negative here, a kernel that rounded down
        // would differ whenever the dropped words are not all zero.
        mpz_tdiv_q_2exp(want.v, want.v, mp_bitcnt_t(16 * p));
        EXPECT_EQ(get(A).str(), want.str());
        EXPECT_EQ(tv::rd16(A) == 0 || (tv::rd16(A) & kReal), true);
        // Only one factor has P fraction words, so the raw product already has the right scale. It
        // cannot be zero either, which is why the real type is required below without exception.
        put(A, a);  // integer times real: real, nothing dropped
        put(B, b, kReal);
        k_mul(A, B);
        mpz_mul(want.v, a.v, b.v);
        EXPECT_EQ(get(A).str(), want.str());
        EXPECT_EQ(tv::rd16(A) & kReal, kReal);
      }
  }
}

TEST_F(Kernels, SquareAgainstGmp) {
  for (int l : kLens) {
    Z a = rng.of_words(l, true);
    put(A, a);
    auto e = error_of([&] { k_sqr(A); });
    if (l > 270) {
      EXPECT_EQ(e, Err::TooLarge) << l;  // twice the length exceeds 540
      continue;
    }
    ASSERT_FALSE(e);
    Z want;
    mpz_mul(want.v, a.v, a.v);
    EXPECT_EQ(get(A).str(), want.str()) << l;
    EXPECT_TRUE(normalised(A));
  }
  // 271 words with a tiny top word still fails before the work.
  Z t;
  mpz_ui_pow_ui(t.v, 2, 16 * 270);
  put(A, t);
  EXPECT_EQ(error_of([&] { k_sqr(A); }), Err::TooLarge);
  // A real drops P words.
  Z a = rng.of_words(30);
  put(A, a, kReal);
  k_sqr(A);
  Z want;
  mpz_mul(want.v, a.v, a.v);
  mpz_tdiv_q_2exp(want.v, want.v, 64);
  EXPECT_EQ(get(A).str(), want.str());
  // Short operands, integer and real, at points that keep some words of the
  // square or none.
  for (int point : {1, 2, 4})
    for (int l : {1, 2, 3})
      for (int real = 0; real < 2; ++real) {
        tv::arith::set_point(point);
        Z x = rng.of_words(l, rng.g() & 1);
        put(A, x, real ? kReal : 0);
        k_sqr(A);
        Z w;
        mpz_mul(w.v, x.v, x.v);
        if (real) mpz_tdiv_q_2exp(w.v, w.v, mp_bitcnt_t(16 * point));
        EXPECT_EQ(get(A).str(), w.str()) << point << " " << l << " " << real;
        EXPECT_TRUE(normalised(A));
        EXPECT_EQ(tv::rd16(A) & kReal, mpz_sgn(w.v) && real ? kReal : 0);
      }
  tv::arith::set_point(4);
}

// Euclidean quotient and remainder: 0 <= r < |d| and a = q d + r.
void euclid(const Z& a, const Z& d, Z& q, Z& r) {
  // mpz_mod gives a remainder of at least 0 whatever the sign of d. Taking it off first makes the
  // division exact, as mpz_divexact requires: for -7 and -2, r = 1, a - r = -8 and q = 4.
  mpz_mod(r.v, a.v, d.v);
  mpz_sub(q.v, a.v, r.v);
  mpz_divexact(q.v, q.v, d.v);
}

TEST_F(Kernels, DivideEuclideanSigns) {
  struct Case {
    long a, d, q, r;
  };
  const Case cases[] = {{-7, 2, -4, 1}, {-7, -2, 4, 1}, {7, -2, -3, 1}, {-3, 5, -1, 2},
                        {7, 2, 3, 1},   {-8, 2, -4, 0}, {0, 5, 0, 0},   {3, 70000, 0, 3},
                        {-3, 70000, -1, 69997}};
  for (const auto& c : cases) {
    put(A, Z(c.a));
    put(B, Z(c.d));
    // The slot starts with a junk header so that a zero remainder, as in -8 by 2, passes only if
    // the kernel really writes it.
    tv::wr16(rem_slot(), 0xFFFF);
    k_divrem(A, B);
    EXPECT_EQ(get(A).str(), Z(c.q).str()) << c.a << " \\ " << c.d;
    EXPECT_EQ(get(rem_slot()).str(), Z(c.r).str()) << c.a << " @ " << c.d;
    EXPECT_TRUE(normalised(A));
  }
}

// Factors of one and two limbs (up to 8 words) are multiplied without a
// call: every length pair and sign, reals among them.
TEST_F(Kernels, MultiplyShortOperandsAgainstGmp) {
  for (int round = 0; round < 12; ++round)
    for (int la = 1; la <= 9; ++la)
      for (int lb = 1; lb <= 9; ++lb) {
        Z a = rng.of_words(la, rng.g() & 1), b = rng.of_words(lb, rng.g() & 1);
        if (round == 1) {  // all ones
          mpz_ui_pow_ui(a.v, 2, mp_bitcnt_t(16 * la));
          mpz_sub_ui(a.v, a.v, 1);
          mpz_ui_pow_ui(b.v, 2, mp_bitcnt_t(16 * lb));
          mpz_sub_ui(b.v, b.v, 1);
        }
        bool real = round >= 10;
        put(A, a, real ? kReal : 0);
        put(B, b);
        k_mul(A, B);
        Z want;
        mpz_mul(want.v, a.v, b.v);
        ASSERT_EQ(get(A).str(), want.str()) << la << " " << lb << " " << round;
        EXPECT_TRUE(normalised(A));
        if (real && mpz_sgn(want.v)) {
          EXPECT_EQ(tv::rd16(A) & kReal, kReal);
        }
      }
}

// Products and squares of factors of up to 17 words: the path for one and
// two limbs (in registers) and the general one after it, every length pair, both signs, integers and reals
// at several points, poked Numbers with zero top words or zero magnitudes,
// an operand that is also the destination, and Numbers that end just below,
// at or across the top of memory (where they wrap to address 0). Only the
// header and the words of the result are written.
TEST_F(Kernels, ShortProductPathsAgainstGmp) {
  const Addr top = tv::kMemBytes;
  // (destination, source) pairs; the source 0 means the destination itself.
  const Addr places[][2] = {
      {A, B},           {A + 1, B + 3},   {top - 34, B},    {top - 32, B},    {top - 66, B},
      {top - 64, B},    {top - 6, B},     {A, top - 18},    {A, top - 16},    {A, top - 34},
      {A, top - 32},    {A, top - 4},     {top - 40, top - 100}, {A, 0},     {top - 10, 0},
  };
  std::vector<uint16_t> before(64);
  for (int round = 0; round < 2; ++round)
    for (auto& pl : places)
      for (int la = 1; la <= 17; ++la)
        for (int lb = 1; lb <= 17; ++lb) {
          Addr d = pl[0], s = pl[1] ? pl[1] : pl[0];
          if ((s == d || round == 1) && lb != la) continue;
          int kind = int(rng.g() % 8);
          int p = int(rng.g() % 6);
          set_point(uint16_t(p));
          uint16_t ta = (kind & 1) ? kReal : kInt, tb = (kind & 2) ? kReal : kInt;
          // Fill the space after the destination with a pattern to check it
          // is left alone.
          for (int i = 0; i < 64; ++i) tv::wr16(d + 2 * uint32_t(i), uint16_t(0xA5A5 + i));
          Z a = rng.of_words(la, rng.g() & 1), b = rng.of_words(lb, rng.g() & 1);
          if (s == d) b = a;
          put(d, a, ta);
          if (s != d) put(s, b, tb);
          int poke = int(rng.g() % 8);
          if (poke == 0) {  // zero top words under the header
            tv::wr16(d + 2 * uint32_t(la), 0);
            if (la > 1) tv::wr16(d + 2 * uint32_t(la - 1), 0);
          } else if (poke == 1 && s != d) {
            for (int i = 1; i <= lb; ++i) tv::wr16(s + 2 * uint32_t(i), 0);  // a zero magnitude
          } else if (poke == 2) {
            for (int i = 1; i <= la; ++i) tv::wr16(d + 2 * uint32_t(i), 0);
          } else if (poke == 3) {
            tv::wr16(rng.g() & 1 ? d : s, 0);  // zero
          }
          Z av = get(d), bv = get(s);
          for (int i = 0; i < 64; ++i) before[size_t(i)] = tv::rd16(d + 2 * uint32_t(i));
          int reals = (tv::rd16(d) & kReal ? 1 : 0) + (tv::rd16(s) & kReal ? 1 : 0);
          bool squaring = round == 1;
          if (squaring) {
            reals = (tv::rd16(d) & kReal) ? 2 : 0;
            bv = av;
            ASSERT_FALSE(error_of([&] { k_sqr(d); }));
          } else {
            ASSERT_FALSE(error_of([&] { k_mul(d, s); }));
          }
          Z want;
          mpz_mul(want.v, av.v, bv.v);
          if (reals == 2) mpz_tdiv_q_2exp(want.v, want.v, mp_bitcnt_t(16 * p));
          std::string where = std::to_string(d) + " " + std::to_string(s) + " " + std::to_string(la) + " " +
                              std::to_string(lb) + " kind " + std::to_string(kind) + " poke " +
                              std::to_string(poke) + " point " + std::to_string(p) + (squaring ? " sqr" : " mul");
          ASSERT_EQ(get(d).str(), want.str()) << where;
          ASSERT_TRUE(normalised(d)) << where;
          uint16_t h = tv::rd16(d);
          int w = int(want.words());
          if (w) {
            EXPECT_EQ(h & kLenMask, w) << where;
            EXPECT_EQ((h & kReal) != 0, reals > 0) << where;
            EXPECT_EQ(h & kTypeMask & ~kReal, 0) << where;
          } else {
            EXPECT_EQ(h, 0) << where;
          }
          for (int i = w + 1; i < 64; ++i)
            ASSERT_EQ(tv::rd16(d + 2 * uint32_t(i)), before[size_t(i)]) << where << " word " << i;
        }
}

// Dividends and divisors of one and two limbs (up to 8 words) take the
// processor's division: every length pair and sign, with exact quotients,
// equal operands and a divisor above the dividend among them.
TEST_F(Kernels, DivideShortOperandsAgainstGmp) {
  for (int round = 0; round < 12; ++round)
    for (int la = 1; la <= 9; ++la)
      for (int lb = 1; lb <= 9; ++lb) {
        Z a = rng.of_words(la, rng.g() & 1), d = rng.of_words(lb, rng.g() & 1);
        if (round == 1 && la >= lb) mpz_mul(a.v, d.v, rng.of_words(1 + (la - lb) / 2).v);
        if (round == 2) mpz_set(a.v, d.v);
        if (a.words() > 540) continue;
        put(A, a);
        put(B, d);
        k_divrem(A, B);
        Z q, r;
        euclid(a, d, q, r);
        ASSERT_EQ(get(A).str(), q.str()) << la << " " << lb << " " << round;
        ASSERT_EQ(get(rem_slot()).str(), r.str()) << la << " " << lb << " " << round;
        EXPECT_TRUE(normalised(A));
        EXPECT_TRUE(normalised(rem_slot()));
      }
}

// Divisors of two limbs (5 to 8 words) and dividends of up to eight limbs
// take the 3-by-2 steps with a kept reciprocal: every normalising shift
// (the divisor's top word from 1 to 0xFFFF), divisors with runs of ones
// and zeros (2^64, 2^127, 2^128 - 1, 2^127 + 1), dividends that are
// multiples of the divisor, one below them, below the divisor, equal to it,
// all ones, both signs, and dividends of nine and more limbs beyond the
// path; each divisor also twice in a row and alternating with another.
TEST_F(Kernels, DivideByTwoLimbsAgainstGmp) {
  auto pow2 = [](int k) {
    Z z;
    mpz_ui_pow_ui(z.v, 2, unsigned(k));
    return z;
  };
  std::vector<Z> divisors;
  divisors.push_back(pow2(64));
  divisors.push_back(pow2(127));
  Z t = pow2(128);
  mpz_sub_ui(t.v, t.v, 1);
  divisors.push_back(t);
  t = pow2(127);
  mpz_add_ui(t.v, t.v, 1);
  divisors.push_back(t);
  t = pow2(100);
  mpz_sub_ui(t.v, t.v, 3);
  divisors.push_back(t);
  // Divisors whose reciprocal takes each correction step (found by search).
  for (const char* hex : {"80000000000056f4ad09e446bf6820e2", "960b9bb4af0f326afffffffffffff0f9",
                          "8000000000005c15dcd264bf8eb03185", "923bdb5984b3498cffffffffffffaad2",
                          "80000000000023b3c0e7bf2bb6a19e9d"}) {
    Z d;
    mpz_set_str(d.v, hex, 16);
    divisors.push_back(d);
  }
  for (int bits = 65; bits <= 128; bits += 7) {
    Z d;
    mpz_urandomb(d.v, rng.st, mp_bitcnt_t(bits));
    mpz_setbit(d.v, mp_bitcnt_t(bits - 1));
    divisors.push_back(d);
    mpz_rrandomb(d.v, rng.st, mp_bitcnt_t(bits));
    divisors.push_back(d);
  }
  Z other = rng.of_words(7);
  int checked = 0;
  for (const Z& d0 : divisors)
    for (int la = 1; la <= 36; ++la)
      for (int kind = 0; kind < 7; ++kind)
        for (int signs = 0; signs < 4; ++signs) {
          Z d = d0, a = rng.of_words(la);
          if (kind == 1) mpz_mul(a.v, d.v, rng.of_words(std::max(1, la - 8)).v);
          if (kind == 2) {
            mpz_mul(a.v, d.v, rng.of_words(std::max(1, la - 8)).v);
            mpz_sub_ui(a.v, a.v, 1);
          }
          if (kind == 3) mpz_sub_ui(a.v, d.v, 1);
          if (kind == 4) mpz_set(a.v, d.v);
          if (kind == 5) {
            mpz_ui_pow_ui(a.v, 2, mp_bitcnt_t(16 * la));
            mpz_sub_ui(a.v, a.v, 1);
          }
          if (kind == 6) mpz_rrandomb(a.v, rng.st, mp_bitcnt_t(16 * la));
          if (signs & 1) mpz_neg(a.v, a.v);
          if (signs & 2) mpz_neg(d.v, d.v);
          for (int rep = 0; rep < 3; ++rep) {
            const Z& div = rep == 1 ? other : d;  // the same divisor again after another
            put(A, a);
            put(B, div);
            k_divrem(A, B);
            Z q, r;
            euclid(a, div, q, r);
            ASSERT_EQ(get(A).str(), q.str()) << la << " " << kind << " " << signs << " " << d.str();
            ASSERT_EQ(get(rem_slot()).str(), r.str()) << la << " " << kind << " " << signs << " " << d.str();
            EXPECT_TRUE(normalised(A));
            EXPECT_TRUE(normalised(rem_slot()));
            ++checked;
          }
        }
  EXPECT_GT(checked, 10000);
  // The limb layer without a wanted quotient or remainder.
  static mpn::limb x[8], dd[2], q[8], r[2];
  for (int an = 2; an <= 8; ++an) {
    for (int i = 0; i < an; ++i) x[i] = rng.g();
    dd[0] = rng.g();
    dd[1] = rng.g() >> (rng.g() % 64);
    if (dd[1] == 0) dd[1] = 1;
    Z xz, dz, qz, rz, got;
    mpz_import(xz.v, size_t(an), -1, 8, 0, 0, x);
    mpz_import(dz.v, 2, -1, 8, 0, 0, dd);
    mpz_tdiv_qr(qz.v, rz.v, xz.v, dz.v);
    mpn::divrem(q, nullptr, x, an, dd, 2);
    mpz_import(got.v, size_t(an - 1), -1, 8, 0, 0, q);
    EXPECT_EQ(got.str(), qz.str()) << an;
    mpn::divrem(nullptr, r, x, an, dd, 2);
    mpz_import(got.v, 2, -1, 8, 0, 0, r);
    EXPECT_EQ(got.str(), rz.str()) << an;
  }
}

TEST_F(Kernels, DivideAgainstGmp) {
  for (int la : kLens)
    for (int lb : kLens) {
      Z a = rng.of_words(la, rng.g() & 1), d = rng.of_words(lb, rng.g() & 1);
      put(A, a);
      put(B, d);
      // No size error is expected for any pair of lengths: |q| is at most |a| and r is below |d|,
      // so both results fit where the operands did. When a is shorter than d, q is 0, 1 or -1.
      k_divrem(A, B);
      Z q, r;
      euclid(a, d, q, r);
      EXPECT_EQ(get(A).str(), q.str()) << la << " " << lb;
      EXPECT_EQ(get(rem_slot()).str(), r.str()) << la << " " << lb;
      EXPECT_TRUE(normalised(A));
      EXPECT_TRUE(normalised(rem_slot()));
    }
}

TEST_F(Kernels, DivideErrors) {
  put(A, Z(5));
  put(B, Z(0));
  EXPECT_EQ(error_of([&] { k_divrem(A, B); }), Err::DivZero);
  // Integer division refuses a real on either side, so both positions are tried.
  put(A, Z(5), kReal);
  put(B, Z(2));
  EXPECT_EQ(error_of([&] { k_divrem(A, B); }), Err::IntDivFraction);
  put(A, Z(5));
  put(B, Z(2), kReal);
  EXPECT_EQ(error_of([&] { k_divrem(A, B); }), Err::IntDivFraction);
  put(A, Z(5));
  put(B, Z(0));
  EXPECT_EQ(error_of([&] { k_rdiv(A, B); }), Err::DivZero);
}

TEST_F(Kernels, RealDivision) {
  // 1 / 3 with P = 4 is floor(65536^4 / 3); times 3 it is just below 1.
  put(A, Z(1));
  put(B, Z(3));
  // The remainder slot gets the one-word value 7, so the zero found there after the division must
  // come from k_rdiv.
  tv::wr16(rem_slot(), 1);
  tv::wr16(rem_slot() + 2, 7);
  k_rdiv(A, B);
  Z third;
  mpz_ui_pow_ui(third.v, 65536, 4);
  mpz_tdiv_q_ui(third.v, third.v, 3);
  EXPECT_EQ(get(A).str(), third.str());
  EXPECT_EQ(tv::rd16(A) & kReal, kReal);
  EXPECT_EQ(tv::rd16(rem_slot()), 0);
  put(B, Z(3));
  // The real third times the integer 3 drops no words. Since 65536^4 leaves 1 when divided by 3,
  // the product is 65536^4 - 1, one unit below the real 1.
  k_mul(A, B);
  Z one;
  mpz_ui_pow_ui(one.v, 65536, 4);
  EXPECT_LT(mpz_cmp(get(A).v, one.v), 0);
  // 6 / 3 is the real 2.
  put(A, Z(6));
  put(B, Z(3));
  k_rdiv(A, B);
  // The real 2 is four zero fraction words and the integer word 2, hence length 5.
  EXPECT_EQ(tv::rd16(A), kReal | 5);
  // Random operands of every type pair and sign.
  for (int p : {2, 4, 9})
    for (int la : {1, 2, 12, 13, 270})
      for (int lb : {1, 2, 13, 270})
        for (int types = 0; types < 4; ++types) {
          set_point(uint16_t(p));
          Z a = rng.of_words(la, rng.g() & 1), b = rng.of_words(lb, rng.g() & 1);
          uint16_t ta = (types & 1) ? kReal : kInt, tb = (types & 2) ? kReal : kInt;
          put(A, a, ta);
          put(B, b, tb);
          // The quotient must end up with P fraction words. An integer dividend has none and needs
          // P more, and a real divisor cancels P, which must be made up. So integer by real shifts
          // 2P words, real by integer none, and the other two pairs P.
          int shift = (ta == kInt ? p : 0) + (tb == kReal ? p : 0);
          auto e = error_of([&] { k_rdiv(A, B); });
          if (la + shift > 540) {
            EXPECT_EQ(e, Err::TooLarge);
            continue;
          }
          ASSERT_FALSE(e);
          Z want;
          mpz_mul_2exp(want.v, a.v, mp_bitcnt_t(16 * shift));
          // Real division truncates toward zero, unlike the Euclidean quotient of k_divrem.
          mpz_tdiv_q(want.v, want.v, b.v);
          EXPECT_EQ(get(A).str(), want.str()) << p << " " << la << " " << lb << " " << types;
          EXPECT_TRUE(tv::rd16(A) == 0 || (tv::rd16(A) & kReal));
        }
  // The scaled dividend limit: 536 + 4 fits, 537 + 4 does not.
  set_point(4);
  put(A, rng.of_words(536));
  put(B, Z(3));
  EXPECT_FALSE(error_of([&] { k_rdiv(A, B); }));
  // The error depends on the dividend's 541 words, not on the quotient: with a top word of 1 or 2,
  // dividing by 3 would bring it back to 540 words.
  put(A, rng.of_words(537));
  put(B, Z(3));
  EXPECT_EQ(error_of([&] { k_rdiv(A, B); }), Err::TooLarge);
}

TEST_F(Kernels, PowerAgainstGmp) {
  for (unsigned n : {3u, 4u, 5u, 7u, 10u, 31u, 100u})
    for (int l : {1, 2, 3, 12})
      for (bool neg : {false, true}) {
        Z a = rng.of_words(l, neg);
        Z want;
        mpz_pow_ui(want.v, a.v, n);
        put(A, a);
        auto e = error_of([&] { k_pow(A, uint16_t(n)); });
        // An error is right only if the final power is too long, so k_pow must not fail on the way
        // to a result that fits. Twelve words to the 31st power take at most 372 words, but to the
        // 100th far more than 540.
        if (want.words() > 540) {
          EXPECT_EQ(e, Err::TooLarge);
          continue;
        }
        ASSERT_FALSE(e);
        EXPECT_EQ(get(A).str(), want.str()) << n << " " << l;
      }
  // Two-word exponent: (-1)^65537 = -1, 1^(2^20) = 1, 0 stays 0.
  const uint16_t e2[] = {1, 1};
  put(A, Z(-1));
  k_pow(A, e2, 2);
  EXPECT_EQ(get(A).str(), "-1");
  const uint16_t e3[] = {0, 16};
  put(A, Z(1));
  k_pow(A, e3, 2);
  EXPECT_EQ(get(A).str(), "1");
  put(A, Z(2));
  EXPECT_EQ(error_of([&] { k_pow(A, e3, 2); }), Err::TooLarge);
}

TEST_F(Kernels, IntegerPowerOfEvenBasesAndAtTheLimit) {
  // Bases with a factor 2^t (the odd part powered, then shifted), powers of
  // two, and exponents around the 540-word limit, against mpz.
  auto check = [&](const Z& a, unsigned n) {
    Z want;
    mpz_pow_ui(want.v, a.v, n);
    put(A, a);
    auto e = error_of([&] { k_pow(A, uint16_t(n)); });
    if (want.words() > 540) {
      EXPECT_EQ(e, Err::TooLarge) << a.str() << "^" << n;
      return;
    }
    ASSERT_FALSE(e) << a.str() << "^" << n;
    EXPECT_EQ(get(A).str(), want.str()) << a.str() << "^" << n;
    EXPECT_TRUE(normalised(A));
  };
  // Odd one-limb bases whose first squares fit a limb for a varying number
  // of steps.
  for (long b : {3L, 65535L, 65537L, 4294967295L, 4294967297L, 9223372036854775807L, -2147483647L})
    for (unsigned n : {2u, 3u, 5u, 6u, 7u, 13u, 64u, 255u})
      check(Z(b), n);
  for (long b : {2L, -2L, 4L, 6L, -12L, 1024L, 65536L, 3L << 20, -(5L << 40)})
    for (unsigned n : {1u, 2u, 3u, 7u, 63u, 64u, 65u, 100u, 1000u})
      check(Z(b), n);
  // 2^8639 is the largest power of two that fits, 3^5450 about the largest power of 3.
  for (unsigned n : {8638u, 8639u, 8640u, 8641u, 65535u}) check(Z(2), n);
  for (unsigned n : {5449u, 5450u, 5451u, 5452u}) check(Z(3), n);
  for (unsigned n : {5449u, 5450u, 5451u, 5452u}) check(Z(-3), n);
  for (unsigned n : {4319u, 4320u}) check(Z(4), n);
  // Multi-word even bases, some with whole zero limbs at the bottom.
  for (int l : {2, 5, 9, 20})
    for (int t : {1, 16, 64, 65, 130})
      for (unsigned n : {2u, 3u, 5u, 11u}) {
        Z a = rng.of_words(l, (t & 1) != 0);
        mpz_mul_2exp(a.v, a.v, mp_bitcnt_t(t));
        check(a, n);
      }
  // A huge exponent on 2 or more is too large; on 1 and -1 it is 1 or -1.
  const uint16_t big[] = {1, 0, 0, 7};
  put(A, Z(2));
  EXPECT_EQ(error_of([&] { k_pow(A, big, 4); }), Err::TooLarge);
  put(A, Z(-1));
  k_pow(A, big, 4);
  EXPECT_EQ(get(A).str(), "-1");
}

TEST_F(Kernels, PowerOfRealTruncatesEveryStep) {
  // Simulate the left-to-right method with truncation after each product.
  for (unsigned n : {3u, 5u, 6u, 13u}) {
    Z a = rng.of_words(5);  // a real of about 1 to 65536
    Z cur(a);
    // The highest set bit is used up by starting from a. For n = 13, binary 1101, the remaining
    // bits 1, 0, 1 lead through a^3 and a^6 to a^13.
    int top = 31 - __builtin_clz(n);
    for (int bit = top - 1; bit >= 0; --bit) {
      mpz_mul(cur.v, cur.v, cur.v);
      // Dropping 64 bits removes the P = 4 extra fraction words. Cutting once at the end could
      // give other low words, so the order of squaring and multiplying matters for an exact match.
      mpz_tdiv_q_2exp(cur.v, cur.v, 64);
      if ((n >> bit) & 1) {
        mpz_mul(cur.v, cur.v, a.v);
        mpz_tdiv_q_2exp(cur.v, cur.v, 64);
      }
    }
    put(A, a, kReal);
    auto e = error_of([&] { k_pow(A, uint16_t(n)); });
    if (e) {
      EXPECT_EQ(e, Err::TooLarge);
      continue;
    }
    EXPECT_EQ(get(A).str(), cur.str()) << n;
  }
}

TEST_F(Kernels, AddWordAndDivideByWord) {
  for (int l : {0, 1, 2, 13, 540})
    for (bool neg : {false, true})
      for (unsigned v : {1u, 2u, 65535u}) {
        Z a = rng.of_words(l, neg);
        Z want;
        // A negative value moves toward zero and can cross it, as -1 + 2 = 1. Length 0 gives zero
        // for both values of neg.
        mpz_add_ui(want.v, a.v, v);
        put(A, a);
        auto e = error_of([&] { k_add_word(A, uint16_t(v)); });
        if (want.words() > 540) {
          EXPECT_EQ(e, Err::TooLarge);
          continue;
        }
        ASSERT_FALSE(e);
        EXPECT_EQ(get(A).str(), want.str());
        EXPECT_TRUE(normalised(A));
      }
  for (int l : {1, 2, 13, 540})
    for (unsigned d : {1u, 7u, 10000u, 65535u}) {
      Z a = rng.of_words(l);
      put(A, a);
      uint16_t r = k_div_word(A, uint16_t(d));
      Z q;
      // mpz_tdiv_q_ui stores the quotient and returns the remainder, the same split as k_div_word.
      // A one-word value below d leaves quotient 0, which must have header 0.
      unsigned long rr = mpz_tdiv_q_ui(q.v, a.v, d);
      EXPECT_EQ(get(A).str(), q.str());
      EXPECT_EQ(r, rr);
      EXPECT_TRUE(normalised(A));
    }
}

TEST_F(Kernels, GcdAgainstGmp) {
  for (int la : {0, 1, 2, 12, 13, 270})
    for (int lb : {0, 1, 2, 13, 540}) {
      Z a = rng.of_words(la, rng.g() & 1), b = rng.of_words(lb, rng.g() & 1);
      // Length 0 comes up too and yields zero, in which case the operands stay as drawn.
      Z c = rng.of_words(int(rng.g() % 5));  // a common factor now and then
      if (la && lb && c.words()) {
        mpz_mul(a.v, a.v, c.v);
        mpz_mul(b.v, b.v, c.v);
        if (a.words() > 540 || b.words() > 540) continue;
      }
      put(tv::arith::below_top(1), a);
      put(tv::arith::below_top(2), b);
      k_gcd(tv::arith::below_top(1), tv::arith::below_top(2));
      Z want;
      mpz_gcd(want.v, a.v, b.v);
      // The result is read from work1, not from an operand. It is not negative whatever the signs,
      // gcd(0, b) is |b|, and gcd(0, 0) is 0.
      EXPECT_EQ(get(work1()).str(), want.str());
    }
}

// GMP's gcd wants an odd operand: common and unequal powers of two on both
// sides, across limb boundaries, are taken out and put back.
TEST_F(Kernels, GcdWithPowersOfTwo) {
  for (int ka : {0, 1, 15, 63, 64, 65, 127, 128, 1000})
    for (int kb : {0, 1, 16, 64, 129, 1000}) {
      Z a = rng.of_words(int(1 + rng.g() % 30)), b = rng.of_words(int(1 + rng.g() % 30));
      Z c = rng.of_words(int(rng.g() % 3));
      if (c.words()) {
        mpz_mul(a.v, a.v, c.v);
        mpz_mul(b.v, b.v, c.v);
      }
      mpz_mul_2exp(a.v, a.v, mp_bitcnt_t(ka));
      mpz_mul_2exp(b.v, b.v, mp_bitcnt_t(kb));
      put(tv::arith::below_top(1), a);
      put(tv::arith::below_top(2), b);
      k_gcd(tv::arith::below_top(1), tv::arith::below_top(2));
      Z want;
      mpz_gcd(want.v, a.v, b.v);
      EXPECT_EQ(get(work1()).str(), want.str()) << ka << " " << kb;
    }
}

// The limb gcd's own paths: both operands of at most two limbs (binary
// steps, a division first when one has one limb and the other two), one
// limb against a longer value (GMP's remainder, then binary steps), and
// the general path from three limbs on. Zero, one, equal operands, common
// and unequal powers of two up to whole limbs, common odd factors and
// operands of very different sizes, against mpz_gcd.
TEST_F(Kernels, LimbGcdShortOperandsAgainstGmp) {
  auto limbs = [](const Z& z, mpn::limb* out) {
    size_t n = 0;
    if (mpz_sgn(z.v)) mpz_export(out, &n, -1, sizeof(mpn::limb), 0, 0, z.v);
    return int(n);
  };
  auto bits_value = [&](int bits) {
    Z z;
    if (bits <= 0) return z;
    int kind = int(rng.g() % 3);
    if (kind == 0) mpz_rrandomb(z.v, rng.st, mp_bitcnt_t(bits));
    else mpz_urandomb(z.v, rng.st, mp_bitcnt_t(bits));
    mpz_setbit(z.v, mp_bitcnt_t(bits - 1));
    return z;
  };
  const int kBits[] = {0, 1, 2, 11, 17, 33, 63, 64, 65, 99, 127, 128, 129, 191, 192, 193, 300};
  const int kShifts[] = {0, 1, 31, 63, 64, 65, 100, 127};
  static mpn::limb x[16], y[16], g[16];
  for (int round = 0; round < 6; ++round)
    for (int ba : kBits)
      for (int bb : kBits) {
        Z a = bits_value(ba), b = bits_value(bb);
        if (round == 1) {  // a common odd factor
          Z c = bits_value(1 + int(rng.g() % 40));
          mpz_setbit(c.v, 0);
          mpz_mul(a.v, a.v, c.v);
          mpz_mul(b.v, b.v, c.v);
        }
        if (round == 2) {  // powers of two on either side
          mpz_mul_2exp(a.v, a.v, mp_bitcnt_t(kShifts[rng.g() % 8]));
          mpz_mul_2exp(b.v, b.v, mp_bitcnt_t(kShifts[rng.g() % 8]));
        }
        if (round == 3) {  // a common power of two
          int s = kShifts[rng.g() % 8];
          mpz_mul_2exp(a.v, a.v, mp_bitcnt_t(s));
          mpz_mul_2exp(b.v, b.v, mp_bitcnt_t(s));
        }
        if (round == 4) mpz_set(b.v, a.v);
        if (round == 5 && ba % 2) mpz_set_ui(b.v, 1);
        int an = limbs(a, x), bn = limbs(b, y);
        Z want;
        mpz_gcd(want.v, a.v, b.v);
        for (int order = 0; order < 2; ++order) {
          // Exactly the room the gcd may take (the sanitizer build checks it).
          std::vector<mpn::limb> gv(size_t(std::max({an, bn, 1})));
          int gn = order ? mpn::gcd(gv.data(), y, bn, x, an) : mpn::gcd(gv.data(), x, an, y, bn);
          ASSERT_TRUE(gn == 0 || gv[size_t(gn) - 1] != 0) << ba << " " << bb << " " << round;
          Z got;
          if (gn) mpz_import(got.v, size_t(gn), -1, sizeof(mpn::limb), 0, 0, gv.data());
          ASSERT_EQ(got.str(), want.str()) << ba << " " << bb << " " << round << " " << order;
        }
      }
  // Every pair below 300 (the last binary steps below 128 are a table).
  for (mpn::limb a = 0; a < 300; ++a)
    for (mpn::limb b = 0; b < 300; ++b) {
      x[0] = a;
      y[0] = b;
      int gn = mpn::gcd(g, x, a ? 1 : 0, y, b ? 1 : 0);
      ASSERT_EQ(gn ? g[0] : 0, std::gcd(a, b)) << a << " " << b;
    }
  // Operands given with high zero limbs.
  x[0] = 12;
  x[1] = 0;
  y[0] = 18;
  y[1] = 0;
  y[2] = 0;
  EXPECT_EQ(mpn::gcd(g, x, 2, y, 3), 1);
  EXPECT_EQ(g[0], 6u);
}

// Remainders with the kept constants of a small odd modulus, and gcds of
// a long value and one limb with them, against GMP: moduli from 3 to
// 2^32 - 1, values of 0 to 60 limbs, all ones among them (the largest
// partial sums).
TEST_F(Kernels, SmallModulusRemaindersAgainstGmp) {
  static mpn::limb x[64];
  std::vector<mpn::limb> moduli = {3, 5, 7, 65535, 65537, 1999, 0xFFFFFFFFull, 0xFFFFFFFDull, 0x80000001ull};
  for (int i = 0; i < 30; ++i) moduli.push_back((rng.g() >> (32 + rng.g() % 30)) | 1);
  for (mpn::limb d : moduli) {
    if (d < 3) continue;
    mpn::SmallModulus m = mpn::small_modulus(d);
    for (int n = 0; n <= 60; ++n)
      for (int kind = 0; kind < 3; ++kind) {
        for (int i = 0; i < n; ++i) x[i] = kind == 0 ? rng.g() : kind == 1 ? ~mpn::limb(0) : rng.g() >> (rng.g() % 64);
        mpn::limb want = n ? mpn_mod_1(x, n, d) : 0;
        ASSERT_EQ(mpn::mod_small(x, n, m), want) << d << " " << n << " " << kind;
        // gcd with a divisor of d (and that divisor times a power of two)
        for (mpn::limb v : {d, d / std::gcd(d, mpn::limb(15)), d << (rng.g() % 20)}) {
          Z xz, want_g;
          if (n) mpz_import(xz.v, size_t(n), -1, 8, 0, 0, x);
          mpz_gcd_ui(want_g.v, xz.v, v);
          if (n == 0) mpz_set_ui(want_g.v, v);
          ASSERT_EQ(mpn::gcd_1(x, n, v, &m), mpz_get_ui(want_g.v)) << d << " " << n << " " << v;
          ASSERT_EQ(mpn::gcd_1(x, n, v), mpz_get_ui(want_g.v)) << d << " " << n << " " << v;
        }
      }
  }
}

// k_gcd on integers of one to nine words (either side of the one- and
// two-limb paths), both signs and zero, reads the magnitudes and leaves the
// operands and the remainder slot as they were.
TEST_F(Kernels, GcdShortNumbersAgainstGmp) {
  Addr x = tv::arith::below_top(1), y = tv::arith::below_top(2);
  for (int round = 0; round < 20; ++round)
    for (int la = 0; la <= 9; ++la)
      for (int lb = 0; lb <= 9; ++lb) {
        Z a = la ? rng.of_words(la, rng.g() & 1) : Z(0), b = lb ? rng.of_words(lb, rng.g() & 1) : Z(0);
        if (round % 4 == 1 && la && lb) {
          Z c = rng.of_words(1 + int(rng.g() % 3));
          mpz_mul(a.v, a.v, c.v);
          mpz_mul(b.v, b.v, c.v);
        }
        put(x, a);
        put(y, b);
        put(rem_slot(), Z(12345));
        k_gcd(x, y);
        Z want;
        mpz_gcd(want.v, a.v, b.v);
        ASSERT_EQ(get(work1()).str(), want.str()) << la << " " << lb;
        EXPECT_TRUE(normalised(work1()));
        EXPECT_EQ(get(x).str(), a.str());
        EXPECT_EQ(get(y).str(), b.str());
        EXPECT_EQ(get(rem_slot()).str(), "12345");
      }
}

// Loading and storing magnitudes of every length from 1 to 70 words at
// even and odd word offsets: the words come back as they were, and the
// words around the stored run keep their values; loads of runs at the top
// of memory and of runs with zero top words.
TEST_F(Kernels, LoadAndStoreWordRuns) {
  static mpn::limb x[32], y[32];
  for (int words = 1; words <= 70; ++words)
    for (int offset = 0; offset < 4; ++offset) {
      Addr p = A + 2 * uint32_t(offset);
      for (int i = 0; i < words + 8; ++i) tv::wr16(p + 2 * uint32_t(i), uint16_t(0xA000 + i));
      for (int i = 0; i < 32; ++i) x[i] = rng.g();
      int nl = (words + 3) / 4;
      x[nl - 1] |= mpn::limb(1) << (16 * ((words - 1) % 4));  // top word nonzero
      if (words % 4) x[nl - 1] &= (mpn::limb(1) << (16 * (words % 4))) - 1;
      tv::arith::detail::store_words(p + 2, x, words);
      EXPECT_EQ(tv::rd16(p), 0xA000) << words;
      for (int i = words + 1; i < words + 8; ++i) EXPECT_EQ(tv::rd16(p + 2 * uint32_t(i)), 0xA000 + i) << words;
      for (int i = 0; i < 32; ++i) y[i] = ~mpn::limb(0);
      int n = tv::arith::detail::load_words(p + 2, words, y);
      ASSERT_EQ(n, nl) << words;
      for (int i = 0; i < nl; ++i) ASSERT_EQ(y[i], x[i]) << words << " " << i;
    }
  // Runs that end at the top of memory, and runs with zero top words.
  for (int words = 1; words <= 40; ++words) {
    Addr p = tv::kMemBytes - 2 * uint32_t(words);
    for (int i = 0; i < words; ++i) tv::wr16(p + 2 * uint32_t(i), uint16_t(0x100 + i));
    for (int i = 0; i < 32; ++i) y[i] = ~mpn::limb(0);
    int n = tv::arith::detail::load_words(p, words, y);
    ASSERT_EQ(n, (words + 3) / 4) << words;
    for (int i = 0; i < words; ++i) ASSERT_EQ(uint16_t(y[i / 4] >> (16 * (i % 4))), 0x100 + i) << words;
    if (words % 4) {
      ASSERT_EQ(y[n - 1] >> (16 * (words % 4)), 0u) << words;
    }
    tv::wr16(p + 2 * uint32_t(words - 1), 0);  // a zero top word
    if (words > 4) tv::wr16(p + 2 * uint32_t(words - 2), 0);
    n = tv::arith::detail::load_words(A + 2, 0, y);
    EXPECT_EQ(n, 0);
    n = tv::arith::detail::load_words(p, words, y);
    int want = words == 1 ? 0 : words <= 4 ? 1 : (words - 2 + 3) / 4;
    EXPECT_EQ(n, want) << words;
  }
}

// Allocation counters for GMP's memory functions.
int g_gmp_allocs = 0;
void* count_alloc(size_t n) {
  ++g_gmp_allocs;
  return std::malloc(n);
}
void* count_realloc(void* p, size_t, size_t n) {
  ++g_gmp_allocs;
  return std::realloc(p, n);
}
void count_free(void* p, size_t) { std::free(p); }

// The kernels at their largest operands take GMP's temporary space from the
// machine stack: no call of GMP's allocation functions.
TEST_F(Kernels, NoGmpAllocationAtFullSize) {
  Z a270 = rng.of_words(270), b270 = rng.of_words(270), a540 = rng.of_words(540), b539 = rng.of_words(539);
  Z b2 = rng.of_words(2), a536 = rng.of_words(536);
  std::string digits(2600, '7');
  // Limb operands of the largest sizes the transcendental core uses.
  constexpr int kBig = 2 * mpn::kMaxLimbs;
  static mpn::limb x[2 * kBig], y[kBig], q[2 * kBig], r[2 * kBig];
  for (int i = 0; i < 2 * kBig; ++i) x[i] = rng.g();
  for (int i = 0; i < kBig; ++i) y[i] = rng.g() | (i == kBig - 1 ? 1ull << 63 : 0);
  static char text[40 * kBig];

  struct Counting {
    void* (*oa)(size_t);
    void* (*orr)(void*, size_t, size_t);
    void (*of)(void*, size_t);
    Counting() {
      mp_get_memory_functions(&oa, &orr, &of);
      mp_set_memory_functions(count_alloc, count_realloc, count_free);
      g_gmp_allocs = 0;
    }
    ~Counting() { mp_set_memory_functions(oa, orr, of); }
  };
  std::vector<unsigned char> d(digits.size());
  for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(digits[i] - '0');
  Counting counting;
  put(A, a270);
  put(B, b270);
  k_mul(A, B);
  put(A, a270);
  k_sqr(A);
  put(A, a540);
  k_divrem(A, B);
  put(A, a540);
  put(B, b2);
  k_divrem(A, B);
  put(A, a536);
  put(B, b270);
  k_rdiv(A, B);
  put(tv::arith::below_top(1), a540);
  put(tv::arith::below_top(2), b539);
  k_gcd(tv::arith::below_top(1), tv::arith::below_top(2));
  mpn::mul(q, x, kBig, y, kBig);
  mpn::sqr(q, x, kBig);
  mpn::divrem(q, r, x, 2 * kBig, y, kBig);
  mpn::gcd(q, x, 2 * kBig, y, kBig);
  mpn::sqrt_floor(q, x, 2 * kBig);
  mpn::to_decimal(text, x, 2 * kBig);
  mpn::to_decimal_fixed(text, x, 2 * kBig, 40 * kBig - 1);
  mpn::from_decimal(q, d.data(), int(d.size()));
  EXPECT_EQ(g_gmp_allocs, 0);
}

// Decimal conversion both ways against GMP, also with leading zeros and at
// fixed widths.
TEST_F(Kernels, DecimalConversionAgainstGmp) {
  static mpn::limb x[300], back[300];
  static char text[6000];
  // 40 and 41 words: either side of the pieces given to mpn_get_str whole.
  for (int words : {1, 2, 4, 5, 13, 39, 40, 41, 44, 135, 212, 270, 540, 1080}) {
    Z z = rng.of_words(words);
    size_t n = 0;
    mpz_export(x, &n, -1, sizeof(mpn::limb), 0, 0, z.v);
    int len = mpn::to_decimal(text, x, int(n));
    ASSERT_EQ(std::string(text, size_t(len)), z.str()) << words;
    mpn::to_decimal_fixed(text, x, int(n), len + 7);
    ASSERT_EQ(std::string(text, size_t(len + 7)), "0000000" + z.str()) << words;
    std::vector<unsigned char> d(size_t(len) + 3, 0);
    for (int i = 0; i < len; ++i) d[size_t(i) + 3] = uint8_t(text[i + 7] - '0');
    int bn = mpn::from_decimal(back, d.data(), int(d.size()));
    ASSERT_EQ(bn, int(n));
    for (int i = 0; i < bn; ++i) ASSERT_EQ(back[i], x[i]) << words;
  }
  EXPECT_EQ(mpn::to_decimal(text, x, 0), 1);
  EXPECT_EQ(text[0], '0');
  mpn::to_decimal_fixed(text, x, 0, 5);
  EXPECT_EQ(std::string(text, 5), "00000");
  unsigned char zeros[3] = {0, 0, 0};
  EXPECT_EQ(mpn::from_decimal(back, zeros, 3), 0);
}

// Divisors 2^k - 1 take a division of their own: quotients and remainders
// against GMP for both signs, at and around the limb boundaries, for
// dividends from below the divisor to twice its length and beyond.
TEST_F(Kernels, DivideByAllOnes) {
  for (int k : {64, 65, 100, 127, 128, 129, 191, 192, 1000, 2203, 4000, 4319, 4320, 8000})
    for (int extra : {-70, -1, 0, 1, 30, 64, 200, 1000, 4000})
      for (int neg = 0; neg < 2; ++neg) {
        Z d, a;
        mpz_ui_pow_ui(d.v, 2, unsigned(k));
        mpz_sub_ui(d.v, d.v, 1);
        int bits = k + extra;
        if (bits < 1 || bits > 16 * 540) continue;
        a = rng.of_words((bits + 15) / 16, neg);
        for (int special = 0; special < 3; ++special) {
          Z x = a;
          if (special == 1) mpz_mul(x.v, d.v, rng.of_words(1 + std::max(extra, 0) / 16).v);
          if (special == 2) mpz_set(x.v, d.v);
          if (neg && mpz_sgn(x.v) > 0) mpz_neg(x.v, x.v);
          if (x.words() > 540) continue;
          put(A, x);
          put(B, d);
          k_divrem(A, B);
          Z q, r;
          mpz_fdiv_qr(q.v, r.v, x.v, d.v);
          if (mpz_sgn(r.v) < 0) {
            mpz_add(r.v, r.v, d.v);
            mpz_sub_ui(q.v, q.v, 1);
          }
          ASSERT_EQ(get(A).str(), q.str()) << k << " " << extra << " " << special;
          ASSERT_EQ(get(rem_slot()).str(), r.str()) << k << " " << extra << " " << special;
          EXPECT_TRUE(normalised(A));
          EXPECT_TRUE(normalised(rem_slot()));
        }
      }
  // The limb layer directly, without wanted quotient or remainder.
  static mpn::limb x[40], dd[20], q[40], r[20];
  for (int i = 0; i < 40; ++i) x[i] = rng.g();
  for (int i = 0; i < 20; ++i) dd[i] = ~mpn::limb(0);
  dd[19] = 0x7FF;
  Z xz, dz, qz, rz;
  mpz_import(xz.v, 40, -1, 8, 0, 0, x);
  mpz_import(dz.v, 20, -1, 8, 0, 0, dd);
  mpz_tdiv_qr(qz.v, rz.v, xz.v, dz.v);
  mpn::divrem(q, nullptr, x, 40, dd, 20);
  Z got;
  mpz_import(got.v, 21, -1, 8, 0, 0, q);
  EXPECT_EQ(got.str(), qz.str());
  mpn::divrem(nullptr, r, x, 40, dd, 20);
  mpz_import(got.v, 20, -1, 8, 0, 0, r);
  EXPECT_EQ(got.str(), rz.str());
}

}  // namespace
}  // namespace tvtest
