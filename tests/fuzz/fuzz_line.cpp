// Target: typed lines. The input is one or more lines (split at line feed
// or carriage return, at most 64), typed one after the other: each goes
// through the tokenizer, and a numbered line into the program store, any
// other line to the dispatcher (so a typed `run` runs the program typed
// before it), all within one step budget.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tv::fuzz::fresh_interpreter();
  std::string_view in(reinterpret_cast<const char*>(data), size);
  int lines = 0;
  while (!in.empty() && lines++ < 64) {
    size_t end = in.find_first_of("\r\n");
    std::string_view line = in.substr(0, end);
    in = end == std::string_view::npos ? std::string_view() : in.substr(end + 1);
    if (!tv::fuzz::type_line(line)) break;
  }
  return 0;
}
