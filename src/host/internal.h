// Pieces of the host layer shared between its files.
#pragma once

#include <cstdint>

namespace tv::host {

void transcript_flush();
void printer_close();
void terminal_stop();
// Batch input ran out while a key was awaited.
[[noreturn]] void input_exhausted();

// One key as the BIOS keyboard buffer holds it: (scan << 8) | ascii. An
// extended key has ascii 0.
using Key = uint16_t;

// The interactive front end's key source: waits up to timeout_ms for a key
// (negative: forever) and returns it, or -1. Repaints the display first.
int terminal_get_key(int timeout_ms);
bool terminal_active();

// Set by start_in_process.
extern bool g_in_process;
void keyboard_reset();

// Set by the SIGINT handler; taken by the keyboard as a Ctrl-C key.
extern volatile int g_sigint_pending;

}  // namespace tv::host
