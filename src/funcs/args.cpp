// Argument helpers of the function handlers, and the handlers of the
// conversions and of the keywords that are not values.
#include "funcs/dispatch.h"

#include "arith/decimal.h"
#include "arith/eval.h"
#include "arith/vars.h"
#include "core/error.h"
#include "core/tokens.h"
#include "text/text.h"

namespace tv::funcs {

using arith::Addr;

// ---------------------------------------------------------------------------
// Argument helpers.

void expect_comma() {
  if (ds8(tp) != tok::Comma) raise(Err::Syntax);
  ++tp;
}

void args_two() {
  arg();
  expect_comma();
  arg_last();
}

namespace {
uint16_t pop_small_checked() {
  arith::Small s = arith::pop_small();
  if (s.flag) raise(Err::BadParam);
  return s.value;
}
}  // namespace

uint16_t small_arg() {
  arg();
  return pop_small_checked();
}

uint16_t small_arg_last() {
  arg_last();
  return pop_small_checked();
}

Addr to_real_top() {
  Addr t = arith::top_addr();
  arith::to_real(t);
  return t;
}

Addr pop_arg() {
  Addr a = arith::top_addr();
  arith::drop();
  return a;
}

void set_result_small(int32_t v) { arith::set_small(arith::top_addr(), v); }
void push_small(int32_t v) { arith::push_small(v); }

void set_result_string(const uint8_t* s, uint32_t n) { arith::set_top_bytes(s, n); }

// ---------------------------------------------------------------------------
// Handlers.

// Clauses of print and words of the file statements are no values.
void fn_file1() { raise(Err::Syntax); }
void fn_file2() { raise(Err::Syntax); }
void fn_file3() { raise(Err::Syntax); }
void fn_tab() { raise(Err::Syntax); }
void fn_using() { raise(Err::Syntax); }
// Reserved names: they give no value, so the expression cannot go on.
void fn_find2() { raise(Err::Syntax); }
void fn_keyscan() { raise(Err::Syntax); }

void fn_str() {
  arg_last();
  arith::str_top();
}

void fn_hex() {
  arg_last();
  arith::hex_top();
}

void fn_alen() {
  arg_last();
  arith::alen_top();
}

void fn_modulus() { push_small(arith::g_modulus); }

// val(s): the value of the text, or of the token string (beginning with a 0
// byte), evaluated as one expression; val(p, x): a polynomial at a point.
void fn_val() {
  arg();
  if (ds8(tp) == tok::Comma) {
    ++tp;
    arg_last();
    val_polynomial();
    return;
  }
  if (ds8(tp) != tok::CloseParen) raise(Err::Syntax);
  ++tp;
  Addr s = arith::top_addr();
  uint16_t h = arith::hdr(s);
  if (h == 0) return;
  if (arith::type_of(h) != arith::kString) raise(Err::BadParam);
  uint32_t n = arith::string_bytes(h);
  if (n == 0) {
    wr16(s, 0);
    return;
  }
  uint16_t text = uint16_t(s - kDataBase + 2);  // the string's bytes, in the data segment
  if (ds8(text) != 0) {
    // Plain text: tokenized in place behind a 0 byte.
    // Room behind the header, the 0 byte and the closing NUL.
    n = 1u + text::tokenize_text(s + 2, n, uint16_t(text + 1), kEntryBytes - 4, Err::BadParam);
    ds8(text, 0);
  }
  if (n <= 2) {
    wr16(s, 0);
    return;
  }
  ds8(uint16_t(text + n), 0);
  arith::bind_line(uint16_t(text + 1), uint16_t(text + n), Err::BadParam);
  uint16_t saved = tp;
  tp = uint16_t(text + 1);
  arith::eval();
  tp = saved;
  arith::copy_number(s, arith::top_addr());
  arith::drop();
}

}  // namespace tv::funcs
