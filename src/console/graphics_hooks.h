// Graphics parts of the console statements: `color =` sets a palette entry,
// `color` without an argument starts graphics mode. They belong to the
// graphics primitives; until those are built the placeholders in
// console/hooks_pending.cpp stand in (the first raises the syntax error, the
// second does nothing, so `color` alone still resets the text attributes).
#pragma once

namespace tv::console {

void graphics_palette_statement();  // text pointer after "="
void graphics_color_start();

}  // namespace tv::console
