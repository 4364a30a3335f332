// Machine-code routines: bload and call, and the software interrupts the
// routines may use.
//
// A routine runs on the emulated 8086 of host/machine.h. At entry CS:IP is
// the routine array's segment:0100h, DS = SS = the data segment, SP = FFE0h
// (the machine stack, 480 bytes free below), ES = the array's segment when
// the statement stored at least one argument (else the data segment), and
// the far return address on the stack leads back to the interpreter. Served
// interrupts:
//   INT 21h  AH=02h character output (DL), AH=09h string output (DS:DX up to
//            "$"), AH=2Ch time (CH hour, CL minute, DH second, DL
//            hundredths), AH=30h version (AL=6, AH=20: DOS 6.20; BX=CX=0)
//   INT 10h  AH=0Eh teletype output (AL)
//   INT 16h  AH=00h/10h read a key (AX), AH=01h/11h key status (ZF set when
//            none waits, else AX the key), AH=02h shift flags (AL)
//   INT 1Ah  AH=00h tick count (CX:DX, AL=0)
// Any other interrupt, a halt, an invalid opcode or another processor fault
// ends the routine with "できません"; so does the instruction limit of
// 100,000,000 instructions (or 400,000,000 memory and port accesses, which
// bounds loops of repeated string instructions). The break key stops the routine; the program
// then stops at the next statement as for any break.
#include <string>

#include "arith/arith.h"
#include "arith/vars.h"
#include "console/console.h"
#include "core/error.h"
#include "core/machine.h"
#include "core/tokens.h"
#include "funcs/dispatch.h"
#include "funcs/machine.h"
#include "host/dos.h"
#include "host/host.h"
#include "host/machine.h"

