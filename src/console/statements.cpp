// The console statements (cls, console, color, locate, llocate, width,
// beep, pause, key), the print and lprint redirections, and the keyboard
// and cursor functions (posx, posy, inkey$, input$(, #up ...).
#include <array>
#include <cstring>
#include <string>

#include "arith/eval.h"
#include "arith/vars.h"
#include "console/console.h"
#include "console/graphics_hooks.h"
#include "console/internal.h"
#include "host/dos.h"
#include "host/host.h"
#include "core/tokens.h"
#include "core/error.h"

namespace tv::console {

namespace {



bool at_end() {
  uint8_t t = ds8(tp);
  return t == tok::CR || t == tok::Colon || t == tok::Else;
}

// An expression taken as a 16-bit count; "パラメータが不適当です" otherwise.
uint16_t small_value() {
  arith::eval();
  arith::Small s = arith::pop_small();
  if (s.flag) raise(Err::BadParam);
  return s.value;
}

// ---------------------------------------------------------------------------
// The print and lprint files.

constexpr RedirectFile (&g_files)[2] = g_state.files;  // 0: print, 1: lprint

inline uint8_t family_bit(int f) { return f ? kToLprintFile : kToPrintFile; }
inline uint8_t& family_mask(int f) { return f ? g_lprint_mask : g_print_mask; }

void close_family(int f) {
  if (g_files[f].open) host::dos::close(g_files[f].handle);
  g_files[f].open = false;
  g_out_mask = uint8_t(g_out_mask & ~family_bit(f));
}

// A failed write drops that file from every mask.
void file_put(int f, uint8_t c) {
  RedirectFile& r = g_files[f];
  if (!r.open) return;
  uint32_t done = 0;
  if (host::dos::write_bytes(r.handle, &c, 1, done) == host::dos::kOk && done == 1) return;
  close_family(f);
  family_mask(f) = uint8_t(family_mask(f) & ~family_bit(f));
  raise(Err::Disk);
}
void print_file_put(uint8_t c) { file_put(0, c); }
void lprint_file_put(uint8_t c) { file_put(1, c); }

// Opening for appending: the name is checked first (a bad drive or
// directory is a disk error); an existing file is positioned at its end,
// over a final end-of-file mark; a missing one is created. (Probing the name
// by renaming the file away and back, as on DOS, would change the letter
// case of the host file's name here, so the name is resolved instead.)
uint16_t append_open(const std::string& name) {
  namespace dos = host::dos;
  std::string host_name;
  int e = dos::host_path(name, host_name);
  if (e != dos::kOk && e != dos::kFileNotFound) raise(Err::Disk);
  uint16_t h = 0;
  e = dos::open(name, dos::kReadWrite, h);
  if (e == dos::kOk) {
    uint32_t size = 0;
    dos::seek(h, 2, 0, size);
    if (size > 0) {
      uint32_t pos = 0, done = 0;
      uint8_t last = 0;
      dos::seek(h, 2, -1, pos);
      dos::read_bytes(h, &last, 1, done);
      if (done == 1 && last == 26) dos::seek(h, 2, -1, pos);
    }
    return h;
  }
  if (e != dos::kFileNotFound || dos::create(name, 0, h) != dos::kOk) raise(Err::CannotOpen);
  return h;
}

// The file name of a string value: leading blanks and control bytes
// skipped, cut at a double quote or space.
std::string file_name(arith::Addr s) {
  uint16_t h = arith::hdr(s);
  if (arith::type_of(h) != arith::kString) raise(Err::Syntax);
  uint32_t n = arith::string_bytes(h);
  if (n > 31) raise(Err::NameTooLong);
  uint32_t i = 0;
  while (i < n && rd8(s + 2 + i) <= ' ') ++i;
  std::string name;
  for (; i < n; ++i) {
    uint8_t c = rd8(s + 2 + i);
    if (c == '"' || c == ' ') break;
    name += char(c);
  }
  if (name.empty()) raise(Err::CannotOpen);
  return name;
}

}  // namespace

void set_destinations(bool lprint) {
  int f = lprint ? 1 : 0;
  close_family(f);
  family_mask(f) = 0;
  uint8_t mask = 0;
  bool have_file = false;
  if (!at_end()) {
    for (;;) {
      uint8_t t = ds8(tp);
      if (t == tok::Print) {
        ++tp;
        mask |= kToScreen;
      } else if (t == tok::Lprint) {
        ++tp;
        mask |= kToPrinter;
      } else {
        if (have_file) raise(Err::Syntax);
        arith::eval();
        std::string name = file_name(arith::top_addr());
        arith::drop();
        uint16_t h = append_open(name);
        RedirectFile& r = g_files[f];
        r.open = true;
        r.handle = h;
        r.name.fill(0);
        for (size_t i = 0; i < name.size() && i < 31; ++i) r.name[i] = name[i];
        set_output_sink(family_bit(f), f ? lprint_file_put : print_file_put);
        have_file = true;
        mask |= family_bit(f);
      }
      if (ds8(tp) != tok::Plus) break;
      ++tp;
    }
  }
  family_mask(f) = mask;
}

void reopen_redirections() {
  for (int f = 0; f < 2; ++f) {
    RedirectFile& r = g_files[f];
    if (!r.open) continue;
    std::string name(r.name.data(), strnlen(r.name.data(), r.name.size()));
    r.open = false;
    try {
      r.handle = append_open(name);
      r.open = true;
      set_output_sink(family_bit(f), f ? lprint_file_put : print_file_put);
    } catch (const Error&) {
      family_mask(f) = uint8_t(family_mask(f) & ~family_bit(f));
      g_out_mask = uint8_t(g_out_mask & ~family_bit(f));
      fresh_line();
      put_text(name);
      new_line();
      raise(Err::FileNotFound);
    }
  }
}

void reset_redirections() {
  close_family(0);
  close_family(1);
  g_print_mask = kToScreen;
  g_lprint_mask = kToPrinter;
}

namespace {

// Carriage return and x spaces to the printer alone.
void printer_to_column(uint16_t x) {
  uint8_t saved = g_out_mask;
  g_out_mask = kToPrinter;
  put_char(13);
  for (uint16_t i = 0; i < x; ++i) put_char(' ');
  g_out_mask = saved;
}

void locate_with(uint8_t mask) {
  bool hx = false, hy = false;
  uint16_t x = 0, y = 0;
  if (!at_end() && ds8(tp) != tok::Comma) {
    x = small_value();
    hx = true;
  }
  uint8_t t = ds8(tp);
  if (t == tok::Comma) {
    ++tp;
    if (!at_end()) {
      y = small_value();
      hy = true;
    }
  } else if (!at_end() && t != ')') {
    raise(Err::Syntax);
  }
  if ((mask & kToPrinter) && hx && x > 149) raise(Err::BadParam);
  if (mask & kToScreen) {
    ensure_screen();
    int col = hx ? (x < g_scr.cols - 1 ? x : g_scr.cols - 1) : g_scr.col;
    int row = hy ? (y < g_scr.win_end - 1 ? y : g_scr.win_end - 1) : g_scr.row;
    locate_cursor(uint8_t(col), uint8_t(row));
  }
  if ((mask & kToPrinter) && hx) printer_to_column(x);
}

// The default text window with the function-key line.
void default_window() {
  ensure_screen();
  set_window(0, uint8_t(g_scr.rows - 1));
  show_key_line();
}

// console [t] [, [n] [, f]]; false for a bad argument.
bool console_arguments() {
  ensure_screen();
  const int rows = g_scr.rows;
  int top = g_scr.win_top, end;
  uint8_t t = ds8(tp);
  if (t == tok::Times) {
    ++tp;
    top = 0;
  } else if (t != tok::Comma) {
    uint16_t v = small_value();
    if (v + 5 > rows) return false;
    top = v;
  }
  if (ds8(tp) != tok::Comma) return false;
  ++tp;
  t = ds8(tp);
  if (t == tok::Times) {
    ++tp;
    end = rows;
  } else if (t == tok::Comma || at_end()) {
    end = top + (g_scr.win_end - g_scr.win_top);
  } else {
    uint16_t n = small_value();
    if (n < 5) return false;
    end = top + n;
  }
  if (end > rows) end = rows;
  int keys = -1;  // unchanged
  if (ds8(tp) == tok::Comma) {
    ++tp;
    arith::eval();
    keys = arith::hdr(arith::top_addr()) != 0;
    arith::drop();
    if (keys && end == rows) --end;
  } else if (end == rows) {
    keys = 0;
  }
  if (!at_end()) return false;
  set_window(uint8_t(top), uint8_t(end));
  if (keys == 1) show_key_line();
  if (keys == 0) hide_key_line();
  set_cursor();
  return true;
}

}  // namespace

}  // namespace tv::console

