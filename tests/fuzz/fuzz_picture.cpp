// Target: pictures. The input is a picture file P.TQP: it is loaded with
// gload, looked at, saved and loaded again. Then its first bytes are a
// bit-image string for put, at the corner and at the far edge of the
// screen (the string is placed in the token text as it stands; a double
// quote or carriage return in it, which would end it, is changed to the
// byte after it).
#include <cstddef>
#include <cstdint>

#include "core/error.h"
#include "core/machine.h"
#include "exec/exec.h"
#include "harness.h"
#include "text/text.h"

namespace {

// Runs the direct line `head` followed by a string literal of the bytes.
void with_string_literal(const char* head, const uint8_t* data, size_t size) {
  using namespace tv;
  uint16_t n = 0;
  for (; head[n]; ++n) ds8(uint16_t(kInputText + n), uint8_t(head[n]));
  ds8(uint16_t(kInputText + n), 13);
  ds16(kInputBuf, uint16_t(n + 1));
  text::Tokenized t = text::tokenize();
  uint16_t len = uint16_t(t.length - 3);  // tokens after the zero word, without the carriage return
  mem_move(kDataBase + kDirectText, kDataBase + kLineTokBuf + 2, len);
  uint16_t p = uint16_t(kDirectText + len);
  const size_t room = kDirectMax - len - 3;
  if (size > room) size = room;
  ds8(p++, '"');
  for (size_t i = 0; i < size; ++i) {
    uint8_t b = data[i];
    ds8(p++, b == '"' || b == 13 ? uint8_t(b + 1) : b);
  }
  ds8(p++, '"');
  ds8(p++, 13);
  ds16(p, 0);
  ds16(kDirectBuf, uint16_t(p - kDirectText));
  exec::tp = kDirectText;
  exec::dispatch();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tv::fuzz::fresh_interpreter();
  tv::fuzz::write_file("P.TQP", data, size);
  static const char* const kLines[] = {
      "gload \"P\"",
      "print dot(0, 0); dot(639, 399); dot(799, 599) : a$ = get (0, 0)-(40, 20)",
      "gsave \"Q\", n",
      "gload \"Q\"",
      "put (100, 100) = a$",
  };
  for (const char* line : kLines)
    if (!tv::fuzz::type_line(line)) return 0;
  tv::fuzz::guarded([&] { with_string_literal("screen 3 : put (0, 0) = ", data, size); });
  tv::fuzz::guarded([&] { with_string_literal("put (635, 395) = ", data, size); });
  return 0;
}
