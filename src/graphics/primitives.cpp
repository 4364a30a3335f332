// screen, view, window, pset, line, color =, roll, the graphics clear, and
// the functions dot(, mapx( and mapy(.
#include <cstring>

#include "arith/eval.h"
#include "arith/vars.h"
#include "console/console.h"
#include "console/graphics_hooks.h"
#include "core/error.h"
#include "core/tokens.h"
#include "funcs/dispatch.h"
#include "graphics/graphics.h"
#include "graphics/internal.h"

namespace tv::graphics {

namespace vga = host::vga;

// Carries out the screen, view, window, pset, line, roll and color = statements and the functions
// dot(, mapx( and mapy(. A typical drawing statement resets the tile and style, enters graphics
// mode when needed, parses with the helpers of state.cpp, checks for its end, and only then
// programs the VGA, draws and restores the registers. Drawing has to follow parsing because an
// expression may itself call dot(, which resets the registers. The view, window, last point and
// current colour persist between statements in g_gs. The console reaches the palette, clear and
// leave code through the hooks set by install_primitives.
const uint8_t* mode_palette(int mode);
void draw_key_line();

namespace {

// The tile and the line style last for one statement.
void statement_start() {
  // Must run before parsing, because fill_item and the style argument set these again for the
  // statement in hand. The style 0xFFFF has every bit set, which is a solid line.
  g_gs.tile_on = false;
  g_gs.style = 0xFFFF;
}

// An integer argument as a 32-bit value; "パラメータが不適当です" for any
// other type or a magnitude of more than two words.
int64_t int_value() {
  arith::eval();
  arith::Addr a = arith::top_addr();
  uint16_t h = arith::hdr(a);
  if (arith::type_of(h) != arith::kInt || arith::len_of(h) > 2) raise(Err::BadParam);
  int n = arith::len_of(h);
  int64_t v = 0;
  // Words are stored lowest first, so the loop starts at the highest: words 1 and 2 give 2 * 65536
  // + 1 = 131073. A number of length 0 skips the loop and gives 0.
  for (int i = n; i >= 1; --i) v = v * 65536 + rd16(a + 2 * uint32_t(i));
  if (h & arith::kSign) v = -v;
  arith::drop();
  return v;
}

// Cuts a segment to lo..hi along axis a and moves b along the line to match; false when both ends
// lie beyond the same bound. The same code serves x and y, with the roles of the coordinates
// swapped by the caller.
bool clip_axis(int64_t& a1, int64_t& b1, int64_t& a2, int64_t& b2, int lo, int hi) {
  if ((a1 < lo && a2 < lo) || (a1 > hi && a2 > hi)) return false;
  // With lo = 0, the segment (-10, 0) to (10, 20) gets b1 = 0 + 10 * 20 / 20 = 10 and a1 = 0. The
  // divisor is not 0 here: a1 is outside the bound and the test above has ruled out a2 being
  // beyond it too.
  if (a1 < lo) b1 = b1 + (lo - a1) * (b2 - b1) / (a2 - a1), a1 = lo;
  else if (a1 > hi) b1 = b1 + (hi - a1) * (b2 - b1) / (a2 - a1), a1 = hi;
  // Works from the first end as already moved, which still lies on the line to within integer
  // rounding.
  if (a2 < lo) b2 = b1 + (lo - a1) * (b2 - b1) / (a2 - a1), a2 = lo;
  else if (a2 > hi) b2 = b1 + (hi - a1) * (b2 - b1) / (a2 - a1), a2 = hi;
  return true;
}

// The pattern is tied to the screen coordinate, not to the start of the line, so adjoining lines
// stay in step. Style 0xF0F0 draws coordinates 0 to 3, skips 4 to 7, and repeats every 16 pixels
// from bit 15 down.
inline bool style_bit(int v) { return (g_gs.style >> (15 - (v & 15))) & 1; }

// Changes the bounds only; callers that also want the window mapping off or the text homed do that
// themselves.
void reset_view() {
  State& g = g_gs;
  g.vx1 = 0, g.vy1 = 0, g.vx2 = g.xmax, g.vy2 = g.ymax;
}

}  // namespace

bool active() { return g_gs.active; }

// Clips on x first, then on y, and hands the remaining segment to line_runs. The draw colour must
// already be set by set_draw_colour, since plot and hrun only supply bit masks.
void draw_line(int x1, int y1, int x2, int y2, bool styled) {
  const State& g = g_gs;
  int64_t ax = x1, ay = y1, bx = x2, by = y2;
  if (!clip_axis(ax, ay, bx, by, g.vx1, g.vx2)) return;
  if (!clip_axis(ay, ax, by, bx, g.vy1, g.vy2)) return;
  if (ax < g.vx1 || ax > g.vx2 || bx < g.vx1 || bx > g.vx2) return;
  line_runs(int(ax), int(ay), int(bx), int(by), [styled](bool horizontal, int minor, int from, int to) {
    if (horizontal) {
      if (!styled) {
        hrun(from, to, minor);
        return;
      }
      // A styled run goes pixel by pixel, because hrun can only set an unbroken stretch.
      for (int x = from; x <= to; ++x)
        if (style_bit(x)) plot(x, minor);
    } else {
      for (int y = from; y <= to; ++y)
        if (!styled || style_bit(y)) plot(minor, y);
    }
  });
}

// ---------------------------------------------------------------------------
// roll: the view's content moved, plane by plane over the write planes.

namespace {

// Copies the view's columns of row src to row dst in plane p.
void copy_row(int src, int dst) {
  const State& g = g_gs;
  int b1 = g.vx1 >> 3, b2 = g.vx2 >> 3;
  // Masks for the view's pixels in its first and last byte: for vx1 = 3 and vx2 = 10 they are 0x1F
  // and 0xE0. Pixels outside them belong to the screen around the view and must survive.
  uint8_t lm = uint8_t(0xFF >> (g.vx1 & 7)), rm = uint8_t(0xFF << (7 - (g.vx2 & 7)));
  uint16_t so = offset(g.vx1, src), d = offset(g.vx1, dst);
  // Whole bytes through the latches (write mode 1), four planes at once.
  reg_map_mask(g.write_planes);
  // In write mode 1 the latches loaded by the read are stored as they are and the CPU's byte is
  // ignored, hence the 0 written below.
  reg_gc(vga::kMode, 1);
  for (int b = b1 + 1; b < b2; ++b) {
    vga::mem_read(uint16_t(so + (b - b1)));
    vga::mem_write(uint16_t(d + (b - b1)), 0);
  }
  // Partial bytes at both edges merged through the bit mask, plane by plane.
  reg_gc(vga::kMode, 0);
  for (int p = 0; p < 4; ++p) {
    if (!(g.write_planes & (1 << p))) continue;
    reg_map_mask(uint8_t(1 << p));
    reg_gc(vga::kReadMap, uint8_t(p));
    auto edge = [&](int b, uint8_t m) {
      // The source byte is fetched first and kept in v, as this read also loads the latches with
      // the source. The second read reloads them with the destination, whose bits outside the mask
      // are then written back unchanged.
      uint8_t v = vga::mem_read(uint16_t(so + (b - b1)));
      reg_gc(vga::kBitMask, m);
      vga::mem_read(uint16_t(d + (b - b1)));
      vga::mem_write(uint16_t(d + (b - b1)), v);
    };
    // A view that begins and ends within one byte needs both masks at once; two separate edges
    // would touch pixels outside it.
    if (b1 == b2) {
      edge(b1, uint8_t(lm & rm));
    } else {
      edge(b1, lm);
      edge(b2, rm);
    }
  }
  reg_gc(vga::kBitMask, 0xFF);
  reg_map_mask(g.write_planes);
}

// Clears x1..x2 of row y to 0 in the write planes.
void clear_run(int x1, int x2, int y) {
  // Needs write mode 3 with set/reset 0, so that hrun stores 0 under its mask. The map mask keeps
  // planes outside write_planes as they are.
  if (x1 > x2) return;
  reg_gc(vga::kMode, 3);
  reg_gc(vga::kSetReset, 0);
  reg_gc(vga::kBitMask, 0xFF);
  reg_map_mask(g_gs.write_planes);
  hrun(x1, x2, y);
}

// Row y of the view shifted by dx pixels (positive: left).
void shift_row(int y, int dx) {
  const State& g = g_gs;
  int w = g.vx2 - g.vx1 + 1;
  // One row of one plane, a pixel per entry; 800 covers the widest screen set by enter_graphics.
  // The whole row is read before any of it is written, so the shift can go either way without
  // overwriting its source.
  uint8_t bits[800];
  for (int p = 0; p < 4; ++p) {
    if (!(g.write_planes & (1 << p))) continue;
    reg_gc(vga::kMode, 0);
    reg_gc(vga::kReadMap, uint8_t(p));
    for (int i = 0; i < w; ++i) {
      int x = g.vx1 + i;
      bits[i] = (vga::mem_read(offset(x, y)) >> (7 - (x & 7))) & 1;
    }
    reg_map_mask(uint8_t(1 << p));
    for (int i = 0; i < w; ++i) {
      int from = i + dx;
      // With dx = 3, pixel 0 takes the old pixel 3, and the last three pixels have no source and
      // become 0.
      uint8_t v = from >= 0 && from < w ? bits[from] : 0;
      int x = g.vx1 + i;
      uint16_t o = offset(x, y);
      reg_gc(vga::kBitMask, uint8_t(0x80 >> (x & 7)));
      vga::mem_read(o);
      vga::mem_write(o, v ? 0xFF : 0);
    }
  }
  reg_gc(vga::kBitMask, 0xFF);
  reg_map_mask(g.write_planes);
}

}  // namespace

void roll(int dy, int dx) {
  const State& g = g_gs;
  int h = g.vy2 - g.vy1 + 1, w = g.vx2 - g.vx1 + 1;
  if (dy) {
    int n = dy < 0 ? -dy : dy;
    // Limiting the distance to the view's height keeps the clearing loops inside the view; at n =
    // h no row is copied and all are cleared.
    if (n > h) n = h;
    if (dy > 0) {
      // Moving up, rows are copied from the top down so that each source row is read before it is
      // overwritten. The other branch moves down and goes from the bottom up for the same reason.
      for (int y = g.vy1; y + n <= g.vy2; ++y) copy_row(y + n, y);
      for (int y = g.vy2 - n + 1; y <= g.vy2; ++y) clear_run(g.vx1, g.vx2, y);
    } else {
      for (int y = g.vy2; y - n >= g.vy1; --y) copy_row(y - n, y);
      for (int y = g.vy1; y < g.vy1 + n; ++y) clear_run(g.vx1, g.vx2, y);
    }
  }
  if (dx) {
    int n = dx < 0 ? -dx : dx;
    if (n > w) n = w;
    if (n >= w - 1) {
      for (int y = g.vy1; y <= g.vy2; ++y) clear_run(g.vx1, g.vx2, y);
    } else {
      for (int y = g.vy1; y <= g.vy2; ++y) shift_row(y, dx > 0 ? n : -n);
    }
  }
  restore_registers();
}

// ---------------------------------------------------------------------------
// Statements.

void stmt_screen() {
  statement_start();
  State& g = g_gs;
  if (at_end()) {
    // Without arguments the current mode is entered afresh, which also resets the view, window and
    // colours.
    enter_graphics(g.mode);
    return;
  }
  int mode = g.mode;
  if (ds8(tp) != tok::Comma) {
    int64_t m = int_value();
    if (m < 0 || m > 65535 || !valid_mode(int(m))) raise(Err::BadParam);
    mode = int(m);
  }
  // -1 marks an argument left out. A given value is masked to 16 bits, so even -1 arrives as 65535
  // and selects all the planes of the mode.
  int wp = -1, dp = -1;
  if (take(tok::Comma)) {
    if (ds8(tp) != tok::Comma && !at_end()) wp = int(int_value() & 0xFFFF);
    if (take(tok::Comma)) dp = int(int_value() & 0xFFFF);
  }
  if (!at_end()) raise(Err::Syntax);
  // Comes before the plane arguments are applied, because it replaces the whole state,
  // write_planes and display_planes included.
  enter_graphics(mode);
  if (wp >= 0) {
    g.write_planes = uint8_t(wp & g.plane_mask);
    g.write_count = __builtin_popcount(g.write_planes);
  }
  if (dp >= 0) {
    g.display_planes = uint8_t(dp & g.plane_mask);
    vga::attr_write(0x12, g.display_planes);
  }
  restore_registers();
}

void stmt_view() {
  statement_start();
  ensure_graphics();
  State& g = g_gs;
  if (at_end()) {
    // A bare view statement gives back the whole screen and turns the window mapping off.
    reset_view();
    g.window = false;
    g.tx = g.ty = 0;
    return;
  }
  // A failing view statement leaves the whole screen as the view.
  reset_view();
  auto raw = [] {
    arith::eval();
    return pixel_of_top();
  };
  expect(tok::OpenParen);
  int x1 = raw();
  expect(tok::Comma);
  int y1 = raw();
  expect(tok::CloseParen);
  expect(tok::Minus);
  expect(tok::OpenParen);
  int x2 = raw();
  expect(tok::Comma);
  int y2 = raw();
  expect(tok::CloseParen);
  bool fill = false, border = false;
  uint8_t bc = 0;
  if (take(tok::Comma)) {
    if (ds8(tp) != tok::Comma && !at_end()) {
      fill_item();
      fill = true;
    }
    if (take(tok::Comma)) {
      bc = colour_value();
      border = true;
    }
  }
  if (!at_end()) raise(Err::Syntax);
  // The far corner is trimmed to the screen before the size test, so the test sees the extent that
  // will really be used.
  if (x2 > g.xmax) x2 = g.xmax;
  if (y2 > g.ymax) y2 = g.ymax;
  int w = x2 - x1 + 1, h = y2 - y1 + 1;
  // Each side must span at least 18 pixels and the corners must be given in ascending order, since
  // a negative difference fails the same test.
  if (x1 < 0 || y1 < 0 || x1 >= g.xmax || y1 >= g.ymax || x2 - x1 < 17 || y2 - y1 < 17 ||
      w / 2 < g.cw || w / 2 < g.px || h < g.ch || h < g.py) {
    reset_view();
    raise(Err::BadParam);
  }
  // In this setting y counts upward, so the rows are mirrored and exchanged to keep y1 the upper
  // one. With ymax = 479, rows 100 to 200 become 279 to 379.
  if (arith::g_set.school) {
    int t = g.ymax - y2;
    y2 = g.ymax - y1;
    y1 = t;
  }
  g.vx1 = x1, g.vy1 = y1, g.vx2 = x2, g.vy2 = y2;
  g.window = false;
  g.tx = g.ty = 0;
  if (fill)
    for (int y = y1; y <= y2; ++y) fill_run(x1, x2, y);
  // Drawn after the fill, because fill_run changes the draw colour and the write mode.
  if (border) {
    // The rectangle one pixel outside the view, on the screen only.
    set_draw_colour(bc);
    auto px = [&](int x, int y) {
      if (x >= 0 && x <= g.xmax && y >= 0 && y <= g.ymax) plot(x, y);
    };
    for (int x = x1 - 1; x <= x2 + 1; ++x) px(x, y1 - 1), px(x, y2 + 1);
    for (int y = y1; y <= y2; ++y) px(x1 - 1, y), px(x2 + 1, y);
  }
  restore_registers();
}

void stmt_window() {
  statement_start();
  ensure_graphics();
  State& g = g_gs;
  Stored w[4];
  expect(tok::OpenParen);
  arith::eval();
  store_top(w[0]);
  arith::drop();
  expect(tok::Comma);
  arith::eval();
  store_top(w[1]);
  arith::drop();
  expect(tok::CloseParen);
  expect(tok::Minus);
  expect(tok::OpenParen);
  arith::eval();
  store_top(w[2]);
  arith::drop();
  expect(tok::Comma);
  arith::eval();
  store_top(w[3]);
  arith::drop();
  expect(tok::CloseParen);
  if (!at_end()) raise(Err::Syntax);
  // Types are checked only after all four bounds are parsed, so a syntax error is reported ahead
  // of a wrong type.
  for (const Stored& s : w) {
    uint16_t t = arith::type_of(s.header);
    if (t != arith::kInt && t != arith::kReal) raise(Err::BadParam);
  }
  // s = (view extent) / (w2 - w1), by the interpreter's division.
  auto factor = [](int extent, const Stored& a, const Stored& b, Stored& out) {
    // The extent is pushed first as the dividend, then b and a, so that op_sub leaves b - a as the
    // divisor. A view 0 to 639 with a window 0 to 10 gives 63.9 pixels per unit.
    arith::set_small(arith::push(), extent);
    push_stored(b);
    push_stored(a);
    arith::op_sub();
    arith::op_div();
    store_top(out);
    arith::drop();
  };
  // Both factors are worked out in locals, so an error in the arithmetic leaves the previous
  // window untouched.
  Stored sx, sy;
  factor(g.vx2 - g.vx1, w[0], w[2], sx);
  factor(g.vy2 - g.vy1, w[1], w[3], sy);
  g.wx1 = w[0], g.wy1 = w[1], g.wx2 = w[2], g.wy2 = w[3];
  g.sx = sx, g.sy = sy;
  g.window = true;
}

void stmt_pset() {
  statement_start();
  ensure_graphics();
  State& g = g_gs;
  int x, y;
  point(x, y);
  uint8_t c = 7;
  if (take(tok::Comma)) c = colour_value();
  if (!at_end()) raise(Err::Syntax);
  g.colour = c;
  // The last point and colour are kept even when the pixel is off the screen. The test below uses
  // the screen bounds, so pset can draw outside the view.
  g.last_x = x, g.last_y = y;
  if (x < 0 || y < 0 || x > g.xmax || y > g.ymax) return;
  set_draw_colour(c);
  plot(x, y);
  restore_registers();
}

void stmt_line() {
  statement_start();
  ensure_graphics();
  State& g = g_gs;
  // Without a first point the line starts at the last one recorded by pset or line.
  int x1 = g.last_x, y1 = g.last_y, x2, y2;
  if (ds8(tp) == tok::OpenParen) point(x1, y1);
  expect(tok::Minus);
  point(x2, y2);
  uint8_t c = 7;
  enum { Plain, Box, Filled } shape = Plain;
  bool styled = false;
  bool have_fill = false;
  if (take(tok::Comma)) {
    // Set when the shape stands in the colour's place, as in ",b": the current colour is used and
    // no second shape is looked for.
    bool shape_now = false;
    if (shape_word("bf")) {
      c = g.colour, shape = Filled, shape_now = true;
    } else if (shape_word("b")) {
      c = g.colour, shape = Box, shape_now = true;
    } else if (ds8(tp) != tok::Comma && !at_end()) {
      c = colour_value();
    }
    if (!shape_now && take(tok::Comma)) {
      // An empty shape position announces the style of a plain line, as in ",c,,style". For a box
      // the style follows the shape, and for a filled box the fill item does.
      if (ds8(tp) == tok::Comma) {
        ++tp;
        g.style = uint16_t(int_value());
        styled = true;
      } else if (shape_word("bf")) {
        shape = Filled;
      } else if (shape_word("b")) {
        shape = Box;
      } else {
        raise(Err::Syntax);
      }
    }
    if (shape != Plain && take(tok::Comma)) {
      if (shape == Box) {
        g.style = uint16_t(int_value());
        styled = true;
      } else {
        fill_item();
        have_fill = true;
      }
    }
  }
  if (!at_end()) raise(Err::Syntax);
  g.colour = c;
  // Recorded before the corners are swapped below, so the next line continues from the end point
  // as it was written.
  g.last_x = x2, g.last_y = y2;
  set_draw_colour(c);
  if (shape == Plain) {
    draw_line(x1, y1, x2, y2, styled);
  } else {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // A rectangle wholly outside the view draws nothing.
    if (x2 >= g.vx1 && x1 <= g.vx2 && y2 >= g.vy1 && y1 <= g.vy2) {
      draw_line(x1, y1, x2, y1, styled);
      draw_line(x1, y2, x2, y2, styled);
      draw_line(x1, y1, x1, y2, styled);
      draw_line(x2, y1, x2, y2, styled);
      if (shape == Filled) {
        // Without a fill item the inside takes the line's colour. The frame is drawn first since
        // fill_run replaces the draw colour, and the fill stays one pixel inside it.
        if (!have_fill) g.fill = c, g.tile_on = false;
        for (int y = y1 + 1; y < y2; ++y) fill_run_in_view(x1 + 1, x2 - 1, y);
      }
    }
  }
  restore_registers();
}

void stmt_roll() {
  statement_start();
  ensure_graphics();
  int dy = 0, dx = 0;
  auto limited = [] {
    // The limit is applied in 64 bits, so the result fits an int; roll then cuts it to the size of
    // the view.
    int64_t v = int_value();
    return int(v > 10000 ? 10000 : v < -10000 ? -10000 : v);
  };
  if (!at_end() && ds8(tp) != tok::Comma) dy = limited();
  if (take(tok::Comma)) dx = limited();
  if (!at_end()) raise(Err::Syntax);
  roll(dy, dx);
}

namespace {

// The DAC register each of the 16 attributes is pointed at. The entries are all different, so
// changing one colour leaves the other attributes alone.
constexpr uint8_t kDacOf[16] = {10, 12, 13, 14, 15, 17, 21, 22, 23, 25, 28, 29, 30, 31, 33, 35};

// color = (p, c), text pointer after "=".
void palette_statement() {
  statement_start();
  ensure_graphics();
  State& g = g_gs;
  expect(tok::OpenParen);
  int64_t p = int_value();
  expect(tok::Comma);
  int64_t c = int_value();
  expect(tok::CloseParen);
  if (!at_end()) raise(Err::Syntax);
  int base = g.mode >= 800 ? g.mode - 800 : g.mode;
  if (base == 1) {
    // Here c is an index into the mode's own palette, so both numbers must be 0 to 7.
    if (p < 0 || p >= 8 || c < 0 || c >= 8) raise(Err::BadParam);
    vga::attr_write(uint8_t(p), mode_palette(g.mode)[c]);
    return;
  }
  if (p < 0 || p >= 16) raise(Err::BadParam);
  uint8_t dac = kDacOf[p];
  vga::attr_write(uint8_t(p), dac);
  uint32_t v = uint32_t(c);
  uint8_t r, gr, b;
  if (base >= 20) {
    r = uint8_t((v >> 12) & 0x3F), gr = uint8_t((v >> 4) & 0x3F), b = uint8_t(v & 0x3F);
  } else {
    // Eight bits per component, green highest, then red, then blue, cut to the DAC's six bits:
    // 0xFF8040 gives green 63, red 32 and blue 16.
    gr = uint8_t(((v >> 16) & 0xFF) / 4), r = uint8_t(((v >> 8) & 0xFF) / 4), b = uint8_t((v & 0xFF) / 4);
  }
  vga::dac_write(dac, r, gr, b);
}

// color without an argument: the mode's palette, graphics mode entered.
void colour_start() {
  ensure_graphics();
  const uint8_t* pal = mode_palette(g_gs.mode);
  for (int i = 0; i < 16; ++i) vga::attr_write(uint8_t(i), pal[i]);
  console::set_attribute(g_gs.colour, false);
}

void graphics_clear() {
  // The console may call this in text mode, where there is no view to clear.
  if (g_gs.active) clear_view();
}

}  // namespace

void install_primitives() {
  console::GraphicsHooks& h = console::g_graphics_hooks;
  h.palette_statement = palette_statement;
  h.color_start = colour_start;
  h.active = active;
  h.clear = graphics_clear;
  h.leave = leave_graphics;
  h.key_line = draw_key_line;
}

}  // namespace tv::graphics

