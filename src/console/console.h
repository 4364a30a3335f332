// Console: the text screen with its copy in simulated memory, the character
// writer and output destinations, the cursor, and the line editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv::console {

// ---------------------------------------------------------------------------
// Screen and character writer.

// Start-up: text window metrics, hidden cursor, cleared screen and screen
// copy, the function-key line.
void init_screen();

// Output destinations: bit 0 screen, 1 printer, 2 `print` file, 3 `lprint`
// file, 4 output file, 5 graphics text.
inline constexpr uint8_t kToScreen = 1, kToPrinter = 2, kToPrintFile = 4,
                         kToLprintFile = 8, kToOutputFile = 16, kToGraphics = 32;
extern uint8_t g_out_mask;     // current destinations
extern uint8_t g_print_mask;   // destinations of print (1 at start-up)
extern uint8_t g_lprint_mask;  // destinations of lprint (2 at start-up)
inline void screen_only() { g_out_mask = kToScreen; }

// The character writer: sends c to every destination in the current mask.
void put_char(uint8_t c);
void put_text(std::string_view cp932);
void new_line();    // carriage return and line feed
void fresh_line();  // new_line unless the cursor is in column 0

uint8_t cursor_col();
uint8_t cursor_row();

void show_cursor();  // in the shape of the current insert mode
void hide_cursor();

// ---------------------------------------------------------------------------
// Line editor.
extern bool g_insert_mode;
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

// Erases the function-key line (exit sequence).
void hide_key_line();

// The screen copy as UTF-8 text, one line per row, trailing spaces removed.
std::string dump_screen_utf8();

}  // namespace tv::console
