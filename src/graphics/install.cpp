// Start-up of the graphics subsystem.
#include <cstdint>

#include "console/console.h"
#include "files/files.h"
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
  // freeze and melt leave graphics mode; help does nothing in it.
  files::FilesHooks h = files::files_hooks();
  h.leave_graphics = leave_graphics;
  h.graphics_active = active;
  files::set_files_hooks(h);
}

}  // namespace tv::graphics
