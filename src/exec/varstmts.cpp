// Statements on variables and arrays as wholes (inc, dec, clr, neg, swap,
// reduce, dim, erase), the precision settings (word, point, school), and
// eval( with its internal return token.
#include "core/tokens.h"
#include "arith/eval.h"
#include "arith/kernels.h"
#include "arith/vars.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "exec/values.h"
#include "funcs/machine.h"
#include "files/files.h"
#include "text/text.h"

namespace tv::exec {

using namespace tv::arith;

namespace {


bool at_statement_end() {
  uint8_t t = ds8(tp);
  return t == tok::CR || t == tok::Colon || t == tok::Else;
}

Place place_at_tp() {
  if (!is_var_token(ds8(tp))) raise(Err::Syntax);
  return variable_place();
}

// Calls f for each place of a comma-separated list of variables.
template <class F>
void each_place(F f) {
  for (;;) {
    f(place_at_tp());
    if (ds8(tp) != tok::Comma) return;
    ++tp;
  }
}

void not_in_routine() {
  if (g_stacks.ctl_depth) raise(Err::Cannot);
}

// Adds 1 to or subtracts 1 from the integer at a.
void step_number(Addr a, bool up) {
  if (up) {
    k_add_word(a, 1);
  } else {
    negate(a);
    k_add_word(a, 1);
    negate(a);
  }
}

void step(Place p, bool up) {
  if (p.kind == Kind::Short) {
    uint16_t w = rd16(p.addr);
    bool neg = w & kSign;
    uint16_t m = w & 0x7FFF;
    if (up == !neg || w == 0) {
      // The magnitude grows (or 0 becomes +1 or -1).
      if (m == 0x7FFF) raise(Err::TooLarge);
      w = uint16_t((m + 1) | (w == 0 ? (up ? 0 : kSign) : (w & kSign)));
    } else {
      --m;
      w = m ? uint16_t(m | (w & kSign)) : 0;
    }
    wr16(p.addr, w);
    return;
  }
  uint16_t h = hdr(p.addr);
  if (type_of(h) != kInt) raise(Err::BadParam);
  int cap = p.kind == Kind::Long ? g_set.word : kMaxWords;
  if (len_of(h) < cap) {
    step_number(p.addr, up);  // at most one word more: it fits
    return;
  }
  Addr t = push();
  copy_number(t, p.addr);
  step_number(t, up);
  store_place(p, t);
  drop();
}

// The argument of word and point: "*" or "-*" for the largest value, or an
// expression whose value is a one-word integer lo to hi; a negative value or
// "-*" makes the statement quiet.
uint16_t setting_argument(uint16_t lo, uint16_t hi, bool& quiet) {
  quiet = false;
  if (ds8(tp) == tok::Times) {
    ++tp;
    return hi;
  }
  if (ds8(tp) == tok::Minus && ds8(uint16_t(tp + 1)) == tok::Times) {
    tp = uint16_t(tp + 2);
    quiet = true;
    return hi;
  }
  eval();
  Addr a = top_addr();
  uint16_t h = hdr(a);
  if ((h & ~kSign) != 1) raise(Err::BadParam);
  uint16_t v = rd16(a + 2);
  drop();
  if (v < lo || v > hi) raise(Err::BadParam);
  quiet = (h & kSign) != 0;
  return v;
}

// A change of P: in a direct-mode line the long variables are cleared; in a
// program none of them may hold a real.
void prepare_point_change() {
  if (g_direct_mode) {
    reallocate_variables();
  } else if (reals_stored()) {
    raise(Err::PointReals);
  }
}

}  // namespace

// inc and dec: each operand a variable, an array element or an `ema(`
// element.
void step_operands(bool up) {
  for (;;) {
    if (ema::at_element(tp)) {
      tp = uint16_t(tp + 2);
      ema::inc_element(up);
    } else {
      step(place_at_tp(), up);
    }
    if (ds8(tp) != tok::Comma) return;
    ++tp;
  }
}

void stmt_inc() { step_operands(true); }

void stmt_dec() { step_operands(false); }

void stmt_neg() {
  for (;;) {
    if (ds8(tp) == tok::Block) {
      ++tp;
      neg_block();
    } else if (ema::at_element(tp)) {
      tp = uint16_t(tp + 2);
      ema::neg_element();
    } else {
      Place p = place_at_tp();
      if (p.kind == Kind::Short) {
        uint16_t w = rd16(p.addr);
        if (w) wr16(p.addr, uint16_t(w ^ kSign));
      } else {
        negate(p.addr);
      }
    }
    if (ds8(tp) != tok::Comma) return;
    ++tp;
  }
}

void stmt_clr() {
  for (;;) {
    uint8_t t = ds8(tp);
    if (t == tok::PrefixC && ds8(uint16_t(tp + 1)) == tok::c::Time) {  // clr time
      tp = uint16_t(tp + 2);
      funcs::clr_time();
    } else if (t == tok::Block) {  // clr block
      ++tp;
      clr_block();
    } else if (t == tok::PrefixC && ds8(uint16_t(tp + 1)) == tok::c::Ema) {  // clr ema(
      tp = uint16_t(tp + 2);
      ema::clr_element();
    } else {
      Place p = place_at_tp();
      wr16(p.addr, 0);
    }
    if (ds8(tp) != tok::Comma) return;
    ++tp;
  }
}

void stmt_swap() {
  if (ds8(tp) == tok::Block) {
    ++tp;
    swap_block();
    return;
  }
  if (ema::at_element(tp)) {
    tp = uint16_t(tp + 2);
    ema::swap_elements();
    return;
  }
  uint8_t ta = ds8(tp);
  Place a = place_at_tp();
  if (ds8(tp) != tok::Comma) raise(Err::Syntax);
  ++tp;
  uint8_t tb = ds8(tp);
  Place b = place_at_tp();
  if (kind_of(ta) != kind_of(tb)) raise(Err::TypeMismatch);
  int words = 1;
  if (a.kind != Kind::Short) {
    int sa = size_of(a.addr), sb = size_of(b.addr);
    words = sa > sb ? sa : sb;
  }
  for (int i = 0; i < words; ++i) {
    uint32_t x = a.addr + 2u * uint32_t(i), y = b.addr + 2u * uint32_t(i);
    uint16_t w = rd16(x);
    wr16(x, rd16(y));
    wr16(y, w);
  }
}

// reduce a, b: a/b in lowest terms with b positive.
void stmt_reduce() {
  Place pa = place_at_tp();
  if (ds8(tp) != tok::Comma) raise(Err::Syntax);
  ++tp;
  Place pb = place_at_tp();
  push_place(pa);
  push_place(pb);
  Addr b = top_addr();
  Addr a = below_top(-1);
  if (type_of(hdr(a)) != kInt || type_of(hdr(b)) != kInt) raise(Err::BadParam);
  if (hdr(a) == 0) {
    set_small(b, 1);
  } else if (hdr(b) == 0) {
    set_small(a, 1);
  } else {
    k_gcd(a, b);
    k_divrem(a, work1());
    k_divrem(b, work1());
    if (hdr(b) & kSign) {
      negate(a);
      negate(b);
    }
  }
  store_place(pa, a);
  store_place(pb, b);
  drop();
  drop();
}

void stmt_dim() {
  not_in_routine();
  for (;;) {
    if (ema::at_element(tp)) {
      tp = uint16_t(tp + 2);
      ema::declare();
    } else {
      dim_array();
    }
    if (ds8(tp) != tok::Comma) return;
    ++tp;
  }
}

void stmt_erase() {
  not_in_routine();
  for (;;) {
    erase_array();
    if (ds8(tp) != tok::Comma) return;
    ++tp;
  }
}

void stmt_word() {
  not_in_routine();
  bool quiet;
  uint16_t w = setting_argument(2, g_layout.max_word, quiet);
  files::close_all();
  set_word(w);
  reallocate_variables();
  if (!quiet) word_report();
}

void stmt_point() {
  not_in_routine();
  bool quiet;
  uint16_t p = setting_argument(2, 539, quiet);
  if (p == g_set.point) return;
  files::close_all();
  prepare_point_change();
  set_point(p);
  if (!quiet) point_report();
}

// school [n]: school mode on (P = 5) without an argument or with a nonzero
// one; off (P = 4, W = 540) with 0. A change of P is treated as by point, a
// change of W clears the long variables as word does.
void stmt_school() {
  bool on = true;
  if (!at_statement_end()) on = eval_condition();
  uint16_t p = on ? 5 : 4;
  uint16_t w = on ? g_set.word : 540;
  if (p != g_set.point) prepare_point_change();
  bool new_word = w != g_set.word;
  set_school(on);
  if (new_word) reallocate_variables();
}

// eval( s ): the string's statements run in a calculation-stack entry of
// their own: the return position, the tokens, ":" and the internal return
// token 0xBD, then a carriage return and an end marker.
void stmt_eval() {
  eval_paren();
  Addr s = top_addr();
  uint16_t h = hdr(s);
  if (type_of(h) != kString) raise(Err::BadParam);
  uint32_t n = string_bytes(h);
  if (n == 0) {
    drop();
    return;
  }
  uint16_t e = uint16_t(s - kDataBase);
  uint16_t len = text::tokenize_text(s + 2, n, uint16_t(e + 2), kEntryBytes - 6, Err::BadParam);
  uint16_t end = uint16_t(e + 2 + len - 1);  // the carriage return
  ds8(end, tok::Colon);
  ds8(uint16_t(end + 1), tok::EvalReturn);
  ds8(uint16_t(end + 2), tok::CR);
  ds16(uint16_t(end + 3), 0);
  ds16(e, tp);
  bind_line(uint16_t(e + 2), uint16_t(end + 1));
  tp = uint16_t(e + 2);
}

void stmt_eval_return() {
  if (tp <= text::g_prog.end || tp > kRemSlot) raise(Err::Syntax);
  uint32_t k = (uint32_t(kRemSlot) - tp + kEntryBytes - 1) / kEntryBytes;
  uint16_t e = uint16_t(kRemSlot - k * kEntryBytes);
  uint16_t ret = ds16(e);
  if (e >= g_top) g_top = uint16_t(e + kEntryBytes);
  tp = ret;
}

}  // namespace tv::exec
