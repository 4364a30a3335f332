// Values and arithmetic: the Number format, the calculation stack, the
// precision settings, the typed operators, variables and their binding.
//
// A Number is a header word and `length` payload words in simulated memory.
// Every routine here names Numbers by their linear address (Addr); the
// calculation-stack entries, the remainder slot and the two work areas lie in
// the data segment, and ds() turns their offsets into addresses. Entries have
// room for 544 words, so a routine may always write a result of up to 543
// payload words over an entry.
//
// The integer kernels on Numbers are in arith/kernels.h.
#pragma once

#include <cstdint>

#include "core/machine.h"
#include "core/state.h"

namespace tv::arith {

using Addr = uint32_t;  // linear address in the simulated memory
inline constexpr Addr ds(uint16_t off) { return kDataBase + off; }

// ---------------------------------------------------------------------------
// Header word.
inline constexpr uint16_t kLenMask = 0x03FF;
inline constexpr uint16_t kTypeMask = 0x7C00;
inline constexpr uint16_t kSign = 0x8000;  // numeric sign; odd byte count of a string
inline constexpr uint16_t kNumMask = 0x3C00;  // zero for integer and real

inline constexpr uint16_t kInt = 0x0000;
inline constexpr uint16_t kReal = 0x4000;
inline constexpr uint16_t kComplex = 0x2000;
inline constexpr uint16_t kRational = 0x1000;
inline constexpr uint16_t kString = 0x0800;
inline constexpr uint16_t kPoly = 0x0C00;
inline constexpr uint16_t kModPoly = 0x1800;
inline constexpr uint16_t kPacked = 0x0400;

inline constexpr int kMaxWords = 540;      // longest Number produced or held
inline constexpr int kMaxStringBytes = 1080;

inline uint16_t hdr(Addr a) { return rd16(a); }
inline int len_of(uint16_t h) { return h & kLenMask; }
inline uint16_t type_of(uint16_t h) { return h & kTypeMask; }
inline bool is_int_or_real(uint16_t h) { return (h & kNumMask) == 0; }
// Words a Number occupies, header included.
inline int size_of(Addr a) { return 1 + len_of(hdr(a)); }
// The Number that follows the one at a (components of composite values).
inline Addr next_of(Addr a) { return a + 2 * uint32_t(size_of(a)); }

// ---------------------------------------------------------------------------
// Precision settings and their derived values.
// (Settings, in core/state.h.)
using tv::Settings;
inline constexpr Settings& g_set = g_state.set;

// Start-up defaults of `point` (4) and `word` (540) with the derived values;
// the school mode flag and the school digits are left as they are.
void default_settings();
// Set P (2 to 539) or W (2 to 540) and recompute the derived values; setting
// P also sets the school digits to 2 P. The callers check the ranges.
void set_point(uint16_t p);
void set_word(uint16_t w);
// `school` on: school mode and P = 5; off: normal mode, P = 4 and W = 540.
void set_school(bool on);

// ---------------------------------------------------------------------------
// Calculation stack: entries of 544 words growing down from the remainder
// slot toward the end of the program text. g_top is the data-segment offset
// of the top entry; it equals kRemSlot when the stack is empty.
inline constexpr uint16_t& g_top = g_state.top;

// The modulus of the polynomial arithmetic: 0, or a prime below 65536.
inline constexpr uint16_t& g_modulus = g_state.modulus;

// Empties the calculation stack (top at the remainder slot) and the
// operator stack.
void calc_reset();

inline Addr top_addr() { return ds(g_top); }
// Entry i below the top (1 = the first scratch entry), as an address.
inline Addr below_top(int i) { return ds(uint16_t(g_top - i * kEntryBytes)); }
inline Addr rem_slot() { return ds(kRemSlot); }
inline Addr work1() { return ds(kWork1); }
inline Addr work2() { return ds(kWork2); }

// The lowest data-segment offset at which an entry may begin: one entry
// above the end of the program text.
inline uint32_t stack_lower_limit() { return uint32_t(g_state.prog.end) + kEntryBytes; }
[[noreturn]] void raise_stack_full();
[[noreturn]] void raise_stack_empty();

// A new top entry, contents to be written by the caller; returns its
// address. "計算スタックが一杯です" when it would begin less than one entry
// above the end of the program text.
inline Addr push() {
  int32_t next = int32_t(g_top) - int32_t(kEntryBytes);
  if (next < int32_t(stack_lower_limit())) [[unlikely]] raise_stack_full();
  g_top = uint16_t(next);
  return ds(g_top);
}
// Pops for a two-operand operation: returns the right operand (the old top);
// the entry below becomes the top and receives the result. "原因不明のエラーです"
// when fewer than two values are on the stack.
inline Addr pop_right() {
  uint32_t left = uint32_t(g_top) + kEntryBytes;
  if (left >= kRemSlot) [[unlikely]] raise_stack_empty();
  Addr right = ds(g_top);
  g_top = uint16_t(left);
  return right;
}
// Discards the top value.
inline void drop() {
  if (g_top < kRemSlot) g_top = uint16_t(g_top + kEntryBytes);
}
// Permission to use the k entries below the top (k = 1 to 6) as work space;
// "計算スタックが一杯です" when the deepest lies beyond the lower limit.
void reserve_scratch(int k);

// ---------------------------------------------------------------------------
// Operations on Numbers.

// Copies the 1 + length words of the Number at src to dst (memmove rules).
void copy_number_slow(Addr dst, Addr src);
inline void copy_number(Addr dst, Addr src) {
  uint32_t n = 2u * (1u + (rd16(src) & kLenMask));
  if (dst + n > kMemBytes || src + n > kMemBytes) {
    copy_number_slow(dst, src);
    return;
  }
  uint8_t* d = g_mem + dst;
  const uint8_t* s = g_mem + src;
  // Small Numbers (the common case) with two possibly overlapping loads
  // and stores, exact to the byte; both loads come first (memmove rules).
  if (n <= 8) {
    uint32_t a, b;
    std::memcpy(&a, s, 2);
    std::memcpy(&b, s + n - 2, 2);
    if (n > 4) {
      uint32_t c, e;
      std::memcpy(&c, s, 4);
      std::memcpy(&e, s + n - 4, 4);
      std::memcpy(d, &c, 4);
      std::memcpy(d + n - 4, &e, 4);
      return;
    }
    std::memcpy(d, &a, 2);
    std::memcpy(d + n - 2, &b, 2);
    return;
  }
  if (n <= 16) {
    uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + n - 8, 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + n - 8, &b, 8);
    return;
  }
  std::memmove(d, s, n);
}
// Integers of at most three words in 64 bits, for the fast paths of + and
// -, assignment and `next`. The Numbers they read and write lie in
// calculation-stack entries or in variable blocks, which begin at a
// paragraph (at most 0xFFFF0) and have room for the header and a whole
// 64-bit payload word.
inline constexpr uint64_t kWordsMask[5] = {0, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFFFFFF, ~uint64_t(0)};
// An integer of at most three words (either sign), or zero.
inline bool is_small_int(uint16_t h) { return (h & (kTypeMask | 0x03FC)) == 0; }
// The magnitude of such an integer at p with header h.
inline uint64_t small_magnitude(const uint8_t* p, uint16_t h) {
  uint64_t m;
  std::memcpy(&m, p + 2, 8);
  return m & kWordsMask[h & 3];
}
// The words of a magnitude.
inline int words_of(uint64_t m) { return m == 0 ? 0 : (64 - __builtin_clzll(m) + 15) / 16; }
// Writes the integer of magnitude m (n = words_of(m), at most 4) and sign
// at p: its header and exactly its n payload words, as a copy writes them;
// the bytes after them keep their values.
inline void put_small_int(uint8_t* p, uint64_t m, bool negative, int n) {
  uint16_t h = n == 0 ? 0 : uint16_t(n | (negative ? kSign : 0));
  uint64_t old;
  std::memcpy(&old, p + 2, 8);
  m = (m & kWordsMask[n]) | (old & ~kWordsMask[n]);
  std::memcpy(p, &h, 2);
  std::memcpy(p + 2, &m, 8);
}

