// The integer kernels against GMP on the same operands, in one run:
// multiplication of two 270-word integers, division of a 540-word by a
// 270-word integer, squaring a 270-word integer and conversion of a 540-word
// integer to decimal text. After the runs the ratios (ours / GMP) are printed
// with their goals.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "arith/kernels.h"
#include "arith/decimal.h"
#include "text/text.h"

namespace {

using namespace tv::arith;

struct Operands {
  std::vector<uint16_t> a270, b270, a540;
  mpz_t za540;
  Operands() {
    std::mt19937_64 g(2024);
    auto fill = [&](std::vector<uint16_t>& v, int n) {
      v.resize(size_t(n));
      for (auto& w : v) w = uint16_t(g());
      v.back() |= 0x8000;
    };
    fill(a270, 270);
    fill(b270, 270);
    fill(a540, 540);
    mpz_init(za540);
    mpz_import(za540, a540.size(), -1, 2, 0, 0, a540.data());
  }
};
const Operands& ops() {
  static Operands o;
  return o;
}

void put(Addr a, const std::vector<uint16_t>& w) {
  tv::wr16(a, uint16_t(w.size()));
  for (size_t i = 0; i < w.size(); ++i) tv::wr16(a + 2 + 2 * uint32_t(i), w[i]);
}

// Entries of the calculation stack as the evaluator would use them.
struct Stack {
  Addr x, y, saved;
  Stack() {
    tv::text::new_program();
    calc_reset();
    default_settings();
    saved = push();
    x = push();
    y = push();
  }
};

void BM_mul270_ours(benchmark::State& st) {
  Stack s;
  put(s.saved, ops().a270);
  put(s.y, ops().b270);
  for (auto _ : st) {
    copy_number(s.x, s.saved);
    k_mul(s.x, s.y);
    benchmark::DoNotOptimize(tv::g_mem[s.x]);
  }
}
void BM_mul270_gmp(benchmark::State& st) {
  mp_limb_t a[68] = {}, b[68] = {}, r[136];
  std::memcpy(a, ops().a270.data(), 540);
  std::memcpy(b, ops().b270.data(), 540);
  for (auto _ : st) {
    mpn_mul_n(r, a, b, 68);
    benchmark::DoNotOptimize(r[0]);
  }
}

void BM_div540by270_ours(benchmark::State& st) {
  Stack s;
  put(s.saved, ops().a540);
  put(s.y, ops().b270);
  for (auto _ : st) {
    copy_number(s.x, s.saved);
    k_divrem(s.x, s.y);
    benchmark::DoNotOptimize(tv::g_mem[s.x]);
  }
}
void BM_div540by270_gmp(benchmark::State& st) {
  mp_limb_t a[135] = {}, b[68] = {}, q[68], r[68];
  std::memcpy(a, ops().a540.data(), 1080);
  std::memcpy(b, ops().b270.data(), 540);
  for (auto _ : st) {
    mpn_tdiv_qr(q, r, 0, a, 135, b, 68);
    benchmark::DoNotOptimize(q[0]);
  }
}

void BM_sqr270_ours(benchmark::State& st) {
  Stack s;
  put(s.saved, ops().a270);
  for (auto _ : st) {
    copy_number(s.x, s.saved);
    k_sqr(s.x);
    benchmark::DoNotOptimize(tv::g_mem[s.x]);
  }
}
void BM_sqr270_gmp(benchmark::State& st) {
  mp_limb_t a[68] = {}, r[136];
  std::memcpy(a, ops().a270.data(), 540);
  for (auto _ : st) {
    mpn_sqr(r, a, 68);
    benchmark::DoNotOptimize(r[0]);
  }
}

void BM_dec540_ours(benchmark::State& st) {
  Stack s;
  put(s.x, ops().a540);
  for (auto _ : st) {
    int n = tv::arith::digits_of(s.x);
    benchmark::DoNotOptimize(n);
  }
}
void BM_dec540_gmp(benchmark::State& st) {
  static char buf[4000];
  for (auto _ : st) {
    mpz_get_str(buf, 10, ops().za540);
    benchmark::DoNotOptimize(buf[0]);
  }
}

BENCHMARK(BM_mul270_ours);
BENCHMARK(BM_mul270_gmp);
BENCHMARK(BM_div540by270_ours);
BENCHMARK(BM_div540by270_gmp);
BENCHMARK(BM_sqr270_ours);
BENCHMARK(BM_sqr270_gmp);
BENCHMARK(BM_dec540_ours);
BENCHMARK(BM_dec540_gmp);

// Console output plus the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    struct Goal {
      const char* name;
      double goal;
    };
    const Goal goals[] = {{"mul270", 1.5}, {"div540by270", 2.0}, {"sqr270", 1.5}, {"dec540", 3.0}};
    std::printf("\nratio to GMP (ours / GMP, goal):\n");
    for (const auto& g : goals) {
      std::string b = std::string("BM_") + g.name;
      auto o = times.find(b + "_ours"), m = times.find(b + "_gmp");
      if (o == times.end() || m == times.end()) continue;
      double r = o->second / m->second;
      std::printf("  %-12s %5.2f  (goal %.1f)%s\n", g.name, r, g.goal, r <= g.goal ? "" : "  over goal");
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  benchmark::Shutdown();
  return 0;
}
