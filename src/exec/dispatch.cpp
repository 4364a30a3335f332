// The statement dispatcher.
#include <atomic>

#include "console/console.h"
#include "exec/control.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "graphics/graphics.h"
#include "files/files.h"
#include "funcs/dispatch.h"
#include "funcs/machine.h"
#include "ema/ema.h"
#include "inspect/inspect.h"
#include "core/dispatch_table.h"
#include "core/error.h"
#include "core/machine.h"
#include "core/tokens.h"
#include "text/text.h"

namespace tv::exec {


namespace {

void stmt_syntax() { raise(Err::Syntax); }
void stmt_prefix_c();
void stmt_prefix_d();

// The table entry of a statement entered through the text pointer.
template <Handler H>
uint16_t adapt(uint16_t) {
  H();
  return tp;
}
// ":" and the other statements that do nothing.
uint16_t step_none(uint16_t after) { return after; }

// Statement tokens of table A (0x80 and 0xB2 are the prefixes).
constexpr Route<Step> kRoutesA[] = {
    {tok::PrefixC, adapt<stmt_prefix_c>},
    {tok::VarShort, stmt_assign},
    {tok::VarShortArr, stmt_assign},
    {tok::VarLong, stmt_assign},
    {tok::VarLongArr, stmt_assign},
    {tok::VarExtra, stmt_assign},
    {tok::VarExtraArr, stmt_assign},
    {tok::Goto, adapt<stmt_goto>},
    {tok::Gosub, adapt<stmt_gosub>},
    {tok::For, adapt<stmt_for>},
    {tok::Next, stmt_next},
    {tok::If, stmt_if},
    {tok::Then, stmt_then},
    {tok::Else, stmt_else},
    {tok::While, stmt_while},
    {tok::Wend, stmt_wend},
    {tok::Repeat, adapt<stmt_repeat>},
    {tok::Until, stmt_until},
    {tok::Cancel, adapt<stmt_cancel>},
    {tok::Return, adapt<stmt_return>},
    {tok::Stop, adapt<stmt_stop>},
    {tok::Endif, step_none},
    {tok::Rem, adapt<stmt_rem>},
    {tok::Print, adapt<stmt_print>},
    {tok::Lprint, adapt<stmt_lprint>},
    {tok::Read, adapt<stmt_read>},
    {tok::Data, adapt<stmt_data>},
    {tok::Restore, adapt<stmt_restore>},
    {tok::Word, adapt<stmt_word>},
    {tok::Inc, adapt<stmt_inc>},
    {tok::Dec, adapt<stmt_dec>},
    {tok::Block, adapt<stmt_block>},
    {tok::Dim, adapt<stmt_dim>},
    {tok::Swap, adapt<stmt_swap>},
    {tok::Reduce, adapt<stmt_reduce>},
    {tok::Input, adapt<stmt_input>},
    {tok::Clr, adapt<stmt_clr>},
    {tok::Point, adapt<stmt_point>},
    {tok::Erase, adapt<stmt_erase>},
    {tok::Nop, adapt<stmt_nop>},
    {tok::Locate, adapt<console::stmt_locate>},
    {tok::Llocate, adapt<console::stmt_llocate>},
    {tok::Call, adapt<funcs::stmt_call>},
    {tok::Elseif, stmt_elseif},
    {tok::ElseIfIf, stmt_elseif_if},
    {tok::Strinput, adapt<stmt_strinput>},
    {tok::PrefixD, adapt<stmt_prefix_d>},
    {tok::Neg, adapt<stmt_neg>},
    {tok::Jump, adapt<stmt_jump>},
    {tok::Power, step_none},
    {tok::Loop, adapt<stmt_loop>},
    {tok::Endloop, adapt<stmt_endloop>},
    {tok::Eval, adapt<stmt_eval>},
    {tok::EvalReturn, adapt<stmt_eval_return>},
    {tok::End, adapt<stmt_end>},
    {tok::Colon, step_none},
    {tok::View, adapt<graphics::stmt_view>},
    {tok::Color, adapt<console::stmt_color>},
    {tok::Window, adapt<graphics::stmt_window>},
    {tok::Screen, adapt<graphics::stmt_screen>},
    {tok::Line, adapt<graphics::stmt_line>},
    {tok::Pset, adapt<graphics::stmt_pset>},
    {tok::Circle, adapt<graphics::stmt_circle>},
    {tok::Paint, adapt<graphics::stmt_paint>},
};

// Codes after the 0x80 prefix.
constexpr Route<Handler> kRoutesC[] = {
    {tok::c::List, text::stmt_list},
    {tok::c::Llist, text::stmt_llist},
    {tok::c::Run, stmt_run},
    {tok::c::Delete, text::stmt_delete},
    {tok::c::Renum, text::stmt_renum},
    {tok::c::Save, files::stmt_save},
    {tok::c::Load, files::stmt_load},
    {tok::c::Asave, files::stmt_asave},
    {tok::c::Dir, files::stmt_dir},
    {tok::c::Vxref, inspect::stmt_vxref},
    {tok::c::Lvxref, inspect::stmt_lvxref},
    {tok::c::Vlist, inspect::stmt_vlist},
    {tok::c::Lvlist, inspect::stmt_lvlist},
    {tok::c::System, stmt_system},
    {tok::c::New, text::stmt_new},
    {tok::c::Vchg, text::stmt_vchg},
    {tok::c::Revive, files::stmt_revive},
    {tok::c::Append, files::stmt_append},
    {tok::c::Open, files::stmt_open},
    {tok::c::Close, files::stmt_close},
    {tok::c::Set, files::stmt_set},
    {tok::c::Edit, text::stmt_edit},
    {tok::c::Kill, files::stmt_kill},
    {tok::c::Width, console::stmt_width},
    {tok::c::Bload, funcs::stmt_bload},
    {tok::c::Tron, stmt_tron},
    {tok::c::Troff, stmt_troff},
    {tok::c::Cont, stmt_cont},
    {tok::c::Copy, stmt_copy},
    {tok::c::Freeze, files::stmt_freeze},
    {tok::c::Xref, inspect::stmt_xref},
    {tok::c::Lxref, inspect::stmt_lxref},
    {tok::c::Beep, console::stmt_beep},
    {tok::c::Ldir, files::stmt_ldir},
    {tok::c::Melt, files::stmt_melt},
    {tok::c::Free, files::stmt_free},
    {tok::c::Randomize, funcs::stmt_randomize},
    {tok::c::Auto, text::stmt_auto},
    {tok::c::Useema, ema::stmt_useema},
    {tok::c::Emaword, ema::stmt_emaword},
    {tok::c::Cls, console::stmt_cls},
    {tok::c::Console, console::stmt_console},
    {tok::c::Put, graphics::stmt_put},
    {tok::c::Mid, stmt_mid_assign},
    {tok::c::File1Elem, files::stmt_file1_paren},
    {tok::c::File1, files::stmt_file1},
    {tok::c::File2Elem, files::stmt_file2_paren},
    {tok::c::File2, files::stmt_file2},
    {tok::c::File3Elem, files::stmt_file3_paren},
    {tok::c::File3, files::stmt_file3},
    {tok::c::Ema, ema::stmt_ema_assign},
    {tok::c::Member, stmt_member_assign},
    {tok::c::Coeff, stmt_coeff_assign},
};

// Codes after the 0xB2 prefix.
constexpr Route<Handler> kRoutesD[] = {
    {tok::d::Key, console::stmt_key},
    {tok::d::Out, funcs::stmt_out},
    {tok::d::Defseg, funcs::stmt_defseg},
    {tok::d::Poke, funcs::stmt_poke},
    {tok::d::Pokew, funcs::stmt_pokew},
    {tok::d::Gsave, graphics::stmt_gsave},
    {tok::d::Gload, graphics::stmt_gload},
    {tok::d::Gprint, graphics::stmt_gprint},
    {tok::d::Glocate, graphics::stmt_glocate},
    {tok::d::Gsize, graphics::stmt_gsize},
    {tok::d::Gcolor, graphics::stmt_gcolor},
    {tok::d::Roll, graphics::stmt_roll},
    {tok::d::On, stmt_on},
    {tok::d::Pokes, funcs::stmt_pokes},
    {tok::d::Rename, files::stmt_rename},
    {tok::d::Help, files::stmt_help},
    {tok::d::Modulus, funcs::stmt_modulus},
    {tok::d::Doscmd, files::stmt_doscmd},
    {tok::d::Pause, console::stmt_pause},
    {tok::d::School, stmt_school},
    {tok::d::Def, stmt_def},
};

// The table the dispatch loop indexes by the statement's first token. Tokens
// below 0x80 and above 0xCE, except `=`, start no statement.
constexpr auto make_main_table() {
  struct T { Step h[256]; } t{};
  auto a = make_dispatch_table<256>(kRoutesA, Step(adapt<stmt_syntax>));
  for (int i = 0; i < 256; ++i) t.h[i] = a[i];
  t.h[tok::Equal] = adapt<stmt_equals>;  // `=` at the start of a statement: return a function value
  return t;
}
constexpr auto kMain = make_main_table();
constexpr auto kTableC = make_dispatch_table<128>(kRoutesC, stmt_syntax, 0x80);
constexpr auto kTableD = make_dispatch_table<128>(kRoutesD, stmt_syntax, 0x80);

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
uint16_t divert_break(uint16_t after);
constexpr auto make_break_table() {
  struct T { Step h[256]; } t{};
  for (int i = 0; i < 256; ++i) t.h[i] = divert_break;
  return t;
}
constexpr auto kBreak = make_break_table();

// A step budget counts every statement entry through a table of its own, so
// without a budget the loop is the same as ever.
uint16_t count_step(uint16_t after);
constexpr auto make_count_table() {
  struct T { Step h[256]; } t{};
  for (int i = 0; i < 256; ++i) t.h[i] = count_step;
  return t;
}
constexpr auto kCount = make_count_table();

// The table statements enter through when no break is pending: kMain, or
// kCount while a step budget is set.
const Step* g_normal_entry = kMain.h;
std::atomic<const Step*> g_entry{kMain.h};

// The step budget: a switch of this process that a driver (the fuzzing
// harness) sets, not part of the interpreter state.
uint64_t g_steps_left = 0;
void (*g_budget_spent)() = nullptr;

uint16_t divert_break(uint16_t after) {
  g_entry.store(g_normal_entry, std::memory_order_relaxed);
  tp = uint16_t(after - 1);  // back on the statement's first token: `cont` runs it
  stop_program();
  return tp;
}

uint16_t count_step(uint16_t after) {
  if (g_steps_left-- == 0) {
    g_normal_entry = kMain.h;
    g_entry.store(kMain.h, std::memory_order_relaxed);
    g_budget_spent();
  }
  return kMain.h[ds8(uint16_t(after - 1))](after);
}

}  // namespace

void request_break() {
  if (g_break_enable) g_entry.store(kBreak.h, std::memory_order_relaxed);
}
void clear_break_request() { g_entry.store(g_normal_entry, std::memory_order_relaxed); }
bool break_requested() { return g_entry.load(std::memory_order_relaxed) == kBreak.h; }

void set_step_budget(uint64_t steps, void (*spent)()) {
  const bool on = steps != 0 && spent != nullptr;
  g_steps_left = steps;
  g_budget_spent = spent;
  g_normal_entry = on ? kCount.h : kMain.h;
  if (!break_requested()) g_entry.store(g_normal_entry, std::memory_order_relaxed);
}

void dispatch() {
  uint16_t p = tp;
  for (;;) {
    uint8_t t = ds8(p++);
    tp = p;
    if (t == 0x0D) {
      if (ds16(p) == 0) {
        if (p < kProgArea) return;  // end of the direct-mode line
        end_program();
      }
      p = uint16_t(p + 5);
      // The line-start steps, with only the label skip inline.
      if (g_tracing || g_front_end) [[unlikely]] {
        tp = p;
        line_start();
        p = tp;
      } else if (ds8(p) == tok::Label) {
        p = text::skip_token(tok::Label, uint16_t(p + 1));
      }
      continue;
    }
    // ":" and the other statements that do nothing without the call; in the
    // break table they have the break handler.
    Step h = g_entry.load(std::memory_order_relaxed)[t];
    if (h != step_none) p = h(p);
  }
}

}  // namespace tv::exec
