// Functions composed of the typed operators on the calculation stack: the
// complex tangent, arc tangent and hyperbolic functions, the Bessel series
// and the powers computed through exp and log. Each works in the entries
// above its argument and copies its result back into the argument's entry.
#include "arith/kernels.h"
#include "funcs/transc.h"
#include "funcs/transc_fixed.h"
#include "core/error.h"

namespace tv::funcs {

using arith::Addr;

namespace {

bool is_numeric(uint16_t h) {
  switch (arith::type_of(h)) {
    case arith::kInt:
    case arith::kReal:
    case arith::kRational:
    case arith::kComplex:
      return true;
    default:
      return false;
  }
}

Addr push_copy(Addr src) {
  Addr a = arith::push();
  arith::copy_number(a, src);
  return a;
}

// A non-negative integer below 2^64.
void push_uint(uint64_t v) {
  Addr a = arith::push();
  int n = 0;
  for (uint64_t x = v; x; x >>= 16) wr16(a + 2 + 2u * uint32_t(n++), uint16_t(x));
  wr16(a, uint16_t(n));
}

// The complex number v#i.
void push_imag(uint16_t v) {
  Addr a = arith::push();
  wr16(a, uint16_t(arith::kComplex | 3));
  wr16(a + 2, 0);
  wr16(a + 4, 1);
  wr16(a + 6, v);
}

// The real 1.
void push_real_one() {
  Addr a = arith::push();
  const int p = arith::g_set.point;
  wr16(a, uint16_t(arith::kReal | (p + 1)));
  for (int i = 0; i < p; ++i) wr16(a + 2 + 2u * uint32_t(i), 0);
  wr16(a + 2 + 2u * uint32_t(p), 1);
}

// The value on top becomes the value of the entry at `base`, which is the
// top again.
void finish(uint16_t base) {
  Addr res = arith::top_addr();
  arith::g_top = base;
  arith::copy_number(arith::top_addr(), res);
}

}  // namespace

namespace detail {

// tan z = (w - 1) / ((w + 1) #i) with w = e^(2 z #i).
void tan_complex_top() {
  const uint16_t base = arith::g_top;
  Addr z = arith::top_addr();
  push_copy(z);
  push_uint(2);
  arith::op_mul();
  push_imag(1);
  arith::op_mul();
  exp_top();
  Addr w = arith::top_addr();
  push_copy(w);
  push_uint(1);
  arith::op_sub();
  push_copy(w);
  push_uint(1);
  arith::op_add();
  push_imag(1);
  arith::op_mul();
  arith::op_div();
  finish(base);
}

// atan z = (1 / (2#i)) log((#i - z) / (#i + z)).
void atan_complex_top() {
  const uint16_t base = arith::g_top;
  Addr z = arith::top_addr();
  push_uint(1);
  push_imag(2);
  arith::op_div();
  push_imag(1);
  push_copy(z);
  arith::op_sub();
  push_imag(1);
  push_copy(z);
  arith::op_add();
  arith::op_div();
  log_top();
  arith::op_mul();
  finish(base);
}

// (w - 1/w) / 2 or (w + 1/w) / 2 with w = e^z, for z with a real part that
// is not negative (z is negated first otherwise, and sinh changes sign).
void hyperbolic_complex_top(bool cosh) {
  const uint16_t base = arith::g_top;
  Addr z = arith::top_addr();
  uint16_t hr = arith::hdr(z + 2);
  bool neg = hr != 0 && (hr & arith::kSign);
  push_copy(z);
  if (neg) arith::op_neg();
  exp_top();
  Addr w = arith::top_addr();
  push_uint(1);
  push_copy(w);
  arith::op_div();
  if (cosh)
    arith::op_add();
  else
    arith::op_sub();
  push_uint(2);
  arith::op_div();
  if (!cosh && neg) arith::op_neg();
  finish(base);
}

}  // namespace detail

void bessel_top(uint16_t n, bool modified) {
  Addr x = arith::top_addr();
  if (!is_numeric(arith::hdr(x)) || n > 1014) raise(Err::BadParam);
  const uint16_t base = arith::g_top;
  // h = x / 2 and h^2
  push_copy(x);
  push_uint(2);
  arith::op_div();
  Addr h = arith::top_addr();
  push_copy(h);
  push_copy(h);
  arith::op_mul();
  Addr h2 = arith::top_addr();
  // The first term h^n / n!, the factorial divided out a few factors at a
  // time (the quotient of quotients is the quotient by the product).
  if (n == 0) {
    push_real_one();
  } else {
    push_copy(h);
    push_uint(n);
    arith::op_pow();
    uint64_t d = 1;
    for (uint32_t i = 2; i <= n; ++i) {
      if (d * i >= (uint64_t(1) << 32)) {
        push_uint(d);
        arith::op_div();
        d = 1;
      }
      d *= i;
    }
    if (d > 1) {
      push_uint(d);
      arith::op_div();
    }
  }
  Addr t = arith::top_addr();
  push_copy(t);  // the sum
  for (uint32_t k = 1;; ++k) {
    if (k > 0xFFFF) raise(Err::NoConverge);
    push_copy(t);
    push_copy(h2);
    arith::op_mul();
    push_uint(uint64_t(k) * (n + k));
    arith::op_div();
    Addr next = arith::top_addr();
    if (arith::hdr(next) == 0) break;
    arith::copy_number(t, next);
    if (!modified && (k & 1))
      arith::op_sub();
    else
      arith::op_add();
  }
  arith::drop();
  finish(base);
}

// x ^ y for a complex y or a real y: exp(y log x), the integer words of a
// real y taken by integer powering of x (or 1 / x for a negative y).
void power_through_exp_log() {
  using namespace arith;
  Addr x = top_addr();
  if (!is_numeric(hdr(x))) raise(Err::BadParam);
  const uint16_t base = g_top;
  Addr y = push();  // the right operand's entry: y is still in it
  const uint16_t hy = hdr(y);
  const int p = g_set.point;
  if (type_of(hy) == kComplex || len_of(hy) <= p) {
    push_copy(x);
    log_top();
    op_mul();
    exp_top();
    finish(base);
    return;
  }
  // y = +-(n + f): f is the fraction with the sign of y, n the integer words.
  const bool neg = (hy & kSign) != 0;
  Addr f = push();
  int fl = p;
  while (fl > 0 && rd16(y + 2 * uint32_t(fl)) == 0) --fl;
  mem_move(f + 2, y + 2, 2u * uint32_t(fl));
  wr16(f, fl ? uint16_t(fl | kReal | (neg ? kSign : 0)) : 0);
  push_copy(x);
  log_top();
  op_mul();
  exp_top();
  if (neg) {
    set_small(push(), 1);
    push_copy(x);
    op_div();
  } else {
    push_copy(x);
  }
  Addr nn = push();
  const int nl = len_of(hy) - p;
  mem_move(nn + 2, y + 2 + 2u * uint32_t(p), 2u * uint32_t(nl));
  wr16(nn, uint16_t(nl));
  op_pow();
  op_mul();
  finish(base);
}

}  // namespace tv::funcs
