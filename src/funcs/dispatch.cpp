// The function dispatcher: both dispatch tables, the argument helpers, and
// the handlers of the conversions and of the keywords that are not values.
#include "funcs/dispatch.h"

#include "arith/eval.h"
#include "exec/values.h"
#include "arith/vars.h"
#include "exec/exec.h"
#include "arith/decimal.h"
#include "core/dispatch_table.h"
#include "core/error.h"
#include "core/tokens.h"
#include "startup/startup.h"

namespace tv::funcs {

using arith::Addr;
using exec::tp;

namespace {

using Handler = void (*)();

void not_a_value() { raise(Err::Syntax); }

// Codes 0xB0 to 0xFF after the 0x80 prefix.
constexpr Route<Handler> kRoutesFirst[] = {
    {tok::c::Round, fn_round},
    {tok::c::Arg, fn_arg},
    {tok::c::Irnd, fn_irnd},
    {tok::c::Conj, fn_conj},
    {tok::c::Re, fn_re},
    {tok::c::Im, fn_im},
    {tok::c::Sinh, fn_sinh},
    {tok::c::Cosh, fn_cosh},
    {tok::c::Combi, fn_combi},
    {tok::c::Asc, fn_asc},
    {tok::c::Right, fn_right},
    {tok::c::Mid, fn_mid},
    {tok::c::Left, fn_left},
    {tok::c::Pack, fn_pack},
    {tok::c::Absmax, fn_absmax},
    {tok::c::Absadd, fn_absadd},
    {tok::c::Abs, fn_abs},
    {tok::c::Sgn, fn_sgn},
    {tok::c::Len, fn_len},
    {tok::c::Bit, fn_bit},
    {tok::c::Gcd, fn_gcd},
    {tok::c::Sqrt, fn_sqrt},
    {tok::c::Isqrt, fn_isqrt},
    {tok::c::Fix, fn_fix},
    {tok::c::Kro, fn_kro},
    {tok::c::Sin, fn_sin},
    {tok::c::Cos, fn_cos},
    {tok::c::Exp, fn_exp},
    {tok::c::Log, fn_log},
    {tok::c::ConstPi, fn_pi},
    {tok::c::Prm, fn_prm},
    {tok::c::Moeb, fn_moeb},
    {tok::c::Eul, fn_eul},
    {tok::c::Prmdiv, fn_prmdiv},
    {tok::c::Eof, fn_eof},
    {tok::c::Chr, fn_chr},
    {tok::c::File1Elem, fn_file1_paren},
    {tok::c::File1, fn_file1},
    {tok::c::File2Elem, fn_file2_paren},
    {tok::c::File2, fn_file2},
    {tok::c::File3Elem, fn_file3_paren},
    {tok::c::File3, fn_file3},
    {tok::c::Modpow, fn_modpow},
    {tok::c::Modinv, fn_modinv},
    {tok::c::Int, fn_int},
    {tok::c::Alen, fn_alen},
    {tok::c::Nxtprm, fn_nxtprm},
    {tok::c::Max, fn_max},
    {tok::c::Min, fn_min},
    {tok::c::Sft, fn_sft},
    {tok::c::Tab, fn_tab},
    {tok::c::Spc, fn_spc},
    {tok::c::Find, fn_find},
    {tok::c::Odd, fn_odd},
    {tok::c::Even, fn_even},
    {tok::c::AndList, fn_and_list},
    {tok::c::OrList, fn_or_list},
    {tok::c::Factorial, fn_factorial},
    {tok::c::Rnd, fn_rnd},
    {tok::c::Atan, fn_atan},
    {tok::c::Using, fn_using},
    {tok::c::Tan, fn_tan},
    {tok::c::ConstE, fn_e},
    {tok::c::ConstEps, fn_eps},
    {tok::c::ConstEuler, fn_euler},
    {tok::c::InputStr, fn_input_str},
    {tok::c::Besselj, fn_besselj},
    {tok::c::Besseli, fn_besseli},
    {tok::c::Pi, fn_pi_times},
    {tok::c::Ema, fn_ema},
    {tok::c::Inkey, fn_inkey},
    {tok::c::Cvr, fn_cvr},
    {tok::c::Encode, fn_encode},
    {tok::c::Decode, fn_decode},
    {tok::c::Get, fn_get},
    {tok::c::Poly, fn_poly},
    {tok::c::Str, fn_str},
    {tok::c::Val, fn_val},
    {tok::c::Member, fn_member},
    {tok::c::Coeff, fn_coeff},
};
constexpr auto kFirst = make_dispatch_table<80>(kRoutesFirst, not_a_value, 0xB0);

// Codes 0xC0 to 0xFF after the 0xB2 prefix.
constexpr Route<Handler> kRoutesSecond[] = {
    {tok::d::Dot, fn_dot},
    {tok::d::Instr, fn_instr},
    {tok::d::Instr2, fn_instr2},
    {tok::d::Find2, fn_find2},
    {tok::d::Num, fn_num},
    {tok::d::Den, fn_den},
    {tok::d::Posx, fn_posx},
    {tok::d::Posy, fn_posy},
    {tok::d::Hex, fn_hex},
    {tok::d::Upper, fn_upper},
    {tok::d::Lower, fn_lower},
    {tok::d::Inp, fn_inp},
    {tok::d::Type, fn_type},
    {tok::d::Attrib, fn_attrib},
    {tok::d::Varptr, fn_varptr},
    {tok::d::Keyscan, fn_keyscan},
    {tok::d::Zenkaku, fn_zenkaku},
    {tok::d::Hankaku, fn_hankaku},
    {tok::d::Cutspc, fn_cutspc},
    {tok::d::Cutlspc, fn_cutlspc},
    {tok::d::Mapx, fn_mapx},
    {tok::d::Mapy, fn_mapy},
    {tok::d::Peek, fn_peek},
    {tok::d::Peekw, fn_peekw},
    {tok::d::Gposx, fn_gposx},
    {tok::d::Gposy, fn_gposy},
    {tok::d::Exist, fn_exist},
    {tok::d::Deg, fn_deg},
    {tok::d::Diff, fn_diff},
    {tok::d::Monic, fn_monic},
    {tok::d::Lcoeff, fn_lcoeff},
    {tok::d::Ccoeff, fn_ccoeff},
    {tok::d::Modmul, fn_modmul},
    {tok::d::Version, fn_version},
    {tok::d::Peeks, fn_peeks},
    {tok::d::Lcm, fn_lcm},
    {tok::d::Getenv, fn_getenv},
    {tok::d::Modsqrt, fn_modsqrt},
    {tok::d::ConstUp, fn_key_up},
    {tok::d::ConstDown, fn_key_down},
    {tok::d::Bitor, fn_bitor},
    {tok::d::Bitand, fn_bitand},
    {tok::d::Bitxor, fn_bitxor},
    {tok::d::Bitset, fn_bitset},
    {tok::d::Bitreset, fn_bitreset},
    {tok::d::Bitreverse, fn_bitreverse},
    {tok::d::Bitcount, fn_bitcount},
    {tok::d::ConstLeft, fn_key_left},
    {tok::d::ConstRight, fn_key_right},
    {tok::d::Floor, fn_floor},
    {tok::d::Ceil, fn_ceil},
    {tok::d::Asin, fn_asin},
    {tok::d::Acos, fn_acos},
    {tok::d::Time1000, fn_time1000},
    {tok::d::Sys, fn_sys},
    {tok::d::Polyconv, fn_polyconv},
};
constexpr auto kSecond = make_dispatch_table<64>(kRoutesSecond, not_a_value, 0xC0);

}  // namespace

void call_first() {
  uint8_t code = ds8(tp++);
  if (code >= 0xB0) {
    kFirst[code - 0xB0]();
    return;
  }
  switch (code) {
    case tok::c::Dir: fn_dir_text(); return;
    case tok::c::Date: fn_date_text(); return;
    case tok::c::Time: fn_time_text(); return;
    default: raise(Err::Syntax);
  }
}

void call_second() {
  uint8_t code = ds8(tp++);
  if (code >= 0xC0) {
    kSecond[code - 0xC0]();
    return;
  }
  if (code != tok::d::Modulus) raise(Err::Syntax);
  fn_modulus();
}

// ---------------------------------------------------------------------------
// Argument helpers.

void arg() { arith::eval(); }
void arg_last() { arith::eval_paren(); }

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
