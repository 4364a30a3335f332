// The expanded-memory driver: allocation, mapping through the page frame,
// write-back of the frame, reallocation and release.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/machine.h"
#include "host/ems.h"

namespace tv::host::ems {
namespace {

// Drives the expanded-memory driver as a DOS program would, by loading registers and issuing
// int67. The fixture sets the pool size in TELVAR_EMS and then calls install(), so each test
// begins with a 2 MB pool. Tests allocate a handle, map its logical pages into the page frame, and
// read or write simulated memory there. The returned status is the high byte of AX, with zero for
// success.
uint8_t call(Regs& r) {
  int67(r);
  // The status replaces the function number, so a test that reuses its Regs must load ax again
  // before the next call.
  return uint8_t(r.ax >> 8);
}

class Ems : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TELVAR_EMS", "2", 1);
    install();
  }
  void TearDown() override { unsetenv("TELVAR_EMS"); }
  uint16_t allocate(uint16_t pages) {
    Regs r;
    r.ax = 0x4300;
    r.bx = pages;
    EXPECT_EQ(call(r), 0);
    return r.dx;
  }
  uint8_t map(uint16_t h, uint16_t logical, uint16_t phys) {
    Regs r;
    // The physical page travels in the low byte beside function number 44h.
    r.ax = uint16_t(0x4400 | phys);
    r.bx = logical;
    r.dx = h;
    return call(r);
  }
  // The physical pages lie one after another from the start of the frame segment.
  static uint32_t frame(int phys, uint32_t off) { return linear(kFrameSegment, 0) + uint32_t(phys) * kPageBytes + off; }
};

TEST_F(Ems, DeviceHeaderStatusFrameVersion) {
  // The high word of interrupt vector 67h gives the driver's segment; the device name stands at
  // offset 10 there.
  uint16_t seg = rd16(0x67 * 4 + 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_mem + linear(seg, 10)), 8), "EMMXXXX0");
  Regs r;
  r.ax = 0x4000;
  EXPECT_EQ(call(r), 0);
  r.ax = 0x4100;
  EXPECT_EQ(call(r), 0);
  EXPECT_EQ(r.bx, 0xE000);
  r.ax = 0x4600;
  // int67 is called directly because the whole of AX is checked: status 0 above, version 4.0 as
  // 40h below.
  int67(r);
  EXPECT_EQ(r.ax, 0x0040);
  r.ax = 0x4200;
  EXPECT_EQ(call(r), 0);
  EXPECT_EQ(r.dx, 128);  // 2 MB
  EXPECT_EQ(r.bx, 128);
}

TEST_F(Ems, NoDriverWithZeroMegabytes) {
  // SetUp has already installed a driver, so its segment is wiped first; otherwise the old header
  // would still be found.
  wr16(0x67 * 4 + 2, 0);
  setenv("TELVAR_EMS", "0", 1);
  install();
  EXPECT_NE(std::string(reinterpret_cast<const char*>(g_mem + linear(rd16(0x67 * 4 + 2), 10)), 8), "EMMXXXX0");
  Regs r;
  r.ax = 0x4000;
  EXPECT_NE(call(r), 0);
}

TEST_F(Ems, WritesThroughTheFrameLandInTheMappedPages) {
  uint16_t h = allocate(8);
  for (uint16_t lp = 0; lp < 8; ++lp) {
    // Eight logical pages share four physical ones, so mapping page 4 over page 0 must first save
    // what was written to page 0.
    ASSERT_EQ(map(h, lp, lp % 4), 0);
    wr16(frame(lp % 4, 100), uint16_t(0x1000 + lp));
    wr16(frame(lp % 4, kPageBytes - 2), uint16_t(0x2000 + lp));
  }
  // Map all eight back in turn with function 50h and read them.
  for (uint16_t lp = 0; lp < 8; ++lp) {
    // The list at DS:SI holds pairs of logical and physical page, and CX counts the pairs.
    uint32_t list = linear(0x0C00, 0x1F00);
    wr16(list, lp);
    wr16(list + 2, 3);
    Regs r;
    r.ax = 0x5000;
    r.cx = 1;
    r.dx = h;
    r.ds = 0x0C00;
    r.si = 0x1F00;
    ASSERT_EQ(call(r), 0);
    EXPECT_EQ(rd16(frame(3, 100)), 0x1000 + lp);
    EXPECT_EQ(rd16(frame(3, kPageBytes - 2)), 0x2000 + lp);
  }
  EXPECT_EQ(map(h, 8, 0), 0x8A);  // no such logical page
  EXPECT_EQ(map(h, 0, 4), 0x8B);  // no such physical page
  EXPECT_EQ(map(uint16_t(h + 1), 0, 0), 0x83);
}

TEST_F(Ems, ReallocationKeepsLowPagesAndRefusesBeyondThePool) {
  uint16_t h = allocate(1);
  Regs r;
  r.ax = 0x5100;
  r.dx = h;
  // Shrinking to no pages frees the memory but keeps the handle, which grows again below.
  r.bx = 0;
  EXPECT_EQ(call(r), 0);
  EXPECT_EQ(free_pages(), 128u);
  r.ax = 0x5100;
  r.bx = 4;
  ASSERT_EQ(call(r), 0);
  ASSERT_EQ(map(h, 0, 0), 0);
  wr16(frame(0, 0), 0xBEEF);
  r.ax = 0x5100;
  r.bx = 129;
  EXPECT_NE(call(r), 0);
  r.ax = 0x5100;
  r.bx = 2;
  ASSERT_EQ(call(r), 0);
  ASSERT_EQ(map(h, 1, 1), 0);
  ASSERT_EQ(map(h, 0, 1), 0);
  // The value was written through physical page 0 and is read through page 1, after a refused
  // growth and a shrink from four pages to two.
  EXPECT_EQ(rd16(frame(1, 0)), 0xBEEF);
  r.ax = 0x4500;
  r.dx = h;
  EXPECT_EQ(call(r), 0);
  EXPECT_EQ(free_pages(), 128u);
  r.ax = 0x4500;
  EXPECT_EQ(call(r), 0x83);
}

TEST_F(Ems, PoolSizeFromTheEnvironment) {
  struct Case {
    const char* value;
    uint32_t megabytes;
  };
  // Numbers above 128 are held to 128; text, a sign, trailing letters and an empty value fall back
  // to 32.
  for (Case c : {Case{"1", 1}, Case{"128", 128}, Case{"129", 128}, Case{"100000000000", 128},
                 Case{"abc", 32}, Case{"-4", 32}, Case{"12x", 32}, Case{"", 32}}) {
    SCOPED_TRACE(c.value);
    setenv("TELVAR_EMS", c.value, 1);
    install();
    // One megabyte makes 64 pages.
    EXPECT_EQ(total_pages(), c.megabytes * 64);
    EXPECT_EQ(free_pages(), c.megabytes * 64);
  }
  unsetenv("TELVAR_EMS");
  install();
  EXPECT_EQ(total_pages(), 32u * 64);
}

}  // namespace
}  // namespace tv::host::ems
