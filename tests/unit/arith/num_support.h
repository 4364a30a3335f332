// Test helpers: Numbers in simulated memory built from and read back into
// GMP integers, random operands of chosen word lengths, and error capture.
#pragma once

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "core/error.h"
#include "text/text.h"

namespace tvtest {

using tv::arith::Addr;

// A GMP integer with value semantics.
struct Z {
  mpz_t v;
  Z() { mpz_init(v); }
  explicit Z(long x) { mpz_init_set_si(v, x); }
  Z(const Z& o) { mpz_init_set(v, o.v); }
  Z& operator=(const Z& o) {
    mpz_set(v, o.v);
    return *this;
  }
  ~Z() { mpz_clear(v); }
  std::string str() const {
    char* s = mpz_get_str(nullptr, 10, v);
    std::string r(s);
    void (*freefunc)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &freefunc);
    freefunc(s, r.size() + 1);
    return r;
  }
  size_t words() const { return mpz_sgn(v) == 0 ? 0 : (mpz_sizeinbase(v, 2) + 15) / 16; }
};

// Writes z as an integer or real Number (the magnitude words as they are).
inline void put(Addr a, const Z& z, uint16_t type = tv::arith::kInt) {
  size_t n = z.words();
  if (n == 0) {
    tv::wr16(a, 0);
    return;
  }
  std::vector<uint16_t> w(n);
  mpz_export(w.data(), nullptr, -1, 2, -1, 0, z.v);
  tv::wr16(a, uint16_t(n | type | (mpz_sgn(z.v) < 0 ? 0x8000 : 0)));
  for (size_t i = 0; i < n; ++i) tv::wr16(a + 2 + 2 * uint32_t(i), w[i]);
}

// Reads an integer or real Number's signed magnitude.
inline Z get(Addr a) {
  Z z;
  uint16_t h = tv::rd16(a);
  int n = h & 0x3FF;
  std::vector<uint16_t> w(size_t(n) + 1);
  for (int i = 0; i < n; ++i) w[size_t(i)] = tv::rd16(a + 2 + 2 * uint32_t(i));
  if (n) mpz_import(z.v, size_t(n), -1, 2, -1, 0, w.data());
  if (h & 0x8000) mpz_neg(z.v, z.v);
  return z;
}

// True when the Number at a is normalised (top word nonzero, zero is 0).
inline bool normalised(Addr a) {
  uint16_t h = tv::rd16(a);
  int n = h & 0x3FF;
  if (n == 0) return h == 0;
  return tv::rd16(a + 2 * uint32_t(n)) != 0;
}

struct Rng {
  std::mt19937_64 g{12345};
  gmp_randstate_t st;
  Rng() {
    gmp_randinit_mt(st);
    gmp_randseed_ui(st, 777);
  }
  ~Rng() { gmp_randclear(st); }
  // A value of exactly `words` words; some with runs of 0xFFFF or zero words.
  Z of_words(int words, bool negative = false) {
    Z z;
    if (words == 0) return z;
    int kind = int(g() % 4);
    if (kind == 0) {
      mpz_rrandomb(z.v, st, mp_bitcnt_t(16 * words));  // long runs of ones and zeros
    } else {
      mpz_urandomb(z.v, st, mp_bitcnt_t(16 * words));
    }
    mpz_setbit(z.v, mp_bitcnt_t(16 * words - 1 - int(g() % 16)));
    mpz_clrbit(z.v, mp_bitcnt_t(16 * words));  // keep exactly `words` words
    if (negative) mpz_neg(z.v, z.v);
    return z;
  }
};

// Runs f and returns the error entry it raised, if any.
template <class F>
std::optional<tv::Err> error_of(F&& f) {
  try {
    f();
  } catch (const tv::Error& e) {
    return e.entry;
  }
  return std::nullopt;
}

// A clean machine state for each test: empty program, empty stack, defaults.
class ArithTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tv::text::new_program();
    tv::arith::calc_reset();
    tv::arith::default_settings();
    tv::arith::g_set.school = false;
    tv::arith::set_point(4);
    tv::wr16(tv::arith::rem_slot(), 0);
  }
  // Two operand entries on the stack: left below, right on top.
  Addr left() { return tv::arith::below_top(-1); }
  Addr right() { return tv::arith::top_addr(); }
};

}  // namespace tvtest
