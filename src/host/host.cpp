// Host layer: options, text conversion, transcript, clock, printer, files,
// process end. The keyboard and display live in keyboard.cpp and terminal.cpp.
#include "core/cp932.h"
#include "host/host.h"

#include <iconv.h>
#include <signal.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "host/ems.h"
#include "host/internal.h"
#include "host/picture.h"
#include "core/machine.h"

namespace tv::host {

namespace {
// Filled by parse_args and later adjusted by start_in_process or line_mode_fallback; options()
// hands it out read-only.
Options g_opt;
ScreenDumper g_dumper = nullptr;
EndOfInput g_end_of_input = nullptr;
ExitHook g_exit_hook = nullptr;

// Keeps the trailing slash so that a file name can be appended directly: "/usr/bin/telvar" gives
// "/usr/bin/", a bare "telvar" gives "./".
std::string dir_of(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return "./";
  return path.substr(0, slash + 1);
}

#ifndef TELVAR_VERSION
#define TELVAR_VERSION "unknown"
#endif
#ifndef TELVAR_DATADIR
#define TELVAR_DATADIR "/usr/local/share/telvar"
#endif

// The usage text of --help: every option and every environment variable
// (keep it in step with parse_args, the getenv calls of host/ and telvar.1).
constexpr const char kUsage[] =
    "usage: telvar [options] [words...]\n"
    "\n"
    "An exact-arithmetic BASIC interpreter. The words after the options form the\n"
    "command tail: the first command line, e.g. the name of a program to run.\n"
    "\n"
    "Run modes: with a terminal on both sides, the full-screen front end; with\n"
    "standard input not a terminal (or --batch), the keys are read from it; with\n"
    "standard output not a terminal, it receives the UTF-8 transcript of the screen.\n"
    "\n"
    "options:\n"
    "  --batch                read the keys from standard input even from a terminal\n"
    "  -q                     no banner and no start-up reports\n"
    "  --screen=COLSxROWS     text screen size (40..255 x 10..100; default 80x25)\n"
    "  --dump-screen=FILE     write the text screen to FILE (UTF-8) at exit\n"
    "  --dump-graphics=FILE   write the screen as the display shows it to FILE\n"
    "                         (PNG) at exit, in graphics mode the VGA planes\n"
    "  --window               show the screen in an SDL2 window that takes the\n"
    "                         keyboard; closing it ends the interpreter\n"
    "  --help                 print this text and exit\n"
    "  --version              print the version and exit\n"
    "  --                     end of the options\n"
    "\n"
    "environment:\n"
    "  TELVAR_DRIVES    further drive letters, e.g. \"A=/some/dir;D=/other\"\n"
    "                   (C: is the start directory)\n"
    "  TELVAR_PRINTER   printer output: a file name (default telvar.prn in the\n"
    "                   start directory), or |command to pipe into\n"
    "  TELVAR_CLOCK     start the clock at YYYY-MM-DDTHH:MM:SS local time\n"
    "  TELVAR_EMS       expanded memory in megabytes (default 32)\n"
    "  TELVAR_UNIFONT   the GNU Unifont .hex file of graphics text and pictures\n"
    "                   (default /usr/share/unifont/unifont.hex)\n"
    "  TELVAR_PORTABLE  set: the arithmetic uses no optional processor instructions\n"
    "                   (AVX2, AVX-512, BMI2), only its portable code\n"
    "  COMSPEC, SHELL   the shell doscmd starts without a command (else /bin/sh)\n"
    "\n"
    "files: TQCONST7.DAT (constants) and TQHELP.TXT (help text), looked for beside\n"
    "the executable, then in ../share/telvar and " TELVAR_DATADIR ".\n";

bool portable_only() {
  const char* v = std::getenv("TELVAR_PORTABLE");
  return v && *v && std::strcmp(v, "0") != 0;
}

[[noreturn]] void usage(const char* bad) {
  std::fprintf(stderr, "telvar: unknown option '%s'\n%s", bad, kUsage);
  std::exit(2);
}

bool file_exists(const std::string& path) { return access(path.c_str(), R_OK) == 0; }
}  // namespace

std::string data_file(const char* name) {
  const std::string beside = g_opt.exe_dir + name;
  if (file_exists(beside)) return beside;
  const std::string shared = g_opt.exe_dir + "../share/telvar/" + name;
  if (file_exists(shared)) return shared;
  const std::string installed = std::string(TELVAR_DATADIR) + "/" + name;
  if (file_exists(installed)) return installed;
  return beside;
}

const Options& options() { return g_opt; }

bool has_isa(Isa i) {
  // Evaluated on the first call and then kept, so a later change of the environment has no effect
  // and the answers stay the same for the whole run.
  static const bool portable = portable_only();
  if (portable) return false;
#if defined(__x86_64__) || defined(__i386__)
  switch (i) {
    case Isa::Avx2: return __builtin_cpu_supports("avx2");
    case Isa::Avx512f: return __builtin_cpu_supports("avx512f");
    case Isa::Avx512dq: return __builtin_cpu_supports("avx512dq");
    case Isa::Avx512ifma: return __builtin_cpu_supports("avx512ifma");
    case Isa::Bmi2: return __builtin_cpu_supports("bmi2");
  }
#endif
  (void)i;
  // Reached on other processor families, where no listed extension exists and callers take their
  // portable code.
  return false;
}

void parse_args(int argc, char** argv) {
  char buf[PATH_MAX];
  // readlink does not terminate its result, so one byte of buf is held back for the zero written
  // below.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    buf[n] = 0;
    g_opt.exe_dir = dir_of(buf);
  } else {
    // Without a readable /proc link the directory comes from argv[0]; a name without a slash then
    // means the current directory.
    g_opt.exe_dir = dir_of(argc > 0 ? argv[0] : "");
  }
  if (getcwd(buf, sizeof buf)) {
    g_opt.start_dir = buf;
    // The root directory already ends in a slash; other directories get one here.
    if (g_opt.start_dir.empty() || g_opt.start_dir.back() != '/') g_opt.start_dir += '/';
  } else {
    g_opt.start_dir = "./";
  }

