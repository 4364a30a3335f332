// The VGA register semantics the drawing code relies on.
#include <gtest/gtest.h>

#include "host/vga.h"

namespace vga = tv::host::vga;

namespace {

// Checks the simulated VGA by setting registers, writing display memory and reading back pixel
// colours or plane bytes. The adapter state is shared by all tests, so each begins with
// set_mode(0x12). A mem_read also loads the latches, which is why reads with unused results come
// before writes that depend on them.
uint8_t colour_at(int x, int y) { return vga::pixel_index(x, y); }

TEST(Vga, WriteMode3SetsAllPlanesOfTheMaskedPixels) {
  vga::set_mode(0x12);
  vga::gc_write(vga::kMode, 3);
  vga::gc_write(vga::kSetReset, 0x0B);
  vga::mem_read(0);
  // Bit 7 is the leftmost pixel, so 0x81 selects pixels 0 and 7. In this mode the data byte is a
  // mask and the colour comes from set/reset.
  vga::mem_write(0, 0x81);  // pixels 0 and 7
  EXPECT_EQ(colour_at(0, 0), 0x0B);
  EXPECT_EQ(colour_at(1, 0), 0);
  EXPECT_EQ(colour_at(7, 0), 0x0B);
  // The bit mask register narrows the written bits further.
  vga::gc_write(vga::kSetReset, 0x04);
  vga::gc_write(vga::kBitMask, 0x01);
  vga::mem_read(0);
  // 0xFF and the bit mask 0x01 leave only pixel 7; pixel 0 is restored from the latches.
  vga::mem_write(0, 0xFF);
  EXPECT_EQ(colour_at(0, 0), 0x0B);
  EXPECT_EQ(colour_at(7, 0), 0x04);
}

TEST(Vga, MapMaskLimitsThePlanes) {
  vga::set_mode(0x12);
  vga::gc_write(vga::kMode, 3);
  vga::gc_write(vga::kSetReset, 0x0F);
  // Only planes 0 and 2 are writable, so colour 0x0F arrives as 0x05.
  vga::seq_map_mask(0x05);
  vga::mem_read(10);
  vga::mem_write(10, 0x80);
  EXPECT_EQ(colour_at(80, 0), 0x05);
}

TEST(Vga, WriteMode0WithLatchesAndFunctions) {
  vga::set_mode(0x12);
  vga::mem_write(0, 0xF0);  // mode 0, all planes: data replaces
  EXPECT_EQ(vga::g_vga.plane[2][0], 0xF0);
  vga::gc_write(vga::kDataRotate, 3 << 3);  // xor with the latches
  vga::mem_read(0);
  // 0xFF xor the latched 0xF0 gives 0x0F.
  vga::mem_write(0, 0xFF);
  EXPECT_EQ(vga::g_vga.plane[0][0], 0x0F);
  vga::gc_write(vga::kDataRotate, 0);
  // Write mode 1 copies the latches.
  vga::mem_read(0);
  vga::gc_write(vga::kMode, 1);
  // The data byte is ignored here; the 0x0F latched from address 0 is stored.
  vga::mem_write(5, 0);
  EXPECT_EQ(vga::g_vga.plane[3][5], 0x0F);
}

TEST(Vga, ReadModesPlaneAndColourCompare) {
  vga::set_mode(0x12);
  vga::gc_write(vga::kMode, 3);
  vga::gc_write(vga::kSetReset, 0x06);
  vga::mem_read(0);
  vga::mem_write(0, 0x30);
  vga::gc_write(vga::kMode, 0);
  vga::gc_write(vga::kReadMap, 1);
  // Colour 6 sets planes 1 and 2, so plane 1 shows pixels 2 and 3 and plane 0 shows nothing.
  EXPECT_EQ(vga::mem_read(0), 0x30);
  vga::gc_write(vga::kReadMap, 0);
  EXPECT_EQ(vga::mem_read(0), 0x00);
  vga::gc_write(vga::kMode, 8);
  vga::gc_write(vga::kColorCompare, 0x06);
  EXPECT_EQ(vga::mem_read(0), 0x30);
  vga::gc_write(vga::kColorCompare, 0x00);
  // The other six pixels are colour 0: the complement of 0x30.
  EXPECT_EQ(vga::mem_read(0), 0xCF);
  vga::gc_write(vga::kColorDontCare, 0x01);  // only plane 0 compared
  // Colours 0 and 6 both have bit 0 clear, so all eight pixels match.
  EXPECT_EQ(vga::mem_read(0), 0xFF);
}

TEST(Vga, PaletteAndDac) {
  vga::set_mode(0x12);
  EXPECT_EQ(vga::index_rgb(0), 0x000000u);
  EXPECT_EQ(vga::index_rgb(15), 0xFFFFFFu);
  EXPECT_EQ(vga::index_rgb(6), 0xAA5500u);  // palette 0x14: brown
  vga::attr_write(1, 40);
  vga::dac_write(40, 63, 0, 0);
  // Index 1 goes through palette entry 40 to the DAC, whose 6-bit 63 widens to 0xFF.
  EXPECT_EQ(vga::index_rgb(1), 0xFF0000u);
  vga::attr_write(0x12, 0x01);  // colour plane enable
  vga::gc_write(vga::kMode, 3);
  vga::gc_write(vga::kSetReset, 0x0E);
  vga::mem_read(0);
  vga::mem_write(0, 0x80);
  // Only plane 0 is enabled, and 0x0E has bit 0 clear.
  EXPECT_EQ(colour_at(0, 0), 0);
}

}  // namespace
