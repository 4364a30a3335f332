// The Number format: settings, the calculation stack and the conversions
// between the value types.
#include "arith/kernels.h"
#include "arith/limbs.h"
#include "core/error.h"

namespace tv::arith {


namespace {
// Derives the dependent settings after each change of point or word, and converts, builds and
// negates values in place in memory. A value is a header word holding type, sign and length, then
// its payload, with number magnitudes stored lowest word first and zero as the bare header 0.
// Conversion to real scales by 65536^point, so g_set.point fixes where the fraction starts.
// Complex and rational values nest two complete numbers behind an outer header, which negation and
// conversion step through with next_of.
void derive() {
  Settings& s = g_set;
  s.word_plus1 = uint16_t(s.word + 1);
  s.long_units = uint16_t((s.word + 1 + 7) / 8);
  s.two_p = uint16_t(2 * s.point);
  // One 16-bit word holds about 4.816 decimal digits, which is 8 * 39456 / 65536. A point of 4
  // gives 19 after truncation.
  s.frac_digits = uint16_t((uint32_t(s.point) * 8 * 39456) >> 16);
}
}  // namespace

void default_settings() {
  g_set.point = 4;
  g_set.word = 540;
  derive();
}

void set_point(uint16_t p) {
  g_set.point = p;
  g_set.school_digits = uint16_t(2 * p);
  derive();
}

void set_word(uint16_t w) {
  g_set.word = w;
  derive();
}

void set_school(bool on) {
  g_set.school = on;
  if (on) {
    set_point(5);
  } else {
    set_point(4);
    set_word(540);
  }
}

// ---------------------------------------------------------------------------
// Calculation stack.

void calc_reset() { g_top = kRemSlot; }

void raise_stack_full() { raise(Err::CalcStackFull); }
void raise_stack_empty() { raise(Err::Internal); }

// The stack grows downwards, so k more entries end at g_top - k * kEntryBytes. Signed 32-bit
// arithmetic lets that go below zero instead of wrapping past the limit test.
void reserve_scratch(int k) {
  int32_t deepest = int32_t(g_top) - k * int32_t(kEntryBytes);
  if (deepest < int32_t(stack_lower_limit())) raise(Err::CalcStackFull);
}

// ---------------------------------------------------------------------------
// Numbers.

void copy_number_slow(Addr dst, Addr src) {
  if (dst == src) return;
  mem_move(dst, src, 2u * uint32_t(size_of(src)));
}

void set_small(Addr a, int32_t v) {
  // Widening before the negation keeps the most negative int32_t defined: its magnitude becomes
  // 0x80000000.
  uint32_t m = v < 0 ? uint32_t(-int64_t(v)) : uint32_t(v);
  uint16_t sign = v < 0 ? kSign : 0;
  if (m == 0) {
    wr16(a, 0);
  } else if (m < 0x10000) {
    wr16(a, uint16_t(1 | sign));
    wr16(a + 2, uint16_t(m));
  } else {
    wr16(a, uint16_t(2 | sign));
    wr16(a + 2, uint16_t(m));
    wr16(a + 4, uint16_t(m >> 16));
  }
}

void set_u32(Addr a, uint32_t v) {
  if (v == 0) {
    wr16(a, 0);
  } else if (v < 0x10000) {
    wr16(a, 1);
    wr16(a + 2, uint16_t(v));
  } else {
    wr16(a, 2);
    wr16(a + 2, uint16_t(v));
    wr16(a + 4, uint16_t(v >> 16));
  }
}

void int_to_real(Addr a) {
  uint16_t h = hdr(a);
  if (h == 0 || type_of(h) != kInt) return;
  int n = len_of(h);
  int p = g_set.point;
  detail::check_len(n + p);
  // The payload must move up before the low words are cleared. With point 4, the integer 3 becomes
  // the words 0, 0, 0, 0, 3.
  mem_move(a + 2 + 2u * uint32_t(p), a + 2, 2u * uint32_t(n));
  mem_fill(a + 2, 0, 2u * uint32_t(p));
  wr16(a, uint16_t((n + p) | kReal | (h & kSign)));
}

// Divides numerator * 65536^point by the denominator and drops the remainder, so the result is
// truncated toward zero. With point 4, 1/3 gives four fraction words of 0x5555.
void rational_to_real(Addr a) {
  uint16_t h = hdr(a);
  if (type_of(h) != kRational) return;
  using detail::limb;
  static limb num[detail::kLimbs], den[detail::kLimbs], q[detail::kLimbs];
  Addr na = a + 2;
  Addr da = next_of(na);
  uint16_t nh = hdr(na);
  int p = g_set.point;
  detail::check_len(len_of(nh) + p);
  int nn = detail::load(na, num);
  int dn = detail::load(da, den);
  nn = detail::shift_up_words(num, num, nn, p);
  int qn = 0;
  if (nn >= dn) {
    mpn::divrem(q, nullptr, num, nn, den, dn);
    qn = nn - dn + 1;
  }
  // Both parts lie inside the entry at a, so it is overwritten only after they have been loaded
  // into limbs.
  detail::store(a, q, qn, uint16_t(kReal | (nh & kSign)));
  wr16(rem_slot(), 0);
}

void to_real(Addr a) {
  switch (type_of(hdr(a))) {
    case kInt: int_to_real(a); return;
    case kReal: return;
    case kRational: rational_to_real(a); return;
    default: raise(Err::BadParam);
  }
}

// The parts must lie outside dst, since re is written there before im is read.
void make_complex(Addr dst, Addr re, Addr im) {
  if (hdr(im) == 0) {
    copy_number(dst, re);
    return;
  }
  int rs = size_of(re), is = size_of(im);
  copy_number(dst + 2, re);
  copy_number(dst + 2 + 2u * uint32_t(rs), im);
  wr16(dst, uint16_t(kComplex | (rs + is)));
}

// Does not reduce the fraction; callers divide out the gcd and make den positive first.
void make_rational(Addr dst, Addr num, Addr den) {
  if (is_one(den) || hdr(num) == 0) {
    copy_number(dst, num);
    return;
  }
  int ns = size_of(num), dsz = size_of(den);
  detail::check_len(ns + dsz);
  copy_number(dst + 2, num);
  copy_number(dst + 2 + 2u * uint32_t(ns), den);
  wr16(dst, uint16_t(kRational | (ns + dsz)));
}

Small small_int(Addr a) {
  uint16_t h = hdr(a);
  if (h == 0) return {0, false};
  if (h == 1) return {rd16(a + 2), false};
  if (h == (kSign | 1)) return {rd16(a + 2), true};
  // Zero paired with true marks a value that is not a one-word integer; a real zero returns false.
  return {0, true};
}

Small pop_small() {
  Small s = small_int(top_addr());
  drop();
  return s;
}

namespace {
void negate_poly(Addr a) {
  int n = rd16(a + 2);
  Addr c = a + 4;
  for (int i = 0; i < n; ++i) {
    negate(c);
    c = next_of(c);
  }
}
void negate_modpoly(Addr a) {
  int n = len_of(hdr(a));
  uint16_t p = rd16(a + 2);
  for (int i = 1; i < n; ++i) {
    Addr w = a + 2 + 2u * uint32_t(i);
    uint16_t c = rd16(w);
    // A zero coefficient stays zero, because p - 0 would leave the range below p. With p = 7, 3
    // becomes 4.
    if (c) wr16(w, uint16_t(p - c));
  }
}
}  // namespace

void negate(Addr a) {
  uint16_t h = hdr(a);
  if (h == 0) return;
  switch (type_of(h)) {
    case kInt:
    case kReal:
      wr16(a, uint16_t(h ^ kSign));
      return;
    case kComplex: {
      Addr re = a + 2;
      Addr im = next_of(re);
      negate(re);
      negate(im);
      return;
    }
    case kRational:
      negate(a + 2);
      return;
    case kPoly:
      negate_poly(a);
      return;
    case kModPoly:
      negate_modpoly(a);
      return;
    default:
      raise(Err::BadParam);
  }
}

void op_neg() { negate(top_addr()); }

// ---------------------------------------------------------------------------
// Helpers of the limb layer.

namespace detail {

// A limb holds four words, so 5 words means one whole limb plus 16 bits. r needs room for n +
// words / 4 + 1 limbs when bits remain.
int shift_up_words(limb* r, const limb* x, int n, int words) {
  if (n == 0) return 0;
  int lw = words / 4;
  unsigned bits = unsigned(words % 4) * 16;
  if (bits) {
    limb out = mpn::lshift(r + lw, x, n, bits);
    r[lw + n] = out;
    n += 1;
  } else {
    mpn::copy(r + lw, x, n);
  }
  // Cleared last because r may be x, as in rational_to_real.
  mpn::zero(r, lw);
  return mpn::normalize(r, n + lw);
}

int shift_down_words(limb* x, int n, int words) {
  int lw = words / 4;
  if (lw >= n) return 0;
  unsigned bits = unsigned(words % 4) * 16;
  if (lw) mpn::copy(x, x + lw, n - lw);
  n -= lw;
  if (bits) mpn::rshift(x, x, n, bits);
  return mpn::normalize(x, n);
}

}  // namespace detail

void set_top_bytes(const uint8_t* s, uint32_t n) {
  if (n > uint32_t(kMaxStringBytes)) raise(Err::TooLarge);
  Addr t = top_addr();
  // The sign bit marks an odd byte count: 3 bytes are stored as length 2 with kSign set and a zero
  // pad byte.
  wr16(t, uint16_t(kString | ((n + 1) / 2) | ((n & 1) ? kSign : 0)));
  for (uint32_t i = 0; i < n; ++i) wr8(t + 2 + i, s[i]);
  if (n & 1) wr8(t + 2 + n, 0);
}

}  // namespace tv::arith
