// The for stack and the statements that use it.
#include "arith/eval.h"
#include "exec/control.h"
#include "exec/exec.h"
#include "startup/error.h"
#include "startup/machine.h"

namespace tv::exec {

void pop_for_frame() {
  if (g_stacks.for_depth == 0) raise(Err::NoFor);
  --g_stacks.for_depth;
}

bool condition() { return arith::eval_condition(); }

}  // namespace tv::exec
