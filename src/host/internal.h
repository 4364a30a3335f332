// Pieces of the host layer shared between its files.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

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

// The display grid as the front ends and the picture of the screen show it.
struct DisplayView {
  int rows = 0, cols = 0;
  std::vector<uint16_t> cells;  // attr << 8 | ch, row by row (empty: not kept)
  int cur_row = 0, cur_col = 0;
  uint16_t shape = 0;
  uint64_t seq = 0;  // counts changes
};
DisplayView display_view();

// Set while the interpreter waits for a key.
extern volatile int g_waiting_for_key;

// The SDL2 window front end (--window): started by start(); keys as
// terminal_get_key gives them; window_poll repaints (at most 60 times a
// second, when something changed) and takes the window's events.
bool window_start();
void window_stop();
bool window_active();
void window_poll(bool force = false);
int window_get_key(int timeout_ms);
void window_flush_keys();
// The bytes a terminal sends for an SDL key (SDL_Keycode) with or without
// Ctrl, decoded by the terminal's key decoder; empty for text keys.
std::string window_key_bytes(int sym, bool ctrl);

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
