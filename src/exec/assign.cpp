// Assignment: to a variable or array element, with an operator (a += 1),
// and to a part of a variable (mid(, member(, coeff( on the left of "=").
#include <cstring>

#include "core/tokens.h"
#include "arith/eval.h"
#include "arith/poly.h"
#include "arith/vars.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "exec/values.h"
#include "funcs/dispatch.h"

namespace tv::exec {

using namespace tv::arith;

void store_target(Addr v) {
  using exec::tp;
  if (ema::at_element(tp)) {
    tp = uint16_t(tp + 2);
    ema::store_element(v);
    return;
  }
  store_place(variable_place(), v);
}

Place assign_at_tp() {
  using exec::tp;
  Place p = variable_place();
  eval_assigned_value([&] { push_place(p); });
  store_place(p, top_addr());
  drop();
  return p;
}

}  // namespace tv::exec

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

// "数値が大き過ぎます" with the text pointer at p.
[[noreturn, gnu::noinline, gnu::cold]] void too_large_at(uint16_t p) {
  tp = p;
  raise(Err::TooLarge);
}

// v = a, v = a + b, v = a - b and v = a * b for a target v that is a bound
// simple variable or an element a(i) of a one-dimensional array (vars.h)
// and small operands, before the end of the expression: the value is
// computed and stored by the storing rules without the stacks. The cases left out (a
// product beyond 63 bits among them), and those in which the general way
// would find no room on the stacks, go the general way. False, with
// nothing changed, when the statement at pos is not of this form; else
// end is the position after it (the text pointer is stored only for an
// error).
[[gnu::always_inline]] inline bool assign_small(uint16_t pos, uint16_t& end) {
  if (pos >= kFastTextEnd) return false;
  const uint8_t* t0 = ds_ptr(pos);
  const uint8_t *p, *q, *r;
  const uint8_t kind = t0[0];
  uint8_t* dst;  // the value word of a short target, the Number of a long one
  if (is_array_token(kind)) {
    uint32_t lin;
    if (!element_at(t0, p, lin)) return false;
    dst = g_mem + lin;
  } else {
    uint16_t b = ref_bits(t0);
    if (!is_simple_var_token(kind) || b >= kBoundBits) return false;
    uint8_t* e = entry_value_ptr(b & 0x0FFF);
    dst = kind == kShortVar ? e : g_mem + para_lin(ld16(e));
    p = after_name(t0);
  }
  int64_t v, y;
  if (p[0] != tok::Equal || !small_operand(p + 1, q, v)) return false;
  const uint8_t op = q[0];
  if (ends_expression(op)) {
    r = q;
  } else if (op == tok::Plus || op == tok::Minus) {
    if (!small_operand(q + 1, r, y) || !ends_expression(r[0])) return false;
    v = op == tok::Plus ? v + y : v - y;  // |v|, |y| < 2^48
  } else if (op == tok::Times) {
    if (!small_operand(q + 1, r, y) || !ends_expression(r[0])) return false;
    // |v|, |y| < 2^48: a product beyond 63 bits is left to the general way.
    if (__builtin_mul_overflow(v, y, &v)) return false;
  } else {
    return false;
  }
  if (!op_stack_room(2) || int32_t(g_top) - 2 * int32_t(kEntryBytes) < int32_t(stack_lower_limit())) return false;
  end = uint16_t(pos + (r - t0));
  const uint64_t m = v < 0 ? 0 - uint64_t(v) : uint64_t(v);  // -2^63 included
  if (kind <= kShortArray) {
    if (m >= 0x8000) too_large_at(end);
    uint16_t w = uint16_t(v < 0 ? m | kSign : m);
    std::memcpy(dst, &w, 2);
    return true;
  }
  int n = words_of(m);
  if ((kind == kLongVar || kind == kLongArray) && n > g_set.word) too_large_at(end);
  put_small_int(dst, m, v < 0, n);
  return true;
}

[[gnu::noinline]] uint16_t assign_general(uint16_t pos) {
  tp = pos;
  assign_at_tp();
  return tp;
}

}  // namespace

uint16_t stmt_assign(uint16_t after) {
  uint16_t pos = uint16_t(after - 1), end;
  if (assign_small(pos, end)) return end;
  return assign_general(pos);
}

// mid(v, position [, length]) = s: the selected bytes of the string in v are
// overwritten by the first bytes of s; the length of v never changes.
void stmt_mid_assign() {
  uint16_t cap, k;
  Place p = part_target_and_index(cap, k, true);
  uint32_t n = 1;
  if (ds8(tp) == tok::Comma) {
    ++tp;
    if (ds8(tp) == tok::Times) {  // "*": to the end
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
