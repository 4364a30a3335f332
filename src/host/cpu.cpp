// The 8086 that runs machine-code routines: libx86emu in real mode, with
// every memory access going to the simulated address space (wrapping at
// 1 MiB, ROM read-only), port accesses to the emulated port space, and
// software interrupts and faults to the caller's service hook.
#include <setjmp.h>
#include <signal.h>
#include <x86emu.h>

#include "host/host.h"
#include "host/machine.h"

namespace tv::host::cpu {

namespace {

// A repeated string instruction counts as one instruction however many
// elements it moves, so the instruction limit alone does not bound a run:
// the data accesses (memory reads and writes, port reads and writes) are
// counted too, the break hook is polled every kAccessPoll of them, and a
// run ends at the limit after kAccessesPerInstruction accesses per allowed
// instruction. Both leave the emulator in the middle of the instruction.
constexpr uint64_t kAccessPoll = 65536;
constexpr uint64_t kAccessesPerInstruction = 4;

// The emulator keeps the bytes of the instruction it decodes in a buffer of
// 32 bytes and does not bound it: a long run of prefixes would overrun it.
// An instruction longer than the 15 bytes later processors accept ends the
// routine as an invalid instruction before that can happen.
constexpr int kMaxInstructionBytes = 15;

struct RunState {
  End end = End::Returned;
  bool ended = false;
  ServiceHook service = nullptr;
  BreakHook stop = nullptr;
  uint64_t count = 0;
  uint64_t accesses = 0;
  uint64_t max_accesses = 0;
  int fetched = 0;  // bytes of the current instruction fetched so far
};
RunState g_run;

// The way out of the emulator from inside an instruction (see guarded_run).
enum Leave { kStayed = 0, kHostTrap, kAccessLimit, kAccessBreak, kTooLong };
sigjmp_buf g_leave;

void count_access() {
  if (++g_run.accesses > g_run.max_accesses) siglongjmp(g_leave, kAccessLimit);
  if (g_run.accesses % kAccessPoll == 0 && g_run.stop && g_run.stop()) siglongjmp(g_leave, kAccessBreak);
}

uint32_t read_bytes(uint32_t a, int n) {
  if (is_bios_tick_address(a) || is_bios_tick_address(a + uint32_t(n - 1))) bios_ticks();
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= uint32_t(rd8(a + uint32_t(i))) << (8 * i);
  return v;
}
void write_bytes(uint32_t a, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) bus_write8(a + uint32_t(i), uint8_t(v >> (8 * i)));
}

unsigned memio(x86emu_t*, u32 addr, u32* val, unsigned type) {
  unsigned size = type & 0xFF;
  int n = size == X86EMU_MEMIO_16 ? 2 : size == X86EMU_MEMIO_32 ? 4 : 1;
  if ((type & ~0xFFu) != X86EMU_MEMIO_X)
    count_access();
  else if ((g_run.fetched += n) > kMaxInstructionBytes)
    siglongjmp(g_leave, kTooLong);
  switch (type & ~0xFFu) {
    case X86EMU_MEMIO_R:
    case X86EMU_MEMIO_X: *val = read_bytes(addr, n); break;
    case X86EMU_MEMIO_W: write_bytes(addr, *val, n); break;
    case X86EMU_MEMIO_I: {
      uint32_t v = 0;
      for (int i = 0; i < n; ++i) v |= uint32_t(port_in(uint16_t(addr + u32(i)))) << (8 * i);
      *val = v;
      break;
    }
    case X86EMU_MEMIO_O:
      for (int i = 0; i < n; ++i) port_out(uint16_t(addr + u32(i)), uint8_t(*val >> (8 * i)));
      break;
    default: break;
  }
  return 0;
}

Regs get_regs(x86emu_t* e) {
  Regs r;
  r.ax = e->x86.R_AX;
  r.bx = e->x86.R_BX;
  r.cx = e->x86.R_CX;
  r.dx = e->x86.R_DX;
  r.si = e->x86.R_SI;
  r.di = e->x86.R_DI;
  r.bp = e->x86.R_BP;
  r.sp = e->x86.R_SP;
  r.cs = e->x86.R_CS;
  r.ip = e->x86.R_IP;
  r.ds = e->x86.R_DS;
  r.es = e->x86.R_ES;
  r.ss = e->x86.R_SS;
  r.flags = uint16_t(e->x86.R_FLG);
  return r;
}

void set_regs(x86emu_t* e, const Regs& r) {
  e->x86.R_EAX = r.ax;
  e->x86.R_EBX = r.bx;
  e->x86.R_ECX = r.cx;
  e->x86.R_EDX = r.dx;
  e->x86.R_ESI = r.si;
  e->x86.R_EDI = r.di;
  e->x86.R_EBP = r.bp;
  e->x86.R_ESP = r.sp;
  e->x86.R_EIP = r.ip;
  x86emu_set_seg_register(e, e->x86.R_CS_SEL, r.cs);
  x86emu_set_seg_register(e, e->x86.R_DS_SEL, r.ds);
  x86emu_set_seg_register(e, e->x86.R_ES_SEL, r.es);
  x86emu_set_seg_register(e, e->x86.R_SS_SEL, r.ss);
  x86emu_set_seg_register(e, e->x86.R_FS_SEL, 0);
  x86emu_set_seg_register(e, e->x86.R_GS_SEL, 0);
  e->x86.R_FLG = (e->x86.R_FLG & ~0xFFFFu) | r.flags | 0x0002;
}

void finish(x86emu_t* e, End end) {
  g_run.end = end;
  g_run.ended = true;
  x86emu_stop(e);
}

int intr(x86emu_t* e, u8 num, unsigned type) {
  if ((type & 0xFF) == INTR_TYPE_SOFT && g_run.service) {
    Regs r = get_regs(e);
    if (g_run.service(num, r)) {
      set_regs(e, r);
      if (g_run.accesses > g_run.max_accesses) {
        finish(e, End::Limit);
        return 1;
      }
      // A served interrupt may have waited (for a key): a break that came
      // meanwhile stops the routine here.
      if (g_run.stop && g_run.stop()) finish(e, End::Break);
      return 1;
    }
    finish(e, End::Interrupt);
    return 1;
  }
  finish(e, (type & 0xFF) == INTR_TYPE_SOFT ? End::Interrupt : End::BadOpcode);
  return 1;
}

// libx86emu computes aam and idiv with the host's division, which traps
// where the 8086 raises its divide error: aam with a zero divisor, and idiv
// of the one dividend (-2^31, or -2^63 with the operand-size prefix) whose
// every quotient overflows. Such an instruction is a processor fault before
// it runs. (The SIGFPE guard below does not work under the sanitizers,
// which keep that signal to themselves.)
bool divides_on_host_trap(x86emu_t* e) {
  uint32_t a = linear(uint16_t(e->x86.R_CS), uint16_t(e->x86.R_IP));
  bool wide = false;
  for (int i = 0; i < 15; ++i, ++a) {
    uint8_t b = rd8(a);
    switch (b) {
      case 0x66: wide = !wide; continue;
      case 0x26: case 0x2E: case 0x36: case 0x3E: case 0x64: case 0x65:
      case 0x67: case 0xF0: case 0xF2: case 0xF3: continue;
      case 0xD4: return rd8(a + 1) == 0;  // aam 0
      case 0xF7:
        if (((rd8(a + 1) >> 3) & 7) != 7) return false;  // not idiv
        if (wide) return e->x86.R_EDX == 0x80000000u && e->x86.R_EAX == 0;
        return uint16_t(e->x86.R_DX) == 0x8000 && uint16_t(e->x86.R_AX) == 0;
      default: return false;
    }
  }
  return false;
}

int code_check(x86emu_t* e) {
  g_run.fetched = 0;
  if (e->x86.R_CS == kRomSeg && e->x86.R_IP == kRomReturnOffset) {
    g_run.end = End::Returned;
    g_run.ended = true;
    return 1;
  }
  if (divides_on_host_trap(e)) {
    g_run.end = End::BadOpcode;
    g_run.ended = true;
    return 1;
  }
  return 0;
}

// libx86emu computes some instructions with the host's division (aam with
// a zero divisor, for one), which traps on the host where the 8086 would
// raise its divide error. While a routine runs, SIGFPE (synchronous, in
// this thread) leaves the emulator through the jump g_leave; the routine has
// then ended on a processor fault.
void on_fpe(int) { siglongjmp(g_leave, kHostTrap); }

// Runs one slice; how it left the emulator (kStayed: at the end of an
// instruction).
Leave guarded_run(x86emu_t* e) {
  if (int how = sigsetjmp(g_leave, 1)) return Leave(how);
  x86emu_run(e, X86EMU_RUN_MAX_INSTR | X86EMU_RUN_NO_CODE);
  return kStayed;
}

}  // namespace

