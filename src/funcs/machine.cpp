// Clock, environment and memory access: the functions, `clr time`, and the
// statements defseg, poke, pokew, pokes and out.
#include "funcs/machine.h"

#include <string>

#include "arith/arith.h"
#include "arith/vars.h"
#include "core/error.h"
#include "core/machine.h"
#include "core/tokens.h"
#include "funcs/dispatch.h"
#include "host/dos.h"
#include "host/host.h"
#include "host/machine.h"

namespace tv::funcs {

using arith::Addr;

namespace {

constexpr uint16_t kSystemValue = 0x0710;

uint16_t peek_seg() { return ds16(kPeekSegWord); }
uint32_t peek_lin(uint16_t off) { return linear(peek_seg(), off); }
// A byte read by peek: the BIOS tick count is brought up to date first.
uint8_t peek_byte(uint16_t off) {
  uint32_t a = peek_lin(off);
  if (host::is_bios_tick_address(a)) host::bios_ticks();
  return rd8(a);
}

void push_bytes(const std::string& s) {
  arith::push();
  set_result_string(reinterpret_cast<const uint8_t*>(s.data()), uint32_t(s.size()));
}

void push_u32(uint32_t v) { arith::set_u32(arith::push(), v); }

// Two characters, a leading space below 10; zero-filled two digits.
std::string two_spaced(int v) { return (v < 10 ? " " : "") + std::to_string(v); }
std::string two_zero(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The popped top value as a small integer; flag set: the error e.
uint16_t pop_small_or(Err e) {
  arith::Small s = arith::pop_small();
  if (s.flag) raise(e);
  return s.value;
}

}  // namespace

void machine_init() {
  host::init_rom();
  ds16(kSystemWord, kSystemValue);
  ds16(kPeekSegWord, kDefaultPeekSeg);
  for (uint16_t i = 0; i < 10; ++i) ds8(uint16_t(kTimeRefTicks + i), 0);
}

// ---------------------------------------------------------------------------
// Clock.

}  // namespace tv::funcs

namespace tv::funcs {

// clr time: the reference falls on a tick boundary: wait for the tick count
// to change, then record it, the time of day and the day of the week.
void clr_time() {
  uint32_t t = host::wait_next_tick();
  host::DateTime d = host::now();
  ds16(kTimeRefTicks, uint16_t(t));
  ds16(uint16_t(kTimeRefTicks + 2), uint16_t(t >> 16));
  ds8(kTimeRefTime, uint8_t(d.hour));
  ds8(uint16_t(kTimeRefTime + 1), uint8_t(d.minute));
  ds8(uint16_t(kTimeRefTime + 2), uint8_t(d.second));
  ds8(uint16_t(kTimeRefTime + 3), uint8_t(d.hundredths));
  ds8(kTimeRefWeekday, uint8_t(d.weekday));
}

}  // namespace tv::funcs

namespace tv::funcs {

void advance_time_reference(uint64_t ms) {
  // Ticks, and the time of day with the day of the week, move forward
  // together; the tick count wraps at midnight.
  uint32_t ticks = uint32_t(ds16(kTimeRefTicks)) | uint32_t(ds16(uint16_t(kTimeRefTicks + 2))) << 16;
  uint64_t t = (uint64_t(ticks) + ms * 512 / 28125) % host::kTicksPerDay;
  ds16(kTimeRefTicks, uint16_t(t));
  ds16(uint16_t(kTimeRefTicks + 2), uint16_t(t >> 16));
  uint64_t cs = ((((uint64_t(ds8(kTimeRefWeekday)) * 24 + ds8(kTimeRefTime)) * 60 +
                   ds8(uint16_t(kTimeRefTime + 1))) * 60 + ds8(uint16_t(kTimeRefTime + 2))) * 100 +
                 ds8(uint16_t(kTimeRefTime + 3)) + ms / 10) % (7ull * 8640000);
  ds8(uint16_t(kTimeRefTime + 3), uint8_t(cs % 100));
  ds8(uint16_t(kTimeRefTime + 2), uint8_t(cs / 100 % 60));
  ds8(uint16_t(kTimeRefTime + 1), uint8_t(cs / 6000 % 60));
  ds8(kTimeRefTime, uint8_t(cs / 360000 % 24));
  ds8(kTimeRefWeekday, uint8_t(cs / 8640000));
}

void fn_date_text() {
  // The DOS time of day is set from the battery clock first; both come
  // from the one host clock here, so the date and time are read directly.
  host::DateTime d = host::battery_clock();
  std::string s = " " + std::to_string(d.year) + "/" + two_spaced(d.month) + "/" + two_spaced(d.day) +
                  "/ " + two_spaced(d.hour) + ":" + two_zero(d.minute) + ":" + two_zero(d.second);
  push_bytes(s);
}

void fn_time_text() {
  host::DateTime d = host::now();
  int hs = d.hundredths - ds8(uint16_t(kTimeRefTime + 3));
  int s = d.second - ds8(uint16_t(kTimeRefTime + 2));
  int m = d.minute - ds8(uint16_t(kTimeRefTime + 1));
  int h = d.hour - ds8(kTimeRefTime);
  int w = d.weekday - ds8(kTimeRefWeekday);
  if (hs < 0) hs += 100, --s;
  if (s < 0) s += 60, --m;
  if (m < 0) m += 60, --h;
  if (h < 0) h += 24, --w;
  if (w < 0) w += 7;
  int hours = w * 24 + h;
  std::string out = " ";
  out += hours < 100 ? two_spaced(hours) : "1" + two_zero(hours - 100);
  out += ":" + two_zero(m) + ":" + two_zero(s);
  push_bytes(out);
}

void fn_time1000() {
  uint32_t us_in_tick = 0;
  uint32_t now = host::bios_ticks(&us_in_tick);
  uint32_t ref = uint32_t(ds16(kTimeRefTicks)) | uint32_t(ds16(uint16_t(kTimeRefTicks + 2))) << 16;
  uint32_t t = now - ref;
  if (int32_t(t) < 0) t += host::kTicksPerDay;
  // Within the tick, the host clock gives the milliseconds directly.
  push_u32(uint32_t(uint64_t(t) * 28125 / 512) + us_in_tick / 1000);
}

// ---------------------------------------------------------------------------
// Environment and system.

void fn_dir_text() {
  uint8_t drive = host::dos::current_drive();
  std::string dir;
  host::dos::current_directory(drive, dir);
  std::string s(1, char('A' + drive));
  s += ":\\";
  s += dir;
  push_bytes(s);
}

void fn_version() { push_bytes(host::sj("TELVAR86v8.8c DOS/V用")); }

void fn_getenv() {
  arg_last();
  Addr a = arith::top_addr();
  uint16_t h = arith::hdr(a);
  if (arith::type_of(h) != arith::kString) raise(Err::BadParam);
  uint32_t n = arith::string_bytes(h);
  std::string name;
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t c = rd8(a + 2 + i);
    if (c >= 'a' && c <= 'z') c = uint8_t(c - 32);
    name += char(c);
  }
  if (!name.empty() && name.back() != '=') name += '=';
  if (name.find('=') != name.size() - 1 && !name.empty()) raise(Err::BadParam);
  // The block of the program segment prefix's environment segment, at most
  // one segment long.
  uint16_t env = rd16(linear(kSegPsp, 0x2C));
  std::string out;
  uint32_t off = 0;
  while (off < 0x10000) {
    std::string entry;
    while (off < 0x10000) {
      uint8_t c = rd8(linear(env, uint16_t(off++)));
      if (c == 0) break;
      entry += char(c);
    }
    if (entry.empty()) break;  // the end mark
    if (name.empty()) {
      out += entry;
      out += '\0';
      if (out.size() >= uint32_t(arith::kMaxStringBytes)) break;
    } else if (entry.compare(0, name.size(), name) == 0) {
      out = entry.substr(name.size());
      break;
    }
  }
  if (out.size() > uint32_t(arith::kMaxStringBytes)) out.resize(arith::kMaxStringBytes);
  set_result_string(reinterpret_cast<const uint8_t*>(out.data()), uint32_t(out.size()));
}

void fn_sys() {
  uint16_t n = small_arg_last();
  uint16_t w = ds16(kSystemWord);
  switch (n) {
    case 0: push_small(host::country_code()); return;
    case 1: push_small(w >> 8); return;
    case 2: push_small(w & 0xFF); return;
    default: raise(Err::BadParam);
  }
}

// ---------------------------------------------------------------------------
// Memory and ports.

void fn_peek() { push_small(peek_byte(small_arg_last())); }

void fn_peekw() {
  uint16_t a = small_arg_last();
  push_small(peek_byte(a) | peek_byte(uint16_t(a + 1)) << 8);
}

void fn_peeks() {
  uint16_t a = small_arg();
  expect_comma();
  arg_last();
  uint16_t n = pop_small_or(Err::Syntax);
  if (n > arith::kMaxStringBytes) raise(Err::BadParam);
  uint8_t buf[arith::kMaxStringBytes];
  for (uint16_t i = 0; i < n; ++i) buf[i] = peek_byte(uint16_t(a + i));
  arith::push();
  set_result_string(buf, n);
}

void fn_inp() { push_small(host::port_in(small_arg_last())); }

FarAddr variable_address() {
  uint16_t pos = tp;
  uint8_t tok = ds8(pos);
  if (!arith::is_var_token(tok)) raise(Err::BadParam);
  arith::Place p = arith::variable_place();
  switch (tok) {
    case tok::VarShort: return {kSegTables, uint16_t(p.addr - (uint32_t(kSegTables) << 4))};
    case tok::VarLong:
    case tok::VarExtra: return {uint16_t(p.addr >> 4), 0};
    default: {
      // An element: the array block's paragraph and the element's offset in
      // the block while the whole element lies in that segment; beyond, the
      // element's own paragraph and its offset (below 16) in it.
      uint16_t para = arith::var_value(arith::var_ref(pos));
      uint32_t off = p.addr - arith::para_lin(para);
      if (off + arith::element_bytes(tok) <= 0x10000) return {para, uint16_t(off)};
      return {uint16_t(p.addr >> 4), uint16_t(p.addr & 15)};
    }
  }
}

void fn_varptr() {
  FarAddr f = variable_address();
  if (ds8(tp) != tok::CloseParen) raise(Err::Syntax);
  ++tp;
  push_u32(uint32_t(f.seg) << 16 | f.off);
}

void stmt_defseg() {
  if (ds8(tp) != tok::Equal) raise(Err::Syntax);
  ++tp;
  ds16(kPeekSegWord, small_arg());
}

void stmt_poke() {
  uint16_t a = small_arg();
  expect_comma();
  arg();
  uint16_t b = pop_small_or(Err::BadParam);
  if (b > 255) raise(Err::BadParam);
  host::bus_write8(peek_lin(a), uint8_t(b));
}

void stmt_pokew() {
  uint16_t a = small_arg();
  expect_comma();
  uint16_t w = small_arg();
  host::bus_write8(peek_lin(a), uint8_t(w));
  host::bus_write8(peek_lin(uint16_t(a + 1)), uint8_t(w >> 8));
}

void stmt_pokes() {
  uint16_t a = small_arg();
  expect_comma();
  arg();
  Addr s = pop_arg();
  uint16_t h = arith::hdr(s);
  if (arith::type_of(h) != arith::kString) raise(Err::Syntax);
  uint32_t n = arith::string_bytes(h);
  for (uint32_t i = 0; i < n; ++i) host::bus_write8(peek_lin(uint16_t(a + i)), rd8(s + 2 + i));
}

void stmt_out() {
  uint16_t p = small_arg();
  if (ds8(tp) != tok::Comma) raise(Err::BadParam);
  ++tp;
  uint16_t b = small_arg();
  host::port_out(p, uint8_t(b));
}

}  // namespace tv::funcs
