// The statement dispatcher.
#include <atomic>

#include "console/console.h"
#include "exec/control.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "core/error.h"
#include "core/machine.h"
#include "startup/startup.h"
#include "text/text.h"

namespace tv::exec {

uint16_t tp = kDirectText;
uint8_t g_break_enable = 1;
uint16_t g_cont_point = 0;

namespace {

void stmt_syntax() { raise(Err::Syntax); }
void stmt_none() {}
void stmt_prefix_c();
void stmt_prefix_d();

// Statement tokens of table A (0x80 and 0xB2 are the prefixes).
constexpr Handler kTableA[128] = {
    stmt_prefix_c,  // 0x80
    stmt_assign,  // 0x81
    stmt_assign,  // 0x82
    stmt_assign,  // 0x83
    stmt_assign,  // 0x84
    stmt_assign,  // 0x85
    stmt_assign,  // 0x86
    stmt_goto,  // 0x87
    stmt_gosub,  // 0x88
    stmt_for,  // 0x89
    stmt_syntax,  // 0x8A
    stmt_syntax,  // 0x8B
    stmt_next,  // 0x8C
    stmt_if,  // 0x8D
    stmt_then,  // 0x8E
    stmt_else,  // 0x8F
    stmt_while,  // 0x90
    stmt_wend,  // 0x91
    stmt_repeat,  // 0x92
    stmt_until,  // 0x93
    stmt_cancel,  // 0x94
    stmt_return,  // 0x95
    stmt_stop,  // 0x96
    stmt_none,  // 0x97
    stmt_rem,  // 0x98
    stmt_print,  // 0x99
    stmt_lprint,  // 0x9A
    stmt_read,  // 0x9B
    stmt_data,  // 0x9C
    stmt_restore,  // 0x9D
    stmt_syntax,  // 0x9E
    stmt_word,  // 0x9F
    stmt_inc,  // 0xA0
    stmt_dec,  // 0xA1
    stmt_block,  // 0xA2
    stmt_syntax,  // 0xA3
    stmt_dim,  // 0xA4
    stmt_swap,  // 0xA5
    stmt_reduce,  // 0xA6
    stmt_input,  // 0xA7
    stmt_clr,  // 0xA8
    stmt_point,  // 0xA9
    stmt_erase,  // 0xAA
    stmt_nop,  // 0xAB
    stmt_locate,  // 0xAC
    stmt_llocate,  // 0xAD
    stmt_call,  // 0xAE
    stmt_elseif,  // 0xAF
    stmt_elseif_if,  // 0xB0
    stmt_strinput,  // 0xB1
    stmt_prefix_d,  // 0xB2
    stmt_syntax,  // 0xB3
    stmt_neg,  // 0xB4
    stmt_syntax,  // 0xB5
    stmt_jump,  // 0xB6
    stmt_none,  // 0xB7
    stmt_loop,  // 0xB8
    stmt_endloop,  // 0xB9
    stmt_syntax,  // 0xBA
    stmt_syntax,  // 0xBB
    stmt_eval,  // 0xBC
    stmt_eval_return,  // 0xBD
    stmt_syntax,  // 0xBE
    stmt_end,  // 0xBF
    stmt_none,  // 0xC0
    stmt_syntax,  // 0xC1
    stmt_syntax,  // 0xC2
    stmt_syntax,  // 0xC3
    stmt_syntax,  // 0xC4
    stmt_syntax,  // 0xC5
    stmt_syntax,  // 0xC6
    stmt_view,  // 0xC7
    stmt_color,  // 0xC8
    stmt_window,  // 0xC9
    stmt_screen,  // 0xCA
    stmt_line,  // 0xCB
    stmt_pset,  // 0xCC
    stmt_circle,  // 0xCD
    stmt_paint,  // 0xCE
    stmt_syntax,  // 0xCF
    stmt_syntax,  // 0xD0
    stmt_syntax,  // 0xD1
    stmt_syntax,  // 0xD2
    stmt_syntax,  // 0xD3
    stmt_syntax,  // 0xD4
    stmt_syntax,  // 0xD5
    stmt_syntax,  // 0xD6
    stmt_syntax,  // 0xD7
    stmt_syntax,  // 0xD8
    stmt_syntax,  // 0xD9
    stmt_syntax,  // 0xDA
    stmt_syntax,  // 0xDB
    stmt_syntax,  // 0xDC
    stmt_syntax,  // 0xDD
    stmt_syntax,  // 0xDE
    stmt_syntax,  // 0xDF
    stmt_syntax,  // 0xE0
    stmt_syntax,  // 0xE1
    stmt_syntax,  // 0xE2
    stmt_syntax,  // 0xE3
    stmt_syntax,  // 0xE4
    stmt_syntax,  // 0xE5
    stmt_syntax,  // 0xE6
    stmt_syntax,  // 0xE7
    stmt_syntax,  // 0xE8
    stmt_syntax,  // 0xE9
    stmt_syntax,  // 0xEA
    stmt_syntax,  // 0xEB
    stmt_syntax,  // 0xEC
    stmt_syntax,  // 0xED
    stmt_syntax,  // 0xEE
    stmt_syntax,  // 0xEF
    stmt_syntax,  // 0xF0
    stmt_syntax,  // 0xF1
    stmt_syntax,  // 0xF2
    stmt_syntax,  // 0xF3
    stmt_syntax,  // 0xF4
    stmt_syntax,  // 0xF5
    stmt_syntax,  // 0xF6
    stmt_syntax,  // 0xF7
    stmt_syntax,  // 0xF8
    stmt_syntax,  // 0xF9
    stmt_syntax,  // 0xFA
    stmt_syntax,  // 0xFB
    stmt_syntax,  // 0xFC
    stmt_syntax,  // 0xFD
    stmt_syntax,  // 0xFE
    stmt_syntax,  // 0xFF
};

// Codes after the 0x80 prefix.
constexpr Handler kTableC[128] = {
    stmt_list,  // 0x80
    stmt_llist,  // 0x81
    stmt_run,  // 0x82
    stmt_delete,  // 0x83
    stmt_renum,  // 0x84
    stmt_save,  // 0x85
    stmt_load,  // 0x86
    stmt_asave,  // 0x87
    stmt_dir,  // 0x88
    stmt_vxref,  // 0x89
    stmt_lvxref,  // 0x8A
    stmt_vlist,  // 0x8B
    stmt_lvlist,  // 0x8C
    stmt_system,  // 0x8D
    stmt_new,  // 0x8E
    stmt_vchg,  // 0x8F
    stmt_revive,  // 0x90
    stmt_append,  // 0x91
    stmt_open,  // 0x92
    stmt_syntax,  // 0x93
    stmt_syntax,  // 0x94
    stmt_close,  // 0x95
    stmt_set,  // 0x96
    stmt_edit,  // 0x97
    stmt_kill,  // 0x98
    stmt_syntax,  // 0x99
    stmt_syntax,  // 0x9A
    stmt_width,  // 0x9B
    stmt_bload,  // 0x9C
    stmt_tron,  // 0x9D
    stmt_troff,  // 0x9E
    stmt_cont,  // 0x9F
    stmt_copy,  // 0xA0
    stmt_freeze,  // 0xA1
    stmt_xref,  // 0xA2
    stmt_lxref,  // 0xA3
    stmt_beep,  // 0xA4
    stmt_ldir,  // 0xA5
    stmt_melt,  // 0xA6
    stmt_free,  // 0xA7
    stmt_randomize,  // 0xA8
    stmt_auto,  // 0xA9
    stmt_useema,  // 0xAA
    stmt_emaword,  // 0xAB
    stmt_syntax,  // 0xAC
    stmt_cls,  // 0xAD
    stmt_console,  // 0xAE
    stmt_put,  // 0xAF
    stmt_syntax,  // 0xB0
    stmt_syntax,  // 0xB1
    stmt_syntax,  // 0xB2
    stmt_syntax,  // 0xB3
    stmt_syntax,  // 0xB4
    stmt_syntax,  // 0xB5
    stmt_syntax,  // 0xB6
    stmt_syntax,  // 0xB7
    stmt_syntax,  // 0xB8
    stmt_syntax,  // 0xB9
    stmt_syntax,  // 0xBA
    stmt_mid_assign,  // 0xBB
    stmt_syntax,  // 0xBC
    stmt_syntax,  // 0xBD
    stmt_syntax,  // 0xBE
    stmt_syntax,  // 0xBF
    stmt_syntax,  // 0xC0
    stmt_syntax,  // 0xC1
    stmt_syntax,  // 0xC2
    stmt_syntax,  // 0xC3
    stmt_syntax,  // 0xC4
    stmt_syntax,  // 0xC5
    stmt_syntax,  // 0xC6
    stmt_syntax,  // 0xC7
    stmt_syntax,  // 0xC8
    stmt_syntax,  // 0xC9
    stmt_syntax,  // 0xCA
    stmt_syntax,  // 0xCB
    stmt_syntax,  // 0xCC
    stmt_syntax,  // 0xCD
    stmt_syntax,  // 0xCE
    stmt_syntax,  // 0xCF
    stmt_syntax,  // 0xD0
    stmt_syntax,  // 0xD1
    stmt_syntax,  // 0xD2
    stmt_syntax,  // 0xD3
    stmt_file1_paren,  // 0xD4
    stmt_file1,  // 0xD5
    stmt_file2_paren,  // 0xD6
    stmt_file2,  // 0xD7
    stmt_file3_paren,  // 0xD8
    stmt_file3,  // 0xD9
    stmt_syntax,  // 0xDA
    stmt_syntax,  // 0xDB
    stmt_syntax,  // 0xDC
    stmt_syntax,  // 0xDD
    stmt_syntax,  // 0xDE
    stmt_syntax,  // 0xDF
    stmt_syntax,  // 0xE0
    stmt_syntax,  // 0xE1
    stmt_syntax,  // 0xE2
    stmt_syntax,  // 0xE3
    stmt_syntax,  // 0xE4
    stmt_syntax,  // 0xE5
    stmt_syntax,  // 0xE6
    stmt_syntax,  // 0xE7
    stmt_syntax,  // 0xE8
    stmt_syntax,  // 0xE9
    stmt_syntax,  // 0xEA
    stmt_syntax,  // 0xEB
    stmt_syntax,  // 0xEC
    stmt_syntax,  // 0xED
    stmt_syntax,  // 0xEE
    stmt_syntax,  // 0xEF
    stmt_syntax,  // 0xF0
    stmt_syntax,  // 0xF1
    stmt_syntax,  // 0xF2
    stmt_syntax,  // 0xF3
    stmt_syntax,  // 0xF4
    stmt_ema_assign,  // 0xF5
    stmt_syntax,  // 0xF6
    stmt_syntax,  // 0xF7
    stmt_syntax,  // 0xF8
    stmt_syntax,  // 0xF9
    stmt_get,  // 0xFA
    stmt_syntax,  // 0xFB
    stmt_syntax,  // 0xFC
    stmt_syntax,  // 0xFD
    stmt_member_assign,  // 0xFE
    stmt_coeff_assign,  // 0xFF
};

// Codes after the 0xB2 prefix.
constexpr Handler kTableD[128] = {
    stmt_key,  // 0x80
    stmt_out,  // 0x81
    stmt_defseg,  // 0x82
    stmt_poke,  // 0x83
    stmt_pokew,  // 0x84
    stmt_gsave,  // 0x85
    stmt_gload,  // 0x86
    stmt_gprint,  // 0x87
    stmt_glocate,  // 0x88
    stmt_gsize,  // 0x89
    stmt_gcolor,  // 0x8A
    stmt_roll,  // 0x8B
    stmt_on,  // 0x8C
    stmt_syntax,  // 0x8D
    stmt_pokes,  // 0x8E
    stmt_rename,  // 0x8F
    stmt_help,  // 0x90
    stmt_modulus,  // 0x91
    stmt_doscmd,  // 0x92
    stmt_pause,  // 0x93
    stmt_school,  // 0x94
    stmt_syntax,  // 0x95
    stmt_def,  // 0x96
    stmt_syntax,  // 0x97
    stmt_syntax,  // 0x98
    stmt_syntax,  // 0x99
    stmt_syntax,  // 0x9A
    stmt_syntax,  // 0x9B
    stmt_syntax,  // 0x9C
    stmt_syntax,  // 0x9D
    stmt_syntax,  // 0x9E
    stmt_syntax,  // 0x9F
    stmt_syntax,  // 0xA0
    stmt_syntax,  // 0xA1
    stmt_syntax,  // 0xA2
    stmt_syntax,  // 0xA3
    stmt_syntax,  // 0xA4
    stmt_syntax,  // 0xA5
    stmt_syntax,  // 0xA6
    stmt_syntax,  // 0xA7
    stmt_syntax,  // 0xA8
    stmt_syntax,  // 0xA9
    stmt_syntax,  // 0xAA
    stmt_syntax,  // 0xAB
    stmt_syntax,  // 0xAC
    stmt_syntax,  // 0xAD
    stmt_syntax,  // 0xAE
    stmt_syntax,  // 0xAF
    stmt_syntax,  // 0xB0
    stmt_syntax,  // 0xB1
    stmt_syntax,  // 0xB2
    stmt_syntax,  // 0xB3
    stmt_syntax,  // 0xB4
    stmt_syntax,  // 0xB5
    stmt_syntax,  // 0xB6
    stmt_syntax,  // 0xB7
    stmt_syntax,  // 0xB8
    stmt_syntax,  // 0xB9
    stmt_syntax,  // 0xBA
    stmt_syntax,  // 0xBB
    stmt_syntax,  // 0xBC
    stmt_syntax,  // 0xBD
    stmt_syntax,  // 0xBE
    stmt_syntax,  // 0xBF
    stmt_syntax,  // 0xC0
    stmt_syntax,  // 0xC1
    stmt_syntax,  // 0xC2
    stmt_syntax,  // 0xC3
    stmt_syntax,  // 0xC4
    stmt_syntax,  // 0xC5
    stmt_syntax,  // 0xC6
    stmt_syntax,  // 0xC7
    stmt_syntax,  // 0xC8
    stmt_syntax,  // 0xC9
    stmt_syntax,  // 0xCA
    stmt_syntax,  // 0xCB
    stmt_syntax,  // 0xCC
    stmt_syntax,  // 0xCD
    stmt_syntax,  // 0xCE
    stmt_syntax,  // 0xCF
    stmt_syntax,  // 0xD0
    stmt_syntax,  // 0xD1
    stmt_syntax,  // 0xD2
    stmt_syntax,  // 0xD3
    stmt_syntax,  // 0xD4
    stmt_syntax,  // 0xD5
    stmt_syntax,  // 0xD6
    stmt_syntax,  // 0xD7
    stmt_syntax,  // 0xD8
    stmt_syntax,  // 0xD9
    stmt_syntax,  // 0xDA
    stmt_syntax,  // 0xDB
    stmt_syntax,  // 0xDC
    stmt_syntax,  // 0xDD
    stmt_syntax,  // 0xDE
    stmt_syntax,  // 0xDF
    stmt_syntax,  // 0xE0
    stmt_syntax,  // 0xE1
    stmt_syntax,  // 0xE2
    stmt_syntax,  // 0xE3
    stmt_syntax,  // 0xE4
    stmt_syntax,  // 0xE5
    stmt_syntax,  // 0xE6
    stmt_syntax,  // 0xE7
    stmt_syntax,  // 0xE8
    stmt_syntax,  // 0xE9
    stmt_syntax,  // 0xEA
    stmt_syntax,  // 0xEB
    stmt_syntax,  // 0xEC
    stmt_syntax,  // 0xED
    stmt_syntax,  // 0xEE
    stmt_syntax,  // 0xEF
    stmt_syntax,  // 0xF0
    stmt_syntax,  // 0xF1
    stmt_syntax,  // 0xF2
    stmt_syntax,  // 0xF3
    stmt_syntax,  // 0xF4
    stmt_syntax,  // 0xF5
    stmt_syntax,  // 0xF6
    stmt_syntax,  // 0xF7
    stmt_syntax,  // 0xF8
    stmt_syntax,  // 0xF9
    stmt_syntax,  // 0xFA
    stmt_syntax,  // 0xFB
    stmt_syntax,  // 0xFC
    stmt_syntax,  // 0xFD
    stmt_syntax,  // 0xFE
    stmt_syntax,  // 0xFF
};

// The table the dispatch loop indexes by the statement's first token. Tokens
// below 0x80 and above 0xCE, except `=`, start no statement.
constexpr auto make_main_table() {
  struct T { Handler h[256]; } t{};
  for (int i = 0; i < 256; ++i) t.h[i] = stmt_syntax;
  for (int i = 0x80; i <= 0xCE; ++i) t.h[i] = kTableA[i - 0x80];
  t.h[0xD1] = stmt_equals;  // `=` at the start of a statement: return a function value
  return t;
}
constexpr auto kMain = make_main_table();

void stmt_prefix_c() {
  uint8_t c = ds8(tp++);
  if (c < 0x80) raise(Err::Syntax);
  kTableC[c - 0x80]();
}
void stmt_prefix_d() {
  uint8_t c = ds8(tp++);
  if (c < 0x80) raise(Err::Syntax);
  kTableD[c - 0x80]();
}

// A break request diverts every statement entry to the stop routine, so the
// common path of the loop carries no test for it.
void divert_break();
constexpr auto make_break_table() {
  struct T { Handler h[256]; } t{};
  for (int i = 0; i < 256; ++i) t.h[i] = divert_break;
  return t;
}
constexpr auto kBreak = make_break_table();

std::atomic<const Handler*> g_entry{kMain.h};

void divert_break() {
  g_entry.store(kMain.h, std::memory_order_relaxed);
  --tp;  // back on the statement's first token: `cont` runs it
  stop_program();
}

}  // namespace

void request_break() {
  if (g_break_enable) g_entry.store(kBreak.h, std::memory_order_relaxed);
}
void clear_break_request() { g_entry.store(kMain.h, std::memory_order_relaxed); }
bool break_requested() { return g_entry.load(std::memory_order_relaxed) == kBreak.h; }

void dispatch() {
  for (;;) {
    uint8_t t = ds8(tp++);
    if (t == 0x0D) {
      if (ds16(tp) == 0) {
        if (tp < kProgArea) return;  // end of the direct-mode line
        end_program();
      }
      tp += 5;
      // The line-start steps, with only the label skip inline.
      if (g_tracing || g_front_end) [[unlikely]]
        line_start();
      else if (ds8(tp) == 0xF5)
        tp = text::skip_token(0xF5, uint16_t(tp + 1));
      continue;
    }
    g_entry.load(std::memory_order_relaxed)[t]();
  }
}

}  // namespace tv::exec
