// The command loop and the error routine.
#include "startup/command_loop.h"

#include <string>

#include "core/tokens.h"
#include "arith/arith.h"
#include "console/console.h"
#include "exec/exec.h"
#include "files/files.h"
#include "host/host.h"
#include "core/machine.h"
#include "startup/startup.h"
#include "text/text.h"

namespace tv {


namespace {

// Active command loops; 1 when nothing is suspended. Mirrors the C++ call
// stack, so it is not part of the interpreter state.
int g_depth = 0;

void put(const char* utf8) { console::put_text(host::sj(utf8)); }

// The prompt goes to the screen: a program that ended inside a function
// called from a print item left that statement's destinations selected.
void write_ok() {
  console::screen_only();
  console::fresh_line();
  console::put_text("OK ");
  console::new_line();
}

// The six commands that run without making the label table valid or binding
// the variables, so a damaged program can still be listed, edited, saved as
// text and cleared: 0x80 and the code of asave, new, list, edit, system, delete.
bool skips_binding(uint16_t first) {
  if (ds8(first) != tok::PrefixC) return false;
  switch (ds8(uint16_t(first + 1))) {
    case tok::c::Asave: case tok::c::New: case tok::c::List: case tok::c::Edit: case tok::c::System: case tok::c::Delete:
      return true;
    default:
      return false;
  }
}

// The end of a direct-mode line: "OK ", except at the trace prompt while
// the traced program can still go on (the prompt comes back instead).
void finish_direct_line(bool trace_prompt) {
  if (trace_prompt && exec::g_cont_point) return;
  write_ok();
}

// Steps 6 to 11 of one pass: the line in the input line buffer is tokenized
// and stored or executed.
void execute_input_line(bool trace_prompt) {
  // Until a statement of the typed line runs, an error belongs to the typed
  // line: the text pointer and the direct-mode flag say so.
  exec::tp = kDirectText;
  g_direct_mode = true;
  console::hide_cursor();
  console::fresh_line();
  text::Tokenized t = text::tokenize();
  if (t.numbered) {
    exec::g_cont_point = 0;
    g_error_trap = 0;
    exec::tracing_off();
    text::store_line();
    return;
  }
  g_auto_mode = false;
  uint16_t n = uint16_t(t.length - 2);  // tokens after the zero word, with the carriage return
  if (n > kDirectMax) raise(Err::LineTooLong);
  mem_move(kDataBase + kDirectText, kDataBase + kLineTokBuf + 2, n);
  ds16(kDirectBuf, n);
  ds16(uint16_t(kDirectText + n), 0);
  if (!skips_binding(kDirectText)) {
    text::make_labels_valid();
    arith::bind_program_and_line();
  }
  exec::tp = kDirectText;
  exec::dispatch();
  finish_direct_line(trace_prompt);
}

enum class Handled { Done, Outermost, Trap };

// Error routine. Outermost: the error must be handled by the outermost
// command loop (a full reset unwinds every suspended program). Trap: the
// program continues at the error trap.
Handled error_routine(Err e, int depth) {
  uint16_t p = exec::tp;
  bool direct_position = p < kProgArea;
  if (!(error_in_group_a(e) && direct_position)) {
    if (depth > 1) return Handled::Outermost;
    // Full reset; the error trap is kept.
    exec::g_cont_point = 0;
    exec::run_state_reset();
    files::close_all();
  }
  console::screen_only();
  if (!g_direct_mode && g_error_trap) {
    exec::tp = g_error_trap;
    return Handled::Trap;
  }
  console::fresh_line();
  put(error_message_utf8(e));
  if (p >= kProgArea && p < text::g_prog.end) {
    uint16_t line = text::line_of_position(p);
    console::put_text(" in ");
    console::put_text(std::to_string(line));
    console::put_char(' ');
    text::g_prog.current_line = line;
  } else {
    console::put_char(' ');
  }
  console::fresh_line();
  return Handled::Done;
}

// One command loop. depth 1 is the outermost; deeper loops run on top of a
// suspended program and return to it on `cont`. With single_pass the loop
// returns where it would read its next line.
void command_loop(int depth, bool first_line_ready, bool trace_prompt, bool single_pass = false) {
  struct DepthGuard {
    DepthGuard() { ++g_depth; }
    ~DepthGuard() { --g_depth; }
  } guard;
  enum class Next { ReadLine, FirstLine, Continue, Then, Ok } next =
      first_line_ready ? Next::FirstLine : Next::ReadLine;
  void (*then)() = nullptr;
  for (;;) {
    try {
      switch (next) {
        case Next::FirstLine:
          next = Next::ReadLine;
          execute_input_line(trace_prompt);
          continue;
        case Next::Continue:
          next = Next::ReadLine;
          exec::dispatch();
          finish_direct_line(trace_prompt);
          continue;
        case Next::Then:
          next = Next::ReadLine;
          then();
          continue;
        case Next::Ok:
          // Written inside the loop's error handling: an output destination
          // that fails now (a file gone, a full disk) is an error like any.
          next = Next::ReadLine;
          write_ok();
          continue;
        case Next::ReadLine:
          break;
      }
      if (single_pass) return;
      // A nested loop whose program can no longer be continued has nothing
      // left to return to.
      if (depth > 1 && exec::g_cont_point == 0) throw ToTop{nullptr};
      if (g_auto_mode) text::offer_auto_line();
      console::show_cursor();
      uint16_t len = console::read_line();
      console::overwrite_mode();
      if (len == 1) {
        if (trace_prompt) return;  // Enter at the trace prompt runs the traced line
        continue;
      }
      if (len == 0) {
        if (trace_prompt) continue;
        if (g_auto_mode) {
          g_auto_mode = false;
          write_ok();
        } else {
          console::roll_page_forward();
        }
        continue;
      }
      execute_input_line(trace_prompt);
    } catch (const Error& e) {
      Handled h = error_routine(e.entry, depth);
      if (h == Handled::Outermost) throw;
      if (h == Handled::Trap) next = Next::Continue;
    } catch (const ToPrompt& p) {
      if (p.write_ok) next = Next::Ok;
    } catch (const Resume&) {
      if (depth > 1) return;
    } catch (const ToTop& t) {
      if (depth > 1) throw;
      if (t.then) {
        then = t.then;
        next = Next::Then;
      }
    }
  }
}

}  // namespace

void run_command_loop(bool first_line_ready) {
  command_loop(1, first_line_ready, false);
  exit_sequence();  // the outermost loop does not return
}

void suspended_command_loop(bool trace_prompt) { command_loop(g_depth + 1, false, trace_prompt); }

int command_loop_depth() { return g_depth; }

void execute_typed_line() { command_loop(g_depth + 1, true, false, true); }

}  // namespace tv
