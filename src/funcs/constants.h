// The constants file: mathematical constants at 550 fraction words and the
// two prime tables, read once at start-up into the constants segment.
#pragma once

#include <cstdint>

namespace tv::funcs {

inline constexpr int kConstFracWords = 550;  // fraction words stored per constant
inline constexpr int kConstBlockWords = 551;

// The constant blocks, by their place in the file.
enum class Const : uint8_t { Pi = 0, E = 1, Unused = 2, Ln2 = 3, Atan1_2 = 4, Atan1_4 = 5, Euler = 6 };

// Loads the file; false when it cannot be found (the caller reports it).
bool load_constants();

// Word i (0 = least significant, 550 = integer word) of a constant block.
uint16_t const_word(Const c, int i);

// How many words a user takes at precision P.
enum class Take : uint8_t {
  Fraction,         // P fraction words: words 550-P .. 549
  WithInteger,      // P + 1 words with the integer word: 550-P .. 550
  WithGuard,        // P + 1 fraction words, the lowest a guard word: 549-P .. 549
};
// Copies the words of a constant at precision P to dst (a linear address in
// simulated memory), least significant first, without header. Returns the
// number of words written (leading zero words are not stripped).
int take_constant(Const c, int p, Take how, uint32_t dst);

// The n-th prime, n from 1 to 12251 (0 outside that range).
uint32_t nth_prime(int n);
// Entry n (from 1) of the first prime table (16-bit primes, 0 after the last).
uint16_t first_table(int n);
// Entry n (from 1) of the second table rebuilt as the prime 65537..131071,
// or 0 after the last.
uint32_t second_table(int n);

inline constexpr int kFirstTableCount = 6542;
inline constexpr int kSecondTableCount = 5709;

}  // namespace tv::funcs
