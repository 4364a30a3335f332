// The VGA adapter in 16-colour planar graphics: four 64 KB bit planes at
// segment A000h, the graphics controller, sequencer map mask, attribute
// controller palette and colour plane enable, and the 256-entry DAC.
//
// The planes are reached only as the CPU reaches them: a byte read or write
// at an offset of the segment, whose effect is decided by the registers
// (read and write modes, set/reset, data rotate and function, bit mask, map
// mask, read map select, colour compare and don't care), with the four
// latches loaded by every read. The BIOS services are the mode set (0x12:
// 640x480, VESA 0x102: 800x600, 3: back to text) and the palette calls.
#pragma once

#include <cstdint>
#include <vector>

namespace tv::host::vga {

// Graphics controller register indices.
enum Gc : uint8_t {
  kSetReset = 0, kEnableSetReset = 1, kColorCompare = 2, kDataRotate = 3,
  kReadMap = 4, kMode = 5, kMisc = 6, kColorDontCare = 7, kBitMask = 8,
};

struct Adapter {
  uint8_t plane[4][65536];
  uint8_t latch[4];
  uint8_t gc[9];
  uint8_t map_mask;       // sequencer register 2
  uint8_t palette[16];    // attribute controller 0..15 (6-bit values)
  uint8_t overscan;
  uint8_t plane_enable;   // attribute controller register 0x12
  uint8_t dac[256][3];    // 6-bit red, green, blue
  int width, height;      // pixels; 0 in text mode
  bool graphics;
  int mode;               // last BIOS mode set
  uint32_t changes;       // counts writes that change what is displayed
};
extern Adapter g_vga;

// BIOS mode set: 0x12 and 0x102 clear the planes and load the default
// palette, DAC and registers; any other mode is text (graphics off).
void set_mode(int mode);
// True when the VESA BIOS answers for mode 0x102 (always, here).
bool vesa_available();

// Register ports.
void gc_write(uint8_t index, uint8_t value);
void seq_map_mask(uint8_t value);
void attr_write(uint8_t index, uint8_t value);  // 0..15 palette, 0x11 overscan, 0x12 plane enable
void dac_write(uint8_t index, uint8_t r, uint8_t g, uint8_t b);

// CPU access to segment A000h.
void mem_write(uint16_t offset, uint8_t value);
uint8_t mem_read(uint16_t offset);

// The colour index (0..15) a pixel shows, after colour plane enable.
inline uint8_t pixel_index(int x, int y) {
  const Adapter& a = g_vga;
  uint32_t off = uint32_t(y) * uint32_t(a.width / 8) + uint32_t(x >> 3);
  if (off > 0xFFFF) return 0;
  uint8_t bit = uint8_t(0x80 >> (x & 7));
  uint8_t c = 0;
  for (int p = 0; p < 4; ++p)
    if (a.plane[p][off] & bit) c |= uint8_t(1 << p);
  return uint8_t(c & a.plane_enable);
}
// 8-bit RGB of a colour index through the palette and the DAC.
uint32_t index_rgb(uint8_t index);

}  // namespace tv::host::vga
