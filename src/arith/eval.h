// The expression evaluator: an operator-precedence parser over the token
// text at the text pointer (tp, core/state.h). Operands go onto the calculation
// stack, operators onto the operator stack, a byte stack in the fixed data
// area; an operator is applied while the token t being read satisfies
// (t - 6) < the operator-stack top. Evaluation allocates nothing.
#pragma once

#include <cstdint>

#include "arith/arith.h"
#include "arith/vars.h"
#include "core/state.h"
#include "core/machine.h"
#include "core/error.h"
#include "core/tokens.h"

namespace tv::arith {

// Operator stack: its base byte and 109 entries above it.
inline constexpr uint16_t kOpStack = 0x0C00;
inline constexpr uint16_t kOpStackBytes = 110;
// Markers on the operator stack.
inline constexpr uint8_t kPlainMarker = 0, kParenMarker = 1;
inline constexpr uint8_t kUnaryMinus = 0xDC;

// Tokens that continue an expression as an operator.
// Codes 0xD0 to 0xEF are the operator range of table B.
constexpr bool is_operator(uint8_t t) { return t == tok::Or || t == tok::And || (t >= 0xD0 && t <= tok::Caret); }
// A token after an operand at which the operand loop ends the expression:
// no operator and no token from 0xF0 up. The fraction point and the
// imaginary suffix, which may continue a literal, are left out too, so that
// the fast paths built on this never see a literal suffix.
constexpr bool ends_expression_rule(uint8_t t) {
  return !is_operator(t) && t < tok::Zero && t != tok::Period && t != tok::ImagUnit;
}
struct TokenSet {
  bool has[256];
};
constexpr TokenSet make_expression_ends() {
  TokenSet s{};
  for (int t = 0; t < 256; ++t) s.has[t] = ends_expression_rule(uint8_t(t));
  return s;
}
inline constexpr TokenSet kExpressionEnds = make_expression_ends();
inline bool ends_expression(uint8_t t) { return kExpressionEnds.has[t]; }

// Operator stack pointer: the offset of the next free byte above the base.
inline constexpr uint16_t& g_osp = g_state.osp;
// Room for k more bytes on the operator stack: a fast path that does not
// use the stack takes only cases in which the operand loop would have had it.
inline bool op_stack_room(unsigned k) { return g_osp + k <= kOpStackBytes; }

// Empties the operator stack (run-state reset).
void eval_reset();

// Evaluates one expression from tp and pushes its value; tp is left on the
// first token that cannot continue it.
void eval();
// After an opening parenthesis: evaluates an expression that must end with
// ")", pushes its value and steps past the ")".
void eval_paren();
// Evaluates an expression and pops it: false exactly when it is zero.
bool eval_condition();

// A condition x op y with small integer operands (vars.h) and one
// comparison operator, before the end of the expression, at pos: its
// truth, taken without the stacks where the general way would have had
// room on them, and end the position after it. False, with nothing done,
// for any other condition (the fast part of eval_condition).
[[gnu::always_inline]] inline bool small_comparison(uint16_t pos, uint16_t& end, bool& truth) {
  if (pos >= kFastTextEnd) return false;
  const uint8_t* t0 = ds_ptr(pos);
  const uint8_t *q, *r;
  int64_t x, y;
  if (!small_operand(t0, q, x)) return false;
  // The comparison tokens = > >= < <= <> are 0xD1 to 0xD6; their low three
  // bits are the mask of the order codes 1 (equal), 2 (greater), 4 (less)
  // for which they hold.
  static_assert(tok::Equal == 0xD1 && tok::Greater == 0xD2 && tok::GreaterEq == 0xD3 && tok::Less == 0xD4 &&
                tok::LessEq == 0xD5 && tok::NotEqual == 0xD6);
  const unsigned mask = unsigned(q[0]) - 0xD0u;
  if (mask - 1u > 5u) return false;
  if (!small_operand(q + 1, r, y) || !ends_expression(r[0])) return false;
  if (!op_stack_room(2) || int32_t(g_top) - 2 * int32_t(kEntryBytes) < int32_t(stack_lower_limit())) return false;
  const unsigned code = unsigned(x == y) | unsigned(x > y) << 1 | unsigned(x < y) << 2;
  truth = (code & mask) != 0;
  end = uint16_t(pos + (r - t0));
  return true;
}
// The small-integer form of an expression closed by ")" (tp after the
// opening parenthesis); the value stays on the stack.
Small eval_small_arg();
// The same with a sign: a one-word integer below 32768 gives its magnitude
// with bit 15 set when negative; anything else sets the flag.
Small eval_signed_small_arg();
// The signed small-integer form of the top value (not popped).
Small signed_small(Addr a);

// Pushes one operand read at tp (a literal, variable, string, parenthesised
// expression, function call ...), with a unary minus recorded on the
// operator stack as the evaluator does.
void read_operand();

// Applies a two-operand operator token (0xBE, 0xC5, 0xD0 to 0xEF) to the top
// two entries, as the evaluator does.
void apply_operator(uint8_t op);

// Two-operand operators that may stand before "=" (a op= x).
constexpr bool is_compound(uint8_t t) {
  switch (t) {
    case tok::Plus: case tok::Minus: case tok::Times: case tok::Divide: case tok::Mod:
    case tok::IntDiv: case tok::RatDiv: case tok::Caret: case tok::Or: case tok::And:
      return true;
    default:
      return false;
  }
}

// The right side of an assignment, tp at "=" or at "op =": pushes x for
// "= x", and for "op = x" the current value (push_current) op x; anything
// else is the syntax error.
template <class PushCurrent>
void eval_assigned_value(PushCurrent push_current) {
  uint8_t t = ds8(tp);
  if (t == tok::Equal) {
    ++tp;
    eval();
  } else if (is_compound(t) && ds8(uint16_t(tp + 1)) == tok::Equal) {
    tp = uint16_t(tp + 2);
    push_current();
    eval();
    apply_operator(t);
  } else {
    raise(Err::Syntax);
  }
}

// Comparison of the top two entries: pops both and pushes 1 or 0.
void op_equal();      // =
void op_not_equal();  // <>
// Ordering with the mask of the operator's low three bits: > 2, >= 3, < 4, <= 5.
void op_order(int mask);


}  // namespace tv::arith
