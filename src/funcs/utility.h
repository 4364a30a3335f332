// Numeric utility, polynomial accessor, bit and random functions on the
// calculation stack. Each takes its arguments from the top entries (the
// last argument on top) and replaces them with its one result; the function
// handlers read the arguments from the text and call these.
#pragma once

#include <cstdint>

namespace tv::funcs {

// The digit that ends each name below is the number of calculation-stack
// entries the function takes (abs1: one, gcd2: two, modpow3: three).
void abs1();
void sgn1();
void absmax1();
void absadd1();
void re1();
void im1();
void conj1();
void num1();
void den1();
void cvr1();
void round1();
void int1();    // int( and floor(
void ceil1();
void fix1();
// max(a, b), min(a, b): the first wins among equal values.
void max2();
void min2();

void deg1();
void coeff2();  // coeff(p, i)
void lcoeff1();
void ccoeff1();
// poly( of the top k values (k >= 1, the constant term deepest).
void poly_n(int k);
void polyconv1();

// pack(: an empty packed value is pushed, then each argument appended.
void pack_start();
void pack_add();  // pops a value and appends it to the packed value below

void sft2();
void bit2();
void bitor2();
void bitand2();
void bitxor2();
void bitset2();
void bitreset2();
void bitreverse2();
void bitcount1();

// Square root of the non-negative integer on top as a real truncated to P
// fraction words (used by abs( of a complex value with integer parts). The
// transcendental functions supply the square root proper and replace this
// definition (src/funcs/sqrt_hook.cpp) with theirs.
void real_sqrt_top();

// The pseudo-random generator: x = 16807 x mod (2^31 - 1).
void random_reset();             // seed 0x1234 and one step (the variables reset)
void randomize(uint16_t seed);   // seed and one step
void randomize_from_clock();     // seed from the time of day
void rnd_push();                 // rnd: a real 0 <= v < 1
void irnd_push();                // irnd: 0 to 32767
uint32_t random_state();

}  // namespace tv::funcs
