// The text hardcopy as exact ESC/P bytes, against streams written out by
// hand from the printer's control-sequence table.
#include "console/fixture.h"

namespace console_test {
namespace {

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += char(uint8_t(x));
  return s;
}

const std::string kNarrow = bytes({0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x4D, 0x1C, 0x53, 0x03, 0x03, 0x1B, 0x33, 0x1E,
                                   0x1B, 0x6C, 0x06, 0x0D});
const std::string kWide = bytes({0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x67, 0x1B, 0x33, 0x18, 0x1B, 0x6C, 0x08, 0x0D});
const std::string kEnd = bytes({0x0C, 0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x50, 0x1C, 0x53, 0x05, 0x05, 0x1B, 0x33, 0x1E});
const std::string kCrLf = "\r\n";
const std::string kOn = bytes({0x1C, 0x26}), kOff = bytes({0x1C, 0x2E});

// A tiny screen: "ABあx" on row 0; 39 x and 亜 on row 1, which leaves the
// last column free and puts 亜 at the start of row 2; a lone lead byte in
// the last column of row 3; the rest empty (function-key line hidden).
void fill_screen() {
  hide_key_line();
  locate_cursor(0, 0);
  put_text(host::utf8_to_cp932("ABあx\r\n"));
  put_text(std::string(39, 'x'));
  put_text(host::utf8_to_cp932("亜"));
  put_cell(3, g_scr.cols - 1, 0x88, 7);
}

std::string expected(int cols, const std::string& setup) {
  std::string s = setup;
  s += "AB" + kOn + bytes({0x24, 0x22}) + kOff + "x" + std::string(size_t(cols - 5), ' ') + kCrLf;
  s += std::string(39, 'x') + std::string(size_t(cols - 39), ' ') + kCrLf;
  if (cols > 41) {
    // 亜 fitted on row 1.
    s.resize(s.size() - size_t(cols - 39) - 2);
    s += kOn + bytes({0x30, 0x21}) + kOff + std::string(size_t(cols - 41), ' ') + kCrLf;
    s += std::string(size_t(cols), ' ') + kCrLf;
  } else {
    s += kOn + bytes({0x30, 0x21}) + kOff + std::string(size_t(cols - 2), ' ') + kCrLf;
  }
  s += std::string(size_t(cols), ' ') + kCrLf;  // row 3: the lone lead byte prints as a space
  for (int r = 4; r < 10; ++r) s += std::string(size_t(cols), ' ') + kCrLf;
  return s + kEnd;
}

TEST_F(Console, TextHardcopyOfANarrowScreen) {
  start(40, 10);
  fill_screen();
  ASSERT_EQ(row_text(2), "亜");
  text_hardcopy();
  EXPECT_EQ(g_rec.printer, expected(40, kNarrow));
}

TEST_F(Console, TextHardcopyOfAWideScreen) {
  start(100, 10);
  fill_screen();
  ASSERT_EQ(row_text(1), std::string(39, 'x') + "亜");
  text_hardcopy();
  EXPECT_EQ(g_rec.printer, expected(100, kWide));
}

TEST_F(Console, EightyColumnsUseTheNarrowSetupAndPrintEveryRow) {
  text_hardcopy();
  ASSERT_EQ(g_rec.printer.substr(0, kNarrow.size()), kNarrow);
  size_t lines = 0;
  for (size_t i = 0; i + 1 < g_rec.printer.size(); ++i) lines += g_rec.printer.compare(i, 2, kCrLf) == 0;
  EXPECT_EQ(lines, 25u);
  EXPECT_EQ(g_rec.printer.substr(g_rec.printer.size() - kEnd.size()), kEnd);
}

TEST_F(Console, ShiftJisToJis) {
  EXPECT_EQ(sjis_to_jis(0x82, 0xA0), 0x2422);  // あ
  EXPECT_EQ(sjis_to_jis(0x88, 0x9F), 0x3021);  // 亜
  EXPECT_EQ(sjis_to_jis(0x83, 0x41), 0x2522);  // ア
  EXPECT_EQ(sjis_to_jis(0x81, 0x40), 0x2121);  // ideographic space
  EXPECT_EQ(sjis_to_jis(0x81, 0x80), 0x2160);  // ÷
  EXPECT_EQ(sjis_to_jis(0x9F, 0xFC), 0x5E7E);
  EXPECT_EQ(sjis_to_jis(0xE0, 0x40), 0x5F21);
  EXPECT_EQ(sjis_to_jis(0xEA, 0xA4), 0x7426);  // 熙
}

// Graphics hardcopies of tiny planar screens.
struct Planes {
  std::vector<uint8_t> p[4];
  int row_bytes;
  Planes(int width, int height) : row_bytes(width / 8) {
    for (auto& v : p) v.assign(size_t(row_bytes * height), 0);
  }
  void set(int plane, int x, int y) { p[plane][size_t(y * row_bytes + x / 8)] |= uint8_t(0x80 >> (x % 8)); }
  GraphicsScreen screen(int width, int height, uint8_t shown) const {
    return {width - 1, height - 1, shown, {p[0].data(), p[1].data(), p[2].data(), p[3].data()}, row_bytes};
  }
};

const std::string kSetup640 = bytes({0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x33, 0x10, 0x1B, 0x6C, 0x06, 0x0D});
const std::string kSetup800 =
    bytes({0x1B, 0x78, 0x00, 0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x33, 0x08, 0x1B, 0x6C, 0x06, 0x0D});
const std::string kGraphicsEnd = bytes({0x1B, 0x40, 0x1B, 0x40, 0x1C, 0x42});
std::string zeros(int n) { return std::string(size_t(n), '\0'); }

TEST_F(Console, GraphicsHardcopyOfABlank640By480Screen) {
  Planes pl(640, 480);
  graphics_hardcopy(pl.screen(640, 480, 0x0F));
  std::string want = kSetup640;
  for (int i = 0; i < 60; ++i) want += kCrLf;
  EXPECT_EQ(g_rec.printer, want + kGraphicsEnd);
}

TEST_F(Console, GraphicsHardcopyWithNoPlaneShownPrintsNothing) {
  Planes pl(640, 16);
  pl.set(0, 0, 0);
  graphics_hardcopy(pl.screen(640, 16, 0));
  EXPECT_EQ(g_rec.printer, "");
}

TEST_F(Console, GraphicsHardcopy640WideTwoDotsPerRowSkipsAndHiddenPlanes) {
  Planes pl(640, 16);
  pl.set(0, 0, 0);   // band 0: leftmost pixel of the top row
  pl.set(2, 17, 13); // band 1: byte column 2, second pixel column, row 5 of the band
  pl.set(3, 40, 3);  // a plane that is not shown
  graphics_hardcopy(pl.screen(640, 16, 0x07));
  std::string want = kSetup640;
  want += bytes({0x1B, 0x2A, 0x26, 0x08, 0x00, 0xC0, 0x00, 0x00}) + zeros(21) + kCrLf;
  want += bytes({0x1B, 0x5C, 0x20, 0x00});  // two blank byte columns of 16 units
  want += bytes({0x1B, 0x2A, 0x26, 0x08, 0x00}) + zeros(3) + bytes({0x00, 0x30, 0x00}) + zeros(18) + kCrLf;
  EXPECT_EQ(g_rec.printer, want + kGraphicsEnd);
}

TEST_F(Console, GraphicsHardcopy800WideOneDotPerRow) {
  Planes pl(800, 8);
  pl.set(1, 0, 0);
  pl.set(1, 0, 7);
  pl.set(0, 31, 2);  // byte column 3, rightmost pixel column
  graphics_hardcopy(pl.screen(800, 8, 0x0F));
  std::string want = kSetup800;
  want += bytes({0x1B, 0x2A, 0x27, 0x08, 0x00, 0x81, 0x00, 0x00}) + zeros(21);
  want += bytes({0x1B, 0x5C, 0x10, 0x00});  // two blank byte columns of 8 units
  want += bytes({0x1B, 0x2A, 0x27, 0x08, 0x00}) + zeros(21) + bytes({0x20, 0x00, 0x00}) + kCrLf;
  EXPECT_EQ(g_rec.printer, want + kGraphicsEnd);
}

TEST_F(Console, CopyModesTwoAndThreeAskTheGraphicsCopy) {
  static int asked = 0;
  set_graphics_copy([] {
    ++asked;
    return true;
  });
  hardcopy(2);
  hardcopy(3);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(g_rec.printer, "");
  hardcopy(0);
  hardcopy(4);
  EXPECT_EQ(asked, 2);
  set_graphics_copy(nullptr);
  hardcopy(3);
  EXPECT_EQ(g_rec.printer.substr(0, kNarrow.size()), kNarrow);
}

}  // namespace
}  // namespace console_test
