// Functions of graphics: each raises the syntax error until its
// subsystem defines it (delete the line here when it does).
#include "core/error.h"
#include "funcs/dispatch.h"

namespace tv::funcs {

void fn_dot() { raise(Err::Syntax); }
void fn_mapx() { raise(Err::Syntax); }
void fn_mapy() { raise(Err::Syntax); }
void fn_gposx() { raise(Err::Syntax); }
void fn_gposy() { raise(Err::Syntax); }
void fn_get() { raise(Err::Syntax); }

}  // namespace tv::funcs
