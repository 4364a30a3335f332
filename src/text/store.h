// Line-record helpers shared by the program text code (internal).
#pragma once

#include <cstdint>

#include "core/error.h"
#include "core/machine.h"
#include "text/text.h"

namespace tv::text {

inline constexpr Err kNoError = Err(0);
inline constexpr uint16_t kRecHeader = 5;  // link word, line number, indentation byte

inline uint16_t link(uint16_t rec) { return ds16(rec); }
inline uint16_t line_number(uint16_t rec) { return ds16(uint16_t(rec + 2)); }
inline bool is_end(uint16_t rec) { return ds16(rec) == 0; }

// Adds d to the link of every record from rec to the last one.
void shift_links(uint16_t rec, int32_t d);

// The name of the variable token at pos as it was written, also while the
// token is bound to its variable-table entry.
struct VarName {
  uint8_t bytes[18];
  uint8_t len;
};
VarName variable_name(uint16_t pos);

// Number of lines stored so far by store_line (auto mode advances on it).
uint32_t store_count();

// Line references of the program from the program start: every constant
// line number after goto, gosub, then, else and restore becomes the resolved
// form (0xF4 and the position of the target line's first token); labels are
// left as they are. Returns 0, or the error entry to raise: a missing line,
// or goto, gosub or restore followed by anything other than a line number or
// label (restore followed by '#' excepted).
Err resolve_line_references();

// Renumbers the lines from the first one numbered old or above (searched
// from the program start) as first, first + 10, ... after resolving the
// line references, then unresolves them. Returns 0 or the error entry:
// resolution failures, and "できません" when no line is at or above old,
// first is not above the line before, or a number would pass 65535 (the
// references then stay resolved and the numbers unchanged).
Err renumber(uint32_t first, uint32_t old);

}  // namespace tv::text
