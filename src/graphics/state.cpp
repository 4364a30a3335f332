// The graphics state, entering and leaving graphics mode, the register
// access layer, coordinate conversion and the run filling.
#include <cstring>

#include "arith/eval.h"
#include "arith/vars.h"
#include "console/console.h"
#include "core/error.h"
#include "core/tokens.h"
#include "graphics/graphics.h"
#include "graphics/internal.h"
#include "host/host.h"
#include "text/text.h"

namespace tv::graphics {

namespace vga = host::vga;

// Holds the base layer the graphics statements stand on: mode changes, cached VGA register writes,
// pixel runs, and the turning of parsed expressions into pixels and colours. Entering a mode
// rebuilds g_gs and drops the register cache, so whatever depends on the state must come after it.
// Coordinates flow from the evaluator through the optional window mapping, are rounded and
// limited, and end up relative to the view. Runs rely on the write mode, colour and plane mask set
// just before them, and restore_registers ends the sequence.
void reset_text_state();
void draw_key_line();

namespace {

// Register cache: the values last programmed. Not part of the interpreter
// state: a mirror of the adapter (host/), filled from it again whenever it
// is invalidated (mode changes).
struct RegCache {
  // False makes the next register write reload both mirrors from the adapter's values before
  // comparing.
  bool valid = false;
  uint8_t gc[9] = {};
  uint8_t map_mask = 0;
} g_regs;

// What a mode fixes: the values for attribute registers 0 to 15, the number of planes and the
// starting colour.
struct ModeInfo {
  uint8_t palette[16];
  int planes;
  uint8_t colour;
};

// Null marks an unknown mode, which is what valid_mode tests. Modes from 800 up share the entry of
// the mode 800 below, so 823 uses that of 23.
const ModeInfo* mode_info(int mode) {
  static constexpr ModeInfo kMono = {{0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, 4, 15};
  static constexpr ModeInfo kThree = {{0, 1, 4, 5, 2, 3, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 7};
  static constexpr ModeInfo kMode3 = {{0, 9, 36, 45, 58, 59, 62, 63, 56, 1, 4, 5, 2, 3, 6, 7}, 4, 15};
  static constexpr ModeInfo kEight = {{0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 7};
  static constexpr ModeInfo kEga = {{0, 1, 2, 3, 4, 5, 6, 7, 56, 57, 58, 59, 60, 61, 62, 63}, 4, 7};
  switch (mode >= 800 ? mode - 800 : mode) {
    case 0: case 20: return &kMono;
    case 1: case 2: return &kThree;
    case 3: return &kMode3;
    case 21: case 22: return &kEight;
    case 23: return &kEga;
    default: return nullptr;
  }
}

}  // namespace

const uint8_t* mode_palette(int mode) {
  const ModeInfo* m = mode_info(mode);
  return m ? m->palette : nullptr;
}

bool valid_mode(int mode) { return mode_info(mode) != nullptr; }

// ---------------------------------------------------------------------------
// Registers.

void regs_invalidate() { g_regs.valid = false; }

// The index must be 0 to 8, the size of the mirror. Writing to the adapter by another route
// without regs_invalidate would make the comparison skip writes that are needed.
void reg_gc(uint8_t index, uint8_t value) {
  if (!g_regs.valid) {
    std::memcpy(g_regs.gc, vga::g_vga.gc, sizeof g_regs.gc);
    g_regs.map_mask = vga::g_vga.map_mask;
    g_regs.valid = true;
  }
  if (g_regs.gc[index] == value) return;
  g_regs.gc[index] = value;
  vga::gc_write(index, value);
}

void reg_map_mask(uint8_t value) {
  // Only fills the cache: the value passed is the one just loaded, so reg_gc finds it equal and
  // writes nothing.
  if (!g_regs.valid) reg_gc(0, vga::g_vga.gc[0]);
  if (g_regs.map_mask == value) return;
  g_regs.map_mask = value;
  vga::seq_map_mask(value);
}

void restore_registers() {
  // Mode 0 also ends the colour-compare reads used by paint, so later reads return plane data
  // again.
  reg_gc(vga::kMode, 0);
  reg_gc(vga::kDataRotate, 0);
  reg_gc(vga::kEnableSetReset, 0);
  reg_gc(vga::kSetReset, 0);
  reg_gc(vga::kBitMask, 0xFF);
  reg_gc(vga::kReadMap, 0);
  reg_map_mask(0x0F);
}

// Write mode 3 takes the colour from set/reset whatever the enable register holds, so that
// register is not touched. The byte stored by hrun or plot then acts as the pixel mask.
void set_draw_colour(uint8_t c) {
  reg_gc(vga::kMode, 3);
  reg_gc(vga::kDataRotate, 0);
  reg_gc(vga::kSetReset, colour_of(c));
  reg_gc(vga::kBitMask, 0xFF);
  reg_map_mask(g_gs.write_planes);
}

// Gathers one bit from each of the four planes, plane 0 being the lowest. It leaves mode 0 and
// read map 3 behind, so callers restore the registers.
uint8_t read_pixel(int x, int y) {
  uint16_t o = offset(x, y);
  uint8_t bit = uint8_t(0x80 >> (x & 7));
  reg_gc(vga::kMode, 0);
  uint8_t c = 0;
  for (int p = 0; p < 4; ++p) {
    reg_gc(vga::kReadMap, uint8_t(p));
    if (vga::mem_read(o) & bit) c |= uint8_t(1 << p);
  }
  return c;
}

void hrun(int x1, int x2, int y) {
  if (x1 > x2) return;
  uint16_t o = offset(x1, y);
  int b1 = x1 >> 3, b2 = x2 >> 3;
  // For x1 = 3 and x2 = 20 the bytes stored are 0x1F, 0xFF and 0xF8, or 5 + 8 + 5 = 18 pixels.
  uint8_t lm = uint8_t(0xFF >> (x1 & 7)), rm = uint8_t(0xFF << (7 - (x2 & 7)));
  if (b1 == b2) {
    vga::mem_read(o);
    vga::mem_write(o, uint8_t(lm & rm));
    return;
  }
  // Each read loads the latches, from which the adapter refills the bits outside the mask; without
  // it neighbouring pixels would be overwritten.
  vga::mem_read(o);
  vga::mem_write(o, lm);
  for (int b = b1 + 1; b < b2; ++b) {
    ++o;
    vga::mem_read(o);
    vga::mem_write(o, 0xFF);
  }
  ++o;
  vga::mem_read(o);
  vga::mem_write(o, rm);
}

void fill_run(int x1, int x2, int y) {
  if (x1 > x2) return;
  State& g = g_gs;
  if (!g.tile_on) {
    set_draw_colour(g.fill);
    hrun(x1, x2, y);
    return;
  }
  // The tile: one pattern byte for each write plane, written plane by plane
  // in write mode 0 through the bit mask.
  reg_gc(vga::kMode, 0);
  reg_gc(vga::kDataRotate, 0);
  reg_gc(vga::kEnableSetReset, 0);
  // Each row uses write_count consecutive tile bytes, one per write plane. With 4 planes and 8
  // bytes, row 0 takes bytes 0 to 3, row 1 takes 4 to 7, and row 2 starts over. Counting from
  // screen row 0 makes separately filled runs join up.
  uint32_t idx = g.tile_len ? uint32_t(y) * uint32_t(g.write_count) % g.tile_len : 0;
  int b1 = x1 >> 3, b2 = x2 >> 3;
  uint8_t lm = uint8_t(0xFF >> (x1 & 7)), rm = uint8_t(0xFF << (7 - (x2 & 7)));
  for (int p = 0; p < 4; ++p) {
    if (!(g.write_planes & (1 << p))) continue;
    uint8_t pat = g.tile[idx];
    idx = idx + 1 == g.tile_len ? 0 : idx + 1;
    reg_map_mask(uint8_t(1 << p));
    uint16_t o = offset(x1, y);
    for (int b = b1; b <= b2; ++b, ++o) {
      // A run within a single byte gets both edge masks, since b equals b1 and b2 at once.
      uint8_t m = 0xFF;
      if (b == b1) m &= lm;
      if (b == b2) m &= rm;
      reg_gc(vga::kBitMask, m);
      vga::mem_read(o);
      vga::mem_write(o, pat);
    }
  }
  reg_gc(vga::kBitMask, 0xFF);
  reg_map_mask(g.write_planes);
}

void fill_run_in_view(int x1, int x2, int y) {
  const State& g = g_gs;
  // Columns need no such test: a run entirely beside the view ends up with x1 > x2, which fill_run
  // ignores.
  if (y < g.vy1 || y > g.vy2) return;
  if (x1 < g.vx1) x1 = g.vx1;
  if (x2 > g.vx2) x2 = g.vx2;
  fill_run(x1, x2, y);
}

void clear_view() {
  State& g = g_gs;
  bool tile = g.tile_on;
  uint8_t fill = g.fill;
  g.tile_on = false;
  g.fill = 0;
  // The background is 0 in every plane, whatever the mode's colour mapping.
  reg_gc(vga::kMode, 3);
  reg_gc(vga::kSetReset, 0);
  reg_gc(vga::kBitMask, 0xFF);
  // All four planes are cleared even if the screen statement narrowed write_planes, unlike the
  // clearing done by roll.
  reg_map_mask(0x0F);
  for (int y = g.vy1; y <= g.vy2; ++y) hrun(g.vx1, g.vx2, y);
  g.tile_on = tile;
  g.fill = fill;
  g.tx = g.ty = 0;
  restore_registers();
}

// ---------------------------------------------------------------------------
// Modes.

void enter_graphics(int mode) {
  // The mode must have passed valid_mode, because m is used without a null test.
  const ModeInfo* m = mode_info(mode);
  State& g = g_gs;
  // Without VESA a mode from 800 up runs at 640 by 480, though g.mode keeps the requested number.
  bool wide = mode >= 800 && vga::vesa_available();
  vga::set_mode(wide ? 0x102 : 0x12);
  host::display_clear();
  // The mode change reprograms the adapter, so the cached register values no longer hold.
  regs_invalidate();
  g = State{};
  reset_text_state();
  g.active = true;
  g.mode = mode;
  g.bpr = wide ? 100 : 80;
  g.xmax = wide ? 799 : 639;
  g.ymax = wide ? 599 : 479;
  int base = mode >= 800 ? mode - 800 : mode;
  // These modes use five sixths of the height: 480 rows become 400 (ymax 399) and 600 become 500
  // (ymax 499).
  if (base <= 9) g.ymax = (g.ymax + 1) * 5 / 6 - 1;
  g.planes = m->planes;
  // One bit per plane: 3 planes give 7, 4 planes give 15.
  g.plane_mask = uint8_t((1 << m->planes) - 1);
  g.write_planes = g.plane_mask;
  g.write_count = m->planes;
  g.display_planes = g.plane_mask;
  g.mono = base == 0 || base == 20;
  g.default_colour = m->colour;
  g.colour = m->colour;
  g.fill = g.border = m->colour;
  g.vx1 = 0, g.vy1 = 0, g.vx2 = g.xmax, g.vy2 = g.ymax;
  g.tcolour = m->colour;
  for (int i = 0; i < 16; ++i) vga::attr_write(uint8_t(i), m->palette[i]);
  vga::attr_write(0x11, 0);
  vga::attr_write(0x12, g.display_planes);
  restore_registers();
  // Comes last, when the new state, palette and registers are in place.
  draw_key_line();
}

void ensure_graphics() {
  // Statements call this before they parse coordinates, as entering the mode replaces the view and
  // window that the conversion uses.
  if (!g_gs.active) enter_graphics(23);
}

void leave_graphics() {
  if (!g_gs.active) return;
  // Only the flag changes; the mode number and the rest stay, so a later bare screen statement
  // returns to the same mode.
  g_gs.active = false;
  vga::set_mode(3);
  regs_invalidate();
  host::display_clear();
  console::enter_text_mode();
}

void reset() {
  // Has to come first: it looks at the active flag, which the fresh state clears.
  leave_graphics();
  g_gs = State{};
  reset_text_state();
}

// ---------------------------------------------------------------------------
// Window values.

void store_top(Stored& s) {
  // Keeps the header and the two highest words only. Of a four-word number, words 4 and 3 are
  // saved, and push_stored brings words 1 and 2 back as 0.
  arith::Addr a = arith::top_addr();
  s.header = arith::hdr(a);
  int n = arith::len_of(s.header);
  s.hi = n >= 1 ? rd16(a + 2 * uint32_t(n)) : 0;
  s.lo = n >= 2 ? rd16(a + 2 * uint32_t(n - 1)) : 0;
}

// Rebuilds a number of the original length, so its magnitude is kept although the low words are
// zero.
void push_stored(const Stored& s) {
  arith::Addr a = arith::push();
  int n = arith::len_of(s.header);
  wr16(a, s.header);
  for (int i = 1; i <= n - 2; ++i) wr16(a + 2 * uint32_t(i), 0);
  if (n >= 2) wr16(a + 2 * uint32_t(n - 1), s.lo);
  if (n >= 1) wr16(a + 2 * uint32_t(n), s.hi);
}

// ---------------------------------------------------------------------------
// Parsing and conversion.

bool at_end() {
  // Looks without advancing, so the terminator stays for the caller.
  uint8_t t = ds8(tp);
  return t == tok::CR || t == tok::Colon || t == tok::Else;
}

void expect(uint8_t t) {
  if (ds8(tp) != t) raise(Err::Syntax);
  ++tp;
}

bool take(uint8_t t) {
  if (ds8(tp) != t) return false;
  ++tp;
  return true;
}

namespace {
int clamp_pixel(int64_t v) { return v < -10000 ? -10000 : v > 10000 ? 10000 : int(v); }
}  // namespace

int pixel_of_top() {
  arith::Addr a = arith::top_addr();
  uint16_t h = arith::hdr(a);
  uint16_t type = arith::type_of(h);
  if (type == arith::kRational) {
    arith::to_real(a);
    // The conversion changes the entry in place, so its header has to be read again.
    h = arith::hdr(a);
    type = arith::type_of(h);
  }
  int n = arith::len_of(h);
  bool neg = h & arith::kSign;
  int64_t mag = 0;
  if (type == arith::kInt) {
    for (int i = n; i >= 1; --i) {
      mag = mag * 65536 + rd16(a + 2 * uint32_t(i));
      // Stopping at the first value over the limit keeps long numbers from overflowing; 10001 is
      // enough for clamp_pixel to return the limit.
      if (mag > 10000) { mag = 10001; break; }
    }
  } else if (type == arith::kReal) {
    // The lowest p words of a real are its fraction, so the integer part is read from word p + 1
    // up.
    int p = arith::g_set.point;
    for (int i = n; i > p; --i) {
      mag = mag * 65536 + rd16(a + 2 * uint32_t(i));
      if (mag > 10000) { mag = 10001; break; }
    }
    // The top bit of the highest fraction word means a half or more. The sign is applied
    // afterwards, so halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (mag <= 10000 && n >= p && p >= 1 && (rd16(a + 2 * uint32_t(p)) & 0x8000)) ++mag;
  } else {
    raise(Err::BadParam);
  }
  arith::drop();
  return clamp_pixel(neg ? -mag : mag);
}

namespace {
// x' = (x - w1) * s on the stack, with the interpreter's arithmetic.
void to_world(const Stored& w1, const Stored& s) {
  // Expects x on top of the stack already and leaves the scaled result in its place.
  push_stored(w1);
  arith::op_sub();
  push_stored(s);
  arith::op_mul();
}
}  // namespace

int coord_x() {
  arith::eval();
  if (g_gs.window) to_world(g_gs.wx1, g_gs.sx);
  // The limit of 10000 either way is applied before the view's origin is added, so the result may
  // lie far off the screen and callers must clip it.
  return g_gs.vx1 + pixel_of_top();
}

int coord_y() {
  arith::eval();
  if (g_gs.window) to_world(g_gs.wy1, g_gs.sy);
  int v = pixel_of_top();
  // With the school setting y grows upward from the bottom row of the view, otherwise downward
  // from its top row.
  return arith::g_set.school ? g_gs.vy2 - v : g_gs.vy1 + v;
}

void point(int& x, int& y) {
  expect(tok::OpenParen);
  x = coord_x();
  expect(tok::Comma);
  y = coord_y();
  expect(tok::CloseParen);
}

uint8_t colour_value() {
  arith::eval();
  arith::Addr a = arith::top_addr();
  uint16_t h = arith::hdr(a);
  if (arith::type_of(h) != arith::kInt) raise(Err::BadParam);
  uint8_t c = arith::len_of(h) ? uint8_t(rd16(a + 2) & 15) : 0;
  // Gives the low four bits of the negative number in two's complement: -1 becomes 15 and -3
  // becomes 13.
  if (h & arith::kSign) c = uint8_t(-c & 15);
  arith::drop();
  return c;
}

void fill_item() {
  arith::eval();
  arith::Addr a = arith::top_addr();
  uint16_t h = arith::hdr(a);
  if (arith::type_of(h) == arith::kString) {
    uint32_t n = arith::string_bytes(h);
    // A longer string is cut to the size of the tile buffer.
    if (n > sizeof g_gs.tile) n = sizeof g_gs.tile;
    for (uint32_t i = 0; i < n; ++i) g_gs.tile[i] = rd8(a + 2 + i);
    g_gs.tile_len = uint16_t(n);
    g_gs.tile_on = n > 0;
    // An empty string turns the tile off and fills with colour 0, so fill_run is not left with a
    // tile of no bytes.
    if (n == 0) g_gs.fill = 0;
    arith::drop();
    return;
  }
  if (arith::type_of(h) != arith::kInt) raise(Err::BadParam);
  uint8_t c = arith::len_of(h) ? uint8_t(rd16(a + 2) & 15) : 0;
  arith::drop();
  g_gs.tile_on = false;
  g_gs.fill = c;
}

bool shape_word(const char* word) {
  uint8_t t = ds8(tp);
  uint8_t buf[arith::kVarNameMax + 2];
  int n = 0;
  // The text pointer moves only on a match, so the caller can try another word, or a colour, at
  // the same place.
  uint16_t after = tp;
  if (t == tok::Quote) {
    uint16_t p = uint16_t(tp + 1);
    while (ds8(p) != tok::Quote && ds8(p) != tok::CR && n < arith::kVarNameMax) buf[n++] = ds8(p++);
    if (ds8(p) == tok::Quote) ++p;
    after = p;
  } else if (t == tok::VarLong) {
    n = arith::token_name(tp, buf);
    while (n > 0 && buf[n - 1] == 0) --n;  // a one-letter name is stored padded
    after = text::skip_token(t, uint16_t(tp + 1));
  } else {
    return false;
  }
  size_t len = std::strlen(word);
  // Lengths must agree, so "bf" is not taken for "b" and the two can be tried in either order.
  if (size_t(n) != len) return false;
  for (int i = 0; i < n; ++i)
    if ((buf[i] | 0x20) != word[i]) return false;
  tp = after;
  return true;
}

uint32_t free_bytes() {
  uint32_t end = uint32_t(text::g_prog.end);
  uint32_t top = arith::g_top;
  // Gives 0 when the two areas leave no more than two bytes between them, so the unsigned
  // subtraction cannot wrap.
  return top > end + 2 ? top - end - 2 : 0;
}

}  // namespace tv::graphics
