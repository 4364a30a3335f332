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

}  // namespace
}  // namespace console_test
