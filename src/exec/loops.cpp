// `for` and `next` with the for stack, and the condition of the control
// statements.
//
// A for frame (12 bytes in the tables segment) holds the loop variable's
// token and reference, the step (sign in bit 15), the body start and the
// 32-bit count of passes still to run. The count is fixed when the loop
// starts, so `next` is a counter decrement whatever the variable holds.
#include <cstring>

#include "arith/eval.h"
#include "arith/kernels.h"
#include "arith/vars.h"
#include "exec/control.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "core/tokens.h"
#include "core/error.h"
#include "core/machine.h"
#include "text/text.h"

namespace tv::exec {

namespace {

constexpr int kForFrames = 30;
constexpr int kForFrameBytes = 12;
// The frames lie inside the tables segment, far from the end of memory.
constexpr uint32_t kForStackLin = tab_lin(kForStack);

struct ForFrame {
  uint8_t kind;    // 0x81 or 0x83
  uint16_t ref;    // short: tables-segment offset of the value word; long: storage paragraph
  uint16_t step;   // sign in bit 15, magnitude in bits 0 to 14
  uint16_t body;   // first statement of the body
  uint32_t count;  // passes still to run, the current one included
};

uint32_t frame_lin(int i) { return tab_lin(uint16_t(kForStack + i * kForFrameBytes)); }

void write_frame(int i, const ForFrame& f) {
  uint8_t* a = g_mem + frame_lin(i);
  a[0] = f.kind;
  std::memcpy(a + 1, &f.ref, 2);
  std::memcpy(a + 3, &f.step, 2);
  std::memcpy(a + 5, &f.body, 2);
  std::memcpy(a + 7, &f.count, 4);
}

// The magnitude of an integer of at most two words (more: not allowed).
uint32_t magnitude32(arith::Addr a) {
  uint16_t h = arith::hdr(a);
  int n = arith::len_of(h);
  uint32_t m = 0;
  if (n >= 1) m = rd16(a + 2);
  if (n >= 2) m |= uint32_t(rd16(a + 4)) << 16;
  return m;
}

// The statement after `for` ... continues at the body start: after ':', at
// the first statement of the next line, or at the token that follows.
uint16_t body_start(uint16_t p) {
  uint8_t t = ds8(p);
  if (t == tok::Colon) return uint16_t(p + 1);
  if (t != tok::CR) return p;
  uint16_t rec = uint16_t(p + 1);
  if (ds16(rec) == 0) end_program();
  uint16_t first = uint16_t(rec + 5);
  if (ds8(first) == tok::Label) first = text::skip_token(tok::Label, uint16_t(first + 1));
  return first;
}

// Zero passes: continue after the `next` that matches the loop whose
// variable token is at var.
void skip_to_next(uint16_t var) {
  int depth = 0;
  uint16_t p = tp;
  for (;;) {
    uint8_t t = ds8(p);
    if (t == tok::CR) {
      uint16_t rec = uint16_t(p + 1);
      if (ds16(rec) == 0) raise(Err::NoFor);
      p = uint16_t(rec + 5);
      continue;
    }
    if (t == tok::For && arith::is_var_token(ds8(uint16_t(p + 1)))) {
      ++depth;
    } else if (t == tok::Next) {
      if (depth == 0) {
        tp = uint16_t(p + 1);
        uint8_t v = ds8(tp);
        if (arith::is_var_token(v)) {
          if (v != ds8(var) || arith::loop_var_ref(tp) != arith::loop_var_ref(var))
            raise(Err::NextVar);
          tp = text::skip_token(v, uint16_t(tp + 1));
        }
        return;
      }
      --depth;
    }
    p = text::skip_token(t, uint16_t(p + 1));
  }
}

// The loop variable plus the step, in place.
[[gnu::always_inline]] inline void step_short(uint16_t ref, uint16_t step) {
  uint32_t a = tab_lin(ref);
  uint16_t v = rd16(a);
  int32_t x = (v & 0x8000) ? -int32_t(v & 0x7FFF) : int32_t(v);
  int32_t s = (step & 0x8000) ? -int32_t(step & 0x7FFF) : int32_t(step);
  int32_t r = x + s;
  int32_t m = r < 0 ? -r : r;
  if (m >= 32768) raise(Err::TooLarge);
  wr16(a, r < 0 ? uint16_t(0x8000 | m) : uint16_t(m));
}

// The general way: the one-word step added by the kernel in a work area,
// stored back when it fits the variable.
void step_long_general(uint32_t a, uint16_t step) {
  uint16_t mag = step & 0x7FFF;
  arith::Addr tmp = arith::work2();
  arith::copy_number(tmp, a);
  arith::Addr one = arith::work1();
  wr16(one, uint16_t(1 | (step & 0x8000)));
  wr16(one + 2, mag);
  arith::k_add(tmp, one);
  if (arith::len_of(arith::hdr(tmp)) > arith::g_set.word) raise(Err::TooLarge);
  arith::copy_number(a, tmp);
}

// A long loop variable holding a normalised integer of at most three words
// (the cases step_long_up leaves: negative values and steps): its sum with
// the step has at most four words and is computed in 64 bits; exactly the
// header and the words of the result are written, as the kernel's result
// would be copied. False, with nothing changed, for any other value.
inline bool step_long_small(uint16_t para, uint16_t step) {
  uint8_t* p = g_mem + arith::para_lin(para);
  uint16_t h;
  std::memcpy(&h, p, 2);
  if (!arith::is_small_int(h)) return false;
  int n = h & 3;
  uint64_t m = arith::small_magnitude(p, h);
  if (arith::words_of(m) != n) return false;
  int64_t x = (h & 0x8000) ? -int64_t(m) : int64_t(m);
  int64_t r = x + ((step & 0x8000) ? -int64_t(step & 0x7FFF) : int64_t(step));
  uint64_t mr = r < 0 ? uint64_t(-r) : uint64_t(r);
  int nr = arith::words_of(mr);
  if (nr > arith::g_set.word) raise(Err::TooLarge);
  arith::put_small_int(p, mr, r < 0, nr);
  return true;
}

// A non-negative integer counted up with room for one more word in its
// block (which lies in memory then): false, with nothing changed, for any
// other value or step.
inline bool step_long_up(uint16_t para, uint16_t step) {
  uint32_t a = arith::para_lin(para);
  uint16_t h;
  std::memcpy(&h, g_mem + a, 2);
  int n = h & arith::kLenMask;
  if ((h & 0xFC00) != 0 || (step & 0x8000) || n >= arith::g_set.word || a + 2u * kEntryWords > kMemBytes) return false;
  uint8_t* w = g_mem + a + 2;
  uint32_t carry = step;
  for (int i = 0; i < n && carry; ++i) {
    uint16_t x;
    std::memcpy(&x, w + 2 * i, 2);
    uint32_t s = uint32_t(x) + carry;
    x = uint16_t(s);
    std::memcpy(w + 2 * i, &x, 2);
    carry = s >> 16;
  }
  if (carry) {
    uint16_t c = uint16_t(carry), nh = uint16_t(n + 1);
    std::memcpy(w + 2 * n, &c, 2);
    std::memcpy(g_mem + a, &nh, 2);
  }
  return true;
}

void step_long(uint16_t para, uint16_t step) {
  if (step_long_up(para, step) || step_long_small(para, step)) return;
  step_long_general(arith::para_lin(para), step);
}

// Frame i. The frames lie inside the tables segment, far from the end of
// memory.
inline uint8_t* frame_at(int i) { return g_mem + frame_lin(i); }
inline ForFrame read_frame(const uint8_t* a) {
  ForFrame f;
  f.kind = a[0];
  std::memcpy(&f.ref, a + 1, 2);
  std::memcpy(&f.step, a + 3, 2);
  std::memcpy(&f.body, a + 5, 2);
  std::memcpy(&f.count, a + 7, 4);
  return f;
}

// One more pass counted in frame i at a: the body start while passes
// remain, else the position after the statement (after).
inline uint16_t count_pass(uint8_t* a, int i, uint16_t after) {
  uint32_t count;
  std::memcpy(&count, a + 7, 4);
  if (--count != 0) {
    std::memcpy(a + 7, &count, 4);
    uint16_t body;
    std::memcpy(&body, a + 5, 2);
    return body;
  }
  g_stacks.for_depth = uint8_t(i);
  return after;
}

// The step and the count of `next` for any loop variable, once the
// variable after `next`, if any, has been checked.
[[gnu::noinline]] void next_step(int i) {
  uint8_t* a = frame_at(i);
  ForFrame f = read_frame(a);
  if (f.kind == arith::kShortVar)
    step_short(f.ref, f.step);
  else
    step_long(f.ref, f.step);
  tp = count_pass(a, i, tp);
}

// `next` with everything checked.
[[gnu::noinline]] void next_general() {
  if (g_stacks.for_depth == 0) raise(Err::NoFor);
  int i = g_stacks.for_depth - 1;
  ForFrame f = read_frame(frame_at(i));
  uint8_t v = ds8(tp);
  if (arith::is_var_token(v)) {
    if (v != f.kind || arith::loop_var_ref(tp) != f.ref) raise(Err::NextVar);
    tp = text::skip_token(v, uint16_t(tp + 1));
  }
  next_step(i);
}

// The loop variable written after `next` when it is the frame's (kind and
// reference), bound: the position after it, else 0.
inline uint16_t same_loop_variable(uint16_t pos, uint8_t kind, uint16_t ref) {
  uint16_t e;
  if (ds8(pos) != kind || !arith::bound_simple_var(pos, e)) return 0;
  uint16_t r = kind == arith::kShortVar ? uint16_t(kVarTable + e + arith::kVarValue) : arith::entry_value(e);
  return r == ref ? arith::after_var_token(pos) : 0;
}

}  // namespace

void pop_for_frame() {
  if (g_stacks.for_depth == 0) raise(Err::NoFor);
  --g_stacks.for_depth;
}

bool condition() { return arith::eval_condition(); }

void stmt_for() {
  if (g_stacks.for_depth >= kForFrames) raise(Err::Control);
  uint16_t var = tp;
  uint8_t kind = ds8(var);
  if (kind != arith::kShortVar && kind != arith::kLongVar) raise(Err::Syntax);
  uint16_t ref = arith::loop_var_ref(var);
  arith::Place place = arith::variable_place();
  if (ds8(tp) != tok::Equal) raise(Err::Syntax);
  ++tp;
  arith::eval();
  arith::store_place(place, arith::top_addr());
  if (ds8(tp) != tok::To) raise(Err::Syntax);
  ++tp;
  arith::eval();
  // a in the entry above the top, b on top.
  uint16_t ha = arith::hdr(arith::ds(uint16_t(arith::g_top + kEntryBytes))), hb = arith::hdr(arith::top_addr());
  if (arith::type_of(ha) != arith::kInt || arith::type_of(hb) != arith::kInt) raise(Err::BadParam);
  arith::op_sub();  // d = a - b
  uint16_t step = 1;
  bool with_step = false;
  if (ds8(tp) == tok::Step) {
    ++tp;
    with_step = true;
    arith::eval();
    uint16_t hs = arith::hdr(arith::top_addr());
    if (hs == 0 || arith::type_of(hs) != arith::kInt) raise(Err::BadParam);
    if (arith::len_of(hs) > 1 || rd16(arith::top_addr() + 2) >= 32768) raise(Err::TooLarge);
    step = uint16_t(rd16(arith::top_addr() + 2) | (hs & 0x8000));
    arith::drop();
  }
  arith::Addr d = arith::top_addr();
  uint16_t hd = arith::hdr(d);
  uint32_t count;
  if (hd == 0) {
    count = 1;
  } else if ((hd & 0x8000) == (step & 0x8000)) {
    count = 0;
  } else {
    int n = arith::len_of(hd);
    uint32_t s = step & 0x7FFF;
    if (!with_step) {
      if (n > 2) raise(Err::TooLarge);
      uint32_t m = magnitude32(d);
      if (m == 0xFFFFFFFFu) raise(Err::TooLarge);
      count = m + 1;
    } else {
      if (n > 3 || (n == 3 && rd16(d + 6) >= s)) raise(Err::TooLarge);
      uint64_t m = magnitude32(d);
      if (n == 3) m |= uint64_t(rd16(d + 6)) << 32;
      uint64_t c = m / s + 1;
      if (c > 0xFFFFFFFFull) raise(Err::TooLarge);
      count = uint32_t(c);
    }
  }
  arith::drop();
  if (count == 0) {
    skip_to_next(var);
    return;
  }
  uint16_t body = body_start(tp);
  write_frame(g_stacks.for_depth++, ForFrame{kind, ref, step, body, count});
  tp = body;
}

namespace {

// The step of the frame at a when it is the common one: a short loop
// variable, or a long one holding a nonzero integer whose lowest word takes
// the step without a carry and stays nonzero; the length of the Number is
// then unchanged. False, with nothing changed, for a long variable in any
// other case.
[[gnu::always_inline]] inline bool quick_step(const uint8_t* a) {
  uint16_t ref, step;
  std::memcpy(&ref, a + 1, 2);
  std::memcpy(&step, a + 3, 2);
  if (a[0] == arith::kShortVar) {
    step_short(ref, step);
    return true;
  }
  // The block lies in memory, with room for its header and first word.
  uint8_t* v = g_mem + arith::para_lin(ref);
  uint16_t h, w;
  std::memcpy(&h, v, 2);
  std::memcpy(&w, v + 2, 2);
  if (uint16_t((h & 0x7FFF) - 1) >= arith::kLenMask) return false;  // not a nonzero integer
  const uint16_t mag = step & 0x7FFF;
  if (((h ^ step) & 0x8000) == 0) {
    if (__builtin_add_overflow(w, mag, &w)) return false;  // the magnitude grows
  } else {
    if (w <= mag) return false;  // it shrinks, and the lowest word stays nonzero
    w = uint16_t(w - mag);
  }
  std::memcpy(v + 2, &w, 2);
  return true;
}

inline uint8_t* innermost_frame(unsigned depth) { return g_mem + kForStackLin + (depth - 1) * kForFrameBytes; }

// `next` followed by a variable, or without a loop; tp after `next`.
[[gnu::noinline]] uint16_t next_named(unsigned depth) {
  if (depth == 0) {
    next_general();
    return tp;
  }
  uint8_t* a = innermost_frame(depth);
  uint16_t ref;
  std::memcpy(&ref, a + 1, 2);
  uint16_t after = same_loop_variable(tp, a[0], ref);
  if (after == 0) {
    next_general();
    return tp;
  }
  tp = after;
  if (!quick_step(a)) {
    next_step(int(depth) - 1);
    return tp;
  }
  return count_pass(a, int(depth) - 1, after);
}

[[gnu::noinline]] uint16_t next_stepped(unsigned depth) {
  next_step(int(depth) - 1);
  return tp;
}

}  // namespace

// The common `next`, without a variable, takes the quick step; a variable
// after it, or any other step, goes the longer ways above.
uint16_t stmt_next(uint16_t after) {
  unsigned depth = g_stacks.for_depth;
  if (depth == 0 || arith::is_var_token(ds8(after))) [[unlikely]]
    return next_named(depth);
  uint8_t* a = innermost_frame(depth);
  if (!quick_step(a)) [[unlikely]]
    return next_stepped(depth);
  return count_pass(a, int(depth) - 1, after);
}

}  // namespace tv::exec
