// Program inspection: xref, vlist, vxref and their printing twins.
#include "inspect/inspect.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "arith/vars.h"
#include "console/console.h"
#include "core/cp932.h"
#include "core/error.h"
#include "core/machine.h"
#include "core/tokens.h"
#include "text/text.h"

namespace tv::inspect {

namespace {


inline uint16_t link(uint16_t rec) { return ds16(rec); }
inline uint16_t line_number(uint16_t rec) { return ds16(uint16_t(rec + 2)); }
inline bool is_end(uint16_t rec) { return ds16(rec) == 0; }
inline constexpr uint16_t kRecHeader = 5;

bool statement_end(uint8_t t) { return t == tok::CR || t == tok::Colon || t == tok::Else; }

void put_number(unsigned n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%u", n);
  console::put_text(buf);
}

// A referring line: a space, its number, a space and ",".
void referring_line(uint16_t rec) {
  console::put_char(' ');
  put_number(line_number(rec));
  console::put_text(" ,");
}

// Calls f(p, t) for every token of the line record rec, up to its carriage
// return (a comment ends the scan).
template <class F>
void each_token(uint16_t rec, F f) {
  uint16_t cr = uint16_t(link(rec) - 1);
  for (uint16_t p = uint16_t(rec + kRecHeader); p < cr;) {
    uint8_t t = ds8(p);
    if (t == tok::Rem) return;
    f(p, t);
    p = text::skip_token(t, uint16_t(p + 1));
  }
}

// The printer added to the destinations for the duration of a command.
struct PrinterTwin {
  bool on;
  explicit PrinterTwin(bool printer) : on(printer) {
    if (on) console::g_out_mask |= console::kToPrinter;
  }
  ~PrinterTwin() {
    if (on) console::g_out_mask = uint8_t(console::g_out_mask & ~console::kToPrinter);
  }
};

// ---------------------------------------------------------------------------
// xref.

// The keywords the tokenizer reads a line reference after: goto, gosub,
// then, else, restore, and the commands list, llist, edit, xref, lxref and
// vchg (t at p, its code byte after the prefix at p + 1).
bool takes_line_reference(uint16_t p, uint8_t t) {
  if (t == tok::Goto || t == tok::Gosub || t == tok::Then || t == tok::Else || t == tok::Restore) return true;
  if (t != tok::PrefixC) return false;
  switch (ds8(uint16_t(p + 1))) {
    case tok::c::List: case tok::c::Llist: case tok::c::Edit:
    case tok::c::Xref: case tok::c::Lxref: case tok::c::Vchg:
      return true;
    default:
      return false;
  }
}

// The position of the label a line begins with (directly, after `fn`, or
// after `def` and `fn`, as the label table takes them), or 0.
uint16_t defined_label(uint16_t rec) {
  uint16_t p = uint16_t(rec + kRecHeader);
  if (ds8(p) == tok::PrefixD && ds8(uint16_t(p + 1)) == tok::d::Def) p = uint16_t(p + 2);
  if (ds8(p) == tok::Fn) ++p;
  return ds8(p) == tok::Label ? p : 0;
}

// Label names compare with ASCII letters folded to one case; the bytes of a
// double-byte character compare exactly (a trail byte may look like a
// letter).
bool same_label(uint16_t a, uint16_t b) {
  uint8_t n = ds8(uint16_t(a + 1));
  if (n != ds8(uint16_t(b + 1))) return false;
  bool trail = false;
  for (uint8_t i = 0; i < n; ++i) {
    uint8_t x = ds8(uint16_t(a + 2 + i)), y = ds8(uint16_t(b + 2 + i));
    if (!trail) {
      if (x >= 'a' && x <= 'z') x = uint8_t(x - 32);
      if (y >= 'a' && y <= 'z') y = uint8_t(y - 32);
    }
    if (x != y) return false;
    trail = !trail && is_lead_byte(x);
  }
  return true;
}

void xref(bool printer) {
  if (text::g_prog.refs_resolved) text::unresolve_references();
  text::LineRange r = text::read_line_range();
  PrinterTwin twin(printer);
  console::fresh_line();
  for (uint16_t rec = text::g_prog.start; !is_end(rec) && line_number(rec) <= r.to; rec = link(rec)) {
    if (line_number(rec) < r.from) continue;
    if (!text::listing_step()) break;
    const uint16_t target = line_number(rec);
    bool header = false;
    auto refer = [&](uint16_t from) {
      if (!header) {
        console::fresh_line();
        console::put_text("  ");
        put_number(target);
        console::put_text(" :");
        header = true;
      }
      referring_line(from);
    };
    for (uint16_t q = text::g_prog.start; !is_end(q); q = link(q)) {
      bool found = false;
      each_token(q, [&](uint16_t p, uint8_t t) {
        if (!takes_line_reference(p, t)) return;
        uint16_t a = text::skip_token(t, uint16_t(p + 1));
        if (ds8(a) == tok::Short && ds16(uint16_t(a + 1)) == target) found = true;
      });
      if (found) refer(q);
    }
    if (uint16_t label = defined_label(rec)) {
      for (uint16_t q = text::g_prog.start; !is_end(q); q = link(q)) {
        bool found = false;
        uint16_t def = defined_label(q);
        each_token(q, [&](uint16_t p, uint8_t t) {
          if ((t == tok::Label || t == tok::LabelRef) && p != def && same_label(p, label)) found = true;
        });
        if (found) refer(q);
      }
    }
  }
  console::fresh_line();
}

// ---------------------------------------------------------------------------
// vlist and vxref.

// A variable: kind token, name length and name bytes.
struct Var {
  uint8_t kind;
  uint8_t len;
  uint8_t name[20];
};

Var var_at(uint16_t p) {
  Var v{};
  v.kind = ds8(p);
  int n = arith::token_name(p, v.name);
  if (n == 2 && v.name[1] == 0) n = 1;  // a one-byte name is stored padded
  v.len = uint8_t(n);
  return v;
}

uint8_t fold(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

// Order of the variable table: kind token, name length, name (letters
// without regard to case, other bytes as they are).
int compare(const Var& a, const Var& b) {
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  if (a.len != b.len) return a.len < b.len ? -1 : 1;
  bool trail = false;  // the byte is the second half of a double-byte character
  for (int i = 0; i < a.len; ++i) {
    uint8_t x = a.name[i], y = b.name[i];
    if (!trail) {
      x = fold(x);
      y = fold(y);
    }
    if (x != y) return x < y ? -1 : 1;
    trail = !trail && is_lead_byte(a.name[i]);
  }
  return 0;
}

// The sorted table of distinct variables of the lines from .. to. It has room
// for more variables than the variable table holds.
struct VarTable {
  static constexpr int kCapacity = 256;
  std::array<Var, kCapacity> v;
  int n = 0;
  void add(const Var& x) {
    int lo = 0, hi = n;
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      int c = compare(v[mid], x);
      if (c == 0) return;
      if (c < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    if (n == kCapacity) raise(Err::TooManyVars);
    std::copy_backward(v.begin() + lo, v.begin() + n, v.begin() + n + 1);
    v[lo] = x;
    ++n;
  }
};

void collect(VarTable& table, uint16_t from, uint16_t to) {
  for (uint16_t rec = text::g_prog.start; !is_end(rec) && line_number(rec) <= to; rec = link(rec)) {
    if (line_number(rec) < from) continue;
    each_token(rec, [&](uint16_t p, uint8_t t) {
      if (arith::is_var_token(t)) table.add(var_at(p));
    });
  }
}

const char* decoration(uint8_t kind) {
  switch (kind) {
    case tok::VarShort: return "%";
    case tok::VarShortArr: return "%()";
    case tok::VarLongArr: return "()";
    case tok::VarExtra: return "#";
    case tok::VarExtraArr: return "#()";
    default: return "";
  }
}

// The name with its decoration.
void put_var(const Var& v) {
  for (int i = 0; i < v.len; ++i) console::put_char(v.name[i]);
  console::put_text(decoration(v.kind));
}

void vlist(bool printer) {
  text::LineRange r = text::read_line_range();
  VarTable table;
  collect(table, r.from, r.to);
  PrinterTwin twin(printer);
  console::fresh_line();
  for (int i = 0; i < table.n; ++i) {
    put_var(table.v[i]);
    console::put_text(" , ");
  }
  console::fresh_line();
}

// One variable of vxref: the name, spaces to the next multiple of 8
// columns, every line that uses it.
void report_uses(const Var& v) {
  console::fresh_line();
  put_var(v);
  do console::put_char(' ');
  while (console::cursor_col() % 8);
  for (uint16_t rec = text::g_prog.start; !is_end(rec); rec = link(rec)) {
    bool used = false;
    each_token(rec, [&](uint16_t p, uint8_t t) {
      if (!used && t == v.kind && compare(var_at(p), v) == 0) used = true;
    });
    if (used) referring_line(rec);
  }
  console::new_line();
}

void vxref(bool printer) {
  VarTable table;
  uint8_t t = ds8(tp);
  if (!statement_end(t)) {
    if (!arith::is_var_token(t)) raise(Err::Syntax);
    table.v[0] = var_at(tp);
    table.n = 1;
    tp = arith::after_var_token(tp);
    if (!statement_end(ds8(tp))) raise(Err::Syntax);
  } else {
    collect(table, 0, 65535);
  }
  PrinterTwin twin(printer);
  console::fresh_line();
  for (int i = 0; i < table.n; ++i) {
    if (!text::listing_step()) break;
    report_uses(table.v[i]);
  }
}

}  // namespace

void stmt_xref() { xref(false); }
void stmt_lxref() { xref(true); }
void stmt_vlist() { vlist(false); }
void stmt_lvlist() { vlist(true); }
void stmt_vxref() { vxref(false); }
void stmt_lvxref() { vxref(true); }

}  // namespace tv::inspect
