// Variables and arrays: the variable table, binding of the variable names in
// the token text to table entries, the variable and array storage, reading
// and storing values.
//
// Table entry (22 bytes in the tables segment at kVarTable): kind (the token
// byte 0x81 to 0x86, 0 for a free entry), name length, 18 name bytes, value
// word. The value word of a short variable is its value; of a long or
// extra-long variable the paragraph of its storage block; of an array the
// paragraph of its array block, or 0 while it is not dimensioned. A byte
// 0xFF follows the last entry.
//
// A bound variable token holds, in place of its first two name bytes, the
// table offset of its entry, high byte first; bit 4 of the first byte is set
// when the second name byte differed from the entry's in letter case, so
// that unbinding gives the text back exactly as it was. A name never begins
// with a byte below 0x41, and entry offsets stay below 0x1000, so a first
// byte below 0x20 marks a bound token.
#pragma once

#include <cstdint>
#include <cstring>

#include "arith/arith.h"
#include "core/error.h"
#include "core/state.h"
#include "core/tokens.h"

namespace tv::arith {

inline constexpr int kVarEntries = 180;
inline constexpr int kVarEntryBytes = 22;
inline constexpr int kVarNameMax = 18;
inline constexpr int kVarValue = 20;  // offset of the value word in an entry
inline constexpr uint16_t kVarTableBytes = kVarEntries * kVarEntryBytes;

// Variable tokens.
inline constexpr uint8_t kShortVar = tok::VarShort, kShortArray = tok::VarShortArr, kLongVar = tok::VarLong,
                         kLongArray = tok::VarLongArr, kXLongVar = tok::VarExtra, kXLongArray = tok::VarExtraArr;
inline bool is_var_token(uint8_t t) { return t >= kShortVar && t <= kXLongArray; }
inline bool is_array_token(uint8_t t) { return is_var_token(t) && !(t & 1); }

// Units of 16 bytes (paragraphs) of one extra-long variable.
inline constexpr uint16_t kXLongUnits = 68;
// Units between the end of the variable storage and the array storage, and
// the least distance of the array storage from the start.
inline constexpr uint16_t kArrayGap = 544, kArrayMinStart = 2048;

// Storage areas, in paragraphs: variables from kSegVars to var_end, arrays
// from array_start to array_end, everything below top (the screen copy).
using tv::VarStore;  // in core/state.h
inline constexpr VarStore& g_vs = g_state.vs;
static_assert(kArrayMinStart == kStateArrayMinStart);

// The modulus of the polynomial arithmetic (g_modulus) is declared in
// arith.h; the variable reset clears it.

// The byte count of a string with header h.
inline uint32_t string_bytes(uint16_t h) { return 2u * len_of(h) - ((h & kSign) ? 1u : 0u); }

inline uint32_t var_entry_lin(uint16_t ref) { return tab_lin(uint16_t(kVarTable + ref)); }
inline uint16_t var_value(uint16_t ref) { return rd16(var_entry_lin(ref) + kVarValue); }
inline void set_var_value(uint16_t ref, uint16_t v) { wr16(var_entry_lin(ref) + kVarValue, v); }
inline uint32_t para_lin(uint16_t para) { return uint32_t(para) << 4; }

// The entry of the variable token at position pos (its token byte), binding
// it first when it still holds its name (creating the variable if needed).
uint16_t bind_token(uint16_t pos);
inline constexpr uint8_t kBoundLimit = 0x20, kCaseFlag = 0x10;
inline uint16_t var_ref(uint16_t pos) {
  uint8_t b0 = ds8(uint16_t(pos + 2));
  if (b0 < kBoundLimit) return uint16_t((b0 & 0x0F) << 8 | ds8(uint16_t(pos + 3)));
  return bind_token(pos);
}

// Simple variables (short, long, extra-long; not arrays) whose token is
// already bound: the fast paths of reading, assignment and `next`. The
// table lies in the tables segment, far from the end of memory, so its value
// words are read directly.
inline bool is_simple_var_token(uint8_t t) { return uint8_t(t - kShortVar) <= 4 && (t & 1); }
// True when the token at pos is a bound simple variable; ref is then its
// entry, as var_ref gives it.
inline bool bound_simple_var(uint16_t pos, uint16_t& ref) {
  if (!is_simple_var_token(ds8(pos))) return false;
  uint8_t b0 = ds8(uint16_t(pos + 2));
  if (b0 >= kBoundLimit) return false;
  ref = uint16_t((b0 & 0x0F) << 8 | ds8(uint16_t(pos + 3)));
  return true;
}
// The position after the variable token at pos.
inline uint16_t after_var_token(uint16_t pos) { return uint16_t(pos + 2 + ds8(uint16_t(pos + 1))); }
// The value word of the entry ref (below 0x1000).
inline uint16_t entry_value(uint16_t ref) {
  uint16_t v;
  std::memcpy(&v, g_mem + var_entry_lin(ref) + kVarValue, 2);
  return v;
}
// Pushes the value of the simple variable of token tok and entry ref: a
// short variable as an integer of at most one word, a long or extra-long one
// as a copy of its Number.
inline void push_simple_var(uint8_t tok, uint16_t ref) {
  uint16_t v = entry_value(ref);
  if (tok != kShortVar) {
    copy_number(push(), para_lin(v));
    return;
  }
  uint8_t* a = g_mem + push();  // calculation-stack entries lie in the data segment
  uint32_t n = v == 0 ? 0u : uint32_t(1 | (v & kSign)) | uint32_t(v & 0x7FFF) << 16;
  std::memcpy(a, &n, 4);
}

// The name bytes of the variable token at pos as they were written (for a
// bound token from its table entry, in the letter case the token had):
// writes them to out (room for kVarNameMax bytes) and returns their count.
int token_name(uint16_t pos, uint8_t* out);

// Binds every variable token of one line of tokens from start to its
// carriage return, never past limit (an input answer, the text of `eval(`,
// `val(`). A token that looks bound but names no entry of its kind raises
// bad_ref.
void bind_line(uint16_t start, uint16_t limit, Err bad_ref = Err::BadProgram);

// Empties the variable table (names in the text are unbound first), clears
// the remainder slot and the modulus and resets the storage to its start.
// The same as init_variables.
void clear_variables();

// Whole-storage reallocation (after `word`, and `point` in direct mode):
// long and extra-long variables get fresh zero blocks in table order, arrays
// become not dimensioned, the array storage start is recomputed.
void reallocate_variables();

// ---------------------------------------------------------------------------
// Places: where the value of a variable or array element is kept.
enum class Kind : uint8_t { Short, Long, XLong };
inline Kind kind_of(uint8_t tok) { return tok <= kShortArray ? Kind::Short : tok <= kLongArray ? Kind::Long : Kind::XLong; }
struct Place {
  Kind kind;
  uint32_t addr;  // the value word of a short, the Number of a long or extra-long
};

// The place of the variable or array element whose token is at tp; steps
// past the token and, for an element, its subscripts and ")".
// "配列の添数が不適当です" for bad subscripts, "未定義変数、配列を参照しました"
// for an array that is not dimensioned.
Place variable_place();
// Pushes the value of the variable or array element at tp (the evaluator's
// operand); tp after it.
void push_variable();
// Pushes the value held at a place.
void push_place(Place p);
// Stores the Number at v into the place by the storing rules: a short
// takes 0 or a one-word integer below 32768 ("数値が大き過ぎます" otherwise,
// "短変数に小数は代入できません" for a real, "パラメータが不適当です" for another
// one-word type); a long at most W words; an extra-long anything.
void store_place(Place p, Addr v);

// The reference a `for` loop keeps for a simple variable at pos (token 0x81
// or 0x83): the tables-segment offset of a short variable's value word, or
// the paragraph of a long variable's storage block. Binds the token.
uint16_t loop_var_ref(uint16_t pos);

// Array blocks.
inline constexpr uint32_t kArrayHeaderBytes = 32;
// Element size in bytes of an array kind.
uint32_t element_bytes(uint8_t tok);
// Size in units of the array block at para for kind tok.
uint32_t array_units(uint8_t tok, uint16_t para);

// Block-active flag: set while an array block operation runs (a second one
// started meanwhile fails); cleared with the variables and by the run-state
// reset. 1: the operation began in a program line, 2: in a typed line.
inline constexpr uint8_t& g_block_active = g_state.block_active;

// `dim` of the array whose token is at tp, with its one to three bounds and
// the ")"; tp after it.
void dim_array();
// `erase` of the array whose token is at tp; tp after the token.
void erase_array();
// True when a long or extra-long variable or array element holds a real.
bool reals_stored();

// ---------------------------------------------------------------------------
// Small operands read through a pointer into the token text, for the fast
// paths of assignment, conditions and expressions. A caller only looks at a
// few tokens of a statement that starts below the remainder slot, so the
// text cannot reach the end of the data segment and the bytes need no
// wrapping (kFastTextEnd). Each reader changes nothing and returns false for
// anything it does not take; the general way then reads the same tokens and
// reports whatever is wrong with them.
inline constexpr uint16_t kFastTextEnd = kRemSlot;

// The position after the variable token at t. Most names have one or two
// bytes (length byte 2); for them the position is a constant offset, taken
// on a predicted branch, so that reading the tokens after the name does not
// wait for the length byte to arrive.
inline const uint8_t* after_name(const uint8_t* t) {
  if (t[1] == 2) [[likely]] {
    const uint8_t* e = t + 4;
    asm("" : "+r"(e));  // keeps the constant offset apart from the general sum
    return e;
  }
  return t + 2 + t[1];
}

// Words read through a host pointer.
inline uint16_t ld16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// The value word of entry ref (below 0x1000) through a host pointer.
inline constexpr uint32_t kVarTableLin = tab_lin(kVarTable);
inline uint8_t* entry_value_ptr(uint16_t ref) { return g_mem + kVarTableLin + kVarValue + ref; }

// The bytes after the length byte of a variable token, first byte high:
// below 0x2000 when the token is bound, and then the entry is its low 12
// bits (bit 12 is the letter-case flag).
inline uint16_t ref_bits(const uint8_t* t) { return uint16_t(t[2] << 8 | t[3]); }
inline constexpr uint16_t kBoundBits = kBoundLimit << 8;

// A bound simple variable token at t: its entry, and the position after it.
inline bool bound_var_at(const uint8_t* t, uint16_t& ref, const uint8_t*& end) {
  uint16_t b = ref_bits(t);
  if (!is_simple_var_token(t[0]) || b >= kBoundBits) return false;
  ref = b & 0x0FFF;
  end = after_name(t);
  return true;
}

// The Number block of a long or extra-long variable whose entry is ref.
inline const uint8_t* var_block(uint16_t ref) { return g_mem + para_lin(ld16(entry_value_ptr(ref))); }

// A one-word literal (the short-integer token or the zero token) at t: its
// value, and end after it.
template <class V>
[[gnu::always_inline]] inline bool word_literal(const uint8_t* t, const uint8_t*& end, V& v) {
  if (t[0] == tok::Short) {
    v = ld16(t + 1);
    end = t + 3;
    return true;
  }
  if (t[0] == tok::Zero) {
    v = 0;
    end = t + 1;
    return true;
  }
  return false;
}

// A subscript given by one operand at t: a zero or one-word literal, or a
// bound simple variable holding 0 or a positive one-word integer (what the
// general way accepts from such an operand). end: the position after it.
[[gnu::always_inline]] inline bool small_subscript(const uint8_t* t, const uint8_t*& end, uint16_t& v) {
  uint8_t k = t[0];
  uint16_t b = ref_bits(t);
  if (k == kLongVar || k == kXLongVar) {
    if (b >= kBoundBits) return false;
    const uint8_t* a = var_block(b & 0x0FFF);
    uint16_t h = ld16(a);
    if (h > 1) return false;
    v = uint16_t(ld16(a + 2) & -h);  // 0 for the header 0
    end = after_name(t);
    return true;
  }
  if (k == kShortVar) {
    if (b >= kBoundBits) return false;
    v = ld16(entry_value_ptr(b & 0x0FFF));
    end = after_name(t);
    return (v & kSign) == 0;
  }
  return word_literal(t, end, v);
}

// The element a(i) of a bound, dimensioned one-dimensional array of any
// kind at t whose subscript is one operand as above, closed by ")" and
// within the bound: the linear address of the element, which lies in
// memory with room for a header and a 64-bit payload word read in place;
// end after the ")".
[[gnu::always_inline]] inline bool element_at(const uint8_t* t, const uint8_t*& end, uint32_t& lin) {
  const uint8_t k = t[0];
  uint16_t rb = ref_bits(t);
  if (!is_array_token(k) || rb >= kBoundBits) return false;
  uint32_t block = para_lin(ld16(entry_value_ptr(rb & 0x0FFF)));
  const uint8_t* b = g_mem + block;
  const uint8_t* e;
  uint16_t sub;
  if (block == 0 || ld16(b) != 1 || !small_subscript(after_name(t), e, sub) || e[0] != ')') return false;
  if (sub > ld16(b + 4)) return false;
  const uint32_t eb = k == kShortArray ? 2u : k == kLongArray ? 2u * g_set.word_plus1 : 2u * kEntryWords;
  // A header changed by poke may give an element beyond the end of memory,
  // where the general way wraps the address.
  uint64_t at = block + kArrayHeaderBytes + uint64_t(sub) * ld16(b + 6) * eb;
  if (at > kMemBytes - 10) return false;
  lin = uint32_t(at);
  end = e + 1;
  return true;
}

// The same for a short array a%(i): the address of the element's value word.
[[gnu::always_inline]] inline bool short_element_at(const uint8_t* t, const uint8_t*& end, uint32_t& lin) {
  return t[0] == kShortArray && element_at(t, end, lin);
}

// The value of a long Number of at most three words at a (a long or
// extra-long variable's block or array element).
[[gnu::always_inline]] inline bool small_number(const uint8_t* a, int64_t& v) {
  uint16_t h = ld16(a);
  if (!is_small_int(h)) return false;
  uint64_t m = small_magnitude(a, h);
  v = (h & kSign) ? -int64_t(m) : int64_t(m);
  return true;
}

// The value of a short variable's or element's value word.
inline int64_t short_value(uint16_t w) { return (w & kSign) ? -int64_t(w & 0x7FFF) : int64_t(w); }

// The value of the operand at t when it is an integer of at most three
// words: a short variable or short-array element (above), a long or
// extra-long variable or array element holding such an integer, a numeric
// literal.
// end: the position after it. The value is what the operators read from
// the pushed operand.
[[gnu::always_inline]] inline bool small_operand(const uint8_t* t, const uint8_t*& end, int64_t& v) {
  uint8_t k = t[0];
  uint16_t b = ref_bits(t);
  if (k == kLongVar || k == kXLongVar) {
    if (b >= kBoundBits || !small_number(var_block(b & 0x0FFF), v)) return false;
    end = after_name(t);
    return true;
  }
  if (k == kShortVar) {
    if (b >= kBoundBits) return false;
    v = short_value(ld16(entry_value_ptr(b & 0x0FFF)));
    end = after_name(t);
    return true;
  }
  if (word_literal(t, end, v)) return true;
  if (k == tok::LongLit) {
    // A Number stored inline: its header holds the payload length alone,
    // and the value is read as a non-negative integer (leading zero words,
    // which the general way drops, do not change it).
    uint16_t n = ld16(t + 1) & kLenMask;
    if (n > 3) return false;
    uint64_t m;
    std::memcpy(&m, t + 3, 8);
    v = int64_t(m & kWordsMask[n]);
    end = t + 3 + 2 * n;
    return true;
  }
  uint32_t lin;
  if (!element_at(t, end, lin)) return false;
  if (k == kShortArray) {
    v = short_value(ld16(g_mem + lin));
    return true;
  }
  return small_number(g_mem + lin, v);
}

}  // namespace tv::arith
