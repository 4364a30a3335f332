// The generated constants file against an independent oracle (MPFR) and
// known digits, and the loader's view of its prime tables.
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdio>
#include <string>
#include <vector>

#include "funcs/constants.h"
#include "host/host.h"
#include "core/machine.h"

namespace {

// The buffer is larger than the expected 32768 bytes, so a file that is too long shows up in the
// size check. A file that cannot be opened gives an empty vector, which is why callers assert the
// size before they index it.
std::vector<uint8_t> read_file() {
  std::vector<uint8_t> f(40000);
  FILE* in = std::fopen("TQCONST7.DAT", "rb");
  if (!in) return {};
  size_t n = std::fread(f.data(), 1, f.size(), in);
  std::fclose(in);
  f.resize(n);
  return f;
}

uint16_t word(const std::vector<uint8_t>& f, size_t off) { return uint16_t(f[off] | f[off + 1] << 8); }

// The block as an integer: floor(c * 65536^550).
void block_value(mpz_t r, const std::vector<uint8_t>& f, int block) {
  // Words are stored lowest first, so the sum starts at word 550, the integer part, and shifts 16
  // bits for each of the 550 fraction words below it. A block therefore takes 551 words, or 1102
  // bytes.
  mpz_set_ui(r, 0);
  for (int i = 550; i >= 0; --i) {
    mpz_mul_2exp(r, r, 16);
    mpz_add_ui(r, r, word(f, size_t(block) * 1102 + size_t(i) * 2));
  }
}

using Maker = void (*)(mpfr_t);
struct Case {
  int block;
  const char* name;
  Maker make;
  const char* digits;  // leading decimal digits of the constant, without the point
};

// Each maker rounds down, so the value never exceeds the true constant and the later floor cannot
// be pushed up. The arguments 1, 0.5 and 0.25 are exact in binary.
void make_pi(mpfr_t x) { mpfr_const_pi(x, MPFR_RNDD); }
void make_e(mpfr_t x) {
  mpfr_set_ui(x, 1, MPFR_RNDD);
  mpfr_exp(x, x, MPFR_RNDD);
}
void make_ln2(mpfr_t x) { mpfr_const_log2(x, MPFR_RNDD); }
void make_atan_half(mpfr_t x) {
  mpfr_set_d(x, 0.5, MPFR_RNDD);
  mpfr_atan(x, x, MPFR_RNDD);
}
void make_atan_quarter(mpfr_t x) {
  mpfr_set_d(x, 0.25, MPFR_RNDD);
  mpfr_atan(x, x, MPFR_RNDD);
}
void make_euler(mpfr_t x) { mpfr_const_euler(x, MPFR_RNDD); }

const Case kCases[] = {
    {0, "pi", make_pi, "314159265358979323846264338327950288419716939937510"},
    {1, "e", make_e, "271828182845904523536028747135266249775724709369995"},
    {3, "ln 2", make_ln2, "069314718055994530941723212145817656807550013436025"},
    {4, "atan 1/2", make_atan_half, "046364760900080611621425623146121440202853705428612"},
    {5, "atan 1/4", make_atan_quarter, "024497866312686415417208248121127581091414409838118"},
    {6, "Euler", make_euler, "057721566490153286060651209008240243104215933593992"},
};

TEST(ConstantsFile, HasTheFixedSize) {
  auto f = read_file();
  ASSERT_EQ(f.size(), 32768u);
}

TEST(ConstantsFile, BlocksAreTheTruncatedConstants) {
  auto f = read_file();
  ASSERT_EQ(f.size(), 32768u);
  mpz_t got, want;
  mpz_inits(got, want, nullptr);
  mpfr_t x;
  // The fraction takes 8800 bits (550 words of 16); the other 400 keep the rounding error far
  // below the last bit compared.
  mpfr_init2(x, 9200);
  for (const Case& c : kCases) {
    block_value(got, f, c.block);
    c.make(x);
    mpfr_mul_2ui(x, x, 8800, MPFR_RNDD);
    mpfr_get_z(want, x, MPFR_RNDD);
    EXPECT_EQ(mpz_cmp(got, want), 0) << c.name;

    // Leading decimal digits, read independently of the oracle.
    mpz_t t;
    mpz_init(t);
    mpz_ui_pow_ui(t, 10, 50);
    mpz_mul(t, t, got);
    // This leaves floor(c * 10^50), one integer digit and 50 decimals.
    mpz_fdiv_q_2exp(t, t, 8800);
    char* s = mpz_get_str(nullptr, 10, t);
    std::string digits = s;
    // GMP prints no leading zeros, so ln 2 comes out as 50 digits and needs one zero in front to
    // match the table.
    if (digits.size() < 51) digits.insert(0, 51 - digits.size(), '0');
    EXPECT_EQ(digits, c.digits) << c.name;
    // GMP allocated the string with its default allocator, malloc, so free releases it.
    free(s);
    mpz_clear(t);
  }
  mpfr_clear(x);
  mpz_clears(got, want, nullptr);
}

TEST(ConstantsFile, PrimeTablesAsTheLoaderSeesThem) {
  using namespace tv::funcs;
  ASSERT_TRUE(load_constants());
  EXPECT_EQ(nth_prime(1), 2u);
  EXPECT_EQ(nth_prime(2), 3u);
  // 65521 is the largest prime that fits in 16 bits. The next one, 65537, is where the lookup
  // passes from the first table to the second.
  EXPECT_EQ(nth_prime(6542), 65521u);
  EXPECT_EQ(nth_prime(6543), 65537u);
  EXPECT_EQ(nth_prime(12251), 131071u);
  // An index past the last prime gives 0.
  EXPECT_EQ(nth_prime(12252), 0u);
  EXPECT_EQ(first_table(6543), 0u);   // end mark of the first table
  EXPECT_EQ(second_table(5710), 0u);  // end mark written by the loader
  // Every entry really is the next prime.
  mpz_t p;
  // Starting from 1 makes the first step yield 2, in line with the tables' numbering from 1.
  mpz_init_set_ui(p, 1);
  for (int n = 1; n <= 12251; ++n) {
    mpz_nextprime(p, p);
    ASSERT_EQ(nth_prime(n), mpz_get_ui(p)) << n;
  }
  mpz_clear(p);
}

TEST(ConstantsFile, TakingAConstantAtPrecision) {
  using namespace tv::funcs;
  ASSERT_TRUE(load_constants());
  uint32_t dst = tv::linear(tv::kSegData, tv::kWork1);
  // pi at P = 4 with its integer word: the top five words of the block.
  ASSERT_EQ(take_constant(Const::Pi, 4, Take::WithInteger, dst), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tv::rd16(dst + 2 * i), const_word(Const::Pi, 546 + i));
  EXPECT_EQ(tv::rd16(dst + 8), 3);
  // The guard word lies below the four fraction words, so the copy covers words 545 to 549 and
  // leaves out the integer word 550.
  ASSERT_EQ(take_constant(Const::Ln2, 4, Take::WithGuard, dst), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tv::rd16(dst + 2 * i), const_word(Const::Ln2, 545 + i));
  // 539 fraction words end at word 549, so the lowest one taken is 550 - 539 = 11.
  ASSERT_EQ(take_constant(Const::E, 539, Take::Fraction, dst), 539);
  EXPECT_EQ(tv::rd16(dst), const_word(Const::E, 11));
}

TEST(ConstantsFile, EndMarkIsZeroWhateverTheFileHolds) {
  using namespace tv::funcs;
  auto f = read_file();
  ASSERT_EQ(f.size(), 32768u);
  f[0x7DDC] = 0x34;
  f[0x7DDD] = 0x12;
  const char* path = "tqconst_endmark_test.dat";
  FILE* out = std::fopen(path, "wb");
  ASSERT_TRUE(out);
  std::fwrite(f.data(), 1, f.size(), out);
  std::fclose(out);
  uint32_t base = uint32_t(tv::kSegConsts) << 4;
  // The altered bytes go straight into the constants segment, without the loader, so the nonzero
  // mark can be seen in memory before load_constants has to clear it.
  ASSERT_EQ(tv::host::read_host_file(path, tv::g_mem + base, 32256), 32256);
  EXPECT_EQ(tv::rd16(base + 0x7DDC), 0x1234);
  ASSERT_TRUE(load_constants());
  EXPECT_EQ(tv::rd16(base + 0x7DDC), 0);
  std::remove(path);
}

}  // namespace
