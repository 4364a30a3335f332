// Writes the constants file TQCONST7.DAT.
//
// Layout (16-bit words, least significant byte first):
//   0x0000 .. 0x1E21  seven blocks of 551 words: pi, e, (unused), ln 2,
//                     atan(1/2), atan(1/4), Euler's constant; each block is
//                     floor(c * 65536^550), least significant word first, so
//                     word 550 is the integer part
//   0x1E22            one word not read (index 0 of the first prime table)
//   0x1E24            the 6542 primes 2 .. 65521
//   0x5140            0, the end of the first table
//   0x5142            for each prime q with 65536 < q < 131072: (q - 1) / 2
//   0x7DDC            0, the end of the second table
//   up to 0x8000      zero
//
// The constants are computed in exact integer fixed-point arithmetic with
// guard bits, then truncated.
#include <gmp.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFracWords = 550;
constexpr int kFracBits = kFracWords * 16;
constexpr int kGuard = 128;
constexpr int kBits = kFracBits + kGuard;  // working fixed-point scale: 2^kBits

// atan(1/x) * 2^kBits, truncated terms (error below one unit per term).
void atan_inv(mpz_t r, unsigned long x) {
  mpz_t term, t;
  mpz_inits(term, t, nullptr);
  mpz_set_ui(term, 1);
  mpz_mul_2exp(term, term, kBits);
  mpz_tdiv_q_ui(term, term, x);  // 1/x
  mpz_set(r, term);
  unsigned long x2 = x * x;
  for (unsigned long k = 1; mpz_sgn(term) != 0; ++k) {
    mpz_tdiv_q_ui(term, term, x2);  // 1/x^(2k+1)
    mpz_tdiv_q_ui(t, term, 2 * k + 1);
    if (k & 1)
      mpz_sub(r, r, t);
    else
      mpz_add(r, r, t);
  }
  mpz_clears(term, t, nullptr);
}

// atanh(1/x) * 2^kBits.
void atanh_inv(mpz_t r, unsigned long x) {
  mpz_t term, t;
  mpz_inits(term, t, nullptr);
  mpz_set_ui(term, 1);
  mpz_mul_2exp(term, term, kBits);
  mpz_tdiv_q_ui(term, term, x);
  mpz_set(r, term);
  unsigned long x2 = x * x;
  for (unsigned long k = 1; mpz_sgn(term) != 0; ++k) {
    mpz_tdiv_q_ui(term, term, x2);
    mpz_tdiv_q_ui(t, term, 2 * k + 1);
    mpz_add(r, r, t);
  }
  mpz_clears(term, t, nullptr);
}

void pi(mpz_t r) {  // Machin: 16 atan(1/5) - 4 atan(1/239)
  mpz_t a, b;
  mpz_inits(a, b, nullptr);
  atan_inv(a, 5);
  atan_inv(b, 239);
  mpz_mul_ui(a, a, 16);
  mpz_mul_ui(b, b, 4);
  mpz_sub(r, a, b);
  mpz_clears(a, b, nullptr);
}

void e(mpz_t r) {  // sum of 1/k!
  mpz_t term;
  mpz_init(term);
  mpz_set_ui(term, 1);
  mpz_mul_2exp(term, term, kBits);
  mpz_set(r, term);
  for (unsigned long k = 1; mpz_sgn(term) != 0; ++k) {
    mpz_tdiv_q_ui(term, term, k);
    mpz_add(r, r, term);
  }
  mpz_clear(term);
}

void ln2(mpz_t r) {  // 2 atanh(1/3)
  atanh_inv(r, 3);
  mpz_mul_ui(r, r, 2);
}

// Euler's constant by the Brent-McMillan algorithm with n = 2^11:
// gamma = U/V - (error below pi e^(-4n)), with
//   B_k = (n^k / k!)^2, A_k = B_k (H_k - ln n), U = sum A_k, V = sum B_k.
void euler(mpz_t r) {
  const unsigned long n = 2048;
  const unsigned long n2 = n * n;
  mpz_t a, b, u, v, lnn;
  mpz_inits(a, b, u, v, lnn, nullptr);
  ln2(lnn);
  mpz_mul_ui(lnn, lnn, 11);
  mpz_neg(a, lnn);  // A_0 = -ln n
  mpz_set_ui(b, 1);
  mpz_mul_2exp(b, b, kBits);  // B_0 = 1
  mpz_set(u, a);
  mpz_set(v, b);
  for (unsigned long k = 1;; ++k) {
    // B_k = B_(k-1) n^2 / k^2;  A_k = (A_(k-1) n^2 / k + B_k) / k
    mpz_mul_ui(b, b, n2);
    mpz_tdiv_q_ui(b, b, k * k);
    mpz_mul_ui(a, a, n2);
    mpz_tdiv_q_ui(a, a, k);
    mpz_add(a, a, b);
    mpz_tdiv_q_ui(a, a, k);
    if (mpz_sgn(a) == 0 && mpz_sgn(b) == 0) break;
    mpz_add(u, u, a);
    mpz_add(v, v, b);
  }
  mpz_mul_2exp(u, u, kBits);
  mpz_tdiv_q(r, u, v);
  mpz_clears(a, b, u, v, lnn, nullptr);
}

void put_word(std::vector<uint8_t>& f, size_t off, unsigned w) {
  f[off] = uint8_t(w);
  f[off + 1] = uint8_t(w >> 8);
}

// Writes floor(c * 65536^550) from the working value c * 2^kBits.
void put_block(std::vector<uint8_t>& f, int block, mpz_t c) {
  mpz_t t;
  mpz_init(t);
  mpz_fdiv_q_2exp(t, c, kGuard);
  size_t base = size_t(block) * 551 * 2;
  for (int i = 0; i < 551; ++i) {
    put_word(f, base + size_t(i) * 2, unsigned(mpz_get_ui(t) & 0xFFFF));
    mpz_fdiv_q_2exp(t, t, 16);
  }
  mpz_clear(t);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkconst OUTPUT\n");
    return 2;
  }
  std::vector<uint8_t> f(32768, 0);
  mpz_t c;
  mpz_init(c);
  pi(c);
  put_block(f, 0, c);
  e(c);
  put_block(f, 1, c);
  ln2(c);
  put_block(f, 3, c);
  atan_inv(c, 2);
  put_block(f, 4, c);
  atan_inv(c, 4);
  put_block(f, 5, c);
  euler(c);
  put_block(f, 6, c);
  mpz_clear(c);

  std::vector<bool> composite(131072, false);
  for (unsigned i = 2; i * i < 131072; ++i)
    if (!composite[i])
      for (unsigned j = i * i; j < 131072; j += i) composite[j] = true;
  size_t off = 0x1E24;
  int first = 0, second = 0;
  for (unsigned q = 2; q < 65536; ++q)
    if (!composite[q]) {
      put_word(f, off, q);
      off += 2;
      ++first;
    }
  put_word(f, off, 0);
  off += 2;
  for (unsigned q = 65537; q < 131072; ++q)
    if (!composite[q]) {
      put_word(f, off, (q - 1) / 2);
      off += 2;
      ++second;
    }
  if (first != 6542 || second != 5709 || off != 0x7DDC) {
    std::fprintf(stderr, "mkconst: prime tables have the wrong size\n");
    return 1;
  }
  put_word(f, off, 0);

  FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(f.data(), 1, f.size(), out) != f.size() || std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
