// Placeholder definitions until the variables and their binding land.
#include "arith/arith.h"

namespace tv::arith {
void init_variables() { wr16(rem_slot(), 0); }
void bind_program_and_line() {}
void unbind_variables() {}
}  // namespace tv::arith
