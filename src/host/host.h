// The host layer: the one place that talks to the operating system.
//
// It stands in for what the interpreter would get from DOS and the PC BIOS:
// the keyboard (DOS direct console input and the BIOS keyboard buffer), the
// display (the BIOS video services, cell by cell), the timer tick, the break
// key, the printer and the files. It also owns the run modes: batch input from
// a pipe, the UTF-8 transcript on standard output, the full-screen terminal
// front end, and the screen dump at exit.
//
// All text crossing this interface inside the interpreter is code page 932;
// conversion to and from UTF-8 happens here only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv::host {

// ---------------------------------------------------------------------------
// Run modes and options.
struct Options {
  bool batch = false;        // keys come from standard input (not a terminal, or --batch)
  bool transcript = false;   // standard output is not a terminal: it gets the transcript
  bool interactive = false;  // both sides are a terminal: full-screen front end
  bool quiet = false;        // -q: no banner and no start-up reports
  std::string dump_screen;   // --dump-screen=FILE
  std::string dump_graphics; // --dump-graphics=FILE.png: the screen as a picture at exit
  bool window = false;       // --window: an SDL2 window shows the screen and takes the keys
  int columns = 80;          // --screen=COLSxROWS
  int rows = 25;
  std::string tail;          // the command tail in code page 932 (words joined by spaces)
  std::string exe_dir;       // directory of the running executable, with a trailing '/'
  std::string start_dir;     // working directory at start, with a trailing '/'
};

// Parses the command line. --help prints the usage and --version the
// version on standard output and end the process with status 0; an unknown
// option prints the usage on standard error and ends it with status 2.
void parse_args(int argc, char** argv);

// Optional instructions of the host processor that the arithmetic's inner
// loops may use: each is what the processor reports, unless TELVAR_PORTABLE
// is set (to anything but "" or "0"), and then none, so that every caller
// takes its portable code (the tests run the arithmetic both ways).
enum class Isa : uint8_t { Avx2, Avx512f, Avx512dq, Avx512ifma, Bmi2 };
bool has_isa(Isa i);
const Options& options();

// The host path of a data file of the interpreter (TQCONST7.DAT,
// TQHELP.TXT): beside the executable, else in ../share/telvar from it (an
// installed tree), else in the data directory fixed at build time; the
// first of them that exists (the one beside the executable when none does).
std::string data_file(const char* name);

// Sets up the terminal for the chosen mode and installs the signal handlers.
void start();

// In-process mode, for drivers that run the interpreter inside another
// program (the fuzzing targets), in place of start(): no terminal, no
// transcript and no standard input (every wait for a key finds the input
// exhausted), timed waits return at once, printer output is dropped and
// doscmd runs no program.
// exit_process calls on_exit instead of ending the process; it must not
// return (it throws to the driver).
using ExitHook = void (*)(int status);
void start_in_process(ExitHook on_exit);
// Forgets keys and half-read escape sequences between two runs.
void reset_in_process();

// Ends the process: restores the terminal, writes the screen dump, flushes
// the transcript. Status 0 is the interpreter's normal end.
[[noreturn]] void exit_process(int status);

// Registered by the console: at exit the screen copy is dumped through it.
using ScreenDumper = std::string (*)();  // returns the dump as UTF-8 text
void set_screen_dumper(ScreenDumper f);

// Called when batch input is exhausted while a key is awaited: the
// interpreter ends as `system` does. Registered by start-up.
using EndOfInput = void (*)();
void set_end_of_input(EndOfInput f);

// ---------------------------------------------------------------------------
// Text conversion.
std::string utf8_to_cp932(std::string_view utf8);
std::string cp932_to_utf8(std::string_view sjis);
// A UTF-8 literal in code page 932, converted once and kept.
const std::string& sj(const char* utf8_literal);

// ---------------------------------------------------------------------------
// Keyboard.
//
// key_read is DOS direct console input without echo: it waits for a key and
// returns its byte; an extended key (arrows, function keys, ...) returns 0
// and the next call returns its scan code. In batch mode the bytes come from
// standard input, with terminal escape sequences decoded into extended keys.
uint8_t key_read();
// True when a key is waiting (it would be returned without waiting).
bool key_waiting();
// Discards the keys waiting in the type-ahead buffer. In batch mode there is
// no type-ahead: nothing of standard input is discarded.
void key_flush();
// BIOS keyboard: the waiting key as (scan << 8) | ascii without removing it,
// or -1 when none is waiting; bios_key_take removes and returns it (waits).
int bios_key_peek();
int bios_key_take();

