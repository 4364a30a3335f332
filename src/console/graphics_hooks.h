// The graphics parts of the console statements, installed by the graphics
// subsystem at start-up: `color =` sets a palette entry, `color` without an
// argument starts graphics mode, `cls` 2 and 3 clear the graphics view,
// `console` leaves graphics mode, and while graphics mode is active the
// function-key line is drawn on the planes. Until installed, `color =` raises the
// syntax error and the others do nothing.
#pragma once

namespace tv::console {

struct GraphicsHooks {
  void (*palette_statement)() = nullptr;  // text pointer after "="
  void (*color_start)() = nullptr;
  bool (*active)() = nullptr;
  void (*clear)() = nullptr;  // the graphics clear of cls 2
  void (*leave)() = nullptr;  // back to text mode
  void (*key_line)() = nullptr;  // the function-key line drawn on the planes
};
extern GraphicsHooks g_graphics_hooks;

inline bool graphics_active() { return g_graphics_hooks.active && g_graphics_hooks.active(); }
inline void leave_graphics() {
  if (g_graphics_hooks.leave) g_graphics_hooks.leave();
}

}  // namespace tv::console
