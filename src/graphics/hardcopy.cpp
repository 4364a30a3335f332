// The graphics hardcopy of copy 2 and 3 and the Print Screen key: the
// displayed planes of the VGA handed to the printer's bit-image encoder.
#include "console/console.h"
#include "graphics/internal.h"
#include "host/vga.h"

namespace tv::graphics {

bool hardcopy() {
  if (!g_gs.active) return false;
  const auto& v = host::vga::g_vga;
  console::GraphicsScreen s{g_gs.xmax, g_gs.ymax, uint8_t(g_gs.display_planes & v.plane_enable),
                            {v.plane[0], v.plane[1], v.plane[2], v.plane[3]}, g_gs.bpr};
  console::graphics_hardcopy(s);
  return true;
}

}  // namespace tv::graphics
