#include "core/tokens.h"
#include "files/program_image.h"

#include <array>

#include "text/text.h"

namespace tv::files {

namespace {

constexpr int kVarNameMin = 2, kVarNameMax = 18;  // what a variable-table entry holds
constexpr int kLabelNameMax = 23;
constexpr int kLiteralWordsMax = 540;

// What may follow a token byte in a program image.
enum class Kind : uint8_t {
  Bad,      // never in a stored line
  Bare,     // the byte alone
  Quote,    // string text through the closing quote (or the line's end)
  PrefixC,  // table C code, and a cache field after `and{` and `or{`
  PrefixD,  // table D code
  Name,     // variable reference
  Cache,    // a cache field
  ElseIf,   // cache, 0xB0, cache
  Rem,      // cache, then the comment to the end of the line
  Word,     // a 16-bit literal
  Long,     // a multi-word literal
  Label,    // a label
};

constexpr std::array<Kind, 256> make_kinds() {
  std::array<Kind, 256> k{};
  for (int c = 0; c < 0x80; ++c) k[c] = Kind::Bare;
  k['"'] = Kind::Quote;
  k[tok::CR] = Kind::Bad;  // a carriage return only ends the line
  k[tok::PrefixC] = Kind::PrefixC;
  for (int c = tok::VarShort; c <= tok::VarExtraArr; ++c) k[c] = Kind::Name;
  // Table A keywords; 0xB0 only inside `elseif`, 0xBD never in a line.
  for (int c = tok::Goto; c <= tok::End; ++c) k[c] = Kind::Bare;
  k[tok::ElseIfIf] = Kind::Bad;
  k[tok::PrefixD] = Kind::PrefixD;
  k[tok::EvalReturn] = Kind::Bad;
  for (int c : {tok::And, tok::View, tok::Color, tok::Window, tok::Screen, tok::Line, tok::Pset, tok::Circle, tok::Paint})
    k[c] = Kind::Bare;
  for (int c : {tok::If, tok::Else, tok::While, tok::Wend, tok::Repeat, tok::Until, tok::Jump, tok::Loop, tok::Endloop})
    k[c] = Kind::Cache;
  k[tok::Elseif] = Kind::ElseIf;
  k[tok::Rem] = Kind::Rem;
  // Table B.
  for (int c : {tok::Colon, tok::Semicolon, tok::Comma, tok::Range, tok::Equal, tok::Greater, tok::GreaterEq,
                tok::Less, tok::LessEq, tok::NotEqual, tok::Plus, tok::Minus, tok::Times, tok::Divide, tok::Mod,
                tok::IntDiv, tok::RatDiv, tok::Caret})
    k[c] = Kind::Bare;
  k[tok::Zero] = Kind::Bare;
  k[tok::Short] = Kind::Word;
  k[tok::LongLit] = Kind::Long;
  k[tok::Label] = Kind::Label;
  return k;
}
constexpr std::array<Kind, 256> kKinds = make_kinds();

inline uint16_t word(const uint8_t* b, uint32_t off) { return uint16_t(b[off] | b[off + 1] << 8); }
inline void clear_word(uint8_t* b, uint32_t off) { b[off] = b[off + 1] = 0; }

// The offset after the token at p, or 0 when it is malformed or passes end
// (the offset of the line's carriage return). Cache fields are cleared when
// img is writable.
uint32_t step(const uint8_t* img, uint8_t* clear, uint32_t p, uint32_t end) {
  const uint8_t t = img[p];
  uint32_t q = p + 1;
  switch (kKinds[t]) {
    case Kind::Bad:
      return 0;
    case Kind::Bare:
      break;
    case Kind::Quote:
      // A string never holds a carriage return: one there ends the line.
      while (q < end && img[q] != '"' && img[q] != tok::CR) ++q;
      if (q < end && img[q] == '"') ++q;
      break;
    case Kind::PrefixC: {
      if (q >= end || img[q] < 0x80 || !text::keyword_text(text::Table::C, img[q])) return 0;
      const bool cache = img[q] == tok::c::AndList || img[q] == tok::c::OrList;
      q += 1;
      if (cache) {
        if (q + 2 > end) return 0;
        if (clear) clear_word(clear, q);
        q += 2;
      }
      break;
    }
    case Kind::PrefixD:
      if (q >= end || img[q] < 0x80 || !text::keyword_text(text::Table::D, img[q])) return 0;
      q += 1;
      break;
    case Kind::Name: {
      if (q >= end) return 0;
      int n = img[q];
      if (n < kVarNameMin || n > kVarNameMax) return 0;
      // A name begins with a letter or a double-byte character; a byte
      // below that would be taken for a variable-table reference.
      if (q + 1 < end && img[q + 1] < 'A') return 0;
      q += 1 + uint32_t(n);
      break;
    }
    case Kind::Cache:
      if (q + 2 > end) return 0;
      if (clear) clear_word(clear, q);
      q += 2;
      break;
    case Kind::ElseIf:
      if (q + 5 > end || img[q + 2] != tok::ElseIfIf) return 0;
      if (clear) {
        clear_word(clear, q);
        clear_word(clear, q + 3);
      }
      q += 5;
      break;
    case Kind::Rem:
      // The comment runs to the line's carriage return and holds no other.
      if (q + 2 > end) return 0;
      for (uint32_t c = q + 2; c < end; ++c)
        if (img[c] == tok::CR) return 0;
      if (clear) clear_word(clear, q);
      return end;
    case Kind::Word:
      q += 2;
      break;
    case Kind::Long: {
      if (q + 2 > end) return 0;
      uint16_t h = word(img, q);
      uint32_t len = h & 0x3FF;
      // A literal holds a plain length, and its top word is not zero.
      if (h != len || len > kLiteralWordsMax) return 0;
      q += 2 + 2 * len;
      if (q > end || (len && word(img, q - 2) == 0)) return 0;
      break;
    }
    case Kind::Label: {
      if (q >= end) return 0;
      int n = img[q];
      if (n < 1 || n > kLabelNameMax) return 0;
      q += 1 + uint32_t(n);
      if (q + 2 > end) return 0;
      if (clear) clear_word(clear, q);
      q += 2;
      break;
    }
  }
  return q <= end ? q : 0;
}

}  // namespace

uint32_t scan_line_end(const uint8_t* img, uint32_t start, uint32_t limit) {
  for (uint32_t p = start; p < limit;) {
    if (img[p] == tok::CR) return p;
    if (kKinds[img[p]] == Kind::Rem) {
      for (uint32_t q = p + 3; q < limit; ++q)
        if (img[q] == tok::CR) return q;
      return 0;
    }
    uint32_t q = step(img, nullptr, p, limit);
    if (q == 0) return 0;
    p = q;
  }
  return 0;
}

bool check_image(uint8_t* img, uint32_t n, uint32_t base, bool whole, uint32_t* used, Relocation to) {
  uint32_t off = 0;
  uint32_t last_number = 0;
  for (;;) {
    if (off + 2 > n) return false;
    uint32_t link = word(img, off);
    if (link == 0) {
      if (whole && off + 2 != n) return false;
      if (used) *used = off + 2;
      return true;
    }
    if (link < base) return false;
    link -= base;
    if (to.relocate) {
      img[off] = uint8_t(link + to.new_base);
      img[off + 1] = uint8_t((link + to.new_base) >> 8);
    }
    // A record: link, number, indentation, at least the carriage return;
    // the end marker must still follow it.
    if (link < off + 6 || link + 2 > n) return false;
    uint32_t number = word(img, off + 2);
    if (number <= last_number) return false;
    last_number = number;
    const uint32_t cr = link - 1;
    if (img[cr] != tok::CR) return false;
    for (uint32_t p = off + 5; p < cr;) {
      uint32_t q = step(img, img, p, cr);
      if (q == 0) return false;
      p = q;
    }
    off = link;
  }
}

}  // namespace tv::files
