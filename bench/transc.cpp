// The transcendental functions at point 500 (about 2400 digits): exp(1),
// log(2), sin(1) and atan(0.5), each from its argument on the calculation
// stack, as the function handlers call them. Run from the build directory
// (the constants file is read from the current directory).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "arith/arith.h"
#include "funcs/constants.h"
#include "funcs/transc.h"
#include "text/text.h"

namespace {

using namespace tv::arith;

struct Setup {
  Setup() {
    if (!tv::funcs::load_constants()) {
      std::fprintf(stderr, "TQCONST7.DAT not found in the current directory\n");
      std::exit(1);
    }
    tv::text::new_program();
    calc_reset();
    default_settings();
    set_point(500);
  }
};
void setup() { static Setup s; }

// The argument v + frac / 2 as a real: 1, 2 or 0.5.
void push_arg(int whole, bool half) {
  Addr a = push();
  set_small(a, whole);
  int_to_real(a);
  if (half) {
    // 0.5: the top fraction word 0x8000
    const int p = g_set.point;
    if (hdr(a) == 0) {
      tv::wr16(a, uint16_t(kReal | p));
      for (int i = 0; i < p - 1; ++i) tv::wr16(a + 2 + 2u * uint32_t(i), 0);
    }
    tv::wr16(a + 2 + 2u * uint32_t(p - 1), 0x8000);
  }
}

template <void (*F)(), int W, bool H>
void run(benchmark::State& st) {
  setup();
  for (auto _ : st) {
    calc_reset();
    push_arg(W, H);
    F();
    benchmark::DoNotOptimize(hdr(top_addr()));
  }
}

BENCHMARK(run<tv::funcs::exp_top, 1, false>)->Name("exp(1) P=500")->Unit(benchmark::kMicrosecond);
BENCHMARK(run<tv::funcs::log_top, 2, false>)->Name("log(2) P=500")->Unit(benchmark::kMicrosecond);
BENCHMARK(run<tv::funcs::sin_top, 1, false>)->Name("sin(1) P=500")->Unit(benchmark::kMicrosecond);
BENCHMARK(run<tv::funcs::atan_top, 0, true>)->Name("atan(0.5) P=500")->Unit(benchmark::kMicrosecond);
BENCHMARK(run<tv::funcs::log_top, 3, false>)->Name("log(3) P=500")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
