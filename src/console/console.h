// Console: the text screen with its copy in simulated memory, the character
// writer and output destinations, the cursor, and the line editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/state.h"

namespace tv::console {

// ---------------------------------------------------------------------------
// Screen and character writer.

// Start-up: text window metrics, hidden cursor, the function-key line. The
// screen copy and the display are cleared when the screen is first used (a
// banner written before this stays).
void init_screen();

// Output destinations: bit 0 screen, 1 printer, 2 `print` file, 3 `lprint`
// file, 4 output file, 5 graphics text.
inline constexpr uint8_t kToScreen = 1, kToPrinter = 2, kToPrintFile = 4,
                         kToLprintFile = 8, kToOutputFile = 16, kToGraphics = 32;
inline constexpr uint8_t& g_out_mask = g_state.out_mask;        // current destinations
inline constexpr uint8_t& g_print_mask = g_state.print_mask;    // destinations of print (1 at start-up)
inline constexpr uint8_t& g_lprint_mask = g_state.lprint_mask;  // destinations of lprint (2 at start-up)
inline void screen_only() { g_out_mask = kToScreen; }

// The character writer: sends c to every destination in the current mask.
void put_char(uint8_t c);
void put_text(std::string_view cp932);
void put_utf8(const char* utf8);  // converted to code page 932 first
void new_line();    // carriage return and line feed
void fresh_line();  // new_line unless the cursor is in column 0

// Further destinations (print and lprint files, output file, graphics text)
// are written by their owners through a sink per bit; without a sink the
// destination receives nothing.
using CharSink = void (*)(uint8_t c);
void set_output_sink(uint8_t bit, CharSink sink);
// Characters sent to the printer since its last carriage return.
uint8_t printer_column();
// Ends a printer line in progress with carriage return and line feed.
void end_printer_line();

// Screen hardcopy on the printer (`copy` n and the Print Screen key, which
// is `copy 3`): modes 2 and 3 copy the graphics screen while graphics mode is
// active, every other mode the text screen. A request while a hardcopy runs
// is ignored. A printer that fails ends the copy with "ディスク関係のエラーです".
void hardcopy(int mode);
// The Print Screen key: the hardcopy of `copy 3`; a printer failure ends it
// without a message.
void print_screen();
// The text hardcopy alone: the setup for a narrow (below 96 columns) or
// wide screen, every row of the screen copy (function-key line included)
// with double-byte characters as JIS codes between kanji on and off, a form
// feed and the final reset.
void text_hardcopy();
// The graphics hardcopy: a 24-pin bit image of the graphics screen, OR over
// the displayed planes, in bands of 8 pixel rows; a screen whose highest x
// is below 720 prints in image mode 38 (two dots per pixel row), a wider one
// in low quality and mode 39. Nothing is printed when no plane is shown.
struct GraphicsScreen {
  int xmax, ymax;            // highest pixel x and y of the drawing area
  uint8_t displayed;         // planes shown (bit per plane)
  const uint8_t* planes[4];  // plane bytes, row_bytes per pixel row, bit 7 leftmost
  int row_bytes;
};
void graphics_hardcopy(const GraphicsScreen& g);
// Installed by the graphics subsystem: while graphics mode is active it
// prints the graphics screen (through graphics_hardcopy) and returns true;
// otherwise it returns false and the text screen is copied.
using GraphicsCopy = bool (*)();
void set_graphics_copy(GraphicsCopy f);

// The JIS X 0208 code of a Shift-JIS double-byte character.
uint16_t sjis_to_jis(uint8_t lead, uint8_t trail);

// `print =` and `lprint =` (text pointer after the "="): the new print or
// lprint mask from the keywords `print` and `lprint` and at most one file
// name, opened for appending; the family's old file is closed first.
void set_destinations(bool lprint);
// After a memory image was restored: the `print =` and `lprint =` files
// that were open are opened again by name for appending; one that cannot
// be has its name printed and fails with "ファイルがありません".
void reopen_redirections();
// The same: the display painted again from the screen copy (all rows but
// the last, not through the character writer), the function-key line shown
// or erased as the state says, the cursor set.
void redraw_from_copy();
// Closes the `print =` and `lprint =` files and gives both masks their
// start-up values (print: screen, lprint: printer).
void reset_redirections();

uint8_t cursor_col();
uint8_t cursor_row();
// Moves the cursor (locate): the position is normalised as by set_cursor.
void locate_cursor(uint8_t col, uint8_t row);
// Puts the hardware cursor on the cursor cell after normalising it: off a
// second half, wrapped at the row end, scrolled into the window.
void set_cursor();

void show_cursor();  // in the shape of the current insert mode
void hide_cursor();

// Text window: rows top .. end - 1 (end at most the number of rows). The
// cursor row is moved into the new window.
void set_window(uint8_t top, uint8_t end);
uint8_t window_top();
uint8_t window_end();
uint8_t screen_rows();
uint8_t screen_columns();
void clear_window();  // cursor to the window's top-left, window cleared (cls)
void scroll_up();     // the text window by one row
void scroll_down();
// Current attribute; with_scroll_fill also sets the scroll-fill attribute
// (text mode `color`).
void set_attribute(uint8_t attr, bool with_scroll_fill);
// Re-reads the screen metrics from the BIOS data area and starts the text
// screen afresh: cleared copy, default window, cursor home.
void enter_text_mode();

// ---------------------------------------------------------------------------
// Line editor.
inline constexpr bool& g_insert_mode = g_state.insert_mode;
// Switches insert mode off and restores the overwrite cursor shape.
void overwrite_mode();

// Reads a line into the input line buffer; returns its length word (1 for an
// empty line, 0 when cancelled). Fails with "一行の長さが制限を超えました".
uint16_t read_line();
// The two halves of read_line, used separately by `input`.
bool edit_keys();          // false when cancelled
void take_logical_line();  // fills the input line buffer

// The cancel action of the roll keys at the prompt (page forward).
void roll_page_forward();

// Function-key line and table.
void show_key_line();
void hide_key_line();  // erases the line (also the exit sequence)
bool key_line_shown();
// Key n (1..10) gets the first 15 bytes of text (an empty text: one space);
// a shown function-key line is redrawn.
void set_key_string(int n, std::string_view cp932);

// ---------------------------------------------------------------------------
// Services for the program commands (file chooser, overwrite question).

// A key without echo, as DOS direct console input gives it: an extended key
// gives 0, then its scan code on the next call.
uint8_t read_key();
// Discards the keys waiting in the type-ahead buffer.
void flush_keys();
// A highlight of n cells from (row, col): on the display only, the
// foreground and background halves of the cells' attributes swapped (on) or
// as the screen copy holds them (off).
void highlight_cells(int row, int col, int n, bool on);
// The character byte of a cell of the screen copy.
uint8_t cell_char(int row, int col);
// A whole cell (attribute << 8 | character) of the screen copy, and a cell
// written to the copy and the display directly, not through the character
// writer (a window drawn over the screen and removed again).
uint16_t screen_cell(int row, int col);
void set_screen_cell(int row, int col, uint16_t v);

// The resident help program (files::key_help, installed by
// tv::install_hooks): called by the keyword help key with the word at the
// cursor (code page 932). Nothing happens without one.
using HelpHook = void (*)(const std::string& word);
void set_help_hook(HelpHook h);

// The screen copy as UTF-8 text, one line per row, trailing spaces removed.
std::string dump_screen_utf8();

// ---------------------------------------------------------------------------
// Statements of this folder (entered with the text pointer after their
// first token; routed by exec/dispatch.cpp).
void stmt_cls();
void stmt_console();
void stmt_color();
void stmt_locate();
void stmt_llocate();
void stmt_width();
void stmt_beep();
void stmt_pause();
void stmt_key();

// ---------------------------------------------------------------------------
// Calls of this layer into higher ones, installed at start-up (see
// install_hooks in startup.h) and called without a null check.
struct Hooks {
  // The run control's break request (exec/dispatch.cpp): the line editor
  // takes Ctrl-C and Enter as the end of a pending break, and the program
  // listing stops after a line when one waits.
  bool (*break_requested)() = nullptr;
  void (*clear_break_request)() = nullptr;
  // The program listing, for the roll keys (text/): the record of stored
  // line n or 0; one line as `list` writes it; the columns that listing
  // takes; undoing the execution rewrites before a listing.
  uint16_t (*find_line)(uint16_t n) = nullptr;
  void (*list_line)(uint16_t rec) = nullptr;
  uint32_t (*listing_columns)(uint16_t rec) = nullptr;
  void (*unresolve_references)() = nullptr;
};
inline Hooks g_hooks;

// Functions of this folder (entered as the function handlers of
// funcs/dispatch.h are; routed by exec/functions.cpp).
void fn_posx();
void fn_posy();
void fn_key_up();      // #up
void fn_key_down();    // #down
void fn_key_left();    // #left
void fn_key_right();   // #right
void fn_inkey();       // inkey, inkey$
void fn_input_str();   // input$(

}  // namespace tv::console
