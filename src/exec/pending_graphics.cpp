// Statements of graphics: each raises the syntax error until its
// subsystem defines it (delete the line here when it does).
#include "core/error.h"
#include "exec/handlers.h"

namespace tv::exec {

void stmt_view() { raise(Err::Syntax); }
void stmt_window() { raise(Err::Syntax); }
void stmt_screen() { raise(Err::Syntax); }
void stmt_line() { raise(Err::Syntax); }
void stmt_pset() { raise(Err::Syntax); }
void stmt_circle() { raise(Err::Syntax); }
void stmt_paint() { raise(Err::Syntax); }
void stmt_put() { raise(Err::Syntax); }
void stmt_get() { raise(Err::Syntax); }
void stmt_gsave() { raise(Err::Syntax); }
void stmt_gload() { raise(Err::Syntax); }
void stmt_gprint() { raise(Err::Syntax); }
void stmt_glocate() { raise(Err::Syntax); }
void stmt_gsize() { raise(Err::Syntax); }
void stmt_gcolor() { raise(Err::Syntax); }
void stmt_roll() { raise(Err::Syntax); }

}  // namespace tv::exec
