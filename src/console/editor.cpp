// The full-screen line editor: the key loop with its extended-key
// translation and function-key replay, the editing actions that move text
// through a logical line (insert, delete, backspace, clear to line end), and
// the reading back of a logical line from the screen copy.
#include <cstring>

#include "console/console.h"
#include "console/internal.h"
#include "host/host.h"
#include "core/error.h"
#include "core/machine.h"

namespace tv::console {


namespace {

// ---------------------------------------------------------------------------
// Function-key table: F1 to F10, up to 15 bytes each, zero-padded to 16.
constexpr uint8_t kClearRest = 25, kEnter = 13;

struct KeyInit { const char* text; uint8_t then1, then2; };
constexpr KeyInit kKeyInit[10] = {
    {"load \"", 0, 0},      {"dir \"*.tq\"", kClearRest, kEnter},
    {"auto ", kClearRest, 0}, {"list ", kClearRest, 0},
    {"run", kClearRest, kEnter}, {"save \"", 0, 0},
    {"xref ", 0, 0},        {"append \"", 0, 0},
    {"edit", kClearRest, kEnter}, {"cont", kClearRest, kEnter},
};

constexpr KeyEntry (&g_keys)[10] = g_state.keys;
constexpr int& g_replay_key = g_state.replay_key;  // key being replayed, or -1
constexpr int& g_replay_pos = g_state.replay_pos;  // its next byte

void default_keys() {
  for (int k = 0; k < 10; ++k) {
    std::memset(g_keys[k], 0, sizeof g_keys[k]);
    size_t n = std::strlen(kKeyInit[k].text);
    std::memcpy(g_keys[k], kKeyInit[k].text, n);
    g_keys[k][n] = kKeyInit[k].then1;
    g_keys[k][n + 1] = kKeyInit[k].then2;
  }
  g_replay_key = -1;
}

struct KeysAtStart {
  KeysAtStart() { default_keys(); }
} g_keys_at_start;

// ---------------------------------------------------------------------------
// Extended keys (0 then a scan code) become the control code of the same
// action; F1 to F10 start their replay; anything else acts as End.
struct ExtKey { uint8_t scan, code; };
constexpr ExtKey kExtKeys[] = {
    {host::kScanUp, 5},         {host::kScanDown, 24},       {host::kScanLeft, 19},
    {host::kScanRight, 4},      {host::kScanCtrlLeft, 1},    {host::kScanCtrlRight, 6},
    {host::kScanIns, 22},       {host::kScanDel, 7},         {host::kScanHome, 17},
    {host::kScanCtrlHome, 12},  {host::kScanPgUp, 18},       {host::kScanPgDn, 3},
};
constexpr uint8_t kOtherExtKey = 6;

uint8_t replay_next() {
  const uint8_t* e = g_keys[g_replay_key];
  uint8_t k = e[g_replay_pos++];
  if (g_replay_pos >= 16 || e[g_replay_pos] == 0) g_replay_key = -1;
  return k;
}

uint8_t translate(uint8_t scan) {
  if (scan >= host::kScanF1 && scan <= host::kScanF10) {
    g_replay_key = scan - host::kScanF1;
    g_replay_pos = 0;
    if (g_keys[g_replay_key][0] == 0) {
      g_replay_key = -1;
      return 0;
    }
    return replay_next();
  }
  for (const auto& k : kExtKeys)
    if (k.scan == scan) return k.code;
  return kOtherExtKey;
}

// ---------------------------------------------------------------------------
// Moving text through a logical line. The cells from the cursor to the end
// of the line are taken out as characters (fillers dropped, a double-byte
// character as one unit of two cells), changed, and laid out again, with a
// filler wherever a double-byte character would start in the last column.
struct Unit {
  uint16_t first, second;  // cells (attribute and character)
  bool wide;
};
// The screen copy holds at most 0x7FFF cells (its room is below 64 KB).
constexpr int kMaxUnits = 0x8000;
Unit g_units[kMaxUnits];
int g_nunits = 0;

void collect(int r0, int c0, int re) {
  const int cols = g_scr.cols;
  g_nunits = 0;
  for (int r = r0; r <= re; ++r) {
    int c = r == r0 ? c0 : 0;
    while (c < cols) {
      uint16_t v = cell(r, c);
      uint8_t ch = uint8_t(v);
      if (ch == kFiller) {
        ++c;
      } else if (is_lead_byte(ch) && c + 1 < cols) {
        g_units[g_nunits++] = {v, cell(r, c + 1), true};
        c += 2;
      } else {
        g_units[g_nunits++] = {v, 0, false};
        ++c;
      }
    }
  }
}

// Where the units from index i on end when laid out from (r, c): the row of
// the last cell written and the column after it.
void measure(int i, int& r, int& c) {
  const int cols = g_scr.cols;
  for (; i < g_nunits; ++i) {
    int w = g_units[i].wide ? 2 : 1;
    if (c + w > cols) {
      ++r;
      c = 0;
    }
    c += w;
  }
}

// Lays out the units from index i on from (r, c) through row last; cells
// after them up to the end of row last become empty. Units that do not fit
// are dropped.
void lay_out(int i, int r, int c, int last) {
  const int cols = g_scr.cols;
  for (; i < g_nunits; ++i) {
    const Unit& u = g_units[i];
    int w = u.wide ? 2 : 1;
    if (c + w > cols) {
      if (c < cols) put_cell(r, c, kFiller, g_scr.attr);
      ++r;
      c = 0;
      if (r > last) return;
    }
    put_cell(r, c, u.first);
    if (u.wide) put_cell(r, c + 1, u.second);
    c += w;
  }
  for (; r <= last; ++r, c = 0)
    for (; c < cols; ++c) clear_cell(r, c);
}

// The cursor is never left on the second half of a character.
void cursor_off_second_half() {
  if (g_scr.col > 0 && g_scr.col < g_scr.cols && trail_at(g_scr.row, g_scr.col)) --g_scr.col;
}

}  // namespace

const uint8_t* key_entry(int n) { return g_keys[n]; }

void set_key_string(int n, std::string_view s) {
  if (n < 1 || n > 10) return;
  uint8_t* e = g_keys[n - 1];
  std::memset(e, 0, 16);
  if (s.empty()) s = " ";
  size_t len = s.size() < 15 ? s.size() : 15;
  std::memcpy(e, s.data(), len);
  if (g_replay_key == n - 1) g_replay_key = -1;
  if (g_scr.key_line) draw_key_line();
}

void reset_console() {
  reset_screen();
  default_keys();
  g_insert_mode = false;
  g_scr.cursor_shown = false;
  g_scr.printer_col = 0;
  g_scr.printer_line = false;
  g_out_mask = kToScreen;
  g_print_mask = kToScreen;
  g_lprint_mask = kToPrinter;
}

// ---------------------------------------------------------------------------
// Editing actions.

void insert_cells(int width) {
  Screen& s = g_scr;
  cursor_off_second_half();
  if (s.col >= s.cols || s.row >= s.win_end) return;
  int r0 = s.row, c0 = s.col;
  int re = line_end(r0);
  collect(r0, c0, re);
  // The opened cells are blanks in front of the text; empty cells at the end
  // of the line carry nothing and make room.
  while (g_nunits > 0 && !g_units[g_nunits - 1].wide && uint8_t(g_units[g_nunits - 1].first) == kEmpty)
    --g_nunits;
  std::memmove(g_units + 1, g_units, size_t(g_nunits) * sizeof(Unit));
  uint16_t blank = uint16_t(s.attr << 8 | ' ');
  g_units[0] = {blank, blank, width == 2};
  ++g_nunits;
  int er = r0, ec = c0;
  measure(0, er, ec);
  int last = re;
  // The line now reaches into the row after its last one: that row must not
  // hold other text, and at the window bottom the window scrolls to make one.
  if (er > re || ec >= s.cols) {
    if (re + 1 < s.win_end) {
      if (row_has_text(re + 1)) open_row(re + 1);
      last = re + 1;
    } else if (r0 != s.win_top) {
      scroll_up();
      --r0;
      --s.row;
      last = re;  // the window's last row, now empty
      --re;
    }
  }
  lay_out(0, r0, c0, last);
}

void delete_at_cursor() {
  Screen& s = g_scr;
  cursor_off_second_half();
  if (s.col >= s.cols || s.row >= s.win_end) return;
  int r0 = s.row, c0 = s.col;
  if (cell_ch(r0, c0) == kFiller) return;  // removing it would only make it again
  int re = line_end(r0);
  collect(r0, c0, re);
  if (g_nunits == 0) return;
  lay_out(1, r0, c0, re);
  g_host.key_flush();  // a held Delete key stops at once
}

void backspace() {
  Screen& s = g_scr;
  int r = s.row, c = s.col;
  if (c == 0) {
    if (r <= s.win_top) return;
    // The cell left of the cursor is the last one of the row above; a blank
    // there joins the two rows into one logical line, and its deletion pulls
    // the cursor's row up by one cell.
    --r;
    c = s.cols - 1;
    if (cell_ch(r, c) == kEmpty) put_cell(r, c, ' ', s.attr);
  } else {
    --c;
  }
  if (trail_at(r, c)) --c;
  s.row = r;
  s.col = c;
  delete_at_cursor();
}

void clear_line_rest() {
  Screen& s = g_scr;
  cursor_off_second_half();
  if (s.row >= s.win_end) return;
  int r = s.row;
  bool more = row_continues(r);
  for (int c = s.col; c < s.cols; ++c) clear_cell(r, c);
  while (more && r + 1 < s.win_end) {
    ++r;
    more = row_continues(r);
    clear_rows(r, r);
  }
}

void toggle_insert() {
  g_insert_mode = !g_insert_mode;
  if (g_scr.cursor_shown)
    g_host.display_cursor_shape(g_insert_mode ? kInsertShape : g_layout.start_cursor_shape);
}

void overwrite_mode() {
  g_insert_mode = false;
  if (g_scr.cursor_shown) g_host.display_cursor_shape(g_layout.start_cursor_shape);
}

// ---------------------------------------------------------------------------
// The key loop.

bool edit_keys() {
  Screen& s = g_scr;
  ensure_screen();
  s.lead = 0;
  if (!s.cursor_shown) show_cursor();
  bool first = true;
  for (;;) {
    set_cursor();
    uint8_t k;
    if (g_replay_key >= 0) {
      k = replay_next();
    } else {
      k = g_host.key_read();
      // The line feed of a CR LF pair in redirected input.
      if (first && k == 10) k = g_host.key_read();
    }
    first = false;
    if (k == 0) k = translate(g_host.key_read());
    if (k == 13) {
      g_hooks.clear_break_request();
      s.lead = 0;
      return true;
    }
    if (k == 3) {
      if (!g_state.break_enable) continue;
      g_hooks.clear_break_request();
      s.lead = 0;
      ds16(kInputBuf, 0);
      return false;  // the cursor stays on its row: nothing for the transcript
    }
    if (g_insert_mode && k >= 32) {
      // A double-byte character opens both its cells when it is complete,
      // so that one arriving at the last column moves whole to the next row.
      if (s.lead)
        insert_cells(2);
      else if (!is_lead_byte(k))
        insert_cells(1);
    }
    screen_put(k);
  }
}

void take_logical_line() {
  Screen& s = g_scr;
  ensure_screen();
  const int cols = s.cols;
  // Five rows when the input line buffer holds them, fewer on wide screens.
  int max_rows = (kInputMax - 1) / cols;
  if (max_rows > kMaxLineRows) max_rows = kMaxLineRows;
  int r = s.row;
  while (r > 0 && row_continues(r - 1)) --r;
  uint16_t n = 0;
  for (int copied = 1;; ++copied) {
    for (int c = 0; c < cols; ++c) {
      uint8_t ch = cell_ch(r, c);
      if (ch != kFiller) ds8(uint16_t(kInputText + n++), ch);
    }
    if (!row_continues(r) || r + 1 >= s.win_end) break;
    if (copied == max_rows) {
      // Too long: the cursor goes below the line so the text stays intact.
      for (++r;; ++r) {
        if (!row_continues(r)) {
          s.row = r;
          break;
        }
        if (r + 1 >= s.win_end) {
          scroll_up();
          s.row = s.win_end - 1;
          s.col = 0;
          break;
        }
      }
      set_cursor();
      ds16(kInputBuf, 0);
      g_host.transcript_line_taken();
      raise(Err::LineTooLong);
    }
    ++r;
  }
  s.col = 0;
  if (r + 1 >= s.win_end) {
    scroll_up();
    s.row = s.win_end - 1;
  } else {
    s.row = r + 1;
  }
  set_cursor();
  while (n > 0) {
    uint8_t b = ds8(uint16_t(kInputText + n - 1));
    if (b != 0 && b != ' ') break;
    --n;
  }
  for (uint16_t i = 0; i < n; ++i)
    if (ds8(uint16_t(kInputText + i)) == 0) ds8(uint16_t(kInputText + i), ' ');
  ds8(uint16_t(kInputText + n), 13);
  ds16(kInputBuf, uint16_t(n + 1));
  g_host.transcript_line_taken();
}

uint16_t read_line() {
  show_cursor();
  struct Reading {
    Reading() { g_reading_command = true; }
    ~Reading() { g_reading_command = false; }
  } reading;
  if (!edit_keys()) return 0;
  take_logical_line();
  return ds16(kInputBuf);
}

}  // namespace tv::console
