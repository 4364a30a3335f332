// circle: circles, ellipses, arcs, filled circles and ellipses, filled
// sectors.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "arith/eval.h"
#include "core/error.h"
#include "core/tokens.h"
#include "graphics/graphics.h"
#include "graphics/internal.h"

namespace tv::graphics {


namespace {

// Draws circles and ellipses by walking an integer error term around a circle of the larger
// radius, with one coordinate scaled down for an ellipse. stmt_circle parses the statement into a
// Figure, then sends whole figures to whole_outline and arcs through direction, onto_circle and
// trace_arc. A filled shape has its outline drawn first; the tracing leaves inner bounds for each
// row of the view, so it must finish before the rows are filled. Screen y grows downward, row
// tables start at the view's top row, and kNone marks a bound not set yet.
constexpr int kNone = INT32_MIN;

// big and small are the larger and smaller of rx and ry. Tracing divides by big, so stmt_circle
// returns before any tracing when it is 0.
struct Figure {
  int cx, cy, rx, ry;
  int big, small;  // R and q
  bool x_small;    // the x coordinate belongs to the smaller radius
  int g;           // arc scale factor (16.15)
};

// Rows of the scratch table for filled circles and ellipses: the largest
// left bound and the smallest right bound. (A host-side table rebuilt for
// each figure.)
struct Bounds {
  // Screen row of index 0; row y is kept at index y - top.
  int top = 0;
  std::vector<int> left, right;
  void init(int y1, int y2) {
    top = y1;
    left.assign(size_t(y2 - y1 + 1), kNone);
    right.assign(size_t(y2 - y1 + 1), kNone);
  }
};

// An outline point of a filled shape: drawn inside the view, and bounding
// its row (left of the centre column raises the left bound, right of it
// lowers the right bound; the centre column does both).
void outline_point(int x, int y, int cx, Bounds* b) {
  // Plotting comes before the row test, so an outline without a table (b null) is drawn by the
  // same path.
  plot_in_view(x, y);
  if (!b) return;
  const State& gs = g_gs;
  if (y < gs.vy1 || y > gs.vy2) return;
  size_t i = size_t(y - b->top);
  if (x <= cx) {
    // The bound is the first pixel inside the outline, cut to the view. Left points at x = 3 and 4
    // of one row give 5, so the fill never covers the outline. A top row with points at cx - 1, cx
    // and cx + 1 ends with left = cx + 1 and right = cx - 1, which the caller sees as empty.
    int l = std::max(x + 1, gs.vx1);
    if (b->left[i] == kNone || l > b->left[i]) b->left[i] = l;
  }
  if (x >= cx) {
    int r = std::min(x - 1, gs.vx2);
    if (b->right[i] == kNone || r < b->right[i]) b->right[i] = r;
  }
}

// Steps y by one and keeps e = x^2 + y^2 - R^2; x steps inward as soon as the new e would reach x.
// Radius 5 gives (5,0), (5,1), (5,2), (4,3), (3,4) and stops once y has passed x. The eight mirror
// images supply the rest of the circle.
void trace_circle(const Figure& f, Bounds* b) {
  int64_t x = f.big, y = 0, e = 0;
  auto eight = [&] {
    int X = int(x), Y = int(y);
    outline_point(f.cx + X, f.cy + Y, f.cx, b);
    outline_point(f.cx - X, f.cy + Y, f.cx, b);
    outline_point(f.cx + X, f.cy - Y, f.cx, b);
    outline_point(f.cx - X, f.cy - Y, f.cx, b);
    outline_point(f.cx + Y, f.cy + X, f.cx, b);
    outline_point(f.cx - Y, f.cy + X, f.cx, b);
    outline_point(f.cx + Y, f.cy - X, f.cx, b);
    outline_point(f.cx - Y, f.cy - X, f.cx, b);
  };
  eight();
  while (y <= x) {
    e += 2 * y + 1;
    int64_t t = e - (2 * x - 1);
    if (t >= 0 || -t < x) {
      --x;
      e = t;
    }
    ++y;
    eight();
  }
}

void trace_ellipse(const Figure& f, Bounds* b) {
  int64_t R = f.big;
  // Ratio of the radii as a 16-bit fraction, below 65536 because small < R. It is rounded down, so
  // repeated subtraction in shrink_u cannot take the scaled x below zero.
  uint32_t fr = uint32_t((int64_t(65536) * f.small) / R);
  int64_t u = R, v = 0, e = 0;
  // The added 0x8000 is one half, so the later shift by 16 rounds to nearest. With rx = 10 and ry
  // = 5, fr is 32768 and v = 3 gives 131072, that is Y = 2 for 1.5.
  int64_t scaled = f.rx > f.ry ? 0x8000 : (int64_t(f.rx) << 16) + 0x8000;
  auto four = [&] {
    int X, Y;
    if (f.rx > f.ry) X = int(u), Y = int(scaled >> 16);
    else X = int(scaled >> 16), Y = int(v);
    outline_point(f.cx + X, f.cy + Y, f.cx, b);
    outline_point(f.cx - X, f.cy + Y, f.cx, b);
    outline_point(f.cx + X, f.cy - Y, f.cx, b);
    outline_point(f.cx - X, f.cy - Y, f.cx, b);
  };
  auto grow_v = [&] {
    ++v;
    if (f.rx > f.ry) scaled += fr;
  };
  auto shrink_u = [&] {
    --u;
    if (f.rx < f.ry) scaled -= fr;
  };
  four();
  // In this part v moves at each step and u only when the error calls for it; from the diagonal
  // on, the loop below swaps the roles until u reaches 0, so no gap opens in the steep or the flat
  // part.
  while (v < u) {
    e += 2 * v + 1;
    if (e > 0 && e >= u) {
      e -= 2 * u - 1;
      shrink_u();
    }
    grow_v();
    four();
  }
  while (u != 0) {
    e -= 2 * u - 1;
    if (e < -v) {
      e += 2 * v + 1;
      grow_v();
    }
    shrink_u();
    four();
  }
}

void whole_outline(const Figure& f, Bounds* b) {
  if (f.rx == f.ry) trace_circle(f, b);
  else trace_ellipse(f, b);
}

// ---------------------------------------------------------------------------
// Angles: (cos, -sin) as signed 15-bit fractions (32767 for 1).

}  // namespace

// Reduces an angle in radians to the first eighth of a turn, sums the series there and puts signs
// and swap back. The sine comes back negated because screen y grows downward. A rational is
// converted to a real in place, so the header must be read again.
Dir direction(arith::Addr a) {
  uint16_t h = arith::hdr(a);
  if (arith::type_of(h) == arith::kRational) {
    arith::to_real(a);
    h = arith::hdr(a);
  }
  uint16_t type = arith::type_of(h);
  if (type != arith::kInt && type != arith::kReal) raise(Err::BadParam);
  int n = arith::len_of(h);
  bool neg = h & arith::kSign;
  uint16_t ipart = 0, frac = 0;
  if (type == arith::kInt) {
    if (n >= 1) ipart = rd16(a + 2);
  } else {
    // A real holds p fraction words below its integer words, lowest first, so word p is the
    // highest fraction word and word p + 1 the lowest integer word. A shorter number leaves the
    // absent part at 0.
    int p = arith::g_set.point;
    if (n > p) ipart = rd16(a + 2 * uint32_t(p + 1));
    if (n >= p && p >= 1) frac = rd16(a + 2 * uint32_t(p));
  }
  // The angle in units of 2^-14, where 51471 is pi and 25735 half of it. The integer 2 gives u =
  // 32768: beyond a quarter turn, so r becomes 18703 and the cosine negative; then beyond an
  // eighth, so r becomes 7032 and sine and cosine are exchanged.
  uint32_t u = uint32_t(ipart) << 14 | uint32_t(frac >> 2);
  uint32_t half = u / 51471, r = u % 51471;
  int sign_c = (half & 1) ? -1 : 1, sign_s = sign_c;
  if (r > 25735) {
    r = 51471 - r;
    sign_c = -sign_c;
  }
  bool swap = r > 25735 - r;
  if (swap) r = 25735 - r;
  // 1 - cos x and x - sin x by their series in 16-bit fixed point.
  int64_t x = int64_t(r) * 4;  // units of 2^-16
  int64_t one_minus_cos = 0, x_minus_sin = 0;
  {
    int64_t t = x * x >> 16;  // x^2
    t /= 2;
    // Each term is made from the one before: x^2/2 times x^2 over 3 * 4 gives x^4/24. With x below
    // one the terms shrink to 0 in fixed point, which ends both loops.
    for (int k = 1; t != 0; ++k) {
      one_minus_cos += (k & 1) ? t : -t;
      t = ((t * x >> 16) * x >> 16) / ((2 * k + 1) * (2 * k + 2));
    }
    t = ((x * x >> 16) * x >> 16) / 6;
    for (int k = 1; t != 0; ++k) {
      x_minus_sin += (k & 1) ? t : -t;
      t = ((t * x >> 16) * x >> 16) / ((2 * k + 2) * (2 * k + 3));
    }
  }
  int64_t cosv = 65536 - one_minus_cos, sinv = x - x_minus_sin;
  if (swap) std::swap(cosv, sinv);
  // Halves the 16-bit fraction to 15 bits; the clamp turns an exact 1, 32768, into 32767.
  auto frac15 = [](int64_t v) { return int(std::clamp<int64_t>(v >> 1, 0, 32767)); };
  int C = frac15(cosv), S = frac15(sinv);
  int sin_sign = sign_s * (neg ? -1 : 1);
  return {sign_c * C, -sin_sign * S};
}

namespace {

// The direction moved onto the traced circle of radius R.
void onto_circle(Dir d, int R, int64_t& px, int64_t& py) {
  // The work is done on absolute values and the signs are put back at the end. The division rounds
  // down, so the first guess usually falls short of the circle and is moved outward along its
  // larger coordinate. For direction (32767, 0) and R = 5 it is (4, 0) with dd = 9; one step takes
  // dd to 0 and x to 5.
  int64_t ac = d.c < 0 ? -d.c : d.c, as = d.s < 0 ? -d.s : d.s;
  int64_t x = ac * R / 32768, y = as * R / 32768;
  int64_t RR = int64_t(R) * R;
  for (;;) {
    int64_t dd = RR - (x * x + y * y);
    if (dd >= 0) {
      int64_t& w = ac >= as ? x : y;
      while (dd > w) {
        dd -= 2 * w + 1;
        if (dd > 0) {
          ++w;
          continue;
        }
        if (-dd <= w) ++w;
        break;
      }
      break;
    }
    if (-dd < std::max(x, y)) break;
    // Too far outside: the smaller coordinate that is not zero is pulled in by one and the
    // distance is tested again.
    int64_t& lower = (y <= x) ? (y == 0 ? x : y) : (x == 0 ? y : x);
    --lower;
  }
  px = d.c < 0 ? -x : x;
  py = d.s < 0 ? -y : y;
}

// Zero counts as positive, so a step by sgn always moves by one.
inline int sgn(int64_t v) { return v < 0 ? -1 : 1; }

// C++ division rounds toward zero; this rounds toward minus infinity for negative quotients too,
// so -7 / 2 gives -4.
int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// A traced point on an ellipse: the coordinate of the smaller radius
// scaled by g / 32768, rounded down.
void scale_point(const Figure& f, int64_t x, int64_t y, int64_t& X, int64_t& Y) {
  X = x, Y = y;
  if (f.rx == f.ry) return;
  // With radii 10 and 5, g is 16384, and a coordinate of 3 becomes 1 while -3 becomes -2.
  if (f.x_small) X = floor_div(x * f.g, 32768);
  else Y = floor_div(y * f.g, 32768);
}

// The arc from start to end, counter-clockwise as seen; calls point(x, y)
// with each traced point relative to the centre, scaled for an ellipse.
template <class F>
void trace_arc(const Figure& f, int64_t sx, int64_t sy, int64_t ex, int64_t ey, F point) {
  // A and C are the eighths nearer the horizontal axis, where y steps each time; B and D are those
  // nearer the vertical axis, where x does. A and B lie where x and y have the same sign, C and D
  // where the signs differ. The walk goes A, C, D, B and back to A.
  enum Mode { A, B, C, D } mode;
  int64_t x = sx, y = sy;
  bool right = x >= 0, lower = y >= 0;
  bool diag = (right && lower) || (!right && !lower);
  if ((sx < 0 ? -sx : sx) >= (sy < 0 ? -sy : sy)) mode = diag ? A : C;
  else mode = diag ? B : D;
  int64_t R = f.big;
  int64_t e = x * x + y * y - R * R;
  int axis = 0;
  for (;;) {
    int64_t X, Y;
    scale_point(f, x, y, X, Y);
    point(int(X), int(Y));
    // The test is on the unscaled point, since different circle points can scale to the same
    // ellipse pixel. The end has to be a point the walk reaches exactly, which is why onto_circle
    // prepares it.
    if (x == ex && y == ey) break;
    int64_t ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
    if (mode == A && y == 0) {
      // Counts arrivals at the horizontal axis, so a walk that misses its end point still stops.
      // Starting at (R, 0), the fifth arrival comes after two full turns.
      if (++axis >= 5) break;
      mode = C;
    }
    if (mode == C && ay >= ax) mode = D;
    if (mode == D && x == 0) mode = B;
    if (mode == B && ax >= ay) {
      mode = A;
      // With a very small radius y can already be 0 on entering A, and the test for that above has
      // passed; without this one the step in A would cross the axis wrongly.
      if (y == 0) {
        if (++axis >= 5) break;
        mode = C;
      }
    }
    switch (mode) {
      case A:
        e -= 2 * ay - 1;
        if (e < -ax) {
          e += 2 * ax + 1;
          x += sgn(x);
        }
        y -= sgn(y);
        break;
      case C: {
        // On the axis y has no sign, so the side of the circle decides: up from the right end,
        // down from the left end, which keeps the walk counter-clockwise.
        int64_t away = y != 0 ? sgn(y) : (x > 0 ? -1 : 1);
        e += 2 * ay + 1;
        if (e > 0 && e >= ax) {
          e -= 2 * ax - 1;
          x -= sgn(x);
        }
        y += away;
        break;
      }
      case D:
        e -= 2 * ax - 1;
        if (e < -ay) {
          e += 2 * ay + 1;
          y += sgn(y);
        }
        x -= sgn(x);
        break;
      case B: {
        int64_t away = x != 0 ? sgn(x) : (y < 0 ? -1 : 1);
        e += 2 * ax + 1;
        if (e > 0 && e >= ay) {
          e -= 2 * ay - 1;
          y -= sgn(y);
        }
        x += away;
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Filled sectors: per row L, a1..a2, b1..b2, R.

struct SectorRow {
  // L and R are the innermost free pixels beside the arc left and right of the centre; a1..a2 and
  // b1..b2 are the spans covered by the start and end radius. An empty part is kNone.
  int L = kNone, a1 = kNone, a2 = kNone, b1 = kNone, b2 = kNone, R = kNone;
};

// Draws a radius from the centre and, when rows is given, notes the span it covers in each row of
// the view. Drawing is cut to the view's sides but the noted span is not, so fill_sector_rows
// still sees a radius outside them.
void record_radius(const Figure& f, int64_t px, int64_t py, std::vector<SectorRow>* rows, bool first) {
  const State& gs = g_gs;
  int x2 = f.cx + int(px), y2 = f.cy + int(py);
  line_runs(f.cx, f.cy, x2, y2, [&](bool horizontal, int minor, int from, int to) {
    auto one = [&](int y, int xa, int xb) {
      if (y < gs.vy1 || y > gs.vy2) return;
      if (xa > xb) std::swap(xa, xb);
      int da = std::max(xa, gs.vx1), db = std::min(xb, gs.vx2);
      if (da <= db) hrun(da, db, y);
      if (!rows) return;
      SectorRow& r = (*rows)[size_t(y - gs.vy1)];
      if (first) r.a1 = xa, r.a2 = xb;
      else r.b1 = xa, r.b2 = xb;
    };
    if (horizontal) {
      one(minor, from, to);
    } else {
      for (int y = from; y <= to; ++y) one(y, minor, minor);
    }
  });
}

void fill_sector_rows(std::vector<SectorRow>& rows, int64_t sy, int64_t ey) {
  const State& gs = g_gs;
  for (size_t i = 0; i < rows.size(); ++i) {
    SectorRow& r = rows[i];
    int y = gs.vy1 + int(i);
    auto set = [](int v) { return v != kNone; };
    // Where a radius meets the arc, its span is taken into the arc's bound. On the left, a start
    // in the upper half or an end in the lower half has the outside of the sector to the right of
    // it, so the bound is dropped. The right side below mirrors this with the signs reversed.
    if (set(r.a1) && set(r.L) && r.L >= r.a1) {
      r.L = std::max(r.L, r.a2 + 1);
      r.a1 = r.a2 = kNone;
      if (sy < 0) r.L = kNone;
    }
    if (set(r.b1) && set(r.L) && r.L >= r.b1) {
      r.L = std::max(r.L, r.b2 + 1);
      r.b1 = r.b2 = kNone;
      if (ey > 0) r.L = kNone;
    }
    if (set(r.b2) && set(r.R) && r.R <= r.b2) {
      r.R = std::min(r.R, r.b1 - 1);
      r.b1 = r.b2 = kNone;
      if (ey < 0) r.R = kNone;
    }
    if (set(r.a2) && set(r.R) && r.R <= r.a2) {
      r.R = std::min(r.R, r.a1 - 1);
      r.a1 = r.a2 = kNone;
      if (sy > 0) r.R = kNone;
    }
    if (set(r.a1) && set(r.b1) && r.b1 < r.a1) {
      std::swap(r.a1, r.b1);
      std::swap(r.a2, r.b2);
    }
    // Radii that overlap or touch become one span, and a lone end radius moves into a, so the
    // cases below need only test a first.
    if (set(r.a1) && (!set(r.b1) || r.a2 + 1 >= r.b1)) {
      if (set(r.b1)) r.a2 = std::max(r.a2, r.b2);
      r.b1 = r.b2 = kNone;
    } else if (!set(r.a1)) {
      r.a1 = r.b1, r.a2 = r.b2;
      r.b1 = r.b2 = kNone;
    }
    auto range = [&](int from, int to) {
      if (from <= to) fill_run_in_view(from, to, y);
    };
    // With L = 10, radii at 20..21 and 30..31 and R = 40, this fills 10..19 and 32..40 and leaves
    // the wedge between the radii open. With the radii alone, 22..29 is filled instead.
    if (set(r.L) && set(r.a1)) {
      range(r.L, r.a1 - 1);
      if (set(r.R)) range(set(r.b1) ? r.b2 + 1 : r.a2 + 1, r.R);
      else if (set(r.b1)) range(r.a2 + 1, r.b1 - 1);
    } else if (set(r.L)) {
      if (set(r.R)) range(r.L, r.R);
    } else if (set(r.a1)) {
      if (set(r.b1)) range(r.a2 + 1, r.b1 - 1);
      else if (set(r.R)) range(r.a2 + 1, r.R);
    }
  }
}

// The radius: r, (r) or (rx, ry).
void radius(int& rx, int& ry) {
  const State& gs = g_gs;
  auto scaled = [&](const Stored& s) {
    if (gs.window) {
      push_stored(s);
      arith::op_mul();
    }
    int v = pixel_of_top();
    return v < 0 ? -v : v;
  };
  // (rx, ry) is told from an expression beginning with a parenthesis by
  // its comma; otherwise the whole expression is read again from the start.
  uint16_t at = tp;
  bool pair = false;
  if (take(tok::OpenParen)) {
    arith::eval();
    if (take(tok::Comma)) {
      pair = true;
    } else {
      // For (2+1)*4 the first reading stops after 3; that value must leave the stack before the
      // whole expression is read again and gives 12.
      arith::drop();
      tp = at;
    }
  }
  if (pair) {
    rx = scaled(gs.sx);
    arith::eval();
    ry = scaled(gs.sy);
    expect(tok::CloseParen);
    return;
  }
  arith::eval();
  if (!gs.window) {
    rx = ry = scaled(gs.sx);
    return;
  }
  // r times sx and r times sy.
  arith::Addr a = arith::top_addr();
  // Scaling uses up the top value, so ry takes the copy and rx the original below it.
  arith::copy_number(arith::push(), a);
  ry = scaled(gs.sy);
  rx = scaled(gs.sx);
}

}  // namespace

void stmt_circle() {
  g_gs.tile_on = false;
  g_gs.style = 0xFFFF;
  ensure_graphics();
  State& gs = g_gs;
  Figure f{};
  point(f.cx, f.cy);
  expect(tok::Comma);
  radius(f.rx, f.ry);
  uint8_t c = 7;
  bool filled = false, arc = false;
  Dir start{}, end{};
  if (take(tok::Comma)) {
    // An empty colour, as in two commas in a row, keeps the default 7.
    if (ds8(tp) != tok::Comma && !at_end()) c = colour_value();
    if (take(tok::Comma)) {
      if (shape_word("f")) {
        filled = true;
        expect(tok::Comma);
        fill_item();
      } else {
        arith::eval();
        start = direction(arith::top_addr());
        arith::drop();
        expect(tok::Comma);
        arith::eval();
        end = direction(arith::top_addr());
        arith::drop();
        arc = true;
        if (take(tok::Comma)) {
          if (!shape_word("f")) raise(Err::Syntax);
          filled = true;
          expect(tok::Comma);
          fill_item();
        }
      }
    }
  }
  if (!at_end()) raise(Err::Syntax);
  gs.colour = c;
  f.big = std::max(f.rx, f.ry);
  f.small = std::min(f.rx, f.ry);
  if (f.big == 0) return;
  f.x_small = f.rx < f.ry;
  // The ratio as a 15-bit fraction for scale_point, at least 1 even when the smaller radius is 0.
  f.g = std::max(1, int((int64_t(65536) * f.small / f.big) / 2));
  // The sums are made in 64 bits so that a large radius cannot overflow. Nothing has touched the
  // drawing registers yet, so this return needs no restore.
  if (int64_t(f.cx) + f.rx < gs.vx1 || int64_t(f.cx) - f.rx > gs.vx2 || int64_t(f.cy) + f.ry < gs.vy1 ||
      int64_t(f.cy) - f.ry > gs.vy2)
    return;
  set_draw_colour(c);
  if (!arc) {
    if (!filled) {
      whole_outline(f, nullptr);
    } else {
      Bounds b;
      b.init(gs.vy1, gs.vy2);
      whole_outline(f, &b);
      for (size_t i = 0; i < b.left.size(); ++i)
        if (b.left[i] != kNone && b.right[i] != kNone && b.right[i] >= b.left[i])
          fill_run(b.left[i], b.right[i], gs.vy1 + int(i));
    }
    restore_registers();
    return;
  }
  int64_t ex, ey, sx, sy;
  onto_circle(end, f.big, ex, ey);
  onto_circle(start, f.big, sx, sy);
  // Both angles fell on the same traced point, where trace_arc would stop after one pixel; the
  // whole outline is drawn instead, and a filled figure gets its one radius.
  if (sx == ex && sy == ey) {
    whole_outline(f, nullptr);
    if (filled) {
      int64_t X, Y;
      scale_point(f, sx, sy, X, Y);
      record_radius(f, X, Y, nullptr, true);
    }
    restore_registers();
    return;
  }
  if (!filled) {
    trace_arc(f, sx, sy, ex, ey, [&](int X, int Y) { plot_in_view(f.cx + X, f.cy + Y); });
    restore_registers();
    return;
  }
  std::vector<SectorRow> rows(size_t(gs.vy2 - gs.vy1 + 1));
  trace_arc(f, sx, sy, ex, ey, [&](int X, int Y) {
    int x = f.cx + X, y = f.cy + Y;
    if (y < gs.vy1 || y > gs.vy2) return;
    plot_in_view(x, y);
    SectorRow& r = rows[size_t(y - gs.vy1)];
    // The sign of the scaled X chooses the side. When a row holds several arc pixels, the bound
    // nearest the centre wins, as in outline_point.
    if (X >= 0) {
      int v = std::min(x - 1, gs.vx2);
      if (r.R == kNone || v < r.R) r.R = v;
    } else {
      int v = std::max(x + 1, gs.vx1);
      if (r.L == kNone || v > r.L) r.L = v;
    }
  });
  int64_t X, Y;
  scale_point(f, sx, sy, X, Y);
  record_radius(f, X, Y, &rows, true);
  scale_point(f, ex, ey, X, Y);
  record_radius(f, X, Y, &rows, false);
  // Only the signs of sy and ey are used, so the unscaled values serve for an ellipse too.
  fill_sector_rows(rows, sy, ey);
  restore_registers();
}

}  // namespace tv::graphics
