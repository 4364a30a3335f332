// The DOS/V font service: patterns from the Unifont file (checked against
// the file's own lines), and the built-in ASCII font without it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/font.h"
#include "host/font_builtin.h"

namespace font = tv::host::font;

namespace {

const char* kUnifont = "/usr/share/unifont/unifont.hex";

std::string hex_line(const std::string& code) {
  std::ifstream f(kUnifont);
  std::string l;
  while (std::getline(f, l))
    if (l.rfind(code + ":", 0) == 0) return l.substr(code.size() + 1);
  return "";
}

std::string hex_of(const font::Glyph& g) {
  std::string s;
  char b[3];
  for (int i = 0; i < 16 * g.width / 8; ++i) {
    std::snprintf(b, sizeof b, "%02X", g.rows[i]);
    s += b;
  }
  return s;
}

TEST(Font, PatternsComeFromTheUnifontFile) {
  if (!std::ifstream(kUnifont)) GTEST_SKIP() << "GNU Unifont is not installed";
  setenv("TELVAR_UNIFONT", kUnifont, 1);
  font::reload();
  ASSERT_TRUE(font::query());
  const font::Glyph& a = font::glyph('A');
  EXPECT_EQ(a.width, 8);
  EXPECT_EQ(hex_of(a), hex_line("0041"));
  // Code page 932 0x889F is U+4E9C; half-width katakana 0xB1 is U+FF71.
  const font::Glyph& k = font::glyph(0x889F);
  EXPECT_EQ(k.width, 16);
  EXPECT_EQ(hex_of(k), hex_line("4E9C"));
  EXPECT_EQ(hex_of(font::glyph(0xB1)), hex_line("FF71"));
}

TEST(Font, WithoutAFileTheBuiltInAsciiFontAndBlocks) {
  setenv("TELVAR_UNIFONT", "/nonexistent/unifont.hex", 1);
  font::reload();
  EXPECT_FALSE(font::query());
  const font::Glyph& a = font::glyph('A');
  for (int r = 0; r < 16; ++r) EXPECT_EQ(a.rows[r], font::kBuiltinAscii['A' - 0x20][r]);
  const font::Glyph& k = font::glyph(0x889F);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(k.rows[i], 0xFF);
  for (int r = 0; r < 16; ++r) EXPECT_EQ(font::glyph(' ').rows[r], 0);
}

}  // namespace
