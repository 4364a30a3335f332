// Polynomials in _X and modular polynomials: the current modulus, the
// operators on both polynomial types (reached through poly_operator of
// arith.h), and the few helpers the polynomial functions share.
//
// A polynomial (type 0x0C00) holds its coefficient count and then the
// coefficient Numbers, constant first; a modular polynomial (type 0x1800)
// holds its modulus word and then one word per coefficient, each a residue.
// Both are in normal form: the highest coefficient is nonzero and a
// polynomial whose coefficients are all zero is the Number 0.
#pragma once

#include <cstdint>

#include "arith/arith.h"
#include "arith/vars.h"
#include "core/error.h"
#include "core/state.h"

namespace tv::arith {

// The current modulus, g_modulus (arith.h): 0 (no modulus; _X is an
// ordinary polynomial) or a prime below 65536. Cleared with the variables.


// The polynomial _X under the current modulus, written at a: header 0x0C04
// with 2, 0, 1, 1, or header 0x1803 with p, 0, 1.
void write_x(Addr a);

// Inverse of a residue a (1 to p-1) modulo the prime p.
uint16_t inv_mod(uint16_t a, uint16_t p);

// An integer reduced into 0 .. p-1 (a negative integer gives p minus the
// residue of its magnitude). "パラメータが不適当です" for a non-integer.
uint16_t reduce_mod(Addr v, uint16_t p);

// The integer, real, rational or complex types a polynomial may hold as a
// coefficient (0 included).
bool is_number(uint16_t h);
inline bool is_any_poly(uint16_t h) { return type_of(h) == kPoly || type_of(h) == kModPoly; }

// Coefficient count of a polynomial or modular polynomial (0 for zero).
int poly_count(Addr a);

// The degree-0 polynomial 1 of the kind of a (a polynomial or a modular
// polynomial with modulus p), written at dst.
void write_poly_one(Addr dst, bool modular, uint16_t p);

// Makes the top value a polynomial of degree 0 holding it (zero stays
// zero); "数値が大き過ぎます" beyond 540 words.
void promote_top();

// Checks that the modular polynomial at a carries the current modulus:
// "modulus が違います" otherwise.
void check_modulus(Addr a);

// A polynomial built coefficient by coefficient (constant first) in an
// entry. finish() drops high zero coefficients (all zero gives 0); raw
// building keeps every coefficient.
struct PolyBuild {
  Addr a;
  int len = 1;  // payload words so far, the count word included
  int count = 0;
  int keep_len = 1, keep_count = 0;
  explicit PolyBuild(Addr at) : a(at) {}
  void add(Addr c) {
    int sz = size_of(c);
    if (len + sz > kMaxWords) raise(Err::TooLarge);
    copy_number(a + 2 + 2u * uint32_t(len), c);
    len += sz;
    ++count;
    if (hdr(c) != 0) {
      keep_len = len;
      keep_count = count;
    }
  }
  void add_zero() {
    if (len + 1 > kMaxWords) raise(Err::TooLarge);
    wr16(a + 2 + 2u * uint32_t(len), 0);
    ++len;
    ++count;
  }
  void finish() {
    if (keep_count == 0) {
      wr16(a, 0);
      return;
    }
    wr16(a, uint16_t(kPoly | keep_len));
    wr16(a + 2, uint16_t(keep_count));
  }
  void finish_raw() {
    wr16(a, uint16_t(kPoly | len));
    wr16(a + 2, uint16_t(count));
  }
};

// The body of `coeff(` v `,` k `)` `=` x: x is on the top of the stack; the
// result goes to the place of v (at most cap words); x is dropped.
void coeff_assign(Place v, uint16_t cap, uint16_t k);

}  // namespace tv::arith
