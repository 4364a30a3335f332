// Target: memory images. A memory image is a megabyte, too large to mutate
// as a whole, so the target freezes a small session itself and the input
// damages the image: every four bytes are an offset (three bytes, least
// significant first, taken modulo the image size) and the byte written
// there; a last one to three bytes cut the image to that many 256ths of
// its length. melt then restores from it, and what it restored is listed,
// looked at, continued and run within the step budget, frozen and melted
// again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tv::fuzz::fresh_interpreter();
  static const char* const kSession[] = {
      "10 *top : a = a + 1 : if a < 5 then goto *top",
      "20 print a; a$; x%(2); y#",
      "a$ = \"text\" : dim x%(3) : x%(2) = 7 : y# = 2^100 : a = 1",
      "freeze \"M\"",
  };
  for (const char* line : kSession)
    if (!tv::fuzz::type_line(line)) return 0;
  std::vector<uint8_t> image = tv::fuzz::read_file("M.ICE");
  if (image.empty()) return 0;
  size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    size_t off = (size_t(data[i]) | size_t(data[i + 1]) << 8 | size_t(data[i + 2]) << 16) % image.size();
    image[off] = data[i + 3];
  }
  if (i < size) image.resize(image.size() * data[i] / 256);
  tv::fuzz::write_file("M.ICE", image.data(), image.size());
  static const char* const kLines[] = {
      "new", "melt \"M\"", "list", "print a; a$; x%(2); y#", "vlist", "cont", "run",
      "freeze \"N\"", "melt \"N\"", "list",
  };
  for (const char* line : kLines)
    if (!tv::fuzz::type_line(line)) break;
  return 0;
}
