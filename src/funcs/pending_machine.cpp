// Functions of clock, environment, memory access and machine-code routines: each raises the syntax error until its
// subsystem defines it (delete the line here when it does).
#include "core/error.h"
#include "funcs/dispatch.h"

namespace tv::funcs {

void fn_dir_text() { raise(Err::Syntax); }
void fn_date_text() { raise(Err::Syntax); }
void fn_time_text() { raise(Err::Syntax); }
void fn_inp() { raise(Err::Syntax); }
void fn_varptr() { raise(Err::Syntax); }
void fn_peek() { raise(Err::Syntax); }
void fn_peekw() { raise(Err::Syntax); }
void fn_peeks() { raise(Err::Syntax); }
void fn_version() { raise(Err::Syntax); }
void fn_getenv() { raise(Err::Syntax); }
void fn_time1000() { raise(Err::Syntax); }
void fn_sys() { raise(Err::Syntax); }

}  // namespace tv::funcs
