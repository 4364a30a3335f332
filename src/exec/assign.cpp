// Assignment: to a variable or array element, with an operator (a += 1),
// and to a part of a variable (mid(, member(, coeff( on the left of "=").
#include <cstring>

#include "core/tokens.h"
#include "arith/eval.h"
#include "arith/poly.h"
#include "arith/values.h"
#include "arith/vars.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "funcs/dispatch.h"

namespace tv::arith {

namespace {
// Two-operand operators that may stand before "=" (a op= x).
constexpr bool is_compound(uint8_t t) {
  switch (t) {
    case 0xDD: case 0xDE: case 0xE5: case 0xE6: case 0xE7:
    case 0xE8: case 0xE9: case 0xEF: case 0xBE: case 0xC5:
      return true;
    default:
      return false;
  }
}
}  // namespace

void store_target(Addr v) {
  using exec::tp;
  if (at_ema(tp)) {
    tp = uint16_t(tp + 2);
    store_ema(v);
    return;
  }
  store_place(variable_place(), v);
}

Place assign_at_tp() {
  using exec::tp;
  Place p = variable_place();
  uint8_t t = ds8(tp);
  if (t == 0xD1) {
    ++tp;
    eval();
  } else if (is_compound(t) && ds8(uint16_t(tp + 1)) == 0xD1) {
    tp = uint16_t(tp + 2);
    push_place(p);
    eval();
    apply_operator(t);
  } else {
    raise(Err::Syntax);
  }
  store_place(p, top_addr());
  drop();
  return p;
}

}  // namespace tv::arith

