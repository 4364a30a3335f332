// Numeric utility functions: absolute values and parts, rounding, extrema,
// polynomial accessors, packed values, bit functions and the pseudo-random
// generator.
#include "funcs/utility.h"

#include <utility>

#include "arith/kernels.h"
#include "arith/limbs.h"
#include "arith/poly.h"
#include "funcs/numtheory.h"
#include "host/host.h"
#include "core/error.h"

namespace tv::funcs {

using namespace arith;
using detail::limb;

namespace {

// The limb buffers are shared by abs1() and sft2() as work space, so nothing in them survives from
// one call to the next.
constexpr int kL = detail::kLimbs + 8;
limb g_a[kL], g_b[kL];

inline uint16_t ty(Addr a) { return type_of(hdr(a)); }
inline bool negative(uint16_t h) { return (h & kSign) && h != 0; }
inline Addr re_of(Addr c) { return c + 2; }
// The parts lie one after the other, so the imaginary part is found by stepping over the real one.
// It moves if the real part changes length.
inline Addr im_of(Addr c) { return next_of(c + 2); }

void need_number(Addr a) {
  if (!is_number(hdr(a))) raise(Err::BadParam);
}

// |x| in place for an integer, real or rational.
void abs_in_place(Addr a) {
  // A rational has its sign in the header of its numerator at a + 2, so that header is changed and
  // not the rational's own.
  uint16_t h = hdr(a);
  if (type_of(h) == kRational)
    wr16(a + 2, uint16_t(hdr(a + 2) & ~kSign));
  else
    wr16(a, uint16_t(h & ~kSign));
}

// The integer part (toward zero) of a real in place; returns true when a
// nonzero fraction word was dropped.
bool drop_fraction(Addr a) {
  // The low P words of a real are its fraction. They are tested before the move below overwrites
  // them.
  uint16_t h = hdr(a);
  int p = g_set.point;
  int n = len_of(h);
  bool frac = false;
  for (int i = 0; i < p && i < n; ++i) frac |= rd16(a + 2 + 2u * uint32_t(i)) != 0;
  // Without integer words the result is a plain 0 and the sign is gone, so a caller that needs the
  // sign must read it first.
  if (n <= p) {
    wr16(a, 0);
    return frac;
  }
  mem_move(a + 2, a + 2 + 2u * uint32_t(p), 2u * uint32_t(n - p));
  // The header is written without the real mark, so the result is an integer. With P = 3 and five
  // words, the upper two remain.
  wr16(a, uint16_t((n - p) | (h & kSign)));
  return frac;
}

// a += v (v = +1 or -1) for an integer a.
void add_small(Addr a, int v) {
  reserve_scratch(1);
  Addr t = below_top(1);
  set_small(t, v);
  k_add(a, t);
}

// Two entries below the top as work space for a rational.
struct RatParts {
  Addr num, den;
};
RatParts split_rational(Addr q) {
  // Both parts are copied out so that the caller can divide them and then overwrite the rational
  // itself.
  reserve_scratch(2);
  Addr n = below_top(1), d = below_top(2);
  copy_number(n, q + 2);
  copy_number(d, next_of(q + 2));
  return {n, d};
}

// ---------------------------------------------------------------------------
// The ordering of numbers and strings: 1 equal, 2 left greater, 4 left less.

int compare_strings(Addr l, Addr r) {
  // A string's sign bit marks an odd byte count: two words with the bit set hold 2 * 2 - 1 = 3
  // bytes.
  auto bytes = [](Addr a) { return 2 * len_of(hdr(a)) - ((hdr(a) & kSign) ? 1 : 0); };
  int nl = bytes(l), nr = bytes(r);
  int n = nl < nr ? nl : nr;
  for (int i = 0; i < n; ++i) {
    uint8_t a = rd8(l + 2 + uint32_t(i)), b = rd8(r + 2 + uint32_t(i));
    if (a != b) return a > b ? kGreater : kLess;
  }
  // With equal bytes up to the shorter length, the longer string is the greater.
  return nl == nr ? kEqual : nl > nr ? kGreater : kLess;
}

int order(Addr l, Addr r) {
  uint16_t tl = ty(l), tr = ty(r);
  if (tl == kString && tr == kString) return compare_strings(l, r);
  auto plain = [](uint16_t t) { return t == kInt || t == kReal || t == kRational; };
  if (!plain(tl) || !plain(tr)) raise(Err::BadParam);
  if (tl != kRational && tr != kRational) return k_cmp(l, r);
  // The work is done on copies, because extremum() still has to return one of the operands
  // unchanged.
  reserve_scratch(4);
  Addr a = below_top(3), b = below_top(4);
  // One real operand makes the whole comparison real, so a rational on the other side is converted
  // first.
  if (tl == kReal || tr == kReal) {
    copy_number(a, l);
    copy_number(b, r);
    rational_to_real(a);
    rational_to_real(b);
    return k_cmp(a, b);
  }
  // integers and rationals: cross-multiply by the denominators
  auto numer = [](Addr v) { return ty(v) == kRational ? v + 2 : v; };
  copy_number(a, numer(l));
  copy_number(b, numer(r));
  // Each numerator is multiplied by the other side's denominator: 1/2 against 2/3 compares 1 * 3
  // with 2 * 2 and gives less. An integer has no denominator, so that multiplication is left out.
  if (tr == kRational) k_mul(a, next_of(r + 2));
  if (tl == kRational) k_mul(b, next_of(l + 2));
  return k_cmp(a, b);
}

void extremum(int want) {
  Addr r = pop_right();
  Addr l = top_addr();
  // The right value is still read after its pop, so nothing may be pushed before this copy. On a
  // tie the left value stays, with its own type.
  if (order(r, l) == want) copy_number(l, r);
}

// ---------------------------------------------------------------------------
// Bit functions.

uint16_t small_of(Addr a) {
  Small s = small_int(a);
  if (s.flag) raise(Err::BadParam);
  return s.value;
}

void need_natural(Addr a) {
  uint16_t h = hdr(a);
  if (type_of(h) != kInt || negative(h)) raise(Err::BadParam);
}

enum class BitOp { Or, And, Xor };
void bitwise(BitOp op) {
  Addr b = pop_right();
  Addr a = top_addr();
  need_natural(a);
  need_natural(b);
  int la = len_of(hdr(a)), lb = len_of(hdr(b));
  // An AND cannot be longer than its shorter operand; for the other two the missing words of the
  // shorter one count as zero.
  int n = op == BitOp::And ? (la < lb ? la : lb) : (la > lb ? la : lb);
  // Tracks the length up to the highest nonzero word, so the result has no leading zero words and
  // an empty result gets the header 0.
  int keep = 0;
  for (int i = 0; i < n; ++i) {
    uint16_t x = i < la ? rd16(a + 2 + 2u * uint32_t(i)) : 0;
    uint16_t y = i < lb ? rd16(b + 2 + 2u * uint32_t(i)) : 0;
    uint16_t z = op == BitOp::Or ? uint16_t(x | y) : op == BitOp::And ? uint16_t(x & y) : uint16_t(x ^ y);
    wr16(a + 2 + 2u * uint32_t(i), z);
    if (z) keep = i + 1;
  }
  wr16(a, uint16_t(keep));
}

enum class BitSet { Set, Reset, Reverse };
void bit_change(BitSet how) {
  Addr x = pop_right();
  Addr a = top_addr();  // i
  // The index is read before x is copied over its entry, which becomes the result.
  uint16_t i = small_of(a);
  need_natural(x);
  int word = i / 16;
  if (word + 1 > kMaxWords) raise(Err::BadParam);
  uint16_t mask = uint16_t(1u << (i % 16));
  int n = len_of(hdr(x));
  copy_number(a, x);
  // The bit lies above the top word of x. It is already 0, so a reset changes nothing, while set
  // and reverse both extend x with zero words. For x = 5 and i = 20, word 1 becomes 0x10 and the
  // length 2, which is 2^20 + 5.
  if (word >= n) {
    if (how == BitSet::Reset) return;
    for (int k = n; k < word; ++k) wr16(a + 2 + 2u * uint32_t(k), 0);
    wr16(a + 2 + 2u * uint32_t(word), mask);
    wr16(a, uint16_t(word + 1));
    return;
  }
  Addr w = a + 2 + 2u * uint32_t(word);
  uint16_t v = rd16(w);
  v = how == BitSet::Set ? uint16_t(v | mask) : how == BitSet::Reset ? uint16_t(v & ~mask) : uint16_t(v ^ mask);
  wr16(w, v);
  // Clearing a bit can empty the top word, so leading zero words are trimmed; word number keep - 1
  // is at a + 2 * keep.
  int keep = n;
  while (keep > 0 && rd16(a + 2 * uint32_t(keep)) == 0) --keep;
  wr16(a, uint16_t(keep));
}

// ---------------------------------------------------------------------------
// Pseudo-random generator state (31 bits).
// Start-up value: the seed 0x1234 stepped once.
constexpr uint32_t& g_rnd = g_state.rnd;

void step() {
  uint64_t p = uint64_t(16807) * g_rnd;
  // Reduces modulo 2^31 - 1 without a division: 2^31 leaves the remainder 1, so the high part is
  // simply added to the low 31 bits. For a 31-bit state the sum stays below 2^31 + 16807, and one
  // subtraction is enough.
  uint64_t x = (p & 0x7FFFFFFFu) + (p >> 31);
  if (x >= 0x7FFFFFFFu) x -= 0x7FFFFFFFu;
  g_rnd = uint32_t(x);
}

}  // namespace

// ---------------------------------------------------------------------------

void abs1() {
  Addr x = top_addr();
  uint16_t h = hdr(x);
  need_number(x);
  if (type_of(h) != kComplex) {
    abs_in_place(x);
    return;
  }
  Addr a = re_of(x), b = im_of(x);
  // With a zero real part the result is the magnitude of the imaginary part, exact and in its own
  // type, with no square root.
  if (hdr(a) == 0) {
    copy_number(x, b);
    abs_in_place(x);
    return;
  }
  if (type_of(hdr(a)) == kInt && type_of(hdr(b)) == kInt) {
    // the real square root of a^2 + b^2
    reserve_scratch(1);
    Addr t = below_top(1);
    copy_number(t, b);
    k_sqr(t);
    // The sum is formed outside x, since both parts are stored inside x and must be read before it
    // is overwritten.
    Addr s = work2();
    copy_number(s, a);
    k_sqr(s);
    k_add(s, t);
    copy_number(x, s);
    real_sqrt_top();
    return;
  }
  // raw reals: integer parts shifted up by P words, the square root taken
  // as an integer and marked real
  const int p = g_set.point;
  // Brings both parts to the same scale, P fraction words; an integer gets them as zeros. The
  // squares then have 2 P fraction words, and the integer root of their sum has P again: with W =
  // 2^(16 P), 3 W and 4 W give 25 W^2 and the root 5 W.
  auto raw = [&](Addr v, limb* out) {
    int n = detail::load(v, out);
    if (type_of(hdr(v)) == kInt) n = detail::shift_up_words(out, out, n, p);
    return n;
  };
  int an = raw(a, g_a), bn = raw(b, g_b);
  static limb s1[2 * kL], s2[2 * kL];
  limb* sa = s1;
  limb* sb = s2;
  mpn::sqr(sa, g_a, an);
  mpn::sqr(sb, g_b, bn);
  int na = mpn::normalize(sa, 2 * an), nb = mpn::normalize(sb, 2 * bn);
  // The longer square must be the first operand of the addition. Only the pointers and lengths
  // change places.
  if (na < nb) {
    std::swap(na, nb);
    std::swap(sa, sb);
  }
  limb c = mpn::add(sa, sa, na, sb, nb);
  if (c) sa[na++] = c;
  // the integer square root with the isqrt( core, marked real
  detail::check_len(detail::words_of(sa, na));
  detail::store(x, sa, na, 0);
  isqrt1();
  // A zero keeps its bare header 0, which carries no type mark.
  if (hdr(x)) wr16(x, uint16_t(hdr(x) | kReal));
}

void sgn1() {
  Addr x = top_addr();
  uint16_t h = hdr(x), t = type_of(h);
  if (t != kInt && t != kReal && t != kRational) raise(Err::BadParam);
  if (h == 0) return;
  bool neg = t == kRational ? negative(hdr(x + 2)) : negative(h);
  set_small(x, neg ? -1 : 1);
}

// absmax( and absadd( of the top value: for a complex value the part
// magnitudes go to the two scratch entries a and b (true); any other number
// becomes its absolute value (false).
static bool part_magnitudes(Addr x, Addr& a, Addr& b) {
  need_number(x);
  if (ty(x) != kComplex) {
    abs_in_place(x);
    return false;
  }
  reserve_scratch(2);
  a = below_top(1);
  b = below_top(2);
  copy_number(a, re_of(x));
  copy_number(b, im_of(x));
  abs_in_place(a);
  abs_in_place(b);
  return true;
}

void absmax1() {
  Addr x = top_addr(), a, b;
  if (!part_magnitudes(x, a, b)) return;
  // Equal magnitudes give the real part's.
  copy_number(x, k_cmp(b, a) == kGreater ? b : a);
}

void absadd1() {
  Addr x = top_addr(), a, b;
  if (!part_magnitudes(x, a, b)) return;
  // An integer and a real part have to be brought to one type before the addition. A zero has no
  // type mark, so it needs no conversion.
  if (hdr(a) && hdr(b) && ((hdr(a) ^ hdr(b)) & kReal)) {
    int_to_real(a);
    int_to_real(b);
  }
  k_add(a, b);
  copy_number(x, a);
}

void re1() {
  Addr x = top_addr();
  need_number(x);
  if (ty(x) == kComplex) copy_number(x, re_of(x));
}

void im1() {
  Addr x = top_addr();
  need_number(x);
  if (ty(x) == kComplex)
    copy_number(x, im_of(x));
  else
    wr16(x, 0);
}

void conj1() {
  Addr x = top_addr();
  need_number(x);
  // Only the sign changes and not the length, so the complex value's own header stays valid.
  if (ty(x) == kComplex) negate(im_of(x));
}

void num1() {
  Addr x = top_addr();
  uint16_t t = ty(x);
  if (t == kRational)
    copy_number(x, x + 2);
  else if (t != kInt)
    raise(Err::BadParam);
}

void den1() {
  Addr x = top_addr();
  uint16_t t = ty(x);
  if (t == kRational)
    copy_number(x, next_of(x + 2));
  else if (t == kInt)
    set_small(x, 1);
  else
    raise(Err::BadParam);
}

void cvr1() {
  Addr x = top_addr();
  uint16_t t = ty(x);
  if (t == kRational)
    rational_to_real(x);
  else if (t != kInt && t != kReal)
    raise(Err::BadParam);
}

namespace {
enum class Round { Fix, Floor, Ceil, Nearest };
void rounding(Round how) {
  Addr x = top_addr();
  uint16_t h = hdr(x), t = type_of(h);
  if (t == kInt) return;
  if (t == kReal) {
    bool neg = negative(h);
    const int p = g_set.point;
    int n = len_of(h);
    if (how == Round::Nearest) {
      // Fewer than P words means that the top fraction word is zero, so the magnitude is below
      // 2^-16 and rounds to 0.
      if (n < p) {
        wr16(x, 0);
        return;
      }
      // The top bit of the highest fraction word is worth one half, so halves round away from
      // zero. It has to be read before the fraction is dropped.
      bool up = (rd16(x + 2 + 2u * uint32_t(p - 1)) & 0x8000) != 0;
      drop_fraction(x);
      if (up) {
        // The 1 is added to the magnitude and the sign put back afterwards from neg, since
        // dropping the fraction may have left 0: -0.5 goes to 0, then 1, then -1.
        wr16(x, uint16_t(hdr(x) & ~kSign));
        k_add_word(x, 1);
        if (neg) wr16(x, uint16_t(hdr(x) | kSign));
      }
      return;
    }
    bool frac = drop_fraction(x);
    // Dropping the fraction rounds toward zero, which is already right for the other sign: -2.5
    // becomes -2 and needs -1 more for the floor, while 2.5 becomes 2 and needs +1 for the
    // ceiling.
    if (how == Round::Floor && neg && frac) add_small(x, -1);
    if (how == Round::Ceil && !neg && frac) add_small(x, 1);
    return;
  }
  if (t != kRational) raise(Err::BadParam);
  RatParts q = split_rational(x);
  bool neg = negative(hdr(q.num));
  switch (how) {
    case Round::Fix:
      // Dividing the magnitudes makes the quotient round toward zero for both signs.
      abs_in_place(q.num);
      k_divrem(q.num, q.den);
      if (neg) negate(q.num);
      copy_number(x, q.num);
      return;
    case Round::Floor:
      // The quotient is taken as it comes, so this case relies on k_divrem() rounding down for a
      // negative numerator.
      k_divrem(q.num, q.den);
      copy_number(x, q.num);
      return;
    case Round::Ceil:
      k_divrem(q.num, q.den);
      copy_number(x, q.num);
      // A nonzero remainder means the floor was below the value: 7/2 gives 3 with remainder 1,
      // hence 4. The remainder must be read before another division replaces it.
      if (hdr(rem_slot())) k_add_word(x, 1);
      return;
    case Round::Nearest: {
      abs_in_place(q.num);
      // Takes the floor of twice the magnitude, raises an odd result by 1 and halves it, so halves
      // go away from zero: 5/2 gives 5, 6, 3 and 7/3 gives 4, 2.
      k_add(q.num, q.num);
      k_divrem(q.num, q.den);
      bool odd = hdr(q.num) && (rd16(q.num + 2) & 1);
      if (odd) k_add_word(q.num, 1);
      k_div_word(q.num, 2);
      if (neg) negate(q.num);
      copy_number(x, q.num);
      return;
    }
  }
}
}  // namespace

void round1() { rounding(Round::Nearest); }
// This one rounds down and fix1() toward zero: -5/2 gives -3 here and -2 there.
void int1() { rounding(Round::Floor); }
void ceil1() { rounding(Round::Ceil); }
void fix1() { rounding(Round::Fix); }

void max2() { extremum(kGreater); }
void min2() { extremum(kLess); }

void deg1() {
  Addr x = top_addr();
  uint16_t h = hdr(x);
  // The zero header also counts as a number, so it must be caught before the test below, which
  // would give degree 0.
  if (h == 0) {
    set_small(x, -1);
    return;
  }
  if (is_number(h)) {
    set_small(x, 0);
    return;
  }
  if (!is_any_poly(h)) raise(Err::BadParam);
  set_small(x, poly_count(x) - 1);
}

namespace {
// Coefficient i of the polynomial at p into dst (0 beyond the degree).
void coefficient(Addr dst, Addr p, int i) {
  uint16_t h = hdr(p);
  if (h == 0) {
    wr16(dst, 0);
    return;
  }
  if (type_of(h) == kModPoly) {
    // The length of a modular polynomial includes the word for the modulus, so there is one
    // coefficient fewer than words.
    int n = len_of(h) - 1;
    set_small(dst, i < n ? rd16(p + 4 + 2u * uint32_t(i)) : 0);
    return;
  }
  if (type_of(h) != kPoly) raise(Err::BadParam);
  int n = rd16(p + 2);
  if (i >= n) {
    wr16(dst, 0);
    return;
  }
  Addr c = p + 4;
  // Coefficients of a general polynomial vary in length, so the one wanted is reached only by
  // stepping over those before it.
  for (int k = 0; k < i; ++k) c = next_of(c);
  copy_number(dst, c);
}
}  // namespace

void coeff2() {
  Addr ia = pop_right();
  Addr p = top_addr();
  uint16_t i = small_of(ia);
  if (hdr(p) != 0 && !is_any_poly(hdr(p))) raise(Err::BadParam);
  coefficient(p, p, i);
}

void lcoeff1() {
  Addr p = top_addr();
  if (hdr(p) != 0 && !is_any_poly(hdr(p))) raise(Err::BadParam);
  // The zero polynomial has no leading coefficient; index 0 then yields 0.
  int n = poly_count(p);
  coefficient(p, p, n ? n - 1 : 0);
}

void ccoeff1() {
  Addr p = top_addr();
  if (hdr(p) != 0 && !is_any_poly(hdr(p))) raise(Err::BadParam);
  coefficient(p, p, 0);
}

void poly_n(int k) {
  if (k < 1) raise(Err::BadParam);
  // The constant term was pushed first and so lies deepest, at the highest address; the highest
  // coefficient is on top. This entry also receives the result.
  Addr first = ds(uint16_t(g_top + (k - 1) * kEntryBytes));  // the constant term
  const uint16_t p = g_modulus;
  if (p) {
    static uint16_t c[kMaxWords + 1];
    int keep = 0;
    for (int i = 0; i < k; ++i) {
      Addr e = ds(uint16_t(g_top + (k - 1 - i) * kEntryBytes));
      uint16_t r = reduce_mod(e, p);
      // Coefficients past the buffer are not stored, but keep still counts them, so a nonzero one
      // raises the error below while zeros up there do no harm.
      if (i < kMaxWords) c[i] = r;
      if (r) keep = i + 1;
    }
    if (1 + keep > kMaxWords) raise(Err::TooLarge);
    if (keep == 0) {
      wr16(first, 0);
    } else {
      wr16(first, uint16_t(kModPoly | (1 + keep)));
      wr16(first + 2, p);
      for (int i = 0; i < keep; ++i) wr16(first + 4 + 2u * uint32_t(i), c[i]);
    }
    // Drops the k - 1 entries above the first argument, which leaves the result on top.
    g_top = uint16_t(g_top + (k - 1) * kEntryBytes);
    return;
  }
  for (int i = 0; i < k; ++i) {
    Addr e = ds(uint16_t(g_top + (k - 1 - i) * kEntryBytes));
    if (!is_number(hdr(e))) raise(Err::BadParam);
  }
  // Built in a new entry below the arguments, then copied to the first.
  PolyBuild b(push());
  // The push moved the top by one entry, so argument i is now at k - i entries from it instead of
  // k - 1 - i.
  for (int i = 0; i < k; ++i) b.add(ds(uint16_t(g_top + (k - i) * kEntryBytes)));
  b.finish();
  copy_number(first, b.a);
  // Removes the built entry and k - 1 arguments, k entries in all.
  g_top = uint16_t(g_top + k * kEntryBytes);
}

void polyconv1() {
  Addr x = top_addr();
  uint16_t h = hdr(x);
  if (h == 0) return;
  // The current modulus decides the direction: with one set, general coefficients are reduced to
  // modular form; with none, a modular polynomial is expanded to general form.
  const uint16_t p = g_modulus;
  if (type_of(h) == kPoly) {
    if (p == 0) raise(Err::BadParam);
    int n = rd16(x + 2);
    static uint16_t c[kMaxWords + 1];
    Addr e = x + 4;
    int keep = 0;
    for (int i = 0; i < n && i < kMaxWords; ++i) {
      // The residues are collected first because the result is written over the coefficients still
      // being read.
      c[i] = reduce_mod(e, p);
      if (c[i]) keep = i + 1;
      e = next_of(e);
    }
    if (keep == 0) {
      wr16(x, 0);
      return;
    }
    wr16(x, uint16_t(kModPoly | (1 + keep)));
    wr16(x + 2, p);
    for (int i = 0; i < keep; ++i) wr16(x + 4 + 2u * uint32_t(i), c[i]);
    return;
  }
  if (type_of(h) != kModPoly || p != 0) raise(Err::BadParam);
  int n = len_of(h) - 1;
  static uint16_t c[kMaxWords + 1];
  for (int i = 0; i < n; ++i) c[i] = rd16(x + 4 + 2u * uint32_t(i));
  int len = 1;
  // Counts the words of the general form: the count word, two for a nonzero coefficient (header
  // and value) and one for a zero. Coefficients 3, 0, 5 take 1 + 2 + 1 + 2 = 6. The size is
  // checked before x is touched.
  for (int i = 0; i < n; ++i) len += c[i] ? 2 : 1;
  if (len > kMaxWords) raise(Err::TooLarge);
  Addr at = x + 4;
  for (int i = 0; i < n; ++i) {
    if (c[i]) {
      wr16(at, 1);
      wr16(at + 2, c[i]);
      at += 4;
    } else {
      wr16(at, 0);
      at += 2;
    }
  }
  wr16(x + 2, uint16_t(n));
  wr16(x, uint16_t(kPoly | len));
}

void pack_start() {
  Addr a = push();
  // An empty pack has one data word, the count of its items.
  wr16(a, uint16_t(kPacked | 1));
  wr16(a + 2, 0);
}

void pack_add() {
  Addr v = pop_right();
  Addr a = top_addr();
  int l = len_of(hdr(a));
  int total = l + size_of(v);
  if (total > kMaxWords) raise(Err::TooLarge);
  // The item goes right behind the l data words in use, header included; afterwards both the item
  // count and the length are brought up to date.
  copy_number(a + 2 + 2u * uint32_t(l), v);
  wr16(a + 2, uint16_t(rd16(a + 2) + 1));
  wr16(a, uint16_t(kPacked | total));
}

void sft2() {
  Addr na = pop_right();
  Addr x = top_addr();
  uint16_t h = hdr(x);
  if (type_of(h) != kInt && type_of(h) != kReal) raise(Err::BadParam);
  uint16_t hn = hdr(na);
  if (type_of(hn) != kInt || len_of(hn) > 1) raise(Err::BadParam);
  if (h == 0 || hn == 0) return;
  int s = rd16(na + 2);
  int n = detail::load(x, g_a);
  if (!(hn & kSign)) {
    // A shift by 20 is one whole word and 4 bits.
    int words = s / 16, bits = s % 16;
    int total = len_of(h) + words + (bits ? 1 : 0);
    static limb r[2 * kL];
    // One word beyond the limit is let through here, because the bit shift may not carry into a
    // new word. The exact length is checked after normalizing.
    if (total > kMaxWords + 1) raise(Err::TooLarge);
    int rn = detail::shift_up_words(r, g_a, n, words);
    if (bits) {
      limb c = mpn::lshift(r, r, rn, unsigned(bits));
      if (c) r[rn++] = c;
    }
    rn = mpn::normalize(r, rn);
    detail::check_len(detail::words_of(r, rn));
    // The old header is passed along for the sign and type of the result.
    detail::store(x, r, rn, h);
    return;
  }
  int words = s / 16, bits = s % 16;
  // The right shift works on the magnitude, so the bits lost round toward zero: -5 shifted by -1
  // gives -2. Nothing may be left after the whole words, hence the test of n below.
  n = detail::shift_down_words(g_a, n, words);
  if (bits && n) {
    mpn::rshift(g_a, g_a, n, unsigned(bits));
    n = mpn::normalize(g_a, n);
  }
  detail::store(x, g_a, n, h);
}

void bit2() {
  Addr x = pop_right();
  Addr ia = top_addr();
  uint16_t hi = hdr(ia), hx = hdr(x);
  if (type_of(hi) != kInt || type_of(hx) != kInt) raise(Err::BadParam);
  // An index that is negative or longer than one word reads as a 0 bit, where the functions that
  // change bits raise an error.
  if (hx == 0 || negative(hi) || len_of(hi) > 1) {
    wr16(ia, 0);
    return;
  }
  uint16_t i = hi ? rd16(ia + 2) : 0;
  int word = i / 16;
  int v = word < len_of(hx) ? (rd16(x + 2 + 2u * uint32_t(word)) >> (i % 16)) & 1 : 0;
  set_small(ia, v);
}

void bitor2() { bitwise(BitOp::Or); }
void bitand2() { bitwise(BitOp::And); }
void bitxor2() { bitwise(BitOp::Xor); }
void bitset2() { bit_change(BitSet::Set); }
void bitreset2() { bit_change(BitSet::Reset); }
void bitreverse2() { bit_change(BitSet::Reverse); }

void bitcount1() {
  Addr x = top_addr();
  need_natural(x);
  int n = len_of(hdr(x));
  uint32_t c = 0;
  for (int i = 0; i < n; ++i) c += uint32_t(__builtin_popcount(rd16(x + 2 + 2u * uint32_t(i))));
  set_small(x, int32_t(c));
}

void random_reset() { randomize(0x1234); }

void randomize(uint16_t seed) {
  g_rnd = seed;
  step();
}

void randomize_from_clock() {
  host::DateTime t = host::now();
  // The halved hour keeps the seconds within 16 bits: at most 11 * 3600 + 59 * 60 + 59 = 43199. A
  // seed of 0 is replaced because step() would leave the state at 0 forever.
  uint32_t n = ((uint32_t(t.hour / 2) * 60 + uint32_t(t.minute)) * 60 + uint32_t(t.second)) % 65536;
  randomize(uint16_t(n ? n : 1));
}

void rnd_push() {
  step();
  Addr a = push();
  uint32_t v = 2 * g_rnd;
  // Scales the state s to s / (2^31 - 1) in units of 2^-32, rounded down. That is 2 s plus the
  // whole part of 2 s / (2^31 - 1), which is 1 from 2 s = 2^31 - 1 on and otherwise 0. The largest
  // result still fits in 32 bits.
  if (v >= 0x7FFFFFFFu) v += 1;
  if (v == 0) {
    wr16(a, 0);
    return;
  }
  const int p = g_set.point;
  // The 32 bits fill the two highest fraction words and the lower ones are zero, so P must be at
  // least 2.
  for (int i = 0; i < p - 2; ++i) wr16(a + 2 + 2u * uint32_t(i), 0);
  wr16(a + 2 + 2u * uint32_t(p - 2), uint16_t(v));
  wr16(a + 2 + 2u * uint32_t(p - 1), uint16_t(v >> 16));
  // A zero top word is left out of the length. The word below it is then nonzero, as v = 0 was
  // handled above.
  wr16(a, uint16_t(kReal | (v >> 16 ? p : p - 1)));
}

void irnd_push() {
  step();
  // The low 15 bits of the state give an integer from 0 to 32767.
  set_small(push(), int32_t(g_rnd & 0x7FFF));
}

uint32_t random_state() { return g_rnd; }

}  // namespace tv::funcs
