// Pieces shared by the statements on values (assignment, print, input,
// read and data, the statements on variables), all in exec/.
#pragma once

#include <cstdint>

#include "arith/arith.h"
#include "arith/vars.h"
#include "core/machine.h"
#include "ema/ema.h"

namespace tv::exec {

// Run-state reset of the evaluator and the data pointer: empty operator
// stack, data pointer at the program start.
void values_run_state_reset();

// The data pointer of read/data: position 0 stands for the program start.
void data_reset();

// The reports of `word` and `point` ("長変数のワード数は ..." and
// "小数部のワード数は ..."), each followed by a line end.
void word_report();
void point_report();

// The assignment whose variable or array element token is at tp:
// `= expression`, or a two-operand operator and "=" (a += 1); stores the
// value by the storing rules and returns the place. tp after the expression.
// The syntax error when neither follows the variable.
arith::Place assign_at_tp();

// A target of read and input at p: a variable or array element, or an
// `ema(` element.
inline bool is_store_target(uint16_t p) { return arith::is_var_token(ds8(p)) || ema::at_element(p); }
// Stores v into the target at the text pointer by its storing rules; the
// text pointer after it.
void store_target(arith::Addr v);

// `clr block`, `neg block` and `swap block` (text pointer after `block`),
// defined with the array block operations; an `ema(` designator goes to
// ema/.
void clr_block();
void neg_block();
void swap_block();

}  // namespace tv::exec
