// The 8086 of machine-code routines: a routine of about 1,000,000
// instructions (16 rounds of an inner loop of 31,250 dec/jnz pairs).
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/machine.h"
#include "host/machine.h"

namespace {

void BM_Routine1M(benchmark::State& state) {
  namespace cpu = tv::host::cpu;
  // mov dx, 16 ; outer: mov cx, 31250 ; inner: dec cx ; jnz inner ; dec dx ; jnz outer ; retf
  const uint8_t code[] = {0xBA, 0x10, 0x00, 0xB9, 0x12, 0x7A, 0x49, 0x75, 0xFD, 0x4A, 0x75, 0xF7, 0xCB};
  std::memcpy(tv::g_mem + tv::linear(0x3000, 0x100), code, sizeof code);
  tv::host::init_rom();
  uint64_t count = 0;
  for (auto _ : state) {
    cpu::Regs r{};
    r.cs = 0x3000;
    r.ip = 0x100;
    r.ds = r.es = r.ss = 0x4000;
    r.sp = 0xFFE0;
    r.flags = 0x0202;
    if (cpu::run(r, 100000000, nullptr, nullptr) != cpu::End::Returned) state.SkipWithError("did not return");
    count = cpu::last_instruction_count();
  }
  state.counters["instructions"] = double(count);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(BM_Routine1M)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
