// Placeholder definitions until the number layer and variables land.
#include "arith/arith.h"

namespace tv::arith {
Settings g_set;
void default_settings() { g_set = Settings{}; }
void calc_reset() {}
void init_variables() {}
void bind_program_and_line() {}
void unbind_variables() {}
}  // namespace tv::arith
