// Functions of array blocks, printer copies, expanded-memory arrays and program inspection: each raises the syntax error until its
// subsystem defines it (delete the line here when it does).
#include "core/error.h"
#include "funcs/dispatch.h"

namespace tv::funcs {

void fn_ema() { raise(Err::Syntax); }

}  // namespace tv::funcs
