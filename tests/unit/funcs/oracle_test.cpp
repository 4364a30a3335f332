// Number-theory cores against GMP on random and boundary arguments, sweeps
// of the prime-table functions, the Tonelli-Shanks root, polynomial
// identities and the random generator's first values.
#include <gmp.h>

#include "funcs/nt_support.h"
#include "funcs/trial32.h"

namespace tvtest {
namespace {

using namespace tv::arith;

class Oracle : public NtTest {
 protected:
  Rng rng;
  Z arg(int words, bool may_neg = true) {
    bool neg = may_neg && (rng.g() & 1);
    return rng.of_words(words, neg);
  }
  int words() {
    static const int w[] = {0, 1, 1, 2, 3, 4, 5, 8, 13, 40, 135, 270};
    return w[rng.g() % (sizeof w / sizeof w[0])];
  }
  // Runs core on the values (the last on top); returns the result or the
  // error entry.
  template <class F>
  std::optional<Z> run(F core, std::initializer_list<Z> in) {
    calc_reset();
    for (const Z& z : in) put(push(), z);
    if (auto e = error_of(core)) return std::nullopt;
    return get(top_addr());
  }
};

TEST_F(Oracle, GcdLcm) {
  for (int i = 0; i < 400; ++i) {
    Z a = arg(words()), b = arg(words());
    if (i % 7 == 0) mpz_mul(b.v, b.v, a.v);  // a common factor
    Z g, l;
    mpz_gcd(g.v, a.v, b.v);
    auto r = run(tv::funcs::gcd2, {a, b});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->str(), g.str()) << a.str() << " " << b.str();
    if (a.words() + b.words() > 540) continue;
    // lcm keeps the sign of the product
    if (mpz_sgn(g.v) == 0) {
      mpz_set_ui(l.v, 0);
    } else {
      mpz_divexact(l.v, b.v, g.v);
      mpz_mul(l.v, l.v, a.v);
    }
    r = run(tv::funcs::lcm2, {a, b});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->str(), l.str());
  }
}

TEST_F(Oracle, IsqrtAndRemainder) {
  for (int i = 0; i < 400; ++i) {
    Z x = arg(words(), false);
    if (i % 5 == 0) {  // squares and their neighbours
      mpz_mul(x.v, x.v, x.v);
      if (x.words() > 540) continue;
      if (i % 10 == 0 && mpz_sgn(x.v)) mpz_sub_ui(x.v, x.v, 1);
    }
    Z s, rem;
    mpz_sqrtrem(s.v, rem.v, x.v);
    auto r = run(tv::funcs::isqrt1, {x});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->str(), s.str());
    EXPECT_EQ(get(rem_slot()).str(), rem.str());
  }
}

TEST_F(Oracle, Modpow) {
  for (int i = 0; i < 300; ++i) {
    Z m = arg(1 + int(rng.g() % 40), false), a = arg(words() % 60), b = arg(1 + int(rng.g() % 5), false);
    if (i % 3 == 0) mpz_setbit(m.v, 0);  // odd moduli take the Montgomery path
    if (i % 11 == 0) mpz_set_ui(m.v, 1 + rng.g() % 100);
    Z want;
    if (mpz_sgn(b.v) == 0) {
      mpz_set_ui(want.v, 1);
    } else {
      mpz_powm(want.v, a.v, b.v, m.v);
    }
    auto r = run(tv::funcs::modpow3, {a, b, m});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->str(), want.str()) << a.str() << " ^ " << b.str() << " mod " << m.str();
  }
  // the Mersenne modulus of the benchmark
  Z m, a(3), e, want;
  mpz_ui_pow_ui(m.v, 2, 2203);
  mpz_sub_ui(m.v, m.v, 1);
  mpz_sub_ui(e.v, m.v, 1);
  mpz_powm(want.v, a.v, e.v, m.v);
  auto r = run(tv::funcs::modpow3, {a, e, m});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->str(), want.str());
  EXPECT_EQ(r->str(), "1");
  // Moduli 2^k - 1 (reduced by folding), prime or not, with bases of every
  // size and sign.
  for (int k : {65, 89, 127, 128, 192, 521, 1000, 4423, 8640}) {
    Z mk;
    mpz_ui_pow_ui(mk.v, 2, unsigned(k));
    mpz_sub_ui(mk.v, mk.v, 1);
    for (int i = 0; i < 6; ++i) {
      Z x = arg(1 + int(rng.g() % 540), i & 1), y = arg(1 + int(rng.g() % 8), false);
      if (i == 5) mpz_set(x.v, mk.v);
      mpz_powm(want.v, x.v, y.v, mk.v);
      auto rk = run(tv::funcs::modpow3, {x, y, mk});
      ASSERT_TRUE(rk);
      EXPECT_EQ(rk->str(), want.str()) << k << " " << i;
    }
  }
}

