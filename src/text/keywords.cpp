// The four keyword tables. Each entry is the written form in lower case and
// its code. The order is significant: the first entry that matches and is
// accepted wins, and the first written form of a code is the one listings
// show. For speed each table is indexed by first character at compile time;
// the entries of one first character keep their table order.
#include "text/keywords.h"

#include <array>
#include <string_view>

#include "core/tokens.h"
#include "core/machine.h"

namespace tv::text {

namespace {

struct Entry {
  std::string_view text;
  uint8_t code;
};

// Statements, clauses and word operators (one-byte codes).
constexpr Entry kTableA[] = {
    {"goto", 0x87},    {"go to", 0x87},    {"gosub", 0x88},   {"go sub", 0x88},  {"for", 0x89},
    {"to", 0x8A},      {"step", 0x8B},     {"next", 0x8C},    {"if", 0x8D},      {"then", 0x8E},
    {"else", 0x8F},    {"while", 0x90},    {"wend", 0x91},    {"repeat", 0x92},  {"until", 0x93},
    {"cancel", 0x94},  {"return", 0x95},   {"stop", 0x96},    {"endif", 0x97},   {"end if", 0x97},
    {"rem", 0x98},     {"'", 0x98},        {"print", 0x99},   {"?", 0x99},       {"lprint", 0x9A},
    {"l?", 0x9A},      {"read", 0x9B},     {"data", 0x9C},    {"restore", 0x9D}, {"#i", 0x9E},
    {"word", 0x9F},    {"inc", 0xA0},      {"dec", 0xA1},     {"block", 0xA2},   {"res", 0xA3},
    {"dim", 0xA4},     {"swap", 0xA5},     {"reduce", 0xA6},  {"input", 0xA7},   {"clr", 0xA8},
    {"point", 0xA9},   {"erase", 0xAA},    {"nop", 0xAB},     {"locate", 0xAC},  {"llocate", 0xAD},
    {"call", 0xAE},    {"elseif", 0xAF},   {"elsif", 0xAF},   {"strinput", 0xB1}, {"fn", 0xB3},
    {"neg", 0xB4},     {"not", 0xB5},      {"jump", 0xB6},    {"**", 0xB7},      {"loop", 0xB8},
    {"endloop", 0xB9}, {"end loop", 0xB9}, {"local", 0xBA},   {"0x", 0xBB},      {"eval(", 0xBC},
    {"end", 0xBF},     {"or", 0xBE},       {"and", 0xC5},     {"view", 0xC7},    {"color", 0xC8},
    {"window", 0xC9},  {"screen", 0xCA},   {"line", 0xCB},    {"pset", 0xCC},    {"circle", 0xCD},
    {"paint", 0xCE},   {"mod", 0xE7},
};

// Punctuation and operators (one-byte codes), compared exactly.
constexpr Entry kTableB[] = {
    {":", 0xC0},  {";", 0xC1},  {",", 0xC2},  {"..", 0xC3}, {">=", 0xD3}, {"=>", 0xD3},
    {"<=", 0xD5}, {"=<", 0xD5}, {"<>", 0xD6}, {"><", 0xD6}, {"=", 0xD1},  {">", 0xD2},
    {"<", 0xD4},  {"+", 0xDD},  {"-", 0xDE},  {"//", 0xE9}, {"*", 0xE5},  {"/", 0xE6},
    {"@", 0xE7},  {"\\", 0xE8}, {"^", 0xEF},
};

// Commands (below 0xB0), functions and constants; stored after the prefix 0x80.
constexpr Entry kTableC[] = {
    {"list", 0x80},      {"llist", 0x81},     {"run", 0x82},        {"delete", 0x83},
    {"renum", 0x84},     {"save", 0x85},      {"load", 0x86},       {"asave", 0x87},
    {"dir", 0x88},       {"files", 0x88},     {"vxref", 0x89},      {"lvxref", 0x8A},
    {"vlist", 0x8B},     {"lvlist", 0x8C},    {"system", 0x8D},     {"new", 0x8E},
    {"vchg", 0x8F},      {"revive", 0x90},    {"append", 0x91},     {"open", 0x92},
    {"output", 0x93},    {"as", 0x94},        {"close", 0x95},      {"set", 0x96},
    {"edit", 0x97},      {"kill", 0x98},      {"date", 0x99},       {"date$", 0x99},
    {"time", 0x9A},      {"time$", 0x9A},     {"width", 0x9B},      {"bload", 0x9C},
    {"tron", 0x9D},      {"troff", 0x9E},     {"cont", 0x9F},       {"copy", 0xA0},
    {"freeze", 0xA1},    {"xref", 0xA2},      {"lxref", 0xA3},      {"beep", 0xA4},
    {"ldir", 0xA5},      {"lfiles", 0xA5},    {"melt", 0xA6},       {"free", 0xA7},
    {"randomize", 0xA8}, {"auto", 0xA9},      {"useema", 0xAA},     {"emaword", 0xAB},
    {"skip", 0xAC},      {"cls", 0xAD},       {"console", 0xAE},    {"put", 0xAF},
    {"round(", 0xB0},    {"arg(", 0xB1},      {"irnd", 0xB2},       {"conj(", 0xB3},
    {"re(", 0xB4},       {"im(", 0xB5},       {"sinh(", 0xB6},      {"cosh(", 0xB7},
    {"combi(", 0xB8},    {"comb(", 0xB8},     {"asc(", 0xB9},       {"right(", 0xBA},
    {"right$(", 0xBA},   {"mid(", 0xBB},      {"mid$(", 0xBB},      {"left(", 0xBC},
    {"left$(", 0xBC},    {"pack(", 0xBD},     {"absmax(", 0xBE},    {"absadd(", 0xBF},
    {"abs(", 0xC0},      {"sgn(", 0xC1},      {"len(", 0xC2},       {"bit(", 0xC3},
    {"gcd(", 0xC4},      {"sqrt(", 0xC5},     {"sqr(", 0xC5},       {"isqrt(", 0xC6},
    {"isqr(", 0xC6},     {"fix(", 0xC7},      {"kro(", 0xC8},       {"sin(", 0xC9},
    {"cos(", 0xCA},      {"exp(", 0xCB},      {"log(", 0xCC},       {"#pi", 0xCD},
    {"pai", 0xCD},       {"prm(", 0xCE},      {"moeb(", 0xCF},      {"mob(", 0xCF},
    {"eul(", 0xD0},      {"prmdiv(", 0xD1},   {"eof(", 0xD2},       {"chr(", 0xD3},
    {"chr$(", 0xD3},     {"file1(", 0xD4},    {"file1", 0xD5},      {"file2(", 0xD6},
    {"file2", 0xD7},     {"file3(", 0xD8},    {"file3", 0xD9},      {"modpow(", 0xDA},
    {"modinv(", 0xDB},   {"int(", 0xDC},      {"alen(", 0xDD},      {"nxtprm(", 0xDE},
    {"max(", 0xDF},      {"min(", 0xE0},      {"sft(", 0xE1},       {"tab(", 0xE2},
    {"spc(", 0xE3},      {"spc$(", 0xE3},     {"find(", 0xE4},      {"odd(", 0xE5},
    {"even(", 0xE6},     {"and{", 0xE7},      {"and {", 0xE7},      {"or{", 0xE8},
    {"or {", 0xE8},      {"!(", 0xE9},        {"factorial(", 0xE9}, {"rnd", 0xEA},
    {"atan(", 0xEB},     {"atn(", 0xEB},      {"using(", 0xEC},     {"tan(", 0xED},
    {"#e", 0xEE},        {"#eps", 0xEF},      {"#euler", 0xF0},     {"input$(", 0xF1},
    {"besselj(", 0xF2},  {"besseli(", 0xF3},  {"pi(", 0xF4},        {"ema(", 0xF5},
    {"inkey", 0xF6},     {"inkey$", 0xF6},    {"cvr(", 0xF7},       {"encode(", 0xF8},
    {"decode(", 0xF9},   {"get", 0xFA},       {"poly(", 0xFB},      {"str(", 0xFC},
    {"str$(", 0xFC},     {"val(", 0xFD},      {"member(", 0xFE},    {"coeff(", 0xFF},
};

// Statements (below 0xC0), functions and constants; stored after the prefix 0xB2.
constexpr Entry kTableD[] = {
    {"key", 0x80},       {"out", 0x81},        {"defseg", 0x82},      {"poke", 0x83},
    {"pokew", 0x84},     {"gsave", 0x85},      {"gload", 0x86},       {"gprint", 0x87},
    {"g?", 0x87},        {"glocate", 0x88},    {"gsize", 0x89},       {"gcolor", 0x8A},
    {"roll", 0x8B},      {"on", 0x8C},         {"error", 0x8D},       {"pokes", 0x8E},
    {"rename", 0x8F},    {"help", 0x90},       {"modulus", 0x91},     {"doscmd", 0x92},
    {"pause", 0x93},     {"school", 0x94},     {"create", 0x95},      {"def", 0x96},
    {"dot(", 0xC0},      {"instr(", 0xC1},     {"instr2(", 0xC2},     {"find2(", 0xC3},
    {"num(", 0xC4},      {"den(", 0xC5},       {"posx", 0xC6},        {"posy", 0xC7},
    {"hex(", 0xC8},      {"hex$(", 0xC8},      {"upper(", 0xC9},      {"lower(", 0xCA},
    {"inp(", 0xCB},      {"type(", 0xCC},      {"attrib(", 0xCD},     {"varptr(", 0xCE},
    {"keyscan", 0xCF},   {"zenkaku(", 0xD0},   {"hankaku(", 0xD1},    {"cutspc(", 0xD2},
    {"cutlspc(", 0xD3},  {"mapx(", 0xD4},      {"mapy(", 0xD5},       {"peek(", 0xD6},
    {"peekw(", 0xD7},    {"gposx", 0xD8},      {"gposy", 0xD9},       {"exist(", 0xDA},
    {"deg(", 0xDB},      {"diff(", 0xDC},      {"monic(", 0xDD},      {"lcoeff(", 0xDE},
    {"ccoeff(", 0xDF},   {"modmul(", 0xE0},    {"version", 0xE1},     {"peeks(", 0xE2},
    {"lcm(", 0xE3},      {"getenv(", 0xE4},    {"modsqrt(", 0xE5},    {"#up", 0xE6},
    {"#down", 0xE7},     {"bitor(", 0xE8},     {"bitand(", 0xE9},     {"bitxor(", 0xEA},
    {"bitset(", 0xEB},   {"bitreset(", 0xEC},  {"bitreverse(", 0xED}, {"bitcount(", 0xEE},
    {"#left", 0xEF},     {"#right", 0xF0},     {"floor(", 0xF1},      {"ceil(", 0xF2},
    {"asin(", 0xF3},     {"acos(", 0xF4},      {"time1000", 0xF5},    {"#sys(", 0xF6},
    {"polyconv(", 0xFC},
};

// A table with its first-character index: the entries whose written form
// begins with byte b are order[start[b]] .. order[start[b + 1] - 1], in table
// order; first[code] is the entry of the first written form of a code, or -1.
template <size_t N>
struct Indexed {
  const Entry* entries;
  std::array<uint16_t, 257> start{};
  std::array<uint8_t, N> order{};
  std::array<int16_t, 256> first{};
};

template <size_t N>
constexpr Indexed<N> make_index(const Entry (&e)[N]) {
  static_assert(N <= 256);
  Indexed<N> ix{};
  ix.entries = e;
  std::array<uint16_t, 256> count{};
  for (size_t i = 0; i < N; ++i) ++count[uint8_t(e[i].text[0])];
  uint16_t s = 0;
  for (int b = 0; b < 256; ++b) {
    ix.start[b] = s;
    s = uint16_t(s + count[b]);
  }
  ix.start[256] = s;
  std::array<uint16_t, 256> fill{};
  for (size_t i = 0; i < N; ++i) {
    uint8_t b = uint8_t(e[i].text[0]);
    ix.order[ix.start[b] + fill[b]++] = uint8_t(i);
  }
  for (auto& f : ix.first) f = -1;
  for (size_t i = N; i-- > 0;) ix.first[e[i].code] = int16_t(i);
  return ix;
}

constexpr auto kIndexA = make_index(kTableA);
constexpr auto kIndexB = make_index(kTableB);
constexpr auto kIndexC = make_index(kTableC);
constexpr auto kIndexD = make_index(kTableD);


inline bool is_letter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
inline uint8_t fold(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; }

template <size_t N>
KeywordMatch match_in(const Indexed<N>& ix, bool folded, bool table_a, uint16_t p) {
  uint8_t c0 = ds8(p);
  if (folded) c0 = fold(c0);
  for (uint16_t k = ix.start[c0]; k < ix.start[c0 + 1]; ++k) {
    const Entry& e = ix.entries[ix.order[k]];
    size_t i = 1;
    for (; i < e.text.size(); ++i) {
      uint8_t c = ds8(uint16_t(p + i));
      if (folded) c = fold(c);
      if (c != uint8_t(e.text[i])) break;
    }
    if (i < e.text.size()) continue;
    KeywordMatch m{true, e.code, uint8_t(e.text.size())};
    if (!folded) return m;  // table B takes any match
    char last = e.text.back();
    if ((table_a && e.code == tok::Fn) || last == '(' || last == '{') return m;
    uint8_t next = ds8(uint16_t(p + e.text.size()));
    if (!(is_letter(next) || is_digit(next) || next == '$' || next == '{')) return m;
  }
  return {false, 0, 0};
}

}  // namespace

KeywordMatch match_keyword(Table t, uint16_t p) {
  switch (t) {
    case Table::A: return match_in(kIndexA, true, true, p);
    case Table::B: return match_in(kIndexB, false, false, p);
    case Table::C: return match_in(kIndexC, true, false, p);
    case Table::D: return match_in(kIndexD, true, false, p);
  }
  return {false, 0, 0};
}

const char* keyword_text(Table t, uint8_t code) {
  auto text_of = [code](const auto& ix) -> const char* {
    int16_t i = ix.first[code];
    return i < 0 ? nullptr : ix.entries[i].text.data();
  };
  switch (t) {
    case Table::A: return text_of(kIndexA);
    case Table::B: return text_of(kIndexB);
    case Table::C: return text_of(kIndexC);
    case Table::D: return text_of(kIndexD);
  }
  return nullptr;
}

}  // namespace tv::text
