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

// Translates between the written form of a keyword and its token code, in both directions, from
// four constant tables. make_index turns each table into buckets by first character, which
// match_keyword searches, and a map from code to entry, which keyword_text reads. Outside table B
// a match also depends on the byte after the word, so a rejected short form leaves a longer one to
// be tried. Nothing here changes at run time; the only outside state read is the data segment. The
// caller's choice of table matters: "and {" matches as "and" in table A and as "and {" in table C.
struct Entry {
  // Must not be empty: the index uses text[0] and the match starts comparing at the second
  // character. An opening bracket at the end belongs to the form, so "abs(" takes four characters
  // and its code stands for the bracket too.
  std::string_view text;
  // Several entries may share a code, as "goto" and "go to" do. A code has meaning only together
  // with its table.
  uint8_t code;
};

// Statements, clauses and word operators (one-byte codes).
constexpr Entry kTableA[] = {
    {"goto", tok::Goto}, {"go to", tok::Goto}, {"gosub", tok::Gosub}, {"go sub", tok::Gosub},
    {"for", tok::For}, {"to", tok::To}, {"step", tok::Step}, {"next", tok::Next}, {"if", tok::If},
    {"then", tok::Then}, {"else", tok::Else}, {"while", tok::While}, {"wend", tok::Wend},
    {"repeat", tok::Repeat}, {"until", tok::Until}, {"cancel", tok::Cancel}, {"return", tok::Return},
    {"stop", tok::Stop}, {"endif", tok::Endif}, {"end if", tok::Endif}, {"rem", tok::Rem}, {"'", tok::Rem},
    {"print", tok::Print}, {"?", tok::Print}, {"lprint", tok::Lprint}, {"l?", tok::Lprint},
    {"read", tok::Read}, {"data", tok::Data}, {"restore", tok::Restore}, {"#i", tok::ImagUnit},
    {"word", tok::Word}, {"inc", tok::Inc}, {"dec", tok::Dec}, {"block", tok::Block}, {"res", tok::Res},
    {"dim", tok::Dim}, {"swap", tok::Swap}, {"reduce", tok::Reduce}, {"input", tok::Input}, {"clr", tok::Clr},
    {"point", tok::Point}, {"erase", tok::Erase}, {"nop", tok::Nop}, {"locate", tok::Locate},
    {"llocate", tok::Llocate}, {"call", tok::Call}, {"elseif", tok::Elseif}, {"elsif", tok::Elseif},
    {"strinput", tok::Strinput}, {"fn", tok::Fn}, {"neg", tok::Neg}, {"not", tok::Not}, {"jump", tok::Jump},
    {"**", tok::Power}, {"loop", tok::Loop}, {"endloop", tok::Endloop}, {"end loop", tok::Endloop},
    {"local", tok::Local}, {"0x", tok::HexLiteral}, {"eval(", tok::Eval}, {"end", tok::End}, {"or", tok::Or},
    {"and", tok::And}, {"view", tok::View}, {"color", tok::Color}, {"window", tok::Window},
    {"screen", tok::Screen}, {"line", tok::Line}, {"pset", tok::Pset}, {"circle", tok::Circle},
    {"paint", tok::Paint}, {"mod", tok::Mod},
};

// Punctuation and operators (one-byte codes), compared exactly.
constexpr Entry kTableB[] = {
    {":", tok::Colon}, {";", tok::Semicolon}, {",", tok::Comma}, {"..", tok::Range}, {">=", tok::GreaterEq},
    {"=>", tok::GreaterEq}, {"<=", tok::LessEq}, {"=<", tok::LessEq}, {"<>", tok::NotEqual},
    {"><", tok::NotEqual}, {"=", tok::Equal}, {">", tok::Greater}, {"<", tok::Less}, {"+", tok::Plus},
    {"-", tok::Minus}, {"//", tok::RatDiv}, {"*", tok::Times}, {"/", tok::Divide}, {"@", tok::Mod},
    {"\\", tok::IntDiv}, {"^", tok::Caret},
};

