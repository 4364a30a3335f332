// The keyboard: DOS direct console input and the BIOS keyboard buffer, fed
// either from standard input (batch mode) or from the terminal front end.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <atomic>
#include <deque>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/internal.h"
#include "host/keydecode.h"

namespace tv::host {

volatile int g_sigint_pending = 0;
// Set while the interpreter waits for a key: Ctrl-C is then a key (it
// cancels the line); while a program runs it is only the break request.
volatile int g_waiting_for_key = 0;

namespace {
BreakHook g_break_hook = nullptr;

std::deque<Key> g_keys;     // decoded keys waiting to be taken
int g_dos_pending_scan = -1;  // second byte of an extended key for key_read

// ---- batch input: standard input bytes, decoded as a pipe sends them ----
std::vector<uint8_t> g_pending;  // bytes read and not yet decoded
bool g_ineof = false;
KeyDecoder* g_pipe_decoder = nullptr;
std::vector<int> g_events;
PrintScreenHook g_print_screen_hook = nullptr;

// A decoded event into the type-ahead buffer: Print Screen goes to its hook.
void take_event(int ev) {
  if (ev == kScanPrintScreen << 8) {
    if (g_print_screen_hook) g_print_screen_hook();
    return;
  }
  if (ev < 0 || ev > 0xFFFF) return;  // front-end events have no meaning here
  g_keys.push_back(Key(ev));
}

// Decodes the next keys from standard input into the queue. Returns false
// at end of input (or when not waiting and nothing is available).
bool batch_decode(bool wait) {
  if (!g_pipe_decoder) g_pipe_decoder = new KeyDecoder(KeyDecoder::kPipe);
  for (;;) {
    if (!g_pending.empty()) {
      g_events.clear();
      size_t used = g_pipe_decoder->decode(g_pending.data(), g_pending.size(), !g_ineof, g_events);
      g_pending.erase(g_pending.begin(), g_pending.begin() + long(used));
      size_t before = g_keys.size();
      for (int ev : g_events) take_event(ev);
      if (g_keys.size() > before) return true;
    }
    if (g_ineof || g_in_process) {
      g_ineof = true;
      return false;
    }
    if (!wait) {
      struct pollfd p{0, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0) return false;
    }
    unsigned char buf[4096];
    ssize_t n = ::read(0, buf, sizeof buf);
    if (n > 0) {
      g_pending.insert(g_pending.end(), buf, buf + n);
      continue;
    }
    if (n < 0 && errno == EINTR) {
      if (g_sigint_pending) return false;
      continue;
    }
    g_ineof = true;  // end of input: what is pending is resolved now
  }
}

// Makes a key available. wait: block for it. Returns false when none.
bool ensure_key(bool wait) {
  if (!g_keys.empty()) return true;
  struct Waiting {
    explicit Waiting(bool on) : on(on) {
      if (on) g_waiting_for_key = 1;
    }
    ~Waiting() {
      if (on) g_waiting_for_key = 0;
    }
    bool on;
  } waiting(wait);
  if (wait) transcript_flush();  // everything written so far is seen before we wait
  for (;;) {
    if (g_sigint_pending) {
      g_sigint_pending = 0;
      g_keys.push_back(3);
      return true;
    }
    if (window_active() && !options().batch) {
      int k = window_get_key(wait ? 100 : 0);
      if (k == kTerminalGone) input_exhausted();
      if (k >= 0) {
        take_event(k);
        if (!g_keys.empty()) return true;
        continue;
      }
    } else if (terminal_active()) {
      int k = terminal_get_key(wait ? 100 : 0);
      if (k == kTerminalGone) input_exhausted();
      if (k >= 0) {
        take_event(k);
        if (!g_keys.empty()) return true;
        continue;  // Print Screen: handed to its hook
      }
    } else {
      // What was drawn is shown before standard input is waited for.
      window_poll(wait);
      if (batch_decode(wait)) return true;
      if (g_ineof && wait && !g_sigint_pending) input_exhausted();
    }
    if (!wait && !g_sigint_pending) return false;
  }
}

void on_sigint(int) {
  if (g_waiting_for_key) g_sigint_pending = 1;
  break_key();
}
}  // namespace

std::atomic<int> g_break_count{0};

void break_key() {
  g_break_count.fetch_add(1, std::memory_order_relaxed);
  if (g_break_hook) g_break_hook();
}

void install_signal_handlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_sigint;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a waiting read returns so the key is seen
  sigaction(SIGINT, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

void set_break_hook(BreakHook h) { g_break_hook = h; }

void keyboard_reset() {
  g_keys.clear();
  g_dos_pending_scan = -1;
  g_pending.clear();
  delete g_pipe_decoder;  // no half-read escape sequence survives
  g_pipe_decoder = nullptr;
  g_ineof = g_in_process;
  g_sigint_pending = 0;
}
void set_print_screen_hook(PrintScreenHook h) { g_print_screen_hook = h; }

uint8_t key_read() {
  if (g_dos_pending_scan >= 0) {
    uint8_t s = uint8_t(g_dos_pending_scan);
    g_dos_pending_scan = -1;
    return s;
  }
  ensure_key(true);
  Key k = g_keys.front();
  g_keys.pop_front();
  if ((k & 0xFF) == 0) {
    g_dos_pending_scan = k >> 8;
    return 0;
  }
  return uint8_t(k);
}

bool key_waiting() { return g_dos_pending_scan >= 0 || ensure_key(false); }

void key_flush() {
  // Batch input has no type-ahead: nothing of standard input is discarded.
  bool window_keys = window_active() && !options().batch;
  if (!terminal_active() && !window_keys) return;
  g_keys.clear();
  g_dos_pending_scan = -1;
  if (window_keys) window_flush_keys();
  else terminal_flush_keys();
}

int bios_key_peek() {
  if (!ensure_key(false)) return -1;
  return g_keys.front();
}

int bios_key_take() {
  ensure_key(true);
  Key k = g_keys.front();
  g_keys.pop_front();
  return k;
}

}  // namespace tv::host
