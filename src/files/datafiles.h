// Data files inside the files subsystem: the numbered-file slots, the
// file-array records, the `input =` file, and the helpers the statements
// and the memory image share.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "arith/arith.h"

namespace tv::files {

inline constexpr int kSlots = 10;  // #1 .. #10
inline constexpr int kArrays = 3;  // file1 .. file3
inline constexpr uint8_t kModeRead = 1, kModeWrite = 2;
inline constexpr uint16_t kNoValue = 0xFFFF;  // look-ahead past the last value
inline constexpr uint32_t kHeaderBytes = 16;

// A numbered file. Binary exactly when point is not 0.
struct DataSlot {
  uint16_t handle = 0;  // 0: free
  uint8_t mode = 0;
  uint16_t point = 0;
  uint16_t look = kNoValue;
  uint32_t position = 0;  // bytes consumed by reading
  std::array<char, 32> name{};
};

struct ArrayRecord {
  uint16_t handle = 0;  // 0: closed
  uint32_t last = 0;
  uint16_t slot = 0;
  uint16_t point = 0;
  uint32_t second = 0;
  std::array<char, 32> name{};
};

// The `input =` file: lines are taken from it by `input` and `strinput`.
struct InputRedirect {
  uint16_t handle = 0;  // 0: input from the keyboard
  uint32_t position = 0;
  std::array<char, 32> name{};
};

// The data-file state a memory image must hold (the read-ahead buffers are
// caches: after a restore they start empty at the saved positions).
struct DataFileState {
  DataSlot slots[kSlots + 1];  // index 0 unused
  ArrayRecord arrays[kArrays];
  InputRedirect input;
};
extern DataFileState g_data;

// After a memory image was restored: the `input =` file, the numbered files
// and the file arrays of saved opened again by name (writing files at
// their end, reading files at their saved position) into g_data. A file
// that cannot be opened has its name printed and fails with
// "ファイルがありません".
void reopen_data_files(const DataFileState& saved);
// Forgets a slot's read-ahead (after the host file position was set).
void drop_read_ahead(int n);
// Closes the `input =` file.
void close_input_redirect();

// The Number of n words read at buf (header first) made ready for use:
// checked for a sound structure ("異常なデータを読み込みました"), reals (also
// the parts of a complex value) rescaled from file_point to the current
// `point` ("数値が大き過ぎます" when one grows past 540 words), and written
// to the address dst. n is at least 1.
void place_read_number(const uint16_t* buf, uint32_t n, uint16_t file_point, arith::Addr dst);

// The copy of a host-side name field as a string.
std::string name_of(const std::array<char, 32>& a);
void set_name(std::array<char, 32>& a, const std::string& s);

}  // namespace tv::files
