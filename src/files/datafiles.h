// Data files inside the files subsystem: the numbered-file slots, the
// file-array records, the `input =` file, and the helpers the statements
// and the memory image share.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "arith/arith.h"
#include "core/state.h"

namespace tv::files {

inline constexpr int kSlots = kStateDataSlots;  // #1 .. #10
inline constexpr int kArrays = kStateFileArrays;  // file1 .. file3
inline constexpr uint8_t kModeRead = 1, kModeWrite = 2;
inline constexpr uint16_t kNoValue = kStateNoValue;  // look-ahead past the last value
inline constexpr uint32_t kHeaderBytes = 16;

// The slots, records and the `input =` file live in the interpreter state
// (core/state.h); the read-ahead buffers are caches (after a restore they
// start empty at the saved positions).
inline constexpr DataFileState& g_data = g_state.data_files;

// After a memory image was restored: the `input =` file, the numbered files
// and the file arrays of saved opened again by name (writing files at
// their end, reading files at their saved position) into g_data. A file
// that cannot be opened has its name printed and fails with
// "ファイルがありません".
void reopen_data_files(const DataFileState& saved);
// Forgets a slot's read-ahead (after the host file position was set).
void drop_read_ahead(int n);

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