TEST_F(Oracle, Modinv) {
  for (int i = 0; i < 300; ++i) {
    Z m = arg(1 + int(rng.g() % 20), false), a = arg(words() % 30);
    if (mpz_sgn(m.v) == 0) continue;
    Z want;
    if (!mpz_invert(want.v, a.v, m.v) || mpz_cmp_ui(m.v, 1) == 0) mpz_set_ui(want.v, 0);
    auto r = run(tv::funcs::modinv2, {a, m});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->str(), want.str()) << a.str() << " mod " << m.str();
  }
}

TEST_F(Oracle, FactorialAndBinomials) {
  for (int n : {0, 1, 2, 3, 12, 13, 20, 21, 100, 500, 1013, 1014}) {
    Z want;
    mpz_fac_ui(want.v, unsigned(n));
    auto r = run(tv::funcs::factorial1, {Z(n)});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->str(), want.str()) << n;
  }
  EXPECT_EQ(Z(1).words(), 1u);
  for (int i = 0; i < 300; ++i) {
    long n = long(rng.g() % 65536), k = long(rng.g() % (n + 2));
    if (i % 3 == 0) k = long(rng.g() % 600);
    auto r = run(tv::funcs::combi2, {Z(n), Z(k)});
    if (k > n) {
      EXPECT_FALSE(r);
      continue;
    }
    // the product n (n-1) ... (n-k'+1) must fit 540 words after every factor
    long k1 = std::min(k, n - k);
    Z prod(1);
    bool fits = k1 <= 1014;
    for (long f = n - k1 + 1; f <= n && fits; ++f) {
      mpz_mul_ui(prod.v, prod.v, (unsigned long)f);
      fits = prod.words() <= 540;
    }
    if (!fits) {
      EXPECT_FALSE(r) << n << " " << k;
      continue;
    }
    Z want;
    mpz_bin_uiui(want.v, (unsigned long)n, (unsigned long)k);
    ASSERT_TRUE(r) << n << " " << k;
    EXPECT_EQ(r->str(), want.str()) << n << " " << k;
  }
}

