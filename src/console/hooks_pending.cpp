// Placeholders of the graphics parts of `color` (see graphics_hooks.h).
#include "console/graphics_hooks.h"
#include "core/error.h"

namespace tv::console {

void graphics_palette_statement() { raise(Err::Syntax); }
void graphics_color_start() {}

}  // namespace tv::console
