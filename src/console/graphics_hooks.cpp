// The graphics hooks of the console statements (see graphics_hooks.h).
#include "console/graphics_hooks.h"

namespace tv::console {

GraphicsHooks g_graphics_hooks;

}  // namespace tv::console
