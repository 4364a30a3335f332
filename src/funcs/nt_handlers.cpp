// Function handlers of the number-theory, utility, bit, random and
// polynomial functions, and the `modulus` and `randomize` statements: each
// reads its arguments from the text with the dispatcher's helpers and calls
// the computational core.
#include "arith/eval.h"
#include "arith/poly.h"
#include "funcs/constants.h"
#include "funcs/dispatch.h"
#include "funcs/numtheory.h"
#include "funcs/utility.h"
#include "core/tokens.h"
#include "core/error.h"
#include "text/text.h"
#include "core/token_kinds.h"

namespace tv::funcs {


namespace {

// Cores such as isqrt1 read the top stack entry and overwrite it with their result, so the handler
// neither pushes nor drops anything itself.
void one(void (*core)()) {
  arg_last();
  core();
}
void two(void (*core)()) {
  args_two();
  core();
}
// Arguments are stacked in reading order, so the core pops them from the right: modpow3 takes the
// modulus first, then the exponent, and writes its result over the base.
void three(void (*core)()) {
  arg();
  expect_comma();
  arg();
  expect_comma();
  arg_last();
  core();
}

// A list of two or more arguments folded from the left with core.
void fold(void (*core)()) {
  arg();
  expect_comma();
  for (;;) {
    arg();
    // Folding after each argument keeps only the running result on the stack between arguments:
    // gcd(12,18,8) becomes 6 after the second and 2 after the third.
    core();
    uint8_t t = ds8(tp);
    ++tp;
    if (t == tok::CloseParen) return;
    if (t != tok::Comma) raise(Err::Syntax);
  }
}

}  // namespace

void fn_round() { one(round1); }
void fn_irnd() { irnd_push(); }
void fn_rnd() { rnd_push(); }
void fn_conj() { one(conj1); }
void fn_re() { one(re1); }
void fn_im() { one(im1); }
void fn_combi() { two(combi2); }
void fn_absmax() { one(absmax1); }
void fn_absadd() { one(absadd1); }
void fn_abs() { one(abs1); }
void fn_sgn() { one(sgn1); }
void fn_bit() { two(bit2); }
void fn_gcd() { fold(gcd2); }
void fn_lcm() { fold(lcm2); }
void fn_max() { fold(max2); }
void fn_min() { fold(min2); }
void fn_isqrt() { one(isqrt1); }
void fn_fix() { one(fix1); }
void fn_kro() { two(kro2); }
void fn_prm() { one(prm1); }
void fn_moeb() { one(moeb1); }
void fn_eul() { one(eul1); }
void fn_prmdiv() { one(prmdiv1); }
void fn_modpow() { three(modpow3); }
void fn_modinv() { two(modinv2); }
void fn_modsqrt() { two(modsqrt2); }
void fn_int() { one(int1); }
// Shares int1 with fn_int, so a change to that core alters both functions.
void fn_floor() { one(int1); }
void fn_ceil() { one(ceil1); }
void fn_nxtprm() { one(nxtprm1); }
void fn_sft() { two(sft2); }
void fn_odd() { one(odd1); }
void fn_even() { one(even1); }
void fn_factorial() { one(factorial1); }
void fn_cvr() { one(cvr1); }
void fn_num() { one(num1); }
void fn_den() { one(den1); }
void fn_deg() { one(deg1); }
void fn_coeff() { two(coeff2); }
void fn_lcoeff() { one(lcoeff1); }
void fn_ccoeff() { one(ccoeff1); }
void fn_diff() { one(diff1); }
void fn_monic() { one(monic1); }
void fn_modmul() { three(modmul3); }
void fn_polyconv() { one(polyconv1); }
void fn_bitor() { two(bitor2); }
void fn_bitand() { two(bitand2); }
void fn_bitxor() { two(bitxor2); }
void fn_bitset() { two(bitset2); }
void fn_bitreset() { two(bitreset2); }
void fn_bitreverse() { two(bitreverse2); }
void fn_bitcount() { one(bitcount1); }
void val_polynomial() { val_at2(); }

void fn_pack() {
  pack_start();
  // An empty list is accepted here, unlike in poly(: the result begun by pack_start stands as it
  // is.
  if (ds8(tp) == tok::CloseParen) {
    ++tp;
    return;
  }
  for (;;) {
    arg();
    pack_add();
    uint8_t t = ds8(tp);
    ++tp;
    if (t == tok::CloseParen) return;
    if (t != tok::Comma) raise(Err::Syntax);
  }
}

// Nothing is combined while reading; k counts the arguments so that poly_n can take them all at
// once, as poly_n(3) for poly(1,2,3).
void fn_poly() {
  int k = 0;
  if (ds8(tp) == tok::CloseParen) raise(Err::BadParam);
  for (;;) {
    arg();
    ++k;
    uint8_t t = ds8(tp);
    ++tp;
    if (t == tok::CloseParen) break;
    if (t != tok::Comma) raise(Err::Syntax);
  }
  poly_n(k);
}

}  // namespace tv::funcs

namespace tv::funcs {

// The `modulus` statement's value check and assignment: v must be 0 or a
// one-word non-negative integer found in the first prime table
// ("パラメータが不適当です" otherwise).
void set_modulus(arith::Addr v) {
  uint16_t h = arith::hdr(v);
  if (h == 0) {
    arith::g_modulus = 0;
    return;
  }
  // The header of a positive one-word integer is exactly 1, so this single test refuses negative,
  // longer and non-integer values alike.
  if (h != 1) raise(Err::BadParam);
  uint16_t w = rd16(v + 2);
  // The table is indexed from 1. The modulus changes only on a match, so a value such as 9, which
  // is not prime, raises the error and leaves the old setting in force.
  for (int i = 1; i <= kFirstTableCount; ++i) {
    if (first_table(i) == w) {
      arith::g_modulus = w;
      return;
    }
  }
  raise(Err::BadParam);
}

void stmt_modulus() {
  if (ds8(tp) != tok::Equal) raise(Err::Syntax);
  ++tp;
  arith::eval();
  // The value is checked in place on the stack, hence the drop afterwards.
  funcs::set_modulus(arith::top_addr());
  arith::drop();
}

void stmt_randomize() {
  uint8_t t = ds8(tp);
  // With no operand the seed comes from the clock, and tp stays on the token that ends the
  // statement.
  if (t == tok::CR || t == tok::Colon || t == tok::Else) {
    funcs::randomize_from_clock();
    return;
  }
  arith::eval();
  arith::Small s = arith::pop_small();
  // The flag marks a value that is not an integer from 0 to 65535.
  if (s.flag) raise(Err::BadParam);
  funcs::randomize(s.value);
}

}  // namespace tv::funcs
