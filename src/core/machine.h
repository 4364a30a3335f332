// The simulated 8086 real-mode address space and the fixed memory layout.
//
// Everything the interpreter keeps that a program could see through peek(),
// varptr() or a memory image lives in one 1 MiB byte array. Linear addresses
// wrap at 1 MiB, so no computed address can leave the array. Words are stored
// least significant byte first and are always read and written through the
// helpers below, never through casted pointers.
#pragma once

#include <cstdint>
#include <cstring>

namespace tv {

inline constexpr uint32_t kMemBytes = 0x100000;
inline constexpr uint32_t kMemMask = kMemBytes - 1;

// The address space. 16 bytes of slack after the end keep the fast word path
// of rd16/wr16 in bounds; addresses are masked before use so the slack is
// never observed.
extern uint8_t g_mem[kMemBytes + 16];

inline constexpr uint32_t linear(uint16_t seg, uint16_t off) {
  return ((uint32_t(seg) << 4) + off) & kMemMask;
}

inline uint8_t rd8(uint32_t a) { return g_mem[a & kMemMask]; }
inline void wr8(uint32_t a, uint8_t v) { g_mem[a & kMemMask] = v; }

inline uint16_t rd16(uint32_t a) {
  a &= kMemMask;
  if (a == kMemMask) return uint16_t(g_mem[a] | (g_mem[0] << 8));
  uint16_t v;
  std::memcpy(&v, g_mem + a, 2);
  return v;
}
inline void wr16(uint32_t a, uint16_t v) {
  a &= kMemMask;
  if (a == kMemMask) {
    g_mem[a] = uint8_t(v);
    g_mem[0] = uint8_t(v >> 8);
    return;
  }
  std::memcpy(g_mem + a, &v, 2);
}

// Block copy inside the address space with memmove semantics; wraps at 1 MiB.
void mem_move(uint32_t dst, uint32_t src, uint32_t n);
void mem_fill(uint32_t dst, uint8_t v, uint32_t n);

// ---------------------------------------------------------------------------
// Segments (paragraph numbers).
//
//   0x0000  interrupt vectors          0x0040  BIOS data area
//   0x0A00  DOS environment block      0x0B00  program segment prefix
//   0x0C00  fixed-capacity tables      0x1000  data segment (64 KB)
//   above the data segment, as laid out below; screen copy at the top.
inline constexpr uint16_t kSegBios = 0x0040;
inline constexpr uint16_t kSegEnv = 0x0A00;
inline constexpr uint16_t kSegPsp = 0x0B00;
inline constexpr uint16_t kSegTables = 0x0C00;
inline constexpr uint16_t kSegData = 0x1000;
inline constexpr uint16_t kSegLocalSave = kSegData + 0x11C5;  // 16 KB
inline constexpr uint16_t kSegConvBuf = kSegData + 0x15C5;    // 4 KB
inline constexpr uint16_t kSegConsts = kSegData + 0x17E5;     // 32,256 bytes used
inline constexpr uint16_t kSegEmaDesc = kSegData + 0x1FC5;    // 256 bytes
inline constexpr uint16_t kSegVars = kSegData + 0x1FD5;       // variable storage
inline constexpr uint16_t kSegTopOfMemory = 0xA000;           // first paragraph DOS did not give us

inline constexpr uint32_t kDataBase = uint32_t(kSegData) << 4;

// Data-segment access by 16-bit offset. The data segment lies well inside the
// address space, so these need no masking beyond the offset's own 16 bits.
inline uint8_t ds8(uint16_t off) { return g_mem[kDataBase + off]; }
inline void ds8(uint16_t off, uint8_t v) { g_mem[kDataBase + off] = v; }
inline uint16_t ds16(uint16_t off) {
  uint16_t v;
  std::memcpy(&v, g_mem + kDataBase + off, 2);  // offset 0xFFFF reads the next segment's first byte
  return v;
}
inline void ds16(uint16_t off, uint16_t v) { std::memcpy(g_mem + kDataBase + off, &v, 2); }
inline uint8_t* ds_ptr(uint16_t off) { return g_mem + kDataBase + off; }

// ---------------------------------------------------------------------------
// Data segment offsets, low to high.
//
// fixed data            0x0000 .. 0x0C7F   state words that live in memory
//                                          (0x0C00: the evaluator's operator stack,
//                                          0x0B80: machine state words,
//                                          0x0BC0: the DOS file-name buffer,
//                                          0x0C70: the dispatcher's return sentinel)
// direct-mode buffer    0x0C80             length word, 398 bytes
// program area          0x0E10             line records and end marker
// free space                               calculation stack grows down into it
// remainder slot        0xE8C0             bottom calculation-stack entry
// input line buffer     0xED00             length word, 1,086 bytes
// line token buffer     0xF140             1,088 bytes
// work areas            0xF580, 0xF9C0     1,088 bytes each
// machine stack         0xFE00 .. 0xFFFF
inline constexpr uint16_t kEntryBytes = 1088;  // one calculation-stack entry, 544 words
inline constexpr uint16_t kEntryWords = 544;

inline constexpr uint16_t kFixedData = 0x0000;
inline constexpr uint16_t kFixedDataEnd = 0x0C80;
inline constexpr uint16_t kFileNameBuf = 0x0BC0;     // 32 bytes: the current DOS file name
// Machine state words (clock, memory access and machine-code routines).
inline constexpr uint16_t kCalcTopWord = 0x0B80;     // calculation-stack top, for `call` routines
inline constexpr uint16_t kSystemWord = 0x0B82;      // 0x0710, read by #sys(
inline constexpr uint16_t kPeekSegWord = 0x0B84;     // the peek segment (defseg)
inline constexpr uint16_t kTimeRefTicks = 0x0B86;    // time reference: 32-bit tick count,
inline constexpr uint16_t kTimeRefTime = 0x0B8A;     // hour, minute, second, hundredths,
inline constexpr uint16_t kTimeRefWeekday = 0x0B8E;  // day of the week (0 to 6)
inline constexpr uint16_t kDirectBuf = 0x0C80;       // length word
inline constexpr uint16_t kDirectText = 0x0C82;      // first token of a direct line
inline constexpr uint16_t kDirectMax = 396;          // token bytes including the carriage return
inline constexpr uint16_t kProgArea = 0x0E10;        // first line record
inline constexpr uint16_t kTextAreaEnd = kProgArea + 39656;  // program end may not pass this
inline constexpr uint16_t kRemSlot = 0xE8C0;
inline constexpr uint16_t kInputBuf = 0xED00;        // length word
inline constexpr uint16_t kInputText = 0xED02;
inline constexpr uint16_t kInputMax = 1086;
inline constexpr uint16_t kLineTokBuf = 0xF140;
inline constexpr uint16_t kWork1 = 0xF580;
inline constexpr uint16_t kWork2 = 0xF9C0;
inline constexpr uint16_t kMachineStack = 0xFE00;
inline constexpr uint16_t kMachineStackTop = 0xFFFE;
inline constexpr uint16_t kStackMarker = 0x2671;

static_assert(kDirectBuf + 2 + 398 == kProgArea);
static_assert(kTextAreaEnd < kRemSlot);
// With the empty program 50 calculation-stack entries fit, with a full text
// area 14: an entry must begin one entry above the program end.
static_assert((kRemSlot - (kProgArea + 1) - kEntryBytes) / kEntryBytes == 50);
static_assert((kRemSlot - kTextAreaEnd - kEntryBytes) / kEntryBytes == 14);
static_assert(kRemSlot + kEntryBytes == kInputBuf);
static_assert(kInputBuf + 2 + kInputMax == kLineTokBuf);
static_assert(kLineTokBuf + kEntryBytes == kWork1);
static_assert(kWork1 + kEntryBytes == kWork2);
static_assert(kWork2 + kEntryBytes == kMachineStack);

// Fixed-capacity tables in their own segment (offsets within kSegTables).
inline constexpr uint16_t kVarTable = 0x0000;    // 180 entries of 22 bytes and an end byte
inline constexpr uint16_t kForStack = 0x1000;    // 30 frames of 12 bytes
inline constexpr uint16_t kCtlStack = 0x1200;    // 50 frames of 14 bytes
inline constexpr uint16_t kLabelTable = 0x1500;  // 100 entries of 26 bytes and an end byte
inline constexpr uint32_t tab_lin(uint16_t off) { return linear(kSegTables, off); }

// BIOS data area offsets (segment 0x40).
inline constexpr uint16_t kBiosKbFlags1 = 0x17;
inline constexpr uint16_t kBiosKbFlags2 = 0x18;
inline constexpr uint16_t kBiosVideoMode = 0x49;
inline constexpr uint16_t kBiosColumns = 0x4A;
inline constexpr uint16_t kBiosCursorShape = 0x60;
inline constexpr uint16_t kBiosTicks = 0x6C;
inline constexpr uint16_t kBiosLastRow = 0x84;
inline constexpr uint32_t bios_lin(uint16_t off) { return linear(kSegBios, off); }

// Values fixed at start-up (see startup.cpp).
struct Layout {
  uint16_t columns = 80;
  uint16_t rows = 25;
  uint16_t bytes_per_row = 160;
  uint16_t bytes_per_screen = 4000;
  uint16_t top_of_memory = kSegTopOfMemory;  // paragraph
  uint16_t screen_copy_paras = 310;
  uint16_t screen_copy_seg = kSegTopOfMemory - 310;
  uint16_t max_word = 540;
  uint8_t start_video_mode = 3;
  uint16_t start_cursor_shape = 0x0607;
  uint16_t delay_calibration = 0;
};

}  // namespace tv

// g_layout and the rest of the interpreter state.
#include "core/state.h"
