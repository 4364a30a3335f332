// Token classes: what follows each token byte, for stepping over tokens.
#pragma once

#include <array>

#include "core/cp932.h"
#include <cstdint>

namespace tv {

// What follows a token byte.
enum class TokKind : uint8_t {
  Bare,     // nothing
  Code,     // one code byte (the 0xB2 prefix)
  Cache,    // a two-byte cache field
  ElseIf,   // cache field, 0xB0, cache field
  Word,     // one word (0xF1, 0xF4)
  Quote,    // string text up to and including the closing quote
  Prefix,   // 0x80: code byte, and a cache field after codes 0xE7 and 0xE8
  Name,     // variable reference: length byte and name
  Rem,      // cache field, comment text up to the carriage return
  Long,     // Number header and payload (0xF2)
  Label,    // length byte, name, cache field (0xF5, 0xF6)
  Bad,      // never at token position
};

constexpr std::array<TokKind, 256> make_tok_kinds() {
  std::array<TokKind, 256> k{};
  for (auto& x : k) x = TokKind::Bare;
  k['"'] = TokKind::Quote;
  k[0x80] = TokKind::Prefix;
  for (int c = 0x81; c <= 0x86; ++c) k[c] = TokKind::Name;
  k[0xB2] = TokKind::Code;
  for (int c : {0x8D, 0x8F, 0x90, 0x91, 0x92, 0x93, 0xB0, 0xB6, 0xB8, 0xB9}) k[c] = TokKind::Cache;
  k[0xAF] = TokKind::ElseIf;
  k[0x98] = TokKind::Rem;
  k[0xF1] = TokKind::Word;
  k[0xF2] = TokKind::Long;
  k[0xF3] = TokKind::Bad;
  k[0xF4] = TokKind::Word;
  k[0xF5] = TokKind::Label;
  k[0xF6] = TokKind::Label;
  for (int c = 0xF7; c <= 0xFF; ++c) k[c] = TokKind::Bad;
  return k;
}
inline constexpr std::array<TokKind, 256> kTokKind = make_tok_kinds();

// Table C codes followed by a cache field (`and{`, `or{`).
inline bool prefix_has_cache(uint8_t code) { return code == 0xE7 || code == 0xE8; }

// Given a token byte and the data-segment position after it, the position
// after the whole token. Raises the syntax error for 0xF3 and 0xF7 to 0xFF.
uint16_t skip_token(uint8_t tok, uint16_t after);

}  // namespace tv
