// Screen hardcopies on the printer: the text screen as Epson ESC/P text with
// the Japanese extensions for double-byte characters, the graphics screen as
// 24-pin bit-image bands. The bytes go through the printer service one at a
// time, to the same destination as ordinary printer output.
#include <cstdint>

#include "console/console.h"
#include "console/internal.h"
#include "core/cp932.h"
#include "core/error.h"

namespace tv::console {

namespace {

constexpr uint8_t kNarrowSetup[] = {0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x4D, 0x1C, 0x53, 0x03,
                                    0x03, 0x1B, 0x33, 0x1E, 0x1B, 0x6C, 0x06, 0x0D};
constexpr uint8_t kWideSetup[] = {0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x67, 0x1B, 0x33, 0x18, 0x1B, 0x6C, 0x08, 0x0D};
constexpr uint8_t kFinalReset[] = {0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x50, 0x1C, 0x53, 0x05, 0x05, 0x1B, 0x33, 0x1E};
constexpr uint8_t kKanjiOn[] = {0x1C, 0x26};
constexpr uint8_t kKanjiOff[] = {0x1C, 0x2E};
constexpr uint8_t kLowQuality[] = {0x1B, 0x78, 0x00};
constexpr uint8_t kSetup640[] = {0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x33, 0x10, 0x1B, 0x6C, 0x06, 0x0D};
constexpr uint8_t kSetup800[] = {0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x33, 0x08, 0x1B, 0x6C, 0x06, 0x0D};
constexpr uint8_t kGraphicsEnd[] = {0x1B, 0x40, 0x1B, 0x40, 0x1C, 0x42};

GraphicsCopy g_graphics_copy = nullptr;

// Ends a Print Screen copy whose printer failed (the interrupt handler
// reports nothing).
struct StopCopy {};
bool g_quiet = false;  // the copy runs for the Print Screen key

// One byte to the printer; a printer that fails ends the copy.
void send(uint8_t b) {
  g_host.printer_put(b);
  if (!g_host.printer_failed()) return;
  if (g_quiet) throw StopCopy{};
  raise(Err::Disk);
}
template <size_t N>
void send(const uint8_t (&bytes)[N]) {
  for (uint8_t b : bytes) send(b);
}

// The guard: set while a copy runs, cleared however it ends.
struct Guard {
  Guard() { g_scr.hardcopy = true; }
  ~Guard() { g_scr.hardcopy = false; }
};

}  // namespace

uint16_t sjis_to_jis(uint8_t lead, uint8_t trail) {
  uint32_t row = uint32_t(lead) - (lead < 0xA0 ? 0x70u : 0xB0u);
  if (trail >= 0x9F) return uint16_t((row * 2) << 8 | (trail - 0x7E));
  return uint16_t((row * 2 - 1) << 8 | (trail - (trail > 0x7F ? 0x20 : 0x1F)));
}

void text_hardcopy() {
  ensure_screen();
  const int cols = g_scr.cols, rows = g_scr.rows;
  if (cols < 96)
    send(kNarrowSetup);
  else
    send(kWideSetup);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      uint8_t ch = cell_ch(r, c);
      if (is_lead_byte(ch)) {
        if (c + 1 >= cols) {
          send(' ');
          continue;
        }
        uint16_t jis = sjis_to_jis(ch, cell_ch(r, c + 1));
        send(kKanjiOn);
        send(uint8_t(jis >> 8));
        send(uint8_t(jis));
        send(kKanjiOff);
        ++c;
      } else if (ch < 32 || ch == kFiller) {
        send(' ');
      } else {
        send(ch);
      }
    }
    send(13);
    send(10);
  }
  send(12);
  send(kFinalReset);
}

void set_graphics_copy(GraphicsCopy f) { g_graphics_copy = f; }

void graphics_hardcopy(const GraphicsScreen& g) {
  const uint8_t shown = g.displayed & 0x0F;
  if (!shown) return;
  const bool wide = g.xmax >= 720;
  uint8_t image_mode;
  uint32_t unit;
  if (wide) {
    send(kLowQuality);
    send(kSetup800);
    image_mode = 0x27;
    unit = 8;
  } else {
    send(kSetup640);
    image_mode = 0x26;
    unit = 16;
  }
  const int columns = (g.xmax + 1) / 8;
  const int bands = (g.ymax + 1) / 8;
  for (int band = 0; band < bands; ++band) {
    uint32_t skip = 0;
    for (int bx = 0; bx < columns; ++bx) {
      uint8_t rows[8];
      bool any = false;
      for (int r = 0; r < 8; ++r) {
        uint32_t off = uint32_t(band * 8 + r) * uint32_t(g.row_bytes) + uint32_t(bx);
        uint8_t b = 0;
        for (int p = 0; p < 4; ++p)
          if (shown & (1u << p)) b |= g.planes[p][off];
        rows[r] = b;
        any |= b != 0;
      }
      if (!any) {
        skip += unit;
        continue;
      }
      if (skip) {
        send(0x1B);
        send(0x5C);
        send(uint8_t(skip));
        send(uint8_t(skip >> 8));
        skip = 0;
      }
      send(0x1B);
      send(0x2A);
      send(image_mode);
      send(0x08);
      send(0x00);
      for (int bit = 7; bit >= 0; --bit) {
        uint8_t dots[3] = {0, 0, 0};
        for (int r = 0; r < 8; ++r) {
          if (!(rows[r] & (1u << bit))) continue;
          if (wide)
            dots[0] |= uint8_t(0x80 >> r);  // one dot per pixel row
          else
            dots[r / 4] |= uint8_t(0xC0 >> (2 * (r % 4)));  // two dots per pixel row
        }
        send(dots[0]);
        send(dots[1]);
        send(dots[2]);
      }
    }
    send(13);
    send(10);
  }
  send(kGraphicsEnd);
}

void hardcopy(int mode) {
  if (g_scr.hardcopy) return;
  Guard guard;
  if ((mode == 2 || mode == 3) && g_graphics_copy && g_graphics_copy()) return;
  text_hardcopy();
}

void print_screen() {
  if (g_scr.hardcopy) return;
  g_quiet = true;
  try {
    hardcopy(3);
  } catch (const StopCopy&) {
  }
  g_quiet = false;
}

}  // namespace tv::console
