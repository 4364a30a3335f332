// Statements of DOS services: each raises the syntax error until its
// subsystem defines it (delete the line here when it does).
#include "core/error.h"
#include "exec/handlers.h"

namespace tv::exec {

void stmt_freeze() { raise(Err::Syntax); }
void stmt_melt() { raise(Err::Syntax); }

}  // namespace tv::exec
