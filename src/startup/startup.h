// Start-up, the command loop and the error routine.
#pragma once

#include <cstdint>

#include "core/error.h"
#include "core/state.h"

namespace tv {

// Direct-mode flag: set while a typed line executes, clear while a program
// started by `run` or `cont` executes.
inline constexpr bool& g_direct_mode = g_state.direct_mode;
// Error trap of `on error goto`: a text position, or 0 for none.
inline constexpr uint16_t& g_error_trap = g_state.error_trap;
// Auto-mode flag and the next automatic line number (owned by `auto`).
inline constexpr bool& g_auto_mode = g_state.auto_mode;
inline constexpr uint16_t& g_auto_line = g_state.auto_line;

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
