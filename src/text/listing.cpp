// The listing form of a line record (the detokenizer): the text that `list`
// shows, that text program files hold and that tokenizes back to the same
// tokens.
//
// Spacing is decided token by token from the last character written: the
// writer holds back one trailing space, so that a following `,`, `;`, `:`,
// `=` or `..` can take it back and the end of the line can drop it.
#include <cstdio>
#include <string>

#include "arith/arith.h"
#include "arith/vars.h"
#include "console/console.h"
#include "host/host.h"
#include "arith/decimal.h"
#include "core/tokens.h"
#include "core/machine.h"
#include "text/store.h"
#include "text/text.h"
#include "core/token_kinds.h"

namespace tv::text {

namespace {

constexpr uint8_t kDate = 0x99, kTime = 0x9A, kConsole = 0xAE;         // after 0x80
constexpr uint8_t kDefseg = 0x82, kGlocate = 0x88, kGcolor = 0x8A;     // after 0xB2
constexpr int kMaxLiteralWords = 540;

// The writer with its held-back space.
class Writer {
 public:
  explicit Writer(ListSink sink) : sink_(sink) {}

  void put(uint8_t c) {
    if (space_) flush_space();
    if (c == ' ') {
      space_ = true;
      return;
    }
    sink_(c);
    last_ = c;
  }
  void put(const char* s) {
    while (*s) put(uint8_t(*s++));
  }
  // One space, unless one is already there.
  void space() {
    if (!space_ && last_ != ' ') space_ = true;
  }
  // One preceding space is removed.
  void take_back_space() { space_ = false; }
  // The text ends in a space, ':', ',' or '='.
  bool after_separator() const {
    return space_ || last_ == ' ' || last_ == ':' || last_ == ',' || last_ == '=';
  }
  // The space at the very end of the line is dropped.
  void finish() { space_ = false; }

