// Machine-code routines: bload and call.
#include "core/error.h"
#include "funcs/machine.h"

namespace tv::funcs {

void stmt_bload() { raise(Err::Syntax); }
void stmt_call() { raise(Err::Syntax); }

}  // namespace tv::funcs