// Scan codes of the keys the batch decoder and the front end produce.
enum Scan : uint8_t {
  kScanF1 = 59, kScanF10 = 68, kScanHome = 71, kScanUp = 72, kScanPgUp = 73,
  kScanLeft = 75, kScanRight = 77, kScanEnd = 79, kScanDown = 80, kScanPgDn = 81,
  kScanIns = 82, kScanDel = 83, kScanShiftF1 = 84, kScanCtrlF1 = 94,
  kScanCtrlLeft = 115, kScanCtrlRight = 116, kScanCtrlEnd = 117, kScanCtrlPgDn = 118,
  kScanCtrlHome = 119, kScanCtrlPgUp = 132, kScanF11 = 133, kScanShiftF11 = 135,
  kScanCtrlF11 = 137,
  // The Print Screen key (F12 at a terminal): never a key of the line editor;
  // the keyboard hands it to the print-screen hook instead.
  kScanPrintScreen = 55,
};

// Print Screen (F12) was pressed. Runs in the interpreter's own thread when
// the keyboard is next read; without a hook the key is dropped.
using PrintScreenHook = void (*)();
void set_print_screen_hook(PrintScreenHook h);

// ---------------------------------------------------------------------------
// Display: the physical text screen, changed only through these calls
// (the BIOS video services). The interpreter keeps its own screen copy in
// simulated memory and mirrors every change here.
void display_cell(int row, int col, uint8_t ch, uint8_t attr);
// Scroll rows top..bottom (inclusive, all columns) up or down by one row; the
// row that comes free is blanked with fill_attr.
void display_scroll_up(int top, int bottom, uint8_t fill_attr);
void display_scroll_down(int top, int bottom, uint8_t fill_attr);
void display_cursor(int row, int col);
// The whole grid blank (a BIOS mode set clears the screen).
void display_clear();
void display_cursor_shape(uint16_t shape);  // start line << 8 | end line; 0x2000 hides
// A chance for the front end to repaint while a program runs (cheap to call).
void display_poll();

// ---------------------------------------------------------------------------
// Transcript (standard output when it is not a terminal).
// Every character the character writer sends to the screen, except the line
// editor's echo of typed keys. Code page 932 in, UTF-8 out.
void transcript_put(uint8_t c);
// The line editor handed over a line: a newline unless at the start of a line.
void transcript_line_taken();

// ---------------------------------------------------------------------------
// Time. One clock serves the BIOS tick count, the battery clock and the DOS
// date and time. It runs from the host's monotonic clock; it starts at the
// host's local time, or at the local time TELVAR_CLOCK names in the form
// YYYY-MM-DDTHH:MM:SS (as 2026-03-05T09:07:03).
//
// The BIOS tick count (ticks of 28125/512 ms, 0x180000 a day, counted from
// midnight) is kept in the BIOS data area of simulated memory at 0040:006C;
// this refreshes it and returns it. us_in_tick, when given, receives the
// microseconds elapsed since the tick began.
uint32_t bios_ticks(uint32_t* us_in_tick = nullptr);
// Waits until the tick count changes and returns the new count.
uint32_t wait_next_tick();
inline constexpr uint32_t kTicksPerDay = 0x180000;
// Local date and time: the DOS date and time services and the battery
// clock (which has whole seconds: hundredths 0). weekday: 0 is Sunday.
struct DateTime { int year, month, day, hour, minute, second, hundredths, weekday; };
DateTime now();
DateTime battery_clock();
// The same clock as milliseconds of local time since 1970 (the freeze time
// of a memory image).
int64_t local_ms();
// Waits n BIOS timer ticks (65536 / 1193180 seconds each); a break key
// pressed meanwhile ends the wait early.
void wait_ticks(uint32_t n);

// ---------------------------------------------------------------------------
// Break key (Ctrl-C and Ctrl-Break, SIGINT). The hook runs in signal context
// and may only store flags.
using BreakHook = void (*)();
void set_break_hook(BreakHook h);

// Terminal bell (interactive mode only; nothing in batch mode).
void bell();

// ---------------------------------------------------------------------------
// Printer: DOS printer output, one byte at a time. By default the bytes are
// appended to telvar.prn in the working directory; TELVAR_PRINTER names
// another file, or with a leading '|' a command to pipe into.
// The screen hardcopies (the BIOS printer service) use the same call, so
// that all printer bytes reach the destination in the order they were sent.
void printer_put(uint8_t c);
// True when the printer could not be opened or stopped accepting bytes since
// the last call (the bytes accepted before are not lost); clears the state.
bool printer_failed();

// ---------------------------------------------------------------------------
// Other programs (doscmd). The interpreter's output is flushed and the
// terminal front end suspended while the program runs, in the host directory
// dir. With a command (code page 932), /bin/sh -c runs it; without one the
// shell named by COMSPEC, else SHELL, else /bin/sh, runs interactively. In
// batch mode the program reads no standard input and its standard error
// goes to standard output. The exit status is not reported. Nothing runs in
// the in-process mode.
void run_shell(const std::string& dir, const std::string* command);

// ---------------------------------------------------------------------------
// Files, by host path (the DOS name layer above maps DOS names to these).
// Reads up to max bytes of a whole file; returns the count, or -1 when the
// file cannot be opened.
long read_host_file(const std::string& path, void* buf, long max);

}  // namespace tv::host
