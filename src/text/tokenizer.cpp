// The tokenizer: a typed line in the input line buffer becomes the token
// stream in the line token buffer. Also the one rule for stepping over a
// token.
//
// The output may run on from the line token buffer through the two work
// areas up to the machine stack: a line of 1,085 characters can produce up
// to about three and a half bytes of tokens per character (". ," gives a
// `fn` with an empty label and a comma), and nothing past that space may be
// overwritten. A line whose tokens would not fit fails with
// "一行の長さが制限を超えました".
#include <array>

#include "arith/digits.h"
#include "core/tokens.h"
#include "core/error.h"
#include "core/machine.h"
#include "text/keywords.h"
#include "text/text.h"
#include "core/token_kinds.h"

namespace tv::text {

namespace {

constexpr uint16_t kOutLimit = kMachineStack;
constexpr uint16_t kVarNameMax = 16;
constexpr uint16_t kLabelNameMax = 23;
constexpr int kMaxLiteralWords = 540;

inline bool is_letter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
inline bool is_hex(uint8_t c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
inline bool is_blank(uint8_t c) { return c == ' ' || c == '\t' || c == 0; }
inline bool is_name_char(uint8_t c) {
  return is_letter(c) || is_digit(c) || c == '_' || c == '$' || c == '?' || c == '&' || c >= 0x80;
}
inline uint8_t upper(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

// What follows a keyword code in the text, beyond the code itself.
enum class After : uint8_t {
  None,
  LineRef,       // an optional line number or label
  Cache,         // a cache field
  CacheLineRef,  // `else`: a cache field, then an optional line reference
  ElseIf,        // a cache field, 0xB0, a cache field
  Rem,           // a cache field and the rest of the line
  Fn,            // the routine's label
  Hex,           // a hexadecimal literal
};

constexpr std::array<After, 256> make_after_a() {
  std::array<After, 256> a{};
  for (int c : {0x87, 0x88, 0x9D, 0x8E}) a[c] = After::LineRef;
  a[0x8F] = After::CacheLineRef;
  for (int c : {0x8D, 0x90, 0x91, 0x92, 0x93, 0xB6, 0xB8, 0xB9}) a[c] = After::Cache;
  a[0xAF] = After::ElseIf;
  a[0x98] = After::Rem;
  a[0xB3] = After::Fn;
  a[0xBB] = After::Hex;
  return a;
}
constexpr std::array<After, 256> make_after_c() {
  std::array<After, 256> a{};
  for (int c : {0x80, 0x81, 0x97, 0xA2, 0xA3, 0x8F}) a[c] = After::LineRef;
  a[0xE7] = After::Cache;
  a[0xE8] = After::Cache;
  return a;
}
constexpr std::array<After, 256> kAfterA = make_after_a();
constexpr std::array<After, 256> kAfterC = make_after_c();


class Tokenizer {
 public:
  Tokenizer(uint16_t in, uint16_t out) : in_(in), out_(out) {}

  uint16_t out() const { return out_; }
  uint8_t peek(uint16_t k = 0) const { return ds8(uint16_t(in_ + k)); }

  void skip_blanks() {
    while (is_blank(peek())) ++in_;
  }

  void put(uint8_t b) {
    if (out_ >= kOutLimit) raise(Err::LineTooLong);
    ds8(out_++, b);
  }
  void put16(uint16_t w) {
    put(uint8_t(w));
    put(uint8_t(w >> 8));
  }
  void room(uint32_t n) const {
    if (out_ + n > kOutLimit) raise(Err::LineTooLong);
  }

  // Digits of a line number; 0 and values above 65535 are refused.
  uint16_t line_number() {
    uint32_t v = 0;
    while (is_digit(peek())) {
      v = v * 10 + uint32_t(peek() - '0');
      if (v > 65535) v = 65536;  // stays too large however many digits follow
      ++in_;
    }
    if (v == 0 || v > 65535) raise(Err::BadLineNumber);
    return uint16_t(v);
  }

  // The header of a numbered line: indentation byte and a label definition.
  void line_header() {
    uint32_t indent = 0;
    for (;; ++in_) {
      if (peek() == ' ') {
        indent += 1;
      } else if (peek() == '\t') {
        indent += 3;
      } else {
        break;
      }
    }
    if (indent < 3) indent = 3;
    if (indent > 255) indent = 255;
    put(uint8_t(indent));
    if (peek() == '*' && peek(1) != '*') {
      ++in_;
      label();
    }
  }

  // The tokens of the line through its carriage return.
  void body() {
    for (;;) {
      skip_blanks();
      uint8_t c = peek();
      if (c == tok::CR) {
        put(tok::CR);
        return;
      }
      if (c >= 0x80) {
        if (c == 0x83 && peek(1) == 0xCE) {  // the double-byte Greek letter pi
          in_ += 2;
          put(tok::PrefixC);
          put(tok::c::ConstPi);
        } else {
          variable();
        }
        continue;
      }
      if (c == '&') {
        ++in_;
        put('&');
        skip_blanks();
        if (peek() == '*') {
          ++in_;
          label();
        }
        continue;
      }
      if (c == '.' && peek(1) != '.') {
        if (is_digit(peek(1))) {
          put(tok::Zero);
          fractions();
        } else {  // a period alone stands for `fn`
          ++in_;
          put(tok::Fn);
          after_fn();
        }
        continue;
      }
      if (is_digit(c)) {
        if (c == '0' && (peek(1) | 0x20) == 'x') {
          in_ += 2;
          put(tok::HexLiteral);
          hex_literal();
        } else {
          integer_literal(false);
          fractions();
        }
        continue;
      }
      if (keyword(c)) return;  // a comment ended the line
    }
  }

 private:
  // Keyword matching at c; false when nothing matched and c was stored as
  // itself or began a variable, true when a comment took the rest of the line.
  bool keyword(uint8_t c) {
    if (c == '#' && (peek(1) | 0x20) == 'i') {
      in_ += 2;
      put(tok::ImagUnit);
      return false;
    }
    if (c == '?') {
      ++in_;
      put(tok::Print);
      return false;
    }
    if (c == '\'') {
      ++in_;
      put(tok::Rem);
      return after(kAfterA[tok::Rem]);
    }
    Table t = is_letter(c) || (c == '*' && peek(1) == '*') ? Table::A : Table::B;
    KeywordMatch m = match_keyword(t, in_);
    if (!m.found) {
      t = Table::C;
      m = match_keyword(t, in_);
      if (!m.found) {
        t = Table::D;
        m = match_keyword(t, in_);
      }
    }
    if (m.found) {
      in_ += m.length;
      if (t == Table::C) put(tok::PrefixC);
      if (t == Table::D) put(tok::PrefixD);
      put(m.code);
      if (t == Table::A) return after(kAfterA[m.code]);
      if (t == Table::C) return after(kAfterC[m.code]);
      return false;
    }
    if (is_letter(c)) {
      variable();
      return false;
    }
    ++in_;
    put(c);
    if (c == '"') {
      string_literal();
    } else if (c == '_') {  // `_`, `_x` and `_X` all name the polynomial variable
      put('X');
      if ((peek() | 0x20) == 'x') ++in_;
    }
    return false;
  }

  // What follows a keyword code; true when the line has ended.
  bool after(After a) {
    switch (a) {
      case After::None:
        break;
      case After::LineRef:
        line_reference();
        break;
      case After::Cache:
        put16(0);
        break;
      case After::CacheLineRef:
        put16(0);
        line_reference();
        break;
      case After::ElseIf:
        put16(0);
        put(tok::ElseIfIf);
        put16(0);
        break;
      case After::Rem:
        put16(0);
        for (uint8_t b; (b = peek()) != tok::CR; ++in_) put(b == 0 ? ' ' : b);
        put(tok::CR);
        return true;
      case After::Fn:
        after_fn();
        break;
      case After::Hex:
        hex_literal();
        break;
    }
    return false;
  }

  void after_fn() {
    if (peek() == '*') {
      ++in_;
      label();
    } else if (peek() != '=') {
      label();  // the name must follow directly; after a space it is empty
    }
  }

  void line_reference() {
    skip_blanks();
    if (peek() == '*') {
      ++in_;
      label();
    } else if (is_digit(peek())) {
      uint16_t n = line_number();
      put(tok::Short);
      put16(n);
    }
  }

  // Name characters into the output at dst, at most max bytes; the rest of
  // the name is skipped, and a double-byte character that would be cut is
  // dropped whole. The first byte is upper-cased. Returns the bytes kept.
  uint8_t name(uint16_t dst, uint16_t max) {
    uint16_t n = 0;
    bool cut = false;
    for (;;) {
      uint8_t c = peek();
      if (!is_name_char(c)) break;
      uint16_t w = is_lead_byte(c) && peek(1) != tok::CR ? 2 : 1;
      if (!cut && n + w <= max) {
        for (uint16_t k = 0; k < w; ++k) {
          uint16_t at = uint16_t(dst + n + k);
          if (at >= kOutLimit) raise(Err::LineTooLong);
          ds8(at, peek(k));
        }
        n = uint16_t(n + w);
      } else {
        cut = true;
      }
      in_ = uint16_t(in_ + w);
    }
    if (n) ds8(dst, upper(ds8(dst)));
    return uint8_t(n);
  }

  void variable() {
    uint16_t start = out_;
    room(2);
    uint8_t n = name(uint16_t(start + 2), kVarNameMax);
    out_ = uint16_t(start + 2 + n);
    if (n == 1) {
      put(0);
      n = 2;
    }
    uint8_t kind = tok::VarLong;  // the array form is the next code
    if (peek() == '%' || peek() == '#') {
      kind = peek() == '%' ? tok::VarShort : tok::VarExtra;
      ++in_;
    }
    if (peek() == '(') {
      ++kind;
      ++in_;
      if (peek() == ')') ++in_;
    }
    ds8(start, kind);
    ds8(uint16_t(start + 1), n);
  }

  void label() {
    uint16_t start = out_;
    room(2);
    uint8_t n = name(uint16_t(start + 2), kLabelNameMax);
    out_ = uint16_t(start + 2 + n);
    if (n == 0) {
      put('_');
      n = 1;
    }
    if (peek() == ':') ++in_;
    put16(0);
    ds8(start, tok::Label);
    ds8(uint16_t(start + 1), n);
  }

  // The literal is converted in place: 0xF2, header and payload, then
  // shortened to 0xF0 or 0xF1 when it is small.
  void integer_literal(bool leading_one) {
    uint32_t k = leading_one;
    while (is_digit(peek(uint16_t(k - leading_one)))) ++k;
    uint32_t words = ((k * 13607) >> 16) + 1;  // at least log2(10^k) / 16 rounded up
    if (words > kMaxLiteralWords) words = kMaxLiteralWords;
    room(3 + 2 * words);
    in_ = arith::digits_to_integer(in_, uint16_t(out_ + 1), leading_one);
    uint16_t len = ds16(uint16_t(out_ + 1)) & 0x3FF;
    if (len == 0) {
      ds8(out_, tok::Zero);
      out_ = uint16_t(out_ + 1);
    } else if (len == 1) {
      ds8(out_, tok::Short);
      ds16(uint16_t(out_ + 1), ds16(uint16_t(out_ + 3)));
      out_ = uint16_t(out_ + 3);
    } else {
      ds8(out_, tok::LongLit);
      out_ = uint16_t(out_ + 3 + 2 * len);
    }
  }

  // Periods after an integer literal that are not `..`: each is stored and
  // followed by the fraction digits as an integer with a leading digit 1.
  void fractions() {
    while (peek() == '.' && peek(1) != '.') {
      ++in_;
      put('.');
      while (peek() == ' ') ++in_;
      integer_literal(true);
    }
  }

  // Hexadecimal digits after `0x`, always stored as 0xF2 and a Number.
  void hex_literal() {
    while (peek() == '0') ++in_;
    uint16_t first = in_;
    while (is_hex(peek())) ++in_;
    uint32_t digits = uint16_t(in_ - first);
    uint32_t words = (digits + 3) / 4;
    if (words > kMaxLiteralWords) raise(Err::TooLarge);
    room(3 + 2 * words);
    put(tok::LongLit);
    put16(uint16_t(words));
    for (uint32_t w = 0; w < words; ++w) {
      uint16_t v = 0;
      uint32_t hi = digits - 4 * w;  // digits [lo, hi) from the start of the run
      uint32_t lo = hi >= 4 ? hi - 4 : 0;
      for (uint32_t i = lo; i < hi; ++i) {
        uint8_t c = ds8(uint16_t(first + i));
        v = uint16_t(v << 4 | (is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10));
      }
      put16(v);
    }
  }

  // After the opening quote: the text through the closing quote, which is
  // supplied when the line ends first.
  void string_literal() {
    for (;;) {
      uint8_t b = peek();
      if (b == tok::CR) {
        put('"');
        return;
      }
      ++in_;
      put(b == 0 ? ' ' : b);
      if (b == '"') return;
    }
  }

  uint16_t in_;
  uint16_t out_;
};

}  // namespace

Tokenized tokenize() {
  // The text ends in a carriage return; one more at the end of the buffer
  // keeps every scan inside it whatever the buffer holds.
  ds8(uint16_t(kInputText + kInputMax - 1), tok::CR);
  Tokenizer t(kInputText, kLineTokBuf);
  t.put16(0);
  t.skip_blanks();
  Tokenized r{false, 0, 0};
  if (is_digit(t.peek())) {
    r.numbered = true;
    r.line_number = t.line_number();
    t.put16(r.line_number);
    t.line_header();
  }
  t.body();
  r.length = uint16_t(t.out() - kLineTokBuf);
  g_direct_mode = !r.numbered;
  return r;
}

uint16_t tokenize_text(uint32_t src, uint32_t n, uint16_t dst, uint32_t room, Err too_long) {
  // A ":" in front keeps a leading digit from being taken for a line number.
  if (n + 2 > kInputMax) raise(too_long);
  mem_move(kDataBase + kInputText + 1, src, n);
  ds8(kInputText, ':');
  ds8(uint16_t(kInputText + 1 + n), 0x0D);
  ds16(kInputBuf, uint16_t(n + 2));
  bool direct = g_direct_mode;
  Tokenized t = tokenize();
  g_direct_mode = direct;
  // The line token buffer: a zero word, the ":" and the tokens.
  uint32_t len = uint32_t(t.length) - 3;
  if (len > room) raise(too_long);
  mem_move(kDataBase + dst, kDataBase + kLineTokBuf + 3, len);
  return uint16_t(len);
}

}  // namespace tv::text
