// Statement handlers of exec/ itself. Each is entered with the text pointer
// after its first token (after the prefix and code for the two prefixed
// families). The statements of other folders are declared in their own
// headers.
#pragma once

#include <cstdint>

namespace tv::exec {

// Statements in the form of a dispatch-table entry (exec.h, Step): entered
// with the position after the first token, returning the position at which
// execution goes on.
uint16_t stmt_assign(uint16_t after);
uint16_t stmt_next(uint16_t after);
uint16_t stmt_if(uint16_t after);
uint16_t stmt_elseif_if(uint16_t after);
uint16_t stmt_then(uint16_t after);
uint16_t stmt_else(uint16_t after);
uint16_t stmt_elseif(uint16_t after);
uint16_t stmt_while(uint16_t after);
uint16_t stmt_wend(uint16_t after);
uint16_t stmt_until(uint16_t after);

// The other statements, entered with the text pointer after the first token.
void stmt_goto();
void stmt_gosub();
void stmt_for();
void stmt_repeat();
void stmt_cancel();
void stmt_return();
void stmt_stop();
void stmt_rem();
void stmt_print();
void stmt_lprint();
void stmt_read();
void stmt_data();
void stmt_restore();
void stmt_word();
void stmt_inc();
void stmt_dec();
void stmt_block();
void stmt_dim();
void stmt_swap();
void stmt_reduce();
void stmt_input();
void stmt_clr();
void stmt_point();
void stmt_erase();
void stmt_nop();
void stmt_strinput();
void stmt_neg();
void stmt_jump();
void stmt_loop();
void stmt_endloop();
void stmt_eval();
void stmt_eval_return();
void stmt_end();
void stmt_run();
void stmt_system();
void stmt_tron();
void stmt_troff();
void stmt_cont();
void stmt_copy();
void stmt_mid_assign();
void stmt_member_assign();
void stmt_coeff_assign();
void stmt_on();
void stmt_school();
void stmt_def();
void stmt_equals();

}  // namespace tv::exec
