// Statements of array blocks, printer copies, expanded-memory arrays and program inspection: each raises the syntax error until its
// subsystem defines it (delete the line here when it does).
#include "core/error.h"
#include "exec/handlers.h"

namespace tv::exec {

void stmt_copy() { raise(Err::Syntax); }

}  // namespace tv::exec