  bool force_batch = false;
  std::string tail;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A lone "-" is too short to be an option and counts as a word of the tail.
    if (!options_done && a.size() > 1 && a[0] == '-') {
      if (a == "--") {
        options_done = true;
      } else if (a == "--help") {
        std::fputs(kUsage, stdout);
        std::exit(0);
      } else if (a == "--version") {
        std::printf("telvar %s\n", TELVAR_VERSION);
        std::exit(0);
      } else if (a == "--batch") {
        force_batch = true;
      } else if (a == "-q") {
        g_opt.quiet = true;
      } else if (a.rfind("--dump-screen=", 0) == 0) {
        g_opt.dump_screen = a.substr(14);
      } else if (a == "--window") {
        g_opt.window = true;
      } else if (a.rfind("--dump-graphics=", 0) == 0) {
        g_opt.dump_graphics = a.substr(16);
      } else if (a.rfind("--screen=", 0) == 0) {
        int c = 0, r = 0;
        // The offset 9 skips "--screen=". "100x40" sets 100 columns and 40 rows, while "30x40" is
        // below the 40-column minimum and ends in usage, which does not return.
        if (std::sscanf(a.c_str() + 9, "%dx%d", &c, &r) != 2 || c < 40 || c > 255 || r < 10 ||
            r > 100)
          usage(a.c_str());
        g_opt.columns = c;
        g_opt.rows = r;
      } else {
        usage(a.c_str());
      }
      continue;
    }
    // The first word ends the options, so later dashes belong to the program: "telvar demo -q"
    // gives the tail "demo -q" and leaves quiet unset.
    options_done = true;
    if (!tail.empty()) tail += ' ';
    tail += a;
  }
  // Converted only after joining, since the scan above works on the bytes of the command line as
  // given.
  g_opt.tail = utf8_to_cp932(tail);
  bool in_tty = isatty(0), out_tty = isatty(1);
  g_opt.batch = force_batch || !in_tty;
  g_opt.transcript = !out_tty;
  g_opt.interactive = !g_opt.batch && !g_opt.transcript;
  // The window takes the keyboard: keys come from it unless standard input
  // is a pipe (batch input), and the terminal front end does not start.
  if (g_opt.window) {
    // transcript is left alone here, so a window run with redirected standard output still writes
    // one.
    g_opt.interactive = false;
    g_opt.batch = !in_tty || force_batch;
  }
}

bool g_in_process = false;

