// The integer kernels on Numbers: operands are loaded into limb buffers,
// computed with GMP's mpn functions (through mpn.h), and stored back
// normalised. What stays here is what GMP does not decide: the types and
// signs, the length limits (checked before the work where the result length
// is bounded in advance), the Euclidean signs of division, the scaling and
// truncation of reals, and the powering of k_pow, whose left-to-right steps
// define the result for reals (each square and product is truncated).
// Products, squares, quotients and gcds are GMP's (through mpn.h, which
// computes a few short cases itself), sums of short operands a few
// instructions in 64 or 128 bits, and products and squares of factors of at
// most two limbs read, computed and written in registers.
#include "arith/kernels.h"

#include <utility>

#include "arith/limbs.h"
#include "core/error.h"

namespace tv::arith {

using detail::limb;
using detail::kLimbs;

namespace {

// Operand and result buffers of the kernels (no kernel calls another
// through these).
limb g_a[kLimbs + 4], g_b[kLimbs + 4], g_r[2 * kLimbs + 8];

inline bool is_real(uint16_t h) { return (h & kReal) != 0; }
inline uint16_t sign_of(uint16_t h) { return h & kSign; }

// Signed sum of magnitudes a (sign sa) and b (sign sb) into dst with the
// type bits `type`.
void signed_sum(Addr dst, limb* a, int an, uint16_t sa, const limb* b, int bn, uint16_t sb,
                uint16_t type) {
  // Equal signs add the magnitudes and keep that sign. Opposite signs subtract the smaller
  // magnitude from the larger, and the result takes the larger one's sign.
  if (sa == sb) {
    if (an < bn) {
      // a has room for kLimbs + 4 limbs; widen it to b's length.
      mpn::zero(a + an, bn - an);
      an = bn;
    }
    limb c = mpn::add(a, a, an, b, bn);
    // The carry needs one more limb, which the spare limbs of the buffer hold. The length is
    // therefore checked only after the sum is known.
    if (c) a[an++] = c;
    detail::check_len(detail::words_of(a, an));
    detail::store(dst, a, an, uint16_t(type | sa));
    return;
  }
  int c = mpn::cmp(a, an, b, bn);
  // Equal magnitudes with opposite signs cancel to header 0, with neither a sign nor a real bit
  // left behind.
  if (c == 0) {
    wr16(dst, 0);
    return;
  }
  if (c > 0) {
    mpn::sub(a, a, an, b, bn);
    detail::store(dst, a, an, uint16_t(type | sa));
  } else {
    // Here b is the larger but is read-only to this function, so the difference goes to g_r
    // instead of over an operand.
    mpn::sub(g_r, b, bn, a, an);
    detail::store(dst, g_r, bn, uint16_t(type | sb));
  }
}

void add_signed(Addr dst, Addr src, bool invert) {
  uint16_t hd = hdr(dst), hs = hdr(src);
  if (hs == 0) return;
  uint16_t ss = uint16_t(sign_of(hs) ^ (invert ? kSign : 0));
  if (hd == 0) {
    copy_number(dst, src);
    if (invert) wr16(dst, uint16_t(hs ^ kSign));
    return;
  }
  int ld = len_of(hd), ls = len_of(hs);
  // Short operands: one 64-bit addition or subtraction.
  if (ld <= 3 && ls <= 3) {
    limb a = 0, b = 0;
    detail::load_words(dst + 2, ld, &a);
    detail::load_words(src + 2, ls, &b);
    uint16_t sd = sign_of(hd);
    limb r;
    uint16_t s;
    if (sd == ss) {
      r = a + b;
      s = sd;
    } else if (a >= b) {
      r = a - b;
      s = sd;
    } else {
      r = b - a;
      s = ss;
    }
    detail::store(dst, &r, 1, uint16_t((hd & kReal) | s));
    return;
  }
  // Both of at most two limbs: in 128 bits (GMP's calls and the general
  // checks cost more than the arithmetic here).
  if (ld <= 8 && ls <= 8) {
    limb a[2] = {0, 0}, b[2] = {0, 0};
    detail::load_words(dst + 2, ld, a);
    detail::load_words(src + 2, ls, b);
    mpn::dlimb x = (mpn::dlimb(a[1]) << 64) | a[0], y = (mpn::dlimb(b[1]) << 64) | b[0];
    uint16_t sd = sign_of(hd), s = sd;
    limb r[3];
    if (sd == ss) {
      mpn::dlimb z = x + y;
      r[2] = z < x;  // carry
      x = z;
    } else {
      r[2] = 0;
      if (x >= y) {
        x -= y;
      } else {
        x = y - x;
        s = ss;
      }
    }
    r[0] = limb(x);
    r[1] = limb(x >> 64);
    detail::store(dst, r, 3, uint16_t((hd & kReal) | s));
    return;
  }
  // A destination of more than two limbs in normal form and a source of
  // one: the low limb changes in place when nothing carries or borrows out
  // of it, and the header and the top word stay.
  if (ls <= 4 && (dst & kMemMask) + 2u * uint32_t(ld) + 2u <= kMemBytes && rd16(dst + 2u * uint32_t(ld)) != 0) {
    limb b = 0;
    detail::load_words(src + 2, ls, &b);
    uint8_t* p = g_mem + (dst & kMemMask) + 2;
    limb a;
    std::memcpy(&a, p, 8);
    limb r;
    bool in_place = sign_of(hd) == ss ? !__builtin_add_overflow(a, b, &r) : !__builtin_sub_overflow(a, b, &r);
    if (in_place) {
      std::memcpy(p, &r, 8);
      return;
    }
  }
  int an = detail::load(dst, g_a);
  int bn = detail::load(src, g_b);
  signed_sum(dst, g_a, an, sign_of(hd), g_b, bn, ss, uint16_t(hd & kReal));
}

// r = a b for factors of one or two limbs (r gets an + bn limbs), without
// a call: the four partial products in 128 bits.
inline void mul_short(limb* r, const limb* a, int an, const limb* b, int bn) {
  using u128 = unsigned __int128;
  if (an < bn) {
    std::swap(a, b);
    std::swap(an, bn);
  }
  u128 p0 = u128(a[0]) * b[0];
  if (an == 1) {
    r[0] = limb(p0);
    r[1] = limb(p0 >> 64);
    return;
  }
  u128 p1 = u128(a[1]) * b[0] + (p0 >> 64);
  r[0] = limb(p0);
  if (bn == 1) {
    r[1] = limb(p1);
    r[2] = limb(p1 >> 64);
    return;
  }
  // a b = p0 + (a1 b0 + a0 b1) B + a1 b1 B^2
  u128 q1 = u128(a[0]) * b[1] + limb(p1);
  r[1] = limb(q1);
  u128 q2 = u128(a[1]) * b[1] + (p1 >> 64) + (q1 >> 64);
  r[2] = limb(q2);
  r[3] = limb(q2 >> 64);
}

// A value of at most four limbs in registers: the product of two
// factors of at most two limbs.
struct Short4 {
  limb r0, r1, r2, r3;
};

[[gnu::always_inline]] inline Short4 mul_2x2(limb a0, limb a1, limb b0, limb b1) {
  using u128 = mpn::dlimb;
  if ((a1 | b1) == 0) {
    u128 p = u128(a0) * b0;
    return {limb(p), limb(p >> 64), 0, 0};
  }
  // a b = a0 b0 + (a1 b0 + a0 b1) B + a1 b1 B^2
  u128 p0 = u128(a0) * b0;
  u128 p1 = u128(a1) * b0 + (p0 >> 64);
  u128 q1 = u128(a0) * b1 + limb(p1);
  u128 q2 = u128(a1) * b1 + (p1 >> 64) + (q1 >> 64);
  return {limb(p0), limb(q1), limb(q2), limb(q2 >> 64)};
}

[[gnu::always_inline]] inline Short4 sqr_2(limb a0, limb a1) {
  using u128 = mpn::dlimb;
  if (a1 == 0) {
    u128 p = u128(a0) * a0;
    return {limb(p), limb(p >> 64), 0, 0};
  }
  // (a0 + a1 B)^2 = a0^2 + 2 a0 a1 B + a1^2 B^2
  u128 p0 = u128(a0) * a0, p1 = u128(a0) * a1, p2 = u128(a1) * a1;
  limb c = limb(p1 >> 127);  // the bit that doubling a0 a1 carries out of 128 bits
  p1 <<= 1;
  u128 m = (p0 >> 64) + limb(p1);
  u128 t = p2 + limb(p1 >> 64) + limb(m >> 64) + (u128(c) << 64);
  return {limb(p0), limb(m), limb(t), limb(t >> 64)};
}

// Writes the value r (at most 16 words) as the Number at p (which has 34
// bytes below the top of memory) with the header bits `bits`; only its
// header and words are written.
[[gnu::always_inline]] inline void store_short4(uint32_t p, const Short4& r, uint16_t bits) {
  int w = (r.r3 | r.r2) ? 8 + detail::words_of2(r.r2, r.r3) : detail::words_of2(r.r0, r.r1);
  uint16_t h = w ? uint16_t(w | bits) : 0;
  std::memcpy(g_mem + p, &h, 2);
  if (w > 8) {
    std::memcpy(g_mem + p + 2, &r.r0, 8);
    std::memcpy(g_mem + p + 10, &r.r1, 8);
    detail::store_short(g_mem + p + 18, r.r2, r.r3, w - 8);
  } else if (w) {
    detail::store_short(g_mem + p + 2, r.r0, r.r1, w);
  }
}

// Finishes a short product of reals: the truncation by P words.
[[gnu::noinline]] void finish_short_real(Addr dst, limb r0, limb r1, limb r2, limb r3, uint16_t sign);

// Product of magnitudes with the type rule; the factors are in g_a and g_b.
void finish_product(Addr dst, limb* r, int rn, int reals, uint16_t sign) {
  rn = mpn::normalize(r, rn);
  int w = detail::words_of(r, rn);
  detail::check_len(w);
  uint16_t type = reals ? kReal : kInt;
  if (reals == 2) {
    rn = detail::shift_down_words(r, rn, g_set.point);
    detail::store(dst, r, rn, uint16_t(type | sign));
    return;
  }
  // Normalised already: the header and the words.
  if (w == 0) {
    wr16(dst, 0);
    return;
  }
  wr16(dst, uint16_t(w | type | sign));
  detail::store_words(dst + 2, r, w);
}

void finish_short_real(Addr dst, limb r0, limb r1, limb r2, limb r3, uint16_t sign) {
  g_r[0] = r0;
  g_r[1] = r1;
  g_r[2] = r2;
  g_r[3] = r3;
  finish_product(dst, g_r, 4, 2, sign);
}

// The products of factors of which one at least has more than two limbs,
// or that lie at the top of memory.
[[gnu::noinline]] void mul_long(Addr dst, Addr src, int reals, uint16_t sign) {
  int an = detail::load(dst, g_a);
  int bn = detail::load(src, g_b);
  if (an == 0 || bn == 0) {
    // A nonzero header over zero words (poked, not computed) is zero, and
    // GMP's products want at least one limb.
    wr16(dst, 0);
    return;
  }
  if (an <= 2 && bn <= 2) {
    mul_short(g_r, g_a, an, g_b, bn);
    finish_product(dst, g_r, an + bn, reals, sign);
    return;
  }
  if (an == bn) {
    // Equal factors (x * x) take GMP's squaring: the same product, faster;
    // equal lengths go to GMP's product of equal lengths without the
    // dispatch of the general one.
    if (g_a[an - 1] == g_b[an - 1] && mpn::cmp_n(g_a, g_b, an) == 0)
      mpn_sqr(g_r, g_a, an);
    else
      mpn_mul_n(g_r, g_a, g_b, an);
  } else {
    mpn::mul(g_r, g_a, an, g_b, bn);
  }
  finish_product(dst, g_r, an + bn, reals, sign);
}

[[gnu::noinline]] void sqr_long(Addr dst, uint16_t h) {
  int an = detail::load(dst, g_a);
  if (an == 0) {
    wr16(dst, 0);  // a poked zero magnitude
    return;
  }
  mpn::sqr(g_r, g_a, an);
  finish_product(dst, g_r, 2 * an, is_real(h) ? 2 : 0, 0);
}

// k_mul beyond its short path.
[[gnu::noinline]] void mul_general(Addr dst, Addr src, uint16_t hd, uint16_t hs) {
  if (hd == 0 || hs == 0) {
    wr16(dst, 0);
    return;
  }
  int ld = len_of(hd), ls = len_of(hs);
  if (ld > 1 && ls > 1 && ld + ls > kMaxWords + 1) raise(Err::TooLarge);
  int reals = is_real(hd) + is_real(hs);
  uint16_t sign = uint16_t((hd ^ hs) & kSign);
  mul_long(dst, src, reals, sign);
}

// k_sqr beyond its short path.
[[gnu::noinline]] void sqr_general(Addr dst, uint16_t h) {
  if (h == 0) return;
  int n = len_of(h);
  if (n > 2 && 2 * n > kMaxWords) raise(Err::TooLarge);
  sqr_long(dst, h);
}

}  // namespace

void k_add(Addr dst, Addr src) { add_signed(dst, src, false); }
void k_sub(Addr dst, Addr src) { add_signed(dst, src, true); }

int k_cmp(Addr left, Addr right) {
  uint16_t hl = hdr(left), hr = hdr(right);
  bool nl = (hl & kSign) && hl != 0, nr = (hr & kSign) && hr != 0;
  // Different signs settle the order without reading magnitudes; zero counts as non-negative.
  if (nl != nr) return nl ? kLess : kGreater;
  int c;
  if (is_real(hl) == is_real(hr) || hl == 0 || hr == 0) {
    int ll = len_of(hl), lr = len_of(hr);
    // Numbers are normalised, so more words means a larger magnitude. Zero has length 0 and sorts
    // below the rest here, whatever the other operand's type.
    if (ll != lr) {
      c = ll > lr ? 1 : -1;
    } else {
      c = 0;
      for (int i = ll - 1; i >= 0 && c == 0; --i) {
        uint16_t a = rd16(left + 2 + 2u * uint32_t(i)), b = rd16(right + 2 + 2u * uint32_t(i));
        if (a != b) c = a > b ? 1 : -1;
      }
    }
  } else {
    // Integer against real: the integer carries P zero fraction words.
    int an = detail::load(left, g_a);
    int bn = detail::load(right, g_b);
    if (!is_real(hl)) an = detail::shift_up_words(g_a, g_a, an, g_set.point);
    else bn = detail::shift_up_words(g_b, g_b, bn, g_set.point);
    c = mpn::cmp(g_a, an, g_b, bn);
  }
  // So far c orders magnitudes only, and both signs agree here. For -5 against -3, c is 1, becomes
  // -1 and yields kLess.
  if (nl) c = -c;
  return c == 0 ? kEqual : c > 0 ? kGreater : kLess;
}

void k_mul(Addr dst, Addr src) {
  const uint32_t pd = dst & kMemMask, ps = src & kMemMask;
  const uint16_t hd = hdr(dst), hs = hdr(src);
  const int ld = len_of(hd), ls = len_of(hs);
  if (ld <= 8 && ls <= 8) [[likely]] {
    if (pd + 34 <= kMemBytes && ps + 18 <= kMemBytes) [[likely]] {
      // Factors of at most two limbs (zero among them), away from the top
      // of memory: read, multiplied and written in registers (the product
      // has at most 16 words, far below the limit).
      limb a0, a1, b0, b1;
      detail::load_short(g_mem + pd + 2, ld, a0, a1);
      detail::load_short(g_mem + ps + 2, ls, b0, b1);
      Short4 r = mul_2x2(a0, a1, b0, b1);
      const uint16_t sign = uint16_t((hd ^ hs) & kSign);
      if ((hd & hs & kReal) != 0) [[unlikely]] {
        finish_short_real(dst, r.r0, r.r1, r.r2, r.r3, sign);
        return;
      }
      store_short4(pd, r, uint16_t(((hd | hs) & kReal) | sign));
      return;
    }
  }
  mul_general(dst, src, hd, hs);
}

void k_sqr(Addr dst) {
  const uint32_t pd = dst & kMemMask;
  const uint16_t h = hdr(dst);
  const int n = len_of(h);
  if (n <= 8) [[likely]] {
    if (pd + 34 <= kMemBytes) [[likely]] {
      // One or two limbs (or zero), away from the top of memory: in
      // registers.
      limb a0, a1;
      detail::load_short(g_mem + pd + 2, n, a0, a1);
      Short4 r = sqr_2(a0, a1);
      if (is_real(h)) [[unlikely]] {
        finish_short_real(dst, r.r0, r.r1, r.r2, r.r3, 0);
        return;
      }
      store_short4(pd, r, kInt);
      return;
    }
  }
  sqr_general(dst, h);
}

namespace {

// Euclidean division of dst by divisor: the remainder to the remainder
// slot, and to dst the quotient, or the remainder too when only that is
// wanted (the `@` operator), which saves forming and storing a quotient
// that would be overwritten at once.
void divide(Addr dst, Addr divisor, bool quotient) {
  uint16_t hd = hdr(dst), hs = hdr(divisor);
  if (type_of(hd) != kInt || type_of(hs) != kInt) raise(Err::IntDivFraction);
  if (hs == 0) raise(Err::DivZero);
  if (hd == 0) {
    wr16(rem_slot(), 0);
    return;
  }
  int an = detail::load(dst, g_a);
  int bn = detail::load(divisor, g_b);
  // A header that is not zero over a zero magnitude (a Number poked into
  // memory, not one the arithmetic made) is still zero.
  if (bn == 0) raise(Err::DivZero);
  int qn = 0, rn;
  if (an == 1 && bn == 1) {
    // One limb by one limb: the processor's division.
    g_r[0] = g_a[0] / g_b[0];
    g_r[kLimbs] = g_a[0] % g_b[0];
    qn = rn = 1;
  } else if (an == 2 && bn == 1) {
    // Two limbs by one: the processor's 128-by-64 division, after a
    // division of the top limb when that is not below the divisor (so that
    // the quotient fits a limb).
    const limb d = g_b[0];
    limb q1 = 0, r1 = g_a[1], q0, r0;
    if (r1 >= d) {
      q1 = r1 / d;
      r1 %= d;
    }
#if defined(__x86_64__) && defined(__GNUC__)
    asm("divq %4" : "=a"(q0), "=d"(r0) : "a"(g_a[0]), "d"(r1), "rm"(d) : "cc");
#else
    mpn::dlimb x = (mpn::dlimb(r1) << 64) | g_a[0];
    q0 = limb(x / d);
    r0 = limb(x % d);
#endif
    g_r[0] = q0;
    g_r[1] = q1;
    g_r[kLimbs] = r0;
    g_r[kLimbs + 1] = 0;
    qn = rn = 2;
  } else if (an == 2 && bn <= 2) {
    // Two limbs by one or two: in 128 bits.
    using u128 = unsigned __int128;
    u128 x = (u128(g_a[1]) << 64) | g_a[0];
    u128 y = bn == 2 ? (u128(g_b[1]) << 64) | g_b[0] : u128(g_b[0]);
    u128 qq = x / y, rr = x - qq * y;
    g_r[0] = limb(qq);
    g_r[1] = limb(qq >> 64);
    g_r[kLimbs] = limb(rr);
    g_r[kLimbs + 1] = limb(rr >> 64);
    qn = rn = 2;
  } else if (an < bn || (an == bn && mpn::cmp_n(g_a, g_b, an) < 0)) {
    mpn::copy(g_r + kLimbs, g_a, an);
    rn = an;
  } else {
    mpn::divrem(g_r, g_r + kLimbs, g_a, an, g_b, bn);
    qn = an - bn + 1;
    rn = bn;
  }
  limb* q = g_r;
  limb* r = g_r + kLimbs;
  rn = mpn::normalize(r, rn);
  qn = mpn::normalize(q, qn);
  bool neg_dividend = (hd & kSign) != 0;
  if (neg_dividend && rn) {
    // Euclidean: q + 1 and |divisor| - r.
    if (quotient) {
      q[qn] = 0;
      mpn::add_1(q, q, qn + 1, 1);
      qn = mpn::normalize(q, qn + 1);
    }
    mpn::sub(r, g_b, bn, r, rn);
    rn = bn;
  }
  if (quotient) {
    uint16_t qsign = uint16_t((hd ^ hs) & kSign);
    detail::store(dst, q, qn, qsign);
  } else {
    detail::store(dst, r, rn, 0);
  }
  detail::store(rem_slot(), r, rn, 0);
}

}  // namespace

void k_divrem(Addr dst, Addr divisor) { divide(dst, divisor, true); }
void k_mod(Addr dst, Addr divisor) { divide(dst, divisor, false); }

void k_rdiv(Addr dst, Addr divisor) {
  uint16_t hd = hdr(dst), hs = hdr(divisor);
  if (is_zero_value(divisor)) raise(Err::DivZero);
  if (hd == 0) {
    wr16(rem_slot(), 0);
    return;
  }
  int p = g_set.point;
  int shift = (is_real(hd) ? 0 : p) + (is_real(hs) ? p : 0);
  detail::check_len(len_of(hd) + shift);
  int an = detail::load(dst, g_a);
  int bn = detail::load(divisor, g_b);
  an = detail::shift_up_words(g_a, g_a, an, shift);
  int qn = 0;
  if (an >= bn) {
    if (bn == 1) {
      mpn::divrem_1(g_r, g_a, an, g_b[0]);
    } else {
      mpn::divrem(g_r, nullptr, g_a, an, g_b, bn);
    }
    qn = an - bn + 1;
  }
  detail::store(dst, g_r, qn, uint16_t(kReal | ((hd ^ hs) & kSign)));
  wr16(rem_slot(), 0);
}

namespace {

// |b|^E for an integer b (magnitude in g_b, bn limbs, nonzero) and the
// exponent words e[0 .. n) (E >= 1). An integer power is exact, so any way
// of computing it gives the result of the left-to-right steps; and because
// every step's value divides the final one, a step exceeds the length limit
// exactly when the final power does. So the limit is checked on the final
// length, and the work is: the base's factor 2^t taken out (b = o 2^t, the
// power is o^E shifted up by t E bits: 2^E is a single shift), the odd part
// powered left to right between two buffers (GMP's squaring and products,
// no copies), and one shift at the end. Returns the limb count in *out.
int integer_power(limb*& out, int bn, const uint16_t* e, int n) {
  // E beyond 540 * 16 bits: any base of 2 or more is too large.
  uint64_t E = 0;
  for (int i = n - 1; i >= 0; --i) {
    if (E > kMaxWords * 16) break;
    E = (E << 16) | e[i];
  }
  if (E == 0 || (bn == 1 && g_b[0] == 1)) {
    g_b[0] = 1;
    out = g_b;
    return 1;
  }
  if (E > uint64_t(kMaxWords) * 16) raise(Err::TooLarge);
  // b = o 2^t
  int tz = 0;
  while (g_b[tz / 64] == 0) tz += 64;
  tz += __builtin_ctzll(g_b[tz / 64]);
  if (tz) {
    int lw = tz / 64;
    mpn::copy(g_b, g_b + lw, bn - lw);
    bn -= lw;
    if (tz % 64) mpn::rshift(g_b, g_b, bn, unsigned(tz % 64));
    bn = mpn::normalize(g_b, bn);
  }
  const uint64_t shift = uint64_t(tz) * E;
  if (shift > uint64_t(kMaxWords) * 16) raise(Err::TooLarge);
  // o^E in x, alternating with y.
  limb* x = g_a;
  limb* y = g_r;
  int xn = bn;
  mpn::copy(x, g_b, bn);
  if (!(bn == 1 && g_b[0] == 1)) {
    constexpr int kTop = (kMaxWords + 3) / 4;  // limbs of the longest Number
    int bit = 62 - __builtin_clzll(E);
    if (bn == 1) {
      // The first steps in one limb while the square and product fit.
      using u128 = unsigned __int128;
      const limb o = g_b[0];
      limb v = o;
      for (; bit >= 0; --bit) {
        // A step that would not fit is left whole to the limb loop below.
        u128 sq = u128(v) * v;
        if (sq >> 64) break;
        if ((E >> bit) & 1) {
          sq *= o;  // both factors below 2^64
          if (sq >> 64) break;
        }
        v = limb(sq);
      }
      x[0] = v;
    }
    for (; bit >= 0; --bit) {
      if (xn > kTop) raise(Err::TooLarge);
      mpn::sqr(y, x, xn);
      xn = 2 * xn - (y[2 * xn - 1] == 0);
      std::swap(x, y);
      if ((E >> bit) & 1) {
        if (xn > kTop) raise(Err::TooLarge);
        if (bn == 1) {
          limb c = mpn::mul_1(x, x, xn, g_b[0]);
          if (c) x[xn++] = c;
        } else {
          mpn::mul(y, x, xn, g_b, bn);
          xn = mpn::normalize(y, xn + bn);
          std::swap(x, y);
        }
      }
    }
  }
  // The final length, then the shift by t E bits.
  int bits = 64 * (xn - 1) + (64 - __builtin_clzll(x[xn - 1]));
  if (uint64_t(bits) + shift > uint64_t(kMaxWords) * 16) raise(Err::TooLarge);
  if (shift) {
    int lw = int(shift / 64), sb = int(shift % 64);
    limb* r = x == g_a ? g_r : g_a;
    mpn::zero(r, lw);
    if (sb) {
      limb c = mpn::lshift(r + lw, x, xn, unsigned(sb));
      xn += lw;
      if (c) r[xn++] = c;
    } else {
      mpn::copy(r + lw, x, xn);
      xn += lw;
    }
    x = r;
  }
  out = x;
  return xn;
}

}  // namespace

void k_pow(Addr dst, const uint16_t* e, int n) {
  uint16_t h = hdr(dst);
  if (h == 0) return;
  const bool real = is_real(h);
  if (!real) {
    int bn = detail::load(dst, g_b);
    if (bn == 0) {
      // A zero magnitude under a nonzero header (poked, not computed) is zero.
      wr16(dst, 0);
      return;
    }
    limb* r;
    int rn = integer_power(r, bn, e, n);
    bool odd = (e[0] & 1) != 0;
    detail::store(dst, r, rn, uint16_t(kInt | (odd ? (h & kSign) : 0)));
    return;
  }
  const int p = g_set.point;
  // base in g_b, running power in g_a, products through g_r.
  int bn = detail::load(dst, g_b);
  if (bn == 0) {
    // A zero magnitude under a nonzero header (poked, not computed) is zero.
    wr16(dst, 0);
    return;
  }
  int bw = detail::words_of(g_b, bn);
  int an = bn;
  mpn::copy(g_a, g_b, bn);
  int aw = bw;
  const uint16_t base_sign = h & kSign;
  for (int wi = n - 1; wi >= 0; --wi) {
    uint16_t w = e[wi];
    // Every bit below the highest set bit of the top word, then all 16 bits
    // of each lower word.
    int top = wi == n - 1 ? 30 - __builtin_clz(uint32_t(w)) : 15;
    for (int bit = top; bit >= 0; --bit) {
      // square
      if (aw > 2 && 2 * aw > kMaxWords) raise(Err::TooLarge);
      mpn::sqr(g_r, g_a, an);
      int rn = mpn::normalize(g_r, 2 * an);
      if (real) rn = detail::shift_down_words(g_r, rn, p);
      mpn::copy(g_a, g_r, rn);
      an = rn;
      aw = detail::words_of(g_a, an);
      if (an == 0) break;
      if ((w >> bit) & 1) {
        if (aw > 1 && bw > 1 && aw + bw > kMaxWords + 1) raise(Err::TooLarge);
        mpn::mul(g_r, g_a, an, g_b, bn);
        rn = mpn::normalize(g_r, an + bn);
        detail::check_len(detail::words_of(g_r, rn));
        if (real) rn = detail::shift_down_words(g_r, rn, p);
        mpn::copy(g_a, g_r, rn);
        an = rn;
        aw = detail::words_of(g_a, an);
        if (an == 0) break;
      }
    }
    if (an == 0) break;
  }
  // An odd exponent keeps the base's sign.
  bool odd = (e[0] & 1) != 0;
  detail::store(dst, g_a, an, uint16_t((real ? kReal : kInt) | (odd ? base_sign : 0)));
}

void k_add_word(Addr a, uint16_t v) {
  if (v == 0) return;
  uint16_t h = hdr(a);
  if (h == 0) {
    // Zero has no type bits, so the result is a one-word integer.
    wr16(a, 1);
    wr16(a + 2, v);
    return;
  }
  limb b = v;
  int an = detail::load(a, g_a);
  // The word enters as a positive value, so a negative Number moves toward zero: -5 plus 3 gives
  // -2. For a real it adds to the lowest fraction word.
  signed_sum(a, g_a, an, h & kSign, &b, 1, 0, uint16_t(h & kReal));
}

uint16_t k_div_word(Addr a, uint16_t d) {
  if (d == 0) raise(Err::DivZero);
  uint16_t h = hdr(a);
  int an = detail::load(a, g_a);
  limb r = mpn::divrem_1(g_a, g_a, an, d);
  // The old header supplies type and sign, while the store works out the new length. The remainder
  // belongs to the magnitude: -7 by 2 leaves -3 and returns 1.
  detail::store(a, g_a, an, h);
  return uint16_t(r);
}

void k_gcd(Addr a, Addr b) {
  int an = detail::load(a, g_a);
  int bn = detail::load(b, g_b);
  int gn = mpn::gcd(g_r, g_a, an, g_b, bn);
  // Both operands are already in the limb buffers, so writing the first work area is fine even if
  // one of them lives there.
  detail::store(work1(), g_r, gn, 0);
}

// Header 1 means one word with no sign or real bit, so -1 and a real of value 1 both give false.
bool is_one(Addr a) { return hdr(a) == 1 && rd16(a + 2) == 1; }

}  // namespace tv::arith
