// Work of other subsystems that the value statements call, not there yet:
// each raises the syntax error until its owner replaces it (delete the line
// here and define the function in its own file).
#include "arith/eval.h"
#include "exec/values.h"

namespace tv::arith {

void print_file_statement() { raise(Err::Syntax); }
void input_file_statement() { raise(Err::Syntax); }
void restore_file_statement() { raise(Err::Syntax); }
void input_redirect_statement() { raise(Err::Syntax); }
bool redirected_input_line() { return false; }
void clr_time() { raise(Err::Syntax); }
void clr_block() { raise(Err::Syntax); }
void clr_ema() { raise(Err::Syntax); }

}  // namespace tv::arith
