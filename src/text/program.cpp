// The program store: line records in the program area, the label table, and
// the undoing of the rewrites execution makes in the text.
#include "core/tokens.h"
#include "arith/arith.h"
#include "core/error.h"
#include "core/machine.h"
#include "text/store.h"
#include "text/text.h"
#include "core/token_kinds.h"

namespace tv::text {


namespace {

constexpr uint16_t kEmptyRecord = 6; // a header and the carriage return: "delete"
constexpr uint8_t kTableEnd = 0xFF;
constexpr uint32_t& g_stores = g_state.stores;

// Calls f(tok, p) for every token of every stored line, p being the token's
// position. Comment text is not scanned: a comment ends its line's walk.
template <class F>
void for_each_token(F f) {
  for (uint16_t rec = kProgArea; link(rec) > rec; rec = link(rec)) {
    uint16_t cr = uint16_t(link(rec) - 1);
    for (uint16_t p = uint16_t(rec + kRecHeader); p < cr;) {
      uint8_t t = ds8(p);
      f(t, p);
      if (t == tok::Rem || t == tok::CR) break;
      p = skip_token(t, uint16_t(p + 1));
    }
  }
}

// Bytes of the record being built in the line token buffer, through its
// carriage return.
uint16_t pending_record_length() {
  uint16_t p = uint16_t(kLineTokBuf + kRecHeader);
  for (;;) {
    if (p >= kMachineStack) raise(Err::LineTooLong);
    uint8_t t = ds8(p);
    if (t == tok::CR) return uint16_t(p + 1 - kLineTokBuf);
    if (t == tok::Rem) {  // comment text runs to the carriage return
      p = uint16_t(p + 3);
      while (p < kMachineStack && ds8(p) != tok::CR) ++p;
      continue;
    }
    p = skip_token(t, uint16_t(p + 1));
  }
}

// ---------------------------------------------------------------------------
// Label table: entries of a length byte, 23 name bytes and the target word,
// ended by 0xFF in a length byte.
inline uint32_t entry_addr(int i) { return tab_lin(kLabelTable) + uint32_t(i) * kLabelEntryBytes; }

inline uint8_t fold(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; }

// Compares two label names of n bytes at linear addresses a and b: ASCII
// letters without regard to case, double-byte characters byte for byte.
bool same_name(uint32_t a, uint32_t b, uint8_t n) {
  for (uint8_t i = 0; i < n; ++i) {
    uint8_t x = rd8(a + i), y = rd8(b + i);
    if (is_lead_byte(x)) {
      if (x != y) return false;
      if (++i < n && rd8(a + i) != rd8(b + i)) return false;
      continue;
    }
    if (fold(x) != fold(y)) return false;
  }
  return true;
}

inline uint32_t ds_lin(uint16_t off) { return kDataBase + off; }

int label_count() {
  int i = 0;
  while (i < kMaxLabels && rd8(entry_addr(i)) != kTableEnd) ++i;
  return i;
}

void write_entry(uint32_t e, uint16_t name, uint8_t n, uint16_t target) {
  wr8(e, n);
  for (uint8_t i = 0; i < kLabelNameMax; ++i) wr8(e + 1 + i, i < n ? ds8(uint16_t(name + i)) : 0);
  wr16(e + kLabelTargetOffset, target);
}

// Inserts a label defined in the text, keeping the entries in ascending
// order of name length and, within one length, in program order.
void insert_label(uint16_t name, uint8_t n, uint16_t target, int& count) {
  int i = 0;
  for (; i < count; ++i) {
    uint8_t len = rd8(entry_addr(i));
    if (len > n) break;
    if (len == n && same_name(ds_lin(name), entry_addr(i) + 1, n)) raise(Err::LabelTwice);
  }
  if (count == kMaxLabels) raise(Err::TooManyLabels);
  mem_move(entry_addr(i + 1), entry_addr(i), uint32_t(count - i) * kLabelEntryBytes + 1);
  write_entry(entry_addr(i), name, n, target);
  ++count;
}

// The label definition a line begins with (after `def` and `fn`, or `fn`
// alone when def_too is false): the position of its 0xF5, or 0.
uint16_t line_label(uint16_t rec, bool def_too) {
  uint16_t p = uint16_t(rec + kRecHeader);
  if (def_too && ds8(p) == tok::PrefixD && ds8(uint16_t(p + 1)) == tok::d::Def) p = uint16_t(p + 2);
  if (ds8(p) == tok::Fn) ++p;
  return ds8(p) == tok::Label && ds8(uint16_t(p + 1)) != 0 ? p : 0;
}

}  // namespace

void shift_links(uint16_t rec, int32_t d) {
  while (link(rec) != 0) {
    uint16_t next = link(rec);
    ds16(rec, uint16_t(next + d));
    rec = next;
  }
}

uint32_t store_count() { return g_stores; }

void new_program() {
  g_prog = ProgramState{};
  g_prog.start = kProgArea;
  g_prog.last_indent5 = 8;
  ds16(kProgArea, 0);
  g_prog.end = kProgArea + 1;
  wr8(entry_addr(0), kTableEnd);
}

LineFind find_line(uint16_t number) {
  uint16_t rec = g_prog.start;
  for (; link(rec) != 0; rec = link(rec)) {
    uint16_t n = ds16(uint16_t(rec + 2));
    if (n == number) return {Where::Found, rec};
    if (n > number) return {Where::Before, rec};
  }
  return {Where::End, rec};
}

void store_line() {
  unresolve_text();
  uint16_t number = ds16(uint16_t(kLineTokBuf + 2));
  uint8_t indent = ds8(uint16_t(kLineTokBuf + 4));
  g_prog.current_line = number;
  g_prog.last_stored = number;
  g_prog.last_indent5 = uint16_t(indent + 5);
  ++g_stores;
  uint16_t len = pending_record_length();
  bool remove = len == kEmptyRecord;
  LineFind f = find_line(number);
  uint32_t end = g_prog.end;
  uint16_t rec = f.rec;
  if (f.where != Where::Found) {
    if (!remove) {
      if (end + len > kTextAreaEnd) raise(Err::TextFull);
      shift_links(rec, len);
      mem_move(kDataBase + rec + len, kDataBase + rec, end + 1 - rec);
      mem_move(kDataBase + rec, kDataBase + kLineTokBuf, len);
      ds16(rec, uint16_t(rec + len));
      g_prog.end = uint16_t(end + len);
    }
  } else {
    uint16_t old_len = uint16_t(link(rec) - rec);
    uint16_t new_len = remove ? 0 : len;
    int32_t d = int32_t(new_len) - int32_t(old_len);
    if (d > 0 && end + uint32_t(d) > kTextAreaEnd) raise(Err::TextFull);
    if (d != 0) {
      uint16_t after = link(rec);
      shift_links(after, d);
      mem_move(kDataBase + uint32_t(after + d), kDataBase + after, end + 1 - after);
    }
    if (new_len) {
      mem_move(kDataBase + rec, kDataBase + kLineTokBuf, new_len);
      ds16(rec, uint16_t(rec + new_len));
    }
    g_prog.end = uint16_t(int32_t(end) + d);
  }
  g_prog.labels_valid = false;
}

uint16_t line_of_position(uint16_t p) {
  uint16_t number = 0;
  for (uint16_t rec = g_prog.start; link(rec) > rec && rec <= p; rec = link(rec))
    number = ds16(uint16_t(rec + 2));
  return number;
}

void build_label_table() {
  g_prog.labels_valid = false;
  wr8(entry_addr(0), kTableEnd);
  int count = 0;
  for (uint16_t rec = kProgArea; link(rec) > rec; rec = link(rec)) {
    uint16_t p = line_label(rec, true);
    if (!p) continue;
    uint8_t n = ds8(uint16_t(p + 1));
    if (n > kLabelNameMax) continue;  // only a damaged text holds such a name
    insert_label(uint16_t(p + 2), n, skip_token(tok::Label, uint16_t(p + 1)), count);
  }
  g_prog.labels_valid = true;
}

void make_labels_valid() {
  if (!g_prog.labels_valid) build_label_table();
}

uint32_t find_label_entry(uint16_t name, uint8_t n) {
  make_labels_valid();
  int count = label_count();
  for (int i = 0; i < count; ++i) {
    uint32_t e = entry_addr(i);
    if (rd8(e) == n && same_name(ds_lin(name), e + 1, n)) return e;
  }
  return 0;
}

uint32_t append_label_entry(uint16_t name, uint8_t n, uint16_t target) {
  make_labels_valid();
  int count = label_count();
  if (n == 0 || n > kLabelNameMax) raise(Err::Internal);
  if (count == kMaxLabels) raise(Err::TooManyLabels);
  uint32_t e = entry_addr(count);
  write_entry(e, name, n, target);
  wr8(entry_addr(count + 1), kTableEnd);
  return e;
}

uint16_t find_label(uint16_t name, uint8_t n) {
  uint32_t e = find_label_entry(name, n);
  if (!e) raise(Err::NoSuchLine);
  return rd16(e + kLabelTargetOffset);
}

uint16_t find_label_line(uint16_t name, uint8_t n) {
  for (uint16_t rec = g_prog.start; link(rec) > rec; rec = link(rec)) {
    uint16_t p = line_label(rec, false);
    if (p && ds8(uint16_t(p + 1)) == n && same_name(ds_lin(name), ds_lin(uint16_t(p + 2)), n))
      return ds16(uint16_t(rec + 2));
  }
  raise(Err::NoSuchLine);
}

void unresolve_references() {
  for_each_token([](uint8_t t, uint16_t p) {
    if (t == tok::LineRef) {
      uint16_t target = ds16(uint16_t(p + 1));
      ds8(p, tok::Short);
      ds16(uint16_t(p + 1), ds16(uint16_t(target - 3)));
    } else if (t == tok::LabelRef) {
      ds8(p, tok::Label);
      ds16(uint16_t(p + 2 + ds8(uint16_t(p + 1))), 0);
    }
  });
  g_prog.refs_resolved = false;
}

void clear_caches() {
  for_each_token([](uint8_t t, uint16_t p) {
    switch (kTokKind[t]) {
      case TokKind::Cache:
      case TokKind::Rem:
        ds16(uint16_t(p + 1), 0);
        break;
      case TokKind::ElseIf:
        ds16(uint16_t(p + 1), 0);
        ds16(uint16_t(p + 4), 0);
        break;
      case TokKind::Prefix:
        if (prefix_has_cache(ds8(uint16_t(p + 1)))) ds16(uint16_t(p + 2), 0);
        break;
      default:
        break;
    }
  });
  g_prog.caches_filled = false;
}

void unresolve_text() {
  if (g_prog.vars_bound) {
    arith::unbind_variables();
    g_prog.vars_bound = false;
  }
  if (g_prog.refs_resolved) unresolve_references();
  if (g_prog.caches_filled) clear_caches();
}

}  // namespace tv::text
