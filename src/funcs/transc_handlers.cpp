// Function handlers of the transcendental functions and constants: each
// reads its arguments with the dispatcher's helpers and calls the core on
// the top of the calculation stack.
#include "funcs/dispatch.h"
#include "funcs/transc.h"

namespace tv::funcs {

namespace {
void one(void (*core)()) {
  arg_last();
  core();
}
void bessel(bool modified) {
  uint16_t n = small_arg();
  expect_comma();
  arg_last();
  bessel_top(n, modified);
}
}  // namespace

void fn_sqrt() { one(sqrt_top); }
void fn_exp() { one(exp_top); }
void fn_log() { one(log_top); }
void fn_sin() { one(sin_top); }
void fn_cos() { one(cos_top); }
void fn_tan() { one(tan_top); }
void fn_atan() { one(atan_top); }
void fn_asin() { one(asin_top); }
void fn_acos() { one(acos_top); }
void fn_sinh() { one(sinh_top); }
void fn_cosh() { one(cosh_top); }
void fn_arg() { one(arg_top); }
void fn_pi_times() { one(pi_times_top); }
void fn_besselj() { bessel(false); }
void fn_besseli() { bessel(true); }
void fn_pi() { push_pi(); }
void fn_e() { push_e(); }
void fn_euler() { push_euler(); }
void fn_eps() { push_eps(); }

}  // namespace tv::funcs
