// Keys that act on the stored program shown on the screen (the roll keys),
// the keyword help key, and the console services of the program commands.
//
// A row shows a program line when its logical line begins, after spaces and
// empty cells, with the number of a stored line. The roll keys list program
// lines around the ones shown, as `list` writes them, and put the cursor
// back where it was.
#include <string>
#include "console/console.h"
#include "console/internal.h"

namespace tv::console {

// Transient (not part of the interpreter state): true only inside read_line.
bool g_reading_command = false;

namespace {

// The line records of the program area: a link word (0 at the end marker),
// the line number, the indentation byte, the tokens.
inline uint16_t next_record(uint16_t rec) { return ds16(rec); }
inline bool is_end_record(uint16_t rec) { return ds16(rec) == 0; }

// The stored line whose number the row shows at the start of its logical
// line, or 0.
uint16_t shown_line(int r) {
  Screen& s = g_scr;
  if (r > 0 && row_continues(r - 1)) return 0;
  int c = 0;
  while (c < s.cols && (cell_ch(r, c) == ' ' || cell_ch(r, c) == kEmpty)) ++c;
  uint32_t n = 0;
  int digits = 0;
  for (; c < s.cols && cell_ch(r, c) >= '0' && cell_ch(r, c) <= '9'; ++c, ++digits) {
    n = n * 10 + uint32_t(cell_ch(r, c) - '0');
    if (n > 65535) return 0;
  }
  if (digits == 0 || n == 0) return 0;
  return g_hooks.find_line(uint16_t(n));
}

struct Shown {
  int row = -1;
  uint16_t rec = 0;
};
Shown first_shown() {
  for (int r = g_scr.win_top; r < g_scr.win_end; ++r)
    if (uint16_t rec = shown_line(r)) return {r, rec};
  return {};
}
Shown last_shown() {
  for (int r = g_scr.win_end - 1; r >= g_scr.win_top; --r)
    if (uint16_t rec = shown_line(r)) return {r, rec};
  return {};
}

uint16_t predecessor(uint16_t rec) {
  uint16_t prev = 0;
  for (uint16_t r = g_state.prog.start; r != rec && !is_end_record(r); r = next_record(r)) prev = r;
  return prev;
}

// Rows a listed line needs with the cursor ending inside the window.
int rows_for(uint16_t rec) { return int(g_hooks.listing_columns(rec) / uint32_t(g_scr.cols)) + 1; }

// Lists on the screen alone and puts the cursor back afterwards.
class Listing {
 public:
  Listing() : row_(g_scr.row), col_(g_scr.col), mask_(g_out_mask) {
    g_out_mask = kToScreen;
    if (g_state.prog.refs_resolved) g_hooks.unresolve_references();
  }
  ~Listing() {
    g_out_mask = mask_;
    g_scr.row = row_;
    g_scr.col = col_;
    set_cursor();
  }
  void line(uint16_t rec) {
    fresh_line();
    g_hooks.list_line(rec);
    new_line();
  }

