// Variables and arrays: the table, binding, storage, reading and storing.
#include "core/tokens.h"
#include "core/cp932.h"
#include "arith/vars.h"

#include <cstring>

#include "arith/eval.h"
#include "core/token_kinds.h"

namespace tv::arith {


namespace {

constexpr uint16_t kDirectEnd = kDirectText + kDirectMax;

inline uint8_t fold(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

// The n name bytes of an entry against the n name bytes in the text:
// ASCII letters without regard to case, double-byte characters exactly.
bool same_name(uint32_t e, uint16_t text, int n) {
  for (int i = 0; i < n; ++i) {
    uint8_t a = rd8(e + uint32_t(i)), b = ds8(uint16_t(text + i));
    if (is_lead_byte(a)) {
      if (a != b) return false;
      if (++i < n && rd8(e + uint32_t(i)) != ds8(uint16_t(text + i))) return false;
      continue;
    }
    if (fold(a) != fold(b)) return false;
  }
  return true;
}

// A token whose first name bytes hold a table offset: the offset, when it
// names an entry of the token's kind.
bool valid_ref(uint16_t pos, uint16_t& ref) {
  ref = uint16_t((ds8(uint16_t(pos + 2)) & 0x0F) << 8 | ds8(uint16_t(pos + 3)));
  return ref < kVarTableBytes && ref % kVarEntryBytes == 0 && rd8(var_entry_lin(ref)) == ds8(pos);
}

// Calls f(pos) for every variable token of the line of tokens from p to its
// carriage return (never past limit); returns the position of the carriage
// return, or limit.
template <class F>
uint16_t each_var_token(uint16_t p, uint16_t limit, F f) {
  while (p < limit) {
    uint8_t t = ds8(p);
    if (t == tok::CR) return p;
    if (is_var_token(t)) f(p);
    uint16_t q = skip_token(t, uint16_t(p + 1));
    if (q <= p) raise(Err::BadProgram);  // a stale comment cache pointing back
    p = q;
  }
  return limit;
}

// Calls f for every variable token of the stored program.
template <class F>
void each_program_token(F f) {
  uint16_t rec = kProgArea;
  while (rec + 5u < g_state.prog.end && ds16(rec) != 0) rec = uint16_t(each_var_token(uint16_t(rec + 5), g_state.prog.end, f) + 1);
}

// The first two name bytes of a bound token; false when it is not bound.
bool bound_name(uint16_t pos, uint8_t& c0, uint8_t& c1) {
  uint16_t ref;
  uint8_t b0 = ds8(uint16_t(pos + 2));
  if (b0 >= kBoundLimit || !valid_ref(pos, ref)) return false;
  uint32_t e = var_entry_lin(ref);
  c0 = rd8(e + 2);
  c1 = uint8_t(rd8(e + 3) ^ ((b0 & kCaseFlag) ? 0x20 : 0));
  return true;
}

void unbind_token(uint16_t pos) {
  uint8_t c0, c1;
  if (!bound_name(pos, c0, c1)) return;
  ds8(uint16_t(pos + 2), c0);
  ds8(uint16_t(pos + 3), c1);
}

void unbind_program() { each_program_token(unbind_token); }

// Every bound name in the program and the direct-mode line gets its name back.
void unbind_all() {
  unbind_program();
  g_state.prog.vars_bound = false;
  each_var_token(kDirectText, kDirectEnd, unbind_token);
}

void discard_arrays() {
  for (uint16_t ref = 0; ref < kVarTableBytes; ref = uint16_t(ref + kVarEntryBytes)) {
    uint8_t k = rd8(var_entry_lin(ref));
    if (k == 0) break;
    if (is_array_token(k)) set_var_value(ref, 0);
  }
  g_vs.array_end = g_vs.array_start;
}

// The array storage starts at least kArrayGap units above the variables and
// kArrayMinStart units above the start of the storage; arrays do not survive
// a move.
void recompute_array_start() {
  uint32_t s = uint32_t(g_vs.var_end) + kArrayGap;
  if (s < uint32_t(kSegVars) + kArrayMinStart) s = uint32_t(kSegVars) + kArrayMinStart;
  if (s > g_vs.top) raise(Err::VarAreaFull);
  if (s != g_vs.array_start) {
    g_vs.array_start = uint16_t(s);
    discard_arrays();
  }
}

// The entry for the name at text (n bytes) of kind k, created when missing.
// whole: binding the whole program, after which the array storage start is
// recomputed, so new variables may pass it (the arrays are discarded then);
// at other times they must fit below it.
uint16_t find_or_create(uint8_t k, uint16_t text, uint8_t n, bool whole) {
  uint16_t ref = 0;
  for (; ref < kVarTableBytes; ref = uint16_t(ref + kVarEntryBytes)) {
    uint32_t e = var_entry_lin(ref);
    uint8_t ek = rd8(e);
    if (ek == 0) break;
    if (ek == k && rd8(e + 1) == n && same_name(e + 2, text, n)) return ref;
  }
  if (ref >= kVarTableBytes) {
    unbind_all();
    raise(Err::TooManyVars);
  }
  uint16_t value = 0;
  if (k == kLongVar || k == kXLongVar) {
    uint32_t units = k == kLongVar ? g_set.long_units : kXLongUnits;
    uint32_t end = uint32_t(g_vs.var_end) + units;
    if (whole) {
      if (end + kArrayGap > g_vs.top) raise(Err::VarAreaFull);
      if (end > g_vs.array_start) {
        g_vs.array_start = uint16_t(end + kArrayGap);
        discard_arrays();
      }
    } else if (end > g_vs.array_start) {
      raise(Err::VarAreaFull);
    }
    value = g_vs.var_end;
    wr16(para_lin(value), 0);
    g_vs.var_end = uint16_t(end);
  }
  uint32_t e = var_entry_lin(ref);
  wr8(e, k);
  wr8(e + 1, n);
  for (int i = 0; i < n; ++i) wr8(e + 2 + uint32_t(i), ds8(uint16_t(text + i)));
  wr16(e + kVarValue, value);
  return ref;
}

uint16_t bind(uint16_t pos, bool whole, Err bad_ref) {
  uint8_t n = ds8(uint16_t(pos + 1));
  if (n < 2 || n > kVarNameMax) raise(bad_ref);
  uint16_t ref;
  if (ds8(uint16_t(pos + 2)) < kBoundLimit) {
    if (!valid_ref(pos, ref)) raise(bad_ref);
    return ref;
  }
  ref = find_or_create(ds8(pos), uint16_t(pos + 2), n, whole);
  // The first bytes are equal; the second may differ in letter case.
  bool other_case = ds8(uint16_t(pos + 3)) != rd8(var_entry_lin(ref) + 3);
  ds8(uint16_t(pos + 2), uint8_t(ref >> 8 | (other_case ? kCaseFlag : 0)));
  ds8(uint16_t(pos + 3), uint8_t(ref));
  return ref;
}

}  // namespace

int token_name(uint16_t pos, uint8_t* out) {
  int n = ds8(uint16_t(pos + 1));
  if (n > kVarNameMax) n = kVarNameMax;
  for (int i = 0; i < n; ++i) out[i] = ds8(uint16_t(pos + 2 + i));
  if (n >= 2) bound_name(pos, out[0], out[1]);
  return n;
}

uint16_t bind_token(uint16_t pos) { return bind(pos, false, Err::BadProgram); }

void bind_line(uint16_t start, uint16_t limit, Err bad_ref) {
  each_var_token(start, limit, [bad_ref](uint16_t p) { bind(p, false, bad_ref); });
}

void bind_program_and_line() {
  if (!g_state.prog.vars_bound) {
    each_program_token([](uint16_t p) { bind(p, true, Err::BadProgram); });
    g_state.prog.vars_bound = true;
    recompute_array_start();
  }
  bind_line(kDirectText, kDirectEnd);
}

void unbind_variables() { unbind_program(); }


void clear_variables() {
  g_block_active = 0;
  unbind_all();
  mem_fill(tab_lin(kVarTable), 0, kVarTableBytes);
  wr8(tab_lin(uint16_t(kVarTable + kVarTableBytes)), 0xFF);
  wr16(rem_slot(), 0);
  g_modulus = 0;
  g_hooks.variables_cleared();
  ds16(kPeekSegWord, 0xFF00);  // the peek segment goes back to its start-up value
  g_vs.top = g_layout.screen_copy_seg;
  g_vs.var_end = kSegVars;
  g_vs.array_start = g_vs.array_end = uint16_t(kSegVars + kArrayMinStart);
}

void init_variables() { clear_variables(); }

void reallocate_variables() {
  uint32_t need = 0;
  for (uint16_t ref = 0; ref < kVarTableBytes; ref = uint16_t(ref + kVarEntryBytes)) {
    uint8_t k = rd8(var_entry_lin(ref));
    if (k == 0) break;
    if (k == kLongVar) need += g_set.long_units;
    if (k == kXLongVar) need += kXLongUnits;
  }
  uint32_t end = uint32_t(kSegVars) + need;
  if (end + kArrayGap > g_vs.top) raise(Err::VarAreaFull);
  uint16_t p = kSegVars;
  for (uint16_t ref = 0; ref < kVarTableBytes; ref = uint16_t(ref + kVarEntryBytes)) {
    uint8_t k = rd8(var_entry_lin(ref));
    if (k == 0) break;
    if (k == kLongVar || k == kXLongVar) {
      wr16(para_lin(p), 0);
      set_var_value(ref, p);
      p = uint16_t(p + (k == kLongVar ? g_set.long_units : kXLongUnits));
    } else if (is_array_token(k)) {
      set_var_value(ref, 0);
    }
  }
  g_vs.var_end = p;
  g_vs.array_end = g_vs.array_start;
  recompute_array_start();
}

// ---------------------------------------------------------------------------
// Arrays.

uint32_t element_bytes(uint8_t tok) {
  switch (tok) {
    case kShortArray: return 2;
    case kLongArray: return 2u * g_set.word_plus1;
    default: return 2u * kEntryWords;
  }
}

namespace {
// Header words of an array block.
inline uint16_t dims_of(uint32_t b) { return rd16(b); }
inline uint16_t bound_of(uint32_t b, int i) { return rd16(b + 4 + 4 * uint32_t(i)); }
inline uint16_t stride_of(uint32_t b, int i) { return rd16(b + 6 + 4 * uint32_t(i)); }

uint32_t units_for(uint64_t elements, uint8_t tok) {
  uint64_t words = elements * (element_bytes(tok) / 2);
  uint64_t units = words / 8 + 3;
  return units > 0xFFFF ? 0x10000 : uint32_t(units);
}

// The address of the element whose subscripts follow at tp.
uint32_t element_addr(uint8_t tok, uint16_t ref) {
  uint16_t para = var_value(ref);
  if (para == 0) raise(Err::Undefined);
  int dims = dims_of(para_lin(para));
  if (dims < 1 || dims > 3) raise(Err::Internal);
  uint16_t sub[3] = {0, 0, 0};
  for (int i = 0; i < dims; ++i) {
    eval();
    Small s = pop_small();
    if (s.flag) raise(Err::BadSubscript);
    sub[i] = s.value;
    if (ds8(tp) != (i + 1 < dims ? tok::Comma : ')')) raise(Err::BadSubscript);
    ++tp;
  }
  // The subscripts may have called a routine that changed the arrays.
  para = var_value(ref);
  if (para == 0) raise(Err::Undefined);
  uint32_t b = para_lin(para);
  if (dims_of(b) != dims) raise(Err::BadSubscript);
  uint32_t index = 0;
  for (int i = 0; i < dims; ++i) {
    if (sub[i] > bound_of(b, i)) raise(Err::BadSubscript);
    index += uint32_t(sub[i]) * stride_of(b, i);
  }
  return b + kArrayHeaderBytes + index * element_bytes(tok);
}

// The variable token at tp: its byte and entry (bound now if needed); tp
// after the token.
uint16_t take_token(uint8_t& tok) {
  uint16_t pos = tp;
  tok = ds8(pos);
  uint16_t ref = var_ref(pos);
  tp = uint16_t(pos + 2 + ds8(uint16_t(pos + 1)));
  return ref;
}

// The same for an array token; the syntax error for any other token.
uint16_t take_array_token(uint8_t& tok) {
  if (!is_array_token(ds8(tp))) raise(Err::Syntax);
  return take_token(tok);
}
}  // namespace

uint32_t array_units(uint8_t tok, uint16_t para) {
  uint32_t b = para_lin(para);
  return units_for(uint64_t(bound_of(b, 0) + 1u) * stride_of(b, 0), tok);
}

void dim_array() {
  uint8_t tok;
  uint16_t ref = take_array_token(tok);
  if (var_value(ref) != 0) raise(Err::ArrayTwice);
  uint32_t bound[3] = {0, 0, 0};
  int dims = 0;
  for (;;) {
    uint8_t t = ds8(tp);
    if (dims == 3 || t == tok::CR || t == tok::Colon || t == tok::Comma || t == ')') raise(Err::BadSubscript);
    eval();
    Small s = pop_small();
    if (s.flag || s.value > 65534) raise(Err::BadSubscript);
    bound[dims++] = s.value;
    t = ds8(tp++);
    if (t == ')') break;
    if (t != tok::Comma) raise(Err::BadSubscript);
  }
  uint32_t stride2 = bound[2] + 1;
  uint32_t stride1 = (bound[1] + 1) * stride2;
  if (stride1 > 0xFFFF) raise(Err::BadSubscript);
  uint64_t elements = uint64_t(bound[0] + 1) * stride1;
  uint32_t units = units_for(elements, tok);
  if (units > 0xFFFF || uint32_t(g_vs.array_end) + units > g_vs.top) raise(Err::VarAreaFull);
  uint16_t para = g_vs.array_end;
  uint32_t b = para_lin(para);
  mem_fill(b, 0, kArrayHeaderBytes);
  wr16(b, uint16_t(dims));
  wr16(b + 4, uint16_t(bound[0]));
  wr16(b + 6, uint16_t(stride1));
  wr16(b + 8, uint16_t(bound[1]));
  wr16(b + 10, uint16_t(stride2));
  wr16(b + 12, uint16_t(bound[2]));
  wr16(b + 14, 1);
  uint32_t eb = element_bytes(tok);
  uint32_t e = b + kArrayHeaderBytes;
  if (eb > 16) {
    for (uint64_t i = 0; i < elements; ++i, e += eb) wr16(e, 0);
  } else {
    mem_fill(e, 0, uint32_t(elements * eb));
  }
  set_var_value(ref, para);
  g_vs.array_end = uint16_t(para + units);
}

void erase_array() {
  uint8_t tok;
  uint16_t ref = take_array_token(tok);
  uint16_t para = var_value(ref);
  if (para == 0) raise(Err::Undefined);
  uint32_t units = array_units(tok, para);
  if (para < g_vs.array_start || uint32_t(para) + units > g_vs.array_end) raise(Err::Internal);
  set_var_value(ref, 0);
  uint32_t above = uint32_t(g_vs.array_end) - para - units;
  mem_move(para_lin(para), para_lin(uint16_t(para + units)), above * 16);
  for (uint16_t r = 0; r < kVarTableBytes; r = uint16_t(r + kVarEntryBytes)) {
    uint8_t k = rd8(var_entry_lin(r));
    if (k == 0) break;
    uint16_t v = var_value(r);
    if (is_array_token(k) && v > para) set_var_value(r, uint16_t(v - units));
  }
  g_vs.array_end = uint16_t(g_vs.array_end - units);
}

bool reals_stored() {
  for (uint16_t ref = 0; ref < kVarTableBytes; ref = uint16_t(ref + kVarEntryBytes)) {
    uint8_t k = rd8(var_entry_lin(ref));
    if (k == 0) break;
    uint16_t v = var_value(ref);
    if (k == kLongVar || k == kXLongVar) {
      if (type_of(hdr(para_lin(v))) == kReal) return true;
    } else if ((k == kLongArray || k == kXLongArray) && v != 0) {
      uint32_t b = para_lin(v);
      uint32_t n = uint32_t(bound_of(b, 0) + 1) * stride_of(b, 0);
      uint32_t eb = element_bytes(k);
      uint32_t e = b + kArrayHeaderBytes;
      for (uint32_t i = 0; i < n; ++i, e += eb)
        if (type_of(hdr(e)) == kReal) return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Reading and storing.

Place variable_place() {
  uint8_t tok;
  uint16_t ref = take_token(tok);
  switch (tok) {
    case kShortVar: return {Kind::Short, var_entry_lin(ref) + kVarValue};
    case kLongVar: return {Kind::Long, para_lin(var_value(ref))};
    case kXLongVar: return {Kind::XLong, para_lin(var_value(ref))};
    default: return {kind_of(tok), element_addr(tok, ref)};
  }
}

void push_place(Place p) {
  if (p.kind != Kind::Short) {
    copy_number(push(), p.addr);
    return;
  }
  uint16_t w = rd16(p.addr);
  Addr a = push();
  if (w == 0) {
    wr16(a, 0);
  } else {
    wr16(a, uint16_t(1 | (w & kSign)));
    wr16(a + 2, uint16_t(w & 0x7FFF));
  }
}

void push_variable() {
  // The common case first: a bound simple variable, read straight from its
  // table entry and storage.
  uint16_t pos = tp, ref;
  uint8_t tok = ds8(pos);
  if (bound_simple_var(pos, ref)) {
    tp = after_var_token(pos);
    push_simple_var(tok, ref);
    return;
  }
  ref = take_token(tok);
  switch (tok) {
    case kShortVar:
      push_place({Kind::Short, var_entry_lin(ref) + kVarValue});
      return;
    case kLongVar:
    case kXLongVar:
      copy_number(push(), para_lin(var_value(ref)));
      return;
    default:
      push_place({kind_of(tok), element_addr(tok, ref)});
  }
}

void store_place(Place p, Addr v) {
  uint16_t h = hdr(v);
  switch (p.kind) {
    case Kind::Short: {
      if (h == 0) {
        wr16(p.addr, 0);
        return;
      }
      if (type_of(h) == kReal) raise(Err::ShortFraction);
      if (len_of(h) != 1) raise(Err::TooLarge);
      if (type_of(h) != kInt) raise(Err::BadParam);
      uint16_t w = rd16(v + 2);
      if (w & kSign) raise(Err::TooLarge);
      wr16(p.addr, uint16_t(w | (h & kSign)));
      return;
    }
    case Kind::Long:
      if (len_of(h) > g_set.word) raise(Err::TooLarge);
      copy_number(p.addr, v);
      return;
    case Kind::XLong:
      if (len_of(h) > kMaxWords) raise(Err::TooLarge);
      copy_number(p.addr, v);
      return;
  }
}

uint16_t loop_var_ref(uint16_t pos) {
  uint16_t ref = var_ref(pos);
  if (ds8(pos) == kShortVar) return uint16_t(kVarTable + ref + kVarValue);
  return var_value(ref);
}

}  // namespace tv::arith
