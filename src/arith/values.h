// Pieces shared by the statements on values (assignment, print, input,
// read and data, the statements on variables; in exec/) and the work of
// other subsystems they call.
#pragma once

#include <cstdint>

#include "arith/arith.h"
#include "arith/vars.h"
#include "core/error.h"

namespace tv::arith {

// Run-state reset of the evaluator and the data pointer: empty operator
// stack, data pointer at the program start.
void values_run_state_reset();

// The data pointer of read/data: position 0 stands for the program start.
void data_reset();


// The reports of `word` and `point` ("長変数のワード数は ..." and
// "小数部のワード数は ..."), each followed by a line end.
void word_report();
void point_report();


// ---------------------------------------------------------------------------
// Work of other subsystems that the value statements (exec/) call: each is
// defined by its subsystem (files/, ema/, exec/blocks.cpp), which may include
// this header as it lies below them; the calls run downward.

// `print #`, `input #` and `restore #` (data files), text pointer after `#`.
void print_file_statement();
void input_file_statement();
void restore_file_statement();
// `input =` (input redirected to a file), text pointer after `=`.
void input_redirect_statement();
// While input is redirected to a file: reads its next line into the input
// line buffer (with its length word) and returns true; `input` then takes
// the whole line as the answer. False when input is not redirected.
bool redirected_input_line();
// `clr time` (text pointer after `time`), `clr block` (after `block`) and
// `clr` of an `ema(` array (after `ema(`).
void clr_time();
void clr_block();
void clr_ema();
// `neg block` and `swap block` (text pointer after `block`), defined with the
// array block operations.
void neg_block();
void swap_block();
// An element of an expanded-memory array as the operand of inc or dec (up),
// neg, swap (both operands), dim (a declaration) and as the target of read
// and input (storing v); text pointer after the `ema(` token.
void inc_ema(bool up);
void neg_ema();
void swap_ema();
void dim_ema();
void store_ema(Addr v);
// The token at p starts an `ema(` element.
inline bool at_ema(uint16_t p) { return ds8(p) == 0x80 && ds8(uint16_t(p + 1)) == 0xF5; }
// A target of read and input at p: a variable or array element, or an
// `ema(` element.
inline bool is_store_target(uint16_t p) { return is_var_token(ds8(p)) || at_ema(p); }
// Stores v into the target at the text pointer by its storing rules; the
// text pointer after it.
void store_target(Addr v);

}  // namespace tv::arith
