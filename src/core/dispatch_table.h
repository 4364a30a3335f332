// Dispatch tables indexed by a token code, built at compile time from lists
// of {code, handler} pairs. Codes no pair names get the fill handler (in the
// interpreter's tables, the one that raises the syntax error), so a table
// states only the codes it serves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tv {

template <class H>
struct Route {
  uint8_t code;
  H handler;
};

// A table of 256 handlers; code c of the list lands at index c - base, and
// a pair outside [base, base + Size) or a code named twice fails the build.
template <std::size_t Size, class H, std::size_t N>
constexpr std::array<H, Size> make_dispatch_table(const Route<H> (&routes)[N], H fill, unsigned base = 0) {
  std::array<H, Size> t{};
  std::array<bool, Size> seen{};
  for (auto& h : t) h = fill;
  for (const auto& r : routes) {
    unsigned i = unsigned(r.code) - base;
    if (r.code < base || i >= Size || seen[i]) throw "dispatch table: code out of range or named twice";
    seen[i] = true;
    t[i] = r.handler;
  }
  return t;
}

}  // namespace tv
