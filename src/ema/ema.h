// Expanded-memory arrays: up to 16 arrays of Numbers kept in EMS memory,
// reached through the EMS driver (interrupt 67h) and a 64 KB window of the
// array store mapped into the driver's page frame.
#pragma once

#include <cstdint>

#include "arith/arith.h"
#include "core/machine.h"
#include "core/tokens.h"

namespace tv::ema {

// True while at least one expanded-memory array is declared (`freeze`
// refuses then).
bool arrays_declared();

// The exit sequence: gives the EMS handle back to the driver.
void release();

// Statements and the function, entered with the text pointer after their
// token (after the `ema(` of the element for the assignment and the
// function).
void stmt_useema();
void stmt_emaword();
void stmt_ema_assign();  // ema(k; i [, j]) = x, or op= x
void fn_ema();           // the element's value
void declare();          // dim ema(k; r [, c])

// The token at p starts an `ema(` element.
inline bool at_element(uint16_t p) { return ds8(p) == tok::PrefixC && ds8(uint16_t(p + 1)) == tok::c::Ema; }

// Element operands of the statements on variables, text pointer after the
// `ema(` of the element.
void clr_element();
void inc_element(bool up);  // inc (up) and dec
void neg_element();
void swap_elements();        // ema(...) , ema(...)
void store_element(arith::Addr v);  // read and input targets

// The block forms on expanded-memory designators, entered with the text
// pointer after the `ema(` of the first designator (the block-active flag
// is handled here).
void block_statement();  // block D = x | block D = block S | block D op= ...
void clr_block();        // clr block D
void neg_block();        // neg block D
void swap_block();       // swap block D, [block] S

}  // namespace tv::ema
