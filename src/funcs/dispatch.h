// The function handlers of funcs/ and the argument helpers every function
// handler uses. The dispatch tables of the two function-token families (0x80
// and 0xB2 followed by a code byte) are in exec/functions.cpp, above every
// folder that defines functions.
//
// A handler is entered with the text pointer just behind its code byte
// (behind the two-byte cache field of `and{` and `or{` it must step over
// itself). It reads its own arguments, and returns with exactly one new
// value on the calculation stack and the text pointer behind its closing
// ")" (behind the token for functions without arguments). Entries below the
// top may be used as scratch after reserve_scratch. Failures raise.
#pragma once

#include <cstdint>

#include "arith/arith.h"
#include "arith/eval.h"

namespace tv::funcs {

// Called by the evaluator with the text pointer after the prefix byte.
void call_first();   // 0x80 family
void call_second();  // 0xB2 family

// ---------------------------------------------------------------------------
// Argument helpers.

// One expression, not consumed past its end (typically "," or ")").
inline void arg() { arith::eval(); }
// One expression closed by ")", which is consumed.
inline void arg_last() { arith::eval_paren(); }
// "," or the syntax error; steps past it.
void expect_comma();
// arg, ",", arg_last: the first value below the top, the second on top.
void args_two();
// An expression (arg or arg_last) taken as a count or index 0 to 65535 and
// popped; "パラメータが不適当です" otherwise.
uint16_t small_arg();
uint16_t small_arg_last();
// The top value as a real in place (integer converted, rational divided);
// "パラメータが不適当です" for other types. Returns its address.
arith::Addr to_real_top();
// Pops the top value; it stays readable at the returned address until that
// entry is written again.
arith::Addr pop_arg();
// Replaces the top value by a small integer.
void set_result_small(int32_t v);
// Pushes a small integer as the function's result.
void push_small(int32_t v);
// Replaces the top value by the string of n bytes at the host buffer s.
void set_result_string(const uint8_t* s, uint32_t n);

// ---------------------------------------------------------------------------
// Handlers of the first family (0x80, codes 0xB0 to 0xFF).
void fn_round();
void fn_arg();
void fn_irnd();
void fn_conj();
void fn_re();
void fn_im();
void fn_sinh();
void fn_cosh();
void fn_combi();
void fn_asc();
void fn_right();
void fn_mid();
void fn_left();
void fn_pack();
void fn_absmax();
void fn_absadd();
void fn_abs();
void fn_sgn();
void fn_len();
void fn_bit();
void fn_gcd();
void fn_sqrt();
void fn_isqrt();
void fn_fix();
void fn_kro();
void fn_sin();
void fn_cos();
void fn_exp();
void fn_log();
void fn_pi();          // #pi, pai
void fn_prm();
void fn_moeb();
void fn_eul();
void fn_prmdiv();
void fn_chr();
void fn_file1();       // not a value
void fn_file2();       // not a value
void fn_file3();       // not a value
void fn_modpow();
void fn_modinv();
void fn_int();
void fn_alen();
void fn_nxtprm();
void fn_max();
void fn_min();
void fn_sft();
void fn_tab();         // not a value
void fn_spc();
void fn_find();
void fn_odd();
void fn_even();
void fn_and_list();    // and{
void fn_or_list();     // or{
void fn_factorial();   // !(, factorial(
void fn_rnd();
void fn_atan();
void fn_using();       // not a value
void fn_tan();
void fn_e();           // #e
void fn_eps();         // #eps
void fn_euler();       // #euler
void fn_besselj();
void fn_besseli();
void fn_pi_times();    // pi(
void fn_cvr();
void fn_encode();
void fn_decode();
void fn_poly();
void fn_str();
void fn_val();
void fn_member();
void fn_coeff();
// Special codes of the first family below 0xB0.

// Handlers of the second family (0xB2, codes 0xC0 to 0xFC).
void fn_instr();
void fn_instr2();
void fn_find2();       // reserved
void fn_num();
void fn_den();
void fn_hex();
void fn_upper();
void fn_lower();
void fn_type();
void fn_attrib();
void fn_keyscan();     // reserved
void fn_zenkaku();
void fn_hankaku();
void fn_cutspc();
void fn_cutlspc();
void fn_deg();
void fn_diff();
void fn_monic();
void fn_lcoeff();
void fn_ccoeff();
void fn_modmul();
void fn_lcm();
void fn_modsqrt();
void fn_bitor();
void fn_bitand();
void fn_bitxor();
void fn_bitset();
void fn_bitreset();
void fn_bitreverse();
void fn_bitcount();
void fn_floor();
void fn_ceil();
void fn_asin();
void fn_acos();
void fn_polyconv();
// Special code of the second family below 0xC0.
void fn_modulus();     // modulus: the current modulus, 0 when none

// val(p, x): the polynomial p evaluated at x; both are on the stack (p
// below the top). Belongs to the polynomial functions.
void val_polynomial();

// ---------------------------------------------------------------------------
// Statements of this folder (entered with the text pointer after their
// first token; routed by exec/dispatch.cpp).
void stmt_modulus();
// The `modulus` statement's value check and assignment: v must be 0 or a
// one-word non-negative integer found in the first prime table
// ("パラメータが不適当です" otherwise).
void set_modulus(arith::Addr v);
void stmt_randomize();

}  // namespace tv::funcs
