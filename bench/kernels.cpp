// The integer kernels against GMP's mpn layer on the same operands, at
// sizes from 2 to 540 words: multiplication of two n-word integers, squaring
// an n-word integer, division of a 2n-word by an n-word integer, the gcd of
// two n-word integers, and the conversion of an n-word integer to decimal
// text. The kernels' figures
// include what they do around GMP (reading the Numbers from simulated
// memory, the checks, the sign rules, storing the result and, for the
// division, the remainder). After the runs the ratios (kernel / GMP) are
// printed for every size.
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

std::vector<uint16_t> random_words(int n, unsigned seed) {
  std::mt19937_64 g(seed);
  std::vector<uint16_t> v(static_cast<size_t>(n));
  for (auto& w : v) w = uint16_t(g());
  v.back() |= 0x8000;
  return v;
}

// The same value as limbs for GMP.
std::vector<mp_limb_t> limbs(const std::vector<uint16_t>& w) {
  std::vector<mp_limb_t> l((w.size() + 3) / 4, 0);
  std::memcpy(l.data(), w.data(), w.size() * 2);
  return l;
}

// The bare count serves as header: at up to 540 it fits the ten length bits, leaving type and sign
// clear, which marks a nonnegative integer.
void put(Addr a, const std::vector<uint16_t>& w) {
  tv::wr16(a, uint16_t(w.size()));
  for (size_t i = 0; i < w.size(); ++i) tv::wr16(a + 2 + 2 * uint32_t(i), w[i]);
}

// Entries of the calculation stack as the evaluator would use them.
struct Stack {
  Addr x, y, saved;
  Stack() {
    // Comes before the pushes because push measures its room from the end of the program text.
    tv::text::new_program();
    calc_reset();
    default_settings();
    saved = push();
    x = push();
    y = push();
  }
};

void BM_mul_ours(benchmark::State& st) {
  int n = int(st.range(0));
  Stack s;
  put(s.saved, random_words(n, 1));
  put(s.y, random_words(n, 2));
  for (auto _ : st) {
    copy_number(s.x, s.saved);
    k_mul(s.x, s.y);
    benchmark::DoNotOptimize(tv::g_mem[s.x]);
  }
}
void BM_mul_gmp(benchmark::State& st) {
  int n = int(st.range(0));
  auto a = limbs(random_words(n, 1)), b = limbs(random_words(n, 2));
  std::vector<mp_limb_t> r(2 * a.size());
  for (auto _ : st) {
    mpn_mul_n(r.data(), a.data(), b.data(), mp_size_t(a.size()));
    benchmark::DoNotOptimize(r[0]);
  }
}

void BM_sqr_ours(benchmark::State& st) {
  int n = int(st.range(0));
  Stack s;
  put(s.saved, random_words(n, 3));
  for (auto _ : st) {
    copy_number(s.x, s.saved);
    k_sqr(s.x);
    benchmark::DoNotOptimize(tv::g_mem[s.x]);
  }
}
void BM_sqr_gmp(benchmark::State& st) {
  int n = int(st.range(0));
  auto a = limbs(random_words(n, 3));
  std::vector<mp_limb_t> r(2 * a.size());
  for (auto _ : st) {
    mpn_sqr(r.data(), a.data(), mp_size_t(a.size()));
    benchmark::DoNotOptimize(r[0]);
  }
}

void BM_div_ours(benchmark::State& st) {
  int n = int(st.range(0));
  Stack s;
  put(s.saved, random_words(2 * n, 4));
  put(s.y, random_words(n, 5));
  for (auto _ : st) {
    copy_number(s.x, s.saved);
    k_divrem(s.x, s.y);
    benchmark::DoNotOptimize(tv::g_mem[s.x]);
  }
}
void BM_div_gmp(benchmark::State& st) {
  int n = int(st.range(0));
  auto a = limbs(random_words(2 * n, 4)), b = limbs(random_words(n, 5));
  std::vector<mp_limb_t> q(a.size() - b.size() + 1), r(b.size());
  for (auto _ : st) {
    mpn_tdiv_qr(q.data(), r.data(), 0, a.data(), mp_size_t(a.size()), b.data(), mp_size_t(b.size()));
    benchmark::DoNotOptimize(q[0]);
  }
}

void BM_dec_ours(benchmark::State& st) {
  int n = int(st.range(0));
  Stack s;
  put(s.x, random_words(n, 6));
  for (auto _ : st) {
    int d = tv::arith::digits_of(s.x);
    benchmark::DoNotOptimize(d);
  }
}
void BM_dec_gmp(benchmark::State& st) {
  int n = int(st.range(0));
  mpz_t z;
  mpz_init(z);
  auto w = random_words(n, 6);
  mpz_import(z, w.size(), -1, 2, 0, 0, w.data());
  static char buf[4000];
  for (auto _ : st) {
    mpz_get_str(buf, 10, z);
    benchmark::DoNotOptimize(buf[0]);
  }
  mpz_clear(z);
}

