// Statements not built yet: each raises the syntax error until it lands.
#include "exec/handlers.h"
#include "exec/exec.h"
#include "startup/error.h"
#include "startup/startup.h"

namespace tv::exec {

void stmt_gosub() { raise(Err::Syntax); }
void stmt_return() { raise(Err::Syntax); }
void stmt_stop() { raise(Err::Syntax); }
void stmt_block() { raise(Err::Syntax); }
void stmt_call() { raise(Err::Syntax); }
void stmt_view() { raise(Err::Syntax); }
void stmt_window() { raise(Err::Syntax); }
void stmt_screen() { raise(Err::Syntax); }
void stmt_line() { raise(Err::Syntax); }
void stmt_pset() { raise(Err::Syntax); }
void stmt_circle() { raise(Err::Syntax); }
void stmt_paint() { raise(Err::Syntax); }
void stmt_list() { raise(Err::Syntax); }
void stmt_llist() { raise(Err::Syntax); }
void stmt_run() { raise(Err::Syntax); }
void stmt_delete() { raise(Err::Syntax); }
void stmt_renum() { raise(Err::Syntax); }
void stmt_save() { raise(Err::Syntax); }
void stmt_load() { raise(Err::Syntax); }
void stmt_asave() { raise(Err::Syntax); }
void stmt_dir() { raise(Err::Syntax); }
void stmt_vxref() { raise(Err::Syntax); }
void stmt_lvxref() { raise(Err::Syntax); }
void stmt_vlist() { raise(Err::Syntax); }
void stmt_lvlist() { raise(Err::Syntax); }
void stmt_new() { raise(Err::Syntax); }
void stmt_vchg() { raise(Err::Syntax); }
void stmt_revive() { raise(Err::Syntax); }
void stmt_append() { raise(Err::Syntax); }
void stmt_open() { raise(Err::Syntax); }
void stmt_close() { raise(Err::Syntax); }
void stmt_set() { raise(Err::Syntax); }
void stmt_edit() { raise(Err::Syntax); }
void stmt_kill() { raise(Err::Syntax); }
void stmt_bload() { raise(Err::Syntax); }
void stmt_tron() { raise(Err::Syntax); }
void stmt_troff() { raise(Err::Syntax); }
void stmt_cont() { raise(Err::Syntax); }
void stmt_copy() { raise(Err::Syntax); }
void stmt_freeze() { raise(Err::Syntax); }
void stmt_xref() { raise(Err::Syntax); }
void stmt_lxref() { raise(Err::Syntax); }
void stmt_ldir() { raise(Err::Syntax); }
void stmt_melt() { raise(Err::Syntax); }
void stmt_free() { raise(Err::Syntax); }
void stmt_auto() { raise(Err::Syntax); }
void stmt_useema() { raise(Err::Syntax); }
void stmt_emaword() { raise(Err::Syntax); }
void stmt_put() { raise(Err::Syntax); }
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
void stmt_on() { raise(Err::Syntax); }
void stmt_pokes() { raise(Err::Syntax); }
void stmt_rename() { raise(Err::Syntax); }
void stmt_help() { raise(Err::Syntax); }
void stmt_doscmd() { raise(Err::Syntax); }
void stmt_def() { raise(Err::Syntax); }
void stmt_equals() { raise(Err::Syntax); }

}  // namespace tv::exec

namespace tv::exec {
void stop_program() { raise(Err::Syntax); }
}  // namespace tv::exec

namespace tv::exec {
void tracing_off() {}
void after_direct_line() {}
}  // namespace tv::exec