TEST_F(Oracle, PrimeTableFunctions) {
  // nxtprm over a run of small and 32-bit values
  auto next_prime = [](uint64_t x) {
    Z z((long)x), n;
    mpz_nextprime(n.v, z.v);
    return n.str();
  };
  std::vector<uint64_t> xs = {65519, 65520, 65521, 65536, 131071, 4294967279ull, 4294967290ull};
  for (int i = 0; i < 300; ++i) xs.push_back(rng.g() % (i % 2 ? 65536 : 4294967296ull));
  for (uint64_t x : xs) {
    auto r = run(tv::funcs::nxtprm1, {Z((long)x)});
    ASSERT_TRUE(r);
    std::string want = x >= 65521 && x < 65537 ? "65537" : next_prime(x);
    if (x >= 4294967291ull) want = "0";
    EXPECT_EQ(r->str(), want) << x;
  }
  // stepping from prime to prime through stretches that hold the first gap
  // of more than 128 (an empty word of the window's bits), the gap of 336
  // near 3842610773, the windows' edges and the last primes below 2^32
  for (uint64_t start : {65519ull, 1356000ull, 3842600000ull, 2147483000ull, 4294960000ull}) {
    uint64_t x = start;
    for (int i = 0; i < 3000 && x; ++i) {
      auto r = run(tv::funcs::nxtprm1, {Z((long)x)});
      ASSERT_TRUE(r);
      std::string want = x >= 65521 && x < 65537 ? "65537" : next_prime(x);
      if (x >= 4294967291ull) want = "0";
      ASSERT_EQ(r->str(), want) << x;
      x = std::stoull(r->str());
    }
  }
  for (uint64_t w = 8; w < 1048576; w = w * 3 + 1) {  // around window starts (every 4096 odd numbers)
    for (int64_t d : {-3, -2, -1, 0, 1, 2}) {
      uint64_t x = 2 * 4096 * w + d;
      auto r = run(tv::funcs::nxtprm1, {Z((long)x)});
      ASSERT_TRUE(r);
      EXPECT_EQ(r->str(), next_prime(x)) << x;
    }
  }
  // prmdiv, moeb and eul against trial factoring with GMP; also at the
  // squares of table primes, where the trial division stops, and at the top
  // of the 32-bit range
  std::vector<uint64_t> ns;
  for (int i = 0; i < 2000; ++i) ns.push_back(i < 200 ? uint64_t(i + 1) : 1 + rng.g() % 4294967295ull);
  for (uint64_t p : {2ull, 3ull, 251ull, 257ull, 65519ull, 65521ull})
    for (uint64_t n : {p * p - 1, p * p, p * p + 1, p * p * 2 - 1, p * (p + 2)})
      if (n < 4294967296ull) ns.push_back(n);
  for (uint64_t n : {4294967291ull, 4294967295ull, 4294049777ull}) ns.push_back(n);
  for (uint64_t n : ns) {
    Z z((long)n);
    auto d = run(tv::funcs::prmdiv1, {z});
    auto mo = run(tv::funcs::moeb1, {z});
    auto eu = run(tv::funcs::eul1, {z});
    ASSERT_TRUE(d && mo && eu);
    uint64_t m = n, least = n, phi = 1;
    int mu = 1;
    for (uint64_t p = 2; p * p <= m; ++p) {
      if (m % p) continue;
      if (least == n) least = p;
      int k = 0;
      uint64_t pk = 1;
      while (m % p == 0) {
        m /= p;
        ++k;
        pk *= p;
      }
      phi *= pk / p * (p - 1);
      mu = k > 1 ? 0 : -mu;
    }
    if (m > 1) {
      if (least == n) least = m;
      phi *= m - 1;
      mu = -mu;
    }
    if (n <= 3) least = n;
    EXPECT_EQ(d->str(), std::to_string(least)) << n;
    EXPECT_EQ(mo->str(), std::to_string(mu)) << n;
    EXPECT_EQ(eu->str(), std::to_string(phi)) << n;
  }
  // three-word values: primes below 2^34, products of two primes above 131072
  for (int i = 0; i < 40; ++i) {
    Z p((long)(4294967296ull + rng.g() % (17179869184ull - 4294967296ull))), q;
    mpz_nextprime(q.v, p.v);
    if (mpz_cmp_ui(q.v, 17179869184ull) >= 0) continue;
    auto r = run(tv::funcs::prmdiv1, {q});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->str(), q.str());
    Z a((long)(131072 + rng.g() % 1000000)), b((long)(131072 + rng.g() % 100000000)), pa, pb, n;
    mpz_nextprime(pa.v, a.v);
    mpz_nextprime(pb.v, b.v);
    mpz_mul(n.v, pa.v, pb.v);
    r = run(tv::funcs::prmdiv1, {n});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->str(), "0") << n.str();
    // a small factor is found in a long number
    mpz_mul_ui(n.v, n.v, 65521);
    mpz_mul_ui(n.v, n.v, 131071);
    r = run(tv::funcs::prmdiv1, {n});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->str(), "65521");
  }
}

