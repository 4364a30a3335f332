// Array block operations: `block` D = x, `block` D = `block` S, `block` D
// op= x, `block` D op= `block` S, and the block operands of `clr`, `neg` and
// `swap`. A block is a rectangular range of elements of one array, one index
// range per dimension; its elements are walked in storage order (the last
// index fastest) by address steps precomputed from the array's strides, so
// no subscript is evaluated per element.
//
// Designators whose array is an expanded-memory array (`ema(`) are handed to
// the expanded-memory code.
#include <cstring>

#include "arith/eval.h"
#include "arith/vars.h"
#include "core/error.h"
#include "core/machine.h"
#include "core/tokens.h"
#include "ema/ema.h"
#include "exec/exec.h"
#include "exec/handlers.h"
#include "exec/values.h"

namespace tv::exec {

using namespace tv::arith;

namespace {



// A parsed block designator. The storage address is taken again when the
// walk starts (index expressions may have run routines that moved arrays).
struct Designator {
  uint8_t tok = 0;
  uint16_t ref = 0;
  int dims = 0;
  uint16_t start[3] = {0, 0, 0};
  uint16_t count[3] = {1, 1, 1};
  uint64_t total = 0;
};

// Header words of an array block: dimensions, then per dimension its bound
// and its stride in elements.
inline uint16_t dims_of(uint32_t b) { return rd16(b); }
inline uint16_t bound_of(uint32_t b, int i) { return rd16(b + 4 + 4 * uint32_t(i)); }
inline uint16_t stride_of(uint32_t b, int i) { return rd16(b + 6 + 4 * uint32_t(i)); }

uint32_t array_base(const Designator& d) {
  uint16_t para = var_value(d.ref);
  if (para == 0) raise(Err::Undefined);
  uint32_t b = para_lin(para);
  if (dims_of(b) != d.dims) raise(Err::BadSubscript);
  return b;
}

// One index of a range: an integer 0 to 65535.
uint16_t range_index() {
  eval();
  Small s = pop_small();
  if (s.flag) raise(Err::BadSubscript);
  return s.value;
}

// The designator at tp: an array token, one range per dimension separated
// by ",", and ")". tp after it.
Designator designator() {
  Designator d;
  d.tok = ds8(tp);
  if (!is_array_token(d.tok)) raise(Err::Syntax);
  d.ref = var_ref(tp);
  tp = after_var_token(tp);
  uint16_t para = var_value(d.ref);
  if (para == 0) raise(Err::Undefined);
  d.dims = dims_of(para_lin(para));
  if (d.dims < 1 || d.dims > 3) raise(Err::Internal);
  d.total = 1;
  for (int i = 0; i < d.dims; ++i) {
    uint16_t end;
    if (ds8(tp) == tok::Times) {
      ++tp;
      d.start[i] = 0;
      end = bound_of(array_base(d), i);
    } else {
      d.start[i] = range_index();
      end = d.start[i];
      if (ds8(tp) == tok::Range) {
        ++tp;
        end = range_index();
      }
      // The header is looked up afresh: an index expression may have run a
      // routine that moved the arrays.
      if (end > bound_of(array_base(d), i) || end < d.start[i]) raise(Err::BadSubscript);
    }
    d.count[i] = uint16_t(end - d.start[i] + 1);
    d.total *= d.count[i];
    uint8_t t = ds8(tp);
    if (i + 1 < d.dims) {
      if (t != tok::Comma) raise(Err::BadSubscript);
    } else if (t != tok::CloseParen) {
      raise(t == tok::Comma ? Err::Syntax : Err::BadSubscript);
    }
    ++tp;
  }
  // The block must still lie inside the array as it stands now.
  uint32_t b = array_base(d);
  for (int i = 0; i < d.dims; ++i)
    if (d.start[i] + d.count[i] - 1 > bound_of(b, i)) raise(Err::BadSubscript);
  return d;
}

// The element walk of a designator.
class Walk {
 public:
  explicit Walk(const Designator& d) : dims_(d.dims), kind_(kind_of(d.tok)) {
    uint32_t b = array_base(d);
    eb_ = element_bytes(d.tok);
    uint32_t index = 0;
    for (int i = 0; i < dims_; ++i) {
      step_[i] = uint32_t(stride_of(b, i)) * eb_;
      count_[i] = d.count[i];
      pos_[i] = 0;
      index += uint32_t(d.start[i]) * stride_of(b, i);
    }
    addr_ = b + kArrayHeaderBytes + index * eb_;
  }
  Place place() const { return {kind_, addr_}; }
  uint32_t addr() const { return addr_; }
  Kind kind() const { return kind_; }
  void next() {
    for (int i = dims_ - 1; i >= 0; --i) {
      addr_ += step_[i];
      if (++pos_[i] < count_[i]) return;
      addr_ -= step_[i] * count_[i];
      pos_[i] = 0;
    }
  }