// Commands (below 0xB0), functions and constants; stored after the prefix 0x80.
constexpr Entry kTableC[] = {
    {"list", tok::c::List}, {"llist", tok::c::Llist}, {"run", tok::c::Run}, {"delete", tok::c::Delete},
    {"renum", tok::c::Renum}, {"save", tok::c::Save}, {"load", tok::c::Load}, {"asave", tok::c::Asave},
    {"dir", tok::c::Dir}, {"files", tok::c::Dir}, {"vxref", tok::c::Vxref}, {"lvxref", tok::c::Lvxref},
    {"vlist", tok::c::Vlist}, {"lvlist", tok::c::Lvlist}, {"system", tok::c::System}, {"new", tok::c::New},
    {"vchg", tok::c::Vchg}, {"revive", tok::c::Revive}, {"append", tok::c::Append}, {"open", tok::c::Open},
    {"output", tok::c::Output}, {"as", tok::c::As}, {"close", tok::c::Close}, {"set", tok::c::Set},
    {"edit", tok::c::Edit}, {"kill", tok::c::Kill}, {"date", tok::c::Date}, {"date$", tok::c::Date},
    {"time", tok::c::Time}, {"time$", tok::c::Time}, {"width", tok::c::Width}, {"bload", tok::c::Bload},
    {"tron", tok::c::Tron}, {"troff", tok::c::Troff}, {"cont", tok::c::Cont}, {"copy", tok::c::Copy},
    {"freeze", tok::c::Freeze}, {"xref", tok::c::Xref}, {"lxref", tok::c::Lxref}, {"beep", tok::c::Beep},
    {"ldir", tok::c::Ldir}, {"lfiles", tok::c::Ldir}, {"melt", tok::c::Melt}, {"free", tok::c::Free},
    {"randomize", tok::c::Randomize}, {"auto", tok::c::Auto}, {"useema", tok::c::Useema},
    {"emaword", tok::c::Emaword}, {"skip", tok::c::Skip}, {"cls", tok::c::Cls}, {"console", tok::c::Console},
    {"put", tok::c::Put}, {"round(", tok::c::Round}, {"arg(", tok::c::Arg}, {"irnd", tok::c::Irnd},
    {"conj(", tok::c::Conj}, {"re(", tok::c::Re}, {"im(", tok::c::Im}, {"sinh(", tok::c::Sinh},
    {"cosh(", tok::c::Cosh}, {"combi(", tok::c::Combi}, {"comb(", tok::c::Combi}, {"asc(", tok::c::Asc},
    {"right(", tok::c::Right}, {"right$(", tok::c::Right}, {"mid(", tok::c::Mid}, {"mid$(", tok::c::Mid},
    {"left(", tok::c::Left}, {"left$(", tok::c::Left}, {"pack(", tok::c::Pack}, {"absmax(", tok::c::Absmax},
    {"absadd(", tok::c::Absadd}, {"abs(", tok::c::Abs}, {"sgn(", tok::c::Sgn}, {"len(", tok::c::Len},
    {"bit(", tok::c::Bit}, {"gcd(", tok::c::Gcd}, {"sqrt(", tok::c::Sqrt}, {"sqr(", tok::c::Sqrt},
    {"isqrt(", tok::c::Isqrt}, {"isqr(", tok::c::Isqrt}, {"fix(", tok::c::Fix}, {"kro(", tok::c::Kro},
    {"sin(", tok::c::Sin}, {"cos(", tok::c::Cos}, {"exp(", tok::c::Exp}, {"log(", tok::c::Log},
    {"#pi", tok::c::ConstPi}, {"pai", tok::c::ConstPi}, {"prm(", tok::c::Prm}, {"moeb(", tok::c::Moeb},
    {"mob(", tok::c::Moeb}, {"eul(", tok::c::Eul}, {"prmdiv(", tok::c::Prmdiv}, {"eof(", tok::c::Eof},
    {"chr(", tok::c::Chr}, {"chr$(", tok::c::Chr}, {"file1(", tok::c::File1Elem}, {"file1", tok::c::File1},
    {"file2(", tok::c::File2Elem}, {"file2", tok::c::File2}, {"file3(", tok::c::File3Elem},
    {"file3", tok::c::File3}, {"modpow(", tok::c::Modpow}, {"modinv(", tok::c::Modinv}, {"int(", tok::c::Int},
    {"alen(", tok::c::Alen}, {"nxtprm(", tok::c::Nxtprm}, {"max(", tok::c::Max}, {"min(", tok::c::Min},
    {"sft(", tok::c::Sft}, {"tab(", tok::c::Tab}, {"spc(", tok::c::Spc}, {"spc$(", tok::c::Spc},
    {"find(", tok::c::Find}, {"odd(", tok::c::Odd}, {"even(", tok::c::Even}, {"and{", tok::c::AndList},
    {"and {", tok::c::AndList}, {"or{", tok::c::OrList}, {"or {", tok::c::OrList}, {"!(", tok::c::Factorial},
    {"factorial(", tok::c::Factorial}, {"rnd", tok::c::Rnd}, {"atan(", tok::c::Atan}, {"atn(", tok::c::Atan},
    {"using(", tok::c::Using}, {"tan(", tok::c::Tan}, {"#e", tok::c::ConstE}, {"#eps", tok::c::ConstEps},
    {"#euler", tok::c::ConstEuler}, {"input$(", tok::c::InputStr}, {"besselj(", tok::c::Besselj},
    {"besseli(", tok::c::Besseli}, {"pi(", tok::c::Pi}, {"ema(", tok::c::Ema}, {"inkey", tok::c::Inkey},
    {"inkey$", tok::c::Inkey}, {"cvr(", tok::c::Cvr}, {"encode(", tok::c::Encode},
    {"decode(", tok::c::Decode}, {"get", tok::c::Get}, {"poly(", tok::c::Poly}, {"str(", tok::c::Str},
    {"str$(", tok::c::Str}, {"val(", tok::c::Val}, {"member(", tok::c::Member}, {"coeff(", tok::c::Coeff},
};