 private:
  int row_, col_;
  uint8_t mask_;
};

}  // namespace

void roll_page_back() {
  if (!g_reading_command) return;
  Shown f = first_shown();
  if (!f.rec || f.rec == g_state.prog.start) return;
  Listing l;
  int back = g_scr.win_end - 3;
  // From the line `back` lines before the first one shown (or the first line).
  uint16_t ring[256];
  int count = 0;
  for (uint16_t r = g_state.prog.start; r != f.rec; r = next_record(r)) ring[count++ % 256] = r;
  int k = back < count ? back : count;
  if (k > 255) k = 255;
  uint16_t rec = ring[(count - k) % 256];
  clear_window();
  for (int i = 0; i < g_scr.win_end - 2 && !is_end_record(rec); ++i, rec = next_record(rec)) l.line(rec);
}

void roll_line_back() {
  if (!g_reading_command) return;
  Shown f = first_shown();
  if (!f.rec) return;
  {
    Listing l;
    if (f.rec == g_state.prog.start) {
      if (g_scr.row > f.row) scroll_down();
    } else {
      uint16_t pred = predecessor(f.rec);
      int need = rows_for(pred);
      int room = f.row - g_scr.win_top;
      for (int i = room; i < need; ++i) scroll_down();
      int r = need > room ? g_scr.win_top + need : f.row;
      clear_rows(r - need, r - 1);
      g_scr.row = r - need;
      g_scr.col = 0;
      g_hooks.list_line(pred);
    }
  }
  g_host.key_flush();
}

void roll_line_forward() {
  if (!g_reading_command) return;
  Shown f = last_shown();
  if (!f.rec) return;
  {
    Listing l;
    clear_rows(f.row, g_scr.win_end - 1);
    g_scr.row = f.row;
    g_scr.col = 0;
    l.line(f.rec);
    uint16_t next = next_record(f.rec);
    if (!is_end_record(next)) l.line(next);
  }
  g_host.key_flush();
}

void roll_page_forward() {
  Shown f = last_shown();
  if (!f.rec) return;
  Listing l;
  clear_window();
  for (uint16_t rec = f.rec; !is_end_record(rec); rec = next_record(rec)) {
    int start = g_scr.row + (g_scr.col != 0 ? 1 : 0);
    if (start + rows_for(rec) > g_scr.win_end) break;
    fresh_line();
    g_hooks.list_line(rec);
  }
}

namespace {
HelpHook g_help_hook = nullptr;
bool is_letter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
}  // namespace

void set_help_hook(HelpHook h) { g_help_hook = h; }

// The word under or before the cursor goes to the help program.
void keyword_help() {
  if (!g_help_hook) return;
  const int r = g_scr.row;
  int start = g_scr.col < g_scr.cols ? g_scr.col : g_scr.cols - 1;
  for (int n = 0; n < 16 && start > 0; ++n) {
    uint8_t c = cell_ch(r, start - 1);
    if (is_letter(c) || is_digit(c)) {
      --start;
    } else {
      if (c == '#' || c == '_') --start;
      break;
    }
  }
  std::string word;
  for (int c = start; c < g_scr.cols && word.size() < 16; ++c) {
    uint8_t ch = cell_ch(r, c);
    if (word.empty() ? !(is_letter(ch) || ch == '#' || ch == '_') : !(is_letter(ch) || is_digit(ch) || ch == '#' || ch == '$'))
      break;
    word += char(ch);
    if (ch == '$') break;
  }
  if (word.size() >= 2 && (word[0] | 0x20) == 'f' && (word[1] | 0x20) == 'n') word.resize(2);
  g_help_hook(word);
}

// ---------------------------------------------------------------------------

uint8_t read_key() { return g_host.key_read(); }
void flush_keys() { g_host.key_flush(); }

void highlight_cells(int row, int col, int n, bool on) {
  for (int c = col; c < col + n && c < g_scr.cols; ++c) {
    uint16_t v = cell(row, c);
    uint8_t ch = uint8_t(v), attr = uint8_t(v >> 8);
    if (on) attr = uint8_t(attr << 4 | attr >> 4);
    g_host.display_cell(row, c, ch == kFiller ? ' ' : ch, attr);
  }
}

uint8_t cell_char(int row, int col) { return cell_ch(row, col); }
void redraw_from_copy() {
  ensure_screen();
  for (int r = 0; r + 1 < g_scr.rows; ++r)
    for (int c = 0; c < g_scr.cols; ++c) put_cell(r, c, cell(r, c));
  if (g_scr.key_line)
    show_key_line();
  else
    hide_key_line();
  set_cursor();
}

uint16_t screen_cell(int row, int col) {
  ensure_screen();
  return cell(row, col);
}
void set_screen_cell(int row, int col, uint16_t v) {
  ensure_screen();
  put_cell(row, col, v);
}

}  // namespace tv::console
