// Expanded-memory arrays: the array store in EMS memory, declarations,
// element access through the 64 KB window, and the block forms on
// expanded-memory designators.
//
// State (in the descriptor area at kSegEmaDesc): a directory of 16 entries
// of 8 bytes (base of element 0 in the store, 32 bits, high half 0xFFFF
// while undeclared; first bound r; second bound c, 0 for one dimension), the
// EMS handle (0 while EMS is not in use), the page frame segment, the
// element size in bytes, the store size (32 bits), the 64 KB block of the
// store shown in the frame (0xFFFF: none), and the mapping list handed to
// the driver.
#include "ema/ema.h"

#include <cstdio>
#include <cstring>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/vars.h"
#include "console/console.h"
#include "core/error.h"
#include "core/machine.h"
#include "core/tokens.h"
#include "host/ems.h"
#include "host/host.h"

namespace tv::ema {

using namespace tv::arith;

namespace {

constexpr int kArrays = 16;
constexpr uint32_t kDesc = uint32_t(kSegEmaDesc) << 4;
constexpr uint32_t kHandle = kDesc + 0x80, kFrame = kDesc + 0x82, kElemSize = kDesc + 0x84,
                   kStoreLo = kDesc + 0x86, kStoreHi = kDesc + 0x88, kWindow = kDesc + 0x8A,
                   kMapList = kDesc + 0x90;  // 4 pairs of words
constexpr uint16_t kNoWindow = 0xFFFF;
constexpr uint32_t kMaxBlocks = 2048;  // 64 KB blocks of the store

uint32_t dir(int k) { return kDesc + 8u * uint32_t(k); }
bool declared(int k) { return rd16(dir(k) + 2) != 0xFFFF; }
uint32_t base_of(int k) { return uint32_t(rd16(dir(k))) | uint32_t(rd16(dir(k) + 2)) << 16; }
uint16_t rows_of(int k) { return rd16(dir(k) + 4); }
uint16_t cols_of(int k) { return rd16(dir(k) + 6); }

uint16_t handle() { return rd16(kHandle); }
uint32_t elem_size() { return rd16(kElemSize); }
uint16_t elem_words() { return uint16_t(elem_size() / 2 - 1); }
uint32_t store_size() { return uint32_t(rd16(kStoreLo)) | uint32_t(rd16(kStoreHi)) << 16; }
void set_store_size(uint32_t s) {
  wr16(kStoreLo, uint16_t(s));
  wr16(kStoreHi, uint16_t(s >> 16));
}

// The element size for w words: the smallest power of two not below
// 2 (w + 1) bytes, halved above 1088.
uint16_t size_for_words(uint32_t w) {
  uint32_t need = 2 * (w + 1), s = 2;
  while (s < need) s <<= 1;
  if (s > 1088) s >>= 1;
  return uint16_t(s);
}

uint8_t call(host::ems::Regs& r) {
  host::ems::int67(r);
  return uint8_t(r.ax >> 8);
}

// A driver problem: its message, then the prompt without an error entry.
[[noreturn]] void driver_problem(const char* utf8) {
  console::screen_only();
  console::fresh_line();
  console::put_text(host::sj(utf8));
  console::new_line();
  throw ToPrompt{true};
}

void forget_arrays() {
  for (int k = 0; k < kArrays; ++k) {
    wr16(dir(k), 0);
    wr16(dir(k) + 2, 0xFFFF);
    wr16(dir(k) + 4, 0);
    wr16(dir(k) + 6, 0);
  }
  set_store_size(0);
  wr16(kWindow, kNoWindow);
}

// Resizes the allocation to n pages; false when the driver refuses.
bool resize_pages(uint32_t n) {
  if (n > 0xFFFF) return false;
  host::ems::Regs r;
  r.ax = 0x5100;
  r.dx = handle();
  r.bx = uint16_t(n);
  return call(r) == 0;
}

// A handle word the driver does not know (a memory image made in another
// session) counts as no handle.
bool handle_valid() {
  host::ems::Regs r;
  r.ax = 0x4C00;
  r.dx = handle();
  return call(r) == 0;
}

void use_ema() {
  if (handle() != 0 && handle_valid()) return;
  wr16(kHandle, 0);
  uint16_t seg = rd16(0x67 * 4 + 2);
  if (std::memcmp(g_mem + linear(seg, 10), "EMMXXXX0", 8) != 0) driver_problem("ＥＭＳドライバがありません。");
  host::ems::Regs r;
  r.ax = 0x4000;
  if (call(r) != 0) driver_problem("ＥＭＳドライバがありません。");
  r = {};
  r.ax = 0x4100;
  if (call(r) != 0) driver_problem("ＥＭＳドライバがありません。");
  uint16_t frame = r.bx;
  if (frame < 0xA000) driver_problem("ＥＭＳのアドレスは A000H 以上にしてください");
  r = {};
  r.ax = 0x4600;
  if (call(r) != 0 || uint8_t(r.ax) < 0x40) driver_problem("ＥＭＳドライバはv4.0以上が必要です。");
  r = {};
  r.ax = 0x4300;
  r.bx = 1;
  if (call(r) != 0) raise(Err::EmaFull);
  wr16(kHandle, r.dx);
  wr16(kFrame, frame);
  if (!resize_pages(0)) raise(Err::EmaFull);
  forget_arrays();
  wr16(kElemSize, size_for_words(g_set.word));
}

// The frame address of the store byte offset off, mapping its 64 KB block
// into the frame when another one is shown.
uint32_t frame_addr(uint32_t off) {
  uint16_t block = uint16_t(off >> 16);
  if (rd16(kWindow) != block) {
    for (int i = 0; i < 4; ++i) {
      wr16(kMapList + 4u * uint32_t(i), uint16_t(4u * block + uint32_t(i)));
      wr16(kMapList + 4u * uint32_t(i) + 2, uint16_t(i));
    }
    host::ems::Regs r;
    r.ax = 0x5000;
    r.cx = 4;
    r.dx = handle();
    r.ds = kSegEmaDesc;
    r.si = 0x90;
    wr16(kWindow, kNoWindow);
    if (call(r) != 0) raise(Err::EmaFull);
    wr16(kWindow, block);
  }
  return linear(rd16(kFrame), 0) + (off & 0xFFFF);
}

// Pushes the element at store offset off.
void push_element(uint32_t off) {
  uint32_t a = frame_addr(off);
  if (len_of(hdr(a)) > elem_words()) raise(Err::EmaFull);  // damaged through the frame
  copy_number(push(), a);
}

// Writes the Number at v into the element at off.
void write_element(uint32_t off, Addr v) {
  if (len_of(hdr(v)) > elem_words()) raise(Err::TooLarge);
  copy_number(frame_addr(off), v);
}

// A one-word non-negative integer popped from the stack, or the error e.
uint16_t pop_index(Err e) {
  Small s = pop_small();
  if (s.flag) raise(e);
  return s.value;
}

// The array number k of "k;" when it is written (tp at the first item):
// evaluates the first item and returns true with k when ";" follows;
// otherwise the item's value stays on the stack.
bool array_number(uint16_t& k) {
  eval();
  if (ds8(tp) != tok::Semicolon) return false;
  ++tp;
  k = pop_index(Err::BadParam);
  if (k >= kArrays) raise(Err::BadParam);
  return true;
}

int checked_array(uint16_t k) {
  if (k >= kArrays) raise(Err::BadParam);
  if (handle() == 0 || !declared(k)) raise(Err::Undefined);
  return k;
}

// The element `k; i [, j])` at tp (after `ema(`): its store offset; tp
// after the ")".
uint32_t element() {
  uint16_t k = 0;
  bool numbered = array_number(k);
  checked_array(k);  // before the indices are evaluated or looked at
  if (numbered) eval();
  uint16_t i = pop_index(Err::BadParam);
  bool has_j = false;
  uint16_t j = 0;
  if (ds8(tp) == tok::Comma) {
    ++tp;
    eval();
    j = pop_index(Err::BadParam);
    has_j = true;
  }
  if (ds8(tp) != tok::CloseParen) raise(Err::Syntax);
  ++tp;
  checked_array(k);  // again: an index expression may have run a routine
  uint16_t r = rows_of(k), c = cols_of(k);
  if (i > r || (has_j && (c == 0 || j > c))) raise(Err::BadParam);
  return base_of(k) + (uint32_t(i) * (uint32_t(c) + 1) + j) * elem_size();
}

// ---------------------------------------------------------------------------
// Designators and block forms.

struct Designator {
  uint32_t first = 0;  // store offset of the first element
  uint32_t rows = 1, per_row = 1;
  uint32_t skip = 0;  // bytes between the end of a row and the next row
  uint32_t total() const { return rows * per_row; }
};

struct Range {
  uint16_t start = 0, end = 0;
  bool whole = false;
};

// A range whose start may already be on the stack (pushed by array_number).
Range range(bool start_pushed) {
  Range g;
  if (!start_pushed && ds8(tp) == tok::Times) {
    ++tp;
    g.whole = true;
    return g;
  }
  if (!start_pushed) eval();
  g.start = pop_index(Err::BadSubscript);
  g.end = g.start;
  if (ds8(tp) == tok::Range) {
    ++tp;
    eval();
    g.end = pop_index(Err::BadSubscript);
  }
  return g;
}

// The designator at tp (after `ema(`); tp after its ")". The array is
// checked as soon as its number is known, each range against its bound as
// it is read, and the ")" last.
Designator designator() {
  uint16_t k = 0;
  bool pushed = false;
  if (ds8(tp) != tok::Times) pushed = !array_number(k);
  checked_array(k);
  auto check = [](Range& g, uint16_t bound) {
    if (g.whole) g.end = bound;
    if (g.end > bound || g.end < g.start) raise(Err::BadSubscript);
  };
  Range r1 = range(pushed);
  check(r1, rows_of(k));
  Range r2;
  bool has2 = false;
  if (ds8(tp) == tok::Comma) {
    ++tp;
    r2 = range(false);
    check(r2, cols_of(k));
    has2 = true;
  }
  if (ds8(tp) != tok::CloseParen) raise(Err::Syntax);
  ++tp;
  // Index expressions may have run a routine that changed the arrays.
  checked_array(k);
  uint16_t rb = rows_of(k), cb = cols_of(k);
  if (r1.end > rb || (has2 && r2.end > cb)) raise(Err::BadSubscript);
  Designator d;
  uint32_t es = elem_size();
  d.rows = uint32_t(r1.end - r1.start) + 1;
  d.per_row = uint32_t(r2.end - r2.start) + 1;
  d.first = base_of(k) + (uint32_t(r1.start) * (uint32_t(cb) + 1) + r2.start) * es;
  d.skip = (uint32_t(cb) + 1 - d.per_row) * es;
  return d;
}

// The element walk of a designator, row by row in storage order.
struct Walk {
  uint32_t off, per_row, skip, es, col = 0;
  explicit Walk(const Designator& d) : off(d.first), per_row(d.per_row), skip(d.skip), es(elem_size()) {}
  void next() {
    off += es;
    if (++col == per_row) {
      col = 0;
      off += skip;
    }
  }
};

// The designator after `block` when the next token is `ema(`; the syntax
// error for anything else.
Designator ema_designator() {
  if (!at_element(tp)) raise(Err::Syntax);
  tp = uint16_t(tp + 2);
  return designator();
}

void enter_block() {
  bool typed = !(tp >= kProgArea);
  if (g_block_active && !(typed && g_block_active == 2)) raise(Err::BlockNest);
  g_block_active = typed ? 2 : 1;
}
void leave_block() { g_block_active = 0; }

void same_counts(const Designator& d, const Designator& s) {
  if (d.total() != s.total()) raise(Err::BlockCount);
}

// Steps an integer element by one (inc, dec).
void step(uint32_t off, bool up) {
  push_element(off);
  if (type_of(hdr(top_addr())) != kInt) raise(Err::BadParam);
  set_small(push(), 1);
  if (up)
    op_add();
  else
    op_sub();
  write_element(off, top_addr());
  drop();
}

}  // namespace

bool arrays_declared() {
  if (handle() == 0) return false;
  for (int k = 0; k < kArrays; ++k)
    if (declared(k)) return true;
  return false;
}

void release() {
  if (handle() == 0) return;
  host::ems::Regs r;
  r.ax = 0x4500;
  r.dx = handle();
  call(r);
  wr16(kHandle, 0);
}

void stmt_useema() { use_ema(); }

void stmt_emaword() {
  use_ema();
  uint8_t t = ds8(tp);
  bool report = false;
  if (t == tok::Times) {
    ++tp;
    wr16(kElemSize, size_for_words(g_set.word));
  } else if (t != tok::CR && t != tok::Colon && t != tok::Else) {
    eval();
    Small s = pop_small();
    if (s.flag || s.value == 0 || s.value > kMaxWords) raise(Err::BadParam);
    wr16(kElemSize, size_for_words(s.value));
    report = true;
  }
  forget_arrays();
  resize_pages(0);
  if (report) {
    console::put_text(host::sj("ＥＭＡ配列の要素のワード数は "));
    char buf[8];
    std::snprintf(buf, sizeof buf, "%u", unsigned(elem_words()));
    console::put_text(buf);
    console::new_line();
  }
}

void declare() {
  use_ema();
  uint16_t k = 0;
  if (array_number(k)) eval();
  uint16_t r = pop_index(Err::BadParam), c = 0;
  if (ds8(tp) == tok::Comma) {
    ++tp;
    eval();
    c = pop_index(Err::BadParam);
  }
  if (ds8(tp) != tok::CloseParen) raise(Err::Syntax);
  ++tp;
  if (declared(k)) raise(Err::ArrayTwice);
  if (store_size() == 0) wr16(kWindow, kNoWindow);  // nothing mapped belongs to the store yet
  uint64_t n = (uint64_t(r) + 1) * (uint64_t(c) + 1);
  uint64_t base = store_size();
  uint64_t size = base + n * elem_size();
  if ((size >> 16) > kMaxBlocks) raise(Err::EmaFull);
  uint64_t pages = (size + host::ems::kPageBytes - 1) / host::ems::kPageBytes;
  pages = (pages + 3) & ~uint64_t(3);
  if (!resize_pages(uint32_t(pages))) raise(Err::EmaFull);
  wr16(dir(k), uint16_t(base));
  wr16(dir(k) + 2, uint16_t(base >> 16));
  wr16(dir(k) + 4, r);
  wr16(dir(k) + 6, c);
  set_store_size(uint32_t(size));
  uint32_t es = elem_size();
  for (uint64_t off = base; off < size; off += es) wr16(frame_addr(uint32_t(off)), 0);
}

void fn_ema() { push_element(element()); }

void stmt_ema_assign() {
  uint32_t off = element();
  eval_assigned_value([&] { push_element(off); });
  write_element(off, top_addr());
  drop();
}

void block_statement() {
  enter_block();
  Designator d = designator();
  uint8_t op = 0;
  uint8_t t = ds8(tp);
  if (t == tok::Equal) {
    ++tp;
  } else {
    switch (t) {
      case tok::Plus: case tok::Minus: case tok::Times: case tok::Divide:
      case tok::Mod: case tok::IntDiv: case tok::RatDiv:
        if (ds8(uint16_t(tp + 1)) != tok::Equal) raise(Err::Syntax);
        op = t;
        tp = uint16_t(tp + 2);
        break;
      default:
        raise(Err::Syntax);
    }
  }
  if (ds8(tp) == tok::Block) {
    ++tp;
    Designator s = ema_designator();
    same_counts(d, s);
    if (op) reserve_scratch(3);
    Walk wd(d), ws(s);
    for (uint32_t i = 0; i < d.total(); ++i, wd.next(), ws.next()) {
      if (op) push_element(wd.off);
      push_element(ws.off);
      if (op) apply_operator(op);
      write_element(wd.off, top_addr());
      drop();
    }
  } else {
    eval();
    Addr x = top_addr();
    Walk w(d);
    if (op == 0) {
      for (uint32_t i = 0; i < d.total(); ++i, w.next()) write_element(w.off, x);
    } else {
      reserve_scratch(3);
      for (uint32_t i = 0; i < d.total(); ++i, w.next()) {
        push_element(w.off);
        copy_number(push(), x);
        apply_operator(op);
        write_element(w.off, top_addr());
        drop();
      }
    }
    drop();
  }
  leave_block();
}

void clr_block() {
  enter_block();
  Designator d = designator();
  Walk w(d);
  for (uint32_t i = 0; i < d.total(); ++i, w.next()) wr16(frame_addr(w.off), 0);
  leave_block();
}

void neg_block() {
  enter_block();
  Designator d = designator();
  Walk w(d);
  for (uint32_t i = 0; i < d.total(); ++i, w.next()) {
    push_element(w.off);
    negate(top_addr());
    write_element(w.off, top_addr());
    drop();
  }
  leave_block();
}

void swap_block() {
  enter_block();
  Designator d = designator();
  if (ds8(tp) != tok::Comma) raise(Err::Syntax);
  ++tp;
  if (ds8(tp) == tok::Block) ++tp;
  Designator s = ema_designator();
  same_counts(d, s);
  Walk wd(d), ws(s);
  for (uint32_t i = 0; i < d.total(); ++i, wd.next(), ws.next()) {
    push_element(wd.off);
    push_element(ws.off);
    write_element(wd.off, top_addr());
    drop();
    write_element(ws.off, top_addr());
    drop();
  }
  leave_block();
}

void clr_element() { wr16(frame_addr(element()), 0); }

void inc_element(bool up) { step(element(), up); }

void neg_element() {
  uint32_t off = element();
  push_element(off);
  negate(top_addr());
  write_element(off, top_addr());
  drop();
}

void swap_elements() {
  uint32_t a = element();
  if (ds8(tp) != tok::Comma) raise(Err::Syntax);
  ++tp;
  if (!at_element(tp)) raise(Err::Syntax);
  tp = uint16_t(tp + 2);
  uint32_t b = element();
  push_element(a);
  push_element(b);
  write_element(a, top_addr());
  drop();
  write_element(b, top_addr());
  drop();
}

void store_element(Addr v) { write_element(element(), v); }

}  // namespace tv::ema