namespace tv::console {


void stmt_cls() {
  uint16_t n = at_end() ? 0 : small_value();
  if (n > 3) raise(Err::BadParam);
  // 2 clears the graphics view while graphics mode is active, 3 both.
  bool gfx = graphics_active();
  if (n >= 2 && gfx) g_graphics_hooks.clear();
  if (n == 2 && gfx) return;
  clear_window();
  set_cursor();
}

void stmt_console() {
  leave_graphics();
  if (at_end()) {
    default_window();
    set_cursor();
    return;
  }
  if (!console_arguments()) {
    default_window();
    set_cursor();
    raise(Err::BadParam);
  }
}

void stmt_color() {
  if (ds8(tp) == tok::Equal) {  // color = (p, c): the graphics palette
    ++tp;
    if (!g_graphics_hooks.palette_statement) raise(Err::Syntax);
    g_graphics_hooks.palette_statement();
    return;
  }
  if (at_end()) {
    set_attribute(7, !graphics_active());
    if (g_graphics_hooks.color_start) g_graphics_hooks.color_start();
    return;
  }
  uint16_t n = small_value();
  set_attribute(uint8_t(n), !graphics_active());
}

void stmt_locate() { locate_with(g_print_mask); }
void stmt_llocate() { locate_with(g_lprint_mask); }

// The display geometry never changes: the arguments are evaluated and dropped.
void stmt_width() {
  if (at_end()) return;
  arith::eval();
  arith::drop();
  if (ds8(tp) != tok::Comma) return;
  ++tp;
  arith::eval();
  arith::drop();
}

// The speaker is the terminal bell: a beep without argument or with a
// nonzero one rings it once.
void stmt_beep() {
  bool on = true;
  if (!at_end()) on = arith::eval_condition();
  if (on) host::bell();
}

// pause [n]: n tenths of a second (0 to 100, default 10).
void stmt_pause() {
  uint16_t n = at_end() ? 10 : small_value();
  if (n > 100) raise(Err::BadParam);
  if (n) host::wait_ticks(uint32_t(n) * 100 / 55 + 1);
}

// key n, s$: the text of function key n.
void stmt_key() {
  uint16_t n = small_value();
  if (n < 1 || n > 10) raise(Err::BadParam);
  if (ds8(tp) != tok::Comma) raise(Err::Syntax);
  ++tp;
  arith::eval();
  arith::Addr s = arith::top_addr();
  uint16_t h = arith::hdr(s);
  if (arith::type_of(h) != arith::kString) raise(Err::BadParam);
  uint32_t len = arith::string_bytes(h);
  std::string text;
  for (uint32_t i = 0; i < len && i < 15; ++i) text += char(rd8(s + 2 + i));
  arith::drop();
  set_key_string(n, text);
}

}  // namespace tv::console

