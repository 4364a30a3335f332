// paint: the region around a seed bounded by pixels of the border colour,
// filled run by run from a span list.
#include <cstdint>
#include <vector>

#include "arith/eval.h"
#include "core/error.h"
#include "core/tokens.h"
#include "graphics/graphics.h"
#include "graphics/internal.h"

namespace tv::graphics {

namespace vga = host::vga;

namespace {

// A filled run: row, ends, and the row it was found from (for the search of
// its neighbours the parent's extent is skipped).
struct Span {
  int y, l, r;
  int dir;         // -1: found above its parent, +1: below, 0: the seed
  int pl, pr;      // the parent's extent
};

class Painter {
 public:
  explicit Painter(uint8_t border) : g_(g_gs) {
    w_ = g_.vx2 - g_.vx1 + 1;
    h_ = g_.vy2 - g_.vy1 + 1;
    visited_.assign(size_t(w_) * size_t(h_), 0);
    bytes_.assign(size_t(g_.bpr) * size_t(h_), -1);
    // Colour-compare reads: 8 pixels tested against the border per read.
    reg_gc(vga::kMode, 8);
    reg_gc(vga::kColorCompare, border);
    reg_gc(vga::kColorDontCare, 0x0F);
  }

  bool free(int x, int y) {
    size_t vi = size_t(y - g_.vy1) * size_t(w_) + size_t(x - g_.vx1);
    if (visited_[vi]) return false;
    size_t bi = size_t(y - g_.vy1) * size_t(g_.bpr) + size_t(x >> 3);
    if (bytes_[bi] < 0) {
      reg_gc(vga::kMode, 8);
      bytes_[bi] = vga::mem_read(offset(x, y));
    }
    return !(bytes_[bi] & (0x80 >> (x & 7)));
  }

  // Fills the run through (x, y) and records it; false when the list is full.
  bool take_run(int x, int y, int dir, int pl, int pr, int& r_end) {
    int l = x, r = x;
    while (l > g_.vx1 && free(l - 1, y)) --l;
    while (r < g_.vx2 && free(r + 1, y)) ++r;
    r_end = r;
    if (spans_.size() >= capacity_) return false;
    size_t row = size_t(y - g_.vy1) * size_t(w_);
    for (int i = l; i <= r; ++i) visited_[row + size_t(i - g_.vx1)] = 1;
    fill_run(l, r, y);
    spans_.push_back({y, l, r, dir, pl, pr});
    return true;
  }

  void run(int sx, int sy, size_t capacity) {
    capacity_ = capacity;
    if (!free(sx, sy)) return;
    int end;
    if (!take_run(sx, sy, 0, sx, sx - 1, end)) return;
    for (size_t i = 0; i < spans_.size(); ++i) {
      Span s = spans_[i];
      for (int d = -1; d <= 1; d += 2) {
        int ny = s.y + d;
        if (ny < g_.vy1 || ny > g_.vy2) continue;
        // The parent lies in the direction it was found from: its extent is
        // filled already.
        bool toward_parent = s.dir == -d;
        for (int x = s.l; x <= s.r; ++x) {
          if (toward_parent && x >= s.pl && x <= s.pr) {
            x = s.pr;
            continue;
          }
          if (!free(x, ny)) continue;
          if (!take_run(x, ny, d, s.l, s.r, end)) return;
          x = end;
        }
      }
    }
  }

 private:
  const State& g_;
  int w_, h_;
  size_t capacity_ = 0;
  std::vector<uint8_t> visited_;  // filled pixels of the view (work table of one fill)
  std::vector<int16_t> bytes_;    // colour-compare bytes read so far, -1 unread
  std::vector<Span> spans_;
};

}  // namespace

void stmt_paint() {
  g_gs.tile_on = false;
  g_gs.style = 0xFFFF;
  ensure_graphics();
  State& g = g_gs;
  int x, y;
  point(x, y);
  g.fill = g.colour;
  uint8_t border = g.colour;
  if (take(tok::Comma)) {
    if (ds8(tp) != tok::Comma && !at_end()) fill_item();
    if (take(tok::Comma)) border = colour_value();
  }
  if (!at_end()) raise(Err::Syntax);
  if (!in_view(x, y)) return;
  // The span list has the free memory between the variables and the
  // calculation stack, 10 bytes an entry (one entry less with a tile).
  size_t capacity = free_bytes() / 10;
  if (g.tile_on && capacity > 0) --capacity;
  {
    Painter p(colour_of(border));
    p.run(x, y, capacity);
  }
  reg_gc(vga::kColorCompare, 0);
  reg_gc(vga::kColorDontCare, 0x0F);
  restore_registers();
}

}  // namespace tv::graphics
