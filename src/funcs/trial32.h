// Trial division of numbers below 2^32 by the primes of the first prime
// table, for moeb(, eul( and prmdiv(. Internal to funcs/.
#pragma once

#include <cstdint>

namespace tv::funcs::trial {

// Euler's totient of n (1 to 2^32-1).
uint32_t totient32(uint32_t n);

// The Moebius function of n (1 to 2^32-1): -1, 0 or 1.
int moebius32(uint32_t n);

// The smallest prime divisor of n (2 to 2^32-1): n itself when n is prime.
uint32_t least_divisor32(uint32_t n);

// How the blocks of divisors are tested: the portable loop, or eight or
// sixteen lanes at once with AVX2 or AVX-512. The best the processor has is
// chosen on first use; tests select each in turn to compare them. Returns
// false (and changes nothing) when the processor lacks the instructions.
enum class Lanes : uint8_t { Portable, Avx2, Avx512 };
bool use_lanes(Lanes l);

}  // namespace tv::funcs::trial
