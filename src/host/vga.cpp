// The planar VGA adapter: register semantics of the read and write modes.
#include "host/vga.h"

#include "core/machine.h"

#include <cstring>

namespace tv::host::vga {

// Models the adapter as one shared state, g_vga, which register writes configure and CPU accesses
// to memory then obey. mem_read loads the four latches, and a later mem_write merges its data with
// them, so a partial update of a byte needs a read of the same offset first. Display colours go
// from a colour index through the palette to the DAC. The changes counter lets the window skip
// repainting an unchanged screen.
Adapter g_vga{};

namespace {

constexpr uint8_t kDefaultPalette[16] = {0, 1, 2, 3, 4, 5, 0x14, 7,
                                         0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The 6-bit EGA colour code c as DAC levels: bits 2, 1, 0 the two-thirds
// red, green, blue, bits 5, 4, 3 the one-third ones.
void ega_dac(uint8_t c, uint8_t* rgb) {
  // For c = 0x14, bit 2 gives red 42 and bit 4 gives green 21, so the result is 42, 21, 0.
  rgb[0] = uint8_t(((c >> 2) & 1) * 42 + ((c >> 5) & 1) * 21);
  rgb[1] = uint8_t(((c >> 1) & 1) * 42 + ((c >> 4) & 1) * 21);
  rgb[2] = uint8_t((c & 1) * 42 + ((c >> 3) & 1) * 21);
}

inline uint8_t rotate(uint8_t v) {
  unsigned n = g_vga.gc[kDataRotate] & 7;
  return n ? uint8_t((v >> n) | (v << (8 - n))) : v;
}

inline uint8_t alu(uint8_t v, uint8_t latch) {
  switch ((g_vga.gc[kDataRotate] >> 3) & 3) {
    case 1: return uint8_t(v & latch);
    case 2: return uint8_t(v | latch);
    case 3: return uint8_t(v ^ latch);
    default: return v;
  }
}

}  // namespace

bool vesa_available() { return true; }

void set_mode(int mode) {
  Adapter& a = g_vga;
  a.mode = mode;
  // The BIOS records the mode in its data area; a VESA mode shows as 0xFF.
  wr8(bios_lin(kBiosVideoMode), uint8_t(mode < 0x100 ? mode : 0xFF));
  std::memset(a.plane, 0, sizeof a.plane);
  std::memset(a.latch, 0, sizeof a.latch);
  std::memset(a.gc, 0, sizeof a.gc);
  a.gc[kMisc] = 5;
  a.gc[kColorDontCare] = 0x0F;
  // With the other registers zeroed, this full mask makes a CPU write store its byte unchanged in
  // all four planes.
  a.gc[kBitMask] = 0xFF;
  a.map_mask = 0x0F;
  std::memcpy(a.palette, kDefaultPalette, 16);
  a.overscan = 0;
  a.plane_enable = 0x0F;
  std::memset(a.dac, 0, sizeof a.dac);
  // 64 entries suffice for index_rgb, since palette values stay within 6 bits.
  for (int i = 0; i < 64; ++i) ega_dac(uint8_t(i), a.dac[i]);
  if (mode == 0x12) {
    a.width = 640, a.height = 480, a.graphics = true;
  } else if (mode == 0x102) {
    a.width = 800, a.height = 600, a.graphics = true;
  } else {
    a.width = 0, a.height = 0, a.graphics = false;
  }
  ++a.changes;
}

void gc_write(uint8_t index, uint8_t value) {
  // No change is counted, because these registers only affect later memory accesses.
  if (index < 9) g_vga.gc[index] = value;
}
void seq_map_mask(uint8_t value) { g_vga.map_mask = value & 0x0F; }

void attr_write(uint8_t index, uint8_t value) {
  Adapter& a = g_vga;
  if (index < 16) a.palette[index] = value & 0x3F;
  else if (index == 0x11) a.overscan = value;
  else if (index == 0x12) a.plane_enable = value & 0x0F;
  ++a.changes;
}

void dac_write(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
  g_vga.dac[index][0] = r & 0x3F;
  g_vga.dac[index][1] = g & 0x3F;
  g_vga.dac[index][2] = b & 0x3F;
  ++g_vga.changes;
}

void mem_write(uint16_t off, uint8_t v) {
  Adapter& a = g_vga;
  const uint8_t* gc = a.gc;
  uint8_t mask = gc[kBitMask];
  uint8_t mode = gc[kMode] & 3;
  // Mode 1 ignores v and the bit mask, so a read followed by a write copies eight pixels at once.
  if (mode == 1) {
    for (int p = 0; p < 4; ++p)
      if (a.map_mask & (1 << p)) a.plane[p][off] = a.latch[p];
    ++a.changes;
    return;
  }
  uint8_t data = v;
  if (mode == 3) {
    // In mode 3 the rotated byte narrows the bit mask, while the colour comes from set/reset
    // whatever its enable bits say.
    mask = uint8_t(mask & rotate(v));
  } else if (mode == 0) {
    data = rotate(v);
  }
  for (int p = 0; p < 4; ++p) {
    if (!(a.map_mask & (1 << p))) continue;
    uint8_t d;
    if (mode == 2) d = (v >> p) & 1 ? 0xFF : 0;
    else if (mode == 3) d = (gc[kSetReset] >> p) & 1 ? 0xFF : 0;
    else if (gc[kEnableSetReset] & (1 << p)) d = (gc[kSetReset] >> p) & 1 ? 0xFF : 0;
    else d = data;
    uint8_t l = a.latch[p];
    uint8_t r = alu(d, l);
    // Masked-out bits come from the latch, not from the plane: mask 0x80, r 0xFF and latch 0x01
    // store 0x81.
    a.plane[p][off] = uint8_t((r & mask) | (l & ~mask));
  }
  ++a.changes;
}

uint8_t mem_read(uint16_t off) {
  Adapter& a = g_vga;
  for (int p = 0; p < 4; ++p) a.latch[p] = a.plane[p][off];
  if (a.gc[kMode] & 8) {
    uint8_t cmp = a.gc[kColorCompare], care = a.gc[kColorDontCare];
    uint8_t eq = 0xFF;
    for (int p = 0; p < 4; ++p) {
      if (!(care & (1 << p))) continue;
      uint8_t want = (cmp >> p) & 1 ? 0xFF : 0;
      // A bit survives only if every plane cared about matches; with none selected the result is
      // 0xFF.
      eq = uint8_t(eq & ~(a.latch[p] ^ want));
    }
    return eq;
  }
  return a.latch[a.gc[kReadMap] & 3];
}

uint32_t index_rgb(uint8_t index) {
  const uint8_t* d = g_vga.dac[g_vga.palette[index & 15]];
  // Repeating the top bits fills the 8-bit range: 42 becomes 170 and 63 becomes 255.
  auto up = [](uint8_t v) { return uint32_t(v << 2 | v >> 4); };
  return up(d[0]) << 16 | up(d[1]) << 8 | up(d[2]);
}

}  // namespace tv::host::vga
