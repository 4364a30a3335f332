// The function dispatcher: the dispatch tables of the two function-token
// families (0x80 and 0xB2 followed by a code byte). They sit in exec/, above
// every folder that defines functions, so that each route names its handler
// in the handler's own folder; the evaluator reaches them through its hooks
// (arith/arith.h), installed by exec/hooks.cpp.
#include "exec/exec.h"

#include "arith/eval.h"
#include "console/console.h"
#include "core/dispatch_table.h"
#include "core/error.h"
#include "core/tokens.h"
#include "ema/ema.h"
#include "files/files.h"
#include "funcs/dispatch.h"
#include "funcs/machine.h"
#include "graphics/graphics.h"

namespace tv::exec {

using namespace tv::funcs;

namespace {

using Handler = void (*)();

// Fills every slot of both tables that has no route, so a code in the table's range that yields no
// value ends in the syntax error instead of a call through an empty entry. Codes below the ranges
// never get here; call_first and call_second sort those out themselves.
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
    {tok::c::Eof, files::fn_eof},
    {tok::c::Chr, fn_chr},
    {tok::c::File1Elem, files::fn_file1_paren},
    {tok::c::File1, fn_file1},
    {tok::c::File2Elem, files::fn_file2_paren},
    {tok::c::File2, fn_file2},
    {tok::c::File3Elem, files::fn_file3_paren},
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
    {tok::c::InputStr, console::fn_input_str},
    {tok::c::Besselj, fn_besselj},
    {tok::c::Besseli, fn_besseli},
    {tok::c::Pi, fn_pi_times},
    {tok::c::Ema, ema::fn_ema},
    {tok::c::Inkey, console::fn_inkey},
    {tok::c::Cvr, fn_cvr},
    {tok::c::Encode, fn_encode},
    {tok::c::Decode, fn_decode},
    {tok::c::Get, graphics::fn_get},
    {tok::c::Poly, fn_poly},
    {tok::c::Str, fn_str},
    {tok::c::Val, fn_val},
    {tok::c::Member, fn_member},
    {tok::c::Coeff, fn_coeff},
};
// The size and the base belong together: 0xB0 + 80 is 0x100, so a code byte from 0xB0 to 0xFF
// gives an index from 0 to 79 and needs no upper bound test. If the base changes, the size here
// and both uses of 0xB0 in call_first must change with it.
constexpr auto kFirst = make_dispatch_table<80>(kRoutesFirst, not_a_value, 0xB0);

// Codes 0xC0 to 0xFF after the 0xB2 prefix.
constexpr Route<Handler> kRoutesSecond[] = {
    {tok::d::Dot, graphics::fn_dot},
    {tok::d::Instr, fn_instr},
    {tok::d::Instr2, fn_instr2},
    {tok::d::Find2, fn_find2},
    {tok::d::Num, fn_num},
    {tok::d::Den, fn_den},
    {tok::d::Posx, console::fn_posx},
    {tok::d::Posy, console::fn_posy},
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
    {tok::d::Mapx, graphics::fn_mapx},
    {tok::d::Mapy, graphics::fn_mapy},
    {tok::d::Peek, fn_peek},
    {tok::d::Peekw, fn_peekw},
    {tok::d::Gposx, graphics::fn_gposx},
    {tok::d::Gposy, graphics::fn_gposy},
    {tok::d::Exist, files::fn_exist},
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
    {tok::d::ConstUp, console::fn_key_up},
    {tok::d::ConstDown, console::fn_key_down},
    {tok::d::Bitor, fn_bitor},
    {tok::d::Bitand, fn_bitand},
    {tok::d::Bitxor, fn_bitxor},
    {tok::d::Bitset, fn_bitset},
    {tok::d::Bitreset, fn_bitreset},
    {tok::d::Bitreverse, fn_bitreverse},
    {tok::d::Bitcount, fn_bitcount},
    {tok::d::ConstLeft, console::fn_key_left},
    {tok::d::ConstRight, console::fn_key_right},
    {tok::d::Floor, fn_floor},
    {tok::d::Ceil, fn_ceil},
    {tok::d::Asin, fn_asin},
    {tok::d::Acos, fn_acos},
    {tok::d::Time1000, fn_time1000},
    {tok::d::Sys, fn_sys},
    {tok::d::Polyconv, fn_polyconv},
};
// Same arrangement with another split: 0xC0 + 64 is 0x100, so the indexes run from 0 to 63. The
// base must agree with the test and the subtraction in call_second.
constexpr auto kSecond = make_dispatch_table<64>(kRoutesSecond, not_a_value, 0xC0);

}  // namespace

// Some codes, such as those of Mid, Ema and Member, also stand in the statement table for this
// prefix. Which meaning applies depends only on who reads the token: the statement dispatcher
// takes the assignment, the evaluator comes here for the value.
void call_first() {
  // The text pointer moves past the code byte before any handler runs, so a handler starts at
  // whatever follows the token, and a syntax error raised below leaves the pointer after the code.
  uint8_t code = ds8(tp++);
  // This test must come before the subtraction: a code of 0xAF would give index -1.
  if (code >= 0xB0) {
    kFirst[code - 0xB0]();
    return;
  }
  // The few codes below the table's range that do have a value are picked out singly, which spares
  // the table a long run of unused slots.
  switch (code) {
    // As a statement the same code goes to files::stmt_dir; inside an expression it is a value.
    case tok::c::Dir: fn_dir_text(); return;
    case tok::c::Date: fn_date_text(); return;
    case tok::c::Time: fn_time_text(); return;
    default: raise(Err::Syntax);
  }
}

// Works as call_first does, for the other prefix, with its own table and lower limit.
void call_second() {
  uint8_t code = ds8(tp++);
  // For example, code 0xC5 selects slot 5, while 0xBF falls through to the single test below.
  if (code >= 0xC0) {
    kSecond[code - 0xC0]();
    return;
  }
  // Modulus is the one code below 0xC0 accepted as a value here; it is also a statement, routed to
  // funcs::stmt_modulus. raise leaves by an exception, so the call after it is reached for this
  // code alone.
  if (code != tok::d::Modulus) raise(Err::Syntax);
  fn_modulus();
}

}  // namespace tv::exec
