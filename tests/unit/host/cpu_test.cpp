// The 8086 of machine-code routines: registers in and out, the far return,
// the ends (limit, halt, bad opcode, unserved interrupt, break), addresses
// wrapping at 1 MiB, the read-only ROM, the port space.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/machine.h"
#include "host/machine.h"

namespace cpu = tv::host::cpu;
using tv::g_mem;

namespace {

constexpr uint16_t kCode = 0x3000;  // routine segment
constexpr uint16_t kStack = 0x4000;

class CpuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(g_mem, 0, sizeof g_mem);
    tv::host::init_rom();
  }
  cpu::Regs regs() {
    cpu::Regs r{};
    r.cs = kCode;
    r.ip = 0x100;
    r.ds = r.es = r.ss = kStack;
    r.sp = 0xFFE0;
    r.flags = 0x0202;
    return r;
  }
  cpu::End run(std::vector<uint8_t> code, cpu::Regs& r, uint64_t limit = 1000000,
               cpu::ServiceHook s = nullptr, cpu::BreakHook b = nullptr) {
    std::memcpy(g_mem + tv::linear(kCode, 0x100), code.data(), code.size());
    return cpu::run(r, limit, s, b);
  }
};

TEST_F(CpuTest, FarReturnEndsTheRoutineWithItsRegisters) {
  cpu::Regs r = regs();
  // mov ax, 1234h ; mov bx, ax ; inc bx ; retf
  EXPECT_EQ(run({0xB8, 0x34, 0x12, 0x89, 0xC3, 0x43, 0xCB}, r), cpu::End::Returned);
  EXPECT_EQ(r.ax, 0x1234);
  EXPECT_EQ(r.bx, 0x1235);
  EXPECT_EQ(r.sp, 0xFFE0);  // the return address was popped
  EXPECT_EQ(r.cs, tv::host::kRomSeg);
  EXPECT_EQ(cpu::last_instruction_count(), 4u);
}

TEST_F(CpuTest, AddressesWrapAtOneMebibyte) {
  cpu::Regs r = regs();
  // mov ax, 0FFFFh ; mov es, ax ; mov byte es:[0010h], 5Ah ; mov word es:[000Fh], 0A1B2h ; retf
  auto end = run({0xB8, 0xFF, 0xFF, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x10, 0x00, 0x5A, 0x26, 0xC7, 0x06, 0x0F,
                  0x00, 0xB2, 0xA1, 0xCB},
                 r);
  EXPECT_EQ(end, cpu::End::Returned);
  EXPECT_EQ(g_mem[0], 0xA1);  // FFFF:0010 is linear 0
  EXPECT_EQ(g_mem[0xFFFFF], 0xFF);  // the low byte fell in the ROM
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(g_mem[tv::kMemBytes + i], 0) << i;
}

TEST_F(CpuTest, TheRomIsReadOnly) {
  cpu::Regs r = regs();
  uint8_t before = g_mem[tv::host::kRomStart];
  // mov ax, 0FF00h ; mov ds, ax ; mov byte [0], 0 ; mov al, [1] ; retf
  EXPECT_EQ(run({0xB8, 0x00, 0xFF, 0x8E, 0xD8, 0xC6, 0x06, 0x00, 0x00, 0x00, 0xA0, 0x01, 0x00, 0xCB}, r),
            cpu::End::Returned);
  EXPECT_EQ(g_mem[tv::host::kRomStart], before);
  EXPECT_EQ(r.ax & 0xFF, 'E');  // "TELVAR86 ROM BIOS"
  EXPECT_EQ(g_mem[0xFFFFE], 0xFC);
}

TEST_F(CpuTest, ThirtyTwoBitOffsetsStayInsideTheAddressSpace) {
  cpu::Regs r = regs();
  // mov edi, 7FFFFFF0h ; mov byte [edi], 1 ; retf
  auto end = run({0x66, 0xBF, 0xF0, 0xFF, 0xFF, 0x7F, 0x67, 0xC6, 0x07, 0x01, 0xCB}, r);
  EXPECT_TRUE(end == cpu::End::Returned || end == cpu::End::BadOpcode);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(g_mem[tv::kMemBytes + i], 0) << i;
}

