// Graphics text: the character drawer behind the graphics-text output
// destination with its formula notation, gprint, glocate, gsize, gcolor,
// gposx and gposy.
#include <cstdint>

#include "arith/eval.h"
#include "arith/vars.h"
#include "console/console.h"
#include "core/cp932.h"
#include "core/error.h"
#include "core/tokens.h"
#include "funcs/dispatch.h"
#include "graphics/graphics.h"
#include "graphics/internal.h"
#include "host/font.h"

namespace tv::graphics {


namespace {

inline int view_w() { return g_gs.vx2 - g_gs.vx1 + 1; }
inline int view_h() { return g_gs.vy2 - g_gs.vy1 + 1; }

// Steps 1 and 2 of drawing a character of cell width w: wrap, and roll the
// view up while the cell would reach below it.
void make_room(int w) {
  State& g = g_gs;
  if (g.tx + w > view_w()) {
    g.tx = 0;
    g.ty += g.py;
    if (g.ty > view_h()) {
      g.ty -= g.py;
      roll(g.py, 0);
    }
  }
  while (g.ty > view_h() - g.ch) {
    g.tx = 0;
    // With a vertical pitch of 0 nothing moves: the cell is drawn where it
    // is, cut at the view's bottom edge.
    if (g.py <= 0) break;
    g.ty -= g.py;
    roll(g.py, 0);
  }
}

// One row of n pixels from screen x0, row y: bits[i] set are pattern
// pixels. Opaque: pattern pixels in the colour, the others 0; transparent:
// only the pattern pixels.
void cell_row(int x0, int y, const uint8_t* bits, int n, uint8_t colour, bool transparent) {
  const State& g = g_gs;
  if (y < g.vy1 || y > g.vy2) return;
  for (int pass = transparent ? 1 : 0; pass < 2; ++pass) {
    set_draw_colour(pass ? colour : 0);
    int i = 0;
    while (i < n) {
      int x = x0 + i;
      uint16_t o = offset(x, y);
      uint8_t m = 0;
      for (; i < n && ((x0 + i) >> 3) == (x >> 3); ++i) {
        int xi = x0 + i;
        if (xi < g.vx1 || xi > g.vx2) continue;
        if (pass == 0 || bits[i]) m |= uint8_t(0x80 >> (xi & 7));
      }
      if (m) {
        host::vga::mem_read(o);
        host::vga::mem_write(o, m);
      }
    }
  }
}

// A character pattern with its top-left corner at screen (x0, y0), each
// pattern pixel sx by sy pixels, clipped to the view.
void glyph_at(int x0, int y0, uint16_t code, bool wide, int sx, int sy, uint8_t colour, bool transparent) {
  const host::font::Glyph& gl = host::font::glyph(code);
  int gw = wide ? 16 : 8;
  int bpr = gl.width / 8;
  uint8_t bits[128];
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < gw; ++c) {
      bool on = c < gl.width && (gl.rows[r * bpr + c / 8] & (0x80 >> (c & 7)));
      for (int k = 0; k < sx; ++k) bits[c * sx + k] = on;
    }
    for (int k = 0; k < sy; ++k) cell_row(x0, y0 + r * sy + k, bits, gw * sx, colour, transparent);
  }
  restore_registers();
}

void draw_glyph(uint16_t code, bool wide) {
  State& g = g_gs;
  int w = wide ? 2 * g.cw : g.cw;
  make_room(w);
  glyph_at(g.vx1 + g.tx, g.vy1 + g.ty, code, wide, g.cw / 8, g.ch / 16, g.tcolour & 15, g.tcolour & 0x80);
  g.tx += wide ? 2 * g.px : g.px;
}

// The formula notation: marks waiting for their item, and items in braces;
// it follows the characters of one stream (part of the interpreter state,
// reset with the graphics state).
using Script = GraphicsScript;
using Formula = GraphicsFormula;
constexpr Formula& g_fx = g_state.gfx_formula;

