// The program editing commands: list, llist, edit, delete, renum, auto, new
// and vchg, with the line ranges they share, and the auto-mode offer.
#include <cstdio>
#include <cstring>

#include "arith/arith.h"
#include "console/console.h"
#include "console/graphics_hooks.h"
#include "host/host.h"
#include "core/tokens.h"
#include "core/error.h"
#include "core/machine.h"
#include "text/store.h"
#include "text/text.h"
#include "core/token_kinds.h"

namespace tv::text {

namespace {


uint8_t at(uint16_t p) { return ds8(p); }

// The end of a statement: the carriage return, ':' or `else`.
bool statement_end(uint16_t p) {
  uint8_t t = at(p);
  return t == tok::CR || t == tok::Colon || t == tok::Else;
}
void expect_statement_end() {
  if (!statement_end(tp)) raise(Err::Syntax);
}

// The number of the line that defines the label whose n name bytes are at
// name; a one-byte variable name padded with a zero byte counts as one byte.
uint16_t label_line(const uint8_t* name, uint8_t n) {
  if (n == 2 && name[1] == 0) n = 1;
  for (uint8_t i = 0; i < n; ++i) ds8(uint16_t(kWork2 + i), name[i]);
  return find_label_line(kWork2, n);
}

// One end of a line range at the text pointer: a line number (any integer
// literal; above 65535 "使えない行番号です"), a label (`*`name, which the
// tokenizer stores as a label after the commands that take a line reference
// and as `*` and a variable name elsewhere, or `fn`name). False when none.
bool range_item(uint16_t& value) {
  uint16_t p = tp;
  switch (at(p)) {
    case tok::Zero:
      value = 0;
      tp = uint16_t(p + 1);
      return true;
    case tok::Short:
      value = ds16(uint16_t(p + 1));
      tp = uint16_t(p + 3);
      return true;
    case tok::LongLit:
      raise(Err::BadLineNumber);
    case tok::Fn:
      if (at(uint16_t(p + 1)) != tok::Label) raise(Err::Syntax);
      ++p;
      [[fallthrough]];
    case tok::Label:
      value = label_line(g_mem + kDataBase + uint16_t(p + 2), at(uint16_t(p + 1)));
      tp = skip_token(tok::Label, uint16_t(p + 1));
      return true;
    case tok::Times: {
      // `*` and a variable name: how the tokenizer stores a label elsewhere.
      if (at(uint16_t(p + 1)) != tok::VarLong) raise(Err::Syntax);
      VarName name = variable_name(uint16_t(p + 1));
      value = label_line(name.bytes, name.len);
      tp = uint16_t(p + 3 + at(uint16_t(p + 2)));
      return true;
    }
    default:
      return false;
  }
}

struct Range {
  uint16_t from = 0, to = 65535;
  bool given = false;     // anything was written
  bool open_end = false;  // n- without an end
};

// A line range: nothing, n, n-, -m or n-m, up to the end of the statement.
Range read_range() {
  Range r;
  uint16_t a = 0, b = 0;
  bool has_a = range_item(a);
  if (at(tp) == tok::Minus) {
    ++tp;
    r.given = true;
    if (has_a) r.from = a;
    if (range_item(b))
      r.to = b;
    else
      r.open_end = true;
  } else if (has_a) {
    r.given = true;
    r.from = r.to = a;
  }
  expect_statement_end();
  return r;
}

// Optional integer literal n at the text pointer (auto, renum): false when
// none; values above 65535 come back as 65536.
bool number_operand(uint32_t& value) {
  uint16_t p = tp;
  switch (at(p)) {
    case tok::Zero: value = 0; tp = uint16_t(p + 1); return true;
    case tok::Short: value = ds16(uint16_t(p + 1)); tp = uint16_t(p + 3); return true;
    case tok::LongLit: value = 65536; tp = skip_token(tok::LongLit, uint16_t(p + 1)); return true;
    default: return false;
  }
}

uint16_t first_record() { return g_prog.start; }

// Rows a listing of c cells takes when written from column 0 with the
// cursor ending inside the window: the cursor row after it counts.
int rows_for(uint32_t cells) {
  uint32_t cols = console::screen_columns();
  return int(cells / (cols ? cols : 1)) + 1;
}

// ---------------------------------------------------------------------------
// Listing pause and keys: Ctrl-S holds the listing until a key is pressed,
// Ctrl-C ends it with "OK " as a finished direct command. Only a key typed
// at the terminal while the listing runs counts; batch input is never a
// key held during a listing.
void listing_keys() {
  if (!host::options().interactive) return;
  int k = host::bios_key_peek();
  if (k < 0) return;
  if ((k & 0xFF) == 0x13) {
    host::bios_key_take();
    host::bios_key_take();
  } else if ((k & 0xFF) == 0x03) {
    host::bios_key_take();
    console::g_out_mask = uint8_t(console::g_out_mask & ~console::kToPrinter);
    throw ToPrompt{true};
  }
}

void list_command(bool printer) {
  if (g_prog.refs_resolved) unresolve_references();
  Range r = read_range();
  if (printer) console::g_out_mask |= console::kToPrinter;
  uint16_t rec = find_line(r.from).rec;
  for (; !is_end(rec) && line_number(rec) <= r.to; rec = link(rec)) {
    if (console::g_hooks.break_requested()) break;  // a break stops the listing after a line
    listing_keys();
    console::fresh_line();
    list_line(rec);
    console::new_line();
  }
  if (printer) console::g_out_mask = uint8_t(console::g_out_mask & ~console::kToPrinter);
}

// ---------------------------------------------------------------------------
// edit: the lines around line n on a cleared window, the cursor on line n.
void edit_command() {
  if (g_prog.refs_resolved) unresolve_references();
  uint16_t n = g_prog.current_line;
  range_item(n);
  expect_statement_end();
  if (is_end(first_record())) throw ToPrompt{true};
  g_prog.current_line = n;
  const int top = console::window_top(), end = console::window_end();
  int before = (end - top) / 2 - 2;
  if (before < 2) before = 2;
  // The records of up to `before` lines below n, in a ring.
  constexpr int kRing = 256;
  uint16_t ring[kRing];
  int count = 0;
  uint16_t rec = first_record();
  for (; !is_end(rec) && line_number(rec) < n; rec = link(rec)) ring[count++ % kRing] = rec;
  const uint16_t target = rec;  // line n, or the first line after it, or the end marker
  int shown_before = count < before ? count : before;
  uint16_t first = shown_before ? ring[(count - shown_before) % kRing] : target;
  const uint16_t cursor_line =
      !is_end(target) && line_number(target) == n ? target : (shown_before ? ring[(count - 1) % kRing] : target);
  console::clear_window();
  int cursor_row = top;
  bool any = false;
  for (rec = first; !is_end(rec); rec = link(rec)) {
    int row = console::cursor_row() + (console::cursor_col() != 0 ? 1 : 0);
    if (row + rows_for(listing_columns(rec)) > end) break;
    if (any) console::fresh_line();
    if (rec == cursor_line) cursor_row = console::cursor_row();
    list_line(rec);
    any = true;
  }
  console::locate_cursor(8, uint8_t(cursor_row));
  throw ToPrompt{false};
}

// ---------------------------------------------------------------------------
// delete range.
void delete_command() {
  unresolve_text();
  Range r = read_range();
  if (!r.given || r.open_end) raise(Err::Syntax);
  uint16_t first = find_line(r.from).rec;
  if (is_end(first) || line_number(first) > r.to) raise(Err::Syntax);
  uint16_t after = first;
  while (!is_end(after) && line_number(after) <= r.to) after = link(after);
  g_hooks.run_state_reset();
  g_hooks.close_files();
  g_hooks.close_redirections();
  g_hooks.tracing_off();
  g_prog.labels_valid = false;
  g_error_trap = 0;
  uint16_t d = uint16_t(after - first);
  shift_links(after, -int32_t(d));
  mem_move(kDataBase + first, kDataBase + after, uint32_t(g_prog.end + 1 - after));
  g_prog.end = uint16_t(g_prog.end - d);
  throw ToPrompt{true};
}

// ---------------------------------------------------------------------------
// new.
void new_command() {
  if (!g_direct_mode) raise(Err::Cannot);
  expect_statement_end();
  unresolve_text();
  g_prog.labels_valid = false;
  g_hooks.run_state_reset();
  g_prog.current_line = 0;
  g_prog.last_stored = 0;
  g_prog.last_indent5 = 8;
  // Only the first link is cleared: the records stay for `revive`.
  ds16(g_prog.start, 0);
  g_prog.end = uint16_t(g_prog.start + 1);
  g_error_trap = 0;
  g_hooks.close_files();
  g_hooks.close_redirections();
  arith::default_settings();
  g_hooks.tracing_off();
  arith::init_variables();
  throw ToPrompt{true};
}

// ---------------------------------------------------------------------------
// auto [n].
constexpr uint32_t& g_auto_stores = g_state.auto_stores;  // store count when the last line was offered

void auto_command() {
  uint32_t n = 0;
  bool given = number_operand(n);
  expect_statement_end();
  if (given && (n == 0 || n > 65535)) raise(Err::BadLineNumber);
  g_hooks.tracing_off();
  if (!given) {
    uint32_t last = 0;
    for (uint16_t rec = first_record(); !is_end(rec); rec = link(rec)) last = line_number(rec);
    n = last + 10 > 65535 ? last : last + 10;
    if (n == 0) n = 10;
  }
  g_auto_mode = true;
  g_auto_line = uint16_t(n);
  g_auto_stores = store_count();
}

// ---------------------------------------------------------------------------
// vchg [n ,] a to b.

// A variable token of the command, kept while the text moves: its bytes
// and the name it stands for.
struct VarToken {
  uint8_t bytes[2 + 255];
  uint16_t len;
  uint8_t name[18];
  uint8_t name_len;
};
VarToken read_var_token() {
  uint16_t p = tp;
  uint8_t t = at(p);
  if (t < tok::VarShort || t > tok::VarExtraArr) raise(Err::TypeMismatch);
  tp = skip_token(t, uint16_t(p + 1));
  VarToken v;
  v.len = uint16_t(tp - p);
  std::memcpy(v.bytes, g_mem + kDataBase + p, v.len);
  VarName n = variable_name(p);
  v.name_len = n.len;
  std::memcpy(v.name, n.bytes, n.len);
  return v;
}

// The variable token at p names the variable of v: same kind, same name
// (ASCII letters without regard to case, double-byte characters exactly).
bool same_variable(uint16_t p, const VarToken& v) {
  if (at(p) != v.bytes[0]) return false;
  VarName n = variable_name(p);
  if (n.len != v.name_len) return false;
  auto fold = [](uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; };
  for (uint8_t i = 0; i < n.len; ++i) {
    uint8_t x = n.bytes[i], y = v.name[i];
    if (is_lead_byte(x)) {
      if (x != y || (i + 1 < n.len && n.bytes[i + 1] != v.name[i + 1])) return false;
      ++i;
    } else if (fold(x) != fold(y)) {
      return false;
    }
  }
  return true;
}

void vchg_command() {
  if (g_prog.refs_resolved) unresolve_references();
  if (g_prog.caches_filled) clear_caches();
  uint16_t from = 0;
  if (range_item(from)) {
    if (at(tp) != tok::Comma) raise(Err::Syntax);
    ++tp;
  }
  const VarToken a = read_var_token();
  if (at(tp) != tok::Comma && at(tp) != tok::To) raise(Err::Syntax);
  ++tp;
  const VarToken b = read_var_token();
  expect_statement_end();
  if ((a.bytes[0] & 1) != (b.bytes[0] & 1)) raise(Err::TypeMismatch);
  const int32_t d = int32_t(b.len) - int32_t(a.len);

  // The references are counted first: the room is checked before anything
  // changes.
  const uint16_t start = find_line(from).rec;
  uint32_t refs = 0;
  for (uint16_t rec = start; !is_end(rec); rec = link(rec)) {
    uint16_t cr = uint16_t(link(rec) - 1);
    for (uint16_t p = uint16_t(rec + kRecHeader); p < cr && at(p) != tok::Rem; p = skip_token(at(p), uint16_t(p + 1)))
      if (same_variable(p, a)) ++refs;
  }
  const uint32_t grow = d > 0 ? refs * uint32_t(d) : 0;
  if (g_prog.end + grow > kTextAreaEnd) raise(Err::TextFull);

  // One pass: the text from the start line is moved up by the growth, then
  // copied back down token by token with the replacements; the writing
  // position never passes the reading position.
  if (refs) {
    mem_move(kDataBase + start + grow, kDataBase + start, uint32_t(g_prog.end + 1 - start));
    uint16_t p = uint16_t(start + grow), out = start;
    while (!is_end(p)) {
      const uint16_t next = uint16_t(link(p) + grow), cr = uint16_t(next - 1);
      const uint16_t out_rec = out;
      mem_move(kDataBase + out, kDataBase + p, kRecHeader);
      out = uint16_t(out + kRecHeader);
      p = uint16_t(p + kRecHeader);
      while (p < cr) {
        uint8_t t = at(p);
        uint16_t q = t == tok::Rem ? cr : skip_token(t, uint16_t(p + 1));
        if (same_variable(p, a)) {
          std::memcpy(g_mem + kDataBase + out, b.bytes, b.len);
          out = uint16_t(out + b.len);
        } else {
          mem_move(kDataBase + out, kDataBase + p, uint16_t(q - p));
          out = uint16_t(out + (q - p));
        }
        p = q;
      }
      ds8(out, tok::CR);
      out = uint16_t(out + 1);
      ds16(out_rec, out);
      p = next;
    }
    ds16(out, 0);
    g_prog.end = uint16_t(out + 1);
  }
  g_state.cont_point = 0;
  unresolve_text();
  g_prog.labels_valid = false;
  g_hooks.tracing_off();
  arith::init_variables();
  g_hooks.run_state_reset();
  g_hooks.close_files();
  throw ToPrompt{true};
}

// ---------------------------------------------------------------------------
// renum [new] [, old].
void renum_command() {
  uint32_t first = 10, old = 0;
  number_operand(first);
  if (at(tp) == tok::Comma) {
    ++tp;
    if (!number_operand(old)) raise(Err::Syntax);
  }
  expect_statement_end();
  unresolve_text();
  g_prog.labels_valid = false;
  Err e = renumber(first, old);
  if (e != kNoError) raise(e);
}

}  // namespace

// ---------------------------------------------------------------------------

Err resolve_line_references() {
  for (uint16_t rec = g_prog.start; !is_end(rec); rec = link(rec)) {
    uint16_t cr = uint16_t(link(rec) - 1);
    for (uint16_t p = uint16_t(rec + kRecHeader); p < cr;) {
      uint8_t t = at(p);
      if (t == tok::Rem) break;
      uint16_t q = skip_token(t, uint16_t(p + 1));
      if (t == tok::Goto || t == tok::Gosub || t == tok::Then || t == tok::Else || t == tok::Restore) {
        uint8_t r = at(q);
        if (r == tok::Short) {
          LineFind f = find_line(ds16(uint16_t(q + 1)));
          if (f.where != Where::Found) return Err::NoSuchLine;
          ds8(q, tok::LineRef);
          ds16(uint16_t(q + 1), uint16_t(f.rec + kRecHeader));
          g_prog.refs_resolved = true;
        } else if (t != tok::Then && t != tok::Else && r != tok::Label && !(t == tok::Restore && r == '#')) {
          return Err::NoSuchLine;
        }
      }
      p = q;
    }
  }
  return kNoError;
}

Err renumber(uint32_t first, uint32_t old) {
  Err e = resolve_line_references();
  if (e != kNoError) return e;
  uint32_t before = 0;
  uint16_t rec = g_prog.start;
  for (; !is_end(rec) && line_number(rec) < old; rec = link(rec)) before = line_number(rec);
  if (is_end(rec)) return Err::Cannot;
  uint32_t k = 0;
  for (uint16_t r = rec; !is_end(r); r = link(r)) ++k;
  if (first <= before || first + 10 * k > 65535) return Err::Cannot;
  for (uint32_t n = first; !is_end(rec); rec = link(rec), n += 10) ds16(uint16_t(rec + 2), uint16_t(n));
  unresolve_references();
  return kNoError;
}

void offer_auto_line() {
  if (store_count() != g_auto_stores) {
    uint32_t n = uint32_t(g_prog.last_stored) + 10;
    g_auto_line = n > 65535 ? g_prog.last_stored : uint16_t(n);
    g_auto_stores = store_count();
  }
  if (g_prog.refs_resolved) unresolve_references();
  console::fresh_line();
  LineFind f = find_line(g_auto_line);
  if (f.where == Where::Found) {
    uint32_t cells = listing_columns(f.rec);
    list_line(f.rec);
    int row = console::cursor_row() - int(cells / console::screen_columns());
    if (row < console::window_top()) row = console::window_top();
    console::locate_cursor(uint8_t(5 + ds8(uint16_t(f.rec + 4))), uint8_t(row));
    return;
  }
  char num[8];
  std::snprintf(num, sizeof num, "%5u", unsigned(g_auto_line));
  console::put_text(num);
  int spaces = g_prog.last_indent5 >= 5 ? g_prog.last_indent5 - 5 : 3;
  for (int i = 0; i < spaces; ++i) console::put_char(' ');
}

LineRange read_line_range() {
  Range r = read_range();
  return {r.from, r.to};
}

bool listing_step() {
  if (console::g_hooks.break_requested()) return false;
  listing_keys();
  return true;
}

}  // namespace tv::text

namespace tv::text {

void stmt_list() { text::list_command(false); }
void stmt_llist() { text::list_command(true); }
void stmt_edit() {
  console::leave_graphics();  // edit ends graphics mode
  text::edit_command();
}
void stmt_delete() { text::delete_command(); }
void stmt_renum() { text::renum_command(); }
void stmt_new() { text::new_command(); }
void stmt_vchg() { text::vchg_command(); }
void stmt_auto() { text::auto_command(); }

}  // namespace tv::text
