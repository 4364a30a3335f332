// The operators on polynomials and modular polynomials.
//
// Ordinary polynomials combine their coefficients with the typed operators
// themselves: operands are copied to new stack entries, the operator runs
// on the stack, and the result is appended to a polynomial being built in a
// work entry. Modular polynomials are plain residue arrays computed on the
// host and written back in normal form.
#include "arith/poly.h"

#include "arith/kernels.h"
#include "arith/limbs.h"
#include "core/error.h"

namespace tv::arith {

namespace {

constexpr int kMaxCoefs = kMaxWords;  // no polynomial holds more coefficients

// ---------------------------------------------------------------------------
// Stack frames. When poly_operator runs the right operand has been popped
// but is still readable in the entry below the top; a frame puts it back
// under the stack's protection so that new entries go below it, and ends by
// leaving the left operand's entry as the top.
struct Frame {
  uint16_t base;
  Frame() : base(g_top) { g_top = uint16_t(g_top - kEntryBytes); }
  void end() const { g_top = base; }
};

Addr push_copy(Addr src) {
  Addr t = push();
  copy_number(t, src);
  return t;
}

// Result of a typed operator on copies of x and y; the caller drops it.
Addr coef_op(void (*op)(), Addr x, Addr y) {
  push_copy(x);
  push_copy(y);
  op();
  return top_addr();
}

using Build = PolyBuild;

// Addresses of the coefficients of a polynomial (none for zero).
int index_of(Addr p, Addr* out) {
  if (type_of(hdr(p)) != kPoly) return 0;
  int n = rd16(p + 2);
  if (n > kMaxCoefs) n = kMaxCoefs;
  Addr c = p + 4;
  for (int i = 0; i < n; ++i) {
    out[i] = c;
    c = next_of(c);
  }
  return n;
}

// An ordinary value in place as a polynomial of degree 0 (zero stays zero).
void promote_at(Addr a) {
  uint16_t h = hdr(a);
  if (h == 0 || type_of(h) == kPoly) return;
  int sz = size_of(a);
  if (1 + sz > kMaxWords) raise(Err::TooLarge);
  copy_number(a + 4, a);
  wr16(a + 2, 1);
  wr16(a, uint16_t(kPoly | (1 + sz)));
}

bool is_x(Addr p) {
  return hdr(p) == (kPoly | 4) && rd16(p + 2) == 2 && rd16(p + 4) == 0 && rd16(p + 6) == 1 &&
         rd16(p + 8) == 1;
}

// ---------------------------------------------------------------------------
// Ordinary polynomials.

// a + b or a - b of two polynomials (either may be zero) into dst.
void add_into(Addr dst, Addr a, Addr b, bool sub) {
  if (hdr(b) == 0) {
    copy_number(dst, a);
    return;
  }
  if (hdr(a) == 0) {
    copy_number(dst, b);
    if (sub) negate(dst);
    return;
  }
  uint16_t save = g_top;
  Addr ia[kMaxCoefs], ib[kMaxCoefs];
  int na = index_of(a, ia), nb = index_of(b, ib);
  Build r(push());
  int n = na > nb ? na : nb;
  for (int i = 0; i < n; ++i) {
    if (i < na && i < nb) {
      r.add(coef_op(sub ? op_sub : op_add, ia[i], ib[i]));
      drop();
    } else if (i < na) {
      r.add(ia[i]);
    } else if (sub) {
      negate(push_copy(ib[i]));
      r.add(top_addr());
      drop();
    } else {
      r.add(ib[i]);
    }
  }
  r.finish();
  copy_number(dst, r.a);
  g_top = save;
}

// a * b of two polynomials (either may be zero) into dst, which may be a or b.
void mul_into(Addr dst, Addr a, Addr b) {
  if (hdr(a) == 0 || hdr(b) == 0) {
    wr16(dst, 0);
    return;
  }
  uint16_t save = g_top;
  Addr ia[kMaxCoefs], ib[kMaxCoefs];
  int na = index_of(a, ia), nb = index_of(b, ib);
  if (na + nb - 1 > kMaxCoefs) raise(Err::TooLarge);
  Build r(push());
  for (int k = 0; k < na + nb - 1; ++k) {
    set_zero(push());
    int lo = k - (nb - 1) > 0 ? k - (nb - 1) : 0;
    int hi = k < na - 1 ? k : na - 1;
    for (int i = lo; i <= hi; ++i) {
      push_copy(ia[i]);
      push_copy(ib[k - i]);
      op_mul();
      op_add();
    }
    r.add(top_addr());
    drop();
  }
  r.finish();
  copy_number(dst, r.a);
  g_top = save;
}

// Every coefficient of p combined with the ordinary value x by op, into dst.
void each_coef(Addr dst, Addr p, Addr x, void (*op)()) {
  uint16_t save = g_top;
  Addr ip[kMaxCoefs];
  int n = index_of(p, ip);
  Build r(push());
  for (int i = 0; i < n; ++i) {
    r.add(coef_op(op, ip[i], x));
    drop();
  }
  r.finish();
  copy_number(dst, r.a);
  g_top = save;
}

// Long division of the polynomial p by the nonzero polynomial q: quotient to
// qdst and remainder to rdst (either may be 0 when not wanted; qdst may be
// p, rdst neither p nor q). Each quotient coefficient is the leading
// coefficient `//` the leading coefficient of q.
void divide_into(Addr qdst, Addr rdst, Addr p, Addr q) {
  uint16_t save = g_top;
  Addr iq[kMaxCoefs], ir[kMaxCoefs];
  int np = poly_count(p), nq = index_of(q, iq);
  if (nq > np) {
    // The remainder is the dividend: taken before the quotient may
    // overwrite it.
    if (rdst) copy_number(rdst, p);
    if (qdst) wr16(qdst, 0);
    return;
  }
  Addr rem = push(), next = push(), quo = push();
  copy_number(rem, p);
  Build qb(quo);  // quotient coefficients, highest first
  Addr lead = iq[nq - 1];
  for (int s = np - nq; s >= 0; --s) {
    int nr = index_of(rem, ir);  // s + nq coefficients
    Addr qc = coef_op(op_rdiv, ir[nr - 1], lead);
    Build nb(next);
    bool zero = hdr(qc) == 0;
    for (int i = 0; i < nr - 1; ++i) {
      if (i < s || zero) {
        nb.add(ir[i]);
        continue;
      }
      push_copy(ir[i]);
      push_copy(qc);
      push_copy(iq[i - s]);
      op_mul();
      op_sub();
      nb.add(top_addr());
      drop();
    }
    if (nr - 1 == 0) nb.add_zero();  // an empty remainder keeps one zero coefficient
    nb.finish_raw();
    qb.add(qc);
    drop();
    Addr t = rem;
    rem = next;
    next = t;
  }
  qb.finish_raw();
  if (rdst) {
    Addr ix[kMaxCoefs];
    int n = index_of(rem, ix);
    Build rb(next);
    for (int i = 0; i < n && nq > 1; ++i) rb.add(ix[i]);
    rb.finish();
    copy_number(rdst, next);
  }
  if (qdst) {
    Addr ix[kMaxCoefs];
    int n = index_of(quo, ix);
    Build b(next);
    for (int i = n - 1; i >= 0; --i) b.add(ix[i]);
    b.finish();
    copy_number(qdst, next);
  }
  g_top = save;
}

void pow_ordinary(Addr L, uint16_t n) {
  if (n == 0) {
    write_poly_one(L, false, 0);
    return;
  }
  int count = rd16(L + 2);
  if (count == 1) {
    Frame f;
    push_copy(L + 4);
    set_small(push(), n);
    op_pow();
    promote_at(top_addr());
    copy_number(L, top_addr());
    f.end();
    return;
  }
  if (is_x(L)) {
    if (n > kMaxWords - 3) raise(Err::TooLarge);
    wr16(L, uint16_t(kPoly | (n + 3)));
    wr16(L + 2, uint16_t(n + 1));
    for (int i = 0; i < n; ++i) wr16(L + 4 + 2u * uint32_t(i), 0);
    set_small(L + 4 + 2u * uint32_t(n), 1);
    return;
  }
  if (uint32_t(count - 1) * n > kMaxWords - 2) raise(Err::TooLarge);
  if (n == 1) return;
  Frame f;
  Addr base = push_copy(L);
  Addr acc = push_copy(L);
  int top = 30 - __builtin_clz(uint32_t(n));
  for (int bit = top; bit >= 0; --bit) {
    mul_into(acc, acc, acc);
    if ((n >> bit) & 1) mul_into(acc, acc, base);
  }
  copy_number(L, acc);
  f.end();
}

// The exponent of a polynomial power: a one-word non-negative integer.
uint16_t exponent_of(Addr r) {
  uint16_t h = hdr(r);
  if (h == 0) return 0;
  if (h != 1) raise(Err::BadParam);
  return rd16(r + 2);
}

// The typed operator of a division operator.
using OpFn = void (*)();
OpFn division_fn(PolyOp op) {
  switch (op) {
    case PolyOp::Div: return op_div;
    case PolyOp::RDiv: return op_rdiv;
    case PolyOp::Quot: return op_quot;
    default: return op_mod;
  }
}

void ordinary(PolyOp op, Addr L, Addr R) {
  uint16_t hl = hdr(L), hr = hdr(R);
  switch (op) {
    case PolyOp::Add:
    case PolyOp::Sub:
    case PolyOp::Mul: {
      if (type_of(hl) != kPoly && !is_number(hl)) raise(Err::BadParam);
      if (type_of(hr) != kPoly && !is_number(hr)) raise(Err::BadParam);
      promote_at(L);
      promote_at(R);
      Frame f;
      if (op == PolyOp::Mul)
        mul_into(L, L, R);
      else
        add_into(L, L, R, op == PolyOp::Sub);
      f.end();
      return;
    }
    case PolyOp::Pow:
      pow_ordinary(L, exponent_of(R));
      return;
    default:
      break;
  }
  // Divisions: the left operand is a polynomial.
  if (type_of(hr) == kPoly) {
    if (op == PolyOp::Div || op == PolyOp::RDiv) raise(Err::BadParam);
    Frame f;
    Addr rem = push();
    divide_into(op == PolyOp::Quot ? L : 0, rem, L, R);
    if (op == PolyOp::Mod) copy_number(L, rem);
    copy_number(rem_slot(), rem);
    f.end();
    return;
  }
  Frame f;
  each_coef(L, L, R, division_fn(op));
  f.end();
}

// ---------------------------------------------------------------------------
// Modular polynomials as residue arrays.

struct ModPoly {
  uint16_t c[kMaxWords + 2];
  int n = 0;  // coefficient count, 0 for zero
};
ModPoly g_ma, g_mb, g_mq;
uint64_t g_acc[2 * kMaxWords + 4];

void load_mod(Addr a, ModPoly& m) {
  uint16_t h = hdr(a);
  m.n = h == 0 ? 0 : len_of(h) - 1;
  for (int i = 0; i < m.n; ++i) m.c[i] = rd16(a + 4 + 2u * uint32_t(i));
}

void trim(ModPoly& m) {
  while (m.n > 0 && m.c[m.n - 1] == 0) --m.n;
}

void store_mod(Addr dst, ModPoly& m, uint16_t p) {
  trim(m);
  if (m.n == 0) {
    wr16(dst, 0);
    return;
  }
  if (1 + m.n > kMaxWords) raise(Err::TooLarge);
  wr16(dst, uint16_t(kModPoly | (1 + m.n)));
  wr16(dst + 2, p);
  for (int i = 0; i < m.n; ++i) wr16(dst + 4 + 2u * uint32_t(i), m.c[i]);
}

// A modular operand, or an integer promoted to a constant.
void mod_operand(Addr a, ModPoly& m, uint16_t p) {
  uint16_t h = hdr(a);
  if (type_of(h) == kModPoly) {
    load_mod(a, m);
    return;
  }
  if (p == 0) raise(Err::ModulusMismatch);
  m.c[0] = reduce_mod(a, p);
  m.n = m.c[0] ? 1 : 0;
}

void mod_add(ModPoly& a, const ModPoly& b, uint16_t p) {
  for (int i = 0; i < b.n; ++i) {
    uint32_t s = (i < a.n ? a.c[i] : 0u) + uint32_t(b.c[i]);
    if (s >= p) s -= p;
    a.c[i] = uint16_t(s);
  }
  if (b.n > a.n) a.n = b.n;
  trim(a);
}

void mod_neg(ModPoly& a, uint16_t p) {
  for (int i = 0; i < a.n; ++i)
    if (a.c[i]) a.c[i] = uint16_t(p - a.c[i]);
}

// r = a * b (r may be a or b).
void mod_mul(ModPoly& r, const ModPoly& a, const ModPoly& b, uint16_t p) {
  if (a.n == 0 || b.n == 0) {
    r.n = 0;
    return;
  }
  int n = a.n + b.n - 1;
  if (n > kMaxWords - 1) raise(Err::TooLarge);
  for (int k = 0; k < n; ++k) g_acc[k] = 0;
  for (int i = 0; i < a.n; ++i) {
    uint64_t ai = a.c[i];
    if (!ai) continue;
    uint64_t* acc = g_acc + i;
    for (int j = 0; j < b.n; ++j) acc[j] += ai * b.c[j];
  }
  for (int k = 0; k < n; ++k) r.c[k] = uint16_t(g_acc[k] % p);
  r.n = n;
  trim(r);
}

void mod_scale(ModPoly& a, uint16_t f, uint16_t p) {
  for (int i = 0; i < a.n; ++i) a.c[i] = uint16_t(uint32_t(a.c[i]) * f % p);
  trim(a);
}

// a = a mod b, q = a div b (q may be null); b nonzero.
void mod_divide(ModPoly& a, const ModPoly& b, ModPoly* q, uint16_t p) {
  if (b.n > a.n) {
    if (q) q->n = 0;
    return;
  }
  if (b.n == 1) {
    if (q) {
      *q = a;
      mod_scale(*q, inv_mod(b.c[0], p), p);
    }
    a.n = 0;
    return;
  }
  uint16_t lead = b.c[b.n - 1];
  uint16_t inv = lead == 1 ? 1 : inv_mod(lead, p);
  int qn = a.n - b.n + 1;
  if (q) q->n = qn;
  for (int s = qn - 1; s >= 0; --s) {
    uint16_t top = a.c[s + b.n - 1];
    uint16_t f = uint16_t(uint32_t(top) * inv % p);
    if (q) q->c[s] = f;
    if (f) {
      uint32_t nf = p - f;
      for (int j = 0; j < b.n; ++j)
        a.c[s + j] = uint16_t((a.c[s + j] + nf * b.c[j]) % p);
    }
  }
  a.n = b.n - 1;
  trim(a);
  if (q) trim(*q);
}

void modular(PolyOp op, Addr L, Addr R) {
  const uint16_t p = g_modulus;
  uint16_t hl = hdr(L), hr = hdr(R);
  if (type_of(hl) == kModPoly) check_modulus(L);
  if (type_of(hr) == kModPoly) check_modulus(R);
  if (op == PolyOp::Pow) {
    uint16_t n = exponent_of(R);
    load_mod(L, g_ma);
    if (n == 0) {
      g_ma.c[0] = 1;
      g_ma.n = 1;
      store_mod(L, g_ma, p);
      return;
    }
    if (uint32_t(g_ma.n - 1) * n > kMaxWords - 2) raise(Err::TooLarge);
    g_mb = g_ma;
    int top = 30 - __builtin_clz(uint32_t(n));
    for (int bit = top; bit >= 0; --bit) {
      mod_mul(g_ma, g_ma, g_ma, p);
      if ((n >> bit) & 1) mod_mul(g_ma, g_ma, g_mb, p);
    }
    store_mod(L, g_ma, p);
    return;
  }
  // The other operand must be modular or an integer.
  if (type_of(hl) != kModPoly && type_of(hl) != kInt) raise(Err::BadParam);
  if (type_of(hr) != kModPoly && type_of(hr) != kInt) raise(Err::BadParam);
  if (p == 0) raise(Err::ModulusMismatch);
  mod_operand(L, g_ma, p);
  if (op == PolyOp::Div || op == PolyOp::RDiv) {
    if (type_of(hr) != kInt) raise(Err::BadParam);
    uint16_t r = reduce_mod(R, p);
    if (r == 0) raise(Err::DivZero);
    mod_scale(g_ma, inv_mod(r, p), p);
    store_mod(L, g_ma, p);
    return;
  }
  mod_operand(R, g_mb, p);
  switch (op) {
    case PolyOp::Add:
      mod_add(g_ma, g_mb, p);
      break;
    case PolyOp::Sub:
      mod_neg(g_mb, p);
      mod_add(g_ma, g_mb, p);
      break;
    case PolyOp::Mul:
      mod_mul(g_ma, g_ma, g_mb, p);
      break;
    default: {  // \ and @
      if (g_mb.n == 0) raise(Err::DivZero);
      mod_divide(g_ma, g_mb, &g_mq, p);
      store_mod(rem_slot(), g_ma, p);
      if (op == PolyOp::Quot) {
        store_mod(L, g_mq, p);
      } else {
        copy_number(L, rem_slot());
      }
      return;
    }
  }
  store_mod(L, g_ma, p);
}

}  // namespace

// ---------------------------------------------------------------------------

bool is_number(uint16_t h) {
  uint16_t t = type_of(h);
  return t == kInt || t == kReal || t == kComplex || t == kRational;
}

int poly_count(Addr a) {
  uint16_t h = hdr(a);
  if (type_of(h) == kPoly && h != 0) return rd16(a + 2);
  if (type_of(h) == kModPoly) return len_of(h) - 1;
  return 0;
}

void write_poly_one(Addr dst, bool modular, uint16_t p) {
  if (modular) {
    wr16(dst, uint16_t(kModPoly | 2));
    wr16(dst + 2, p);
    wr16(dst + 4, 1);
    return;
  }
  wr16(dst, uint16_t(kPoly | 3));
  wr16(dst + 2, 1);
  wr16(dst + 4, 1);
  wr16(dst + 6, 1);
}

void promote_top() { promote_at(top_addr()); }

void check_modulus(Addr a) {
  if (rd16(a + 2) != g_modulus || g_modulus == 0) raise(Err::ModulusMismatch);
}

uint16_t inv_mod(uint16_t a, uint16_t p) {
  a = uint16_t(a % p);
  if (a <= 1) return a;
  // Extended Euclid on (p, a), the coefficient of a kept in 0 .. p-1.
  uint16_t r0 = p, r1 = a;
  uint16_t t0 = 0, t1 = 1;
  while (r1 != 1 && r1 != 0) {
    uint16_t q = uint16_t(r0 / r1);
    uint16_t r2 = uint16_t(r0 - q * r1);
    uint16_t t2 = uint16_t((t0 + uint32_t(p) - uint32_t(q) * t1 % p) % p);
    r0 = r1;
    r1 = r2;
    t0 = t1;
    t1 = t2;
  }
  return t1;
}

uint16_t reduce_mod(Addr v, uint16_t p) {
  uint16_t h = hdr(v);
  if (type_of(h) != kInt) raise(Err::BadParam);
  if (h == 0) return 0;
  static detail::limb buf[detail::kLimbs + 4];
  int n = detail::load(v, buf);
  uint16_t r = uint16_t(mpn::mod_1(buf, n, p));
  if ((h & kSign) && r) r = uint16_t(p - r);
  return r;
}


void write_x(Addr a) {
  if (g_modulus) {
    wr16(a, uint16_t(kModPoly | 3));
    wr16(a + 2, g_modulus);
    wr16(a + 4, 0);
    wr16(a + 6, 1);
    return;
  }
  wr16(a, uint16_t(kPoly | 4));
  wr16(a + 2, 2);
  wr16(a + 4, 0);
  wr16(a + 6, 1);
  wr16(a + 8, 1);
}

void poly_operator(PolyOp op) {
  Addr L = top_addr();
  Addr R = below_top(1);
  if (type_of(hdr(L)) == kModPoly || type_of(hdr(R)) == kModPoly) {
    modular(op, L, R);
    return;
  }
  ordinary(op, L, R);
}

// coeff(v, k) = x: the coefficient of degree k of the polynomial in v (the
// value x is the top entry). Zero coefficients fill a gap below k; high
// zero coefficients are dropped.
void coeff_assign(Place v, uint16_t cap, uint16_t k) {
  Addr x = top_addr();
  uint16_t hv = hdr(v.addr);
  bool modular = type_of(hv) == kModPoly || (hv == 0 && g_modulus != 0);
  if (hv != 0 && type_of(hv) != kPoly && type_of(hv) != kModPoly) raise(Err::BadParam);
  reserve_scratch(1);
  Addr out = below_top(1);
  if (modular) {
    uint16_t p = hv == 0 ? g_modulus : rd16(v.addr + 2);
    if (p != g_modulus) raise(Err::BadParam);
    uint16_t c = reduce_mod(x, p);
    uint32_t count = hv == 0 ? 0 : uint32_t(len_of(hv) - 1);
    uint32_t total = count > uint32_t(k) ? count : uint32_t(k) + 1;
    if (1 + total > uint32_t(kMaxWords)) raise(Err::TooLarge);
    wr16(out + 2, p);
    for (uint32_t i = 0; i < total; ++i)
      wr16(out + 4 + 2 * i, i == k ? c : i < count ? rd16(v.addr + 4 + 2 * i) : 0);
    while (total > 0 && rd16(out + 4 + 2 * (total - 1)) == 0) --total;
    if (total == 0) {
      wr16(out, 0);
    } else {
      wr16(out, uint16_t(kModPoly | (1 + total)));
    }
  } else {
    if (!is_number(hdr(x))) raise(Err::BadParam);
    uint32_t count = hv == 0 ? 0 : rd16(v.addr + 2);
    uint32_t total = count > uint32_t(k) ? count : uint32_t(k) + 1;
    PolyBuild b(out);
    Addr e = v.addr + 4;
    for (uint32_t i = 0; i < total; ++i) {
      if (i == k)
        b.add(x);
      else if (i < count)
        b.add(e);
      else
        b.add_zero();
      if (i < count) e = next_of(e);
    }
    b.finish();
  }
  if (len_of(hdr(out)) > cap) raise(Err::TooLarge);
  copy_number(v.addr, out);
  drop();
}


}  // namespace tv::arith