TEST_F(CpuTest, TheEnds) {
  struct Case {
    std::vector<uint8_t> code;
    cpu::End end;
  } cases[] = {
      {{0xEB, 0xFE}, cpu::End::Limit},            // jmp $
      {{0xF4}, cpu::End::Halt},                   // hlt
      {{0x0F, 0xFF}, cpu::End::BadOpcode},        // no such instruction
      {{0xCD, 0x13, 0xCB}, cpu::End::Interrupt},  // int 13h, not served
  };
  for (auto& c : cases) {
    cpu::Regs r = regs();
    EXPECT_EQ(run(c.code, r, 1000), c.end) << int(c.code[0]);
  }
  cpu::Regs r = regs();
  run({0xEB, 0xFE}, r, 1000);
  EXPECT_EQ(cpu::last_instruction_count(), 1000u);
  // A divide error is interrupt 0, which no service answers.
  r = regs();
  auto end = run({0x31, 0xC9, 0xF7, 0xF1, 0xCB}, r, 1000);  // xor cx, cx ; div cx ; retf
  EXPECT_TRUE(end == cpu::End::Interrupt || end == cpu::End::BadOpcode);
}

TEST_F(CpuTest, DivideErrorsTheEmulatorWouldComputeOnTheHost) {
  // Each overflows or divides by zero where libx86emu divides on the host,
  // which traps there (found by fuzzing; the sanitizers keep SIGFPE to
  // themselves, so no signal handler may be relied on).
  struct Case {
    std::vector<uint8_t> code;
    cpu::End end;
  } cases[] = {
      {{0xD4, 0x00, 0xCB}, cpu::End::BadOpcode},        // aam 0
      {{0x2E, 0xD4, 0x00, 0xCB}, cpu::End::BadOpcode},  // cs: aam 0
      {{0xBA, 0x00, 0x80, 0x31, 0xC0, 0xBB, 0xFF, 0xFF, 0xF7, 0xFB, 0xCB},
       cpu::End::BadOpcode},  // dx:ax = -2^31 ; idiv bx (-1)
      {{0x66, 0xBA, 0x00, 0x00, 0x00, 0x80, 0x66, 0x31, 0xC0, 0x66, 0xBB, 0xFF, 0xFF, 0xFF, 0xFF,
        0x66, 0xF7, 0xFB, 0xCB},
       cpu::End::BadOpcode},  // the same with 32-bit registers
      {{0xBA, 0x00, 0x80, 0x31, 0xC0, 0xBB, 0x02, 0x00, 0xF7, 0xFB, 0xCB},
       cpu::End::BadOpcode},  // -2^31 / 2 overflows too
      {{0xB0, 0xFF, 0xD4, 0x01, 0xCB}, cpu::End::Returned},  // aam 1
      {{0xBA, 0xFF, 0xFF, 0xB8, 0xFE, 0xFF, 0xBB, 0xFF, 0xFF, 0xF7, 0xFB, 0xCB},
       cpu::End::Returned},  // -2 / -1
  };
  for (auto& c : cases) {
    cpu::Regs r = regs();
    EXPECT_EQ(run(c.code, r, 1000), c.end) << int(c.code.size());
  }
}

TEST_F(CpuTest, TheBreakHookStopsARunawayRoutine) {
  cpu::Regs r = regs();
  static int polls;
  polls = 0;
  auto stop = []() { return ++polls == 3; };
  EXPECT_EQ(run({0xEB, 0xFE}, r, 100000000, nullptr, stop), cpu::End::Break);
  EXPECT_EQ(polls, 3);
}

// A repeated string instruction is one instruction however many elements it
// moves: a loop of them must still meet the limit and the break hook within
// a bounded amount of work, not after billions of stores.
TEST_F(CpuTest, RepeatedStringInstructionsMeetTheLimitAndTheBreak) {
  // mov ax, 9000h ; mov es, ax ; next: mov cx, 0FFFFh ; rep stosw ; inc bx ; jmp next
  const std::vector<uint8_t> code = {0xB8, 0x00, 0x90, 0x8E, 0xC0, 0xB9, 0xFF,
                                     0xFF, 0xF3, 0xAB, 0x43, 0xEB, 0xF8};
  cpu::Regs r = regs();
  EXPECT_EQ(run(code, r, 30000), cpu::End::Limit);
  EXPECT_LE(r.bx, 2);  // stopped within the first few repetitions
  // The access limit is four accesses per allowed instruction: 100
  // instructions allow 400 stores, so the first rep stosw is cut short.
  r = regs();
  EXPECT_EQ(run(code, r, 100), cpu::End::Limit);
  EXPECT_EQ(r.bx, 0);
  r = regs();
  static int polls;
  polls = 0;
  auto stop = []() { return ++polls == 2; };
  EXPECT_EQ(run(code, r, 100000000, nullptr, stop), cpu::End::Break);
  EXPECT_LE(r.bx, 2);
  // The same with 32-bit counts: mov ecx, 0FFFFFFFFh ; rep stosb with 32-bit addresses ; retf
  r = regs();
  EXPECT_EQ(run({0x66, 0xB9, 0xFF, 0xFF, 0xFF, 0xFF, 0xF3, 0x67, 0xAA, 0xCB}, r, 30000), cpu::End::Limit);
}