// Writes the integer zero, a one-word integer, or a small signed integer.
inline void set_zero(Addr a) { wr16(a, 0); }
void set_small(Addr a, int32_t v);  // |v| < 2^32
void set_u32(Addr a, uint32_t v);   // a non-negative integer below 2^32
inline void push_small(int32_t v) { set_small(push(), v); }
// Replaces the top value by the string of n bytes at the host buffer s
// ("桁が大き過ぎます" beyond the longest string).
void set_top_bytes(const uint8_t* s, uint32_t n);

// Integer to real in place: length + P words, P zero words below. A zero or
// a real is left unchanged. "数値が大き過ぎます" beyond 540 words.
void int_to_real(Addr a);
// Rational to real in place: numerator divided by denominator by real
// division (clears the remainder slot). Other types are left unchanged.
void rational_to_real(Addr a);
// Integer, real or rational to real in place ("to real" of the function
// arguments); "パラメータが不適当です" for any other type.
void to_real(Addr a);

// Builds a complex value at dst from the Numbers re and im (integer or real,
// neither inside the destination's area): the real part alone when im is
// zero. The imaginary part is inspected first.
void make_complex(Addr dst, Addr re, Addr im);
// Builds a rational at dst from the integer num and the positive integer den
// (in lowest terms; neither inside dst's area): the numerator alone when den
// is 1. "数値が大き過ぎます" when the outer length exceeds 540.
void make_rational(Addr dst, Addr num, Addr den);