 private:
  int dims_;
  Kind kind_;
  uint32_t eb_ = 0, addr_ = 0;
  uint32_t step_[3] = {0, 0, 0};
  uint32_t count_[3] = {1, 1, 1};
  uint32_t pos_[3] = {0, 0, 0};
};

// Stores the Number at v into an element by the element kind's rules; a
// real offered to a short element outside the fill form is too large.
void store_element(Place p, Addr v, bool fill) {
  if (p.kind != Kind::Short) {
    store_place(p, v);
    return;
  }
  // A short element takes 0 or an integer of one word below 32768.
  uint16_t h = hdr(v);
  if (h == 0) {
    wr16(p.addr, 0);
    return;
  }
  if (fill && type_of(h) == kReal) raise(Err::ShortFraction);
  uint16_t w = rd16(v + 2);
  if (type_of(h) != kInt || len_of(h) != 1 || (w & kSign)) raise(Err::TooLarge);
  wr16(p.addr, uint16_t(w | (h & kSign)));
}

// The block-active flag: set at the start of every block form. A flag left
// by a typed line whose block statement failed with an error that keeps the
// run state does not block the next typed block statement.
void enter_block() {
  bool typed = !in_program(tp);
  if (g_block_active && !(typed && g_block_active == 2)) raise(Err::BlockNest);
  g_block_active = typed ? 2 : 1;
}
void leave_block() { g_block_active = 0; }

// Raises the count mismatch after the common elements were processed.
void check_counts(const Designator& d, const Designator& s) {
  if (d.total != s.total) raise(Err::BlockCount);
}

uint64_t common(const Designator& d, const Designator& s) { return d.total < s.total ? d.total : s.total; }

// The operator before "=" of `block D op=`: its token, or 0 for plain "=".
uint8_t assignment_operator() {
  uint8_t t = ds8(tp);
  if (t == tok::Equal) {
    ++tp;
    return 0;
  }
  switch (t) {
    case tok::Plus: case tok::Minus: case tok::Times: case tok::Divide:
    case tok::Mod: case tok::IntDiv: case tok::RatDiv:
      if (ds8(uint16_t(tp + 1)) != tok::Equal) raise(Err::Syntax);
      tp = uint16_t(tp + 2);
      return t;
    default:
      raise(Err::Syntax);
  }
}

// `block D = x`: x is on the top of the stack.
void fill(const Designator& d) {
  Addr v = top_addr();
  Walk w(d);
  if (hdr(v) == 0) {
    for (uint64_t i = 0; i < d.total; ++i, w.next()) wr16(w.addr(), 0);
  } else {
    for (uint64_t i = 0; i < d.total; ++i, w.next()) store_element(w.place(), v, true);
  }
  drop();
}

// `block D = block S`.
void copy(const Designator& d, const Designator& s) {
  Walk wd(d), ws(s);
  uint64_t n = common(d, s);
  if (wd.kind() == Kind::Short && ws.kind() == Kind::Short) {
    for (uint64_t i = 0; i < n; ++i, wd.next(), ws.next()) wr16(wd.addr(), rd16(ws.addr()));
  } else if (ws.kind() != Kind::Short && wd.kind() != Kind::Short) {
    uint16_t cap = wd.kind() == Kind::Long ? g_set.word : uint16_t(kMaxWords);
    for (uint64_t i = 0; i < n; ++i, wd.next(), ws.next()) {
      if (len_of(hdr(ws.addr())) > cap) raise(Err::TooLarge);
      copy_number(wd.addr(), ws.addr());
    }
  } else {
    for (uint64_t i = 0; i < n; ++i, wd.next(), ws.next()) {
      push_place(ws.place());
      store_element(wd.place(), top_addr(), false);
      drop();
    }
  }
  check_counts(d, s);
}

// Adds or subtracts two integers of at most three words held in elements
// (or the operand entry) in place, when the result fits in 64 bits; false
// when the general path must run.
bool small_add(Place dst, Addr src, bool subtract) {
  // The header and a whole 64-bit payload word of each are read in place;
  // an element past the end of memory (a header changed by poke) is left to
  // the general way, which wraps its address.
  if (dst.addr > kMemBytes - 10 || src > kMemBytes - 10) return false;
  uint8_t* pd = g_mem + dst.addr;
  const uint8_t* ps = g_mem + src;
  uint16_t hd, hs;
  std::memcpy(&hd, pd, 2);
  std::memcpy(&hs, ps, 2);
  if (!is_small_int(hd) || !is_small_int(hs)) return false;
  uint64_t a = small_magnitude(pd, hd), b = small_magnitude(ps, hs);
  bool na = hd & kSign, nb = ((hs & kSign) != 0) != subtract;
  if (hs == 0) nb = false;
  uint64_t m;
  bool neg;
  if (na == nb) {
    m = a + b;
    if (m < a) return false;
    neg = na;
  } else if (a >= b) {
    m = a - b;
    neg = na;
  } else {
    m = b - a;
    neg = nb;
  }
  int n = words_of(m);
  if (n > 4) return false;
  if (dst.kind == Kind::Long && n > g_set.word) return false;
  put_small_int(pd, m, neg && m != 0, n);
  return true;
}

// One element combined with an operand by the operator op: the element's
// value and a copy of the operand are pushed, the operator applied and the
// result stored back.
void combine(Place e, Addr operand, uint8_t op) {
  if ((op == tok::Plus || op == tok::Minus) && e.kind != Kind::Short && small_add(e, operand, op == tok::Minus))
    return;
  push_place(e);
  copy_number(push(), operand);
  apply_operator(op);
  store_element(e, top_addr(), false);
  drop();
}

// `block D op= x`: x is on the top of the stack.
void combine_value(const Designator& d, uint8_t op) {
  Addr x = top_addr();
  reserve_scratch(2);
  Walk w(d);
  for (uint64_t i = 0; i < d.total; ++i, w.next()) combine(w.place(), x, op);
  drop();
}

// `block D op= block S`.
void combine_block(const Designator& d, const Designator& s, uint8_t op) {
  reserve_scratch(2);
  Walk wd(d), ws(s);
  uint64_t n = common(d, s);
  for (uint64_t i = 0; i < n; ++i, wd.next(), ws.next()) {
    if (ws.kind() == Kind::Short) {
      push_place(ws.place());
      Addr v = top_addr();
      combine(wd.place(), v, op);
      drop();
    } else {
      combine(wd.place(), ws.addr(), op);
    }
  }
  check_counts(d, s);
}

}  // namespace

void stmt_block() {
  if (ema::at_element(tp)) {
    tp = uint16_t(tp + 2);
    ema::block_statement();
    return;
  }
  enter_block();
  Designator d = designator();
  uint8_t op = assignment_operator();
  if (ds8(tp) == tok::Block) {
    ++tp;
    Designator s = designator();
    if (op == 0)
      copy(d, s);
    else
      combine_block(d, s, op);
  } else {
    eval();
    if (op == 0)
      fill(d);
    else
      combine_value(d, op);
  }
  leave_block();
}

}  // namespace tv::exec

