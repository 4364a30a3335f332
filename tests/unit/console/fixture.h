// Test fixture for the screen and the line editor: a scripted keyboard, a
// recorded display and transcript, and helpers that read the screen copy.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/internal.h"
#include "exec/exec.h"
#include "host/host.h"
#include "core/error.h"
#include "core/machine.h"

namespace console_test {

using namespace tv;
using namespace tv::console;

struct Recorded {
  int rows = 0, cols = 0;
  std::vector<uint16_t> cells;  // attr << 8 | ch, as the display holds them
  int cur_row = -1, cur_col = -1;
  uint16_t shape = 0;
  std::deque<uint8_t> keys;
  int flushes = 0;
  std::string transcript;
  int lines_taken = 0;
  std::string printer;
};
inline Recorded g_rec;

inline uint8_t fake_key_read() {
  if (g_rec.keys.empty()) throw std::runtime_error("the test ran out of keys");
  uint8_t k = g_rec.keys.front();
  g_rec.keys.pop_front();
  return k;
}
inline void fake_display_cell(int r, int c, uint8_t ch, uint8_t attr) {
  g_rec.cells[size_t(r * g_rec.cols + c)] = uint16_t(attr << 8 | ch);
}
inline void fake_scroll(int top, int bottom, uint8_t fill, bool up) {
  int w = g_rec.cols;
  auto at = [&](int r, int c) -> uint16_t& { return g_rec.cells[size_t(r * w + c)]; };
  if (up) {
    for (int r = top; r < bottom; ++r)
      for (int c = 0; c < w; ++c) at(r, c) = at(r + 1, c);
    for (int c = 0; c < w; ++c) at(bottom, c) = uint16_t(fill << 8 | ' ');
  } else {
    for (int r = bottom; r > top; --r)
      for (int c = 0; c < w; ++c) at(r, c) = at(r - 1, c);
    for (int c = 0; c < w; ++c) at(top, c) = uint16_t(fill << 8 | ' ');
  }
}

class Console : public ::testing::Test {
 protected:
  void SetUp() override { start(80, 25); }

  void start(int cols, int rows) {
    g_layout = Layout{};
    g_layout.columns = uint16_t(cols);
    g_layout.rows = uint16_t(rows);
    g_layout.bytes_per_row = uint16_t(cols * 2);
    g_layout.bytes_per_screen = uint16_t(rows * cols * 2);
    g_rec = Recorded{};
    g_rec.rows = rows;
    g_rec.cols = cols;
    g_rec.cells.assign(size_t(rows * cols), 0x0720);
    g_host.key_read = fake_key_read;
    g_host.key_flush = [] { ++g_rec.flushes; };
    g_host.display_cell = fake_display_cell;
    g_host.display_scroll_up = [](int t, int b, uint8_t f) { fake_scroll(t, b, f, true); };
    g_host.display_scroll_down = [](int t, int b, uint8_t f) { fake_scroll(t, b, f, false); };
    g_host.display_cursor = [](int r, int c) {
      g_rec.cur_row = r;
      g_rec.cur_col = c;
    };
    g_host.display_cursor_shape = [](uint16_t s) { g_rec.shape = s; };
    g_host.transcript_put = [](uint8_t c) { g_rec.transcript += char(c); };
    g_host.transcript_line_taken = [] { ++g_rec.lines_taken; };
    g_host.printer_put = [](uint8_t c) { g_rec.printer += char(c); };
    exec::g_break_enable = 1;
    exec::clear_break_request();
    reset_console();
    init_screen();
  }

  // Every test ends with the display showing what the screen copy holds.
  void TearDown() override { EXPECT_EQ(display_difference(), "") << "display and screen copy differ"; }

  static std::string display_difference() {
    for (int r = 0; r < g_scr.rows; ++r)
      for (int c = 0; c < g_scr.cols; ++c) {
        uint8_t copy = cell_ch(r, c);
        uint8_t disp = uint8_t(g_rec.cells[size_t(r * g_rec.cols + c)]);
        if (copy == kEmpty || copy == kFiller) copy = ' ';
        if (disp == 0) disp = ' ';
        if (copy != disp) return "row " + std::to_string(r) + " column " + std::to_string(c);
      }
    return "";
  }

  // Keys: text in UTF-8 typed as code page 932 bytes; extended keys.
  static void type(const char* utf8) {
    for (char b : host::utf8_to_cp932(utf8)) g_rec.keys.push_back(uint8_t(b));
  }
  static void key(uint8_t b) { g_rec.keys.push_back(b); }
  static void ext(uint8_t scan) {
    g_rec.keys.push_back(0);
    g_rec.keys.push_back(scan);
  }

  static void put(const char* utf8) { put_text(host::utf8_to_cp932(utf8)); }
  static void put_n(char c, int n) { put_text(std::string(size_t(n), c)); }

  // A row of the screen copy as text, empty cells and fillers as spaces,
  // trailing spaces removed.
  static std::string row_text(int r) {
    std::string s;
    for (int c = 0; c < g_scr.cols; ++c) {
      uint8_t ch = cell_ch(r, c);
      s += ch == kEmpty || ch == kFiller ? ' ' : char(ch);
    }
    std::string u = host::cp932_to_utf8(s);
    while (!u.empty() && u.back() == ' ') u.pop_back();
    return u;
  }

  // The input line buffer without its carriage return.
  static std::string taken() {
    uint16_t n = ds16(kInputBuf);
    std::string s;
    for (uint16_t i = 0; i + 1 < n; ++i) s += char(ds8(uint16_t(kInputText + i)));
    if (n) {
      EXPECT_EQ(ds8(uint16_t(kInputText + n - 1)), 13);
    }
    return host::cp932_to_utf8(s);
  }

  // Runs the key loop on the scripted keys and takes the line when it ends
  // with Enter.
  static bool edit_and_take() {
    bool done = edit_keys();
    if (done) take_logical_line();
    return done;
  }

  static void fill_row(int r, char c, int n) {
    for (int i = 0; i < n; ++i) put_cell(r, i, uint8_t(c), 7);
  }
};

}  // namespace console_test