// The hook is stored for exit_process, which calls it before any other step. With transcript off,
// transcript_put drops its bytes at once, and clearing dump_screen keeps a run from writing that
// file.
void start_in_process(ExitHook on_exit) {
  g_in_process = true;
  g_exit_hook = on_exit;
  g_opt.batch = true;
  g_opt.transcript = false;
  g_opt.interactive = false;
  g_opt.dump_screen.clear();
  keyboard_reset();
}

void reset_in_process() {
  keyboard_reset();
  ems::reset();  // every EMS handle of the previous run
}

// Takes effect from the next byte, because transcript_put tests the option on each call.
void line_mode_fallback() {
  g_opt.interactive = false;
  g_opt.batch = true;
  g_opt.transcript = true;
}

void set_screen_dumper(ScreenDumper f) { g_dumper = f; }
void set_end_of_input(EndOfInput f) { g_end_of_input = f; }

// The registered hook gets the first chance to end the run; if there is none or it returns, the
// process ends with status 0.
void input_exhausted() {
  if (g_end_of_input) g_end_of_input();
  exit_process(0);
}

void exit_process(int status) {
  // In-process drivers leave through this call by throwing. Were the hook to return, the steps
  // below would run and end the host program too.
  if (g_exit_hook) g_exit_hook(status);
  terminal_stop();
  transcript_flush();
  printer_close();
  // The dumper reads the interpreter's screen copy, so it has to run while that state still
  // exists; an unset dumper or an unopenable file just skips the dump.
  if (!g_opt.dump_screen.empty() && g_dumper) {
    std::string d = g_dumper();
    if (FILE* f = std::fopen(g_opt.dump_screen.c_str(), "wb")) {
      std::fwrite(d.data(), 1, d.size(), f);
      std::fclose(f);
    }
  }
  if (!g_opt.dump_graphics.empty()) write_screen_png(g_opt.dump_graphics);
  window_stop();
  // _Exit neither flushes stdio nor runs atexit handlers and static destructors, so buffered
  // output has to go out here. Cleanup added elsewhere must be called from this function to happen
  // at all.
  std::fflush(stdout);
  std::_Exit(status);
}

// ---------------------------------------------------------------------------
// Text conversion.

