// read, restore and the data pointer.
#include "core/tokens.h"
#include "arith/eval.h"
#include "arith/vars.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "exec/values.h"
#include "files/files.h"
#include "text/text.h"

namespace tv::exec {

using namespace tv::arith;

namespace {
// Data pointer: a position in the program text (0: the program start) and
// whether it lies inside the item list of a data statement.
constexpr uint16_t& g_data_ptr = g_state.data_ptr;
constexpr bool& g_in_data = g_state.in_data;
}  // namespace

void data_reset() {
  g_data_ptr = 0;
  g_in_data = false;
}

void values_run_state_reset() {
  eval_reset();
  data_reset();
}

}  // namespace tv::exec

namespace tv::exec {

using namespace tv::arith;

namespace {


// The position of the next data item.
uint16_t next_item() {
  uint16_t p = g_data_ptr;
  const uint16_t end = text::g_prog.end;
  if (g_in_data && p >= kProgArea && p < end && ds8(p) == tok::Comma) return uint16_t(p + 1);
  if (p < kProgArea || p >= end) {
    if (ds16(kProgArea) == 0) raise(Err::NoData);
    p = kProgArea + 5;
  }
  for (;;) {
    if (p >= end) raise(Err::NoData);
    uint8_t t = ds8(p);
    if (t == tok::CR) {
      uint16_t rec = uint16_t(p + 1);
      if (ds16(rec) == 0) raise(Err::NoData);
      p = uint16_t(rec + 5);
      continue;
    }
    if (t == tok::Data) return uint16_t(p + 1);
    uint16_t q = text::skip_token(t, uint16_t(p + 1));
    if (q <= p) raise(Err::NoData);
    p = q;
  }
}

}  // namespace

void stmt_read() {
  for (;;) {
    if (!is_store_target(tp)) raise(Err::Syntax);
    uint16_t here = tp;
    tp = next_item();
    eval();
    g_data_ptr = tp;
    g_in_data = true;
    tp = here;
    store_target(top_addr());
    drop();
    if (ds8(tp) != tok::Comma) return;
    ++tp;
  }
}

void stmt_restore() {
  uint8_t t = ds8(tp);
  uint16_t target;
  switch (t) {
    case '#':
      ++tp;
      files::restore_file_statement();
      return;
    case tok::Short: {  // line number
      text::LineFind f = text::find_line(ds16(uint16_t(tp + 1)));
      if (f.where != text::Where::Found) raise(Err::NoData);
      target = uint16_t(f.rec + 5);
      tp = uint16_t(tp + 3);
      break;
    }
    case tok::LineRef:  // line reference resolved to the line's first token
      target = ds16(uint16_t(tp + 1));
      tp = uint16_t(tp + 3);
      break;
    case tok::Label:
    case tok::LabelRef: {  // label
      uint8_t n = ds8(uint16_t(tp + 1));
      target = text::find_label(uint16_t(tp + 2), n);
      tp = uint16_t(tp + 4 + n);
      break;
    }
    default:
      raise(Err::Syntax);
  }
  g_data_ptr = target;
  g_in_data = false;
}

}  // namespace tv::exec
