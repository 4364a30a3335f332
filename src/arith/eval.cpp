// The expression evaluator and the comparison operators.
#include "arith/eval.h"

#include <cstring>

#include "core/tokens.h"
#include "arith/kernels.h"
#include "arith/vars.h"
#include "core/error.h"

namespace tv::arith {



namespace {

inline uint8_t op_top() { return ds8(uint16_t(kOpStack + g_osp - 1)); }
inline void op_push(uint8_t op) {
  if (g_osp >= kOpStackBytes) raise(Err::CalcStackFull);  // nested too deeply
  ds8(uint16_t(kOpStack + g_osp), op);
  ++g_osp;
}
inline uint8_t op_pop() {
  if (g_osp == 0) raise(Err::Internal);
  --g_osp;
  return ds8(uint16_t(kOpStack + g_osp));
}

void op_undefined() { raise(Err::Syntax); }
void op_eq() { op_equal(); }
void op_ne() { op_not_equal(); }
void op_gt() { op_order(2); }
void op_ge() { op_order(3); }
void op_lt() { op_order(4); }
void op_le() { op_order(5); }

// Operators 0xD0 to 0xEF by their code.
using OpFn = void (*)();
constexpr OpFn kOps[32] = {
    op_undefined,  // D0
    op_eq,         // D1 =
    op_gt,         // D2 >
    op_ge,         // D3 >=
    op_lt,         // D4 <
    op_le,         // D5 <=
    op_ne,         // D6 <>
    op_undefined, op_undefined, op_undefined, op_undefined, op_undefined,  // D7-DB
    op_neg,        // DC unary minus
    op_add,        // DD +
    op_sub,        // DE -
    op_undefined,  // DF
    op_undefined, op_undefined, op_undefined, op_undefined, op_undefined,  // E0-E4
    op_mul,        // E5 *
    op_div,        // E6 /
    op_mod,        // E7 @ mod
    op_quot,       // E8 \ (integer quotient)
    op_rdiv,       // E9 //
    op_undefined, op_undefined, op_undefined, op_undefined, op_undefined,  // EA-EE
    op_pow,        // EF ^
};

// A numeric literal at tp (0xF0, 0xF1, 0xF2): pushes it, tp after it.
// A Number stored inline in the text at position at (its header holds the
// payload length only): pushed as a non-negative integer; returns the
// position after it. The tokenizer writes no leading zero words, but text
// it did not write (a damaged program file, poked text) may hold them, and
// the kernels take only normal forms: they are dropped.
uint16_t push_inline_number(uint16_t at) {
  const int n = len_of(ds16(at));
  if (n > kMaxWords) raise(Err::TooLarge);
  Addr a = push();
  mem_move(a, ds(at), 2u + 2u * uint32_t(n));
  int len = n;
  while (len > 0 && rd16(a + 2u * uint32_t(len)) == 0) --len;
  wr16(a, uint16_t(len));
  return uint16_t(at + 2 + 2 * n);
}

void push_literal() {
  uint8_t t = ds8(tp);
  if (t == tok::Zero) {
    wr16(push(), 0);
    ++tp;
  } else if (t == tok::Short) {
    Addr a = push();
    uint16_t w = ds16(uint16_t(tp + 1));
    if (w == 0) {
      wr16(a, 0);
    } else {
      wr16(a, 1);
      wr16(a + 2, w);
    }
    tp = uint16_t(tp + 3);
  } else {
    tp = push_inline_number(uint16_t(tp + 1));
  }
}

// A literal with its fraction and imaginary suffixes.
void number_operand() {
  push_literal();
  if (ds8(tp) == '.') {
    uint8_t f = ds8(uint16_t(tp + 1));
    if (f < tok::Zero || f > tok::LongLit) raise(Err::Syntax);
    ++tp;
    push_literal();
    op_fraction();
  }
  if (ds8(tp) == tok::ImagUnit) {
    ++tp;
    op_imaginary();
  }
}

// A string literal: the bytes up to the closing quote.
void string_operand() {
  uint16_t s = uint16_t(tp + 1);
  uint16_t e = s;
  while (ds8(e) != '"' && ds8(e) != 0x0D) ++e;
  uint32_t n = uint16_t(e - s);
  if (n > uint32_t(kMaxStringBytes)) raise(Err::TooLarge);
  Addr a = push();
  wr16(a, uint16_t(kString | ((n + 1) / 2) | ((n & 1) ? kSign : 0)));
  mem_move(a + 2, ds(s), n);
  if (n & 1) wr8(a + 2 + n, 0);
  tp = ds8(e) == '"' ? uint16_t(e + 1) : e;
}

// The polynomial variable _X: X, or X under the current modulus.
void poly_x_operand() {
  tp = uint16_t(tp + 2);
  Addr a = push();
  if (g_modulus) {
    wr16(a, uint16_t(kModPoly | 3));
    wr16(a + 2, g_modulus);
    wr16(a + 4, 0);
    wr16(a + 6, 1);
  } else {
    wr16(a, uint16_t(kPoly | 4));
    wr16(a + 2, 2);
    wr16(a + 4, 0);
    wr16(a + 6, 1);
    wr16(a + 8, 1);
  }
}

void imaginary_unit() {
  ++tp;
  Addr a = push();
  wr16(a, uint16_t(kComplex | 3));
  wr16(a + 2, 0);
  wr16(a + 4, 1);
  wr16(a + 6, 1);
}

// The operand loop and the precedence rule; the marker is left for the
// caller's end rule.
void run_operands() {
  for (;;) {
    read_operand();
    uint8_t t = ds8(tp);
    if (is_operator(t)) {
      if (t == kUnaryMinus) raise(Err::Syntax);  // never a token of the text
      while (uint8_t(t - 6) < op_top()) apply_operator(op_pop());
      op_push(t);
      ++tp;
      continue;
    }
    if (t >= tok::Zero) raise(Err::Syntax);
    return;
  }
}

void run(uint8_t marker) {
  op_push(marker);
  run_operands();
}

void unwind_to_marker() {
  for (;;) {
    uint8_t op = op_pop();
    if (op <= kParenMarker) return;
    apply_operator(op);
  }
}

}  // namespace

void eval_reset() { g_osp = 0; }

void apply_operator(uint8_t op) {
  if (op == tok::Or || op == tok::And) {
    Addr r = pop_right();
    Addr l = top_addr();
    bool a = hdr(l) != 0, b = hdr(r) != 0;
    set_small(l, op == tok::Or ? (a || b) : (a && b));
    return;
  }
  kOps[(op - 0xD0) & 31]();  // operator codes run from 0xD0
}

void read_operand() {
  for (;;) {
    uint8_t t = ds8(tp);
    switch (t) {
      case tok::Minus:  // unary minus: only after a marker, `or`, `and` or a comparison
        if (op_top() >= kUnaryMinus) raise(Err::Syntax);
        op_push(kUnaryMinus);
        ++tp;
        continue;
      case tok::Plus:  // unary plus
        ++tp;
        continue;
      case kShortVar: case kShortArray: case kLongVar:
      case kLongArray: case kXLongVar: case kXLongArray:
        push_variable();
        return;
      case tok::Zero: case tok::Short: case tok::LongLit:
        number_operand();
        return;
      case '"':
        string_operand();
        return;
      case '(':
        ++tp;
        eval_paren();
        return;
      case '_':
        poly_x_operand();
        return;
      case tok::ImagUnit:
        imaginary_unit();
        return;
      case tok::HexLiteral:  // hexadecimal literal: 0xBB 0xF2 and an inline Number
        tp = push_inline_number(uint16_t(tp + 2));
        return;
      case tok::Res:
        ++tp;
        copy_number(push(), rem_slot());
        return;
      case tok::Fn:
        ++tp;
        g_hooks.user_function();
        return;
      case tok::PrefixC:
        ++tp;
        g_hooks.function_first();
        return;
      case tok::PrefixD:
        ++tp;
        g_hooks.function_second();
        return;
      default:
        // The end of the line where an operand should be: an operand is missing.
        raise(t < 0x80 && t != 0x0D ? Err::BadParam : Err::Syntax);
    }
  }
}

namespace {

// An element a(i) of a one-dimensional array with a simple subscript at p
// (vars.h): its linear address; end after its ")".
inline bool array_element(uint16_t p, uint16_t& end, uint32_t& lin) {
  if (p >= kFastTextEnd) return false;
  const uint8_t* t = ds_ptr(p);
  const uint8_t* e;
  if (!element_at(t, e, lin)) return false;
  end = uint16_t(p + (e - t));
  return true;
}

// A simple operand at p: a bound simple variable, a zero or one-word
// numeric literal, or an array element as above. end: the position after
// it.
inline bool simple_operand(uint16_t p, uint16_t& end) {
  uint8_t t = ds8(p);
  uint16_t ref;
  if (t == tok::Short) {
    end = uint16_t(p + 3);
    return true;
  }
  if (t == tok::Zero) {
    end = uint16_t(p + 1);
    return true;
  }
  if (is_array_token(t)) {
    uint32_t lin;
    return array_element(p, end, lin);
  }
  if (!bound_simple_var(p, ref)) return false;
  end = after_var_token(p);
  return true;
}

// Pushes the simple operand at tp and steps past it, as read_operand does
// (an element's subscript is read as the general way reads it, without
// the stacks).
inline void push_simple_operand(uint16_t end) {
  uint8_t t = ds8(tp);
  if (t == tok::Zero || t == tok::Short) {
    push_literal();
    return;
  }
  if (is_array_token(t)) {
    uint32_t lin;
    array_element(tp, end, lin);
    tp = end;
    if (t != kShortArray) {
      copy_number(push(), lin);
      return;
    }
    uint16_t w;
    std::memcpy(&w, g_mem + lin, 2);
    uint8_t* a = g_mem + push();
    uint32_t n = w == 0 ? 0u : uint32_t(1 | (w & kSign)) | uint32_t(w & 0x7FFF) << 16;
    std::memcpy(a, &n, 4);
    return;
  }
  uint16_t ref = uint16_t((ds8(uint16_t(tp + 2)) & 0x0F) << 8 | ds8(uint16_t(tp + 3)));
  tp = end;
  push_simple_var(t, ref);
}

// The common short expressions: one simple operand, or two joined by one
// operator, before the end of the expression (for a parenthesised one, its
// ")"). The operand loop would push the marker, the operand(s) and the
// operator and apply the operator at the end with the marker alone left on
// the operator stack; with a single operator there is no precedence to
// decide, so the operands are pushed and the operator applied directly,
// with the marker and operator bytes written as the loop writes them and
// the marker in place while the operator runs (an error in direct mode may
// keep the stacks as they are). A longer expression that begins with a
// simple operand and an operator continues in the operand loop from its
// second operand. False, with nothing done, for any other expression.
template <bool Paren>
inline bool short_expression() {
  constexpr uint8_t marker = Paren ? kParenMarker : kPlainMarker;
  auto ends = [](uint8_t t) { return Paren ? t == ')' : ends_expression(t); };
  uint16_t q, r;
  if (!op_stack_room(2) || !simple_operand(tp, q)) return false;
  uint8_t t = ds8(q);
  if (ends(t)) {
    ds8(uint16_t(kOpStack + g_osp), marker);
    push_simple_operand(q);
    if (Paren) ++tp;
    return true;
  }
  if (!is_operator(t) || t == kUnaryMinus) return false;
  if (simple_operand(uint16_t(q + 1), r) && ends(ds8(r))) {
    ds16(uint16_t(kOpStack + g_osp), uint16_t(marker | t << 8));
    push_simple_operand(q);
    tp = uint16_t(q + 1);
    push_simple_operand(r);
    ++g_osp;
    apply_operator(t);
    --g_osp;
    if (Paren) ++tp;
    return true;
  }
  op_push(marker);
  push_simple_operand(q);
  op_push(t);
  tp = uint16_t(q + 1);
  run_operands();
  if (Paren && ds8(tp) != ')') raise(Err::Syntax);
  unwind_to_marker();
  if (Paren) ++tp;
  return true;
}

}  // namespace

void eval() {
  if (short_expression<false>()) return;
  run(kPlainMarker);
  unwind_to_marker();
}

void eval_paren() {
  if (short_expression<true>()) return;
  run(kParenMarker);
  if (ds8(tp) != ')') raise(Err::Syntax);
  unwind_to_marker();
  ++tp;
}

bool eval_condition() {
  bool truth;
  uint16_t end;
  if (small_comparison(tp, end, truth)) {
    tp = end;
    return truth;
  }
  eval();
  bool v = hdr(top_addr()) != 0;
  drop();
  return v;
}

Small eval_small_arg() {
  eval_paren();
  return small_int(top_addr());
}

Small signed_small(Addr a) {
  uint16_t h = hdr(a);
  if (h == 0) return {0, false};
  if ((h & ~kSign) != 1) return {0, true};
  uint16_t w = rd16(a + 2);
  if (w & kSign) return {0, true};
  return {uint16_t(w | (h & kSign)), false};
}

Small eval_signed_small_arg() {
  eval_paren();
  return signed_small(top_addr());
}

// ---------------------------------------------------------------------------
// Comparisons.

namespace {

bool same_words(Addr a, Addr b) {
  int n = size_of(a);
  if (size_of(b) != n) return false;
  for (int i = 0; i < n; ++i)
    if (rd16(a + 2u * uint32_t(i)) != rd16(b + 2u * uint32_t(i))) return false;
  return true;
}

inline bool is_number_type(uint16_t t) { return t == kInt || t == kReal || t == kRational || t == kComplex; }

// A rational as a real in the scratch entry s.
Addr rational_as_real(Addr q, Addr s) {
  copy_number(s, q);
  rational_to_real(s);
  return s;
}

bool equal(Addr l, Addr r);

// Counted sequences of Numbers (polynomial coefficients, packed elements)
// starting at a + 4 and b + 4, count in the first payload word.
bool equal_sequences(Addr a, Addr b) {
  int n = rd16(a + 2);
  if (rd16(b + 2) != n) return false;
  Addr x = a + 4, y = b + 4;
  for (int i = 0; i < n; ++i) {
    if (!equal(x, y)) return false;
    x = next_of(x);
    y = next_of(y);
  }
  return true;
}

bool equal(Addr l, Addr r) {
  uint16_t hl = hdr(l), hr = hdr(r);
  uint16_t tl = type_of(hl), tr = type_of(hr);
  if (tl == tr) {
    switch (tl) {
      case kInt: case kReal: case kRational: case kString: case kModPoly:
        return same_words(l, r);
      case kComplex:
        return equal(l + 2, r + 2) && equal(next_of(l + 2), next_of(r + 2));
      default:  // polynomial, packed
        return equal_sequences(l, r);
    }
  }
  if (is_number_type(tl) && is_number_type(tr)) {
    if (tl == kComplex || tr == kComplex) return false;
    if (tl == kRational || tr == kRational) {
      if (tl == kInt || tr == kInt) return false;
      reserve_scratch(2);
      Addr s = below_top(2);
      return tl == kRational ? same_words(rational_as_real(l, s), r) : same_words(l, rational_as_real(r, s));
    }
    return k_cmp(l, r) == kEqual;  // integer and real
  }
  // A polynomial of one coefficient against a number is its constant.
  if (tl == kPoly && is_number_type(tr)) return rd16(l + 2) == 1 && equal(l + 4, r);
  if (tr == kPoly && is_number_type(tl)) return rd16(r + 2) == 1 && equal(l, r + 4);
  if (tl == kModPoly && is_number_type(tr)) {
    if (hr == 0) return false;
    raise(Err::BadParam);
  }
  if (tr == kModPoly && is_number_type(tl)) {
    if (hl == 0) return false;
    raise(Err::BadParam);
  }
  raise(Err::BadParam);
}

// Integer or rational a/b against c/d by the products a d and c b.
int cross_compare(Addr l, Addr r) {
  reserve_scratch(3);
  Addr s1 = below_top(2), s2 = below_top(3);
  bool ql = type_of(hdr(l)) == kRational, qr = type_of(hdr(r)) == kRational;
  copy_number(s1, ql ? l + 2 : l);
  if (qr) k_mul(s1, next_of(r + 2));
  copy_number(s2, qr ? r + 2 : r);
  if (ql) k_mul(s2, next_of(l + 2));
  return k_cmp(s1, s2);
}

int ordering(Addr l, Addr r) {
  uint16_t hl = hdr(l), hr = hdr(r);
  uint16_t tl = type_of(hl), tr = type_of(hr);
  if (is_int_or_real(hl) && is_int_or_real(hr)) return k_cmp(l, r);
  if (tl == kString && tr == kString) {
    uint32_t nl = string_bytes(hl);
    uint32_t nr = string_bytes(hr);
    uint32_t n = nl < nr ? nl : nr;
    for (uint32_t i = 0; i < n; ++i) {
      uint8_t a = rd8(l + 2 + i), b = rd8(r + 2 + i);
      if (a != b) return a > b ? kGreater : kLess;
    }
    return nl == nr ? kEqual : nl > nr ? kGreater : kLess;
  }
  bool nl = tl == kInt || tl == kRational, nr = tr == kInt || tr == kRational;
  if (nl && nr) return cross_compare(l, r);
  if ((tl == kReal && tr == kRational) || (tl == kRational && tr == kReal)) {
    reserve_scratch(2);
    Addr s = below_top(2);
    return tl == kRational ? k_cmp(rational_as_real(l, s), r) : k_cmp(l, rational_as_real(r, s));
  }
  raise(Err::BadParam);
}

}  // namespace

void op_equal() {
  Addr r = pop_right();
  Addr l = top_addr();
  set_small(l, equal(l, r));
}

void op_not_equal() {
  Addr r = pop_right();
  Addr l = top_addr();
  set_small(l, !equal(l, r));
}

void op_order(int mask) {
  Addr r = pop_right();
  Addr l = top_addr();
  set_small(l, (ordering(l, r) & mask) != 0);
}

}  // namespace tv::arith
