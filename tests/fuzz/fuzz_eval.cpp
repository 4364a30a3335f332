// Target: token streams handed to the evaluator. The first input byte picks
// the entry point and whether the variable references are bound first (as
// for a typed line) or left as they are (as a program that pokes its own
// text leaves them); the rest is the token text, placed in the direct-mode
// buffer and closed by a carriage return. A value left on the calculation
// stack is then written in its print form.
#include <cstddef>
#include <cstdint>

#include "arith/arith.h"
#include "arith/eval.h"
#include "core/machine.h"
#include "exec/exec.h"
#include "arith/decimal.h"
#include "harness.h"

namespace {

void sink(uint8_t) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tv;
  if (size == 0) return 0;
  fuzz::fresh_interpreter();
  const uint8_t mode = data[0];
  ++data;
  --size;
  if (size > kDirectMax - 1) size = kDirectMax - 1;
  for (size_t i = 0; i < size; ++i) ds8(uint16_t(kDirectText + i), data[i]);
  ds8(uint16_t(kDirectText + size), 13);
  ds16(kDirectBuf, uint16_t(size + 1));
  ds16(uint16_t(kDirectText + size + 1), 0);
  exec::tp = kDirectText;
  fuzz::guarded([&] {
    if (!(mode & 0x80)) arith::bind_program_and_line();
    const uint16_t before = arith::g_top;
    switch (mode & 3) {
      case 0: arith::eval(); break;
      case 1: arith::eval_paren(); break;
      case 2: arith::eval_small_arg(); break;
      case 3: arith::eval_signed_small_arg(); break;
    }
    if (arith::g_top < before) arith::print_form(arith::top_addr(), sink);
  });
  return 0;
}