void charge_accesses(uint64_t n) { g_run.accesses += n; }

namespace {

// One emulator, made on first use and reused by every call.
x86emu_t* emulator() {
  static x86emu_t* e = [] {
    x86emu_t* n = x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW);
    x86emu_set_memio_handler(n, memio);
    x86emu_set_intr_handler(n, intr);
    x86emu_set_code_handler(n, code_check);
    return n;
  }();
  return e;
}

}  // namespace

End run(Regs& r, uint64_t max_instructions, ServiceHook service, BreakHook stop) {
  x86emu_t* e = emulator();
  x86emu_reset(e);
  // The far call: the return address goes on the routine's stack.
  r.sp = uint16_t(r.sp - 2);
  write_bytes(linear(r.ss, r.sp), kRomSeg, 2);
  r.sp = uint16_t(r.sp - 2);
  write_bytes(linear(r.ss, r.sp), kRomReturnOffset, 2);
  set_regs(e, r);
  g_run = RunState{};
  g_run.service = service;
  g_run.stop = stop;
  g_run.max_accesses = max_instructions < UINT64_MAX / kAccessesPerInstruction
                           ? max_instructions * kAccessesPerInstruction
                           : UINT64_MAX;
  uint64_t start = e->x86.R_TSC;
  constexpr uint64_t kSlice = 65536;
  struct sigaction fpe{}, saved{};
  fpe.sa_handler = on_fpe;
  sigemptyset(&fpe.sa_mask);
  sigaction(SIGFPE, &fpe, &saved);
  for (;;) {
    uint64_t done = e->x86.R_TSC - start;
    if (done >= max_instructions) {
      g_run.end = End::Limit;
      break;
    }
    uint64_t slice = max_instructions - done < kSlice ? max_instructions - done : kSlice;
    e->max_instr = e->x86.R_TSC + slice;
    Leave how = guarded_run(e);
    if (how != kStayed) {
      g_run.end = how == kAccessLimit ? End::Limit : how == kAccessBreak ? End::Break : End::BadOpcode;
      break;
    }
    if (g_run.ended) break;
    if (e->x86.mode & _MODE_HALTED) {
      g_run.end = End::Halt;
      break;
    }
    if (stop && stop()) {
      g_run.end = End::Break;
      break;
    }
  }
  sigaction(SIGFPE, &saved, nullptr);
  g_run.count = e->x86.R_TSC - start;
  r = get_regs(e);
  return g_run.end;
}

uint64_t last_instruction_count() { return g_run.count; }

}  // namespace tv::host::cpu
