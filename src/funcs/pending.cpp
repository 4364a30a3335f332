// Built-in functions not built yet: each raises the syntax error until its
// library lands (delete the line here and define the handler there).
#include "funcs/dispatch.h"
#include "core/error.h"

namespace tv::funcs {

void fn_eof() { raise(Err::Syntax); }
void fn_file1_paren() { raise(Err::Syntax); }
void fn_file2_paren() { raise(Err::Syntax); }
void fn_file3_paren() { raise(Err::Syntax); }
void fn_ema() { raise(Err::Syntax); }
void fn_get() { raise(Err::Syntax); }
void fn_dir_text() { raise(Err::Syntax); }
void fn_date_text() { raise(Err::Syntax); }
void fn_time_text() { raise(Err::Syntax); }
void fn_dot() { raise(Err::Syntax); }
void fn_inp() { raise(Err::Syntax); }
void fn_varptr() { raise(Err::Syntax); }
void fn_mapx() { raise(Err::Syntax); }
void fn_mapy() { raise(Err::Syntax); }
void fn_peek() { raise(Err::Syntax); }
void fn_peekw() { raise(Err::Syntax); }
void fn_gposx() { raise(Err::Syntax); }
void fn_gposy() { raise(Err::Syntax); }
void fn_exist() { raise(Err::Syntax); }
void fn_version() { raise(Err::Syntax); }
void fn_peeks() { raise(Err::Syntax); }
void fn_getenv() { raise(Err::Syntax); }
void fn_time1000() { raise(Err::Syntax); }
void fn_sys() { raise(Err::Syntax); }

}  // namespace tv::funcs
