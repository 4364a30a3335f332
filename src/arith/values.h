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

// Tokenizes n bytes of text at src as the body of a typed direct line (no
// line number, no label definition) into the data-segment area dst of room
// bytes. Returns the number of token bytes written, the carriage return
// included. too_long is raised when the tokens do not fit. The input line
// buffer and the line token buffer are used as work space.
uint16_t tokenize_text(Addr src, uint32_t n, uint16_t dst, uint32_t room, Err too_long);

// The reports of `word` and `point` ("長変数のワード数は ..." and
// "小数部のワード数は ..."), each followed by a line end.
void word_report();
void point_report();

// The items of a print statement (text pointer after `print`) written to
// the destinations of mask alone (gprint); the current mask is restored
// afterwards.
void print_items_to(uint8_t mask);

// Writes a code page 932 text through the character writer.
void put_cp932(const char* utf8);

// ---------------------------------------------------------------------------
// Hooks into later work. Each is defined in arith/hooks_pending.cpp as a
// placeholder that raises the syntax error until its owner builds it.

// `print #`, `input #` and `restore #` (data files), text pointer after `#`.
void print_file_statement();
void input_file_statement();
void restore_file_statement();
// The item list of a print statement at tp written to the destinations of
// mask, with the using settings reset for it; both are restored after it.
void print_items(uint8_t mask);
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
// The body of `coeff(` v `,` k `)` `=` x: x is on the top of the stack; the
// result goes to the place of v (at most cap words); x is dropped.
void coeff_assign(Place v, uint16_t cap, uint16_t k);

}  // namespace tv::arith
