// The time reference that `melt` moves forward: ticks and the time of day
// with the day of the week advance together, with their wraps.
#include "funcs/machine.h"

#include <gtest/gtest.h>

#include "core/machine.h"

namespace {

using tv::ds16;
using tv::ds8;

uint32_t ref_ticks() { return uint32_t(ds16(tv::kTimeRefTicks)) | uint32_t(ds16(tv::kTimeRefTicks + 2)) << 16; }

TEST(TimeReference, AdvancesTicksTimeAndWeekday) {
  struct Case {
    uint64_t ms;
    int weekday, hour, minute, second, hundredths;
  } cases[] = {
      {0, 0, 0, 0, 0, 0},
      {1234, 0, 0, 0, 1, 23},
      {90061000, 1, 1, 1, 1, 0},            // a day, an hour, a minute and a second
      {7ull * 86400000 + 5000, 0, 0, 0, 5, 0},  // a week wraps
  };
  for (const Case& c : cases) {
    tv::funcs::machine_init();
    tv::funcs::advance_time_reference(c.ms);
    EXPECT_EQ(ds8(tv::kTimeRefWeekday), c.weekday) << c.ms;
    EXPECT_EQ(ds8(tv::kTimeRefTime), c.hour) << c.ms;
    EXPECT_EQ(ds8(tv::kTimeRefTime + 1), c.minute) << c.ms;
    EXPECT_EQ(ds8(tv::kTimeRefTime + 2), c.second) << c.ms;
    EXPECT_EQ(ds8(tv::kTimeRefTime + 3), c.hundredths) << c.ms;
    EXPECT_EQ(ref_ticks(), uint32_t(c.ms * 512 / 28125 % 0x180000)) << c.ms;
  }
}

TEST(MachineInit, SystemWordPeekSegmentAndRom) {
  tv::funcs::machine_init();
  EXPECT_EQ(ds16(tv::kSystemWord), 0x0710);
  EXPECT_EQ(ds16(tv::kPeekSegWord), 0xFF00);
  EXPECT_EQ(tv::rd8(tv::linear(0xFF00, 0)), 'T');
  EXPECT_EQ(tv::rd8(tv::linear(0xFF00, 0x100)), 0xF4);
}

}  // namespace
