// Pieces of the host layer shared between its files.
#pragma once

#include <atomic>
#include <cstdint>

namespace tv::host {

void transcript_flush();
void printer_close();
void terminal_stop();
// The front end leaves the terminal to another program and takes it back.
void terminal_suspend();
void terminal_resume();
// A terminal that cannot be driven full screen: keys are read as from a
// pipe (the terminal's own line editing and echo) and the screen output is
// written as the transcript.
void line_mode_fallback();
// Batch input ran out while a key was awaited.
[[noreturn]] void input_exhausted();

// One key as the BIOS keyboard buffer holds it: (scan << 8) | ascii. An
// extended key has ascii 0.
using Key = uint16_t;

// The interactive front end's key source: waits up to timeout_ms for a key
// (negative: forever) and returns it (a decoded event, see keydecode.h), -1
// when none came, or kTerminalGone when the terminal's input has ended.
// The display is painted before it waits.
inline constexpr int kTerminalGone = -2;
int terminal_get_key(int timeout_ms);
// Discards the keys the front end has decoded and not yet handed over.
void terminal_flush_keys();
bool terminal_active();

// Set by start_in_process.
extern bool g_in_process;
void keyboard_reset();

// Set by the SIGINT handler; taken by the keyboard as a Ctrl-C key.
extern volatile int g_sigint_pending;
// The break key (Ctrl-C typed at the terminal or SIGINT): counts the press
// and runs the break hook. Safe in a signal handler and in the front end's
// thread.
void break_key();
extern std::atomic<int> g_break_count;
void install_signal_handlers();

}  // namespace tv::host
