// Expanded-memory arrays: up to 16 arrays of Numbers kept in EMS memory,
// reached through the EMS driver (interrupt 67h) and a 64 KB window of the
// array store mapped into the driver's page frame.
#pragma once

#include <cstdint>

namespace tv::ema {

// True while at least one expanded-memory array is declared (`freeze`
// refuses then).
bool arrays_declared();

// The block forms on expanded-memory designators, entered with the text
// pointer after the `ema(` of the first designator (the block-active flag
// is handled here).
void block_statement();  // block D = x | block D = block S | block D op= ...
void clr_block();        // clr block D
void neg_block();        // neg block D
void swap_block();       // swap block D, [block] S

}  // namespace tv::ema
