// Number-theory functions on the calculation stack. Each takes its
// arguments from the top entries (the last argument on top), replaces them
// with its one result and raises the function's error entries. The function
// handlers read the arguments from the text and call these.
#pragma once

#include <cstdint>

namespace tv::funcs {

// The digit that ends each name below is the number of calculation-stack
// entries the function takes (abs1: one, gcd2: two, modpow3: three).
void gcd2();       // gcd(a, b): integers, or polynomials of either kind
void lcm2();       // lcm(a, b)
void isqrt1();     // isqrt(x), the remainder slot receives x - isqrt(x)^2
void prm1();       // prm(n), n 0 to 12251
void nxtprm1();    // nxtprm(x): the next prime above |x|, 0 at 2^32 and beyond
void prmdiv1();    // prmdiv(n): smallest prime divisor, or 0 beyond the tables
void moeb1();      // moeb(n), n 1 to 2^32-1
void eul1();       // eul(n), n 1 to 2^32-1
void kro2();       // kro(a, b)
void modpow3();    // modpow(a, b, m); a polynomial m takes the polynomial form
void modinv2();    // modinv(a, m): inverse in 0 .. m-1, or 0
void modsqrt2();   // modsqrt(a, p)
void factorial1(); // !(n), n 0 to 1014
void combi2();     // combi(n, k)
void odd1();
void even1();

// The polynomial forms, on the same stack conventions.
void poly_gcd2();
void poly_lcm2();
void poly_modpow3();
void diff1();      // diff(x)
void monic1();     // monic(x)
void modmul3();    // modmul(p, q, m)
void val_at2();    // val(p, x)

}  // namespace tv::funcs
