// Statements not built yet: each raises the syntax error until it lands.
#include "exec/handlers.h"
#include "exec/exec.h"
#include "core/error.h"
#include "startup/startup.h"

namespace tv::exec {

// Placeholder handlers, all alike: each takes no arguments and does nothing but raise the syntax
// error, so a program that reaches one of these statements gets the same error as for malformed
// text. None of them reads or moves the text pointer, so it still stands after the first token
// when the error is raised. A linked program may hold just one definition of each name, so a stub
// has to go when the real handler is linked in.
void stmt_block() { raise(Err::Syntax); }
void stmt_call() { raise(Err::Syntax); }
void stmt_view() { raise(Err::Syntax); }
void stmt_window() { raise(Err::Syntax); }
void stmt_screen() { raise(Err::Syntax); }
void stmt_line() { raise(Err::Syntax); }
void stmt_pset() { raise(Err::Syntax); }
void stmt_circle() { raise(Err::Syntax); }
void stmt_paint() { raise(Err::Syntax); }
void stmt_vxref() { raise(Err::Syntax); }
void stmt_lvxref() { raise(Err::Syntax); }
void stmt_vlist() { raise(Err::Syntax); }
void stmt_lvlist() { raise(Err::Syntax); }
void stmt_open() { raise(Err::Syntax); }
void stmt_close() { raise(Err::Syntax); }
void stmt_set() { raise(Err::Syntax); }
void stmt_kill() { raise(Err::Syntax); }
void stmt_bload() { raise(Err::Syntax); }
// Like stmt_block, declared in handlers.h, so a changed parameter list here would define an
// overload and leave the declared handler undefined.
void stmt_copy() { raise(Err::Syntax); }
void stmt_freeze() { raise(Err::Syntax); }
void stmt_xref() { raise(Err::Syntax); }
void stmt_lxref() { raise(Err::Syntax); }
void stmt_melt() { raise(Err::Syntax); }
void stmt_useema() { raise(Err::Syntax); }
void stmt_emaword() { raise(Err::Syntax); }
void stmt_put() { raise(Err::Syntax); }
// The _paren and plain forms are separate handlers, so replacing one leaves the other raising the
// error.
void stmt_file1_paren() { raise(Err::Syntax); }
void stmt_file1() { raise(Err::Syntax); }
void stmt_file2_paren() { raise(Err::Syntax); }
void stmt_file2() { raise(Err::Syntax); }
void stmt_file3_paren() { raise(Err::Syntax); }
void stmt_file3() { raise(Err::Syntax); }
void stmt_ema_assign() { raise(Err::Syntax); }
void stmt_get() { raise(Err::Syntax); }
void stmt_out() { raise(Err::Syntax); }
void stmt_defseg() { raise(Err::Syntax); }
void stmt_poke() { raise(Err::Syntax); }
void stmt_pokew() { raise(Err::Syntax); }
void stmt_gsave() { raise(Err::Syntax); }
void stmt_gload() { raise(Err::Syntax); }
void stmt_gprint() { raise(Err::Syntax); }
void stmt_glocate() { raise(Err::Syntax); }
void stmt_gsize() { raise(Err::Syntax); }
void stmt_gcolor() { raise(Err::Syntax); }
void stmt_roll() { raise(Err::Syntax); }
void stmt_pokes() { raise(Err::Syntax); }
void stmt_rename() { raise(Err::Syntax); }
void stmt_help() { raise(Err::Syntax); }
void stmt_doscmd() { raise(Err::Syntax); }

}  // namespace tv::exec

namespace tv::exec {
}  // namespace tv::exec

namespace tv::exec {
}  // namespace tv::exec