namespace tv::exec {

using namespace tv::arith;

namespace {


void expect(uint8_t t) {
  if (ds8(tp) != t) raise(Err::Syntax);
  ++tp;
}

// The target of a part assignment: a long or extra-long variable or array
// element. cap: the words it may hold.
Place part_target(uint16_t& cap) {
  uint8_t t = ds8(tp);
  if (t < kLongVar || t > kXLongArray) raise(Err::BadParam);
  Place p = variable_place();
  cap = p.kind == Kind::Long ? g_set.word : uint16_t(kMaxWords);
  return p;
}

// The target, "," and the index k (at least 1 when positive) of mid( and
// member(.
Place part_target_and_index(uint16_t& cap, uint16_t& k, bool positive) {
  Place p = part_target(cap);
  expect(tok::Comma);
  k = funcs::small_arg();
  if (positive && k == 0) raise(Err::BadParam);
  return p;
}

// The value of the right side of a part assignment, after ")" and "=".
Addr part_value() {
  expect(')');
  expect(tok::Equal);
  eval();
  return top_addr();
}

}  // namespace

namespace {

// The fast path reads the tokens of its statement through a pointer: a
// statement that starts below the remainder slot cannot reach the end of the
// data segment with the few tokens it looks at (three variable tokens of at
// most 257 bytes and a few more), so the offsets need no wrapping.
constexpr uint16_t kFastTextEnd = kRemSlot;

// A bound simple variable token at t: its entry, and the position after it.
inline bool bound_var_at(const uint8_t* t, uint16_t& ref, const uint8_t*& end) {
  if (!is_simple_var_token(t[0]) || t[2] >= kBoundLimit) return false;
  uint16_t be;  // the entry offset, high byte first, below the case flag
  std::memcpy(&be, t + 2, 2);
  ref = uint16_t(__builtin_bswap16(be) & 0x0FFF);
  end = t + 2 + t[1];
  return true;
}

// The value of the simple operand at t when it is an integer of at most
// three words: a short variable, a long or extra-long variable holding such
// an integer, a zero or one-word literal. end: the position after it. The
// value is what + and - read from the pushed operand.
inline bool small_operand(const uint8_t* t, const uint8_t*& end, int64_t& v) {
  uint16_t ref;
  if (!bound_var_at(t, ref, end)) {
    if (t[0] == 0xF1) {
      uint16_t w;
      std::memcpy(&w, t + 1, 2);
      v = w;
      end = t + 3;
      return true;
    }
    if (t[0] == 0xF0) {
      v = 0;
      end = t + 1;
      return true;
    }
    return false;
  }
  uint16_t w = entry_value(ref);
  if (t[0] == kShortVar) {
    v = (w & kSign) ? -int64_t(w & 0x7FFF) : int64_t(w);
    return true;
  }
  const uint8_t* a = g_mem + para_lin(w);
  uint16_t h;
  std::memcpy(&h, a, 2);
  if (!is_small_int(h)) return false;
  uint64_t m = small_magnitude(a, h);
  v = (h & kSign) ? -int64_t(m) : int64_t(m);
  return true;
}

// v = a + b and v = a - b for a bound simple variable v and two small
// operands (above) before the end of the expression: the sum is computed
// and stored by the storing rules without the stacks. The cases left out,
// and those in which the evaluator would find no room on the stacks, go the
// general way. False when the statement at tp is not of this form.
bool assign_small_sum() {
  uint16_t pos = tp, ref;
  if (pos >= kFastTextEnd) return false;
  const uint8_t* t0 = ds_ptr(pos);
  const uint8_t *p, *q, *r;
  int64_t x, y;
  if (!bound_var_at(t0, ref, p) || p[0] != 0xD1) return false;
  if (!small_operand(p + 1, q, x)) return false;
  uint8_t op = q[0];
  if (op != 0xDD && op != 0xDE) return false;
  if (!small_operand(q + 1, r, y) || !ends_expression(r[0])) return false;
  if (!op_stack_room(2) || int32_t(g_top) - 2 * int32_t(kEntryBytes) < int32_t(stack_lower_limit())) return false;
  tp = uint16_t(pos + (r - t0));
  int64_t s = op == 0xDD ? x + y : x - y;
  uint64_t m = s < 0 ? uint64_t(-s) : uint64_t(s);
  uint16_t value = entry_value(ref);
  if (t0[0] == kShortVar) {
    if (m >= 0x8000) raise(Err::TooLarge);
    uint16_t w = m == 0 ? 0 : uint16_t(m | (s < 0 ? kSign : 0));
    std::memcpy(g_mem + var_entry_lin(ref) + kVarValue, &w, 2);
    return true;
  }
  int n = words_of(m);
  if (t0[0] == kLongVar && n > g_set.word) raise(Err::TooLarge);
  put_small_int(g_mem + para_lin(value), m, s < 0, n);
  return true;
}

}  // namespace

void stmt_assign() {
  --tp;
  if (assign_small_sum()) return;
  assign_at_tp();
}

// mid(v, position [, length]) = s: the selected bytes of the string in v are
// overwritten by the first bytes of s; the length of v never changes.
void stmt_mid_assign() {
  uint16_t cap, k;
  Place p = part_target_and_index(cap, k, true);
  uint32_t n = 1;
  if (ds8(tp) == tok::Comma) {
    ++tp;
    if (ds8(tp) == 0xE5) {  // "*": to the end
      ++tp;
      n = 1088;
    } else {
      n = funcs::small_arg();
    }
  }
  Addr s = part_value();
  uint16_t hs = hdr(s), hv = hdr(p.addr);
  if (type_of(hs) != kString || type_of(hv) != kString) raise(Err::BadParam);
  uint32_t bs = string_bytes(hs);
  uint32_t bv = string_bytes(hv);
  uint32_t avail = k <= bv ? bv - k + 1 : 0;
  uint32_t count = n < avail ? n : avail;
  if (bs < count) count = bs;
  mem_move(p.addr + 2 + (k - 1u), s + 2, count);
  drop();
}

// member(v, k) = x: element k (from 1) of the packed value in v replaced by
// x; zero elements are appended first when k is beyond the count.
void stmt_member_assign() {
  uint16_t cap, k;
  Place p = part_target_and_index(cap, k, true);
  Addr x = part_value();
  Addr v = p.addr;
  if (type_of(hdr(v)) != kPacked) raise(Err::BadParam);
  reserve_scratch(1);
  Addr out = below_top(1);
  uint32_t count = rd16(v + 2);
  uint32_t total = count > k ? count : k;
  uint32_t words = 1;  // the count word
  Addr e = v + 4;
  Addr w = out + 4;
  for (uint32_t i = 1; i <= total; ++i) {
    Addr src = i == k ? x : i <= count ? e : 0;
    uint32_t size = src ? uint32_t(size_of(src)) : 1;
    words += size;
    if (words > uint32_t(kMaxWords)) raise(Err::TooLarge);
    if (src) {
      copy_number(w, src);
    } else {
      wr16(w, 0);
    }
    w += 2 * size;
    if (i <= count) e = next_of(e);
  }
  if (words > cap) raise(Err::TooLarge);
  wr16(out, uint16_t(kPacked | words));
  wr16(out + 2, uint16_t(total));
  copy_number(v, out);
  drop();
}

// coeff(v, k) = x: the coefficient of degree k of the polynomial in v.
void stmt_coeff_assign() {
  uint16_t cap, k;
  Place p = part_target_and_index(cap, k, false);
  part_value();
  coeff_assign(p, cap, k);
}

}  // namespace tv::exec