// The small-integer operation: value and flag of a Number. Flag clear: an
// integer 0 to 65535. Flag set otherwise; a one-word negative integer still
// delivers its magnitude.
struct Small {
  uint16_t value;
  bool flag;
};
Small small_int(Addr a);
// Pops the top value and returns its small-integer form.
Small pop_small();

// Sign change in place (unary minus, `neg`): zero unchanged; integer and real
// flip the sign; complex flips each nonzero part; rational its numerator;
// polynomials negate every coefficient, modular ones take p - c. Strings and
// packed values: "パラメータが不適当です".
void negate(Addr a);

// ---------------------------------------------------------------------------
// Typed operators on the top two entries (left below, right on top): each
// pops the right operand and leaves the result in the left operand's entry,
// which becomes the top. Failures raise their error entries.
void op_add();       // +
void op_sub();       // -
void op_mul();       // *
void op_div();       // /
void op_rdiv();      // //
void op_quot();      // \ (integer quotient)
void op_mod();       // @, mod
void op_pow();       // ^
void op_neg();       // unary minus of the top

// A decimal fraction literal: the left entry holds the integer part, the top
// the fraction integer F whose leading decimal digit is the added 1. The
// result replaces the integer part: that part as a real plus
// floor(F 65536^P / 10^k) / 65536^P for the k digits after the leading 1.
void op_fraction();
// The imaginary suffix #i: the top value v becomes 0 + v i (zero stays zero).
void op_imaginary();

// The operators on polynomial operands (defined in poly.cpp).
enum class PolyOp : uint8_t { Add, Sub, Mul, Div, RDiv, Quot, Mod, Pow };
void poly_operator(PolyOp op);

// ---------------------------------------------------------------------------
// Calls of this layer into higher ones. Each is installed at start-up by the
// layer named (see install_hooks in startup.h) and is called without a null
// check.
struct Hooks {
  // The evaluator, text pointer after the prefix byte of a function token
  // (0x80 or 0xB2): the function's value is pushed (exec/functions.cpp).
  void (*function_first)() = nullptr;
  void (*function_second)() = nullptr;
  // The evaluator at `fn` (text pointer after it): the user function's value
  // is pushed (exec/routines.cpp).
  void (*user_function)() = nullptr;
  // Powers with a complex exponent or a real exponent with a fraction:
  // x ^ y as exp(y log x) on the left and right entries (funcs/transc).
  void (*pow_by_exp_log)() = nullptr;
  // The variable reset, after the variables are cleared: the random
  // generator's reset (funcs/utility.cpp).
  void (*variables_cleared)() = nullptr;
  // The item list of a print statement at tp written to the destinations of
  // mask, with the using settings reset for it; both are restored after it
  // (exec/print.cpp; for `print #` of the data files and gprint).
  void (*print_items)(uint8_t mask) = nullptr;
};
inline Hooks g_hooks;

// ---------------------------------------------------------------------------
// Start-up initialisation of variables and storage: empty variable table,
// remainder slot 0, random seed, variable storage base and limits.
void init_variables();

// Binding of variable references in the token text (program, then the
// direct-mode line) and its reverse.
void bind_program_and_line();
void unbind_variables();

}  // namespace tv::arith
