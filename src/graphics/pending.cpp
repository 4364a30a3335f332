// Graphics statements and functions still to be built: each raises the
// syntax error.
#include "core/error.h"
#include "funcs/dispatch.h"
#include "graphics/graphics.h"

namespace tv::graphics {

void stmt_put() { raise(Err::Syntax); }
void stmt_gsave() { raise(Err::Syntax); }
void stmt_gload() { raise(Err::Syntax); }
void stmt_gprint() { raise(Err::Syntax); }
void stmt_glocate() { raise(Err::Syntax); }
void stmt_gsize() { raise(Err::Syntax); }
void stmt_gcolor() { raise(Err::Syntax); }

}  // namespace tv::graphics

namespace tv::funcs {
void fn_gposx() { raise(Err::Syntax); }
void fn_gposy() { raise(Err::Syntax); }
void fn_get() { raise(Err::Syntax); }
}  // namespace tv::funcs
