// Statements of data files, file arrays and DOS services: each raises the syntax error until its
// subsystem defines it (delete the line here when it does).
#include "core/error.h"
#include "exec/handlers.h"

namespace tv::exec {

void stmt_open() { raise(Err::Syntax); }
void stmt_close() { raise(Err::Syntax); }
void stmt_set() { raise(Err::Syntax); }
void stmt_kill() { raise(Err::Syntax); }
void stmt_freeze() { raise(Err::Syntax); }
void stmt_melt() { raise(Err::Syntax); }
void stmt_file1_paren() { raise(Err::Syntax); }
void stmt_file1() { raise(Err::Syntax); }
void stmt_file2_paren() { raise(Err::Syntax); }
void stmt_file2() { raise(Err::Syntax); }
void stmt_file3_paren() { raise(Err::Syntax); }
void stmt_file3() { raise(Err::Syntax); }
void stmt_rename() { raise(Err::Syntax); }
void stmt_help() { raise(Err::Syntax); }
void stmt_doscmd() { raise(Err::Syntax); }

}  // namespace tv::exec
