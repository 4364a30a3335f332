// Numbers read from data files: the structure check and the rescaling of
// reals to the current point.
#include <gtest/gtest.h>

#include <vector>

#include "arith/arith.h"
#include "core/error.h"
#include "core/machine.h"
#include "files/datafiles.h"

namespace {

using namespace tv;
using namespace tv::arith;

constexpr Addr kDst = 0x80000;

std::vector<uint16_t> placed(const std::vector<uint16_t>& in, uint16_t file_point) {
  files::place_read_number(in.data(), uint32_t(in.size()), file_point, kDst);
  uint16_t n = uint16_t(1 + (rd16(kDst) & kLenMask));
  std::vector<uint16_t> out;
  for (uint16_t i = 0; i < n; ++i) out.push_back(rd16(kDst + 2u * i));
  return out;
}

Err error_of(const std::vector<uint16_t>& in, uint16_t file_point) {
  try {
    placed(in, file_point);
  } catch (const Error& e) {
    return e.entry;
  }
  return Err(0);
}

class NumbersIo : public ::testing::Test {
 protected:
  void SetUp() override { set_point(4); }
  void TearDown() override { set_point(4); }
};

TEST_F(NumbersIo, RealsGainOrLoseLowWords) {
  const std::vector<uint16_t> r = {uint16_t(kReal | kSign | 5), 1, 2, 3, 4, 5};  // -(5.xxx) at point 4
  EXPECT_EQ(placed(r, 4), r);
  set_point(6);
  EXPECT_EQ(placed(r, 4), (std::vector<uint16_t>{uint16_t(kReal | kSign | 7), 0, 0, 1, 2, 3, 4, 5}));
  set_point(2);
  EXPECT_EQ(placed(r, 4), (std::vector<uint16_t>{uint16_t(kReal | kSign | 3), 3, 4, 5}));
  set_point(2);
  EXPECT_EQ(placed({uint16_t(kReal | 2), 7, 9}, 4), (std::vector<uint16_t>{0}));  // nothing left: zero
}

TEST_F(NumbersIo, OnlyRealsAndTheRealPartsOfComplexValuesChange) {
  set_point(5);
  const std::vector<uint16_t> i = {2, 1, 1};
  EXPECT_EQ(placed(i, 4), i);
  const std::vector<uint16_t> q = {uint16_t(kRational | 4), 1, 1, 1, 3};  // 1/3
  EXPECT_EQ(placed(q, 4), q);
  const std::vector<uint16_t> s = {uint16_t(kString | kSign | 2), 'a' | 'b' << 8, 'c'};
  EXPECT_EQ(placed(s, 4), s);
  EXPECT_EQ(placed({kString}, 4), (std::vector<uint16_t>{kString}));  // the empty string stays a string
  // 2 + (real 1 word) i: the imaginary part grows by one word.
  EXPECT_EQ(placed({uint16_t(kComplex | 4), 1, 2, uint16_t(kReal | 1), 9}, 4),
            (std::vector<uint16_t>{uint16_t(kComplex | 5), 1, 2, uint16_t(kReal | 2), 0, 9}));
  // An imaginary part that vanishes leaves the real part alone.
  set_point(2);
  EXPECT_EQ(placed({uint16_t(kComplex | 5), 1, 2, uint16_t(kReal | 2), 5, 9}, 4), (std::vector<uint16_t>{1, 2}));
  // Both parts real at file point 3, read at point 2: each loses a word.
  EXPECT_EQ(placed({uint16_t(kComplex | 7), uint16_t(kReal | 3), 1, 1, 3, uint16_t(kReal | kSign | 2), 4, 6}, 3),
            (std::vector<uint16_t>{uint16_t(kComplex | 5), uint16_t(kReal | 2), 1, 3, uint16_t(kReal | kSign | 1), 6}));
}

TEST_F(NumbersIo, GrowingPast540WordsIsTooLarge) {
  set_point(10);
  std::vector<uint16_t> big(1 + 535, 1);
  big[0] = uint16_t(kReal | 535);
  EXPECT_EQ(error_of(big, 4), Err::TooLarge);
}

TEST_F(NumbersIo, MalformedValuesAreRejected) {
  const std::vector<std::vector<uint16_t>> bad = {
      {3, 1, 2, 0},                                      // top word zero
      {uint16_t(kComplex | 3), 1, 2, 0},                 // imaginary part zero
      {uint16_t(kComplex | 4), 1, 2, 2, 9},              // parts longer than the value
      {uint16_t(kComplex | 5), 1, 2, 1, 9, 7},           // a word left over
      {uint16_t(kComplex | 4), uint16_t(kString | 1), 2, 1, 9},
      {uint16_t(kRational | 4), 1, 1, uint16_t(kSign | 1), 3},  // negative denominator
      {uint16_t(kRational | 3), 1, 1, 0},                // zero denominator
      {uint16_t(kPoly | 2), 3, 0},                       // three coefficients in one word
      {uint16_t(kPacked | 3), 2, 1, 5},                  // two elements, one there
      {uint16_t(0x7C00 | 1), 1},                         // no such type
      {uint16_t(kComplex | kSign | 4), 1, 2, 1, 9},      // a sign on a complex value
      {uint16_t(kPoly | 4), 2, 1, 1, 0},                 // highest coefficient zero
      {uint16_t(kModPoly | 3), 7, 1, 7},                 // a coefficient equal to the modulus
      {uint16_t(kModPoly | 3), 7, 9, 1},                 // a coefficient above the modulus
      {uint16_t(kModPoly | 3), 7, 1, 0},                 // highest coefficient zero
      {uint16_t(kModPoly | 1), 7},                       // a modulus and no coefficient
      {uint16_t(kModPoly | 2), 0, 1},                    // no modulus
  };
  for (const auto& v : bad) EXPECT_EQ(error_of(v, 4), Err::BadData) << "header " << std::hex << v[0];
  // Sound composite values pass.
  EXPECT_EQ(error_of({uint16_t(kPacked | 5), 2, 1, 5, uint16_t(kString | 1), 'x' | 'y' << 8}, 4), Err(0));
  EXPECT_EQ(error_of({uint16_t(kPoly | 4), 2, 0, 1, 1}, 4), Err(0));
  EXPECT_EQ(error_of({uint16_t(kModPoly | 3), 7, 0, 6}, 4), Err(0));
  EXPECT_EQ(error_of({uint16_t(kModPoly | 2), 65521, 65520}, 4), Err(0));
}

}  // namespace
