// The graphics hardcopy reads the displayed VGA planes of the drawing area.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/internal.h"
#include "graphics/internal.h"
#include "host/vga.h"

namespace tv::graphics {
namespace {

// Collects each byte sent to the printer; SetUp empties it, so a test sees only its own output.
std::string g_printed;

class GraphicsCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = console::g_host;
    console::g_host.printer_put = [](uint8_t c) { g_printed += char(c); };
    console::g_host.printer_failed = [] { return false; };
    g_printed.clear();
  }
  void TearDown() override {
    // The host calls are global: unless restored, later tests in this program would still print
    // into g_printed.
    console::g_host = saved_;
    g_gs = State{};
    host::vga::set_mode(3);
  }
  // Call this before drawing into the planes, as it sets the mode and rebuilds g_gs. Any width but
  // 800 selects mode 0x12.
  static void screen(int width, int height, uint8_t shown) {
    host::vga::set_mode(width == 800 ? 0x102 : 0x12);
    g_gs = State{};
    g_gs.active = true;
    g_gs.bpr = width / 8;
    g_gs.xmax = width - 1;
    g_gs.ymax = height - 1;
    g_gs.display_planes = shown;
  }
  console::HostCalls saved_;
};

std::string crlf(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\r\n";
  return s;
}
const std::string kEnd = "\x1B\x40\x1B\x40\x1C\x42";

TEST_F(GraphicsCopy, TextModeLeavesTheCopyToTheTextScreen) {
  g_gs = State{};
  EXPECT_FALSE(hardcopy());
  EXPECT_EQ(g_printed, "");
}

TEST_F(GraphicsCopy, DrawingAreaOf400RowsIn50Bands) {
  screen(640, 400, 0x0F);
  host::vga::g_vga.plane[1][0] = 0x80;          // pixel (0, 0)
  host::vga::g_vga.plane[0][80 * 400] = 0xFF;   // row 400: below the drawing area
  ASSERT_TRUE(hardcopy());
  std::string want = std::string("\x1B\x40\x1B\x40\x1B\x33\x10\x1B\x6C\x06\x0D", 11);
  // The lengths are explicit because a plain C string would end at the first zero byte. The single
  // pixel yields 0xC0 and 23 zero bytes; the blank bands add only their line ends.
  want += std::string("\x1B\x2A\x26\x08\x00\xC0\x00\x00", 8) + std::string(21, '\0');
  want += crlf(50) + kEnd;
  EXPECT_EQ(g_printed, want);
}

TEST_F(GraphicsCopy, HiddenPlanesAreLeftOutAnd600RowsGive75Bands) {
  // 0x0B is binary 1011: planes 0, 1 and 3 are shown, plane 2 is not, so all 600 / 8 = 75 bands
  // come out blank.
  screen(800, 600, 0x0B);
  host::vga::g_vga.plane[2][5] = 0xFF;  // a plane not shown
  ASSERT_TRUE(hardcopy());
  EXPECT_EQ(g_printed, std::string("\x1B\x78\x00\x1B\x40\x1B\x40\x1B\x33\x08\x1B\x6C\x06\x0D", 14) + crlf(75) + kEnd);
}

}  // namespace
}  // namespace tv::graphics