namespace tv::funcs {


uint64_t g_routine_instruction_limit = kRoutineInstructionLimit;

namespace {

BloadNameHook g_name_hook = nullptr;

// Offsets in the routine array's segment.
constexpr uint16_t kParamBlock = 0x40;
constexpr uint16_t kArgTable = 0x80;
constexpr uint16_t kImage = 0x100;
constexpr uint16_t kRoutineSp = 0xFFE0;

// The short array whose token is at tp: its block's paragraph (tp after the
// token, inside its parentheses). The syntax error for another token,
// "未定義変数、配列を参照しました" when it is not dimensioned.
uint16_t routine_array() {
  if (ds8(tp) != tok::VarShortArr) raise(Err::Syntax);
  uint16_t ref = arith::var_ref(tp);
  tp = arith::after_var_token(tp);
  uint16_t para = arith::var_value(ref);
  if (para == 0) raise(Err::Undefined);
  return para;
}

void put_word(uint16_t seg, uint16_t off, uint16_t v) {
  host::bus_write8(linear(seg, off), uint8_t(v));
  host::bus_write8(linear(seg, uint16_t(off + 1)), uint8_t(v >> 8));
}

// The argument list inside the array's parentheses: fills the argument
// pointer table; returns true when at least one address was stored.
bool argument_list(uint16_t seg) {
  uint16_t slot = 0;
  bool stored = false;
  for (;;) {
    uint8_t t = ds8(tp);
    if (t == tok::CloseParen) {
      ++tp;
      return stored;
    }
    if (t == tok::CR || t == tok::Colon) return stored;
    if (t == tok::Comma) {
      ++tp;
      ++slot;
      continue;
    }
    if (!arith::is_var_token(t)) raise(Err::Syntax);
    FarAddr f = variable_address();
    uint16_t at = uint16_t(kArgTable + 4 * slot);
    put_word(seg, at, f.off);
    put_word(seg, uint16_t(at + 2), f.seg);
    stored = true;
    ++slot;
    t = ds8(tp);
    if (t == tok::CloseParen) {
      ++tp;
      return stored;
    }
    if (t != tok::Comma) raise(Err::Syntax);
    ++tp;
  }
}

// Room for the routine: from the upper bound of the first dimension.
uint32_t room_of(uint16_t para) {
  uint16_t b = rd16(arith::para_lin(para) + 4);
  return b < 0x7F00 ? 2u * b + 32 : 0xFE00u;
}

// Closes the file and raises e.
[[noreturn]] void close_and_raise(uint16_t handle, Err e) {
  host::dos::close(handle);
  raise(e);
}

// ---------------------------------------------------------------------------
// Interrupt services.

void set_zf(host::cpu::Regs& r, bool on) { r.flags = uint16_t(on ? r.flags | 0x40 : r.flags & ~0x40); }

bool dos_service(host::cpu::Regs& r) {
  switch (r.ax >> 8) {
    case 0x02: console::put_char(uint8_t(r.dx)); return true;
    case 0x09:
      for (uint32_t i = 0; i < 0x10000; ++i) {
        uint8_t c = rd8(linear(r.ds, uint16_t(r.dx + i)));
        host::cpu::charge_accesses(1);
        if (c == '$') break;
        console::put_char(c);
      }
      r.ax = uint16_t((r.ax & 0xFF00) | '$');
      return true;
    case 0x2C: {
      host::DateTime d = host::now();
      r.cx = uint16_t(d.hour << 8 | d.minute);
      r.dx = uint16_t(d.second << 8 | d.hundredths);
      r.ax &= 0xFF00;
      return true;
    }
    case 0x30:
      r.ax = 0x1406;
      r.bx = 0;
      r.cx = 0;
      return true;
    default: return false;
  }
}

bool keyboard_service(host::cpu::Regs& r) {
  switch (r.ax >> 8) {
    case 0x00:
    case 0x10: r.ax = uint16_t(host::bios_key_take()); return true;
    case 0x01:
    case 0x11: {
      int k = host::bios_key_peek();
      set_zf(r, k < 0);
      if (k >= 0) r.ax = uint16_t(k);
      return true;
    }
    case 0x02: r.ax = uint16_t((r.ax & 0xFF00) | rd8(bios_lin(kBiosKbFlags1))); return true;
    default: return false;
  }
}

bool service(uint8_t n, host::cpu::Regs& r) {
  switch (n) {
    case 0x21: return dos_service(r);
    case 0x10:
      if ((r.ax >> 8) != 0x0E) return false;
      console::put_char(uint8_t(r.ax));
      return true;
    case 0x16: return keyboard_service(r);
    case 0x1A: {
      if ((r.ax >> 8) != 0x00) return false;
      uint32_t t = host::bios_ticks();
      r.cx = uint16_t(t >> 16);
      r.dx = uint16_t(t);
      r.ax &= 0xFF00;
      return true;
    }
    default: return false;
  }
}

bool break_pending() { return console::g_hooks.break_requested(); }

}  // namespace

void set_bload_name_hook(BloadNameHook h) { g_name_hook = h; }

void stmt_bload() {
  std::string name = g_name_hook ? g_name_hook() : std::string();
  if (name.empty()) raise(Err::CannotOpen);
  uint16_t handle;
  if (host::dos::open(name, host::dos::kRead, handle) != host::dos::kOk) raise(Err::CannotOpen);
  if (ds8(tp) != tok::Comma) close_and_raise(handle, Err::Syntax);
  ++tp;
  if (ds8(tp) != tok::VarShortArr) close_and_raise(handle, Err::Syntax);
  uint16_t ref = arith::var_ref(tp);
  tp = arith::after_var_token(tp);
  uint16_t seg = arith::var_value(ref);
  if (seg == 0) close_and_raise(handle, Err::Undefined);
  uint32_t room = room_of(seg);
  if (room <= 256) close_and_raise(handle, Err::ArrayTooSmall);
  uint32_t max = room - 256, done = 0;
  int rc = host::dos::read(handle, linear(seg, kImage), max, done);
  host::dos::close(handle);
  if (rc != host::dos::kOk) raise(Err::Disk);
  if (done == max) raise(Err::ArrayTooSmall);
  put_word(seg, kParamBlock, uint16_t(2 * arith::g_set.word_plus1));
  put_word(seg, kParamBlock + 2, kEntryBytes);
  put_word(seg, kParamBlock + 4, kCalcTopWord);
  put_word(seg, kParamBlock + 6, arith::g_set.point);
  put_word(seg, kParamBlock + 8, kSegConsts);
  argument_list(seg);
}

void stmt_call() {
  uint16_t seg = routine_array();
  if (rd16(linear(seg, kParamBlock)) / 2 != arith::g_set.word_plus1) raise(Err::NoRoutine);
  bool stored = argument_list(seg);
  uint16_t saved_tp = tp;
  host::cpu::Regs r{};
  r.cs = seg;
  r.ip = kImage;
  r.ds = r.ss = kSegData;
  r.es = stored ? seg : kSegData;
  r.sp = kRoutineSp;
  r.flags = 0x0202;
  ds16(kCalcTopWord, arith::g_top);
  host::cpu::End end = host::cpu::run(r, g_routine_instruction_limit, service, break_pending);
  tp = saved_tp;
  // A routine may push or pop calculation-stack entries through the top
  // word; a value that names no entry is not taken.
  uint16_t top = ds16(kCalcTopWord);
  if (top <= kRemSlot && (kRemSlot - top) % kEntryBytes == 0 && top >= arith::stack_lower_limit())
    arith::g_top = top;
  switch (end) {
    case host::cpu::End::Returned:
    case host::cpu::End::Break: return;  // a break stops the program at the next statement
    default: raise(Err::Cannot);
  }
}

}  // namespace tv::funcs
