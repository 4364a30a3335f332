// The fixed-point directions of arc angles against the C library's cosine
// and sine (of the angle as the fixed-point reduction sees it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "arith/arith.h"
#include "graphics/internal.h"

namespace {

using tv::arith::Addr;

// theta as a real with four fraction words (or an integer) at a.
void put_angle(Addr a, double theta) {
  bool neg = theta < 0;
  long double m = std::fabs(theta) * 18446744073709551616.0L;  // 2^64
  uint64_t frac = uint64_t(std::fmod(m, 18446744073709551616.0L));
  uint64_t ipart = uint64_t(std::fabs(theta));
  uint16_t w[6] = {uint16_t(frac), uint16_t(frac >> 16), uint16_t(frac >> 32), uint16_t(frac >> 48),
                   uint16_t(ipart), uint16_t(ipart >> 16)};
  int n = 6;
  while (n > 0 && w[n - 1] == 0) --n;
  tv::wr16(a, uint16_t((n ? tv::arith::kReal : 0) | n | (neg && n ? tv::arith::kSign : 0)));
  for (int i = 0; i < n; ++i) tv::wr16(a + 2 + 2 * uint32_t(i), w[i]);
}

TEST(Angles, DirectionsFollowCosineAndMinusSine) {
  tv::arith::g_set.point = 4;
  const Addr a = 0x20000;
  int worst = 0;
  for (int i = -2000; i <= 2000; ++i) {
    double theta = i * 0.00731;
    put_angle(a, theta);
    tv::graphics::Dir d = tv::graphics::direction(a);
    // The angle counts in units of 2^-14 radian, truncated, and 51471 units
    // stand for half a turn.
    double u = std::floor(std::fabs(theta) * 16384.0);
    double half = std::floor(u / 51471.0);
    double t = half * M_PI + (u - half * 51471.0) / 16384.0;
    if (theta < 0) t = -t;
    int ec = int(std::lround(32767 * std::cos(t))), es = int(std::lround(-32767 * std::sin(t)));
    int err = std::max(std::abs(d.c - ec), std::abs(d.s - es));
    worst = std::max(worst, err);
    ASSERT_LE(err, 3) << "theta " << theta << ": (" << d.c << ", " << d.s << ") against (" << ec << ", " << es
                      << ")";
  }
  EXPECT_LE(worst, 3);
}

TEST(Angles, IntegersAndTheQuarterTurns) {
  tv::arith::g_set.point = 4;
  const Addr a = 0x20000;
  tv::wr16(a, 0);  // zero: the point right of the centre
  tv::graphics::Dir d = tv::graphics::direction(a);
  EXPECT_EQ(d.c, 32767);
  EXPECT_EQ(d.s, 0);
  tv::wr16(a, 1);  // the integer 3: just short of half a turn
  tv::wr16(a + 2, 3);
  d = tv::graphics::direction(a);
  EXPECT_NEAR(d.c, -32767 * 0.98999, 8);
  EXPECT_NEAR(d.s, -32767 * 0.14112, 8);
  put_angle(a, 1.5708);  // up on the screen: y negative
  d = tv::graphics::direction(a);
  EXPECT_NEAR(d.c, 0, 8);
  EXPECT_NEAR(d.s, -32767, 2);
}

}  // namespace
