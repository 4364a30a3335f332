// Numbers that the arithmetic never makes but text or memory it did not
// write can hold: inline literals with leading zero words or header bits,
// and a nonzero header over a zero magnitude.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "arith/eval.h"
#include "arith/kernels.h"
#include "arith/num_support.h"
#include "core/machine.h"
#include "exec/exec.h"

namespace tvtest {
namespace {

using tv::arith::Addr;

class DamagedNumbers : public ArithTest {
 protected:
  // Evaluates the token bytes (a carriage return is added) from the
  // direct-mode buffer; the value's address, or the error raised.
  std::optional<tv::Err> eval_tokens(const std::vector<uint8_t>& t) {
    uint16_t p = tv::kDirectText;
    for (uint8_t b : t) tv::ds8(p++, b);
    tv::ds8(p, 13);
    tv::exec::tp = tv::kDirectText;
    try {
      tv::arith::eval();
    } catch (const tv::Error& e) {
      return e.entry;
    }
    return std::nullopt;
  }
};

TEST_F(DamagedNumbers, InlineLiteralsArePushedInNormalForm) {
  struct Case {
    std::vector<uint8_t> tokens;
    long want;
  } cases[] = {
      {{0xF2, 0x03, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00}, 5},        // two leading zero words
      {{0xF2, 0x02, 0x80, 0x07, 0x00, 0x00, 0x00}, 7},                    // sign bit and a zero word
      {{0xF2, 0x01, 0x30, 0x09, 0x00}, 9},                                // type bits
      {{0xF2, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}, 0},                    // zero words only
      {{0xBB, 0xF2, 0x02, 0x00, 0x1F, 0x00, 0x00, 0x00}, 31},             // hexadecimal
      {{0xF1, 0x0C, 0x00, 0xE8, 0xF2, 0x02, 0x00, 0x05, 0x00, 0x00, 0x00}, 2},  // 12 \ 5
  };
  for (const auto& c : cases) {
    tv::arith::calc_reset();
    ASSERT_FALSE(eval_tokens(c.tokens)) << c.want;
    Addr a = tv::arith::top_addr();
    EXPECT_TRUE(normalised(a)) << c.want;
    EXPECT_EQ(tv::arith::type_of(tv::arith::hdr(a)), tv::arith::kInt) << c.want;
    EXPECT_EQ(mpz_get_si(get(a).v), c.want);
  }
  // Dividing by such a zero (it reached the division kernel as a divisor
  // of no limbs) is the division by zero.
  tv::arith::calc_reset();
  EXPECT_EQ(eval_tokens({0xF1, 0xB2, 0xF1, 0xE8, 0xF2, 0x03, 0x00, 0, 0, 0, 0, 0, 0}), tv::Err::DivZero);
}

TEST_F(DamagedNumbers, DivisionKernelTakesAZeroMagnitudeAsZero) {
  for (uint16_t len : {1, 2, 7}) {
    tv::arith::calc_reset();
    Addr l = tv::arith::push();
    put(l, Z(1000));
    Addr r = tv::arith::push();
    tv::wr16(r, len);
    for (uint16_t i = 0; i < len; ++i) tv::wr16(r + 2 + 2u * i, 0);
    std::optional<tv::Err> e;
    try {
      tv::arith::k_divrem(l, r);
    } catch (const tv::Error& x) {
      e = x.entry;
    }
    EXPECT_EQ(e, tv::Err::DivZero) << len;
  }
}

// // on short integers takes a way of its own only for Numbers in normal
// form; a divisor with a nonzero header over a zero word is zero, for the
// exact and the real quotient alike.
TEST_F(DamagedNumbers, RationalDivisionByAZeroMagnitudeIsDivisionByZero) {
  for (bool real : {false, true}) {
    tv::arith::calc_reset();
    put(tv::arith::push(), Z(1), real ? tv::arith::kReal : tv::arith::kInt);
    Addr r = tv::arith::push();
    tv::wr16(r, 1);
    tv::wr16(r + 2, 0);
    EXPECT_EQ(error_of([] { tv::arith::op_rdiv(); }), tv::Err::DivZero) << real;
  }
  tv::arith::calc_reset();
  put(tv::arith::push(), Z(3));
  Addr r = tv::arith::push();
  tv::wr16(r, uint16_t(tv::arith::kReal | 3));
  for (int i = 1; i <= 3; ++i) tv::wr16(r + 2 * uint32_t(i), 0);
  EXPECT_EQ(error_of([] { tv::arith::op_div(); }), tv::Err::DivZero);
}

// A power of a real or an integer with a nonzero header over zero words is
// zero, as the other kernels read it (GMP is never handed zero limbs).
TEST_F(DamagedNumbers, PowerOfAZeroMagnitudeIsZero) {
  for (uint16_t type : {tv::arith::kInt, tv::arith::kReal}) {
    tv::arith::calc_reset();
    Addr a = tv::arith::push();
    tv::wr16(a, uint16_t(type | 3));
    for (int i = 1; i <= 3; ++i) tv::wr16(a + 2 * uint32_t(i), 0);
    EXPECT_FALSE(error_of([&] { tv::arith::k_pow(a, uint16_t(5)); })) << type;
    EXPECT_EQ(tv::rd16(a), 0) << type;
  }
}

// A long destination with zero top words plus a short source: the sum is
// stored normalised, as for every other sum.
TEST_F(DamagedNumbers, SumOfALongNumberWithZeroTopWordsIsNormalised) {
  tv::arith::calc_reset();
  Addr l = tv::arith::push();
  tv::wr16(l, 12);
  for (uint16_t i = 0; i < 12; ++i) tv::wr16(l + 2 + 2u * i, i < 9 ? uint16_t(0x1111 * (i + 1)) : 0);
  put(tv::arith::push(), Z(1));
  tv::arith::op_add();
  Addr t = tv::arith::top_addr();
  EXPECT_EQ(tv::rd16(t), 9);
  EXPECT_TRUE(normalised(t));
  EXPECT_EQ(tv::rd16(t + 2), 0x1112);
}

}  // namespace
}  // namespace tvtest
