// Target: program files. The input is the content of a program file, binary
// or text (the loader tells them apart by the last byte). It is loaded, and
// what was loaded is listed, saved in both forms, appended to itself, run
// within the step budget and loaded back from its text form.
#include <cstddef>
#include <cstdint>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tv::fuzz::fresh_interpreter();
  tv::fuzz::write_file("F.TQ", data, size);
  static const char* const kLines[] = {
      "load \"F\"", "list", "save \"S\"", "asave \"T\"", "append \"S\"", "list",
      "run",        "new",  "load \"T\"", "list",
  };
  for (const char* line : kLines)
    if (!tv::fuzz::type_line(line)) break;
  return 0;
}
