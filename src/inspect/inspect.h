// Program inspection: the cross-reference of line targets (`xref`), the
// variables a program uses (`vlist`) and the lines that use each variable
// (`vxref`), with their printing twins, which add the printer to the output
// destinations for the command. All work on the stored token text and write
// through the character writer.
#pragma once

namespace tv::inspect {

// Statement handlers, entered with the text pointer after the command.
void stmt_xref();
void stmt_lxref();
void stmt_vlist();
void stmt_lvlist();
void stmt_vxref();
void stmt_lvxref();

}  // namespace tv::inspect
