// Target: machine-code routines. The input is a routine file R.TQB: it is
// loaded with bload into a short array and called with arguments of the
// three variable kinds, within the harness's instruction budget, and the
// arguments are printed afterwards.
#include <cstddef>
#include <cstdint>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tv::fuzz::fresh_interpreter();
  tv::fuzz::write_file("R.TQB", data, size);
  static const char* const kLines[] = {
      "dim r%(4095) : a% = 7 : b = 2^70 : c# = \"s\"",
      "bload \"R\", r%()",
      "call r%(a%, b, c#)",
      "print a%; b; c#",
      "call r%()",
      "print 1",
  };
  for (const char* line : kLines)
    if (!tv::fuzz::type_line(line)) break;
  return 0;
}
