// Start-up, the command loop and the error routine.
#pragma once

#include <cstdint>

#include "core/error.h"
#include "core/state.h"

namespace tv {

// g_direct_mode, g_error_trap, g_auto_mode and g_auto_line: core/state.h.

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
