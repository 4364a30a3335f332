// The square root that abs( needs for complex values with integer parts,
// until the transcendental functions provide sqrt(: the exact square root
// truncated to P fraction words, isqrt(N 65536^(2P)) read as a real. The
// transcendental functions replace this file with their own definition.
#include "arith/kernels.h"
#include "funcs/numtheory.h"
#include "funcs/utility.h"
#include "startup/error.h"

namespace tv::funcs {

void real_sqrt_top() {
  using namespace arith;
  Addr x = top_addr();
  uint16_t h = hdr(x);
  if (h == 0) return;
  const int p = g_set.point;
  int n = len_of(h);
  if (n + 2 * p > kMaxWords) raise(Err::TooLarge);
  mem_move(x + 2 + 4u * uint32_t(p), x + 2, 2u * uint32_t(n));
  for (int i = 0; i < 2 * p; ++i) wr16(x + 2 + 2u * uint32_t(i), 0);
  wr16(x, uint16_t(n + 2 * p));
  isqrt1();
  if (hdr(x)) wr16(x, uint16_t(hdr(x) | kReal));
}

}  // namespace tv::funcs