void end_item() {
  State& g = g_gs;
  Script s = g_fx.stack[--g_fx.depth];
  if (s.kind > 0) {
    if (s.saved_y + g.ch <= view_h()) g.ty = s.saved_y;
  } else {
    if (g.ty >= g.sup) g.ty -= g.sup;
  }
  g_fx.last_kind = s.kind;
  g_fx.last_x = s.mark_x;
  g_fx.last_y = s.saved_y;
  // A finished item may itself be the item of an outer mark.
  if (g_fx.depth > 0 && !g_fx.stack[g_fx.depth - 1].group) end_item();
}

void begin_mark(int kind) {
  State& g = g_gs;
  // A mark right after an item of the other kind starts from the position
  // remembered before that item (the same x, and the y it started from).
  if (g_fx.last_kind == -kind) g.tx = g_fx.last_x, g.ty = g_fx.last_y;
  int mark_x = g.tx, saved_y = g.ty;
  g_fx.last_kind = 0;
  if (kind > 0) {
    if (g.ty >= g.sup) g.ty -= g.sup;
  } else {
    if (g.ty + g.sup <= g.ymax + 1 - 16) g.ty += g.sup;
  }
  if (g_fx.depth < 16) g_fx.stack[g_fx.depth++] = {kind, mark_x, saved_y, false, false};
}

void visible(uint16_t code, bool wide) {
  g_fx.last_kind = 0;
  draw_glyph(code, wide);
  if (g_fx.depth > 0 && !g_fx.stack[g_fx.depth - 1].group) end_item();
}

void control(uint8_t c) {
  State& g = g_gs;
  switch (c) {
    case 13:
      g.tx = 0;
      break;
    case 10:
      g.ty += g.py;
      break;
    case 9: {
      make_room(g.cw);
      // A horizontal pitch of 0 makes every tab stop 0.
      if (g.px <= 0) {
        g.tx = 0;
        break;
      }
      int n = (g.tx + g.px - 1) / g.px;
      n = (n + 8) & ~7;
      g.tx = n * g.px;
      break;
    }
    case 0x19: {
      int y2 = g.vy1 + g.ty + g.py - 1;
      if (y2 > g.vy2) y2 = g.vy2;
      set_draw_colour(0);
      for (int y = g.vy1 + g.ty; y <= y2; ++y)
        if (g.vx1 + g.tx <= g.vx2) hrun(g.vx1 + g.tx, g.vx2, y);
      restore_registers();
      break;
    }
    default:
      break;
  }
}

}  // namespace

// The drawer of the graphics-text destination: one byte of print output.
void draw_char(uint8_t c) {
  State& g = g_gs;
  ensure_graphics();
  if (g.pending_lead) {
    uint16_t code = uint16_t(g.pending_lead << 8 | c);
    g.pending_lead = 0;
    visible(code, true);
    return;
  }
  if (is_lead_byte(c)) {
    g.pending_lead = c;
    return;
  }
  if (c < 0x20) {
    control(c);
    return;
  }
  if (g_fx.escape) {
    g_fx.escape = false;
    visible(c, false);
    return;
  }
  if (g.formula && c == '\\') {
    g_fx.escape = true;
    return;
  }
  if (g.formula) {
    if (c == '^' || c == '_') {
      begin_mark(c == '^' ? 1 : -1);
      return;
    }
    if (g_fx.depth > 0) {
      Script& s = g_fx.stack[g_fx.depth - 1];
      if (c == '{' && !s.started && !s.group) {
        s.group = true;
        s.started = true;
        return;
      }
      if (c == '}' && s.group) {
        end_item();
        return;
      }
      s.started = true;
    }
  }
  visible(c, false);
}

void reset_text_state() {
  g_fx = Formula{};
}

