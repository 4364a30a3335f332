// User routine calls, shared inside exec/.
#pragma once

#include <cstdint>

#include "core/state.h"

namespace tv::exec {

// `fn` in an expression (text pointer after its token): runs the body in a
// dispatch loop of its own and pushes the function's value. The evaluator's
// hook arith::g_hooks.user_function.
void user_function_call();

// Active `fn` calls whose bodies run in dispatch loops of their own.
inline constexpr int& g_fn_depth = g_state.fn_depth;
// The return position of the function call that has just returned.
inline constexpr uint16_t& g_fn_return = g_state.fn_return;

// The call of a routine (tp after `gosub` or `fn`): pushes the frames,
// binds the parameters and runs the header; tp at the body's first statement.
void routine_call(bool fn);

// Empties the local save stack (run-state reset).
void routines_reset();

}  // namespace tv::exec
