// Start-up in its fixed order, the command tail, and the exit sequence.
#include <cstring>
#include <string>

#include "core/cp932.h"
#include "arith/arith.h"
#include "console/console.h"
#include "exec/exec.h"
#include "files/files.h"
#include "funcs/constants.h"
#include "funcs/machine.h"
#include "graphics/graphics.h"
#include "ema/ema.h"
#include "host/dos.h"
#include "host/ems.h"
#include "host/host.h"
#include "host/machine.h"
#include "startup/command_loop.h"
#include "core/machine.h"
#include "startup/startup.h"
#include "text/text.h"

namespace tv {


namespace {

void put(const char* utf8) { console::put_text(host::sj(utf8)); }
void put_ascii(const std::string& s) { console::put_text(s); }

// What the machine looks like when the program is entered: the BIOS data
// area as the PC BIOS leaves it, the environment block and the program
// segment prefix with the command tail.
void set_up_machine() {
  const auto& o = host::options();
  wr8(bios_lin(kBiosVideoMode), 3);
  wr16(bios_lin(kBiosColumns), uint16_t(o.columns));
  wr8(bios_lin(kBiosLastRow), uint8_t(o.rows - 1));
  wr16(bios_lin(kBiosCursorShape), 0x0607);

  // Environment: the host's as DOS shows it (COMSPEC first), the end mark,
  // then the program path behind the block; all within its 4 KB segment.
  uint32_t env = linear(kSegEnv, 0);
  std::string block = host::dos_environment(4096 - 1 - 2 - 14);
  block += '\0';
  block += '\1';
  block += '\0';
  block += "C:\\TELVAR.EXE";
  block += '\0';
  for (size_t i = 0; i < block.size(); ++i) wr8(env + uint32_t(i), uint8_t(block[i]));

  // Program segment prefix: top of memory, environment segment, command tail.
  uint32_t psp = linear(kSegPsp, 0);
  wr16(psp + 2, kSegTopOfMemory);
  wr16(psp + 0x2C, kSegEnv);
  std::string tail = o.tail;
  if (!tail.empty()) tail = " " + tail;  // DOS keeps the blank after the program name
  if (tail.size() > 126) tail.resize(126);
  wr8(psp + 0x80, uint8_t(tail.size()));
  for (size_t i = 0; i < tail.size(); ++i) wr8(psp + 0x81 + uint32_t(i), uint8_t(tail[i]));
  wr8(psp + 0x81 + uint32_t(tail.size()), 13);

  // The expanded-memory driver and its interrupt 67h vector.
  host::ems::install();
}

// The command tail becomes the first input line; a name ending in ".tq" is
// run. Returns true when the tail is not empty.
bool take_command_tail() {
  uint32_t psp = linear(kSegPsp, 0);
  uint8_t n = rd8(psp + 0x80);
  std::string tail;
  for (uint8_t i = 0; i < n; ++i) {
    uint8_t c = rd8(psp + 0x81 + i);
    if (c == 13) break;
    tail += char(c);
  }
  bool run = false;
  for (size_t i = 0; i < tail.size(); ++i) {
    uint8_t c = uint8_t(tail[i]);
    if (c == '"') break;
    if (is_lead_byte(c)) {
      ++i;
      continue;
    }
    if (c == '.' && i + 2 < tail.size() && (tail[i + 1] | 0x20) == 't' && (tail[i + 2] | 0x20) == 'q') {
      run = true;
      break;
    }
  }
  std::string line = run ? "run\"" + tail : tail;
  if (line.size() > kInputMax - 1) line.resize(kInputMax - 1);
  for (size_t i = 0; i < line.size(); ++i) ds8(uint16_t(kInputText + i), uint8_t(line[i]));
  ds8(uint16_t(kInputText + line.size()), 13);
  ds16(kInputBuf, uint16_t(line.size() + 1));
  return !tail.empty();
}

// Memory check: fails when the screen copy would not fit above the variable
// storage with room for 16 calculation-sized blocks, or when fewer than 100
// words could be given to a long variable.
bool memory_check() {
  Layout& l = g_layout;
  uint32_t s = l.screen_copy_paras;
  uint32_t v = kSegData + 0x1FD5u;
  uint32_t r = v + 0x440u;
  uint32_t top = l.top_of_memory;
  if (v > 0xFFFFu || r > 0xFFFFu || top < s || top - s < r) return false;
  uint32_t f = (top - s) - r;
  uint32_t max_word = (f / 32) * 8 - 1;
  if (f / 32 == 0) return false;
  if (max_word > 540) max_word = 540;
  if (max_word < 100) return false;
  l.max_word = uint16_t(max_word);
  l.screen_copy_seg = uint16_t(top - s);
  return true;
}

[[noreturn]] void start_up_failure(const char* utf8) {
  console::put_char(10);
  console::put_char(10);
  put_ascii(std::string(20, ' '));
  put(utf8);
  console::put_char(13);
  console::put_char(10);
  exit_sequence();
}

}  // namespace


void install_hooks() {
  exec::install_hooks();
  exec::g_hooks.suspended_command_loop = suspended_command_loop;
  exec::g_hooks.command_loop_depth = command_loop_depth;
  exec::g_hooks.exit_sequence = exit_sequence;
}

namespace {

// Steps 12 to 17: screen, variables, run state, settings and their report,
// empty program, output to the screen only.
void reset_state(bool report) {
  // 12. Screen.
  console::init_screen();
  // 13. The DOS/V font query, with the graphics subsystem's hooks.
  graphics::install();
  {
    // freeze refuses while arrays live in expanded memory.
    files::FilesHooks h = files::files_hooks();
    h.ema_in_use = ema::arrays_declared;
    files::set_files_hooks(h);
  }
  // 14. Variables and storage.
  arith::init_variables();
  // 15. Run state.
  exec::init_return_sentinel();
  exec::run_state_reset();
  g_error_trap = 0;
  // 16. Word and point defaults, and the report of the word setting.
  arith::default_settings();
  if (report) {
    put("長変数のワード数は ");
    put_ascii(std::to_string(arith::g_set.word));
    put(" (内部計算のワード数は 540)");
    console::new_line();
  }
  // 17. Empty program, output to the screen only.
  text::new_program();
  console::screen_only();
}

// Steps 1 to 17 (the host is started). Returns whether the command tail is
// not empty.
bool initialise() {
  install_hooks();
  const auto& o = host::options();
  const bool quiet = o.quiet;

  // 1. The machine stack area is filled with the marker word.
  for (uint32_t a = kMachineStack; a < 0x10000u; a += 2) ds16(uint16_t(a), kStackMarker);
  set_up_machine();
  // 2-3. Environment segment, command tail.
  bool have_tail = take_command_tail();
  // 4. Video mode, cursor shape and screen geometry from the BIOS data area.
  Layout& l = g_layout;
  l.start_video_mode = rd8(bios_lin(kBiosVideoMode));
  l.start_cursor_shape = rd16(bios_lin(kBiosCursorShape));
  l.columns = rd16(bios_lin(kBiosColumns));
  l.rows = uint16_t(rd8(bios_lin(kBiosLastRow)) + 1);
  l.bytes_per_row = uint16_t(l.columns * 2);
  l.bytes_per_screen = uint16_t(l.rows * l.bytes_per_row);
  uint32_t sc = ((uint32_t(l.rows) + 1) * l.columns * 2 + 15) / 16;
  l.screen_copy_paras = uint16_t(sc < 310 ? 310 : sc);
  // 5. Break handler (the other vectors have no counterpart on the host).
  exec::clear_break_request();
  host::set_break_hook(exec::request_break);
  // The window front end repaints at line starts.
  if (o.window) exec::enable_front_end_polling();
  // 6-8. Keyboard repeat and memory block: nothing to do; memory check.
  if (!memory_check()) start_up_failure("メモリが足りません。");
  // 9. Cursor and banner.
  if (!quiet) {
    console::put_char(12);
    for (int i = 0; i < 6; ++i) console::put_char(10);
    put_ascii(std::string(20, ' '));
    put("TELVAR86v8.8c DOS/V用");
    console::put_char(13);
    console::put_char(10);
    console::put_char(10);
    put_ascii(std::string(20, ' '));
    console::put_char(13);
    console::put_char(10);
    put_ascii(std::string(20, ' '));
    put("(C) The TELVAR developers");
    console::new_line();
  }
  // 10. Delay calibration: timed waits use the host clock, so the count is
  // only recorded for programs that read it.
  l.delay_calibration = 0xFFFF;
  host::bios_ticks();
  funcs::machine_init();
  funcs::set_bload_name_hook([]() { return files::get_file_name("TQB").name; });
  // 11. Constants file (the drives are set up first: it may come from A:).
  host::dos::init();
  if (!funcs::load_constants()) start_up_failure("TQCONST7.DAT がありません。");
  reset_state(!quiet);
  return have_tail;
}

}  // namespace

void start_up(int argc, char** argv) {
  host::parse_args(argc, argv);
  host::start();
  host::set_screen_dumper(console::dump_screen_utf8);
  host::set_end_of_input([] { exit_sequence(); });
  host::set_print_screen_hook(console::print_screen);
  bool have_tail = initialise();
  // 18. Free-text report and prompt, or the command tail as the first line.
  if (!have_tail) {
    if (!host::options().quiet) text::write_free_text_report();
    put_ascii("OK ");
    console::new_line();
    run_command_loop(false);
  }
  run_command_loop(true);
}

void start_up_in_process() {
  host::set_end_of_input([] { exit_sequence(); });
  initialise();
}

void reset_in_process(const Layout& layout) {
  g_layout = layout;
  ema::release();  // gives the handle back before the driver is reset
  host::reset_in_process();
  console::reset_redirections();
  files::close_load_save_file();
  files::close_all();
  host::dos::init();  // closes every host file, back to the start directory
  host::ems::reset();  // every expanded-memory handle released
  exec::clear_break_request();
  exec::g_break_enable = 1;
  exec::g_cont_point = 0;
  exec::tracing_off();
  g_direct_mode = true;
  g_auto_mode = false;
  graphics::reset();
  console::enter_text_mode();
  reset_state(false);
}

void exit_sequence() {
  // Redirections and files of later subsystems are closed by their own
  // exit hooks; the screen part is done here.
  console::reset_redirections();
  files::close_all();
  host::dos::close_all();
  ema::release();
  console::screen_only();
  console::hide_key_line();
  host::display_cursor_shape(g_layout.start_cursor_shape);
  host::exit_process(0);
}

}  // namespace tv