// The function-key line of the text screen drawn on the planes (when shown):
// its characters in the mode's default colour, transparently, at the text
// row's place.
void draw_key_line() {
  if (!console::key_line_shown()) return;
  int row = console::screen_rows() - 1, cols = console::screen_columns();
  for (int c = 0; c < cols; ++c) {
    uint8_t ch = console::cell_char(row, c);
    if (ch == 0 || ch == 0xFF || ch == ' ') continue;
    if (is_lead_byte(ch) && c + 1 < cols) {
      glyph_at(c * 8, row * 16, uint16_t(ch << 8 | console::cell_char(row, c + 1)), true, 1, 1,
               g_gs.default_colour, true);
      ++c;
      continue;
    }
    glyph_at(c * 8, row * 16, ch, false, 1, 1, g_gs.default_colour, true);
  }
}

void stmt_gprint() {
  ensure_graphics();
  arith::g_hooks.print_items(console::kToGraphics);
}

namespace {

// An optional numeric argument: false when omitted (a comma alone, or the
// end). A negative value is a malformed statement, above 64 a bad parameter.
bool size_arg(int& v) {
  if (at_end() || ds8(tp) == tok::Comma) return false;
  arith::eval();
  arith::Small s = arith::pop_small();
  if (s.flag) raise(s.value > 0 && s.value < 0x8000 ? Err::Syntax : Err::BadParam);
  if (s.value > 64) raise(Err::BadParam);
  v = s.value;
  return true;
}

}  // namespace

void stmt_gsize() {
  ensure_graphics();
  State& g = g_gs;
  if (at_end()) {
    g.cw = 8, g.ch = 16, g.px = 8, g.py = 20, g.sup = 9, g.formula = true;
    return;
  }
  int cw = g.cw, ch = g.ch, px = g.px, py = g.py, sup = g.sup;
  bool formula = g.formula;
  int v;
  if (size_arg(v)) {
    cw = v / 8 * 8;
    if (cw == 0) cw = 8;
    if (2 * cw - 1 > view_w() - 1) raise(Err::BadParam);
  }
  if (take(tok::Comma)) {
    if (size_arg(v)) {
      ch = v / 16 * 16;
      if (ch == 0) ch = 16;
      if (ch > view_h()) raise(Err::BadParam);
      sup = ch / 2 + ch / 8 - 1;
    }
    if (take(tok::Comma)) {
      if (size_arg(v)) {
        if (2 * v - 1 > view_w() - 1) raise(Err::BadParam);
        px = v;
      }
      if (take(tok::Comma)) {
        if (size_arg(v)) {
          if (v > view_h()) raise(Err::BadParam);
          py = v;
        }
        if (take(tok::Comma) && !at_end()) formula = arith::eval_condition();
      }
    }
  }
  if (!at_end()) raise(Err::Syntax);
  g.cw = cw, g.ch = ch, g.px = px, g.py = py, g.sup = sup, g.formula = formula;
}

void stmt_glocate() {
  ensure_graphics();
  State& g = g_gs;
  auto arg = [] {
    arith::eval();
    arith::Small s = arith::pop_small();
    if (s.flag) raise(Err::BadParam);
    return int(s.value);
  };
  if (!at_end() && ds8(tp) != tok::Comma) {
    int x = arg();
    g.tx = x > view_w() - 1 ? view_w() - 1 : x;
  }
  if (take(tok::Comma)) {
    int y = arg();
    if (y > view_h() - 1) y = view_h() - 1;
    g.ty = arith::g_set.school ? (view_h() - 1 - y) - g.ch : y;
  }
  if (!at_end()) raise(Err::Syntax);
}

void stmt_gcolor() {
  ensure_graphics();
  arith::eval();
  arith::Addr a = arith::top_addr();
  uint16_t h = arith::hdr(a);
  if (arith::type_of(h) != arith::kInt) raise(Err::BadParam);
  uint16_t v = arith::len_of(h) ? rd16(a + 2) : 0;
  arith::drop();
  if (!at_end()) raise(Err::Syntax);
  g_gs.tcolour = (h & arith::kSign) ? uint8_t(0x80 | (v & 0x7F)) : uint8_t(v);
}

void fn_gposx() { funcs::push_small(g_gs.tx); }
void fn_gposy() { funcs::push_small(g_gs.ty); }

}  // namespace tv::graphics
