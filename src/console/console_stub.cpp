// Placeholder definitions until the screen and line editor land.
#include "console/console.h"
#include "host/host.h"
#include "startup/machine.h"

namespace tv::console {
// Passes output characters straight to the host transcript, keeping only a column count that
// fresh_line relies on, while read_line fills the input buffer from raw host keys without echo or
// editing.
uint8_t g_out_mask = kToScreen, g_print_mask = kToScreen, g_lprint_mask = kToPrinter;
bool g_insert_mode = false;
static uint8_t col;
void init_screen() {}
void put_char(uint8_t c) {
  host::transcript_put(c);
  // Line feed and other control codes leave the column unchanged.
  if (c == 13) col = 0; else if (c >= 32) col++;
}
void put_text(std::string_view s) { for (char c : s) put_char(uint8_t(c)); }
void new_line() { put_char(13); put_char(10); }
void fresh_line() { if (col) new_line(); }
uint8_t cursor_col() { return col; }
uint8_t cursor_row() { return 0; }
void show_cursor() {}
void hide_cursor() {}
void overwrite_mode() { g_insert_mode = false; }
uint16_t read_line() {
  uint16_t n = 0;
  for (;;) {
    uint8_t k = host::key_read();
    if (k == 13) break;
    // Skips the LF left over from a CR LF pair, which would otherwise begin the next line.
    if (k == 10 && n == 0) continue;
    if (k == 0) { host::key_read(); continue; }
    // Excess keys are read but dropped, leaving room for the carriage return.
    if (n < kInputMax - 1) ds8(uint16_t(kInputText + n++), k);
  }
  ds8(uint16_t(kInputText + n++), 13);
  ds16(kInputBuf, n);
  host::transcript_line_taken();
  col = 0;
  return n;
}
bool edit_keys() { return true; }
void take_logical_line() {}
void hide_key_line() {}
void roll_page_forward() {}
std::string dump_screen_utf8() { return {}; }
}  // namespace tv::console
