// find( and the lists and{ and or{.
#include "arith/eval.h"
#include "arith/kernels.h"
#include "arith/poly.h"
#include "arith/vars.h"
#include "funcs/dispatch.h"
#include "core/tokens.h"
#include "core/error.h"
#include "text/text.h"
#include "core/token_kinds.h"

namespace tv::funcs {

namespace {

using arith::Addr;

constexpr int16_t kNotFound = -32767;

// Signed short values as an array holds them (sign and magnitude).
int short_value(uint16_t w) { return (w & 0x8000) ? -int(w & 0x7FFF) : int(w); }

// Numbers of an array compared by value: integers and reals by the kernel
// comparison; other values by their words.
int compare_numbers(Addr a, Addr b) {
  uint16_t ha = arith::hdr(a), hb = arith::hdr(b);
  if (arith::is_int_or_real(ha) && arith::is_int_or_real(hb)) {
    int c = arith::k_cmp(a, b);
    return c == arith::kEqual ? 0 : c == arith::kGreater ? 1 : -1;
  }
  int n = arith::size_of(a) < arith::size_of(b) ? arith::size_of(a) : arith::size_of(b);
  for (int i = 0; i < n; ++i) {
    uint16_t x = rd16(a + 2 * uint32_t(i)), y = rd16(b + 2 * uint32_t(i));
    if (x != y) return x < y ? -1 : 1;
  }
  return arith::size_of(a) - arith::size_of(b);
}

void push_result(int v) {
  arith::set_small(arith::push(), v);
}

}  // namespace

// find(x, a(i), n): the offset from a(i) of the first element equal to x in
// a sorted range of n elements, or -32767.
void fn_find() {
  arith::eval();
  if (ds8(tp) != tok::Comma) raise(Err::Syntax);
  ++tp;
  uint8_t t = ds8(tp);
  if (!arith::is_array_token(t)) raise(Err::Syntax);
  arith::Place el = arith::variable_place();
  if (ds8(tp) != tok::Comma) raise(Err::Syntax);
  ++tp;
  arith::eval_paren();
  arith::Small s = arith::small_int(arith::top_addr());
  arith::drop();
  if (s.flag || s.value >= 32768) raise(Err::BadParam);
  uint32_t n = s.value;
  uint32_t eb = arith::element_bytes(t);
  if (el.addr + n * eb > arith::para_lin(arith::g_vs.array_end)) raise(Err::BadParam);
  Addr x = arith::top_addr();
  int result = kNotFound;
  if (n > 0) {
    auto cmp_at = [&](uint32_t i) -> int {  // element i against x
      Addr e = el.addr + i * eb;
      if (el.kind == arith::Kind::Short) {
        uint16_t hx = arith::hdr(x);
        int xv = hx == 0 ? 0 : short_value(uint16_t(rd16(x + 2) | (hx & 0x8000)));
        int ev = short_value(rd16(e));
        return ev < xv ? -1 : ev > xv ? 1 : 0;
      }
      return compare_numbers(e, x);
    };
    bool usable = true;
    if (el.kind == arith::Kind::Short) {
      uint16_t hx = arith::hdr(x);
      usable = hx == 0 || (arith::type_of(hx) == arith::kInt && arith::len_of(hx) == 1 && rd16(x + 2) < 32768);
    }
    if (usable) {
      // The direction from the two ends of the range; then the first
      // element not on the near side of x.
      bool ascending;
      if (el.kind == arith::Kind::Short)
        ascending = short_value(rd16(el.addr)) <= short_value(rd16(el.addr + (n - 1) * eb));
      else
        ascending = compare_numbers(el.addr, el.addr + (n - 1) * eb) <= 0;
      uint32_t lo = 0, hi = n;
      while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        int c = cmp_at(mid);
        bool before = ascending ? c < 0 : c > 0;
        if (before)
          lo = mid + 1;
        else
          hi = mid;
      }
      if (lo < n && cmp_at(lo) == 0) result = int(lo);
    }
  }
  arith::drop();
  push_result(result);
}

namespace {

// After a "," that ends a line, the list goes on on the next line, which
// must begin with ':'.
uint16_t continue_list(uint16_t p) {
  if (ds8(p) != tok::CR) return p;
  uint16_t rec = uint16_t(p + 1);
  if (ds16(rec) == 0 || ds8(uint16_t(rec + 5)) != tok::Colon) raise(Err::Syntax);
  return uint16_t(rec + 6);
}

// The position behind the "}" that closes the list from p on, counting
// nested and{ and or{.
uint16_t list_end(uint16_t p) {
  int depth = 0;
  for (;;) {
    uint8_t b = ds8(p);
    if (b == tok::CR) {
      if (ds8(uint16_t(p - 1)) != tok::Comma) raise(Err::Syntax);
      p = continue_list(p);
      continue;
    }
    if (b == tok::CloseBrace) {
      if (depth == 0) return uint16_t(p + 1);
      --depth;
    }
    if (b == tok::PrefixC && prefix_has_cache(ds8(uint16_t(p + 1)))) ++depth;
    p = text::skip_token(b, uint16_t(p + 1));
  }
}

}  // namespace

// and{ e1, e2, ... } and or{ ... }: tp after the token's code, at its slot.
// The expressions are evaluated in order up to the deciding one; the value
// is that expression's truth. The rest of the list is skipped through the
// position kept in the slot.
void logical_list(bool is_and) {
  uint16_t slot = tp;
  tp = uint16_t(tp + 2);
  for (;;) {
    arith::eval();
    bool nonzero = arith::hdr(arith::top_addr()) != 0;
    arith::drop();
    uint8_t t = ds8(tp);
    if (t == tok::CloseBrace) {
      ++tp;
      push_result(nonzero ? 1 : 0);
      return;
    }
    if (t != tok::Comma) raise(Err::Syntax);
    if (nonzero != is_and) {
      uint16_t end = ds16(slot);
      if (end == 0) {
        end = list_end(tp);
        ds16(slot, end);
        if (slot >= kProgArea) text::g_prog.caches_filled = true;
      }
      tp = end;
      push_result(nonzero ? 1 : 0);
      return;
    }
    ++tp;
    tp = continue_list(tp);
  }
}

void fn_and_list() { logical_list(true); }
void fn_or_list() { logical_list(false); }

}  // namespace tv::funcs
