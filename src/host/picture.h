// The screen as it is displayed, as a picture: in graphics mode the VGA
// planes through the palette with the text cells drawn over them in the
// font's glyphs; in text mode the text cells in their colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv::host {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
};
Picture compose_screen();

// Writes the composed screen as a PNG file; false when it cannot be written.
bool write_screen_png(const std::string& path);

}  // namespace tv::host
