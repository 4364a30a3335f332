// The statements the dispatcher handles itself: comments, data lines, nop,
// the line-start steps, and stepping to the next statement.
#include "core/tokens.h"
#include "arith/arith.h"
#include "exec/control.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "exec/values.h"
#include "exec/routines.h"
#include "host/host.h"
#include "core/machine.h"
#include "text/text.h"

namespace tv::exec {

// A switch of this process (not part of the interpreter state).
bool g_front_end = false;

namespace {

// Position of the carriage return that ends the comment text starting at p.
uint16_t comment_end(uint16_t p) {
  for (uint32_t i = 0; i < 0x10000 && ds8(p) != tok::CR; ++i) ++p;
  return p;
}
}  // namespace

void line_start() {
  if (g_tracing) trace_step();
  if (ds8(tp) == tok::Label) tp = text::skip_token(tok::Label, uint16_t(tp + 1));
  if (g_front_end) host::display_poll();
}

void stmt_nop() {
  if (g_front_end) host::display_poll();
}

// A block of comment lines costs one step: the position of the last carriage
// return of the block is kept in the first comment's cache field.
void stmt_rem() {
  uint16_t cache = tp;
  uint16_t target = ds16(cache);
  // A cache that does not point ahead at a carriage return (zero, or text
  // damaged by poke) is filled afresh.
  if (target <= cache || ds8(target) != tok::CR) {
    uint16_t cr = comment_end(uint16_t(cache + 2));
    for (;;) {
      uint16_t rec = uint16_t(cr + 1);
      if (ds16(rec) == 0) break;
      uint16_t first = uint16_t(rec + 5);
      if (ds8(first) == tok::Label) first = text::skip_token(tok::Label, uint16_t(first + 1));
      if (ds8(first) != tok::Rem) break;
      cr = comment_end(uint16_t(first + 3));
    }
    target = cr;
    ds16(cache, target);
    if (cache >= kProgArea) text::g_prog.caches_filled = true;
  }
  tp = target;
}

// `data` ends the line: its items are read by `read`.
void stmt_data() {
  for (;;) {
    uint8_t t = ds8(tp);
    if (t == 0x0D) return;
    tp = text::skip_token(t, uint16_t(tp + 1));
  }
}

void next_statement() {
  for (;;) {
    uint8_t t = ds8(tp);
    if (t == tok::Colon) {
      ++tp;
      return;
    }
    if (t == 0x0D) {
      if (ds16(uint16_t(tp + 1)) == 0) return;
      tp = uint16_t(tp + 6);
      line_start();
      return;
    }
    tp = text::skip_token(t, uint16_t(tp + 1));
  }
}

void stmt_system() { g_hooks.exit_sequence(); }

void enable_front_end_polling() { g_front_end = true; }

}  // namespace tv::exec

namespace tv::exec {


void init_return_sentinel() {
  ds8(kReturnSentinel, 0x0D);
  ds16(uint16_t(kReturnSentinel + 1), 0);
}

void run_state_reset() {
  arith::calc_reset();
  values_run_state_reset();
  g_stacks.for_depth = 0;
  g_stacks.ctl_depth = 0;
  g_cont_point = 0;
  routines_reset();
  arith::g_block_active = 0;
}

}  // namespace tv::exec
