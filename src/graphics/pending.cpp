// Graphics statements and functions still to be built: each raises the
// syntax error.
#include "core/error.h"
#include "funcs/dispatch.h"
#include "graphics/graphics.h"

namespace tv::graphics {

void stmt_put() { raise(Err::Syntax); }
void stmt_gsave() { raise(Err::Syntax); }
void stmt_gload() { raise(Err::Syntax); }

}  // namespace tv::graphics

namespace tv::funcs {
void fn_get() { raise(Err::Syntax); }
}  // namespace tv::funcs
