// The display and the full-screen terminal front end.
//
// The display is a grid of (character, attribute) cells changed only through
// the BIOS-like calls of host.h. In interactive mode an ncurses front end
// paints the grid in the terminal's alternate screen: code page 932 shown as
// UTF-8, double-byte characters over two cells, attributes as colours.
#include <locale.h>
#include <ncurses.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "host/host.h"
#include "host/internal.h"

namespace tv::host {

void install_signal_handlers();

namespace {
struct Display {
  int rows = 25, cols = 80;
  std::vector<uint16_t> cells;  // attr << 8 | ch
  int cur_row = 0, cur_col = 0;
  uint16_t shape = 0x0607;
  bool dirty = true;
} g_disp;

bool g_curses = false;
long long g_last_paint_ms = 0;

long long now_ms() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return (long long)tv.tv_sec * 1000 + tv.tv_usec / 1000;
}


// CGA colour number to curses colour.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

attr_t attr_of(uint8_t a) {
  int fg = a & 7, bg = (a >> 4) & 7;
  attr_t r = COLOR_PAIR(1 + fg + bg * 8);
  if (a & 8) r |= A_BOLD;
  return r;
}

void paint() {
  if (!g_curses) return;
  std::string cell;
  for (int r = 0; r < g_disp.rows; ++r) {
    for (int c = 0; c < g_disp.cols; ++c) {
      uint16_t v = g_disp.cells[size_t(r * g_disp.cols + c)];
      uint8_t ch = uint8_t(v), at = uint8_t(v >> 8);
      wchar_t wc[2] = {L' ', 0};
      if (is_lead_byte(ch) && c + 1 < g_disp.cols) {
        uint8_t tr = uint8_t(g_disp.cells[size_t(r * g_disp.cols + c + 1)]);
        char two[2] = {char(ch), char(tr)};
        std::string u = cp932_to_utf8(std::string_view(two, 2));
        mbstate_t st{};
        wchar_t w;
        if (std::mbrtowc(&w, u.data(), u.size(), &st) > 0 && w != L'?') {
          wc[0] = w;
          cchar_t cc;
          setcchar(&cc, wc, attr_of(at), 0, nullptr);
          mvadd_wch(r, c, &cc);
          ++c;
          continue;
        }
      }
      if (ch >= 0x20 && ch < 0x7F) {
        wc[0] = wchar_t(ch);
      } else if (ch >= 0xA1 && ch <= 0xDF) {
        wc[0] = wchar_t(0xFF61 + (ch - 0xA1));  // half-width katakana
      }
      cchar_t cc;
      setcchar(&cc, wc, attr_of(at), 0, nullptr);
      mvadd_wch(r, c, &cc);
    }
  }
  if (g_disp.shape & 0x2000) {
    curs_set(0);
  } else {
    curs_set((g_disp.shape >> 8) < 4 ? 2 : 1);
    move(g_disp.cur_row, g_disp.cur_col);
  }
  refresh();
  g_disp.dirty = false;
  g_last_paint_ms = now_ms();
}

// Keys of ncurses to BIOS keys.
struct CursesKey { int code; uint8_t scan; };
constexpr CursesKey kCursesKeys[] = {
    {KEY_UP, kScanUp},       {KEY_DOWN, kScanDown}, {KEY_LEFT, kScanLeft},
    {KEY_RIGHT, kScanRight}, {KEY_HOME, kScanHome}, {KEY_END, kScanEnd},
    {KEY_IC, kScanIns},      {KEY_DC, kScanDel},    {KEY_PPAGE, kScanPgUp},
    {KEY_NPAGE, kScanPgDn},  {KEY_SLEFT, kScanCtrlLeft}, {KEY_SRIGHT, kScanCtrlRight},
};

std::vector<uint16_t> g_pending_bytes;  // bytes of a typed wide character

}  // namespace

bool terminal_active() { return g_curses; }

