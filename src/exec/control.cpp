// Branches and loops: goto, if/then/else/elseif/endif, while/wend,
// repeat/until, loop/endloop, jump/**, cancel for, end.
//
// Structures other than `for` keep no run-time frames: each is matched by a
// forward scan of the token text, made once per run, whose result is stored
// in the cache field after the control token (and in the matching token's
// field, so the way back needs no scan either). Line and label references
// are resolved on first use and rewritten in place; the program store undoes
// all of this before the program changes.
#include "exec/control.h"

#include "arith/eval.h"
#include "console/console.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "files/files.h"
#include "core/tokens.h"
#include "core/error.h"
#include "core/machine.h"
#include "text/text.h"

namespace tv::exec {

namespace {

constexpr uint8_t kMark = 0xB7;

void set_cache(uint16_t field, uint16_t value) {
  ds16(field, value);
  text::g_prog.caches_filled = true;
}

// At the carriage return cr of a line: the first token of the next line, or
// 0 at the end of the program (or of a direct-mode line).
uint16_t next_line_first(uint16_t cr) {
  uint16_t rec = uint16_t(cr + 1);
  if (ds16(rec) == 0) return 0;
  return uint16_t(rec + 5);
}

// An if-block goes on over the following lines that begin with ':'.
bool block_continues(uint16_t cr, uint16_t& next) {
  uint16_t first = next_line_first(cr);
  if (first == 0 || ds8(first) != tok::Colon) return false;
  next = first;
  return true;
}

// The end of an if structure whose condition lies before p: the position
// after `endif`, an `else` that belongs to an enclosing `if` (when one else
// has been seen already), or the carriage return where the block ends.
uint16_t else_scan(uint16_t p) {
  int elses = 0;
  for (;;) {
    uint8_t t = ds8(p);
    switch (t) {
      case tok::If:
        p = else_scan(uint16_t(p + 3));
        continue;
      case tok::Endif:
        return uint16_t(p + 1);
      case tok::Else:
        if (elses == 1) return p;
        p = uint16_t(p + 3);
        elses = 1;
        continue;
      case tok::CR: {
        uint16_t n;
        if (block_continues(p, n)) {
          p = n;
          continue;
        }
        return p;
      }
      default:
        p = text::skip_token(t, uint16_t(p + 1));
    }
  }
}

// Where execution goes when the condition of an `if` is false.
uint16_t if_false_scan(uint16_t p) {
  for (;;) {
    uint8_t t = ds8(p);
    switch (t) {
      case tok::If:
        p = else_scan(uint16_t(p + 3));
        continue;
      case tok::Endif:
        return uint16_t(p + 1);
      case tok::Else:
      case tok::Elseif:
        return uint16_t(p + 3);  // after the (first) cache field
      case tok::CR: {
        uint16_t n;
        if (block_continues(p, n)) {
          p = n;
          continue;
        }
        return p;
      }
      default:
        p = text::skip_token(t, uint16_t(p + 1));
    }
  }
}

// Scans forward from p, across lines, for the token that closes a structure
// opened by `open`, counting nested pairs. Returns its position or 0.
uint16_t match_forward(uint16_t p, uint8_t open, uint8_t close) {
  int depth = 0;
  for (;;) {
    uint8_t t = ds8(p);
    if (t == tok::CR) {
      p = next_line_first(p);
      if (p == 0) return 0;
      continue;
    }
    if (t == open) {
      ++depth;
    } else if (t == close) {
      if (depth == 0) return p;
      --depth;
    }
    p = text::skip_token(t, uint16_t(p + 1));
  }
}

// The truth of the condition at p, with an optional `not`; p after it.
[[gnu::always_inline]] inline bool condition_at(uint16_t& p) {
  bool invert = false;
  if (ds8(p) == tok::Not) {
    ++p;
    invert = true;
  }
  bool truth;
  uint16_t end;
  if (arith::small_comparison(p, end, truth)) {
    p = end;
  } else {
    tp = p;
    truth = condition();
    p = tp;
  }
  return truth != invert;
}

// Step 2 of `while`: the cache field of the `while` is at field. The
// position at which execution goes on.
inline uint16_t while_test(uint16_t field) {
  uint16_t p = uint16_t(field + 2);
  return condition_at(p) ? p : ds16(field);
}

}  // namespace

// ---------------------------------------------------------------------------
// References.

bool is_reference(uint8_t t) { return t == tok::Short || t == tok::LineRef || t == tok::Label || t == tok::LabelRef; }

uint16_t resolve_line_reference(uint16_t at) {
  if (ds8(at) == tok::LineRef) return ds16(uint16_t(at + 1));
  text::LineFind f = text::find_line(ds16(uint16_t(at + 1)));
  if (f.where != text::Where::Found) raise(Err::NoSuchLine);
  uint16_t target = uint16_t(f.rec + 5);
  ds8(at, tok::LineRef);
  ds16(uint16_t(at + 1), target);
  text::g_prog.refs_resolved = true;
  return target;
}

uint16_t resolve_label_target(uint16_t at) {
  uint8_t n = ds8(uint16_t(at + 1));
  uint16_t cache = uint16_t(at + 2 + n);
  if (ds8(at) == tok::LabelRef) return ds16(cache);
  uint16_t target = text::find_label(uint16_t(at + 2), n);
  ds8(at, tok::LabelRef);
  ds16(cache, target);
  text::g_prog.refs_resolved = true;
  return target;
}

void jump_to_reference(uint16_t at) {
  uint8_t t = ds8(at);
  if (t == tok::Short || t == tok::LineRef) {
    tp = resolve_line_reference(at);
    line_start();
  } else if (t == tok::Label || t == tok::LabelRef) {
    tp = resolve_label_target(at);
  } else {
    raise(Err::Syntax);
  }
}

// ---------------------------------------------------------------------------
// Statements.

void stmt_goto() { jump_to_reference(tp); }

uint16_t stmt_then(uint16_t after) {
  if (!is_reference(ds8(after))) return after;
  jump_to_reference(after);
  return tp;
}

uint16_t stmt_if(uint16_t field) {
  uint16_t p = uint16_t(field + 2);
  if (condition_at(p)) return p;
  uint16_t target = ds16(field);
  if (target == 0) {
    tp = p;
    target = if_false_scan(p);
    set_cache(field, target);
  }
  if (!is_reference(ds8(target))) return target;
  tp = target;
  jump_to_reference(target);
  return tp;
}

uint16_t stmt_elseif_if(uint16_t after) { return stmt_if(after); }

// `else` or `elseif` reached by execution: the branch before it is done.
uint16_t stmt_else(uint16_t field) {
  uint16_t target = ds16(field);
  if (target == 0) {
    target = else_scan(uint16_t(field + 2));
    set_cache(field, target);
  }
  return target;
}

uint16_t stmt_elseif(uint16_t after) { return stmt_else(after); }

uint16_t stmt_while(uint16_t field) {
  if (ds16(field) == 0) {
    uint16_t wend = match_forward(uint16_t(field + 2), tok::While, tok::Wend);
    if (wend == 0) raise(Err::NoWhile);
    set_cache(field, uint16_t(wend + 3));
    set_cache(uint16_t(wend + 1), field);
  }
  return while_test(field);
}

uint16_t stmt_wend(uint16_t after) {
  uint16_t back = ds16(after);
  if (back == 0) raise(Err::NoWhile);
  return while_test(back);
}

// `repeat` and `loop`: on the first pass the closing token's field gets the
// body start and the opening field is marked done; then the body runs.
static void open_body_loop(uint8_t open, uint8_t close, Err unmatched) {
  uint16_t field = tp;
  if (ds16(field) == 0) {
    uint16_t end = match_forward(uint16_t(field + 2), open, close);
    if (end == 0) raise(unmatched);
    set_cache(uint16_t(end + 1), uint16_t(field + 2));
    set_cache(field, 0xFFFF);
  }
  tp = uint16_t(field + 2);
}

void stmt_repeat() { open_body_loop(tok::Repeat, tok::Until, Err::NoRepeat); }

uint16_t stmt_until(uint16_t field) {
  uint16_t p = uint16_t(field + 2);
  if (condition_at(p)) return p;
  uint16_t body = ds16(field);
  if (body == 0) {
    tp = p;
    raise(Err::NoRepeat);
  }
  return body;
}

void stmt_loop() { open_body_loop(tok::Loop, tok::Endloop, Err::NoLoop); }

void stmt_endloop() {
  uint16_t body = ds16(tp);
  if (body == 0) raise(Err::NoLoop);
  tp = body;
}

void stmt_jump() {
  uint16_t field = tp;
  uint16_t target = ds16(field);
  if (target == 0) {
    uint16_t p = uint16_t(field + 2);
    for (;;) {
      uint8_t t = ds8(p);
      if (t == tok::CR) {
        p = next_line_first(p);
        if (p == 0) raise(Err::NoMark);
        continue;
      }
      if (t == kMark) break;
      p = text::skip_token(t, uint16_t(p + 1));
    }
    target = uint16_t(p + 1);
    set_cache(field, target);
  }
  tp = target;
}

void stmt_cancel() {
  for (;;) {
    if (ds8(tp) != tok::For) raise(Err::Syntax);
    ++tp;
    pop_for_frame();
    if (ds8(tp) != tok::Comma) return;  // ','
    ++tp;
  }
}

void stmt_end() { end_program(); }

void end_program() {
  files::close_all();
  console::end_printer_line();
  g_cont_point = 0;
  throw ToPrompt{true};
}

}  // namespace tv::exec
