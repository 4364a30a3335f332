// Helpers for the program text tests: typing a line into the input line
// buffer, tokenizing it, storing it, and reading the program back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/machine.h"
#include "text/text.h"

namespace tt {

using Bytes = std::vector<uint8_t>;

inline void set_input(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) tv::ds8(uint16_t(tv::kInputText + i), uint8_t(line[i]));
  tv::ds8(uint16_t(tv::kInputText + line.size()), 0x0D);
  tv::ds16(tv::kInputBuf, uint16_t(line.size() + 1));
}

// The tokens of a line as the tokenizer leaves them after the zero word:
// for a numbered line the number and the indentation byte come first.
inline Bytes tokens(std::string_view line) {
  set_input(line);
  tv::text::Tokenized t = tv::text::tokenize();
  Bytes b;
  for (uint16_t i = 2; i < t.length; ++i) b.push_back(tv::ds8(uint16_t(tv::kLineTokBuf + i)));
  return b;
}

// The error entry a callable raises, or 0 when it returns.
template <class F>
int error_of(F f) {
  try {
    f();
  } catch (const tv::Error& e) {
    return int(e.entry);
  }
  return 0;
}

inline void enter(std::string_view line) {
  set_input(line);
  tv::text::Tokenized t = tv::text::tokenize();
  ASSERT_TRUE(t.numbered) << line;
  tv::text::store_line();
}

struct Line {
  uint16_t number;
  uint16_t rec;
  Bytes body;  // indentation byte, tokens and carriage return
  bool operator==(const Line& o) const { return number == o.number && body == o.body; }
};

// Walks the chain and checks its shape: records follow each other without
// gaps, each ends in a carriage return, numbers ascend, and the end marker
// lies just before the program end.
inline std::vector<Line> program() {
  std::vector<Line> out;
  uint16_t rec = tv::kProgArea;
  while (tv::ds16(rec) != 0) {
    uint16_t next = tv::ds16(rec);
    EXPECT_GT(next, rec + 5);
    EXPECT_EQ(tv::ds8(uint16_t(next - 1)), 0x0D);
    Line l{tv::ds16(uint16_t(rec + 2)), rec, {}};
    for (uint16_t p = uint16_t(rec + 4); p < next; ++p) l.body.push_back(tv::ds8(p));
    if (!out.empty()) {
      EXPECT_GT(l.number, out.back().number);
    }
    out.push_back(l);
    rec = next;
  }
  EXPECT_EQ(rec + 1, tv::text::g_prog.end);
  return out;
}

inline std::vector<uint16_t> numbers() {
  std::vector<uint16_t> n;
  for (const Line& l : program()) n.push_back(l.number);
  return n;
}

// The bytes of the program area through the end marker.
inline Bytes program_bytes() {
  Bytes b;
  for (uint16_t p = tv::kProgArea; p <= tv::text::g_prog.end; ++p) b.push_back(tv::ds8(p));
  return b;
}

}  // namespace tt
