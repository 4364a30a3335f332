// Run control: run, stop (and the break key), cont, tron and troff with the
// trace step, and the error trap of `on error goto`.
//
// A stopped program is suspended, not abandoned. A stop at statement level
// only records the continuation point and returns to the command loop; a
// stop inside a user function called from an expression runs a command loop
// on top of the suspended evaluation, which `cont` leaves to complete it.
#include <cstdio>
#include <cstring>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/vars.h"
#include "console/console.h"
#include "exec/control.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "exec/routines.h"
#include "files/files.h"
#include "host/host.h"
#include "core/tokens.h"
#include "core/error.h"
#include "core/machine.h"
#include "text/text.h"

namespace tv::exec {

namespace {


constexpr StopSaved& g_saved = g_state.saved;

// Tracing.
constexpr bool& g_single_step = g_state.single_step;
constexpr int& g_trace_limit = g_state.trace_limit;  // control-stack depth beyond which lines are not traced

// Function calls already suspended below the innermost command loop.
constexpr int& g_fn_base = g_state.fn_base;

bool in_program_area(uint16_t p) { return p >= kProgArea && p < text::g_prog.end; }

void save_state() {
  g_saved.top = arith::g_top;
  g_saved.out = console::g_out_mask;
  g_saved.print = console::g_print_mask;
  g_saved.lprint = console::g_lprint_mask;
}

void restore_outputs() {
  console::g_out_mask = g_saved.out;
  console::g_print_mask = g_saved.print;
  console::g_lprint_mask = g_saved.lprint;
}

bool statement_ends(uint8_t t) { return t == tok::CR || t == tok::Colon || t == tok::Else; }

// Runs a command loop on top of the suspended program; the direct-mode
// buffer, which the typed commands overwrite, is kept for the suspended
// evaluation and restored.
void run_suspended(bool trace_prompt) {
  uint8_t keep[2 + 398];
  std::memcpy(keep, ds_ptr(kDirectBuf), sizeof keep);
  struct Base {
    int saved = g_fn_base;
    Base() { g_fn_base = g_fn_depth; }
    ~Base() { g_fn_base = saved; }
  } base;
  g_hooks.suspended_command_loop(trace_prompt);
  std::memcpy(ds_ptr(kDirectBuf), keep, sizeof keep);
}

// The program start: labels, caches and references, files, run state and
// variables, then the first line. Runs in the outermost command loop.
void start_program() {
  g_direct_mode = false;
  text::build_label_table();
  text::clear_caches();
  text::unresolve_references();
  files::close_all();
  run_state_reset();
  g_error_trap = 0;
  arith::clear_variables();
  arith::bind_program_and_line();
  if (ds16(kProgArea) == 0) throw ToPrompt{true};
  tp = uint16_t(kProgArea + 5);
  line_start();
  dispatch();
}

}  // namespace


void stop_program() {
  host::key_flush();
  bool in_prog = in_program_area(tp);
  g_cont_point = in_prog ? tp : 0;
  save_state();
  console::screen_only();
  console::fresh_line();
  console::put_text("Break");
  if (in_prog) {
    uint16_t line = text::line_of_position(tp);
    char buf[16];
    std::snprintf(buf, sizeof buf, " in %u", unsigned(line));
    console::put_text(buf);
    text::g_prog.current_line = line;
  }
  console::fresh_line();
  if (g_fn_depth > g_fn_base && g_cont_point) {
    run_suspended(false);
    return;  // `cont` has set the text pointer
  }
  throw ToPrompt{false};
}

void stmt_stop() {
  if (!statement_ends(ds8(tp))) {
    arith::eval();
    uint16_t h = arith::hdr(arith::top_addr());
    arith::drop();
    g_break_enable = h != 0 ? 1 : 0;
    if (!g_break_enable) clear_break_request();
    return;
  }
  stop_program();
}

void stmt_cont() {
  g_direct_mode = false;
  if (g_cont_point == 0 || arith::g_top != g_saved.top) raise(Err::Cannot);
  arith::bind_program_and_line();
  restore_outputs();
  tp = g_cont_point;
  g_cont_point = 0;
  if (g_hooks.command_loop_depth() > 1) throw Resume{};
}

void stmt_run() {
  bool was_direct = g_direct_mode;
  g_direct_mode = false;
  if (!statement_ends(ds8(tp))) {
    // With a file name a program may also start the next one.
    files::load_for_run();
    throw ToTop{start_program};
  }
  if (ds16(kProgArea) == 0) {
    files::load_for_run();  // no name: the file chooser
    throw ToTop{start_program};
  }
  if (!was_direct) raise(Err::Cannot);
  throw ToTop{start_program};
}

void stmt_tron() {
  g_tracing = true;
  g_single_step = false;
  g_trace_limit = -1;
  for (;;) {
    uint8_t t = ds8(tp);
    if (t == tok::Stop) {
      ++tp;
      g_single_step = true;
    } else if (t == tok::PrefixC && ds8(uint16_t(tp + 1)) == tok::c::Skip) {
      tp = uint16_t(tp + 2);
      g_trace_limit = g_stacks.ctl_depth;
    } else {
      return;
    }
  }
}

void stmt_troff() { g_tracing = false; }

void tracing_off() { g_tracing = false; }

// The trace step at the start of a program line (tp at its first token).
void trace_step() {
  if (g_direct_mode || !in_program_area(tp)) return;
  if (g_trace_limit >= 0 && g_stacks.ctl_depth > g_trace_limit) return;
  uint16_t rec = uint16_t(tp - 5);
  uint16_t number = ds16(uint16_t(rec + 2));
  g_cont_point = tp;
  save_state();
  text::g_prog.current_line = number;
  console::screen_only();
  if (!g_single_step) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%5u  ", unsigned(number));
    console::put_text(buf);
    restore_outputs();
    g_cont_point = 0;
    return;
  }
  text::unresolve_references();
  console::fresh_line();
  console::put_char('$');
  text::list_line(rec);
  console::new_line();
  uint16_t first = tp;
  run_suspended(true);
  if (g_cont_point == first) {
    // Enter at the trace prompt: the traced line runs.
    arith::bind_program_and_line();
    restore_outputs();
    tp = first;
    g_cont_point = 0;
  }
}

void stmt_on() {
  if (ds8(tp) != tok::PrefixD || ds8(uint16_t(tp + 1)) != tok::d::Error) raise(Err::Syntax);  // error
  tp = uint16_t(tp + 2);
  if (ds8(tp) != tok::Goto) raise(Err::Syntax);  // goto
  ++tp;
  uint8_t t = ds8(tp);
  uint16_t target;
  if (t == tok::Short || t == tok::LineRef) {
    target = resolve_line_reference(tp);
    tp = uint16_t(tp + 3);
    if (ds8(target) == tok::Label) target = text::skip_token(tok::Label, uint16_t(target + 1));
  } else if (t == tok::Label || t == tok::LabelRef) {
    uint16_t at = tp;
    tp = text::skip_token(t, uint16_t(tp + 1));
    target = resolve_label_target(at);
  } else {
    raise(Err::Syntax);
  }
  if (!statement_ends(ds8(tp))) raise(Err::Syntax);
  g_error_trap = target;
}

}  // namespace tv::exec
