// Composition of the displayed screen and its PNG file.
#include "host/picture.h"

#include <png.h>

#include <cstdio>

#include "core/cp932.h"
#include "host/font.h"
#include "host/internal.h"
#include "host/vga.h"

namespace tv::host {

namespace {

// The sixteen text colours of the BIOS text mode.
constexpr uint32_t kTextColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Paints one glyph with its top left pixel at (x0, y0), cut off at the right and bottom edges of
// the picture. Each glyph row takes width / 8 bytes, the highest bit leftmost: in a 16-pixel
// glyph, column 9 is bit 40h of the row's second byte. Without opaque, the clear bits leave what
// is already drawn.
void draw_cell(Picture& p, int x0, int y0, uint16_t code, uint32_t fg, uint32_t bg, bool opaque) {
  const font::Glyph& g = font::glyph(code);
  int bpr = g.width / 8;
  for (int r = 0; r < 16; ++r) {
    int y = y0 + r;
    if (y >= p.height) break;
    for (int c = 0; c < g.width; ++c) {
      int x = x0 + c;
      if (x >= p.width) break;
      bool on = g.rows[r * bpr + c / 8] & (0x80 >> (c & 7));
      if (on) p.rgb[size_t(y * p.width + x)] = fg;
      else if (opaque) p.rgb[size_t(y * p.width + x)] = bg;
    }
  }
}

}  // namespace

// Builds the picture in layers: the graphics planes first, when the adapter is in graphics, then
// the text cells over them. The order matters because graphics text is drawn without a background.
Picture compose_screen() {
  Picture p;
  const vga::Adapter& a = vga::g_vga;
  DisplayView d = display_view();
  bool gfx = a.graphics;
  if (gfx) {
    p.width = a.width;
    p.height = a.height;
  } else {
    p.width = d.cols * 8;
    // 25 rows need only 400 lines; the picture is still 480 high and the rest stays black from the
    // fill below.
    p.height = d.rows * 16 > 480 ? d.rows * 16 : 480;
  }
  p.rgb.assign(size_t(p.width) * size_t(p.height), 0);
  if (gfx) {
    uint32_t colour[16];
    for (int i = 0; i < 16; ++i) colour[i] = vga::index_rgb(uint8_t(i));
    // Eight pixels from one byte of each plane.
    const int bpr = p.width / 8;
    for (int y = 0; y < p.height; ++y) {
      uint32_t* out = p.rgb.data() + size_t(y) * size_t(p.width);
      for (int b = 0; b < bpr; ++b) {
        uint32_t off = uint32_t(y * bpr + b);
        // A plane is read only up to offset FFFFh; pixels beyond that keep the black fill.
        if (off > 0xFFFF) break;
        uint8_t p0 = a.plane[0][off], p1 = a.plane[1][off], p2 = a.plane[2][off], p3 = a.plane[3][off];
        for (int i = 0; i < 8; ++i) {
          int sh = 7 - i;
          // Plane 0 gives bit 0 of the colour and plane 3 bit 3: a pixel set in planes 0 and 2 is
          // colour 5, which a plane_enable of 3 reduces to 1.
          int idx = ((p0 >> sh) & 1) | ((p1 >> sh) & 1) << 1 | ((p2 >> sh) & 1) << 2 | ((p3 >> sh) & 1) << 3;
          out[b * 8 + i] = colour[idx & a.plane_enable];
        }
      }
    }
  }
  if (d.cells.empty()) return p;
  for (int r = 0; r < d.rows; ++r) {
    for (int c = 0; c < d.cols; ++c) {
      uint16_t v = d.cells[size_t(r * d.cols + c)];
      uint8_t ch = uint8_t(v), attr = uint8_t(v >> 8);
      uint16_t code = ch;
      bool wide = false;
      // A lead byte in the last column has no partner and is drawn as a single-byte code.
      if (is_lead_byte(ch) && c + 1 < d.cols) {
        code = uint16_t(ch << 8 | uint8_t(d.cells[size_t(r * d.cols + c + 1)]));
        wide = true;
      }
      if (code == 0 || code == 0xFF) code = ' ';
      if (gfx) {
        if (code != ' ') draw_cell(p, c * 8, r * 16, code, vga::index_rgb(attr & 15), 0, false);
      } else {
        // Attribute 1Eh gives colour 14 on colour 1; bit 7 is masked off. Blanks are drawn too,
        // since their background shows.
        draw_cell(p, c * 8, r * 16, code, kTextColours[attr & 15], kTextColours[(attr >> 4) & 7], true);
      }
      // The trail byte's cell is already covered by the wide glyph.
      if (wide) ++c;
    }
  }
  return p;
}

bool write_screen_png(const std::string& path) {
  Picture p = compose_screen();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(size_t(p.width) * 3);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      uint32_t v = p.rgb[size_t(y * p.width + x)];
      row[size_t(x * 3)] = png_byte(v >> 16);
      row[size_t(x * 3 + 1)] = png_byte(v >> 8);
      row[size_t(x * 3 + 2)] = png_byte(v);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered data, so a write error may show only here.
  return std::fclose(f) == 0;
}

}  // namespace tv::host
