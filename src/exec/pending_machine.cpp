// Statements of clock, environment, memory access and machine-code routines: each raises the syntax error until its
// subsystem defines it (delete the line here when it does).
#include "core/error.h"
#include "exec/handlers.h"

namespace tv::exec {

void stmt_call() { raise(Err::Syntax); }
void stmt_bload() { raise(Err::Syntax); }
void stmt_out() { raise(Err::Syntax); }
void stmt_defseg() { raise(Err::Syntax); }
void stmt_poke() { raise(Err::Syntax); }
void stmt_pokew() { raise(Err::Syntax); }
void stmt_pokes() { raise(Err::Syntax); }

}  // namespace tv::exec
