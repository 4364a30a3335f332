// Pieces shared by the graphics files: the graphics state, the register
// access layer over the VGA, coordinate conversion and the run filling.
#pragma once

#include <cstdint>

#include "arith/arith.h"
#include "core/state.h"
#include "host/vga.h"

namespace tv::graphics {

// A window bound or scale factor (see core/state.h).
using Stored = GraphicsValue;
void store_top(Stored& s);  // from the top entry (not popped)
void push_stored(const Stored& s);

// The graphics state, part of the interpreter state (g_state.gfx).
using State = GraphicsState;
inline constexpr State& g_gs = g_state.gfx;

// Graphics mode: entered by the drawing statements when it is not active.
void ensure_graphics();
// Selects a mode (already checked) and resets the whole state.
void enter_graphics(int mode);
// The graphics hardcopy of copy 2 and 3 (installed in the console): while
// graphics mode is active the displayed planes go to the printer as a bit
// image and the result is true.
bool hardcopy();
// Back to the start-up text mode and the text screen settings.
void leave_graphics();
bool valid_mode(int mode);

// ---------------------------------------------------------------------------
// Register access: writes go to the adapter only when the cached value
// changes.
void reg_gc(uint8_t index, uint8_t value);
void reg_map_mask(uint8_t value);
void regs_invalidate();
// The default state after a figure: write mode 0, replace, no set/reset,
// bit mask 0xFF, all planes, read map 0.
void restore_registers();

inline uint8_t colour_of(uint8_t c) {
  c &= 15;
  return g_gs.mono && c ? 15 : c;
}
// Write mode 3 with the colour in set/reset: one store sets all planes of a
// pixel.
void set_draw_colour(uint8_t c);
inline uint16_t offset(int x, int y) { return uint16_t(y * g_gs.bpr + (x >> 3)); }
// A pixel in the draw colour (the caller has clipped it).
inline void plot(int x, int y) {
  uint16_t o = offset(x, y);
  host::vga::mem_read(o);
  host::vga::mem_write(o, uint8_t(0x80 >> (x & 7)));
}
inline bool in_view(int x, int y) {
  return x >= g_gs.vx1 && x <= g_gs.vx2 && y >= g_gs.vy1 && y <= g_gs.vy2;
}
inline void plot_in_view(int x, int y) {
  if (in_view(x, y)) plot(x, y);
}
// The pixels x1..x2 of row y in the draw colour (clipped by the caller).
void hrun(int x1, int x2, int y);
// The pixels x1..x2 of row y with the fill colour or the tile (clipped by
// the caller). Leaves the draw colour to be set again.
void fill_run(int x1, int x2, int y);
// fill_run clipped to the view.
void fill_run_in_view(int x1, int x2, int y);
uint8_t read_pixel(int x, int y);

// A line between two screen points, clipped to the view, in the draw
// colour, with the line style when styled.
void draw_line(int x1, int y1, int x2, int y2, bool styled);
// The runs of a line (already clipped) as the line drawer makes them:
// M runs along the major axis, one per minor step, from the endpoint with
// the smaller major coordinate; run r ends at major offset C_r - 1 with
// C_r = (int(A_r) + 1) / 2, A_r = (r + 1) 2N / M in 16.16 fixed point.
// Calls run(horizontal, minor, first major, last major) for each.
template <class F>
void line_runs(int x1, int y1, int x2, int y2, F run) {
  int dx = x2 - x1, dy = y2 - y1;
  bool horizontal = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy);
  int a0, b0, a1, b1;
  if (horizontal) a0 = x1, b0 = y1, a1 = x2, b1 = y2;
  else a0 = y1, b0 = x1, a1 = y2, b1 = x2;
  if (a1 < a0) {
    int t = a0; a0 = a1; a1 = t;
    t = b0; b0 = b1; b1 = t;
  }
  int64_t n = int64_t(a1 - a0) + 1;
  int64_t m = int64_t(b1 > b0 ? b1 - b0 : b0 - b1) + 1;
  int step = b1 > b0 ? 1 : -1;
  uint64_t s = (uint64_t(2 * n) << 16) / uint64_t(m);
  uint64_t acc = 0;
  int64_t start = 0;
  int b = b0;
  for (int64_t r = 0; r < m; ++r, b += step) {
    acc += s;
    int64_t c = (int64_t(acc >> 16) + 1) / 2;
    if (r == m - 1 || c > n) c = n;
    if (c > start) run(horizontal, b, a0 + int(start), a0 + int(c - 1));
    if (c > start) start = c;
  }
}

// Clears the view to the background colour (0) and homes the text.
void clear_view();
// Scrolls the view content (roll).
void roll(int dy, int dx);

// ---------------------------------------------------------------------------
// Statement parsing.
bool at_end();
void expect(uint8_t t);
bool take(uint8_t t);
// The value on top as a pixel integer (step 2 of the conversion): popped.
int pixel_of_top();
// An expression converted as an x or y coordinate (window, pixel, view).
int coord_x();
int coord_y();
// "(x, y)" converted as a point.
void point(int& x, int& y);
// A colour expression: its low 4 bits.
uint8_t colour_value();
// A fill item: a string gives the tile, a number the fill colour.
void fill_item();
// A shape word written as bare letters or as a string: its letters in lower
// case (empty when the next item is none).
bool shape_word(const char* word);

// The direction of an angle (a real or integer Number, in radians) as the
// arcs use it: (cos, -sin) in signed 15-bit fractions, 32767 for 1,
// computed in fixed point from units of 2^-14 radian.
struct Dir {
  int c, s;
};
Dir direction(arith::Addr a);

// The free memory for the paint span list and work tables, in bytes.
uint32_t free_bytes();

}  // namespace tv::graphics