// Statements (below 0xC0), functions and constants; stored after the prefix 0xB2.
constexpr Entry kTableD[] = {
    {"key", tok::d::Key}, {"out", tok::d::Out}, {"defseg", tok::d::Defseg}, {"poke", tok::d::Poke},
    {"pokew", tok::d::Pokew}, {"gsave", tok::d::Gsave}, {"gload", tok::d::Gload}, {"gprint", tok::d::Gprint},
    {"g?", tok::d::Gprint}, {"glocate", tok::d::Glocate}, {"gsize", tok::d::Gsize},
    {"gcolor", tok::d::Gcolor}, {"roll", tok::d::Roll}, {"on", tok::d::On}, {"error", tok::d::Error},
    {"pokes", tok::d::Pokes}, {"rename", tok::d::Rename}, {"help", tok::d::Help},
    {"modulus", tok::d::Modulus}, {"doscmd", tok::d::Doscmd}, {"pause", tok::d::Pause},
    {"school", tok::d::School}, {"create", tok::d::Create}, {"def", tok::d::Def}, {"dot(", tok::d::Dot},
    {"instr(", tok::d::Instr}, {"instr2(", tok::d::Instr2}, {"find2(", tok::d::Find2}, {"num(", tok::d::Num},
    {"den(", tok::d::Den}, {"posx", tok::d::Posx}, {"posy", tok::d::Posy}, {"hex(", tok::d::Hex},
    {"hex$(", tok::d::Hex}, {"upper(", tok::d::Upper}, {"lower(", tok::d::Lower}, {"inp(", tok::d::Inp},
    {"type(", tok::d::Type}, {"attrib(", tok::d::Attrib}, {"varptr(", tok::d::Varptr},
    {"keyscan", tok::d::Keyscan}, {"zenkaku(", tok::d::Zenkaku}, {"hankaku(", tok::d::Hankaku},
    {"cutspc(", tok::d::Cutspc}, {"cutlspc(", tok::d::Cutlspc}, {"mapx(", tok::d::Mapx},
    {"mapy(", tok::d::Mapy}, {"peek(", tok::d::Peek}, {"peekw(", tok::d::Peekw}, {"gposx", tok::d::Gposx},
    {"gposy", tok::d::Gposy}, {"exist(", tok::d::Exist}, {"deg(", tok::d::Deg}, {"diff(", tok::d::Diff},
    {"monic(", tok::d::Monic}, {"lcoeff(", tok::d::Lcoeff}, {"ccoeff(", tok::d::Ccoeff},
    {"modmul(", tok::d::Modmul}, {"version", tok::d::Version}, {"peeks(", tok::d::Peeks},
    {"lcm(", tok::d::Lcm}, {"getenv(", tok::d::Getenv}, {"modsqrt(", tok::d::Modsqrt},
    {"#up", tok::d::ConstUp}, {"#down", tok::d::ConstDown}, {"bitor(", tok::d::Bitor},
    {"bitand(", tok::d::Bitand}, {"bitxor(", tok::d::Bitxor}, {"bitset(", tok::d::Bitset},
    {"bitreset(", tok::d::Bitreset}, {"bitreverse(", tok::d::Bitreverse}, {"bitcount(", tok::d::Bitcount},
    {"#left", tok::d::ConstLeft}, {"#right", tok::d::ConstRight}, {"floor(", tok::d::Floor},
    {"ceil(", tok::d::Ceil}, {"asin(", tok::d::Asin}, {"acos(", tok::d::Acos}, {"time1000", tok::d::Time1000},
    {"#sys(", tok::d::Sys}, {"polyconv(", tok::d::Polyconv},
};