// gcd of two n-word integers (the kernel leaves its operands as they are).
void BM_gcd_ours(benchmark::State& st) {
  int n = int(st.range(0));
  Stack s;
  put(s.x, random_words(n, 8));
  put(s.y, random_words(n, 9));
  for (auto _ : st) {
    k_gcd(s.x, s.y);
    benchmark::DoNotOptimize(tv::g_mem[work1()]);
  }
}
void BM_gcd_gmp(benchmark::State& st) {
  int n = int(st.range(0));
  auto wa = random_words(n, 8), wb = random_words(n, 9);
  mpz_t a, b, g;
  mpz_inits(a, b, g, nullptr);
  mpz_import(a, wa.size(), -1, 2, 0, 0, wa.data());
  mpz_import(b, wb.size(), -1, 2, 0, 0, wb.data());
  mpz_realloc2(g, mp_bitcnt_t(16 * n + 64));
  for (auto _ : st) {
    mpz_gcd(g, a, b);
    benchmark::DoNotOptimize(g->_mp_d[0]);
  }
  mpz_clears(a, b, g, nullptr);
}

// The copy that restores the kernels' in-place operand before each run, of
// n words (the division's dividend has 2n): what the kernel figures contain
// besides the kernel.
void BM_copy_ours(benchmark::State& st) {
  int n = int(st.range(0));
  Stack s;
  put(s.saved, random_words(n, 7));
  for (auto _ : st) {
    copy_number(s.x, s.saved);
    benchmark::DoNotOptimize(tv::g_mem[s.x]);
  }
}

void sizes(benchmark::internal::Benchmark* b, int top) {
  for (int n : {2, 4, 8, 16, 32, 68, 135, 270, 540})
    if (n <= top) b->Arg(n);
}
BENCHMARK(BM_mul_ours)->Apply([](auto* b) { sizes(b, 270); });
BENCHMARK(BM_mul_gmp)->Apply([](auto* b) { sizes(b, 270); });
BENCHMARK(BM_sqr_ours)->Apply([](auto* b) { sizes(b, 270); });
BENCHMARK(BM_sqr_gmp)->Apply([](auto* b) { sizes(b, 270); });
BENCHMARK(BM_div_ours)->Apply([](auto* b) { sizes(b, 270); });
BENCHMARK(BM_div_gmp)->Apply([](auto* b) { sizes(b, 270); });
BENCHMARK(BM_gcd_ours)->Apply([](auto* b) { sizes(b, 540); });
BENCHMARK(BM_gcd_gmp)->Apply([](auto* b) { sizes(b, 540); });
BENCHMARK(BM_dec_ours)->Apply([](auto* b) { sizes(b, 540); });
BENCHMARK(BM_copy_ours)->Apply([](auto* b) {
  for (int n : {2, 4, 8, 16, 32, 64, 68, 135, 136, 270, 540}) b->Arg(n);
});
BENCHMARK(BM_dec_gmp)->Apply([](auto* b) { sizes(b, 540); });

// Console output plus the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double get(const std::string& name) const {
    auto i = times.find(name);
    return i == times.end() ? -1 : i->second;
  }
  void table(bool less_copy) const {
    std::printf(less_copy ? "\nthe same less the restoring copy:\n%-6s" : "\nratio to GMP (kernel / GMP) by operand words:\n%-6s",
                "words");
    const char* ops[] = {"mul", "sqr", "div", "gcd", "dec"};
    for (const char* op : ops) std::printf(" %7s", op);
    std::printf("\n");
    for (int n : {2, 4, 8, 16, 32, 68, 135, 270, 540}) {
      std::printf("%-6d", n);
      for (const char* op : ops) {
        std::string arg = "/" + std::to_string(n);
        double o = get(std::string("BM_") + op + "_ours" + arg), m = get(std::string("BM_") + op + "_gmp" + arg);
        bool dec = std::string(op) == "dec" || std::string(op) == "gcd";  // no restoring copy
        double c = get("BM_copy_ours/" + std::to_string(std::string(op) == "div" ? 2 * n : n));
        if (o < 0 || m < 0 || (less_copy && !dec && c < 0)) {
          std::printf(" %7s", "-");
          continue;
        }
        if (less_copy && !dec) o -= c;
        std::printf(" %7.2f", o / m);
      }
      std::printf("\n");
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    table(false);
    table(true);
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
