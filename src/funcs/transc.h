// Transcendental functions and constants at the precision of `point`.
//
// Every function works on the top entry of the calculation stack: the
// argument there is replaced by the result (the constants push a new
// entry). Integers and rationals are converted to reals first; strings,
// packed values and polynomials are "パラメータが不適当です". Results are reals
// with P fraction words, or complex numbers of such parts. Each series is
// summed in fixed point, truncating every product and quotient, until a
// term is exactly zero, so the same argument always gives the same digits.
#pragma once

#include <cstdint>

#include "arith/arith.h"

namespace tv::funcs {

// The square root of the non-negative integer or real at a, in place: the
// real floor(sqrt(M 65536^P)) / 65536^P for the raw magnitude M of the
// value as a real. "数値が大き過ぎます" when M shifted up by P words exceeds
// 540 words. A negative value is "パラメータが不適当です". (The top-of-stack
// form real_sqrt_top, which abs( uses, is declared in funcs/utility.h.)
void real_sqrt(arith::Addr a);

// sqrt( sqr(: real, or complex for a negative or complex argument.
void sqrt_top();
// exp(: e^x; e^a (cos b + i sin b) for a complex a + b#i.
void exp_top();
// x ^ y for a complex y or a real y with a fraction: exp(y log x) on the
// left and right entries (the power operator's hook arith::g_hooks.pow_by_exp_log).
void power_through_exp_log();
// log(: the natural logarithm; log|x| + (arg x)#i for a negative or complex
// x. log(0) is "パラメータが不適当です".
void log_top();
void sin_top();
void cos_top();
void tan_top();
// atan( atn(.
void atan_top();
// asin( acos(: a real from -1 to 1.
void asin_top();
void acos_top();
void sinh_top();
void cosh_top();
// arg(: the angle in (-pi, pi]; 0 for x >= 0 and pi for x < 0.
void arg_top();
// pi(: pi times x, with pi taken long enough for the integer words of x.
void pi_times_top();
// besselj( (modified false) and besseli( (modified true) of order n
// (0 to 1014, else "パラメータが不適当です") at the x on top.
void bessel_top(uint16_t n, bool modified);

// #pi pai, #e, #euler, #eps: push the constant.
void push_pi();
void push_e();
void push_euler();
void push_eps();

}  // namespace tv::funcs
