// The keyboard: DOS direct console input and the BIOS keyboard buffer, fed
// either from standard input (batch mode) or from the terminal front end.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <string>

#include "host/host.h"
#include "host/internal.h"

namespace tv::host {

volatile int g_sigint_pending = 0;
// Set while the interpreter waits for a key: Ctrl-C is then a key (it
// cancels the line); while a program runs it is only the break request.
volatile int g_waiting_for_key = 0;

namespace {
BreakHook g_break_hook = nullptr;

std::deque<Key> g_keys;     // decoded keys waiting to be taken
int g_dos_pending_scan = -1;  // second byte of an extended key for key_read

// ---- batch input: standard input bytes ----
unsigned char g_inbuf[4096];
size_t g_inpos = 0, g_inlen = 0;
bool g_ineof = false;

// Reads more bytes. wait: block until at least one arrives (or end of input).
// Returns false when no byte is available.
bool fill(bool wait) {
  if (g_inpos < g_inlen) return true;
  if (g_ineof || g_in_process) {
    g_ineof = true;
    return false;
  }
  if (!wait) {
    struct pollfd p{0, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
  }
  for (;;) {
    ssize_t n = ::read(0, g_inbuf, sizeof g_inbuf);
    if (n > 0) {
      g_inpos = 0;
      g_inlen = size_t(n);
      return true;
    }
    if (n < 0 && errno == EINTR) {
      if (g_sigint_pending) return false;
      continue;
    }
    g_ineof = true;
    return false;
  }
}

int peek_byte(bool wait) {
  if (!fill(wait)) return -1;
  return g_inbuf[g_inpos];
}
void take_byte() { ++g_inpos; }

// Escape sequences of terminals, after ESC. Final byte of CSI sequences with
// their numeric parameters, and SS3 sequences.
struct CsiKey { int param; char final; int mod; uint8_t scan; };
constexpr CsiKey kCsi[] = {
    {0, 'A', 0, kScanUp},    {0, 'B', 0, kScanDown},  {0, 'C', 0, kScanRight},
    {0, 'D', 0, kScanLeft},  {0, 'H', 0, kScanHome},  {0, 'F', 0, kScanEnd},
    {1, '~', 0, kScanHome},  {7, '~', 0, kScanHome},  {4, '~', 0, kScanEnd},
    {8, '~', 0, kScanEnd},   {2, '~', 0, kScanIns},   {3, '~', 0, kScanDel},
    {5, '~', 0, kScanPgUp},  {6, '~', 0, kScanPgDn},  {11, '~', 0, kScanF1},
    {12, '~', 0, kScanF1 + 1}, {13, '~', 0, kScanF1 + 2}, {14, '~', 0, kScanF1 + 3},
    {15, '~', 0, kScanF1 + 4}, {17, '~', 0, kScanF1 + 5}, {18, '~', 0, kScanF1 + 6},
    {19, '~', 0, kScanF1 + 7}, {20, '~', 0, kScanF1 + 8}, {21, '~', 0, kScanF1 + 9},
    {1, 'D', 5, kScanCtrlLeft}, {1, 'C', 5, kScanCtrlRight}, {1, 'H', 5, kScanCtrlHome},
    {0, 'P', 0, kScanF1},    {0, 'Q', 0, kScanF1 + 1}, {0, 'R', 0, kScanF1 + 2},
    {0, 'S', 0, kScanF1 + 3},
};
struct Ss3Key { char final; uint8_t scan; };
constexpr Ss3Key kSs3[] = {
    {'A', kScanUp}, {'B', kScanDown}, {'C', kScanRight}, {'D', kScanLeft},
    {'H', kScanHome}, {'F', kScanEnd}, {'P', kScanF1}, {'Q', kScanF1 + 1},
    {'R', kScanF1 + 2}, {'S', kScanF1 + 3},
};

// Decodes what follows an ESC byte (already taken). Returns true when a key
// was queued or the sequence was consumed and ignored; the ESC key alone is
// queued when no sequence follows.
void decode_escape() {
  int c = peek_byte(true);
  if (c == '[') {
    take_byte();
    int params[4] = {0, 0, 0, 0};
    int np = 0;
    bool any = false;
    for (;;) {
      c = peek_byte(true);
      if (c < 0) return;  // truncated sequence: ignored
      if (c >= '0' && c <= '9') {
        take_byte();
        if (np < 4) params[np] = params[np] * 10 + (c - '0');
        if (params[np] > 1000) params[np] = 1000;
        any = true;
        continue;
      }
      if (c == ';') {
        take_byte();
        if (np < 3) ++np;
        continue;
      }
      if (c >= 0x20 && c <= 0x3F) {  // other parameter and intermediate bytes
        take_byte();
        continue;
      }
      take_byte();
      if (c < 0x40 || c > 0x7E) return;  // not a valid final byte: ignored
      int p0 = any || np ? params[0] : 0;
      int mod = np >= 1 ? params[1] : 0;
      for (const auto& k : kCsi) {
        if (k.final == c && k.mod == mod && (k.param == p0 || (k.param == 0 && p0 <= 1 && mod == 0))) {
          g_keys.push_back(Key(k.scan << 8));
          return;
        }
      }
      return;  // unknown sequence: ignored
    }
  }
  if (c == 'O') {
    take_byte();
    c = peek_byte(true);
    if (c < 0) return;
    take_byte();
    for (const auto& k : kSs3)
      if (k.final == c) {
        g_keys.push_back(Key(k.scan << 8));
        return;
      }
    return;
  }
  g_keys.push_back(27);
}

int utf8_length(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 0;
}

// Decodes the next key from standard input into the queue. Returns false at
// end of input (or when not waiting and nothing is available).
bool batch_decode(bool wait) {
  int c = peek_byte(wait);
  if (c < 0) return false;
  take_byte();
  if (c == '\n') {
    g_keys.push_back(13);
    return true;
  }
  if (c == '\r') {
    if (peek_byte(true) == '\n') take_byte();
    g_keys.push_back(13);
    return true;
  }
  if (c == 27) {
    decode_escape();
    return true;
  }
  int len = utf8_length(uint8_t(c));
  if (len <= 1) {
    g_keys.push_back(Key(c));  // ASCII, or a byte that is not UTF-8: typed as it is
    return true;
  }
  std::string seq(1, char(c));
  for (int i = 1; i < len; ++i) {
    int d = peek_byte(true);
    if (d < 0 || (d & 0xC0) != 0x80) break;
    take_byte();
    seq += char(d);
  }
  if (int(seq.size()) != len) {
    for (char b : seq) g_keys.push_back(Key(uint8_t(b)));
    return true;
  }
  std::string sj = utf8_to_cp932(seq);
  if (sj == seq) return true;  // no code page 932 form: dropped
  for (char b : sj) g_keys.push_back(Key(uint8_t(b)));
  return true;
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
  if (g_sigint_pending) {
    g_sigint_pending = 0;
    g_keys.push_back(3);
    return true;
  }
  if (terminal_active()) {
    for (;;) {
      int k = terminal_get_key(wait ? 100 : 0);
      if (k >= 0) {
        g_keys.push_back(Key(k));
        return true;
      }
      if (g_sigint_pending) {
        g_sigint_pending = 0;
        g_keys.push_back(3);
        return true;
      }
      if (!wait) return false;
    }
  }
  for (;;) {
    if (batch_decode(wait)) {
      if (!g_keys.empty()) return true;
      continue;  // an ignored escape sequence
    }
    if (g_sigint_pending) {
      g_sigint_pending = 0;
      g_keys.push_back(3);
      return true;
    }
    if (!wait) return false;
    if (g_ineof) input_exhausted();
  }
}

void on_sigint(int) {
  if (g_waiting_for_key) g_sigint_pending = 1;
  if (g_break_hook) g_break_hook();
}
}  // namespace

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
  g_inpos = g_inlen = 0;
  g_ineof = g_in_process;
  g_sigint_pending = 0;
}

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
  if (!terminal_active()) return;
  g_keys.clear();
  g_dos_pending_scan = -1;
  while (terminal_get_key(0) >= 0) {
  }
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
