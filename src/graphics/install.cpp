// Start-up of the graphics subsystem.
#include <cstdint>

#include "console/console.h"
#include "graphics/graphics.h"
#include "graphics/internal.h"
#include "host/font.h"

namespace tv::graphics {

void install_primitives();
void draw_char(uint8_t c);

void install() {
  host::font::query();
  install_primitives();
  console::set_output_sink(console::kToGraphics, draw_char);
  console::set_graphics_copy(hardcopy);
}

}  // namespace tv::graphics
