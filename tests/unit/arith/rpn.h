// A tiny postfix calculator over the calculation stack for tests: numbers,
// decimal fractions, strings and the typed operators, with results read
// back in their string form.
#pragma once

#include <sstream>
#include <string>

#include "arith/num_support.h"
#include "arith/decimal.h"

namespace tvtest {

// Pushes an integer (any size, decimal text).
inline void push_int(const std::string& digits) {
  Z z;
  mpz_set_str(z.v, digits.c_str(), 10);
  put(tv::arith::push(), z);
}

// Pushes a decimal literal such as 2.05 the way the evaluator does: the
// integer part, then the fraction digits behind a leading 1.
inline void push_decimal(const std::string& text) {
  size_t dot = text.find('.');
  bool neg = text[0] == '-';
  std::string ip = text.substr(neg ? 1 : 0, dot - (neg ? 1 : 0));
  push_int(ip.empty() ? "0" : ip);
  push_int("1" + text.substr(dot + 1));
  tv::arith::op_fraction();
  if (neg) tv::arith::op_neg();
}

inline void push_string(const std::string& s) {
  Addr a = tv::arith::push();
  int n = int(s.size());
  tv::wr16(a, uint16_t(tv::arith::kString | ((n + 1) / 2) | ((n & 1) ? 0x8000 : 0)));
  for (int i = 0; i < n; ++i) tv::wr8(a + 2 + uint32_t(i), uint8_t(s[size_t(i)]));
  if (n & 1) tv::wr8(a + 2 + uint32_t(n), 0);
}

// Packs the top k values into one packed value.
inline void pack(int k) {
  using namespace tv::arith;
  static uint16_t buf[1100];
  int at = 1;
  buf[0] = uint16_t(k);
  for (int i = 0; i < k; ++i) {
    Addr e = tv::arith::ds(uint16_t(g_top + (k - 1 - i) * tv::kEntryBytes));
    int sz = size_of(e);
    for (int w = 0; w < sz; ++w) buf[at++] = tv::rd16(e + 2 * uint32_t(w));
  }
  for (int i = 0; i < k; ++i) drop();
  Addr t = push();
  tv::wr16(t, uint16_t(kPacked | at));
  for (int w = 0; w < at; ++w) tv::wr16(t + 2 + 2 * uint32_t(w), buf[w]);
}

// The string form of the top value (the value stays).
inline std::string top_text() {
  using namespace tv::arith;
  Addr t = top_addr();
  Addr c = push();
  copy_number(c, t);
  tv::arith::str_top();
  uint16_t h = hdr(c);
  int n = 2 * len_of(h) - ((h & 0x8000) ? 1 : 0);
  std::string s;
  for (int i = 0; i < n; ++i) s += char(tv::rd8(c + 2 + uint32_t(i)));
  drop();
  return s;
}

// Runs a postfix program: integers, decimals (with "."), "..." strings,
// i (imaginary suffix of the top), neg, packN, and + - * / // \ @ ^.
inline void rpn(const std::string& prog) {
  using namespace tv::arith;
  std::istringstream in(prog);
  std::string t;
  while (in >> t) {
    if (t == "+") op_add();
    else if (t == "-") op_sub();
    else if (t == "*") op_mul();
    else if (t == "/") op_div();
    else if (t == "//") op_rdiv();
    else if (t == "\\") op_quot();
    else if (t == "@") op_mod();
    else if (t == "^") op_pow();
    else if (t == "neg") op_neg();
    else if (t == "i") op_imaginary();
    else if (t.rfind("pack", 0) == 0) pack(std::stoi(t.substr(4)));
    else if (t[0] == '"') push_string(t.substr(1, t.size() - 2));
    else if (t.find('.') != std::string::npos) push_decimal(t);
    else push_int(t);
  }
}

// Result of a program as its string form, or "error N".
inline std::string eval(const std::string& prog) {
  tv::arith::calc_reset();
  auto e = error_of([&] { rpn(prog); });
  if (e) return "error " + std::to_string(int(*e));
  return top_text();
}

}  // namespace tvtest
