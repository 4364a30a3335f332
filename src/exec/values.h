// Pieces shared by the statements on values (assignment, print, input,
// read and data, the statements on variables) and the hooks through which
// they reach work of other subsystems.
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

// Writes a code page 932 text through the character writer.
void put_cp932(const char* utf8);

// ---------------------------------------------------------------------------
// Work of other subsystems that the value statements call. Each is defined
// in exec/hooks_pending.cpp as a placeholder that raises the syntax error
// until its subsystem defines it.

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

}  // namespace tv::arith