// The trial division below 2^32 with each block test the processor offers
// (the portable one always): against a sieve of the totient, the Moebius
// function and the least prime factor up to past 2^17, and against naive
// trial division by every integer at the edges of the paths: powers of the
// first block's primes (several of them at once, to the fourth power and
// beyond), the last prime of the first block and the first of the second,
// the block where the scan narrows its bound, the last table primes, one and
// two words and the top of the range.
TEST_F(Oracle, TrialDivisionInEveryLaneWidth) {
  using tv::funcs::trial::Lanes;
  namespace trial = tv::funcs::trial;
  constexpr uint32_t kSieve = 140000;
  std::vector<uint32_t> phi(kSieve + 1), least(kSieve + 1, 0);
  std::vector<int> mu(kSieve + 1, 1);
  for (uint32_t i = 0; i <= kSieve; ++i) phi[i] = i;
  for (uint32_t p = 2; p <= kSieve; ++p) {
    if (least[p]) continue;
    for (uint32_t m = p; m <= kSieve; m += p) {
      if (!least[m]) least[m] = p;
      phi[m] -= phi[m] / p;
      mu[m] = -mu[m];
    }
    for (uint64_t m = uint64_t(p) * p; m <= kSieve; m += uint64_t(p) * p) mu[m] = 0;
  }
  struct Want {
    uint32_t phi;
    int mu;
    uint32_t least;
  };
  auto naive = [](uint32_t n) {
    uint64_t m = n, ph = 1;
    int mo = 1;
    uint32_t lp = n;
    for (uint64_t p = 2; p * p <= m; ++p) {
      if (m % p) continue;
      if (lp == n) lp = uint32_t(p);
      uint64_t pk = 1;
      int k = 0;
      while (m % p == 0) {
        m /= p;
        pk *= p;
        ++k;
      }
      ph *= pk / p * (p - 1);
      mo = k > 1 ? 0 : -mo;
    }
    if (m > 1) {
      if (lp == n) lp = uint32_t(m);
      ph *= m - 1;
      mo = -mo;
    }
    return Want{uint32_t(ph), mo, lp};
  };
  // the odd table primes by their place: block b lane j is odd prime 16 b + j
  std::vector<uint64_t> odd;
  for (int i = 2; i <= tv::funcs::kFirstTableCount; ++i) odd.push_back(tv::funcs::first_table(i));
  ASSERT_EQ(odd.size(), 6541u);
  std::vector<uint64_t> edge = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 25, 27, 49, 81, 243, 255, 256, 257,
                                65535, 65536, 65537, 131071, 131072, 4294967295ull, 4294967294ull,
                                4294967293ull, 4294967291ull, 2147483647ull, 2147483648ull};
  for (int k = 1; k < 32; ++k) edge.push_back(uint64_t(1) << k);
  // powers and products of the first block's primes, alone and together
  for (uint64_t p : {3, 5, 7, 53, 59, 61, 67}) {
    for (uint64_t q = p; q < (uint64_t(1) << 32); q *= p) {
      edge.push_back(q);
      for (uint64_t c : {2ull, 15ull, 3 * 3 * 5 * 5ull, 3 * 3 * 3 * 3 * 7ull, 59ull * 61 * 61})
        if (q * c < (uint64_t(1) << 32)) edge.push_back(q * c);
    }
  }
  edge.push_back(3ull * 5 * 7 * 11 * 13 * 17 * 19 * 23 * 29);          // nine prime factors
  edge.push_back(3ull * 3 * 3 * 3 * 5 * 5 * 5 * 5 * 7 * 7 * 7 * 7 * 11);  // three fourth powers
  edge.push_back(2ull * 3 * 5 * 7 * 11 * 13 * 17 * 19 * 23);
  // around the squares of the first primes of some blocks (the scan bounds),
  // including the block where the bound is narrowed, and the last primes
  for (size_t b : {1, 2, 7, 8, 15, 16, 17, 100, 408}) {
    for (size_t i : {16 * b - 1, 16 * b, 16 * b + 1}) {
      if (i >= odd.size()) continue;
      uint64_t p = odd[i];
      for (uint64_t n : {p * p - 2, p * p, p * p + 2, p * odd[i + 1 < odd.size() ? i + 1 : i], 3 * p * p, 9 * p})
        if (n < (uint64_t(1) << 32)) edge.push_back(n);
    }
  }
  edge.push_back(65519ull * 65521);
  edge.push_back(65521ull * 65521 / 2 | 1);
  for (int i = 0; i < 400; ++i) edge.push_back(1 + rng.g() % 4294967295ull);
  for (int i = 0; i < 200; ++i) {  // a large prime times a small smooth part
    uint64_t p = odd[odd.size() - 1 - rng.g() % 200], s = 1 + rng.g() % 60000;
    if (p * s < (uint64_t(1) << 32)) edge.push_back(p * s);
  }
  int tried = 0;
  for (Lanes l : {Lanes::Avx512, Lanes::Avx2, Lanes::Portable}) {
    if (!trial::use_lanes(l)) continue;
    ++tried;
    for (uint32_t n = 1; n <= kSieve; ++n) {
      ASSERT_EQ(trial::totient32(n), phi[n]) << int(l) << " " << n;
      ASSERT_EQ(trial::moebius32(n), n == 1 ? 1 : mu[n]) << int(l) << " " << n;
      ASSERT_EQ(trial::least_divisor32(n), n == 1 ? 1 : least[n]) << int(l) << " " << n;
    }
    for (uint64_t n : edge) {
      ASSERT_LT(n, uint64_t(1) << 32);
      Want w = naive(uint32_t(n));
      EXPECT_EQ(trial::totient32(uint32_t(n)), w.phi) << int(l) << " " << n;
      EXPECT_EQ(trial::moebius32(uint32_t(n)), w.mu) << int(l) << " " << n;
      EXPECT_EQ(trial::least_divisor32(uint32_t(n)), w.least) << int(l) << " " << n;
    }
  }
  EXPECT_GE(tried, 1);
  EXPECT_TRUE(trial::use_lanes(Lanes::Portable));
  // back to the best the processor has
  if (!trial::use_lanes(Lanes::Avx512) && !trial::use_lanes(Lanes::Avx2)) trial::use_lanes(Lanes::Portable);
}

