// Token bytes of source lines.
#include <gtest/gtest.h>

#include <string>

#include "startup/startup.h"
#include "text_util.h"

namespace {

using tt::Bytes;

// Compares the bytes the tokenizer leaves for a typed line with expectations put together from
// small builders, one for each kind of token. Lines go in through tt::tokens, which fills the
// input buffer, runs the tokenizer and copies the result without its leading zero word. The
// keyword tests go the other way round: they ask keyword_text for the spelling of a code, tokenize
// that spelling and expect the code back. This operator joins the pieces, so an expectation reads
// from left to right like its source line.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Takes int so that computed values such as v >> 8 can stand in the braces without a narrowing
// error; each is cut to a byte.
Bytes B(std::initializer_list<int> v) {
  Bytes b;
  for (int x : v) b.push_back(uint8_t(x));
  return b;
}
// A variable token with its name as stored (a one-byte name gets its pad).
Bytes var(int tok, std::string name) {
  // The pad counts in the length byte: a becomes 0x83, 2, 'A', 0.
  if (name.size() == 1) name.push_back('\0');
  Bytes b{uint8_t(tok), uint8_t(name.size())};
  b.insert(b.end(), name.begin(), name.end());
  return b;
}
Bytes V(std::string name) { return var(0x83, name); }
// A label name gets no pad, unlike a variable, but two zero cache bytes follow it: F gives 0xF5,
// 1, 'F', 0, 0.
Bytes lbl(std::string name) {
  Bytes b{0xF5, uint8_t(name.size())};
  b.insert(b.end(), name.begin(), name.end());
  return b + B({0, 0});
}
// Low byte first, so 300 would be 0xF1, 0x2C, 0x01. Plain numbers from 1 to 65535 and line
// references have the same form.
Bytes w(uint16_t v) { return B({0xF1, v & 0xFF, v >> 8}); }
Bytes S(std::string s) { return Bytes(s.begin(), s.end()); }
const Bytes CR = B({0x0D});
const Bytes EQ = B({0xD1});
const Bytes C0 = B({0, 0});  // an empty cache field

struct Case {
  // A std::string, since some lines contain a zero byte and need an explicit length.
  std::string line;
  // A numbered line starts with its number, low byte first, and the indentation; a direct line
  // starts with its first token.
  Bytes expect;
};

// Digits after a decimal point are stored as a number with a 1 put in front, which keeps leading
// zeros: 3.05 becomes 3, a period and 105, while a bare 1. becomes 1, a period and 1. Zero is the
// single byte 0xF0, and values above 65535 use 0xF2, a count of 16-bit words and the words with
// the lowest first: 100000 is 0x186A0, so the count is 2 and the words are 0x86A0 and 1.
// Hexadecimal numbers use 0xF2 even when small, after an 0xBB.
std::vector<Case> cases() {
  // Variable names are cut to 16 bytes and label names to 23, but a double-byte character is never
  // split. After 15 letters such a character would end at byte 17 and is dropped whole; after 14
  // it just fits, and the z behind it is lost. Indentation adds 1 for a blank and 3 for a tab, so
  // blank, tab, tab, blank gives 8. Cache fields are expected as zeros.
  return {
      // Line header: number, indentation (at least 3; a tab counts 3).
      {"10 print 1", B({10, 0, 3, 0x99}) + w(1) + CR},
      {"10      print 1", B({10, 0, 6, 0x99}) + w(1) + CR},
      {"10\tprint 1", B({10, 0, 3, 0x99}) + w(1) + CR},
      {"10 \t\t print 1", B({10, 0, 8, 0x99}) + w(1) + CR},
      {"  00010print", B({10, 0, 3, 0x99}) + CR},
      {"65535 nop", B({0xFF, 0xFF, 3, 0xAB}) + CR},
      {"10", B({10, 0, 3}) + CR},
      {"10 *start: print 1", B({10, 0, 3}) + lbl("Start") + B({0x99}) + w(1) + CR},
      {"10 *", B({10, 0, 3}) + lbl("_") + CR},
      {"10 ** 2", B({10, 0, 3, 0xB7}) + w(2) + CR},
      {"*abc", B({0xE5}) + V("Abc") + CR},  // never a label in a direct line
      // Variables: kinds, arrays, names.
      {"abc = Abc", V("Abc") + EQ + V("Abc") + CR},
      {"a", V("A") + CR},
      {"x%(3)", var(0x82, "X") + w(3) + S(")") + CR},
      {"x()", var(0x84, "X") + CR},
      {"x%=x#+x#(1)+x()+y%()", var(0x81, "X") + EQ + var(0x85, "X") + B({0xDD}) + var(0x86, "X") + w(1) +
                                   S(")") + B({0xDD}) + var(0x84, "X") + B({0xDD}) + var(0x82, "Y") + CR},
      {"x%#", var(0x81, "X") + S("#") + CR},
      {"a$=b_1?&", V("A$") + EQ + V("B_1?&") + CR},
      {"abcdefghijklmnopqrst=1", V("Abcdefghijklmnop") + EQ + w(1) + CR},
      {"abcdefghijklmno\x82\xA0=1", V("Abcdefghijklmno") + EQ + w(1) + CR},
      {"abcdefghijklmn\x82\xA0z=1", V("Abcdefghijklmn\x82\xA0") + EQ + w(1) + CR},
      {"\x82\xA0\x82\xA2=1", V("\x82\xA0\x82\xA2") + EQ + w(1) + CR},
      {"\x82(=1", V("\x82(") + EQ + w(1) + CR},  // a trail byte is taken whatever it is
      {"a\x82", V("A\x82") + CR},                // but never the carriage return
      {"forx=1 to 3", V("Forx") + EQ + w(1) + B({0x8A}) + w(3) + CR},
      {"format", V("Format") + CR},
      {"remark=1", V("Remark") + EQ + w(1) + CR},
      {"l?1", V("L?1") + CR},
      {"date$x", V("Date$x") + CR},
      // Keywords: case, alternative spellings, acceptance.
      {"PRINT 1", B({0x99}) + w(1) + CR},
      {"?1:l? 2", B({0x99}) + w(1) + B({0xC0, 0x9A}) + w(2) + CR},
      {"a=date$+date", V("A") + EQ + B({0x80, 0x99, 0xDD, 0x80, 0x99}) + CR},
      {"a=time$:b=time1000", V("A") + EQ + B({0x80, 0x9A, 0xC0}) + V("B") + EQ + B({0xB2, 0xF5}) + CR},
      {"go to 10:go sub 20:go  to", B({0x87}) + w(10) + B({0xC0, 0x88}) + w(20) + B({0xC0}) + V("Go") +
                                        B({0x8A}) + CR},
      {"end if:endif:end:end loop:endloop",
       B({0x97, 0xC0, 0x97, 0xC0, 0xBF, 0xC0, 0xB9}) + C0 + B({0xC0, 0xB9}) + C0 + CR},
      {"end  if", B({0xBF, 0x8D}) + C0 + CR},
      {"res=restore", B({0xA3, 0xD1, 0x9D}) + CR},
      {"x=sqr(2)+isqr(3)+mid$(s,1)", V("X") + EQ + B({0x80, 0xC5}) + w(2) + S(")") + B({0xDD, 0x80, 0xC6}) +
                                          w(3) + S(")") + B({0xDD, 0x80, 0xBB}) + V("S") + B({0xC2}) + w(1) +
                                          S(")") + CR},
      {"x=input$(1)+inkey$+inkey", V("X") + EQ + B({0x80, 0xF1}) + w(1) + S(")") +
                                        B({0xDD, 0x80, 0xF6, 0xDD, 0x80, 0xF6}) + CR},
      {"x=#pi+pai+\x83\xCE+#e+#eps+#euler+#up", V("X") + EQ +
                                                   B({0x80, 0xCD, 0xDD, 0x80, 0xCD, 0xDD, 0x80, 0xCD, 0xDD, 0x80,
                                                      0xEE, 0xDD, 0x80, 0xEF, 0xDD, 0x80, 0xF0, 0xDD, 0xB2, 0xE6}) +
                                                   CR},
      {"x=!(5)+factorial(5)", V("X") + EQ + B({0x80, 0xE9}) + w(5) + S(")") + B({0xDD, 0x80, 0xE9}) + w(5) +
                                   S(")") + CR},
      {"g? 1:gprint", B({0xB2, 0x87}) + w(1) + B({0xC0, 0xB2, 0x87}) + CR},
      {"on error goto 100", B({0xB2, 0x8C, 0xB2, 0x8D, 0x87}) + w(100) + CR},
      {"poke 1:pokew 2:pokes", B({0xB2, 0x83}) + w(1) + B({0xC0, 0xB2, 0x84}) + w(2) + B({0xC0, 0xB2, 0x8E}) +
                                   CR},
      {"x=file1+file1(1)", V("X") + EQ + B({0x80, 0xD5, 0xDD, 0x80, 0xD4}) + w(1) + S(")") + CR},
      {"a mod b@c", V("A") + B({0xE7}) + V("B") + B({0xE7}) + V("C") + CR},
      {"a>=b=>c<=d=<e<>f><g//h\\i^j", V("A") + B({0xD3}) + V("B") + B({0xD3}) + V("C") + B({0xD5}) + V("D") +
                                          B({0xD5}) + V("E") + B({0xD6}) + V("F") + B({0xD6}) + V("G") +
                                          B({0xE9}) + V("H") + B({0xE8}) + V("I") + B({0xEF}) + V("J") + CR},
      {"a=b**c", V("A") + EQ + V("B") + S("*") + B({0xE5}) + V("C") + CR},
      {"a=b ** (c)", V("A") + EQ + V("B") + B({0xB7}) + S("(") + V("C") + S(")") + CR},
      {"x=#index", V("X") + EQ + B({0x9E}) + V("Ndex") + CR},
      {"x=#1", V("X") + EQ + S("#") + w(1) + CR},
      {"x=_+_x*_X-_xy", V("X") + EQ + S("_X") + B({0xDD}) + S("_X") + B({0xE5}) + S("_X") + B({0xDE}) +
                             S("_X") + V("Y") + CR},
      {std::string("print\t1\0+2", 10), B({0x99}) + w(1) + B({0xDD}) + w(2) + CR},
      // Literals.
      {"a=3.05", V("A") + EQ + w(3) + S(".") + w(105) + CR},
      {"a=.5", V("A") + EQ + B({0xF0}) + S(".") + w(15) + CR},
      {"a=1..5", V("A") + EQ + w(1) + B({0xC3}) + w(5) + CR},
      {"a=1.2.3", V("A") + EQ + w(1) + S(".") + w(12) + S(".") + w(13) + CR},
      {"a=1.", V("A") + EQ + w(1) + S(".") + w(1) + CR},
      {"a=3.  05", V("A") + EQ + w(3) + S(".") + w(105) + CR},
      {"a=0.000", V("A") + EQ + B({0xF0}) + S(".") + w(1000) + CR},
      {"a=0+000+65535+65536", V("A") + EQ + B({0xF0, 0xDD, 0xF0, 0xDD}) + w(65535) +
                                   B({0xDD, 0xF2, 2, 0, 0, 0, 1, 0}) + CR},
      {"a=100000", V("A") + EQ + B({0xF2, 2, 0, 0xA0, 0x86, 1, 0}) + CR},
      {"a=18446744073709551616", V("A") + EQ + B({0xF2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}) + CR},
      {"a=.18446744073709551615", V("A") + EQ + B({0xF0}) + S(".") +
                                       B({0xF2, 5, 0, 0xFF, 0xFF, 0x0F, 0x63, 0x2D, 0x5E, 0xC7, 0x6B, 0x06, 0}) +
                                       CR},  // 10^20 + 2^64 - 1
      {"a=0x1F", V("A") + EQ + B({0xBB, 0xF2, 1, 0, 0x1F, 0}) + CR},
      {"a=0X00aBc12345", V("A") + EQ + B({0xBB, 0xF2, 2, 0, 0x45, 0x23, 0xC1, 0xAB}) + CR},
      {"a=0x0+0x", V("A") + EQ + B({0xBB, 0xF2, 0, 0, 0xDD, 0xBB, 0xF2, 0, 0}) + CR},
      {"a=0xg", V("A") + EQ + B({0xBB, 0xF2, 0, 0}) + V("G") + CR},
      {"a=3#i+2 #I+1.5#i", V("A") + EQ + w(3) + B({0x9E, 0xDD}) + w(2) + B({0x9E, 0xDD}) + w(1) + S(".") +
                                w(15) + B({0x9E}) + CR},
      // Strings and comments.
      {"print \"a:b\":1", B({0x99}) + S("\"a:b\"") + B({0xC0}) + w(1) + CR},
      {"print \"abc", B({0x99}) + S("\"abc\"") + CR},
      {"print \"", B({0x99}) + S("\"\"") + CR},
      {std::string("print \"a\0b\"", 11), B({0x99}) + S("\"a b\"") + CR},
      {"rem hello: x", B({0x98}) + C0 + S(" hello: x") + CR},
      {std::string("print 1 ' c\0\"", 13), B({0x99}) + w(1) + B({0x98}) + C0 + S(" c \"") + CR},
      // Cache fields.
      {"if a then 100 else 200", B({0x8D}) + C0 + V("A") + B({0x8E}) + w(100) + B({0x8F}) + C0 + w(200) + CR},
      {"if a then*x else *y", B({0x8D}) + C0 + V("A") + B({0x8E}) + lbl("X") + B({0x8F}) + C0 + lbl("Y") + CR},
      {"elseif a:elsif b", B({0xAF}) + C0 + B({0xB0}) + C0 + V("A") + B({0xC0, 0xAF}) + C0 + B({0xB0}) + C0 +
                               V("B") + CR},
      {"while a:wend:repeat:until b", B({0x90}) + C0 + V("A") + B({0xC0, 0x91}) + C0 + B({0xC0, 0x92}) + C0 +
                                          B({0xC0, 0x93}) + C0 + V("B") + CR},
      {"loop:jump:endloop", B({0xB8}) + C0 + B({0xC0, 0xB6}) + C0 + B({0xC0, 0xB9}) + C0 + CR},
      {"if a and{b}or{c}", B({0x8D}) + C0 + V("A") + B({0x80, 0xE7}) + C0 + V("B") + S("}") + B({0x80, 0xE8}) +
                               C0 + V("C") + S("}") + CR},
      {"if a or {b}", B({0x8D}) + C0 + V("A") + B({0xBE}) + S("{") + V("B") + S("}") + CR},  // table order
      // Line references and labels.
      {"goto 65535:gosub *abc:restore", B({0x87}) + w(65535) + B({0xC0, 0x88}) + lbl("Abc") + B({0x9D}) + CR},
      {"goto\t*:goto x", B({0x87}) + lbl("_") + B({0x87}) + V("X") + CR},
      {"goto *abc:print 1", B({0x87}) + lbl("Abc") + B({0x99}) + w(1) + CR},  // ':' ends the label
      {"list 10-20", B({0x80, 0x80}) + w(10) + B({0xDE}) + w(20) + CR},
      {"llist 1:edit 2:xref 3:lxref 4:vchg 5", B({0x80, 0x81}) + w(1) + B({0xC0, 0x80, 0x97}) + w(2) +
                                                   B({0xC0, 0x80, 0xA2}) + w(3) + B({0xC0, 0x80, 0xA3}) + w(4) +
                                                   B({0xC0, 0x80, 0x8F}) + w(5) + CR},
      {"run 10", B({0x80, 0x82, 0xF1, 10, 0}) + CR},  // an ordinary number, not a line reference
      {"goto *abcdefghijklmnopqrstuvwxyz", B({0x87}) + lbl("Abcdefghijklmnopqrstuvw") + CR},
      {"goto *abcdefghijklmnopqrstuv\x82\xA0", B({0x87}) + lbl("Abcdefghijklmnopqrstuv") + CR},
      {"&*lbl:& x", S("&") + lbl("Lbl") + S("&") + V("X") + CR},
      {"&fn*f", S("&") + B({0xB3}) + lbl("F") + CR},
      // fn and the period that stands for it.
      {".sq(2)", B({0xB3}) + lbl("Sq") + S("(") + w(2) + S(")") + CR},
      {"fnsq(2)", B({0xB3}) + lbl("Sq") + S("(") + w(2) + S(")") + CR},
      {"fn*sq", B({0xB3}) + lbl("Sq") + CR},
      {"fn=1", B({0xB3}) + EQ + w(1) + CR},
      {"fn sq", B({0xB3}) + lbl("_") + V("Sq") + CR},
      {". 5", B({0xB3}) + lbl("_") + w(5) + CR},
      {"def fnf(x)=x", B({0xB2, 0x96, 0xB3}) + lbl("F") + S("(") + V("X") + S(")") + EQ + V("X") + CR},
  };
}

TEST(Tokenize, TokenBytes) {
  for (const Case& c : cases()) {
    // Names the source line in a failure, as the byte vectors alone do not show which case went
    // wrong.
    SCOPED_TRACE(c.line);
    EXPECT_EQ(tt::tokens(c.line), c.expect);
  }
}

TEST(Tokenize, ResultAndDirectModeFlag) {
  tt::set_input("120 print");
  // Starts with the opposite value, so the check below proves that a numbered line clears the
  // flag.
  tv::g_direct_mode = true;
  tv::text::Tokenized t = tv::text::tokenize();
  EXPECT_TRUE(t.numbered);
  EXPECT_EQ(t.line_number, 120);
  EXPECT_EQ(t.length, 7);  // zero word, number, indentation, print, carriage return
  EXPECT_FALSE(tv::g_direct_mode);
  // The zero word takes the place a stored record has for its link, in front of the line number.
  EXPECT_EQ(tv::ds16(tv::kLineTokBuf), 0);

  tt::set_input("  print");
  t = tv::text::tokenize();
  EXPECT_FALSE(t.numbered);
  // Without number and indentation only the zero word, print and the carriage return remain.
  EXPECT_EQ(t.length, 4);
  EXPECT_TRUE(tv::g_direct_mode);
}

// Zero and values above 65535 are refused both at the start of a line and where goto, gosub, then,
// else or list takes a line number. The 20-digit number checks that a large value does not wrap
// round into the valid range, and 0x1F at the start of a line is no hexadecimal line number.
TEST(Tokenize, BadLineNumbers) {
  const int bad = int(tv::Err::BadLineNumber);
  for (const char* line : {"0 print", "65536 print", "99999999999999999999 print", "0x1F", "goto 0",
                           "10 goto 65536", "gosub 0", "if a then 0", "if a then 1 else 0", "list 0"}) {
    SCOPED_TRACE(line);
    // Set again for each line. Since 10 goto 65536 has a good number of its own and fails only
    // later, the flag may not change before the whole line has been accepted.
    tv::g_direct_mode = true;
    EXPECT_EQ(tt::error_of([&] { tt::tokens(line); }), bad);
    EXPECT_TRUE(tv::g_direct_mode);  // a failed line leaves the flag alone
  }
}

// The longest line the editor can give, made of the punctuation that grows
// most, does not fit the token space and is refused; a long line of numbers
// that runs well past the line token buffer itself is fine.
TEST(Tokenize, TokenSpaceLimit) {
  // A period with no name after it turns into 0xB3 and a label token for _, six bytes from one
  // character. The text stays below kInputMax, so that with the carriage return from set_input it
  // is at most kInputMax long.
  std::string worst;
  while (worst.size() + 2 <= tv::kInputMax - 1) worst += ".,";
  EXPECT_EQ(tt::error_of([&] { tt::tokens(worst); }), int(tv::Err::LineTooLong));

  std::string data = "data ";
  while (data.size() + 2 <= tv::kInputMax - 1) data += "1,";
  Bytes b = tt::tokens(data);
  EXPECT_GT(b.size(), size_t(tv::kEntryBytes));
  EXPECT_EQ(b.back(), 0x0D);
  // One byte for data, then 4 for each pair of characters, 3 for the number and 1 for the comma,
  // and the carriage return. The 5 taken off is the length of the word data and its blank.
  EXPECT_EQ(b.size(), 1 + 4 * ((data.size() - 5) / 2) + 1);
}

// Every keyword's first written form, tokenized, gives its own code back:
// no earlier entry takes the text, and the form is accepted before a space.
TEST(Keywords, FirstFormsRoundTrip) {
  using tv::text::Table;
  int seen = 0;
  for (Table t : {Table::A, Table::B, Table::C, Table::D}) {
    // Asks for all 256 codes, as the codes in use have gaps; keyword_text gives null for those.
    for (int code = 0; code < 256; ++code) {
      const char* k = tv::text::keyword_text(t, uint8_t(code));
      if (!k) continue;
      ++seen;
      SCOPED_TRACE(k);
      // The nop in front is the single byte 0xAB, so the keyword's own token begins at b[1].
      Bytes b = tt::tokens(std::string("nop ") + k + " ");
      // Two code bytes, or one and the carriage return, must follow nop before b[2] may be read.
      ASSERT_GE(b.size(), 3u);
      EXPECT_EQ(b[0], 0xAB);
      // Codes of tables C and D need a prefix byte, 0x80 or 0xB2, because the same code can stand
      // for another keyword in a different table.
      if (t == Table::C || t == Table::D) {
        EXPECT_EQ(b[1], t == Table::C ? 0x80 : 0xB2);
        EXPECT_EQ(b[2], code);
      } else {
        EXPECT_EQ(b[1], code);
      }
    }
  }
  // Codes without text are skipped silently above, so only this total of 289 shows that an entry
  // has gone missing.
  EXPECT_EQ(seen, 64 + 18 + 128 + 79);  // distinct codes per table
}

// The later written forms of a code give the same code as its first form.
TEST(Keywords, AlternativeSpellings) {
  struct Alt {
    const char* text;
    int prefix;  // 0 for the one-byte tables
    int code;
  };
  // The last three entries repeat spellings in mixed or upper case, which must give the same
  // codes.
  const Alt alts[] = {
      {"go to", 0, 0x87},   {"go sub", 0, 0x88},  {"end if", 0, 0x97},    {"'", 0, 0x98},
      {"?", 0, 0x99},       {"l?", 0, 0x9A},      {"elsif", 0, 0xAF},     {"end loop", 0, 0xB9},
      {"=>", 0, 0xD3},      {"=<", 0, 0xD5},      {"><", 0, 0xD6},        {"files", 0x80, 0x88},
      {"date$", 0x80, 0x99}, {"time$", 0x80, 0x9A}, {"lfiles", 0x80, 0xA5}, {"comb(", 0x80, 0xB8},
      {"right$(", 0x80, 0xBA}, {"mid$(", 0x80, 0xBB}, {"left$(", 0x80, 0xBC}, {"sqr(", 0x80, 0xC5},
      {"isqr(", 0x80, 0xC6}, {"pai", 0x80, 0xCD},   {"mob(", 0x80, 0xCF},   {"chr$(", 0x80, 0xD3},
      {"spc$(", 0x80, 0xE3}, {"or{", 0x80, 0xE8},   {"and{", 0x80, 0xE7},   {"factorial(", 0x80, 0xE9},
      {"atn(", 0x80, 0xEB},  {"inkey$", 0x80, 0xF6}, {"str$(", 0x80, 0xFC},  {"g?", 0xB2, 0x87},
      {"hex$(", 0xB2, 0xC8}, {"GoTo", 0, 0x87},     {"DATE$", 0x80, 0x99},  {"Hex$(", 0xB2, 0xC8},
  };
  for (const Alt& a : alts) {
    SCOPED_TRACE(a.text);
    Bytes b = tt::tokens(std::string("nop ") + a.text + " ");
    Bytes want = a.prefix ? B({0xAB, a.prefix, a.code}) : B({0xAB, a.code});
    // Stops the test if the result is too short, since the range taken below would run past its
    // end.
    ASSERT_GE(b.size(), want.size());
    // Only the first bytes are compared, because some tokens carry more: elsif and end loop have
    // cache fields, and the apostrophe also takes the following blank as comment text.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + long(want.size())), want);
  }
}

// Where a code has several spellings, the first one is returned: print rather than ?, and date
// rather than date$. Code 0xE7 is mod, @ or and{ depending on the table, so a code means nothing
// without its table.
TEST(Keywords, FirstWrittenForm) {
  using tv::text::Table;
  using tv::text::keyword_text;
  EXPECT_STREQ(keyword_text(Table::A, 0x87), "goto");
  EXPECT_STREQ(keyword_text(Table::A, 0x99), "print");
  EXPECT_STREQ(keyword_text(Table::A, 0x98), "rem");
  EXPECT_STREQ(keyword_text(Table::A, 0xE7), "mod");
  EXPECT_STREQ(keyword_text(Table::B, 0xE7), "@");
  EXPECT_STREQ(keyword_text(Table::B, 0xD3), ">=");
  EXPECT_STREQ(keyword_text(Table::C, 0x99), "date");
  EXPECT_STREQ(keyword_text(Table::C, 0xE7), "and{");
  EXPECT_STREQ(keyword_text(Table::C, 0xCD), "#pi");
  EXPECT_STREQ(keyword_text(Table::D, 0x87), "gprint");
  // 0xB0 and 0xB2 do occur in tokenized text, the one inside the elseif token and the other as the
  // prefix of table D, but neither is a keyword of table A.
  EXPECT_EQ(keyword_text(Table::A, 0xB0), nullptr);
  EXPECT_EQ(keyword_text(Table::A, 0xB2), nullptr);
  EXPECT_EQ(keyword_text(Table::D, 0xA0), nullptr);
  EXPECT_EQ(keyword_text(Table::B, 0x41), nullptr);
}

}  // namespace
