// Stepping over one token.
#include "core/token_kinds.h"

#include "core/error.h"
#include "core/machine.h"
#include "core/tokens.h"

namespace tv {

uint16_t skip_token(uint8_t tok, uint16_t after) {
  switch (kTokKind[tok]) {
    case TokKind::Bare:
      return after;
    case TokKind::Code:
      return uint16_t(after + 1);
    case TokKind::Cache:
    case TokKind::Word:
      return uint16_t(after + 2);
    case TokKind::ElseIf:
      return uint16_t(after + 5);
    case TokKind::Quote:
      // A string never holds a carriage return, so the scan stops at one.
      for (uint32_t i = 0; i < 0x10000; ++i, ++after) {
        uint8_t b = ds8(after);
        if (b == '"') return uint16_t(after + 1);
        if (b == tok::CR) return after;
      }
      return after;
    case TokKind::Prefix:
      return uint16_t(after + (prefix_has_cache(ds8(after)) ? 3 : 1));
    case TokKind::Name:
      return uint16_t(after + 1 + ds8(after));
    case TokKind::Rem: {
      // The cache holds the carriage return the comment (run) ends at; it
      // is taken only when it lies ahead and is one, so that text damaged
      // by poke can never make a scan run back over itself.
      uint16_t target = ds16(after);
      if (target > after && ds8(target) == tok::CR) return target;
      after = uint16_t(after + 2);
      for (uint32_t i = 0; i < 0x10000 && ds8(after) != tok::CR; ++i) ++after;
      return after;
    }
    case TokKind::Long:
      return uint16_t(after + 2 + 2 * (ds16(after) & 0x3FF));
    case TokKind::Label:
      return uint16_t(after + 1 + ds8(after) + 2);
    case TokKind::Bad:
      break;
  }
  raise(Err::Syntax);
}

}  // namespace tv
