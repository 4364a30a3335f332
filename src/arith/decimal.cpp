// Decimal conversion and the text forms of values.
#include "arith/decimal.h"

#include <cstring>

#include "arith/limbs.h"
#include "core/error.h"

namespace tv::arith {

using detail::limb;



void reset_out_chars() { g_out = OutChars{}; }

namespace {

constexpr int kLimbs = arith::detail::kLimbs;
limb g_m[kLimbs + 4];

inline char* conv() { return reinterpret_cast<char*>(g_mem + kConvBuf); }

// Where text goes: the print form's output routine or the string being built.
struct Out {
  PutChar put = nullptr;  // null: append to the string buffer
  char* buf = nullptr;
  int len = 0;
  void c(uint8_t ch) {
    if (ch == 0) return;
    if (put) {
      put(ch);
      return;
    }
    if (len >= arith::kMaxStringBytes) raise(Err::TooLarge);
    buf[len++] = char(ch);
  }
  void s(const char* p, int n) {
    if (!put && n > 0 && std::memchr(p, 0, size_t(n)) == nullptr) {
      // Into the string buffer at once: the same bytes and the same limit.
      if (len + n > arith::kMaxStringBytes) raise(Err::TooLarge);
      std::memcpy(buf + len, p, size_t(n));
      len += n;
      return;
    }
    for (int i = 0; i < n; ++i) c(uint8_t(p[i]));
  }
  void s(const char* p) { s(p, int(std::strlen(p))); }
};

// Saves the positive-sign character and terminator and restores them.
struct SaveOut {
  OutChars saved = g_out;
  ~SaveOut() { g_out = saved; }
};

// Fraction digits of the real at a into out (at most the shown count E),
// rounded by the 9999 rule; returns the count, or 0 when the fraction is
// zero. Sets carry when the rounding carried out of the fraction.
int fraction_digits(Addr a, char* out, bool& carry) {
  carry = false;
  const int p = arith::g_set.point;
  const int len = len_of(hdr(a));
  int fn = arith::detail::load_words(a + 2, len < p ? len : p, g_m);
  if (fn == 0) return 0;
  const int e = arith::g_set.school ? arith::g_set.school_digits : arith::g_set.frac_digits;
  const int groups = (e + 3) / 4;
  mpn::fraction_to_decimal(out, g_m, fn, 16 * p, 4 * groups);
  if (std::memcmp(out + e - 4, "9999", 4) == 0) {
    int i = e - 1;
    while (i >= 0 && out[i] == '9') out[i--] = '0';
    if (i >= 0)
      ++out[i];
    else
      carry = true;
  }
  int n = e;
  while (n > 1 && out[n - 1] == '0') --n;
  return n;
}

// Adds one to the decimal digits d[0 .. n); returns true when a digit was
// carried out of the first one.
bool increment_digits(char* d, int n) {
  int i = n - 1;
  while (i >= 0 && d[i] == '9') d[i--] = '0';
  if (i < 0) return true;
  ++d[i];
  return false;
}

// Sign cell and digits of an integer or real at a in the conversion buffer;
// returns the end position and tells where the "." is (0 for an integer).
int convert(Addr a, int& point) {
  char* cb = conv();
  uint16_t h = hdr(a);
  cb[0] = char((h & arith::kSign) ? '-' : g_out.plus);
  int end = digits_of(a);
  point = 0;
  if (h & arith::kReal) point = int(static_cast<char*>(std::memchr(cb + 1, '.', size_t(end - 1))) - cb);
  return end;
}

// The using form of the text in the conversion buffer.
void using_form(int end, int point, Out& o) {
  const char* cb = conv();
  static char ibuf[kConvBufBytes + 2], fbuf[kConvBufBytes + 2];
  const char sign = cb[0];
  int ilen = (point ? point : end) - 1;
  std::memcpy(ibuf + 1, cb + 1, size_t(ilen));  // ibuf[0] is room for a carried 1
  char* idig = ibuf + 1;
  int flen = point ? end - point - 1 : 0;
  const bool is_int = point == 0;
  const int n = g_using.n;
  const int m = g_using.m;
  if (!is_int) std::memcpy(fbuf, cb + point + 1, size_t(flen));
  bool rounded = false;
  for (;;) {
    int a = 1 + ilen;
    if (g_using.has_m && a > m) {
      o.c(uint8_t(sign));
      o.c('?');
      for (int i = 0; i < m - 2; ++i) o.c('-');
      if (n > 0) {
        o.c('.');
        for (int i = 0; i < n; ++i) o.c('-');
      }
      return;
    }
    int spaces = g_using.has_m && a < m ? m - a : 0;
    if (n == 0) {
      for (int i = 0; i < spaces; ++i) o.c(' ');
      o.c(uint8_t(sign));
      o.s(idig, ilen);
      return;
    }
    if (is_int || flen <= n) {
      for (int i = is_int ? 0 : flen; i < n; ++i) fbuf[i] = '0';
      flen = n;
    } else if (!rounded) {
      char first_dropped = fbuf[n];
      flen = n;
      rounded = true;
      if (first_dropped >= '5' && increment_digits(fbuf, n) && increment_digits(idig, ilen)) {
        // The carry reached the sign cell: a 1 goes in front of the digits.
        --idig;
        *idig = '1';
        ++ilen;
        if (spaces == 0) continue;  // the text grew: lay it out again
        --spaces;
      }
    }
    for (int i = 0; i < spaces; ++i) o.c(' ');
    o.c(uint8_t(sign));
    o.s(idig, ilen);
    o.c('.');
    o.s(fbuf, flen);
    return;
  }
}

// An integer or real: sign cell and digits (or the using form).
void number_text(Addr a, Out& o, bool use_using) {
  int point;
  int end = convert(a, point);
  if (use_using) {
    using_form(end, point, o);
    return;
  }
  const char* cb = conv();
  o.c(uint8_t(cb[0]));
  o.s(cb + 1, end - 1);
}

inline bool is_plain_one(Addr a) { return hdr(a) == 1 && rd16(a + 2) == 1; }

void form(Addr a, Out& o, bool print);

void rational_text(Addr a, Out& o, bool use_using) {
  Addr num = a + 2;
  Addr den = arith::next_of(num);
  number_text(num, o, use_using);
  SaveOut save;
  if (use_using) {
    o.s("//");
    number_text(den, o, true);
  } else {
    o.c('/');
    g_out.plus = '/';
    number_text(den, o, false);
  }
}

void complex_text(Addr a, Out& o, bool use_using) {
  Addr re = a + 2;
  Addr im = arith::next_of(re);
  if (type_of(hdr(re)) == arith::kRational)
    rational_text(re, o, use_using);
  else
    number_text(re, o, use_using);
  uint16_t hi = hdr(im);
  bool unit = (hi & ~arith::kSign) == 1 && rd16(im + 2) == 1;
  if (unit && !use_using) {
    o.c((hi & arith::kSign) ? '-' : '+');
  } else {
    SaveOut save;
    g_out.plus = '+';
    number_text(im, o, use_using);
  }
  o.s("#i");
}

void write_u16(uint16_t v, Out& o) {
  char b[6];
  int p = 6;
  do {
    b[--p] = char('0' + v % 10);
    v = uint16_t(v / 10);
  } while (v);
  o.s(b + p, 6 - p);
}

void variable_power(int degree, Out& o) {
  o.c(g_out.letter);
  if (degree > 1) {
    o.c('^');
    write_u16(uint16_t(degree), o);
  }
}

void poly_text(Addr a, Out& o) {
  o.c(g_out.plus);
  SaveOut save;
  g_out.plus = 0;
  g_out.term = 0;
  const int n = rd16(a + 2);
  if (n == 0) {
    o.c('0');
    return;
  }
  // Coefficient addresses, constant first.
  static Addr coef[arith::kMaxWords];
  Addr c = a + 4;
  for (int i = 0; i < n && i < arith::kMaxWords; ++i) {
    coef[i] = c;
    c = arith::next_of(c);
  }
  bool first = true;
  for (int d = n - 1; d >= 0; --d) {
    Addr k = coef[d];
    uint16_t h = hdr(k);
    if (h == 0) continue;
    uint16_t t = type_of(h);
    bool neg = (t == arith::kInt || t == arith::kReal) ? (h & arith::kSign) != 0
               : t == arith::kRational                 ? (hdr(k + 2) & arith::kSign) != 0
                                                       : false;
    if (first)
      o.s(neg ? "-" : "");
    else
      o.s(neg ? " - " : " + ");
    first = false;
    // Write the magnitude: flip a negative sign for the conversion.
    Addr mag = k;
    uint16_t saved = 0;
    Addr flip = 0;
    if (neg) {
      flip = t == arith::kRational ? k + 2 : k;
      saved = hdr(flip);
      wr16(flip, uint16_t(saved & ~arith::kSign));
    }
    struct Restore {
      Addr at;
      uint16_t h;
      ~Restore() {
        if (at) wr16(at, h);
      }
    } restore{flip, saved};
    if (d == 0) {
      form(mag, o, false);
      continue;
    }
    if (t == arith::kInt) {
      if (!is_plain_one(mag)) {
        form(mag, o, false);
        o.c('*');
      }
    } else {
      o.c('(');
      form(mag, o, false);
      o.s(")*");
    }
    variable_power(d, o);
  }
  if (first) o.c('0');
}

void modpoly_text(Addr a, Out& o) {
  o.c(' ');
  const int n = len_of(hdr(a)) - 1;
  bool first = true;
  for (int d = n - 1; d >= 0; --d) {
    uint16_t c = rd16(a + 4 + 2u * uint32_t(d));
    if (c == 0) continue;
    if (!first) o.s(" + ");
    first = false;
    if (d == 0) {
      write_u16(c, o);
      continue;
    }
    if (c != 1) {
      write_u16(c, o);
      o.c('*');
    }
    variable_power(d, o);
  }
  if (first) o.c('0');
}

// The print form (print = true) or string form of the Number at a.
void form(Addr a, Out& o, bool print) {
  uint16_t h = hdr(a);
  const bool use_using = print && g_using.on;
  switch (type_of(h)) {
    case arith::kInt:
    case arith::kReal:
      number_text(a, o, use_using);
      break;
    case arith::kRational:
      rational_text(a, o, use_using);
      break;
    case arith::kComplex:
      complex_text(a, o, use_using);
      break;
    case arith::kString: {
      int bytes = 2 * len_of(h) - ((h & arith::kSign) ? 1 : 0);
      for (int i = 0; i < bytes; ++i) o.c(rd8(a + 2 + uint32_t(i)));
      return;
    }
    case arith::kPacked: {
      o.c('(');
      int k = rd16(a + 2);
      Addr e = a + 4;
      for (int i = 0; i < k; ++i) {
        if (i) o.c(',');
        form(e, o, print);
        e = arith::next_of(e);
      }
      o.c(')');
      return;
    }
    case arith::kPoly: {
      Using saved = g_using;
      g_using.on = false;
      poly_text(a, o);
      g_using = saved;
      if (print) o.c(g_out.term);
      return;
    }
    case arith::kModPoly:
      modpoly_text(a, o);
      o.c(g_out.term);  // the string form ends with the terminator as well
      return;
    default:
      raise(Err::BadParam);
  }
  if (print && !use_using) o.c(g_out.term);
}

char g_str[arith::kMaxStringBytes + 8];

// Replaces the top of the stack with the string of n bytes in buf.
void set_top_string(const char* buf, int n) {
  Addr t = arith::top_addr();
  int words = (n + 1) / 2;
  wr16(t, uint16_t(arith::kString | words | ((n & 1) ? arith::kSign : 0)));
  if (n & 1) wr8(t + 2 + uint32_t(n), 0);
  uint32_t at = (t + 2) & kMemMask;
  if (at + uint32_t(n) <= kMemBytes) {
    std::memcpy(g_mem + at, buf, size_t(n));
    return;
  }
  for (int i = 0; i < n; ++i) wr8(t + 2 + uint32_t(i), uint8_t(buf[i]));
}

}  // namespace

int digits_of(Addr a) {
  char* cb = conv();
  uint16_t h = hdr(a);
  int n = arith::detail::load(a, g_m);
  int pos = 1;
  if (!(h & arith::kReal)) {
    pos += mpn::to_decimal(cb + 1, g_m, n);
    cb[pos] = 0;
    return pos;
  }
  int in = arith::detail::shift_down_words(g_m, n, arith::g_set.point);
  pos += mpn::to_decimal(cb + 1, g_m, in);
  cb[pos++] = '.';
  bool carry;
  int fd = fraction_digits(a, cb + pos, carry);
  if (fd == 0) {
    cb[pos++] = '0';
  } else {
    if (carry && increment_digits(cb + 1, pos - 2)) {
      // The carry passed the first digit: a 1 in front.
      std::memmove(cb + 2, cb + 1, size_t(pos - 1 + fd));
      cb[1] = '1';
      ++pos;
    }
    pos += fd;
  }
  cb[pos] = 0;
  return pos;
}

void print_form(Addr a, PutChar put) {
  Out o;
  o.put = put;
  form(a, o, true);
}

void str_top() {
  Addr t = arith::top_addr();
  uint16_t ty = type_of(hdr(t));
  if (ty == arith::kString) return;
  if (ty == arith::kPoly || ty == arith::kPacked) arith::reserve_scratch(2);
  Out o;
  o.buf = g_str;
  form(t, o, false);
  set_top_string(g_str, o.len);
}

void hex_top() {
  static constexpr char kHex[] = "0123456789ABCDEF";
  Addr t = arith::top_addr();
  uint16_t h = hdr(t);
  int n = 0;
  if (h == 0) {
    g_str[n++] = '0';
    g_str[n++] = '0';
    set_top_string(g_str, n);
    return;
  }
  uint16_t ty = type_of(h);
  int len = len_of(h);
  if (ty == arith::kInt || ty == arith::kReal) {
    if (2 * len > arith::kMaxWords) raise(Err::TooLarge);
    for (int i = len - 1; i >= 0; --i) {
      uint16_t w = rd16(t + 2 + 2u * uint32_t(i));
      for (int s = 12; s >= 0; s -= 4) g_str[n++] = kHex[(w >> s) & 15];
    }
  } else {
    int bytes = ty == arith::kString ? 2 * len - ((h & arith::kSign) ? 1 : 0) : 2 * len;
    if (bytes > arith::kMaxWords) raise(Err::TooLarge);
    for (int i = 0; i < bytes; ++i) {
      uint8_t b = rd8(t + 2 + uint32_t(i));
      g_str[n++] = kHex[b >> 4];
      g_str[n++] = kHex[b & 15];
    }
  }
  set_top_string(g_str, n);
}

void alen_top() {
  Addr t = arith::top_addr();
  uint16_t h = hdr(t);
  uint16_t ty = type_of(h);
  if (ty != arith::kInt && ty != arith::kReal) raise(Err::BadParam);
  int n = arith::detail::load(t, g_m);
  if (ty == arith::kReal) n = arith::detail::shift_down_words(g_m, n, arith::g_set.point);
  int digits = 1;
  if (n) {
    static char buf[20 * kLimbs + 8];
    digits = mpn::to_decimal(buf, g_m, n);
  }
  arith::set_small(t, digits);
}

void write_small(uint16_t v, PutChar put) {
  Out o;
  o.put = put;
  write_u16(v, o);
}

}  // namespace tv::arith