 private:
  void flush_space() {
    space_ = false;
    sink_(' ');
    last_ = ' ';
  }
  ListSink sink_;
  bool space_ = false;
  uint8_t last_ = 0;
};

// Reads the record's bytes: positions at or past the limit read as the end
// of the line, so a damaged or truncated record is never read beyond it.
struct Reader {
  uint16_t limit;
  uint8_t at(uint32_t p) const { return p < limit ? ds8(uint16_t(p)) : tok::CR; }
};

void write_decimal(Writer& w, uint32_t v) {
  char buf[12];
  std::snprintf(buf, sizeof buf, "%u", unsigned(v));
  w.put(buf);
}

// The decimal digits of the integer literal at p (0xF0, 0xF1 or 0xF2) into
// w, the first digit replaced by first when it is not 0. Returns the
// position after the literal, or 0 when it does not fit in the record.
uint32_t write_literal(Writer& w, const Reader& r, uint32_t p, char first = 0) {
  uint8_t t = r.at(p);
  char small[12];
  const char* digits = small;
  uint32_t next;
  if (t == tok::Zero) {
    small[0] = '0';
    small[1] = 0;
    next = p + 1;
  } else if (t == tok::Short) {
    if (p + 3 > r.limit) return 0;
    std::snprintf(small, sizeof small, "%u", unsigned(ds16(uint16_t(p + 1))));
    next = p + 3;
  } else {
    if (p + 3 > r.limit) return 0;
    uint16_t h = ds16(uint16_t(p + 1));
    uint32_t len = h & 0x3FF;
    next = p + 3 + 2 * len;
    if (len > kMaxLiteralWords || next > r.limit) return 0;
    if (len == 0) {
      small[0] = '0';
      small[1] = 0;
    } else {
      // The literal is an integer Number in place: header and payload.
      uint16_t saved = h;
      ds16(uint16_t(p + 1), uint16_t(len));
      arith::digits_of(arith::ds(uint16_t(p + 1)));
      ds16(uint16_t(p + 1), saved);
      digits = reinterpret_cast<const char*>(g_mem + arith::kConvBuf + 1);
    }
  }
  if (first) {
    w.put(uint8_t(first));
    ++digits;
  }
  w.put(digits);
  return next;
}

// `0x` and the lower-case hexadecimal digits of the 0xF2 literal at p.
uint32_t write_hex(Writer& w, const Reader& r, uint32_t p) {
  w.put("0x");
  if (r.at(p) != 0xF2 || p + 3 > r.limit) return p;
  uint32_t len = ds16(uint16_t(p + 1)) & 0x3FF;
  uint32_t next = p + 3 + 2 * len;
  if (len > kMaxLiteralWords || next > r.limit) return 0;
  static constexpr char kHexDigits[] = "0123456789abcdef";
  bool any = false;
  for (uint32_t i = len; i-- > 0;) {
    uint16_t v = ds16(uint16_t(p + 3 + 2 * i));
    for (int s = 12; s >= 0; s -= 4) {
      int d = (v >> s) & 15;
      if (!any && d == 0) continue;
      any = true;
      w.put(uint8_t(kHexDigits[d]));
    }
  }
  if (!any) w.put('0');
  return next;
}

// The name bytes of a variable or label token, without the zero byte that
// pads a one-byte variable name.
void write_name(Writer& w, const uint8_t* name, uint8_t n) {
  if (n == 2 && name[1] == 0) n = 1;
  for (uint8_t i = 0; i < n; ++i) w.put(name[i]);
}

// Length of the token at p (whose byte is t) in the record, without raising:
// 0 when the token cannot be stepped over or does not fit.
uint32_t token_end(const Reader& r, uint8_t t, uint32_t p) {
  uint32_t q = p + 1;
  switch (kTokKind[t]) {
    case TokKind::Bare: break;
    case TokKind::Code: q += 1; break;
    case TokKind::Cache:
    case TokKind::Word: q += 2; break;
    case TokKind::ElseIf: q += 5; break;
    case TokKind::Prefix: q += prefix_has_cache(r.at(p + 1)) ? 3 : 1; break;
    case TokKind::Name: q += 1 + r.at(p + 1); break;
    case TokKind::Label: q += 1 + r.at(p + 1) + 2; break;
    case TokKind::Long: q += 2 + 2 * (p + 3 <= r.limit ? (ds16(uint16_t(p + 1)) & 0x3FF) : 0); break;
    case TokKind::Quote:
    case TokKind::Rem:
    case TokKind::Bad: return 0;  // handled by the caller, or not a token
  }
  return q <= r.limit ? q : 0;
}

// A keyword of table A with its spacing rules; p is the position after it.
void write_keyword_a(Writer& w, const Reader& r, uint8_t code, uint32_t after) {
  const char* text = keyword_text(Table::A, code);
  if (!text) return;
  bool no_space_before = code == tok::ImagUnit || code == tok::Res || code == tok::Fn || code == tok::HexLiteral;
  if (!no_space_before && !w.after_separator()) w.space();
  w.put(text);
  switch (code) {
    case tok::Return: case tok::Res: case tok::Fn: case tok::ImagUnit: case tok::Eval:
      return;
    case tok::Print: case tok::Lprint:
      if (r.at(after) == tok::Plus && r.at(after + 1) == '"') return;
      w.space();
      return;
    case tok::Locate: case tok::Screen:
      // Two spaces before a comma, which takes one back: "locate ,1".
      if (r.at(after) == tok::Comma) {
        w.put(' ');
        w.put(' ');
        return;
      }
      w.space();
      return;
    default:
      w.space();
  }
}

// A keyword of table C or D: a space before it (unless the text ends in a
// separator) and after it when asked, two before a comma where the comma
// rule takes one back.
void write_prefixed(Writer& w, const Reader& r, Table table, uint8_t code, uint32_t next, bool space_before,
                    bool space_after, bool two_before_comma) {
  const char* text = code >= 0x80 ? keyword_text(table, code) : nullptr;
  if (!text) return;
  if (space_before && !w.after_separator()) w.space();
  w.put(text);
  if (!space_after) return;
  if (two_before_comma && next && r.at(next) == tok::Comma) {
    w.put(' ');
    w.put(' ');
  } else {
    w.space();
  }
}

}  // namespace

VarName variable_name(uint16_t pos) {
  VarName v;
  v.len = uint8_t(arith::token_name(pos, v.bytes));
  return v;
}

void detokenize(uint16_t rec, uint16_t limit, ListSink sink) {
  Writer w(sink);
  const Reader r{limit};
  char num[8];
  std::snprintf(num, sizeof num, "%5u", unsigned(ds16(uint16_t(rec + 2))));
  w.put(num);
  uint32_t p = uint32_t(rec) + 5;
  // A line that begins with ':' gets one more space, which the colon takes back.
  int indent = ds8(uint16_t(rec + 4)) + (r.at(p) == tok::Colon ? 1 : 0);
  for (int i = 0; i < indent; ++i) w.put(' ');
  bool after_fn = false;
  for (;;) {
    const uint8_t t = r.at(p);
    if (t == tok::CR) break;
    const bool fn_before = after_fn;
    after_fn = false;
    uint32_t next = 0;
    if (t == '"') {
      w.put(t);
      for (next = p + 1;; ++next) {
        uint8_t b = r.at(next);
        if (b == tok::CR) break;
        w.put(b);
        if (b == '"') {
          ++next;
          break;
        }
      }
    } else if (t < 0x80) {
      uint8_t lit = r.at(p + 1);
      if (t == '.' && (lit == tok::Zero || lit == tok::Short || lit == tok::LongLit)) {
        next = write_literal(w, r, p + 1, '.');  // the prefixed digit 1 becomes the period
      } else {
        w.put(t);
        next = p + 1;
      }
    } else if (t == tok::PrefixC) {
      const uint8_t code = r.at(p + 1);
      next = token_end(r, t, p);
      const bool command = code < 0xB0;
      write_prefixed(w, r, Table::C, code, next, command && code != kDate && code != kTime, command,
                     code == kConsole);
    } else if (t <= tok::VarExtraArr) {  // variable reference
      next = token_end(r, t, p);
      if (!next) break;
      VarName name = variable_name(uint16_t(p));
      write_name(w, name.bytes, name.len);
      if (t <= tok::VarShortArr) w.put('%');
      if (t >= tok::VarExtra) w.put('#');
      uint8_t after = r.at(next);
      if ((t & 1) == 0) {
        w.put('(');
        if (after == tok::CR || after == tok::Colon || after == tok::Comma || after == ')') w.put(')');
      } else if (after == '(') {
        w.put(' ');
      }
    } else if (t == tok::PrefixD) {
      const uint8_t code = r.at(p + 1);
      next = token_end(r, t, p);
      const bool statement = code < 0xC0 && code != kDefseg;
      write_prefixed(w, r, Table::D, code, next, statement, statement, code == kGlocate || code == kGcolor);
    } else if (t == tok::Zero || t == tok::Short || t == tok::LongLit) {
      next = write_literal(w, r, p);
    } else if (t == tok::LineRef) {  // a resolved line reference: the number of its target line
      next = token_end(r, t, p);
      if (!next) break;
      write_decimal(w, ds16(uint16_t(ds16(uint16_t(p + 1)) - 3)));
    } else if (t == tok::Label || t == tok::LabelRef) {  // label
      uint8_t n = r.at(p + 1);
      next = token_end(r, t, p);
      if (!next) break;
      if (!fn_before) w.put('*');
      write_name(w, g_mem + kDataBase + uint16_t(p + 2), n);
      uint8_t after = r.at(next);
      if (!(after == tok::CR || after == '(' || after == ')' || after == tok::Comma)) w.put(':');
    } else if (t == tok::HexLiteral) {
      next = write_hex(w, r, p + 1);
    } else if (t == tok::Colon || t == tok::Semicolon || t == tok::Comma || t == tok::Range || t == tok::Equal) {
      w.take_back_space();
      w.put(keyword_text(Table::B, t));
      next = p + 1;
    } else if (t == tok::Mod) {
      if (arith::g_set.school) {
        w.space();
        w.put("mod");
        w.space();
      } else {
        w.put('@');
      }
      next = p + 1;
    } else if (t >= tok::Greater && t <= tok::Caret) {
      if (const char* text = keyword_text(Table::B, t)) w.put(text);
      next = p + 1;
    } else if (t == tok::Rem) {
      if (!w.after_separator()) w.space();
      w.put('\'');
      for (uint32_t q = p + 3; r.at(q) != tok::CR; ++q) w.put(r.at(q));
      break;
    } else if (kTokKind[t] == TokKind::Bad) {
      break;
    } else {
      next = token_end(r, t, p);
      if (t == tok::Elseif || t == tok::ElseIfIf) {
        if (t == tok::Elseif) write_keyword_a(w, r, t, next);
      } else if (next) {
        write_keyword_a(w, r, t, next);
      }
      after_fn = t == tok::Fn;
    }
    if (!next) break;
    p = next;
  }
  w.finish();
}

namespace {
void to_console(uint8_t c) { console::put_char(c); }
}  // namespace

void list_line(uint16_t rec) { detokenize(rec, ds16(rec), to_console); }

namespace {
// Counts screen cells as the character writer would fill them from column 0:
// a double-byte character never starts in the last column (a filler takes
// it), a tab goes to the next multiple of 8 within the row.
uint32_t g_cells, g_width;
bool g_lead;
void count_cells(uint8_t c) {
  if (g_lead) {
    g_lead = false;
    if (g_cells % g_width == g_width - 1) ++g_cells;
    g_cells += 2;
    return;
  }
  if (is_lead_byte(c)) {
    g_lead = true;
    return;
  }
  if (c == 9) {
    uint32_t col = g_cells % g_width, to = (col / 8 + 1) * 8;
    g_cells += to < g_width ? to - col : g_width - col;
    return;
  }
  if (c >= 32) ++g_cells;
}
}  // namespace

uint32_t listing_columns(uint16_t rec) {
  g_cells = 0;
  g_width = console::screen_columns();
  if (g_width == 0) g_width = 1;
  g_lead = false;
  detokenize(rec, ds16(rec), count_cells);
  return g_cells;
}

void write_free_text_report() {
  console::put_char(13);
  console::put_text(host::sj("未使用テキスト領域 ＝ "));
  console::put_text(std::to_string(free_text_bytes()));
  console::put_text(host::sj(" バイト"));
  console::new_line();
}

}  // namespace tv::text
