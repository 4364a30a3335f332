// The simulated address space and its block operations.
#include "core/machine.h"

#include <cstring>

namespace tv {

// Defines the address space and interpreter state; block operations use the C library for ranges
// inside 1 MiB and masked byte access for those that wrap.
uint8_t g_mem[kMemBytes + 16];
State g_state;

void mem_move(uint32_t dst, uint32_t src, uint32_t n) {
  dst &= kMemMask;
  src &= kMemMask;
  // A range ending exactly at 1 MiB still qualifies: 0xFFFF0 + 16 = 0x100000.
  if (dst + n <= kMemBytes && src + n <= kMemBytes) {
    std::memmove(g_mem + dst, g_mem + src, n);
    return;
  }
  if (dst <= src) {
    for (uint32_t i = 0; i < n; ++i) wr8(dst + i, rd8(src + i));
  } else {
    for (uint32_t i = n; i-- > 0;) wr8(dst + i, rd8(src + i));
  }
}

void mem_fill(uint32_t dst, uint8_t v, uint32_t n) {
  dst &= kMemMask;
  if (dst + n <= kMemBytes) {
    std::memset(g_mem + dst, v, n);
    return;
  }
  // wr8 masks each address, so dst 0xFFFFF with n 2 writes the last byte, then byte 0.
  for (uint32_t i = 0; i < n; ++i) wr8(dst + i, v);
}

}  // namespace tv
