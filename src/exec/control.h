// What the control statements, routines and run control share inside exec/.
#pragma once

#include <cstdint>

#include "core/state.h"

namespace tv::exec {

// Evaluates the expression at the text pointer and pops it: true unless the
// value is zero.
bool condition();

// Line and label references at position at (the token byte): resolved on
// first use and rewritten in place.
bool is_reference(uint8_t t);
uint16_t resolve_line_reference(uint16_t at);  // target: the line's first token
uint16_t resolve_label_target(uint16_t at);    // target: right after the label token
// Continues at the target of the reference at `at` (the line-start steps for
// a line, none for a label); the syntax error for any other token.
void jump_to_reference(uint16_t at);

// Tracing is on (`tron`): line starts take the trace step.
inline constexpr bool& g_tracing = g_state.tracing;
void trace_step();
// The terminal front end wants a chance to repaint at line starts.
extern bool g_front_end;

// Pops the innermost for frame ("対応する for(next) がありません" when none).
void pop_for_frame();

}  // namespace tv::exec