// A table with its first-character index: the entries whose written form
// begins with byte b are order[start[b]] .. order[start[b + 1] - 1], in table
// order; first[code] is the entry of the first written form of a code, or -1.
template <size_t N>
struct Indexed {
  // Not owned: points at the table itself, which has static storage and so outlives the index.
  const Entry* entries;
  // One element more than there are byte values, so that start[b + 1] also exists for b = 255.
  std::array<uint16_t, 257> start{};
  // Entry numbers fit in a byte because make_index limits N to 256.
  std::array<uint8_t, N> order{};
  // Signed and wider than a byte, to hold -1 as well as the entry numbers 0 to 255.
  std::array<int16_t, 256> first{};
};

// A stable counting sort in three passes: count the entries of each first byte, turn the counts
// into start positions, then place the entry numbers. In table B, "<=", "<>" and "<" are entries
// 6, 8 and 12; nine entries begin with smaller bytes, so start['<'] is 9, start['='] is 12, and
// order[9] to order[11] hold 6, 8, 12.
template <size_t N>
constexpr Indexed<N> make_index(const Entry (&e)[N]) {
  static_assert(N <= 256);
  Indexed<N> ix{};
  ix.entries = e;
  std::array<uint16_t, 256> count{};
  // The cast keeps the subscript from going negative where char is signed.
  for (size_t i = 0; i < N; ++i) ++count[uint8_t(e[i].text[0])];
  uint16_t s = 0;
  for (int b = 0; b < 256; ++b) {
    // The sum is stored before this byte's count is added, so a byte that begins no entry gets
    // start[b] equal to start[b + 1], an empty range.
    ix.start[b] = s;
    s = uint16_t(s + count[b]);
  }
  ix.start[256] = s;
  std::array<uint16_t, 256> fill{};
  // Going upwards keeps table order within a bucket, on which the choice between overlapping forms
  // depends.
  for (size_t i = 0; i < N; ++i) {
    uint8_t b = uint8_t(e[i].text[0]);
    // fill[b] is the number of entries already placed for b, so each one takes the next free slot
    // of its range.
    ix.order[ix.start[b] + fill[b]++] = uint8_t(i);
  }
  // Zero could not mark an unused code, as it is a valid entry number.
  for (auto& f : ix.first) f = -1;
  // Going downwards lets the lowest entry number be written last and stay. For tok::Print, "?" is
  // stored first and then replaced by "print", which is why a line typed with "?" is listed with
  // "print".
  for (size_t i = N; i-- > 0;) ix.first[e[i].code] = int16_t(i);
  return ix;
}