// ---------------------------------------------------------------------------
// Functions.

namespace tv::graphics {

using funcs::push_small;

void fn_dot() {
  // The opening parenthesis has already been passed when a function is entered; only the closing
  // one is checked here.
  int x = coord_x();
  expect(tok::Comma);
  int y = coord_y();
  expect(tok::CloseParen);
  const graphics::State& g = g_gs;
  // A point off the screen gives -1; before graphics mode is entered the
  // screen is blank.
  if (x < 0 || y < 0 || x > g.xmax || y > g.ymax) {
    push_small(-1);
    return;
  }
  if (!g.active) {
    push_small(0);
    return;
  }
  uint8_t c = read_pixel(x, y);
  // read_pixel leaves the read map on the last plane, and dot( may sit inside a statement that
  // draws afterwards.
  restore_registers();
  push_small(c);
}

void fn_mapx() {
  int x = coord_x();
  expect(tok::CloseParen);
  // coord_x returns a screen column; taking off vx1 again leaves the column within the view.
  push_small(x - g_gs.vx1);
}

void fn_mapy() {
  int y = coord_y();
  expect(tok::CloseParen);
  // Undoes coord_y in the direction it used: with vy2 = 479 a converted value of 100 is screen row
  // 379, and 479 - 379 gives 100 back.
  push_small(arith::g_set.school ? g_gs.vy2 - y : y - g_gs.vy1);
}

}  // namespace tv::graphics
