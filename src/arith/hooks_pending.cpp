// Hooks of the value statements and the evaluator into work not built yet:
// each raises the syntax error until its owner replaces it (delete the line
// here and define the function in its own file).
#include "arith/eval.h"
#include "arith/values.h"

namespace tv::arith {

void clr_block() { raise(Err::Syntax); }
void clr_ema() { raise(Err::Syntax); }

}  // namespace tv::arith
