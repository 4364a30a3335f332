// input and strinput: the prompt, the answer found after the first "?" of
// the line, its tokens evaluated as expressions, and the retry rules.
#include "core/tokens.h"
#include "arith/eval.h"
#include "arith/vars.h"
#include "console/console.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "exec/values.h"
#include "files/files.h"
#include "text/text.h"

namespace tv::exec {

using namespace tv::arith;

namespace {


constexpr uint16_t kNoQuestionMark = 0, kBrokenOff = 0xFFFF;

// Asks for a line: the prompt, "? ", the line editor. Returns the position of
// the answer in the input line buffer (after the first "?", spaces skipped),
// kNoQuestionMark when the line holds no "?", or kBrokenOff when the user
// broke the input off and the program, stopped at the statement (stmt, its
// token), was continued.
uint16_t ask(uint16_t stmt, uint16_t prompt, uint16_t prompt_end) {
  if (files::redirected_input_line()) return kInputText;
  for (uint16_t p = prompt; p < prompt_end; ++p) console::put_char(ds8(p));
  console::put_text("? ");
  if (!console::edit_keys()) {
    console::overwrite_mode();
    tp = stmt;
    stop_program();
    return kBrokenOff;
  }
  console::take_logical_line();
  console::overwrite_mode();
  uint16_t end = uint16_t(kInputText + ds16(kInputBuf) - 1);  // the carriage return
  uint16_t p = kInputText;
  while (p < end && ds8(p) != '?') ++p;
  if (p >= end) return kNoQuestionMark;
  ++p;
  while (p < end && ds8(p) == ' ') ++p;
  return p;
}

void input_miss() {
  console::put_utf8("入力ミスです。もう一度");
  console::new_line();
}

// Returns false when the statement must start again (after a break-off).
bool input_statement(bool strinput) {
  uint16_t stmt = uint16_t(tp - 1);
  if (!strinput && ds8(tp) == '#') {
    ++tp;
    files::input_file_statement();
    return true;
  }
  if (!strinput && ds8(tp) == tok::Equal) {
    ++tp;
    files::input_redirect_statement();
    return true;
  }
  uint16_t prompt = 0, prompt_end = 0;
  if (ds8(tp) == '"') {
    prompt = uint16_t(tp + 1);
    tp = text::skip_token('"', uint16_t(tp + 1));
    prompt_end = ds8(uint16_t(tp - 1)) == '"' ? uint16_t(tp - 1) : tp;
    if (ds8(tp) != tok::Semicolon) raise(Err::Syntax);
    ++tp;
  }
  uint16_t vars = tp;
  for (;;) {
    tp = vars;
    if (!is_store_target(tp)) raise(Err::Syntax);
    uint16_t a = ask(stmt, prompt, prompt_end);
    if (a == kBrokenOff) {
      tp = uint16_t(stmt + 1);
      return false;
    }
    tp = vars;
    if (a == kNoQuestionMark) {
      input_miss();
      continue;
    }
    uint16_t end = uint16_t(kInputText + ds16(kInputBuf) - 1);
    if (strinput) {
      // The rest of the line as a string.
      uint32_t n = uint16_t(end - a);
      if (n > uint32_t(kMaxStringBytes)) n = kMaxStringBytes;
      Addr s = push();
      wr16(s, uint16_t(kString | ((n + 1) / 2) | ((n & 1) ? kSign : 0)));
      mem_move(s + 2, ds(a), n);
      if (n & 1) wr8(s + 2 + n, 0);
      store_target(s);
      drop();
      return true;
    }
    if (a == end) {
      input_miss();
      continue;
    }
    // The answer's tokens in an entry of their own, bound like a typed line.
    Addr entry = push();
    uint16_t at = uint16_t(entry - kDataBase);
    uint16_t len = text::tokenize_text(ds(a), uint16_t(end - a), at, kEntryBytes, Err::LineTooLong);
    bind_line(at, uint16_t(at + len));
    uint16_t ans = at;
    bool ok = true;
    for (;;) {
      uint16_t here = tp;
      tp = ans;
      eval();
      ans = tp;
      tp = here;
      store_target(top_addr());
      drop();
      if (ds8(tp) == tok::Comma && is_store_target(uint16_t(tp + 1))) {
        ++tp;
        if (ds8(ans) != tok::Comma) {
          ok = false;
          break;
        }
        ++ans;
        continue;
      }
      if (ds8(ans) != tok::CR) ok = false;
      break;
    }
    drop();
    if (ok) return true;
    input_miss();
  }
}

}  // namespace

void stmt_input() {
  while (!input_statement(false)) {
  }
}
void stmt_strinput() {
  while (!input_statement(true)) {
  }
}

}  // namespace tv::exec
