// The machine around the interpreter: the ROM, the I/O port space and the
// 8086 processor that runs machine-code routines, all over the simulated
// 1 MiB address space of core/machine.h.
#pragma once

#include <cstdint>
#include <string>

#include "core/machine.h"

namespace tv::host {

// ---------------------------------------------------------------------------
// ROM: linear 0xFF000 to 0xFFFFF (segment FF00h, offsets 0 to 0FFFh; the
// start-up peek segment). Writes by poke, out-of-range routine stores and
// the like are ignored there. Contents, set by init_rom:
//   FF000h  "TELVAR86 ROM BIOS" (17 bytes)
//   FF100h  F4h: the point a routine's far return reaches (see cpu::run)
//   FFFF0h  EA 5B E0 00 F0: the reset jump to F000:E05B
//   FFFF5h  "03/05/26": the BIOS date
//   FFFFEh  FCh: the model byte of an AT-class machine
//   every other byte FFh.
inline constexpr uint32_t kRomStart = 0xFF000;
inline constexpr uint16_t kRomSeg = 0xFF00;
inline constexpr uint16_t kRomReturnOffset = 0x0100;
void init_rom();
inline bool in_rom(uint32_t lin) { return (lin & kMemMask) >= kRomStart; }
// A byte store as the bus performs it: nothing happens in ROM.
inline void bus_write8(uint32_t lin, uint8_t v) {
  if (!in_rom(lin)) wr8(lin, v);
}

// Reads of the BIOS tick count (0040:006C to 0040:006F) refresh it first.
inline bool is_bios_tick_address(uint32_t lin) { return ((lin & kMemMask) - 0x46C) < 4; }

// ---------------------------------------------------------------------------
// I/O ports. Emulated: the timer (40h to 43h: counters 0 to 2 and the mode
// register, counters running at 1,193,182 Hz from the host clock), the
// system port 61h (bit 0 gate of counter 2, bit 1 speaker data: switching
// both on rings the terminal bell), the keyboard controller (60h: the scan
// code of the waiting or last key, 64h: status, bit 0 set while a key
// waits). Every other port reads 0FFh and ignores writes.
uint8_t port_in(uint16_t port);
void port_out(uint16_t port, uint8_t v);

// ---------------------------------------------------------------------------
// The 8086 in real mode (libx86emu), over the simulated memory with
// addresses wrapping at 1 MiB and the port space above.
namespace cpu {

struct Regs {
  uint16_t ax, bx, cx, dx, si, di, bp, sp;
  uint16_t cs, ip, ds, es, ss, flags;
};

enum class End {
  Returned,      // the far return reached the return point
  Limit,         // the instruction limit was reached
  Break,         // the break hook asked to stop
  Halt,          // hlt
  BadOpcode,     // an invalid opcode or another processor fault
  Interrupt,     // a software interrupt the service hook does not answer
};

// Answers the software interrupt n with the registers of the routine (which
// it may change); false when the interrupt is not served.
using ServiceHook = bool (*)(uint8_t n, Regs& r);
// Polled every 65,536 instructions, every 65,536 memory and port accesses
// and after every served interrupt: true stops the routine. The limit of run() ends it after
// max_instructions instructions or 4 times as many accesses.
using BreakHook = bool (*)();

// Runs from r.cs:r.ip with the registers r after pushing the far return
// address FF00:0100 on the stack, until the routine's far return reaches
// it or one of the other ends. r receives the final registers.
End run(Regs& r, uint64_t max_instructions, ServiceHook service, BreakHook stop);
// Instructions executed by the last run.
uint64_t last_instruction_count();
// Counts n memory accesses a service hook made on the routine's behalf (the
// bytes of a string it prints), so that the access limit bounds them too:
// a routine that calls such a service over and over ends at the limit.
void charge_accesses(uint64_t n);

}  // namespace cpu

// ---------------------------------------------------------------------------
// The DOS view of the host: the environment block (NAME=value entries in
// code page 932, each ending in a 0 byte, names in upper case, COMSPEC
// first, at most max bytes of entries) and the country code of the locale
// (81 for a Japanese locale, else 1).
std::string dos_environment(uint32_t max);
uint8_t country_code();

}  // namespace tv::host
