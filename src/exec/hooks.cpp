// The wiring of the upward calls: every hook that a layer below exec/
// declares is installed here, so this file lists each dependency that runs
// against the layer order.
#include "arith/arith.h"
#include "console/console.h"
#include "exec/exec.h"
#include "exec/routines.h"
#include "files/files.h"
#include "funcs/transc.h"
#include "funcs/utility.h"
#include "text/text.h"

namespace tv::exec {

namespace {

uint16_t found_line(uint16_t n) {
  text::LineFind f = text::find_line(n);
  return f.where == text::Where::Found ? f.rec : 0;
}

}  // namespace

void install_hooks() {
  arith::g_hooks.function_first = call_first;
  arith::g_hooks.function_second = call_second;
  arith::g_hooks.user_function = user_function_call;
  arith::g_hooks.pow_by_exp_log = funcs::power_through_exp_log;
  arith::g_hooks.variables_cleared = funcs::random_reset;
  arith::g_hooks.print_items = print_items;

  console::g_hooks.break_requested = break_requested;
  console::g_hooks.clear_break_request = clear_break_request;
  console::g_hooks.find_line = found_line;
  console::g_hooks.list_line = text::list_line;
  console::g_hooks.listing_columns = text::listing_columns;
  console::g_hooks.unresolve_references = text::unresolve_references;
  console::set_help_hook(files::key_help);

  text::g_hooks.run_state_reset = run_state_reset;
  text::g_hooks.tracing_off = tracing_off;
  text::g_hooks.close_files = files::close_all;
  text::g_hooks.close_redirections = [] {
    console::reset_redirections();
    files::close_input_redirect();
  };
}

}  // namespace tv::exec
