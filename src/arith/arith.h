// Values and arithmetic: the Number format, the calculation stack, the
// precision settings, variables and their binding.
#pragma once

#include <cstdint>

namespace tv::arith {

// Precision settings and their derived values.
struct Settings {
  uint16_t point = 4;           // P: fraction words of every real
  uint16_t word = 540;          // W: capacity of long variables
  uint16_t word_plus1 = 541;    // words per long variable and long array element
  uint16_t long_units = 67;     // 16-byte units reserved per long variable
  uint16_t two_p = 8;
  uint16_t frac_digits = 19;    // decimal fraction digits shown for a real
};
extern Settings g_set;

// Start-up defaults of `point` (4) and `word` (540) with the derived values.
void default_settings();

// Empties the calculation stack (top at the remainder slot) and the
// operator stack.
void calc_reset();

// Start-up initialisation of variables and storage: empty variable table,
// remainder slot 0, random seed, variable storage base and limits.
void init_variables();

// Binding of variable references in the token text (program, then the
// direct-mode line) and its reverse.
void bind_program_and_line();
void unbind_variables();

}  // namespace tv::arith