TEST_F(Oracle, KroneckerWhereDefined) {
  for (int i = 0; i < 2000; ++i) {
    Z a = arg(i < 1000 ? 1 : words() % 40), b = arg(i < 1000 ? 1 : words() % 40);
    auto r = run(tv::funcs::kro2, {a, b});
    bool b_even = mpz_even_p(b.v) && mpz_sgn(b.v);
    unsigned a8 = unsigned(mpz_fdiv_ui(a.v, 8));
    if (b_even && !mpz_even_p(a.v) && (a8 == 3 || a8 == 7)) {
      EXPECT_FALSE(r) << a.str() << " " << b.str();
      continue;
    }
    ASSERT_TRUE(r) << a.str() << " " << b.str();
    int want = mpz_kronecker(a.v, b.v);
    if (mpz_sgn(b.v) == 0) want = 0;  // kro(a, 0) is 0 here
    EXPECT_EQ(r->str(), std::to_string(want)) << a.str() << " " << b.str();
  }
}

// The Tonelli-Shanks steps with GMP: the same root must come back.
std::string tonelli(const Z& a0, const Z& p) {
  Z a;
  mpz_mod(a.v, a0.v, p.v);
  if (mpz_sgn(a.v) == 0) return "0";
  Z x;
  if (mpz_fdiv_ui(p.v, 4) == 3) {
    Z e;
    mpz_add_ui(e.v, p.v, 1);
    mpz_fdiv_q_2exp(e.v, e.v, 2);
    mpz_powm(x.v, a.v, e.v, p.v);
  } else {
    unsigned long n = 2;
    Z nz;
    for (;; ++n) {
      mpz_set_ui(nz.v, n);
      if (mpz_jacobi(nz.v, p.v) == -1) break;
    }
    Z q;
    mpz_sub_ui(q.v, p.v, 1);
    int s = 0;
    while (mpz_even_p(q.v)) {
      mpz_fdiv_q_2exp(q.v, q.v, 1);
      ++s;
    }
    Z z, t, q1, u;
    mpz_powm(z.v, nz.v, q.v, p.v);
    mpz_powm(t.v, a.v, q.v, p.v);
    mpz_add_ui(q1.v, q.v, 1);
    mpz_fdiv_q_2exp(q1.v, q1.v, 1);
    mpz_powm(x.v, a.v, q1.v, p.v);
    for (int i = s - 2; i >= 1; --i) {
      Z e;
      mpz_ui_pow_ui(e.v, 2, (unsigned long)i);
      mpz_powm(u.v, t.v, e.v, p.v);
      if (mpz_cmp_ui(u.v, 1) != 0) {
        mpz_mul(x.v, x.v, z.v);
        mpz_mod(x.v, x.v, p.v);
        mpz_mul(t.v, t.v, z.v);
        mpz_mul(t.v, t.v, z.v);
        mpz_mod(t.v, t.v, p.v);
      }
      mpz_mul(z.v, z.v, z.v);
      mpz_mod(z.v, z.v, p.v);
    }
    if (mpz_cmp_ui(t.v, 1) != 0) {
      mpz_mul(x.v, x.v, z.v);
      mpz_mod(x.v, x.v, p.v);
    }
  }
  Z x2;
  mpz_powm_ui(x2.v, x.v, 2, p.v);
  if (mpz_cmp(x2.v, a.v) != 0) return "error";
  return x.str();
}

