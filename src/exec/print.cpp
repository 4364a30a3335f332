// print and lprint: items, separators, using( and tab(, and the reports of
// word and point that print can write.
#include <string>

#include "core/tokens.h"
#include "arith/eval.h"
#include "console/console.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "exec/values.h"
#include "files/files.h"
#include "arith/decimal.h"
#include "host/host.h"

namespace tv::exec {

using namespace tv::arith;

namespace {
// Writes print items to the destinations held in the console's output mask. The entry points save
// that mask and the using layout, set their own, run the item list and put both back. The list
// walks the tokens at tp: separators, using( and tab( act at once, while an expression is
// evaluated onto the stack, printed from its top and dropped. The two reports serve the word and
// point items.
void put_number(uint32_t v) { console::put_text(std::to_string(v)); }
}  // namespace

void word_report() {
  console::put_utf8("長変数のワード数は ");
  put_number(g_set.word);
  // The 540 is fixed text; only the count before it follows the setting.
  console::put_utf8(" (内部計算のワード数は 540)");
  console::new_line();
}

void point_report() {
  // School mode has a digit count of its own; otherwise the word count and its decimal digits are
  // both shown.
  if (g_set.school) {
    console::put_utf8("小数部の表示桁数は ");
    put_number(g_set.school_digits);
  } else {
    console::put_utf8("小数部のワード数は ");
    put_number(g_set.point);
    console::put_utf8(" (10進での表示桁数は ");
    put_number(g_set.frac_digits);
    console::put_utf8(")");
  }
  console::new_line();
}

}  // namespace tv::exec

namespace tv::exec {

using namespace tv::arith;

namespace {


void put_char(uint8_t c) { console::put_char(c); }

// using( m , n ) , : the layout of the numbers that follow.
void using_clause() {
  // Starts zeroed, so an omitted m leaves has_m false and an omitted n stays 0.
  arith::Using u{};
  u.on = true;
  uint8_t t = ds8(tp);
  if (t != tok::Comma && t != ')') {
    eval();
    Small s = pop_small();
    if (s.flag) raise(Err::BadParam);
    u.has_m = true;
    // A width of 1 is raised to 2; other values are kept.
    u.m = s.value == 1 ? 2 : s.value;
  }
  if (ds8(tp) == tok::Comma) {
    ++tp;
    if (ds8(tp) != ')') {
      eval();
      Small s = pop_small();
      if (s.flag) raise(Err::BadParam);
      u.n = s.value;
    }
  }
  // The comma after the parenthesis is part of the clause and is consumed here, so print_list goes
  // straight on to the next item.
  if (ds8(tp) != ')' || ds8(uint16_t(tp + 1)) != tok::Comma) raise(Err::Syntax);
  tp = uint16_t(tp + 2);
  // The sum is limited too: 2000 and 720 pass, 2000 and 721 do not.
  if (u.m > 2720 || u.n > 2720 || uint32_t(u.m) + u.n > 2720) raise(Err::BadParam);
  // Stored only after every check, so a refused clause leaves the layout as it was.
  arith::g_using = u;
}

// tab( n ): to column |n|; spaces for a positive n, a cursor move for a
// negative one; an earlier column concerns only the printer.
void tab_clause() {
  Small s = eval_signed_small_arg();
  drop();
  if (s.flag) raise(Err::BadParam);
  // The sign is in bit 15: 0x8005 is a cursor move to column 5.
  bool negative = s.value & 0x8000;
  unsigned c = s.value & 0x7FFF;
  if (c >= console::screen_columns()) raise(Err::BadParam);
  uint8_t mask = console::g_out_mask;
  // The printer's column counts only when output goes to the printer and not to the screen.
  unsigned col = (mask & console::kToScreen) || !(mask & console::kToPrinter) ? console::cursor_col()
                                                                              : console::printer_column();
  if (c == col) return;
  if (c > col) {
    if (!negative) {
      // From column 3 to column 10 this writes seven spaces.
      for (unsigned i = col; i < c; ++i) put_char(' ');
    } else if (mask & console::kToScreen) {
      console::locate_cursor(uint8_t(c), console::cursor_row());
    }
    return;
  }
  if (mask & console::kToPrinter) {
    // The mask is narrowed so that the carriage return and the spaces, counted from column 0, do
    // not reach the screen.
    console::g_out_mask = console::kToPrinter;
    put_char(13);
    for (unsigned i = 0; i < c; ++i) put_char(' ');
    console::g_out_mask = mask;
  }
}

// The item list of a print statement.
void print_list() {
  // Stays true for an empty list, so a bare print still ends the line.
  bool line_end = true;
  for (;;) {
    uint8_t t = ds8(tp);
    // The terminator is not consumed; tp stays on it.
    if (t == tok::CR || t == tok::Colon || t == tok::Else || t == tok::Elseif) break;
    if (t == tok::Comma) {
      put_char(9);
      ++tp;
      line_end = false;
      continue;
    }
    if (t == tok::Semicolon) {
      ++tp;
      line_end = false;
      continue;
    }
    if (t == tok::PrefixC && ds8(uint16_t(tp + 1)) == tok::c::Using) {  // using(
      tp = uint16_t(tp + 2);
      using_clause();
      line_end = true;
      continue;
    }
    if (t == tok::PrefixC && ds8(uint16_t(tp + 1)) == tok::c::Tab) {  // tab(
      tp = uint16_t(tp + 2);
      tab_clause();
    } else if (t == tok::Word) {
      ++tp;
      word_report();
    } else if (t == tok::Point) {
      ++tp;
      point_report();
    } else {
      eval();
      arith::print_form(top_addr(), put_char);
      drop();
    }
    line_end = true;
    // An item needs a separator after it for the list to go on; a trailing one suppresses the line
    // end.
    t = ds8(tp);
    if (t == tok::Semicolon) {
      ++tp;
      line_end = false;
    } else if (t == tok::Comma) {
      put_char(9);
      ++tp;
      line_end = false;
    } else {
      break;
    }
  }
  if (line_end) console::new_line();
}

// A print statement with its own destinations and using settings, both
// restored when it ends.
void print_statement(bool lprint) {
  uint8_t t = ds8(tp);
  if (t == tok::Equal) {
    ++tp;
    console::set_destinations(lprint);
    return;
  }
  // For lprint a '#' is not special and falls through to the item list.
  if (t == '#' && !lprint) {
    ++tp;
    files::print_file_statement();
    return;
  }
  uint8_t saved_mask = console::g_out_mask;
  arith::Using saved_using = arith::g_using;
  console::g_out_mask = lprint ? console::g_lprint_mask : console::g_print_mask;
  // Printing starts without a layout, even inside another print that has set one.
  arith::g_using.on = false;
  print_list();
  arith::g_using = saved_using;
  console::g_out_mask = saved_mask;
}

}  // namespace

void stmt_print() { print_statement(false); }

// The entry used through the arith hook: the caller gives the mask, and the '=' and '#' forms are
// not recognised.
void print_items(uint8_t mask) {
  uint8_t saved_mask = console::g_out_mask;
  arith::Using saved_using = arith::g_using;
  console::g_out_mask = mask;
  arith::g_using.on = false;
  exec::print_list();
  arith::g_using = saved_using;
  console::g_out_mask = saved_mask;
}

void stmt_lprint() { print_statement(true); }

}  // namespace tv::exec