// A routine that loops on a served interrupt which waits (a key read) must
// see the break as soon as the interrupt returns, not 65,536 instructions
// (as many waits) later.
TEST_F(CpuTest, TheBreakIsSeenAfterEveryServedInterrupt) {
  static int served;
  served = 0;
  auto service = [](uint8_t, cpu::Regs&) { return ++served > 0; };
  auto stop = []() { return served >= 1; };
  cpu::Regs r = regs();
  // next: mov ah, 0 ; int 16h ; jmp next
  EXPECT_EQ(run({0xB4, 0x00, 0xCD, 0x16, 0xEB, 0xFA}, r, 100000000, service, stop), cpu::End::Break);
  EXPECT_EQ(served, 1);
}

TEST_F(CpuTest, ServedInterruptsSeeAndChangeTheRegisters) {
  cpu::Regs r = regs();
  static uint16_t seen_ax;
  auto service = [](uint8_t n, cpu::Regs& x) {
    if (n != 0x21) return false;
    seen_ax = x.ax;
    x.dx = 0xBEEF;
    x.flags |= 0x40;
    return true;
  };
  // mov ah, 30h ; int 21h ; jz ok ; hlt ; ok: retf
  EXPECT_EQ(run({0xB4, 0x30, 0xCD, 0x21, 0x74, 0x01, 0xF4, 0xCB}, r, 1000, service), cpu::End::Returned);
  EXPECT_EQ(seen_ax >> 8, 0x30);
  EXPECT_EQ(r.dx, 0xBEEF);
}

TEST_F(CpuTest, PortsOutsideTheEmulatedDevicesReadFFh) {
  cpu::Regs r = regs();
  // in al, 99h ; mov bl, al ; mov dx, 3F8h ; in al, dx ; retf
  EXPECT_EQ(run({0xE4, 0x99, 0x88, 0xC3, 0xBA, 0xF8, 0x03, 0xEC, 0xCB}, r), cpu::End::Returned);
  EXPECT_EQ(r.bx & 0xFF, 0xFF);
  EXPECT_EQ(r.ax & 0xFF, 0xFF);
}

TEST(Ports, TimerCounterLatchAndByteOrder) {
  using tv::host::port_in;
  using tv::host::port_out;
  port_out(0x43, 0xB6);  // counter 2, low then high byte, mode 3
  port_out(0x42, 0x00);
  port_out(0x42, 0x10);  // reload 1000h
  port_out(0x43, 0x80);  // latch counter 2
  uint16_t a = uint16_t(port_in(0x42) | port_in(0x42) << 8);
  EXPECT_GE(a, 1);
  EXPECT_LE(a, 0x1000);
  // The speaker port keeps its low bits; bit 4 toggles on every read.
  port_out(0x61, 0x03);
  uint8_t p1 = port_in(0x61), p2 = port_in(0x61);
  EXPECT_EQ(p1 & 0x0F, 0x03);
  EXPECT_NE(p1 & 0x10, p2 & 0x10);
  port_out(0x61, 0x00);
  EXPECT_EQ(port_in(0x61) & 0x0F, 0);
  EXPECT_EQ(port_in(0x1234), 0xFF);
}

}  // namespace

namespace {

// Damaged routines: random bytes (and random register values) never write
// outside the address space and always end within the instruction limit.
TEST_F(CpuTest, RandomRoutinesStayInsideAndEnd) {
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return uint8_t(seed >> 16);
  };
  for (int round = 0; round < 20000; ++round) {
    std::vector<uint8_t> code(96);
    for (auto& b : code) b = next();
    // Random bytes all over the routine's segment and its stack.
    for (uint32_t i = 0; i < 4096; ++i) g_mem[tv::linear(kCode, uint16_t(0x200 + i))] = next();
    cpu::Regs r = regs();
    r.ax = uint16_t(next() << 8 | next());
    r.bx = uint16_t(next() << 8 | next());
    r.si = uint16_t(next() << 8 | next());
    r.di = uint16_t(next() << 8 | next());
    cpu::End end = run(code, r, 20000);
    (void)end;
    EXPECT_LE(cpu::last_instruction_count(), 20000u);
    for (uint32_t i = 0; i < 16; ++i) ASSERT_EQ(g_mem[tv::kMemBytes + i], 0) << "round " << round;
  }
}

}  // namespace