// Built as constants, so there is no start-up work or initialization order to mind. A new keyword
// needs only its table row; the index follows from it.
constexpr auto kIndexA = make_index(kTableA);
constexpr auto kIndexB = make_index(kTableB);
constexpr auto kIndexC = make_index(kTableC);
constexpr auto kIndexD = make_index(kTableD);


// ASCII only and independent of the locale: a byte of 0x80 or above is no letter, so it ends a
// keyword in front of it.
inline bool is_letter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
// Changes A to Z only, so digits, punctuation and bytes from 0x80 up still compare exactly.
inline uint8_t fold(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; }

// Tries the bucket of the first byte in table order and returns the first accepted entry. A form
// that is the beginning of another must come after it, unless the following byte rejects it: with
// "file1" ahead of "file1(", the text "file1(" would match only five characters, since '(' is an
// accepted follower.
template <size_t N>
KeywordMatch match_in(const Indexed<N>& ix, bool folded, bool table_a, uint16_t p) {
  uint8_t c0 = ds8(p);
  if (folded) c0 = fold(c0);
  // c0 + 1 is computed as int, so byte 255 reads start[256] and does not wrap to 0.
  for (uint16_t k = ix.start[c0]; k < ix.start[c0 + 1]; ++k) {
    const Entry& e = ix.entries[ix.order[k]];
    // The bucket already guarantees that the first character is equal.
    size_t i = 1;
    for (; i < e.text.size(); ++i) {
      // The position wraps at 64K, as offsets in the data segment do.
      uint8_t c = ds8(uint16_t(p + i));
      if (folded) c = fold(c);
      if (c != uint8_t(e.text[i])) break;
    }
    if (i < e.text.size()) continue;
    KeywordMatch m{true, e.code, uint8_t(e.text.size())};
    // With no look at the following byte, longer operators must stand first in the table: ">"
    // ahead of ">=" would split the text ">=" in two.
    if (!folded) return m;  // table B takes any match
    char last = e.text.back();
    // These need no word boundary: a bracket ends the form itself, and "fn" may run straight into
    // a name, so "fnabc" gives tok::Fn with length 2. The table_a test is needed because codes in
    // tables C and D are numbered separately.
    if ((table_a && e.code == tok::Fn) || last == '(' || last == '{') return m;
    uint8_t next = ds8(uint16_t(p + e.text.size()));
    // A rejected entry does not end the search. For "date$", the entry "date" is refused because
    // of the '$', and the next entry, "date$", is accepted with length 5. When no other entry
    // fits, as for "format" after "for" is refused, the text is no keyword of this table.
    if (!(is_letter(next) || is_digit(next) || next == '$' || next == '{')) return m;
  }
  return {false, 0, 0};
}

}  // namespace

// Selects the index and the two rules that differ: case folding is off for table B alone, and the
// exception for "fn" applies to table A alone.
KeywordMatch match_keyword(Table t, uint16_t p) {
  switch (t) {
    case Table::A: return match_in(kIndexA, true, true, p);
    case Table::B: return match_in(kIndexB, false, false, p);
    case Table::C: return match_in(kIndexC, true, false, p);
    case Table::D: return match_in(kIndexD, true, false, p);
  }
  return {false, 0, 0};
}

// Returns the form from the lowest entry of the code, or null when the table has no such code,
// which callers must check for unless they know the code is there. A code can differ in form by
// table: tok::Mod gives "mod" in table A and "@" in table B.
const char* keyword_text(Table t, uint8_t code) {
  auto text_of = [code](const auto& ix) -> const char* {
    int16_t i = ix.first[code];
    // data() can serve as a C string only because each text views a whole string literal, with its
    // zero byte; a view of part of a string would run on past its end.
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
