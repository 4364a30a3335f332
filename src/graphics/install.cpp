// Start-up of the graphics subsystem.
#include "graphics/graphics.h"
#include "host/font.h"

namespace tv::graphics {

void install_primitives();

void install() {
  host::font::query();
  install_primitives();
}

}  // namespace tv::graphics
