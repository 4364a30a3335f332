// copy [n]: a hardcopy of the screen on the printer.
#include "arith/eval.h"
#include "console/console.h"
#include "core/error.h"
#include "core/tokens.h"
#include "exec/exec.h"
#include "exec/handlers.h"

namespace tv::exec {

// n 0, 1 or above 3 (and no argument) copies the text screen; 2 and 3 the
// graphics screen when graphics mode is active; a negative n is refused.
void stmt_copy() {
  using namespace tv::arith;
  int mode = 0;
  uint8_t t = ds8(tp);
  if (t != tok::CR && t != tok::Colon && t != tok::Else) {
    eval();
    Addr a = top_addr();
    uint16_t h = hdr(a);
    if (type_of(h) != kInt || (h & kSign)) raise(Err::BadParam);
    Small s = small_int(a);
    drop();
    mode = s.flag ? 4 : s.value;
  }
  console::hardcopy(mode);
}

}  // namespace tv::exec
