// Start-up, the command loop and the error routine.
#pragma once

#include <cstdint>

#include "core/error.h"
#include "core/machine.h"
#include "core/state.h"

namespace tv {

// g_direct_mode, g_error_trap, g_auto_mode and g_auto_line: core/state.h.

// The transfers of control ToPrompt, ToTop and Resume: core/error.h.

// The program entry: start-up in its fixed order, then the command loop.
[[noreturn]] void start_up(int argc, char** argv);

// In-process drivers (the fuzzing targets), after host::start_in_process:
// start-up up to the command loop, which is not entered. A failed start-up
// ends through the exit sequence (the driver's exit hook).
void start_up_in_process();
// Brings the interpreter back to the state start-up left, cheaply: the
// driver restores the simulated memory it saved after start_up_in_process
// first and passes the layout saved with it. Screen, variables, run state,
// settings, program, files, redirections and the break state are reset.
void reset_in_process(const Layout& layout);
// One pass of the command loop over the line in the input line buffer (a
// typed line), the error routine around it: returns where the loop would
// read the next line. Ends, as the command loop does, by the exit sequence
// when a key is awaited and the input is exhausted.
void execute_typed_line();

// Runs a command loop on top of whatever is suspended below it (a stop or a
// break, or the trace prompt). Returns when `cont` resumes the suspended
// program, or, at the trace prompt, when an empty line is entered.
void suspended_command_loop(bool trace_prompt);

// Number of command loops currently active (1 when nothing is suspended).
int command_loop_depth();

// The exit sequence of `system` and of a failed start-up.
[[noreturn]] void exit_sequence();

// Installs every hook through which a layer calls a higher one: those of
// the layers below exec/ (exec::install_hooks) and exec's own calls into the
// command loop. Called first at start-up, and by the unit tests' main.
void install_hooks();

}  // namespace tv