namespace tv::console {

void fn_posx() { arith::push_small(console::cursor_col()); }
void fn_posy() { arith::push_small(console::cursor_row()); }

void fn_key_up() { arith::push_small(host::kScanUp); }
void fn_key_down() { arith::push_small(host::kScanDown); }
void fn_key_left() { arith::push_small(host::kScanLeft); }
void fn_key_right() { arith::push_small(host::kScanRight); }

namespace {
// A key as one byte: its character code, or the scan code of a key without one.
uint8_t key_byte(int k) { return (k & 0xFF) ? uint8_t(k) : uint8_t(k >> 8); }
}  // namespace

void fn_inkey() {
  arith::push();
  int k = host::bios_key_peek();
  if (k < 0) {
    arith::set_top_bytes(nullptr, 0);
    return;
  }
  uint8_t b = key_byte(host::bios_key_take());
  arith::set_top_bytes(&b, 1);
}

// input$(n): n keys (0 empties the type-ahead, a negative n reads -n keys
// without the cursor); input$() reads one.
void fn_input_str() {
  int n = 1;
  if (ds8(tp) == ')') {
    ++tp;
    arith::push();
  } else {
    arith::Small s = arith::eval_signed_small_arg();
    if (s.flag) raise(Err::BadParam);
    n = s.value & 0x7FFF;
    if (n > arith::kMaxStringBytes) raise(Err::BadParam);
    if (s.value & 0x8000) n = -n;
  }
  if (n == 0) {
    host::key_flush();
    arith::set_top_bytes(nullptr, 0);
    return;
  }
  static uint8_t keys[arith::kMaxStringBytes];
  bool cursor = n > 0;
  if (n < 0) n = -n;
  if (cursor) console::show_cursor();
  for (int i = 0; i < n; ++i) keys[i] = key_byte(host::bios_key_take());
  if (cursor) console::hide_cursor();
  arith::set_top_bytes(keys, uint32_t(n));
}

}  // namespace tv::console
