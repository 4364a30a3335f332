// Functions of data files, file arrays and DOS services: each raises the syntax error until its
// subsystem defines it (delete the line here when it does).
#include "core/error.h"
#include "funcs/dispatch.h"

namespace tv::funcs {

void fn_eof() { raise(Err::Syntax); }
void fn_file1_paren() { raise(Err::Syntax); }
void fn_file2_paren() { raise(Err::Syntax); }
void fn_file3_paren() { raise(Err::Syntax); }
void fn_exist() { raise(Err::Syntax); }

}  // namespace tv::funcs