TEST_F(Oracle, ModsqrtFollowsTonelliShanks) {
  for (int i = 0; i < 300; ++i) {
    Z p = arg(1 + int(rng.g() % 8), false);
    if (i % 3 == 0) {
      // primes 1 mod 2^k for long Tonelli loops
      mpz_mul_2exp(p.v, p.v, 20);
      mpz_add_ui(p.v, p.v, 1);
    }
    mpz_nextprime(p.v, p.v);
    Z a = arg(int(rng.g() % 9));
    if (i % 2) {  // a square
      mpz_mul(a.v, a.v, a.v);
    }
    auto r = run(tv::funcs::modsqrt2, {a, p});
    std::string want = tonelli(a, p);
    if (want == "error") {
      EXPECT_FALSE(r) << a.str() << " " << p.str();
    } else {
      ASSERT_TRUE(r) << a.str() << " " << p.str();
      EXPECT_EQ(r->str(), want);
    }
  }
  // a composite p = 1 mod 4 that is a square stops the search
  auto r = run(tv::funcs::modsqrt2, {Z(4), Z(10403 * 10403L)});
  EXPECT_FALSE(r) << r->str();
}

TEST_F(Oracle, PolynomialDivisionAndGcd) {
  for (int mod : {0, 7, 65521}) {
    for (int i = 0; i < 60; ++i) {
      // random polynomials with small integer coefficients
      auto poly = [&](int deg) {
        std::string s = "0";
        for (int k = 0; k <= deg; ++k) {
          long c = long(rng.g() % 13) - 6;
          if (k == deg && c == 0) c = 1;
          s += " " + std::to_string(c) + " X " + std::to_string(k) + " ^ * +";
        }
        return s;
      };
      std::string m = mod ? "mod=" + std::to_string(mod) + " " : "mod=0 ";
      std::string p = poly(int(rng.g() % 8)), q = poly(int(rng.g() % 5)), c = poly(int(rng.g() % 3));
      // (p \ q) * q + (p @ q) = p
      EXPECT_EQ(nt(m + p + " " + q + " \\ " + q + " * " + p + " " + q + " @ + " + p + " -"), " 0") << p << " | " << q;
      // gcd(p c, q c) is divisible by c, and divides both
      std::string pc = p + " " + c + " *", qc = q + " " + c + " *";
      std::string g = pc + " " + qc + " gcd";
      EXPECT_EQ(nt(m + g + " " + c + " @"), " 0") << p << " | " << q << " | " << c;
      std::string r1 = nt(m + pc + " " + g + " @"), r2 = nt(m + qc + " " + g + " @");
      EXPECT_EQ(r1, " 0");
      EXPECT_EQ(r2, " 0");
      // modpow with a polynomial modulus equals repeated multiplication
      std::string pw = nt(m + p + " 5 " + q + " X * 1 + modpow");
      std::string rep = nt(m + p + " 5 ^ " + q + " X * 1 + @");
      EXPECT_EQ(pw, rep);
    }
  }
}

TEST_F(Oracle, RandomFirstValues) {
  // x = 16807 x mod (2^31 - 1), from the seed stepped once
  auto ref = [](uint64_t& x) { x = x * 16807 % 2147483647; };
  uint64_t x = 0x1234;
  ref(x);
  tv::funcs::random_reset();
  EXPECT_EQ(tv::funcs::random_state(), x);
  for (int i = 0; i < 5; ++i) {
    ref(x);
    EXPECT_EQ(nt("irnd"), " " + std::to_string(x & 0x7FFF));
  }
  tv::funcs::random_reset();
  EXPECT_EQ(nt("irnd"), " 27992");  // the first irnd after the reset
  tv::funcs::randomize(1);
  EXPECT_EQ(tv::funcs::random_state(), 16807u);
  // rnd: 2x (+1 at 2^31 - 1 and above) over 2^32 in the top two fraction words
  calc_reset();
  tv::funcs::rnd_push();
  uint64_t v = 2 * uint64_t(16807u * 16807u % 2147483647u);
  if (v >= 2147483647u) v += 1;
  Z got = get(top_addr()), want((long)v);
  mpz_mul_2exp(want.v, want.v, 32);  // P = 4: two more fraction words below
  EXPECT_EQ(got.str(), want.str());
  tv::funcs::randomize(0);
  EXPECT_EQ(nt("irnd"), " 0");
  calc_reset();
  tv::funcs::rnd_push();
  EXPECT_EQ(hdr(top_addr()), 0);
}

}  // namespace
}  // namespace tvtest
