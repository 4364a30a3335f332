// Functions on whole polynomials: derivative, monic form, product modulo an
// integer, evaluation, and the polynomial forms of gcd(, lcm( and modpow(.
// They compute with the polynomial operators on the calculation stack.
#include <initializer_list>

#include "arith/kernels.h"
#include "arith/poly.h"
#include "funcs/numtheory.h"
#include "core/error.h"

namespace tv::funcs {

using namespace arith;

namespace {

Addr push_copy(Addr src) {
  Addr t = push();
  copy_number(t, src);
  return t;
}

// Coefficient addresses of a polynomial.
int index_of(Addr p, Addr* out) {
  if (type_of(hdr(p)) != kPoly || hdr(p) == 0) return 0;
  int n = rd16(p + 2);
  // The callers' address arrays hold kMaxWords entries, so the count is cut to that before the
  // walk.
  if (n > kMaxWords) n = kMaxWords;
  Addr c = p + 4;
  // Coefficients vary in length, so each address is found only by stepping over the one before it;
  // out[i] is the coefficient of the i-th power.
  for (int i = 0; i < n; ++i) {
    out[i] = c;
    c = next_of(c);
  }
  return n;
}

// A residue constant of the current modulus at dst.
void write_mod_const(Addr dst, uint16_t r, uint16_t p) {
  // Zero is the bare header word 0, with no modulus stored. Any other constant has length 2: the
  // modulus word and one coefficient.
  if (r == 0) {
    wr16(dst, 0);
    return;
  }
  wr16(dst, uint16_t(kModPoly | 2));
  wr16(dst + 2, p);
  wr16(dst + 4, r);
}

// Brings the pair at a and b to one polynomial kind for gcd( and lcm(;
// returns true for modular polynomials.
bool same_kind(Addr a, Addr b) {
  uint16_t ha = hdr(a), hb = hdr(b);
  bool ma = type_of(ha) == kModPoly, mb = type_of(hb) == kModPoly;
  if (ma || mb) {
    for (Addr v : {a, b}) {
      uint16_t h = hdr(v);
      if (type_of(h) == kModPoly) {
        check_modulus(v);
      } else if (type_of(h) == kInt) {
        // A plain integer carries no modulus of its own, so it can join a modular polynomial only
        // while g_modulus is set. It is rewritten in place as a residue.
        if (g_modulus == 0) raise(Err::ModulusMismatch);
        write_mod_const(v, reduce_mod(v, g_modulus), g_modulus);
      } else {
        raise(Err::BadParam);
      }
    }
    return true;
  }
  for (Addr v : {a, b}) {
    uint16_t h = hdr(v);
    if (type_of(h) == kPoly) continue;
    if (!is_number(h)) raise(Err::BadParam);
    // promote_top works on the top entry, so the number is promoted in a scratch copy and then
    // written back over its argument.
    Addr t = push_copy(v);
    promote_top();
    copy_number(v, t);
    drop();
  }
  return false;
}

bool degree0(Addr v) { return poly_count(v) == 1; }

// gcd of the polynomials at a and b (same kind), into a; a modular result
// is made monic.
void gcd_into(Addr a, Addr b, bool modular) {
  uint16_t save = g_top;
  // Zeros are handled before constants because gcd(0, b) is b itself, while a nonzero constant
  // beside a nonzero polynomial gives 1.
  if (hdr(b) == 0) {
    // the result is a
  } else if (hdr(a) == 0) {
    copy_number(a, b);
  } else if (degree0(a) || degree0(b)) {
    write_poly_one(a, modular, g_modulus);
  } else {
    Addr D = push(), d = push();
    if (poly_count(a) >= poly_count(b)) {
      copy_number(D, a);
      copy_number(d, b);
    } else {
      copy_number(D, b);
      copy_number(d, a);
    }
    // Euclid's algorithm: (D, d) becomes (d, D mod d) until the remainder is zero, and the last
    // divisor is the gcd. For x^2-1 and x-1 the first remainder is already zero, leaving x-1.
    for (;;) {
      push_copy(D);
      push_copy(d);
      op_mod();
      Addr r = top_addr();
      if (hdr(r) == 0) break;
      copy_number(D, d);
      copy_number(d, r);
      drop();
    }
    copy_number(a, d);
  }
  if (modular && hdr(a)) {
    push_copy(a);
    monic1();
    copy_number(a, top_addr());
  }
  g_top = save;
}

}  // namespace

void poly_gcd2() {
  Addr b = pop_right();
  Addr a = top_addr();
  uint16_t base = g_top;
  // The stack grows downward. Lowering g_top again covers the popped b, so that scratch pushes
  // cannot overwrite it; restoring base at the end leaves a as the single result.
  g_top = uint16_t(g_top - kEntryBytes);
  reserve_scratch(2);
  bool modular = same_kind(a, b);
  gcd_into(a, b, modular);
  g_top = base;
}

void poly_lcm2() {
  Addr b = pop_right();
  Addr a = top_addr();
  uint16_t base = g_top;
  g_top = uint16_t(g_top - kEntryBytes);
  reserve_scratch(4);
  bool modular = same_kind(a, b);
  // This exit also keeps the division below from meeting a zero gcd, which arises when both
  // arguments are zero.
  if (hdr(a) == 0 || hdr(b) == 0) {
    wr16(a, 0);
    g_top = base;
    return;
  }
  // gcd_into overwrites its first operand, so it gets a copy and a stays intact for the product.
  Addr g = push_copy(a);
  gcd_into(g, b, modular);
  // a (b \ g)
  push_copy(a);
  push_copy(b);
  push_copy(g);
  op_quot();
  op_mul();
  copy_number(a, top_addr());
  g_top = base;
}

void poly_modpow3() {
  Addr m = pop_right();
  Addr b = pop_right();
  Addr a = top_addr();
  uint16_t base = g_top;
  g_top = uint16_t(g_top - 2 * kEntryBytes);
  uint16_t hb = hdr(b);
  if (type_of(hb) != kInt || (hb & kSign)) raise(Err::BadParam);
  uint16_t km = type_of(hdr(m));
  if (hdr(a) != 0 && type_of(hdr(a)) != km) raise(Err::BadParam);
  bool modular = km == kModPoly;
  if (modular) check_modulus(m);
  // a @ m
  push_copy(a);
  push_copy(m);
  op_mod();
  Addr r0 = top_addr();
  // Exponent zero is tested before a zero base, so 0 to the power 0 gives 1.
  if (hb == 0) {
    write_poly_one(a, modular, modular ? rd16(m + 2) : 0);
    g_top = base;
    return;
  }
  if (hdr(r0) == 0) {
    wr16(a, 0);
    g_top = base;
    return;
  }
  // r starts as the reduced base, which accounts for the highest set bit of b; r0 stays below it
  // as the fixed multiplier.
  Addr r = push_copy(r0);
  int n = len_of(hb);
  for (int wi = n - 1; wi >= 0; --wi) {
    uint16_t w = rd16(b + 2 + 2u * uint32_t(wi));
    // Bits are taken from the top down, starting just under the highest set one, which requires a
    // nonzero top word. For b = 5 (binary 101) top is 1: bit 1 squares to r0^2, bit 0 squares to
    // r0^4 and multiplies to r0^5. For b = 1 top is -1 and no step runs.
    int top = wi == n - 1 ? 30 - __builtin_clz(uint32_t(w)) : 15;
    for (int bit = top; bit >= 0; --bit) {
      push_copy(r);
      push_copy(r);
      op_mul();
      push_copy(m);
      op_mod();
      copy_number(r, top_addr());
      drop();
      if ((w >> bit) & 1) {
        push_copy(r);
        push_copy(r0);
        op_mul();
        push_copy(m);
        op_mod();
        copy_number(r, top_addr());
        drop();
      }
    }
  }
  copy_number(a, r);
  g_top = base;
}

void diff1() {
  Addr x = top_addr();
  uint16_t h = hdr(x);
  if (h == 0 || is_number(h)) {
    wr16(x, 0);
    return;
  }
  if (type_of(h) == kModPoly) {
    if (rd16(x + 2) != g_modulus || g_modulus == 0) raise(Err::BadParam);
    uint16_t p = rd16(x + 2);
    int n = len_of(h) - 1;
    int keep = 0;
    // Coefficient k times k moves down to slot k-1, which has already been read, so the work is
    // done in place. keep ends as the length of the derivative without vanished leading terms:
    // x^3+x modulo 3 gives 1, 0, 0 and keep = 1.
    for (int k = 1; k < n; ++k) {
      uint16_t c = uint16_t(uint32_t(k) * rd16(x + 4 + 2u * uint32_t(k)) % p);
      wr16(x + 4 + 2u * uint32_t(k - 1), c);
      if (c) keep = k;
    }
    if (keep == 0) {
      wr16(x, 0);
      return;
    }
    wr16(x, uint16_t(kModPoly | (1 + keep)));
    return;
  }
  if (type_of(h) != kPoly) raise(Err::BadParam);
  reserve_scratch(3);
  Addr c[kMaxWords];
  int n = index_of(x, c);
  if (n <= 1) {
    wr16(x, 0);
    return;
  }
  uint16_t base = g_top;
  // The addresses in c point into x, so the result is built in a separate entry and copied over x
  // only when complete.
  PolyBuild b(push());
  for (int k = 1; k < n; ++k) {
    push_copy(c[k]);
    set_small(push(), k);
    op_mul();
    b.add(top_addr());
    drop();
  }
  b.finish();
  copy_number(x, b.a);
  g_top = base;
}

void monic1() {
  Addr x = top_addr();
  uint16_t h = hdr(x);
  if (h == 0) return;
  if (is_number(h)) {
    set_small(x, 1);
    return;
  }
  if (type_of(h) == kModPoly) {
    check_modulus(x);
    uint16_t p = rd16(x + 2);
    int n = len_of(h) - 1;
    uint16_t lead = rd16(x + 2 + 2u * uint32_t(n));
    if (lead == 1) return;
    // Multiplying by the inverse of the leading coefficient replaces division: 3x+2 modulo 7 has
    // inverse 5 and becomes x+3.
    uint16_t inv = inv_mod(lead, p);
    for (int i = 0; i < n - 1; ++i) {
      Addr w = x + 4 + 2u * uint32_t(i);
      wr16(w, uint16_t(uint32_t(rd16(w)) * inv % p));
    }
    wr16(x + 2 + 2u * uint32_t(n), 1);
    return;
  }
  if (type_of(h) != kPoly) raise(Err::BadParam);
  reserve_scratch(3);
  Addr c[kMaxWords];
  int n = index_of(x, c);
  if (n == 1) {
    write_poly_one(x, false, 0);
    return;
  }
  Addr lead = c[n - 1];
  // A leading -1 does not count as monic and still goes through the division.
  if (is_one(lead) && !(hdr(lead) & kSign)) return;
  uint16_t base = g_top;
  PolyBuild b(push());
  for (int i = 0; i < n - 1; ++i) {
    push_copy(c[i]);
    push_copy(lead);
    op_rdiv();
    b.add(top_addr());
    drop();
  }
  // The leading 1 is written directly instead of being computed as lead / lead.
  Addr one = push();
  set_small(one, 1);
  b.add(one);
  b.finish();
  copy_number(x, b.a);
  g_top = base;
}

void modmul3() {
  reserve_scratch(6);
  Addr m = pop_right();
  Addr q = pop_right();
  Addr p = top_addr();
  uint16_t base = g_top;
  g_top = uint16_t(g_top - 2 * kEntryBytes);
  // Both factors must be nonzero polynomials with ordinary coefficients; modular ones are refused.
  if (type_of(hdr(p)) != kPoly || hdr(p) == 0 || type_of(hdr(q)) != kPoly || hdr(q) == 0)
    raise(Err::BadParam);
  uint16_t hm = hdr(m);
  if (type_of(hm) != kInt || (hm & kSign)) raise(Err::BadParam);
  Addr cp[kMaxWords], cq[kMaxWords];
  int np = index_of(p, cp), nq = index_of(q, cq);
  int dp = np - 1, dq = nq - 1;
  if (dp + dq + 1 > kMaxWords) raise(Err::TooLarge);
  PolyBuild res(push());
  for (int k = 0; k <= dp + dq; ++k) {
    set_zero(push());
    // Sums the products whose powers add up to k, with j limited so that both indices stay in
    // range. Each product is reduced before it is added, and the sum once more afterwards:
    // (x+2)(x+3) modulo 5 gives 1, 0, 1, that is x^2+1.
    for (int j = k < dq ? k : dq; j >= 0 && k - j <= dp; --j) {
      push_copy(cp[k - j]);
      push_copy(cq[j]);
      op_mul();
      push_copy(m);
      op_mod();
      op_add();
    }
    push_copy(m);
    op_mod();
    res.add(top_addr());
    drop();
  }
  res.finish();
  copy_number(p, res.a);
  g_top = base;
}

void val_at2() {
  Addr x = pop_right();
  Addr p = top_addr();
  uint16_t hp = hdr(p), hx = hdr(x);
  if (hp == 0) return;
  if (type_of(hp) == kModPoly) {
    if (type_of(hx) != kInt || g_modulus == 0 || rd16(p + 2) != g_modulus) raise(Err::BadParam);
    uint16_t mod = g_modulus;
    uint16_t r = reduce_mod(x, mod);
    int n = len_of(hp) - 1;
    if (r == 0) {
      set_small(p, rd16(p + 4));
      return;
    }
    // Horner's scheme from the leading coefficient down. With residues below a 16-bit modulus, acc
    // * r plus a coefficient fits in 32 bits. For x^2+3 at 2 modulo 7, acc runs 1, 2, 0.
    uint32_t acc = rd16(p + 2 + 2u * uint32_t(n));
    for (int i = n - 2; i >= 0; --i) acc = (acc * r + rd16(p + 4 + 2u * uint32_t(i))) % mod;
    set_small(p, int32_t(acc));
    return;
  }
  if (type_of(hp) != kPoly) raise(Err::BadParam);
  if (!is_number(hx) && type_of(hx) != kPoly) raise(Err::BadParam);
  Addr c[kMaxWords];
  int n = index_of(p, c);
  uint16_t base = g_top;
  g_top = uint16_t(g_top - kEntryBytes);
  // The same scheme with stack operators; x may itself be a polynomial, which substitutes it into
  // p. p is overwritten only after its last coefficient has been read.
  push_copy(c[n - 1]);
  for (int i = n - 2; i >= 0; --i) {
    push_copy(x);
    op_mul();
    push_copy(c[i]);
    op_add();
  }
  copy_number(p, top_addr());
  g_top = base;
}

}  // namespace tv::funcs
