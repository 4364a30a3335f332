// Unifont glyphs for the DOS/V font service.
#include "host/font.h"

#include "host/font_builtin.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#ifndef TELVAR_UNIFONT_PATH
#define TELVAR_UNIFONT_PATH "/usr/share/unifont/unifont.hex"
#endif

namespace tv::host::font {

namespace {

// Cache of the font file and of the patterns made from it (rebuilt on
// demand; not part of the interpreter's state).
struct Font {
  // Set by query once the path is settled, so the environment is read a single time until reload.
  bool looked = false;
  bool loaded = false;
  bool noticed = false;
  std::string path;
  // Empty also stands for having no usable font: make and glyph both test for it.
  std::unordered_map<uint32_t, std::string> hex;  // code point -> hex digits
  // Map elements stay put when the table grows, so the references glyph returns hold until reload.
  std::unordered_map<uint16_t, Glyph> cache;
} g_font;

std::string font_path() {
  if (const char* p = std::getenv("TELVAR_UNIFONT")) return p;
  return TELVAR_UNIFONT_PATH;
}

void load() {
  // Set before the open, so a missing file is not tried again for each new character.
  g_font.loaded = true;
  FILE* f = std::fopen(g_font.path.c_str(), "r");
  if (!f) return;
  char line[128];
  while (std::fgets(line, sizeof line, f)) {
    char* colon = std::strchr(line, ':');
    if (!colon) continue;
    uint32_t cp = uint32_t(std::strtoul(line, nullptr, 16));
    std::string digits(colon + 1);
    while (!digits.empty() && (digits.back() == '\n' || digits.back() == '\r')) digits.pop_back();
    // 32 digits are 16 rows of one byte, 64 are 16 rows of two; lines of other lengths are
    // skipped. For a repeated code point the first line wins.
    if (digits.size() == 32 || digits.size() == 64) g_font.hex.emplace(cp, std::move(digits));
  }
  std::fclose(f);
}

uint32_t to_unicode(uint16_t code) {
  unsigned char in[2];
  size_t n = 0;
  if (code > 0xFF) in[n++] = uint8_t(code >> 8);
  in[n++] = uint8_t(code);
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  // Without a converter only ASCII maps to itself; 0 means no code point.
  if (cd == (iconv_t)-1) return code < 0x80 ? code : 0;
  unsigned char out[8] = {};
  char* ip = reinterpret_cast<char*>(in);
  char* op = reinterpret_cast<char*>(out);
  size_t il = n, ol = sizeof out;
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == (size_t)-1 || ol == sizeof out) return 0;
  // The fourth byte is left out: Unicode ends at 0x10FFFF, so it is zero.
  return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16;
}

// Expects a hex digit and checks nothing. Setting bit 0x20 folds upper case into lower: 'A'
// becomes 'a' and gives 10.
int hexval(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

Glyph make(uint16_t code) {
  Glyph g{};
  g.width = code > 0xFF ? 16 : 8;
  const int bytes_per_row = g.width / 8;
  auto it = g_font.hex.end();
  if (!g_font.hex.empty()) {
    uint32_t cp = to_unicode(code);
    if (cp) it = g_font.hex.find(cp);
  }
  // With a font loaded, a character it lacks comes out blank; the solid block is only for having
  // no font.
  if (it == g_font.hex.end()) {
    if (g_font.hex.empty()) {
      // No font file: the built-in ASCII patterns, every other character a
      // solid block.
      if (code >= 0x20 && code <= 0x7E) std::memcpy(g.rows, kBuiltinAscii[code - 0x20], 16);
      else if (code != 0) std::memset(g.rows, 0xFF, size_t(16 * bytes_per_row));
    }
    return g;
  }
  const std::string& d = it->second;
  int src_bytes = int(d.size()) / 32;  // 1 or 2 bytes a row
  for (int r = 0; r < 16; ++r) {
    // The second bound cuts a wide pattern in a narrow cell down to its left half.
    for (int b = 0; b < src_bytes && b < bytes_per_row; ++b) {
      // Row 3, byte 1 of a two-byte pattern starts at digit (3 * 2 + 1) * 2 = 14.
      size_t i = size_t((r * src_bytes + b) * 2);
      g.rows[r * bytes_per_row + b] = uint8_t(hexval(d[i]) << 4 | hexval(d[i + 1]));
    }
    // A narrow pattern in a wide cell sits in its middle.
    if (src_bytes == 1 && bytes_per_row == 2) {
      // Moves the row four pixels right: 0x18 becomes 0x0180, stored as 0x01 and 0x80.
      uint16_t v = uint16_t(g.rows[r * 2] << 4);
      g.rows[r * 2] = uint8_t(v >> 8);
      g.rows[r * 2 + 1] = uint8_t(v);
    }
  }
  return g;
}

}  // namespace

// Ends every Glyph reference handed out so far, and lets the missing-font notice appear once more.
void reload() { g_font = Font{}; }

bool query() {
  if (!g_font.looked) {
    g_font.looked = true;
    g_font.path = font_path();
  }
  FILE* f = std::fopen(g_font.path.c_str(), "r");
  if (!f) return false;
  std::fclose(f);
  return true;
}

const Glyph& glyph(uint16_t code) {
  auto it = g_font.cache.find(code);
  if (it != g_font.cache.end()) return it->second;
  if (!g_font.loaded) {
    // Called for the path it sets, which load needs. Its result can be ignored, since a failed
    // open in load leaves hex empty.
    query();
    load();
    if (g_font.hex.empty() && !g_font.noticed) {
      g_font.noticed = true;
      std::fprintf(stderr,
                   "telvar: font file %s not found: a built-in ASCII font is used, other "
                   "characters are drawn as blocks\n",
                   g_font.path.c_str());
    }
  }
  return g_font.cache.emplace(code, make(code)).first->second;
}

}  // namespace tv::host::font