// The block operands of clr, neg and swap (hooks of the statements on
// variables), text pointer after `block`.
namespace tv::exec {

void clr_block() {
  if (ema::at_element(tp)) {
    tp = uint16_t(tp + 2);
    ema::clr_block();
    return;
  }
  enter_block();
  Designator d = designator();
  Walk w(d);
  for (uint64_t i = 0; i < d.total; ++i, w.next()) wr16(w.addr(), 0);
  leave_block();
}

void neg_block() {
  if (ema::at_element(tp)) {
    tp = uint16_t(tp + 2);
    ema::neg_block();
    return;
  }
  enter_block();
  Designator d = designator();
  Walk w(d);
  for (uint64_t i = 0; i < d.total; ++i, w.next()) {
    if (w.kind() == Kind::Short) {
      uint16_t v = rd16(w.addr());
      if (v) wr16(w.addr(), uint16_t(v ^ kSign));
    } else {
      negate(w.addr());
    }
  }
  leave_block();
}

void swap_block() {
  if (ema::at_element(tp)) {
    tp = uint16_t(tp + 2);
    ema::swap_block();
    return;
  }
  enter_block();
  Designator d = designator();
  if (ds8(tp) != tok::Comma) raise(Err::Syntax);
  ++tp;
  if (ds8(tp) == tok::Block) ++tp;
  Designator s = designator();
  if (kind_of(d.tok) != kind_of(s.tok)) raise(Err::TypeMismatch);
  Walk wd(d), ws(s);
  uint64_t n = common(d, s);
  for (uint64_t i = 0; i < n; ++i, wd.next(), ws.next()) {
    uint32_t a = wd.addr(), b = ws.addr();
    if (a == b) continue;
    int words = 1;
    if (wd.kind() != Kind::Short) {
      int sa = size_of(a), sb = size_of(b);
      words = sa > sb ? sa : sb;
    }
    for (int k = 0; k < words; ++k) {
      uint32_t x = a + 2u * uint32_t(k), y = b + 2u * uint32_t(k);
      uint16_t t = rd16(x);
      wr16(x, rd16(y));
      wr16(y, t);
    }
  }
  check_counts(d, s);
  leave_block();
}

}  // namespace tv::exec
