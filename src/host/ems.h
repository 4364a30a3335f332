// The expanded-memory driver (LIM EMS 4.0), reached as the interrupt 67h
// service. Its memory is a pool of 16 KB logical pages outside the
// simulated address space; the four physical pages of the page frame lie
// inside it at segment E000h. Mapping a logical page makes the frame show
// its contents, and what is written through the frame lands in that page
// (the frame is written back to the pages mapped before when the mapping
// changes, and when a page's contents are needed otherwise).
//
// The pool size comes from TELVAR_EMS (megabytes, default 32; 0: no
// driver). The driver's device header with the name "EMMXXXX0" at offset
// 10 lies in the segment the interrupt 67h vector points to.
#pragma once

#include <cstdint>

namespace tv::host::ems {

inline constexpr uint16_t kFrameSegment = 0xE000;
inline constexpr uint16_t kDriverSegment = 0xC800;  // device header
inline constexpr uint32_t kPageBytes = 16384;
inline constexpr int kPhysicalPages = 4;
// The largest pool: 2048 blocks of 64 KB, all an array store can address.
inline constexpr uint32_t kMaxMegabytes = 128;

// The registers of an interrupt 67h call.
struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
};

// Reads TELVAR_EMS, sets up the pool and, unless it is 0, writes the device
// header and the interrupt 67h vector into simulated memory. A value that is
// not a number or above kMaxMegabytes gives a warning on standard error
// (the default or the largest size is taken then).
void install();

// The interrupt 67h service: function in AH, results in the registers, the
// status in AH (0 = success).
void int67(Regs& r);

// Pool size in pages (0 without a driver) and pages not allocated.
uint32_t total_pages();
uint32_t free_pages();

// Releases every handle (end of the process, tests).
void reset();

}  // namespace tv::host::ems