int terminal_get_key(int timeout_ms) {
  if (!g_pending_bytes.empty()) {
    int k = g_pending_bytes.front();
    g_pending_bytes.erase(g_pending_bytes.begin());
    return k;
  }
  if (g_disp.dirty) paint();
  timeout(timeout_ms);
  wint_t wch;
  int r = get_wch(&wch);
  if (r == ERR) return -1;
  if (r == KEY_CODE_YES) {
    if (wch >= KEY_F(1) && wch <= KEY_F(10)) return (kScanF1 + int(wch - KEY_F(1))) << 8;
    if (wch == KEY_BACKSPACE) return 8;
    if (wch == KEY_ENTER) return 13;
    for (const auto& k : kCursesKeys)
      if (int(wch) == k.code) return k.scan << 8;
    const char* name = keyname(int(wch));
    if (name) {
      std::string n = name;
      if (n == "kLFT5") return kScanCtrlLeft << 8;
      if (n == "kRIT5") return kScanCtrlRight << 8;
      if (n == "kHOM5") return kScanCtrlHome << 8;
    }
    return -1;  // other keys are ignored
  }
  if (wch == L'\n' || wch == L'\r') return 13;
  if (wch == 127) return 8;
  if (wch < 0x80) return int(wch);
  char mb[MB_LEN_MAX];
  mbstate_t st{};
  size_t n = std::wcrtomb(mb, wchar_t(wch), &st);
  if (n == size_t(-1)) return -1;
  std::string sj = utf8_to_cp932(std::string_view(mb, n));
  if (sj.empty()) return -1;
  for (size_t i = 1; i < sj.size(); ++i) g_pending_bytes.push_back(uint8_t(sj[i]));
  return uint8_t(sj[0]);
}

void start() {
  const Options& o = options();
  g_disp.rows = o.rows;
  g_disp.cols = o.columns;
  g_disp.cells.assign(size_t(o.rows * o.columns), 0x0720);
  install_signal_handlers();
  if (o.interactive) {
    setlocale(LC_ALL, "");
    if (!initscr()) return;
    g_curses = true;
    cbreak();  // Ctrl-C stays a signal: it is the break key
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    if (has_colors()) {
      start_color();
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          init_pair(short(1 + fg + bg * 8), kCursesColour[fg], kCursesColour[bg]);
    }
    std::atexit([] { terminal_stop(); });
  }
}

void terminal_suspend() {
  if (!g_curses) return;
  def_prog_mode();
  endwin();
}

void terminal_resume() {
  if (!g_curses) return;
  reset_prog_mode();
  clearok(curscr, TRUE);
  refresh();
  g_disp.dirty = true;
}

void terminal_stop() {
  if (!g_curses) return;
  g_curses = false;
  endwin();
}

// Without the front end nothing shows the display: its updates are skipped.
void display_cell(int row, int col, uint8_t ch, uint8_t attr) {
  if (!g_curses) return;
  if (row < 0 || col < 0 || row >= g_disp.rows || col >= g_disp.cols) return;
  g_disp.cells[size_t(row * g_disp.cols + col)] = uint16_t(attr << 8 | ch);
  g_disp.dirty = true;
}

void display_scroll_up(int top, int bottom, uint8_t fill) {
  if (!g_curses) return;
  if (top < 0) top = 0;
  if (bottom >= g_disp.rows) bottom = g_disp.rows - 1;
  if (top > bottom) return;
  size_t w = size_t(g_disp.cols);
  uint16_t* cells = g_disp.cells.data();
  std::memmove(cells + size_t(top) * w, cells + size_t(top + 1) * w, size_t(bottom - top) * w * 2);
  std::fill_n(cells + size_t(bottom) * w, w, uint16_t(fill << 8 | ' '));
  g_disp.dirty = true;
}

void display_scroll_down(int top, int bottom, uint8_t fill) {
  if (!g_curses) return;
  if (top < 0) top = 0;
  if (bottom >= g_disp.rows) bottom = g_disp.rows - 1;
  if (top > bottom) return;
  size_t w = size_t(g_disp.cols);
  uint16_t* cells = g_disp.cells.data();
  std::memmove(cells + size_t(top + 1) * w, cells + size_t(top) * w, size_t(bottom - top) * w * 2);
  std::fill_n(cells + size_t(top) * w, w, uint16_t(fill << 8 | ' '));
  g_disp.dirty = true;
}

void display_cursor(int row, int col) {
  g_disp.cur_row = row;
  g_disp.cur_col = col;
  g_disp.dirty = true;
}

void display_cursor_shape(uint16_t shape) {
  g_disp.shape = shape;
  g_disp.dirty = true;
}

void display_poll() {
  if (!g_curses || !g_disp.dirty) return;
  long long t = now_ms();
  if (t - g_last_paint_ms >= 40) paint();
}

void bell() {
  if (options().interactive) {
    if (g_curses)
      beep();
    else
      (void)!::write(1, "\a", 1);
  }
}

}  // namespace tv::host
