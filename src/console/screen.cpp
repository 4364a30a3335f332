// The text screen: the screen copy in simulated memory, the character writer
// with its destinations, scrolling, the cursor, the control codes and the
// function-key line. Every change of a cell is made in the copy and sent to
// the display in the same step; the display is never read back.
#include <string>

#include "console/console.h"
#include "console/graphics_hooks.h"
#include "console/internal.h"
#include "host/host.h"
#include "core/error.h"
#include "core/machine.h"

namespace tv::console {

HostCalls g_host = {
    host::key_read,          host::key_flush,          host::display_cell,
    host::display_scroll_up, host::display_scroll_down, host::display_cursor,
    host::display_cursor_shape, host::transcript_put,  host::transcript_line_taken,
    host::printer_put,       host::printer_failed,
};

static_assert(kToScreen == 1 && kToPrinter == 2);  // the state's start-up masks

namespace {

// Sinks of the destinations after the printer: bits 2 to 5.
CharSink g_sinks[6] = {};  // hooks installed by their owners, not interpreter state

// Only a mask with exactly one of bits 2 to 5 set has a slot: 0x08 gives 3. The screen and printer
// bits, or several bits together, give -1, and set_output_sink then ignores the request.
int sink_index(uint8_t bit) {
  for (int i = 2; i < 6; ++i)
    if (bit == (1u << i)) return i;
  return -1;
}

// These values are derived, so this must run after each change of win_top, win_end or cols. Rows 0
// to 23 of 80 columns give first 0, past 3840 and 1920 cells.
void window_offsets() {
  Screen& s = g_scr;
  s.win_first = uint16_t(s.win_top * s.cols * 2);
  s.win_past = uint16_t(s.win_end * s.cols * 2);
  s.win_cells = uint16_t((s.win_end - s.win_top) * s.cols);
}

}  // namespace

// ---------------------------------------------------------------------------
// Cells.

void put_cell(int r, int c, uint8_t ch, uint8_t attr) {
  // The character is the low byte and the attribute the high one: 'A' with attribute 7 is stored
  // as 0x0741. A filler stays 0xFF in the copy, so row_continues still sees an occupied last
  // column although the display shows a space.
  wr16(cell_addr(r, c), uint16_t(attr << 8 | ch));
  g_host.display_cell(r, c, ch == kFiller ? ' ' : ch, attr);
}

void clear_rows(int first, int last) {
  for (int r = first; r <= last; ++r)
    for (int c = 0; c < g_scr.cols; ++c) clear_cell(r, c);
}

bool trail_at(int r, int c) {
  int k = 0;
  for (int i = c - 1; i >= 0 && is_lead_byte(cell_ch(r, i)); --i) ++k;
  return k & 1;
}

bool lead_at(int r, int c) {
  return is_lead_byte(cell_ch(r, c)) && c + 1 < g_scr.cols && !trail_at(r, c);
}

bool row_has_text(int r) {
  for (int c = 0; c < g_scr.cols; ++c)
    if (cell_ch(r, c) != kEmpty) return true;
  return false;
}

int line_end(int r) {
  while (r + 1 < g_scr.win_end && row_continues(r)) ++r;
  return r;
}

// ---------------------------------------------------------------------------
// Screen state.

void reset_screen() {
  Screen& s = g_scr;
  const Layout& l = g_layout;
  // Size, base and attribute must be in place before clear_rows below, because cell addresses and
  // the blank cells are computed from them. The window stops one row short of the screen, keeping
  // the last row for the function-key line, but the clearing covers that row too.
  s.cols = l.columns;
  s.rows = l.rows;
  s.base = linear(l.screen_copy_seg, 0);
  s.ready = true;
  s.attr = 7;
  s.scroll_attr = 7;
  s.lead = 0;
  s.col = s.row = 0;
  s.key_line = false;
  s.win_top = 0;
  s.win_end = s.rows - 1;
  window_offsets();
  clear_rows(0, s.rows - 1);
}

void init_screen() {
  const Layout& l = g_layout;
  // The screen is cleared only if it was never set up or its size or address has changed;
  // otherwise the text stays and only the window, cursor shape and key line are renewed.
  if (!g_scr.ready || g_scr.cols != l.columns || g_scr.rows != l.rows ||
      g_scr.base != linear(l.screen_copy_seg, 0))
    reset_screen();
  set_window(0, uint8_t(g_scr.rows - 1));
  hide_cursor();
  show_key_line();
}

void enter_text_mode() {
  Layout& l = g_layout;
  uint16_t cols = rd16(bios_lin(kBiosColumns));
  // The BIOS byte holds the index of the last row, hence the + 1 here and the - 1 when the
  // possibly reduced count is written back.
  uint16_t rows = uint16_t(rd8(bios_lin(kBiosLastRow)) + 1);
  if (cols < 1) cols = 1;
  if (cols > 255) cols = 255;
  // The copy must fit in the room set aside for it at start-up.
  while (rows > 1 && uint32_t(rows) * cols * 2 > uint32_t(l.screen_copy_paras) * 16) --rows;
  wr8(bios_lin(kBiosLastRow), uint8_t(rows - 1));
  l.columns = cols;
  l.rows = rows;
  l.bytes_per_row = uint16_t(cols * 2);
  l.bytes_per_screen = uint16_t(rows * l.bytes_per_row);
  bool shown = g_scr.cursor_shown;
  // reset_screen takes its metrics from the layout, so the fields above have to be stored first.
  // It also wipes the last row and the key_line flag, so the key line is drawn after it.
  reset_screen();
  show_key_line();
  if (shown) show_cursor();
}

void set_window(uint8_t top, uint8_t end) {
  Screen& s = g_scr;
  ensure_screen();
  // Out-of-range bounds are clamped, not rejected: top 30 and end 40 on 25 rows give the single
  // row 24. The cursor row is pulled into the window, but the display hears of it only at the next
  // set_cursor.
  int e = end > s.rows ? s.rows : end;
  int t = top >= e ? e - 1 : top;
  if (t < 0) t = 0;
  s.win_top = t;
  s.win_end = e;
  window_offsets();
  if (s.row < t) s.row = t;
  if (s.row >= e) s.row = e - 1;
}

uint8_t window_top() { return uint8_t(g_scr.win_top); }
uint8_t window_end() { return uint8_t(g_scr.win_end); }
uint8_t screen_rows() { return uint8_t(g_scr.rows); }
uint8_t screen_columns() { return uint8_t(g_scr.cols); }

void set_attribute(uint8_t attr, bool with_scroll_fill) {
  g_scr.attr = attr;
  if (with_scroll_fill) g_scr.scroll_attr = attr;
}

// ---------------------------------------------------------------------------
// Scrolling and cursor movement.

void scroll_up() {
  Screen& s = g_scr;
  g_host.display_scroll_up(s.win_top, s.win_end - 1, s.scroll_attr);
  uint32_t row_bytes = uint32_t(s.cols) * 2;
  // The host scrolls the display by itself, so only the copy is moved here. A window of 24 rows by
  // 80 columns moves 23 * 160 = 3680 bytes; a window of one row moves none and is just blanked.
  uint32_t n = uint32_t(s.win_end - s.win_top - 1) * row_bytes;
  mem_move(cell_addr(s.win_top, 0), cell_addr(s.win_top + 1, 0), n);
  uint16_t blank = uint16_t(s.attr << 8 | kEmpty);
  for (int c = 0; c < s.cols; ++c) wr16(cell_addr(s.win_end - 1, c), blank);
}

void scroll_down() { open_row(g_scr.win_top); }

void open_row(int r) {
  Screen& s = g_scr;
  // The row limit also keeps the byte count below from going negative. For the last window row the
  // count is 0, so that row is only blanked; otherwise the old last row is lost.
  if (r < 0 || r >= s.win_end) return;
  g_host.display_scroll_down(r, s.win_end - 1, s.scroll_attr);
  uint32_t n = uint32_t(s.win_end - 1 - r) * uint32_t(s.cols) * 2;
  mem_move(cell_addr(r + 1, 0), cell_addr(r, 0), n);
  uint16_t blank = uint16_t(s.attr << 8 | kEmpty);
  for (int c = 0; c < s.cols; ++c) wr16(cell_addr(r, c), blank);
}

void line_feed() {
  Screen& s = g_scr;
  if (s.row + 1 >= s.win_end) {
    scroll_up();
    s.row = s.win_end - 1;
  } else {
    ++s.row;
  }
}

void wrap_column() {
  if (g_scr.col >= g_scr.cols) {
    g_scr.col = 0;
    line_feed();
  }
}

void set_cursor() {
  Screen& s = g_scr;
  ensure_screen();
  // Wrapping comes first because it may change the row that the following checks use. A row below
  // the window scrolls the text once, however far below it is, and becomes the last window row.
  // The other cursor movements in this file change only the stored position; this function passes
  // it to the display.
  wrap_column();
  if (s.row >= s.win_end) {
    scroll_up();
    s.row = s.win_end - 1;
  }
  if (trail_at(s.row, s.col)) --s.col;
  g_host.display_cursor(s.row, s.col);
}

void locate_cursor(uint8_t col, uint8_t row) {
  g_scr.col = col;
  g_scr.row = row;
  set_cursor();
}

uint8_t cursor_col() { return uint8_t(g_scr.col); }
uint8_t cursor_row() { return uint8_t(g_scr.row); }

void show_cursor() {
  ensure_screen();
  g_scr.cursor_shown = true;
  g_host.display_cursor_shape(g_insert_mode ? kInsertShape : g_layout.start_cursor_shape);
  set_cursor();
}

void hide_cursor() {
  g_scr.cursor_shown = false;
  g_host.display_cursor_shape(kHiddenShape);
}

void clear_window() {
  g_scr.col = 0;
  g_scr.row = g_scr.win_top;
  clear_rows(g_scr.win_top, g_scr.win_end - 1);
}

// ---------------------------------------------------------------------------
// Control codes: one table for typed editing keys and for control
// characters written to the screen.

namespace {

void nothing() {}
void to_column0() { g_scr.col = 0; }

void clear_to_window_end() {  // 2
  // Clearing starts at column 0 of the cursor row, not at the cursor, and leaves the cursor where
  // it is.
  clear_rows(g_scr.row, g_scr.win_end - 1);
}

void cursor_right() {  // 4
  Screen& s = g_scr;
  ++s.col;
  // A double-byte character is passed as a whole.
  if (s.col < s.cols && trail_at(s.row, s.col)) ++s.col;
  wrap_column();
}

void cursor_up() {  // 5
  if (g_scr.row > g_scr.win_top) --g_scr.row;
}

void cursor_to_text_end() {  // 6
  Screen& s = g_scr;
  int c = s.cols;
  while (c > 0 && cell_ch(s.row, c - 1) == kEmpty) --c;
  // Only never-written cells are skipped, so typed spaces count as text. A full row puts the
  // cursor on its last column, since column cols would wrap to the next row.
  s.col = c >= s.cols ? s.cols - 1 : c;
}

void tab() {  // 9
  Screen& s = g_scr;
  // Moves to the next multiple of 8, even from a tab stop: 8 goes to 16. With 80 columns, 72 goes
  // to 80 and so wraps to the next row.
  s.col = (s.col / 8 + 1) * 8;
  if (s.col >= s.cols) {
    wrap_column();
  } else if (trail_at(s.row, s.col)) {
    ++s.col;
    wrap_column();
  }
}

void open_cursor_row() {  // 14, 15
  // locate_cursor can leave the cursor above the window; opening a row there would push rows
  // outside the window down, so the window top is used instead.
  open_row(g_scr.row < g_scr.win_top ? g_scr.win_top : g_scr.row);
}

void cursor_left() {  // 19
  Screen& s = g_scr;
  if (s.col > 0) {
    // This can land on the second half of a double-byte character; set_cursor then steps back to
    // its first half.
    --s.col;
  } else if (s.row > s.win_top) {
    --s.row;
    s.col = s.cols - 1;
  }
}

using Action = void (*)();
constexpr Action kControl[29] = {
    nothing,            // 0
    to_column0,         // 1  Ctrl-Left
    clear_to_window_end,  // 2  Ctrl-B
    nothing,            // 3  Ctrl-C, Page Down: the key loop's
    cursor_right,       // 4  Right
    cursor_up,          // 5  Up
    cursor_to_text_end, // 6  Ctrl-Right, End
    delete_at_cursor,   // 7  Delete
    backspace,          // 8  Backspace
    tab,                // 9  Tab
    line_feed,          // 10 Ctrl-J
    nothing,            // 11
    clear_window,       // 12 Ctrl-Home
    to_column0,         // 13 carriage return
    open_cursor_row,    // 14 Ctrl-N
    open_cursor_row,    // 15 Ctrl-O
    nothing,            // 16
    to_column0,         // 17 Home
    roll_page_back,     // 18 Page Up
    cursor_left,        // 19 Left
    nothing,            // 20
    nothing,            // 21
    toggle_insert,      // 22 Insert
    roll_line_back,     // 23 Ctrl-W
    line_feed,          // 24 Down
    clear_line_rest,    // 25 Ctrl-Y
    roll_line_forward,  // 26 Ctrl-Z
    nothing,            // 27 Esc
    keyword_help,       // 28 Ctrl-backslash
};

// A single-byte character at the cursor.
void put_single(uint8_t c) {
  Screen& s = g_scr;
  wrap_column();
  int r = s.row, col = s.col;
  // Both tests read the copy, so they must be made before the new character replaces the bytes
  // they depend on.
  bool over_lead = lead_at(r, col), over_trail = trail_at(r, col);
  put_cell(r, col, c, s.attr);
  // The other half of a character partly overwritten would be left alone.
  if (over_lead) put_cell(r, col + 1, ' ', s.attr);
  if (over_trail) put_cell(r, col - 1, ' ', s.attr);
  ++s.col;
  // The wrap is immediate: filling the last cell of the window scrolls it at once, without waiting
  // for another character.
  wrap_column();
}

// A double-byte character at the cursor; one that does not fit into the
// row's last column leaves a filler there and goes to the next row.
void put_double(uint8_t lead, uint8_t trail) {
  Screen& s = g_scr;
  wrap_column();
  if (s.col == s.cols - 1) {
    // The filler is not kEmpty, so the row still counts as continued and the logical line stays
    // joined to the character on the next row.
    put_cell(s.row, s.col, kFiller, s.attr);
    s.col = 0;
    line_feed();
  }
  int r = s.row, c = s.col;
  bool over_lead = lead_at(r, c), over_trail = trail_at(r, c);
  // The new trail byte may cover the first half of a following character. Writing at column 4 over
  // a pair in columns 5 and 6 leaves a lone half in 6, which is blanked below.
  bool next_lead = !over_lead && lead_at(r, c + 1);
  if (over_trail) put_cell(r, c - 1, ' ', s.attr);
  put_cell(r, c, lead, s.attr);
  put_cell(r, c + 1, trail, s.attr);
  if (next_lead) put_cell(r, c + 2, ' ', s.attr);
  s.col += 2;
  wrap_column();
}

}  // namespace

void screen_put(uint8_t c) {
  Screen& s = g_scr;
  if (s.lead) {
    uint8_t l = s.lead;
    s.lead = 0;
    put_double(l, c);
    return;
  }
  if (is_lead_byte(c)) {
    s.lead = c;
    return;
  }
  if (c < 32) {
    if (c < 29) kControl[c]();
    return;
  }
  put_single(c);
}

// ---------------------------------------------------------------------------
// Destinations.

namespace {

void printer_char(uint8_t c) {
  Screen& s = g_scr;
  if (c == 9) {
    do {
      printer_char(' ');
    } while (s.printer_col % 8);
    return;
  }
  g_host.printer_put(c);
  if (g_host.printer_failed()) {
    // The printer cannot be opened or does not accept bytes: DOS printer
    // output fails as a device error.
    s.printer_col = 0;
    s.printer_line = false;
    g_out_mask = uint8_t(g_out_mask & ~kToPrinter);
    raise(Err::Disk);
  }
  if (c == 13) {
    s.printer_col = 0;
    s.printer_line = false;
  } else if (c == 10) {
    s.printer_line = false;
  } else {
    ++s.printer_col;
    s.printer_line = true;
  }
}

// Every destination of the mask but the screen.
void put_other(uint8_t m, uint8_t c) {
  if (m & kToPrinter) printer_char(c);
  for (int i = 2; i < 6; ++i)
    if ((m & (1u << i)) && g_sinks[i]) g_sinks[i](c);
}

}  // namespace

void set_output_sink(uint8_t bit, CharSink sink) {
  int i = sink_index(bit);
  if (i >= 0) g_sinks[i] = sink;
}

uint8_t printer_column() { return g_scr.printer_col; }

void end_printer_line() {
  if (!g_scr.printer_line) return;
  // Calls printer_char directly, so the line is ended whatever the current output mask is.
  printer_char(13);
  printer_char(10);
}

void put_char(uint8_t c) {
  ensure_screen();
  uint8_t m = g_out_mask;
  if (m & kToScreen) {
    g_host.transcript_put(c);
    screen_put(c);
    if (m == kToScreen) return;
  }
  put_other(m, c);
}

void put_text(std::string_view s) {
  for (char c : s) put_char(uint8_t(c));
}

void put_utf8(const char* utf8) { put_text(host::sj(utf8)); }

void new_line() {
  ensure_screen();
  // The mask is read once so that both bytes go to the same destinations. The screen gets its
  // complete line end before the printer and the sinks get theirs.
  uint8_t m = g_out_mask;
  if (m & kToScreen) {
    for (uint8_t c : {uint8_t(13), uint8_t(10)}) {
      g_host.transcript_put(c);
      screen_put(c);
    }
    if (m != kToScreen) {
      put_other(m, 13);
      put_other(m, 10);
    }
    return;
  }
  put_char(13);
  put_char(10);
}

void fresh_line() {
  if (g_scr.col != 0) new_line();
}

// ---------------------------------------------------------------------------
// Function-key line.

namespace {
// First column of each key's six characters.
constexpr uint8_t kKeyColumn[10] = {3, 10, 17, 24, 33, 40, 47, 54, 63, 70};
constexpr int kKeyShown = 6;

bool starts_with(const uint8_t* e, const char* p) {
  for (int i = 0; p[i]; ++i)
    if (e[i] != uint8_t(p[i])) return false;
  return true;
}
}  // namespace

void draw_key_line() {
  Screen& s = g_scr;
  int r = s.rows - 1;
  for (int c = 0; c < s.cols; ++c) wr16(cell_addr(r, c), 0x0700);
  for (int k = 0; k < 10; ++k) {
    const uint8_t* e = key_entry(k);
    int from = starts_with(e, "goto *") ? 6 : starts_with(e, "gosub *") ? 7 : 0;
    for (int j = 0; j < kKeyShown; ++j) {
      int c = kKeyColumn[k] + j;
      if (c >= s.cols) break;
      uint8_t b = from + j < 16 ? e[from + j] : 0;
      if (is_lead_byte(b)) {
        // A character whose second half would fall outside the six shows as a space.
        if (j + 1 < kKeyShown && c + 1 < s.cols) {
          wr16(cell_addr(r, c), uint16_t(kKeyLineAttr << 8 | b));
          wr16(cell_addr(r, c + 1), uint16_t(kKeyLineAttr << 8 | e[from + j + 1]));
          ++j;
          continue;
        }
        b = ' ';
      }
      if (b < 32) b = ' ';
      wr16(cell_addr(r, c), uint16_t(kKeyLineAttr << 8 | b));
    }
  }
  // Graphics mode draws the line with the graphics character drawer instead
  // (transparently), from the row just written.
  if (graphics_active() && g_graphics_hooks.key_line) {
    g_graphics_hooks.key_line();
    return;
  }
  for (int c = 0; c < s.cols; ++c) {
    uint16_t v = cell(r, c);
    g_host.display_cell(r, c, uint8_t(v), uint8_t(v >> 8));
  }
}

void show_key_line() {
  ensure_screen();
  // Neither this nor hide_key_line changes the text window; callers set it first so that text does
  // not run into the last row.
  g_scr.key_line = true;
  draw_key_line();
}

void hide_key_line() {
  ensure_screen();
  g_scr.key_line = false;
  int r = g_scr.rows - 1;
  for (int c = 0; c < g_scr.cols; ++c) put_cell(r, c, kEmpty, 7);
}

bool key_line_shown() { return g_scr.key_line; }

// ---------------------------------------------------------------------------
// Screen dump: the copy as text, one line per row.

std::string dump_screen_utf8() {
  ensure_screen();
  std::string out, row;
  for (int r = 0; r < g_scr.rows; ++r) {
    row.clear();
    for (int c = 0; c < g_scr.cols; ++c) {
      uint8_t ch = cell_ch(r, c);
      row += ch == kEmpty || ch == kFiller ? ' ' : char(ch);
    }
    // The row is converted as a whole because a double-byte character takes two cells and its
    // halves must reach the converter together. Trailing spaces are cut afterwards, so a blank row
    // becomes an empty line.
    std::string u = host::cp932_to_utf8(row);
    while (!u.empty() && u.back() == ' ') u.pop_back();
    out += u;
    out += '\n';
  }
  return out;
}

}  // namespace tv::console
