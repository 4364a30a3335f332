// User routines: gosub and fn calls with value, address, array and routine
// parameters, local variables and arrays, return, the `=` return statement,
// and `def`.
//
// A call pushes a control frame (14 bytes in the tables segment) and a frame
// start on the local save stack; everything the call changes in the
// variable world is recorded there and undone by `return`. A `fn` call made
// from an expression runs its body in a dispatch loop of its own, which the
// returning statement leaves through the return sentinel.
#include "arith/eval.h"
#include "arith/vars.h"
#include "exec/control.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "exec/routines.h"
#include "core/tokens.h"
#include "core/error.h"
#include "core/machine.h"
#include "host/host.h"
#include "text/text.h"

namespace tv::exec {


namespace {

using arith::Addr;

constexpr int kCtlFrames = 50;
constexpr int kCtlFrameBytes = 14;
constexpr uint8_t kAmp = '&';

// Kinds of saved records on the local save stack.
constexpr uint16_t kSavedShort = 0x8100, kSavedLong = 0x8300, kSavedXLong = 0x8500;
constexpr uint16_t kSavedWord = 0x0026, kSavedAddress = 0x0027;

// Entries that stand for an argument that is not a value: a variable or
// array by address, a routine, a whole array. They live only between the
// reading of the arguments and the binding of the formals.
constexpr uint16_t kRefVar = 0x7C01, kRefLabel = 0x7C02, kRefArray = 0x7C03, kRefFnLabel = 0x7C04;

// The address count of a variable-table entry: how many active routines
// hold the variable by address (a name byte that no name reaches).
constexpr int kAddressCount = 19;

// Whether each active frame was made by `fn` (and so by a dispatch loop of
// its own).
constexpr bool (&g_frame_is_fn)[kCtlFrames] = g_state.frame_is_fn;

// ---------------------------------------------------------------------------
// Local save stack: 16-bit words growing upward.

constexpr uint32_t kLssBase = uint32_t(kSegLocalSave) << 4;
constexpr uint16_t kLssLimit = 16380;
constexpr uint16_t& g_lss = g_state.lss;  // bytes in use

void lss_push(uint16_t w) {
  if (g_lss + 2 >= kLssLimit) raise(Err::StackFull);
  wr16(kLssBase + g_lss, w);
  g_lss = uint16_t(g_lss + 2);
}
uint16_t lss_pop() {
  if (g_lss < 2) raise(Err::StackEmpty);
  g_lss = uint16_t(g_lss - 2);
  return rd16(kLssBase + g_lss);
}
// Single words in their self-delimiting form: 0, or v followed by 1.
void lss_push_word(uint16_t v) {
  if (v == 0) {
    lss_push(0);
    return;
  }
  lss_push(v);
  lss_push(1);
}
uint16_t lss_pop_word() {
  uint16_t m = lss_pop();
  if (m == 0) return 0;
  if (m != 1) raise(Err::StackBad);
  return lss_pop();
}
// A Number, payload first and header last, so it pops from the top.
void lss_push_number(Addr a) {
  uint16_t h = arith::hdr(a);
  int n = arith::len_of(h);
  if (g_lss + 2u * (n + 1) >= kLssLimit) raise(Err::StackFull);
  for (int i = 0; i < n; ++i) lss_push(rd16(a + 2 + 2 * uint32_t(i)));
  lss_push(h);
}
void lss_pop_number(Addr dst) {
  uint16_t h = lss_pop();
  int n = arith::len_of(h);
  if (2u * n > g_lss) raise(Err::StackEmpty);
  for (int i = n; i-- > 0;) wr16(dst + 2 + 2 * uint32_t(i), lss_pop());
  wr16(dst, h);
}

// ---------------------------------------------------------------------------
// Control frames.

struct CtlFrame {
  uint16_t ret;          // return position
  uint16_t save_level;   // local save stack height after the call's own saves
  uint16_t arg_base;     // calculation-stack top before the arguments, 0 without
  uint16_t expect_top;   // the top `return` must find
  uint16_t array_end;    // end of array storage at the call
  uint16_t ema[2];
};

uint32_t ctl_lin(int i) { return tab_lin(uint16_t(kCtlStack + i * kCtlFrameBytes)); }
void write_ctl(int i, const CtlFrame& f) {
  uint32_t a = ctl_lin(i);
  wr16(a, f.ret);
  wr16(a + 2, f.save_level);
  wr16(a + 4, f.arg_base);
  wr16(a + 6, f.expect_top);
  wr16(a + 8, f.array_end);
  wr16(a + 10, f.ema[0]);
  wr16(a + 12, f.ema[1]);
}
CtlFrame read_ctl(int i) {
  uint32_t a = ctl_lin(i);
  return CtlFrame{rd16(a), rd16(a + 2), rd16(a + 4), rd16(a + 6), rd16(a + 8), {rd16(a + 10), rd16(a + 12)}};
}

uint32_t entry_lin(uint16_t ref) { return arith::var_entry_lin(ref); }
uint8_t address_count(uint16_t ref) { return rd8(entry_lin(ref) + kAddressCount); }
void add_address_count(uint16_t ref, int d) {
  wr8(entry_lin(ref) + kAddressCount, uint8_t(address_count(ref) + d));
}

// The label-table entry of a routine label token at `at`, resolved on first
// use: the token's cache field then holds the entry, so that a label
// parameter rebound by an enclosing call is followed.
uint16_t routine_entry(uint16_t at) {
  uint8_t n = ds8(uint16_t(at + 1));
  uint16_t cache = uint16_t(at + 2 + n);
  if (ds8(at) == tok::LabelRef) return ds16(cache);
  uint32_t lin = text::find_label_entry(uint16_t(at + 2), n);
  if (lin == 0) raise(Err::NoSuchLine);
  uint16_t entry = uint16_t(lin - tab_lin(0));
  ds8(at, tok::LabelRef);
  ds16(cache, entry);
  text::g_prog.refs_resolved = true;
  return entry;
}
uint16_t entry_target(uint16_t entry) { return rd16(tab_lin(uint16_t(entry + text::kLabelTargetOffset))); }

// The routine target of a call's operand at tp (a line reference or a
// label); tp after it.
uint16_t call_target(bool fn) {
  uint8_t t = ds8(tp);
  if (t == tok::Label || t == tok::LabelRef) {
    uint16_t at = tp;
    tp = text::skip_token(t, uint16_t(tp + 1));
    return entry_target(routine_entry(at));
  }
  if (fn) raise(Err::Syntax);
  if (t == tok::Short || t == tok::LineRef) {
    uint16_t at = tp;
    tp = uint16_t(tp + 3);
    return resolve_line_reference(at);
  }
  raise(Err::BadParam);
}

bool is_simple_var(uint8_t t) { return t == arith::kShortVar || t == arith::kLongVar || t == arith::kXLongVar; }

void push_ref(uint16_t header, uint16_t w0, uint16_t w1) {
  Addr a = arith::push();
  wr16(a, header);
  wr16(a + 2, w0);
  wr16(a + 4, w1);
}

// One actual argument at tp, pushed on the calculation stack.
void push_argument() {
  uint8_t t = ds8(tp);
  if (t == kAmp) {
    ++tp;
    t = ds8(tp);
    if (arith::is_var_token(t)) {
      if (t == arith::kShortVar) raise(Err::ShortByAddress);
      uint16_t ref = arith::var_ref(tp);
      if (arith::is_array_token(t) && arith::var_value(ref) == 0) raise(Err::Undefined);
      tp = text::skip_token(t, uint16_t(tp + 1));
      add_address_count(ref, 1);
      push_ref(kRefVar, t, ref);
      return;
    }
    bool with_fn = false;
    if (t == tok::Fn) {
      with_fn = true;
      ++tp;
      t = ds8(tp);
    }
    if (t == tok::Label || t == tok::LabelRef) {
      uint16_t at = tp;
      tp = text::skip_token(t, uint16_t(tp + 1));
      push_ref(with_fn ? kRefFnLabel : kRefLabel, resolve_label_target(at), 0);
      return;
    }
    raise(Err::Syntax);
  }
  if (arith::is_array_token(t)) {
    uint16_t after = text::skip_token(t, uint16_t(tp + 1));
    uint8_t n = ds8(after);
    if (n == tok::Comma || n == ')') {
      uint16_t ref = arith::var_ref(tp);
      if (arith::var_value(ref) == 0) raise(Err::Undefined);
      tp = after;
      push_ref(kRefArray, t, ref);
      return;
    }
  }
  arith::eval();
}

bool is_ref_header(uint16_t h) { return (h & 0xFFF8) == 0x7C00 && h != 0x7C00; }

// Saves the formal variable whose token is at pos and gives it the value at
// v (a value argument, or the start value of a `local`).
void assign_formal(uint16_t pos, Addr v) {
  uint8_t t = ds8(pos);
  uint16_t ref = arith::var_ref(pos);
  uint16_t h = arith::hdr(v);
  if (is_ref_header(h)) raise(Err::BadParam);
  if (t == arith::kShortVar) {
    if (arith::type_of(h) == arith::kReal) raise(Err::BadParam);
    if (h != 0 && (arith::len_of(h) != 1 || (rd16(v + 2) & 0x8000))) raise(Err::TooLarge);
    uint32_t place = entry_lin(ref) + arith::kVarValue;
    uint16_t old = rd16(place);
    // The saved value is a Number of at most one word: zero is its header
    // word alone, anything else a magnitude word under a one-word header.
    if (old != 0) {
      lss_push(old & 0x7FFF);
      lss_push(uint16_t(1 | (old & 0x8000)));
    } else {
      lss_push(0);
    }
    lss_push_word(uint16_t(kVarTable + ref + arith::kVarValue));
    lss_push(kSavedShort);
    arith::store_place({arith::Kind::Short, place}, v);
    return;
  }
  arith::Kind k = t == arith::kLongVar ? arith::Kind::Long : arith::Kind::XLong;
  if (k == arith::Kind::Long && arith::len_of(h) > arith::g_set.word) raise(Err::TooLarge);
  uint16_t para = arith::var_value(ref);
  uint32_t place = arith::para_lin(para);
  lss_push_number(place);
  lss_push_word(para);
  lss_push(t == arith::kLongVar ? kSavedLong : kSavedXLong);
  arith::store_place({k, place}, v);
}

// Saves a word of the tables segment (kind 0x0026: the value word of a
// variable-table entry, or the target of a label-table entry) and sets it.
void save_table_word(uint16_t off, uint16_t v) {
  lss_push_word(rd16(tab_lin(off)));
  lss_push_word(off);
  lss_push(kSavedWord);
  wr16(tab_lin(off), v);
}
void save_value_word(uint16_t ref, uint16_t v) {
  save_table_word(uint16_t(kVarTable + ref + arith::kVarValue), v);
}

// A fresh copy of the array block at para at the end of the array storage.
uint16_t copy_array(uint8_t tok, uint16_t para) {
  uint32_t units = arith::array_units(tok, para);
  uint16_t dst = arith::g_vs.array_end;
  if (uint32_t(dst) + units > arith::g_vs.top) raise(Err::VarAreaFull);
  mem_move(arith::para_lin(dst), arith::para_lin(para), units * 16);
  arith::g_vs.array_end = uint16_t(dst + units);
  return dst;
}

// Binds the formal list at the routine target p (at its '(') to the
// arguments on the calculation stack (count of them, the first deepest).
// Returns the position after the list's ')'.
uint16_t bind_formals(uint16_t p, int count) {
  ++p;  // '('
  int i = 0;
  for (;;) {
    uint8_t t = ds8(p);
    if (t == ')' && i == 0) {
      ++p;
      break;
    }
    tp = p;
    if (i >= count) raise(Err::BadParam);
    Addr arg = arith::ds(uint16_t(arith::g_top + (count - 1 - i) * kEntryBytes));
    uint16_t h = arith::hdr(arg);
    if (t == kAmp) {
      ++p;
      t = ds8(p);
      if (arith::is_var_token(t)) {
        if (h != kRefVar) raise(Err::BadParam);
        if (rd16(arg + 2) != t) raise(Err::TypeMismatch);
        uint16_t actual = rd16(arg + 4);
        uint16_t formal = arith::var_ref(p);
        lss_push_word(actual);
        lss_push_word(arith::var_value(formal));
        lss_push_word(formal);
        lss_push(kSavedAddress);
        arith::set_var_value(formal, arith::var_value(actual));
        p = text::skip_token(t, uint16_t(p + 1));
      } else {
        bool with_fn = false;
        if (t == tok::Fn) {
          with_fn = true;
          t = ds8(++p);
        }
        if (t != tok::Label && t != tok::LabelRef) raise(Err::Syntax);
        if (h != kRefLabel && h != kRefFnLabel) raise(Err::BadParam);
        if ((h == kRefFnLabel) != with_fn) raise(Err::TypeMismatch);
        uint8_t n = ds8(uint16_t(p + 1));
        uint32_t lin = text::find_label_entry(uint16_t(p + 2), n);
        if (lin == 0) lin = text::append_label_entry(uint16_t(p + 2), n, 0);
        save_table_word(uint16_t(lin - tab_lin(0) + text::kLabelTargetOffset), rd16(arg + 2));
        p = text::skip_token(t, uint16_t(p + 1));
      }
    } else if (arith::is_array_token(t)) {
      if (h != kRefArray) raise(Err::Syntax);
      if (rd16(arg + 2) != t) raise(Err::TypeMismatch);
      uint16_t formal = arith::var_ref(p);
      uint16_t copy = copy_array(t, arith::var_value(rd16(arg + 4)));
      save_value_word(formal, copy);
      p = text::skip_token(t, uint16_t(p + 1));
    } else if (is_simple_var(t)) {
      assign_formal(p, arg);
      p = text::skip_token(t, uint16_t(p + 1));
    } else {
      raise(Err::Syntax);
    }
    ++i;
    t = ds8(p);
    if (t == ')') {
      ++p;
      break;
    }
    if (t != tok::Comma) raise(Err::Syntax);
    ++p;
  }
  tp = p;
  if (i != count) raise(Err::BadParam);
  return p;
}

// The header of a routine: ':', comments, line ends, `local` and `dim`
// statements before the body. Returns the body's first statement; line is
// set to the first token of the body's line when the body begins that line
// (at most after its label; at_line: p itself is a line's first token), to
// 0 when the body begins in the middle of a line.
uint16_t run_header(uint16_t p, uint16_t& line, bool at_line) {
  line = at_line ? p : 0;
  for (;;) {
    tp = p;
    uint8_t t = ds8(p);
    if (t == tok::Colon) {
      ++p;
      line = 0;
      continue;
    }
    if (t == tok::Rem) {
      p = text::skip_token(t, uint16_t(p + 1));
      line = 0;
      continue;
    }
    if (t == tok::CR) {
      if (ds16(uint16_t(p + 1)) == 0) raise(Err::BadParam);
      p = uint16_t(p + 6);
      line = p;
      if (ds8(p) == tok::Label) p = text::skip_token(tok::Label, uint16_t(p + 1));
      continue;
    }
    if (t == tok::Local || t == tok::Dim) line = 0;
    if (t == tok::Local) {
      tp = uint16_t(p + 1);
      for (;;) {
        uint16_t pos = tp;
        uint8_t v = ds8(pos);
        if (!is_simple_var(v)) raise(Err::Syntax);
        uint16_t ref = arith::var_ref(pos);
        if (address_count(ref) != 0) raise(Err::CannotLocal);
        tp = text::skip_token(v, uint16_t(pos + 1));
        if (ds8(tp) == tok::Equal) {
          ++tp;
          arith::eval();
        } else {
          arith::set_zero(arith::push());
        }
        assign_formal(pos, arith::top_addr());
        arith::drop();
        if (ds8(tp) != tok::Comma) break;
        ++tp;
      }
      p = tp;
      continue;
    }
    if (t == tok::Dim) {
      tp = uint16_t(p + 1);
      for (;;) {
        uint8_t v = ds8(tp);
        if (!arith::is_array_token(v)) raise(Err::Syntax);
        save_value_word(arith::var_ref(tp), 0);
        arith::dim_array();
        if (ds8(tp) != tok::Comma) break;
        ++tp;
      }
      p = tp;
      continue;
    }
    return p;
  }
}

// Undoes the records of the innermost call down to its frame start.
void undo_records() {
  for (;;) {
    uint16_t kind = lss_pop();
    switch (kind) {
      case 0:
        return;
      case kSavedShort: {
        uint16_t place = lss_pop_word();
        uint16_t h = lss_pop();
        uint16_t m = h ? lss_pop() : 0;
        if (arith::len_of(h) > 1) raise(Err::StackBad);
        wr16(tab_lin(place), h ? uint16_t(m | (h & 0x8000)) : 0);
        break;
      }
      case kSavedLong:
      case kSavedXLong: {
        uint16_t para = lss_pop_word();
        lss_pop_number(arith::para_lin(para));
        break;
      }
      case kSavedWord: {
        uint16_t off = lss_pop_word();
        wr16(tab_lin(off), lss_pop_word());
        break;
      }
      case kSavedAddress: {
        uint16_t formal = lss_pop_word();
        arith::set_var_value(formal, lss_pop_word());
        uint16_t actual = lss_pop_word();
        add_address_count(actual, -1);
        break;
      }
      default:
        raise(Err::StackBad);
    }
  }
}

}  // namespace

// The common part of gosub and fn: tp after the call token. Leaves tp at
// the body's first statement with the frame pushed.
void routine_call(bool fn) {
  int depth = g_stacks.ctl_depth;
  if (depth >= kCtlFrames) raise(Err::Control);
  uint16_t top_at_call = arith::g_top;
  bool line_target = ds8(tp) == tok::Short || ds8(tp) == tok::LineRef;
  uint16_t target = call_target(fn);
  lss_push(0);
  uint16_t arg_base = 0;
  int count = 0;
  bool has_list = ds8(tp) == '(';
  if (has_list) {
    ++tp;
    if (ds8(tp) == ')') {
      ++tp;
    } else {
      arg_base = arith::g_top;
      for (;;) {
        push_argument();
        ++count;
        uint8_t t = ds8(tp++);
        if (t == ')') break;
        if (t != tok::Comma) raise(Err::Syntax);
      }
    }
  }
  uint16_t ret = tp;
  // From here on the text pointer walks the routine's text, so that errors
  // of the formal list and the header name the routine's line.
  uint16_t p = target;
  tp = p;
  if (!has_list) {
    if (ds8(p) == '(') raise(Err::BadParam);
  } else {
    if (ds8(p) != '(') raise(Err::BadParam);
    if (count == 0 && ds8(uint16_t(p + 1)) != ')') raise(Err::BadParam);
    p = bind_formals(p, count);
    for (int i = 0; i < count; ++i) arith::drop();
  }
  g_stacks.ctl_depth = uint8_t(depth + 1);
  g_frame_is_fn[depth] = fn;
  CtlFrame f{ret, 0, arg_base, uint16_t(fn ? top_at_call - kEntryBytes : top_at_call),
             arith::g_vs.array_end, {0, 0}};
  write_ctl(depth, f);
  uint16_t line;
  p = run_header(p, line, line_target && p == target);
  f.save_level = g_lss;
  write_ctl(depth, f);
  // The body starts with the line-start steps: at the start of a line they
  // include its label skip and the trace step; a body that begins in the
  // middle of a line is not traced at its entry.
  if (line != 0) {
    tp = line;
    line_start();
  } else {
    tp = p;
    if (g_front_end) host::display_poll();
  }
}

namespace {

// The return of the innermost call; with_value: a value expression follows
// at tp (already after "(" for `return(`, after "=" for the `=` statement).
void do_return(bool with_value, bool paren) {
  int depth = g_stacks.ctl_depth;
  if (depth == 0) raise(Err::NoGosub);
  CtlFrame f = read_ctl(depth - 1);
  if (f.save_level != g_lss) raise(Err::StackBad);
  if (with_value) {
    if (paren)
      arith::eval_paren();
    else
      arith::eval();
  }
  undo_records();
  if (arith::g_top != f.expect_top) raise(Err::NoReturnValue);
  arith::g_vs.array_end = f.array_end;
  g_stacks.ctl_depth = uint8_t(depth - 1);
  if (g_frame_is_fn[depth - 1]) {
    g_fn_return = f.ret;
    tp = kReturnSentinel;  // leaves the function's dispatch loop
    return;
  }
  tp = f.ret;
}

}  // namespace


void routines_reset() {
  g_lss = 0;
  g_fn_depth = 0;
}

void stmt_gosub() { routine_call(false); }

void stmt_return() {
  if (ds8(tp) == '(') {
    ++tp;
    do_return(true, true);
    return;
  }
  do_return(false, false);
}

void stmt_equals() { do_return(true, false); }

void stmt_def() {
  if (tp < kProgArea) raise(Err::Syntax);
  next_statement();
}

}  // namespace tv::exec

namespace tv::exec {

// `fn` in an expression: the body runs in a dispatch loop of its own, and
// the function's value is left on the calculation stack.
void user_function_call() {
  using namespace tv::arith;
  routine_call(true);
  struct Depth {
    Depth() { ++g_fn_depth; }
    ~Depth() { --g_fn_depth; }
  } depth;
  dispatch();
  tp = g_fn_return;
}

}  // namespace tv::exec
