#include "ema/ema.h"

#include "core/error.h"

namespace tv::ema {

bool arrays_declared() { return false; }
void block_statement() { raise(Err::Syntax); }
void clr_block() { raise(Err::Syntax); }
void neg_block() { raise(Err::Syntax); }
void swap_block() { raise(Err::Syntax); }

}  // namespace tv::ema