namespace {
std::string convert(const char* to, const char* from, std::string_view in, bool sjis_out) {
  iconv_t cd = iconv_open(to, from);
  std::string out;
  // Without a converter the text is returned unchanged.
  if (cd == (iconv_t)-1) return std::string(in);
  out.reserve(in.size() * 2);
  char* ip = const_cast<char*>(in.data());
  size_t il = in.size();
  char buf[256];
  while (il > 0) {
    char* op = buf;
    size_t ol = sizeof buf;
    // iconv moves ip and il past what it converted, so E2BIG only means that buf is full: the loop
    // stores it and goes on from there.
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    out.append(buf, size_t(op - buf));
    // An incomplete character at the end of the input lands here too. A two-byte UTF-8 character
    // with no code page 932 form comes through twice, because its second byte alone is invalid as
    // well, so both bytes are kept.
    if (r == (size_t)-1 && errno != E2BIG) {
      // An unconvertible or invalid byte: pass it through (into code page
      // 932) or show it as '?' (into UTF-8), then go on after it.
      out += sjis_out ? *ip : '?';
      ++ip;
      --il;
      // Puts the converter back in its initial state, so the skipped byte does not affect what
      // follows.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}
}  // namespace

std::string utf8_to_cp932(std::string_view utf8) { return convert("CP932", "UTF-8", utf8, true); }
std::string cp932_to_utf8(std::string_view sjis) { return convert("UTF-8", "CP932", sjis, false); }

const std::string& sj(const char* lit) {
  // Keyed by address, not by content: pass only literals or other text that never changes or goes
  // away. The same buffer refilled with new text would return the old conversion. Returned
  // references stay valid, since elements are never erased.
  static std::unordered_map<const char*, std::string> cache;
  auto it = cache.find(lit);
  if (it != cache.end()) return it->second;
  return cache.emplace(lit, utf8_to_cp932(lit)).first->second;
}

// ---------------------------------------------------------------------------
// Transcript.

namespace {
struct Transcript {
  // Tells transcript_line_taken whether a newline is still needed.
  bool at_line_start = true;
  // A carriage return is held here until the next byte shows whether a line feed follows.
  bool pending_cr = false;
  // First byte of a double-byte character waiting for its second; 0 when there is none.
  uint8_t lead = 0;
  std::string out;
  // Opened by the first character that needs conversion and then kept, which saves an open for
  // each one.
  iconv_t cd = (iconv_t)-1;
} g_tr;

void tr_write(std::string_view s) {
  g_tr.out.append(s);
  // Bounds the buffer when a program prints a great deal without line ends.
  if (g_tr.out.size() >= 8192) transcript_flush();
}

// A program that prints for a long time shows its lines as they come: at a
// line end the transcript is written out when a tenth of a second has
// passed since it last was.
void flush_if_due() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  long long ms = (long long)tv.tv_sec * 1000 + tv.tv_usec / 1000;
  static long long last = 0;
  // last starts at 0, so the first line end is written at once. With line ends at 0, 40, 90 and
  // 120 ms, writes happen at 0 and 120. No timer runs, so a line held back waits for a later line
  // end, a full buffer or another flush.
  if (ms - last >= 100) {
    transcript_flush();
    last = ms;
  }
}

void tr_char_utf8(const char* sjis, size_t n) {
  if (g_tr.cd == (iconv_t)-1) g_tr.cd = iconv_open("UTF-8", "CP932");
  char buf[16];
  char* ip = const_cast<char*>(sjis);
  size_t il = n;
  char* op = buf;
  size_t ol = sizeof buf;
  if (g_tr.cd == (iconv_t)-1 || iconv(g_tr.cd, &ip, &il, &op, &ol) == (size_t)-1) {
    iconv(g_tr.cd, nullptr, nullptr, nullptr, nullptr);
    tr_write("?");
  } else {
    tr_write(std::string_view(buf, size_t(op - buf)));
  }
  g_tr.at_line_start = false;
}
}  // namespace

void transcript_put(uint8_t c) {
  if (!g_opt.transcript) return;
  // Comes before the control code tests, so the byte after a lead byte is taken as its second half
  // whatever its value.
  if (g_tr.lead) {
    char two[2] = {char(g_tr.lead), char(c)};
    g_tr.lead = 0;
    tr_char_utf8(two, 2);
    return;
  }
  // CR LF gives one newline. A CR before any other byte is dropped and that byte is handled below
  // as usual: "ab", CR, "c" comes out as "abc".
  if (g_tr.pending_cr) {
    g_tr.pending_cr = false;
    if (c == 10) {
      tr_write("\n");
      g_tr.at_line_start = true;
      flush_if_due();
      return;
    }
  }
  if (c == 13) {
    g_tr.pending_cr = true;
    return;
  }
  if (c == 10) {
    tr_write("\n");
    g_tr.at_line_start = true;
    flush_if_due();
    return;
  }
  if (c == 9) {
    tr_write("\t");
    g_tr.at_line_start = false;
    return;
  }
  // The remaining control codes have no place in a text transcript and leave at_line_start as it
  // was.
  if (c < 32) return;
  if (is_lead_byte(c)) {
    g_tr.lead = c;
    return;
  }
  char one = char(c);
  // ASCII is the same in both encodings and skips the converter. Higher single bytes, the
  // half-width katakana, need it: 0xB1 becomes three UTF-8 bytes.
  if (c < 0x80) {
    tr_write(std::string_view(&one, 1));
    g_tr.at_line_start = false;
  } else {
    tr_char_utf8(&one, 1);
  }
}

void transcript_line_taken() {
  if (!g_opt.transcript) return;
  // Drops a held CR or half a character, so that it cannot combine with the first byte of the next
  // output.
  g_tr.pending_cr = false;
  g_tr.lead = 0;
  if (!g_tr.at_line_start) {
    tr_write("\n");
    g_tr.at_line_start = true;
  }
}

void transcript_flush() {
  if (g_tr.out.empty()) return;
  size_t off = 0;
  // write may accept only part of the buffer, so it is repeated from off until all is out.
  while (off < g_tr.out.size()) {
    ssize_t w = ::write(1, g_tr.out.data() + off, g_tr.out.size() - off);
    if (w < 0) {
      if (errno == EINTR) continue;
      break;  // standard output is gone: the transcript is dropped
    }
    off += size_t(w);
  }
  // Also cleared after an error, or the buffer would grow without end once the output is gone.
  g_tr.out.clear();
}

// ---------------------------------------------------------------------------
// Time.

void wait_ticks(uint32_t n) {
  if (n == 0 || g_in_process) return;
  // One tick is about 54.9 ms, so n = 18 gives about 0.989 s: tv_sec 0 and tv_nsec near 989
  // million.
  double secs = double(n) * 65536.0 / 1193180.0;
  struct timespec left;
  left.tv_sec = time_t(secs);
  left.tv_nsec = long((secs - double(left.tv_sec)) * 1e9);
  // Slept in slices, so that a break key typed at the terminal (which sends
  // no signal) ends the wait as promptly as SIGINT does.
  int breaks = g_break_count.load(std::memory_order_relaxed);
  for (;;) {
    struct timespec slice = left;
    // 20 ms bounds how late a break typed at the terminal is noticed; a shorter remainder is slept
    // in one piece.
    if (slice.tv_sec > 0 || slice.tv_nsec > 20000000L) slice = {0, 20000000L};
    struct timespec rest;
    int r = nanosleep(&slice, &rest);
    // Compared with the count taken at the start, so presses from before the wait do not cut it
    // short.
    if (g_break_count.load(std::memory_order_relaxed) != breaks) return;
    if (r != 0 && errno != EINTR) return;
    // What is left, less the slice, plus the part of it a signal cut off. With 50 ms left and a 20
    // ms slice interrupted 15 ms early, 45 ms remain. rest is read only after an interruption,
    // when nanosleep has filled it in.
    long long ns = (long long)left.tv_sec * 1000000000LL + left.tv_nsec -
                   ((long long)slice.tv_sec * 1000000000LL + slice.tv_nsec) +
                   (r != 0 ? (long long)rest.tv_sec * 1000000000LL + rest.tv_nsec : 0);
    if (ns <= 0) return;
    left.tv_sec = time_t(ns / 1000000000LL);
    left.tv_nsec = long(ns % 1000000000LL);
  }
}

// ---------------------------------------------------------------------------
// Printer.

namespace {
FILE* g_printer = nullptr;
// Must match how g_printer was opened, since printer_close picks pclose or fclose by it.
bool g_printer_pipe = false;
bool g_printer_error = false;

// On failure g_printer stays null, which printer_put checks for.
void printer_open() {
  const char* dest = std::getenv("TELVAR_PRINTER");
  if (dest && dest[0] == '|') {
    g_printer = popen(dest + 1, "w");
    g_printer_pipe = true;
  } else {
    std::string path = dest && *dest ? std::string(dest) : g_opt.start_dir + "telvar.prn";
    g_printer = std::fopen(path.c_str(), "ab");
    g_printer_pipe = false;
  }
}

// A write failed: the printer is closed (what was accepted before stays
// sent) and opened afresh for the next byte.
void printer_fail() {
  // Stays set until printer_failed reads it, even if later bytes are accepted by a reopened
  // printer.
  g_printer_error = true;
  printer_close();
}
}  // namespace

void printer_put(uint8_t c) {
  if (g_in_process) return;
  // Opened by the first byte, so a run that prints nothing creates no file and starts no command.
  // After a failed open each further byte tries again.
  if (!g_printer) printer_open();
  if (!g_printer) {
    g_printer_error = true;
    return;
  }
  // fputc mostly just fills the stdio buffer, so a failure may belong to bytes put earlier.
  if (std::fputc(c, g_printer) == EOF) {
    printer_fail();
    return;
  }
  // Line ends and form feeds go out at once, so that a printer that stopped
  // accepting bytes is noticed while the statement runs.
  if ((c == 10 || c == 12) && std::fflush(g_printer) != 0) printer_fail();
}

bool printer_failed() {
  bool e = g_printer_error;
  g_printer_error = false;
  return e;
}

void printer_close() {
  if (!g_printer) return;
  FILE* f = g_printer;
  // Cleared before closing, so a second call does nothing and the next printer_put opens afresh.
  // For a pipe, pclose then waits until the command has ended.
  g_printer = nullptr;
  if (g_printer_pipe)
    pclose(f);
  else
    std::fclose(f);
}

// ---------------------------------------------------------------------------
// Files.

long read_host_file(const std::string& path, void* buf, long max) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  // max must not be negative, as the cast would turn it into a huge size. A count below max means
  // that the file ended or a read error stopped it; the two are not told apart.
  long n = long(std::fread(buf, 1, size_t(max), f));
  std::fclose(f);
  return n;
}

}  // namespace tv::host
