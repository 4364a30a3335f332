// Start-up, the command loop and the error routine.
#pragma once

#include <cstdint>

#include "core/error.h"
#include "core/machine.h"

namespace tv {

// Direct-mode flag: set while a typed line executes, clear while a program
// started by `run` or `cont` executes.
extern bool g_direct_mode;
// Error trap of `on error goto`: a text position, or 0 for none.
extern uint16_t g_error_trap;
// Auto-mode flag and the next automatic line number (owned by `auto`).
extern bool g_auto_mode;
extern uint16_t g_auto_line;

// Transfers of control back to the command loop that are not errors. They are
// thrown and caught only by the command loop, like errors.
//
// ToPrompt: the innermost command loop takes over (end of a program, `end`,
// commands that finish by writing their own "OK "). With write_ok the loop
// starts a fresh line and writes "OK " first.
struct ToPrompt {
  bool write_ok;
};
// ToTop: unwind every suspended program to the outermost command loop, then
// call `then` there (if set). Used by `run`, which cuts the machine stack back
// to its start-up top before it starts the program.
struct ToTop {
  void (*then)();
};
// Resume: thrown by `cont` inside a nested command loop; that loop returns to
// the suspended program, which continues.
struct Resume {};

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

// Writes the free text bytes report ("未使用テキスト領域 ＝ n バイト").
void write_free_text_report();

}  // namespace tv
