// The statement dispatcher, the run state and the control stacks.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/state.h"

namespace tv::exec {

// Calls of the run control into the command loop (startup/), installed at
// start-up by tv::install_hooks and called without a null check.
struct Hooks {
  // Runs a command loop on top of the suspended program (a stop or break,
  // or the trace prompt); returns when `cont` resumes it.
  void (*suspended_command_loop)(bool trace_prompt) = nullptr;
  // Command loops active (1 when nothing is suspended).
  int (*command_loop_depth)() = nullptr;
  // The exit sequence of `system`.
  void (*exit_sequence)() = nullptr;
};
inline Hooks g_hooks;

// Installs the hooks of every layer below this one: the evaluator's
// function tables and user functions, the powers through exp and log, the
// random reset with the variables, the console's break and listing calls,
// the text layer's run-state calls. Called by tv::install_hooks.
void install_hooks();

// The item list of a print statement at tp written to the destinations of
// mask (exec/print.cpp; the hook arith::g_hooks.print_items).
void print_items(uint8_t mask);

// The two function-token families, text pointer after the prefix byte
// (exec/functions.cpp): the evaluator's hooks.
void call_first();
void call_second();

// The text pointer (core/state.h).
using tv::tp;

inline bool in_program(uint16_t p);  // defined below

// Runs statements from the text pointer until the end of the direct-mode
// line or the return sentinel (returns) or of the program (executes `end`),
// or until a statement leaves the loop by an exception (`end`, `stop`, an
// error, `system`).
void dispatch();

// Moves the text pointer to the next statement (after the next ':' of the
// line, or to the first statement of the next line).
void next_statement();

// Line-start steps at the first statement of a program line: step over a
// label definition and poll the keyboard for Ctrl-C.
void line_start();

// Depths of the for stack (30 frames of 12 bytes) and the control stack
// (50 frames of 14 bytes); the frames live in the tables segment.
using tv::ControlStacks;  // in core/state.h
inline constexpr ControlStacks& g_stacks = g_state.stacks;

// Run-state reset: empty calculation, operator, for and control stacks, no
// continuation point, no error handler, data pointer at the program start.
void run_state_reset();

// Lets line starts give the terminal front end a chance to repaint.
void enable_front_end_polling();

// A statement handler: entered with the text pointer after its first token.
using Handler = void (*)();
// A statement entry of the dispatch table: entered with the position after
// the statement's first token (the text pointer holds it too), it returns
// the position at which the dispatcher goes on. The statements run most
// often have this form, so that the position passes to and from them in a
// register; a statement that returns normally need not store the text
// pointer (the dispatcher stores the position at the next statement), but
// one that raises an error or calls code that reads it stores it first.
using Step = uint16_t (*)(uint16_t after);

// Tracing (`tron`): switched off by storing a program line, `load`, `new`
// and `auto`.
void tracing_off();

// Break request (Ctrl-C, Ctrl-Break). Signal-safe: only stores flags. The
// dispatcher takes the request at the start of the next statement.
void request_break();
void clear_break_request();
bool break_requested();

// Step budget, for drivers that must end every run (the fuzzing targets):
// after `steps` statements the next statement entry calls `spent`, which
// must not return (it throws to the driver); the budget is then off. Steps
// 0 or no function switch the budget off. Without a budget the dispatch
// loop does no counting at all.
void set_step_budget(uint64_t steps, void (*spent)());

// Break-enable flag (1 at start-up; `stop` with an argument changes it).
inline constexpr uint8_t& g_break_enable = g_state.break_enable;

// Continuation point for `cont` (0 when nothing can be continued).
inline constexpr uint16_t& g_cont_point = g_state.cont_point;

// `end`: the program has ended.
[[noreturn]] void end_program();

// Stops the running program as a break does; the text pointer is the
// continuation point.
void stop_program();

// Leaving a dispatch loop from inside a statement: a statement that must end
// the dispatch loop it runs in (the return of a user function called from an
// expression) points the text pointer at the return sentinel, a carriage
// return followed by an end marker below the program area. The loop then
// returns exactly as at the end of a direct-mode line, and the caller that
// started the loop takes over.
inline constexpr uint16_t kReturnSentinel = 0x0C70;  // in the fixed data area
void init_return_sentinel();

}  // namespace tv::exec

#include "core/machine.h"

namespace tv::exec {
inline bool in_program(uint16_t p) { return p >= kProgArea; }
}  // namespace tv::exec
