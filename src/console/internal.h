// Console internals shared by the screen writer, the line editor and their
// tests: the screen state, cell access on the screen copy, and the host
// calls the console makes (replaceable, so the editor can be driven by a
// scripted keyboard and checked against a recorded display).
#pragma once

#include <cstdint>

#include "core/cp932.h"
#include "core/machine.h"
#include "core/state.h"

namespace tv::console {


inline constexpr uint8_t kEmpty = 0;      // a cleared cell that was never written
inline constexpr uint8_t kFiller = 0xFF;  // last column left free by a double-byte character
inline constexpr uint16_t kInsertShape = 0x000E;  // block: start line 0, end line 14
inline constexpr uint16_t kHiddenShape = 0x2000;
inline constexpr uint8_t kKeyLineAttr = 0x70;     // reverse video
inline constexpr int kMaxLineRows = 5;            // rows a logical line may span when read back

// Everything the console calls outside itself.
struct HostCalls {
  uint8_t (*key_read)();
  void (*key_flush)();
  void (*display_cell)(int row, int col, uint8_t ch, uint8_t attr);
  void (*display_scroll_up)(int top, int bottom, uint8_t fill_attr);
  void (*display_scroll_down)(int top, int bottom, uint8_t fill_attr);
  void (*display_cursor)(int row, int col);
  void (*display_cursor_shape)(uint16_t shape);
  void (*transcript_put)(uint8_t c);
  void (*transcript_line_taken)();
  void (*printer_put)(uint8_t c);
  bool (*printer_failed)();
};
extern HostCalls g_host;  // the host layer unless replaced

// The screen state (Screen, in core/state.h).
using tv::Screen;
inline constexpr Screen& g_scr = g_state.scr;

// ---------------------------------------------------------------------------
// Screen copy cells.
inline uint32_t cell_addr(int r, int c) { return g_scr.base + uint32_t((r * g_scr.cols + c) * 2); }
inline uint16_t cell(int r, int c) { return rd16(cell_addr(r, c)); }
inline uint8_t cell_ch(int r, int c) { return rd8(cell_addr(r, c)); }
// Writes a cell of the copy and the display (a filler shows as a space).
void put_cell(int r, int c, uint8_t ch, uint8_t attr);
inline void put_cell(int r, int c, uint16_t v) { put_cell(r, c, uint8_t(v), uint8_t(v >> 8)); }
inline void clear_cell(int r, int c) { put_cell(r, c, kEmpty, g_scr.attr); }
void clear_rows(int first, int last);  // whole rows, inclusive

// Double-byte structure of a row: a character never spans two rows, so the
// halves follow from the bytes before a cell in its own row.
bool trail_at(int r, int c);  // the cell holds the second half of a character
bool lead_at(int r, int c);   // the cell holds the first half of a character
inline bool row_continues(int r) { return cell_ch(r, g_scr.cols - 1) != kEmpty; }
bool row_has_text(int r);
// Last row of the logical line through row r, going down (never past the window).
int line_end(int r);

// ---------------------------------------------------------------------------
// Cursor movement on the screen copy.
void line_feed();       // one row down, scrolling at the window bottom
void wrap_column();     // a column at or past the row end goes to column 0 of the next row
void open_row(int r);   // rows r .. window end - 2 move down one row; row r becomes empty

// The screen path of the character writer without the transcript: the line
// editor echoes typed keys through it.
void screen_put(uint8_t c);

// Re-reads the metrics from the layout and clears the screen copy and the
// display; default window, cursor home, attributes 7.
void reset_screen();
inline void ensure_screen() {
  if (!g_scr.ready) reset_screen();
}
// Start-up state of the whole console: screen, masks, insert mode,
// function keys, replay, printer column.
void reset_console();

// ---------------------------------------------------------------------------
// Editing actions of the control-code table that live with the line editor.
void delete_at_cursor();   // 7
void backspace();          // 8
void toggle_insert();      // 22
void clear_line_rest();    // 25
// Opens width empty cells at the cursor (1, or 2 for a double-byte character).
void insert_cells(int width);

// Set while the command loop waits for a command line (read_line): only then
// do the roll keys act.
extern bool g_reading_command;

// Roll keys and the keyword help key: hooks of the program listing and the
// help hand-off.
void roll_page_back();     // 18, Page Up
void roll_line_back();     // 23, Ctrl-W
void roll_line_forward();  // 26, Ctrl-Z
void keyword_help();       // 28, Ctrl-backslash

// The function-key line drawn into the last row from the key table.
void draw_key_line();
// Entry n (0..9) of the function-key table: 16 bytes, zero-padded.
const uint8_t* key_entry(int n);

}  // namespace tv::console
