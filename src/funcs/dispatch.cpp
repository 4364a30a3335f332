// The function dispatcher: both dispatch tables, the argument helpers, and
// the handlers of the conversions and of the keywords that are not values.
#include "funcs/dispatch.h"

#include "arith/eval.h"
#include "arith/values.h"
#include "arith/vars.h"
#include "exec/exec.h"
#include "funcs/decimal.h"
#include "core/error.h"
#include "startup/startup.h"

namespace tv::funcs {

using arith::Addr;
using exec::tp;

namespace {

using Handler = void (*)();

void not_a_value() { raise(Err::Syntax); }

// Codes 0xB0 to 0xFF after the 0x80 prefix.
constexpr Handler kFirst[80] = {
    fn_round,        // B0
    fn_arg,          // B1
    fn_irnd,         // B2
    fn_conj,         // B3
    fn_re,           // B4
    fn_im,           // B5
    fn_sinh,         // B6
    fn_cosh,         // B7
    fn_combi,        // B8
    fn_asc,          // B9
    fn_right,        // BA
    fn_mid,          // BB
    fn_left,         // BC
    fn_pack,         // BD
    fn_absmax,       // BE
    fn_absadd,       // BF
    fn_abs,          // C0
    fn_sgn,          // C1
    fn_len,          // C2
    fn_bit,          // C3
    fn_gcd,          // C4
    fn_sqrt,         // C5
    fn_isqrt,        // C6
    fn_fix,          // C7
    fn_kro,          // C8
    fn_sin,          // C9
    fn_cos,          // CA
    fn_exp,          // CB
    fn_log,          // CC
    fn_pi,           // CD
    fn_prm,          // CE
    fn_moeb,         // CF
    fn_eul,          // D0
    fn_prmdiv,       // D1
    fn_eof,          // D2
    fn_chr,          // D3
    fn_file1_paren,  // D4
    fn_file1,        // D5
    fn_file2_paren,  // D6
    fn_file2,        // D7
    fn_file3_paren,  // D8
    fn_file3,        // D9
    fn_modpow,       // DA
    fn_modinv,       // DB
    fn_int,          // DC
    fn_alen,         // DD
    fn_nxtprm,       // DE
    fn_max,          // DF
    fn_min,          // E0
    fn_sft,          // E1
    fn_tab,          // E2
    fn_spc,          // E3
    fn_find,         // E4
    fn_odd,          // E5
    fn_even,         // E6
    fn_and_list,     // E7
    fn_or_list,      // E8
    fn_factorial,    // E9
    fn_rnd,          // EA
    fn_atan,         // EB
    fn_using,        // EC
    fn_tan,          // ED
    fn_e,            // EE
    fn_eps,          // EF
    fn_euler,        // F0
    fn_input_str,    // F1
    fn_besselj,      // F2
    fn_besseli,      // F3
    fn_pi_times,     // F4
    fn_ema,          // F5
    fn_inkey,        // F6
    fn_cvr,          // F7
    fn_encode,       // F8
    fn_decode,       // F9
    fn_get,          // FA
    fn_poly,         // FB
    fn_str,          // FC
    fn_val,          // FD
    fn_member,       // FE
    fn_coeff,        // FF
};

// Codes 0xC0 to 0xFF after the 0xB2 prefix.
constexpr Handler kSecond[64] = {
    fn_dot,          // C0
    fn_instr,        // C1
    fn_instr2,       // C2
    fn_find2,        // C3
    fn_num,          // C4
    fn_den,          // C5
    fn_posx,         // C6
    fn_posy,         // C7
    fn_hex,          // C8
    fn_upper,        // C9
    fn_lower,        // CA
    fn_inp,          // CB
    fn_type,         // CC
    fn_attrib,       // CD
    fn_varptr,       // CE
    fn_keyscan,      // CF
    fn_zenkaku,      // D0
    fn_hankaku,      // D1
    fn_cutspc,       // D2
    fn_cutlspc,      // D3
    fn_mapx,         // D4
    fn_mapy,         // D5
    fn_peek,         // D6
    fn_peekw,        // D7
    fn_gposx,        // D8
    fn_gposy,        // D9
    fn_exist,        // DA
    fn_deg,          // DB
    fn_diff,         // DC
    fn_monic,        // DD
    fn_lcoeff,       // DE
    fn_ccoeff,       // DF
    fn_modmul,       // E0
    fn_version,      // E1
    fn_peeks,        // E2
    fn_lcm,          // E3
    fn_getenv,       // E4
    fn_modsqrt,      // E5
    fn_key_up,       // E6
    fn_key_down,     // E7
    fn_bitor,        // E8
    fn_bitand,       // E9
    fn_bitxor,       // EA
    fn_bitset,       // EB
    fn_bitreset,     // EC
    fn_bitreverse,   // ED
    fn_bitcount,     // EE
    fn_key_left,     // EF
    fn_key_right,    // F0
    fn_floor,        // F1
    fn_ceil,         // F2
    fn_asin,         // F3
    fn_acos,         // F4
    fn_time1000,     // F5
    fn_sys,          // F6
    not_a_value,     // F7
    not_a_value,     // F8
    not_a_value,     // F9
    not_a_value,     // FA
    not_a_value,     // FB
    fn_polyconv,     // FC
    not_a_value,     // FD
    not_a_value,     // FE
    not_a_value,     // FF
};

}  // namespace

void call_first() {
  uint8_t code = ds8(tp++);
  if (code >= 0xB0) {
    kFirst[code - 0xB0]();
    return;
  }
  switch (code) {
    case 0x88: fn_dir_text(); return;
    case 0x99: fn_date_text(); return;
    case 0x9A: fn_time_text(); return;
    default: raise(Err::Syntax);
  }
}

void call_second() {
  uint8_t code = ds8(tp++);
  if (code >= 0xC0) {
    kSecond[code - 0xC0]();
    return;
  }
  if (code != 0x91) raise(Err::Syntax);
  fn_modulus();
}

// ---------------------------------------------------------------------------
// Argument helpers.

void arg() { arith::eval(); }
void arg_last() { arith::eval_paren(); }

void expect_comma() {
  if (ds8(tp) != 0xC2) raise(Err::Syntax);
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
void push_small(int32_t v) { arith::set_small(arith::push(), v); }

void set_result_string(const uint8_t* s, uint32_t n) {
  if (n > uint32_t(arith::kMaxStringBytes)) raise(Err::TooLarge);
  Addr t = arith::top_addr();
  wr16(t, uint16_t(arith::kString | ((n + 1) / 2) | ((n & 1) ? arith::kSign : 0)));
  for (uint32_t i = 0; i < n; ++i) wr8(t + 2 + i, s[i]);
  if (n & 1) wr8(t + 2 + n, 0);
}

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
  str_top();
}

void fn_hex() {
  arg_last();
  hex_top();
}

void fn_alen() {
  arg_last();
  alen_top();
}

void fn_modulus() { push_small(arith::g_modulus); }

// val(s): the value of the text, or of the token string (beginning with a 0
// byte), evaluated as one expression; val(p, x): a polynomial at a point.
void fn_val() {
  arg();
  if (ds8(tp) == 0xC2) {
    ++tp;
    arg_last();
    val_polynomial();
    return;
  }
  if (ds8(tp) != ')') raise(Err::Syntax);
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
    n = 1u + arith::tokenize_text(s + 2, n, uint16_t(text + 1), kEntryBytes - 4, Err::BadParam);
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
