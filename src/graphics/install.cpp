// Start-up of the graphics subsystem.
#include <cstdint>

#include "console/console.h"
#include "graphics/graphics.h"
#include "graphics/internal.h"
#include "host/font.h"

namespace tv::graphics {

void install_primitives();
void draw_char(uint8_t c);

namespace {

// The graphics hardcopy of `copy` 2 and 3 while graphics mode is active: the
// displayed planes of the drawing area.
bool graphics_copy() {
  const State& g = g_gs;
  if (!g.active) return false;
  console::GraphicsScreen s{};
  s.xmax = g.xmax;
  s.ymax = g.ymax;
  s.displayed = g.display_planes;
  for (int p = 0; p < 4; ++p) s.planes[p] = host::vga::g_vga.plane[p];
  s.row_bytes = g.bpr;
  console::graphics_hardcopy(s);
  return true;
}

}  // namespace

void install() {
  host::font::query();
  install_primitives();
  console::set_output_sink(console::kToGraphics, draw_char);
  console::set_graphics_copy(graphics_copy);
}

}  // namespace tv::graphics
