// The listing form of lines: the spacing rules, and lines that list and
// tokenize back to the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/arith.h"
#include "host/host.h"
#include "programs_util.h"

namespace {

using tt::Bytes;

// Lines typed in as BASIC source are tokenized, stored as program records and turned back into
// text, to pin down what the detokenizer writes. Most tests run the same path: enter a line in
// code page 932, read the records back with the program walk, list one from machine memory. The
// result is compared with expected text, or entered again and compared byte for byte. The tests
// share that memory and the global school setting, so the fixture starts each one with a new
// program and school mode off.
class Listing : public testing::Test {
 protected:
  void SetUp() override {
    tv::text::new_program();
    tv::arith::g_set.school = false;
  }
  // The setting is global and outlives the fixture, so a test that turns it on would otherwise
  // change the listings of tests in other suites.
  void TearDown() override { tv::arith::g_set.school = false; }
};

// In the expected listings the number is right-aligned in five columns and three spaces follow,
// whatever gap was typed: 10 gets three leading spaces and 130 gets two.
struct Case {
  const char* typed;   // a numbered line as typed (UTF-8)
  const char* listed;  // its listing (UTF-8)
};

// Every spacing rule of the listing form.
const Case kCases[] = {
    {"10 print 1", "   10   print 1"},
    {"130 :print 2", "  130   :print 2"},
    {"50 *start: print 1", "   50   *Start:print 1"},
    {"50 *start", "   50   *Start"},
    {"10      x=1", "   10      X=1"},
    {"10\tx=1", "   10   X=1"},
    {"20 a = 3.05 : b = .5", "   20   A=3.05:B=0.5"},
    {"20 x = 1.000001 + 7.", "   20   X=1.000001+7."},
    {"30 print +\"x\"", "   30   print+\"x\""},
    {"30 print -1;a,b", "   30   print -1;A,B"},
    {"30 lprint +\"x\" + y", "   30   lprint+\"x\"+Y"},
    {"30 print + 1", "   30   print +1"},
    {"40 c = a mod b", "   40   C=A@B"},
    {"40 c = a @ b // d \\ e ^ f", "   40   C=A@B//D\\E^F"},
    {"40 if a >= b and c <> d or e =< f then 1", "   40   if A>=B and C<>D or E<=F then 1"},
    {"45 a = date$ : b$ = time", "   45   A=date:B$=time"},
    {"50 if a then 100 else 200", "   50   if A then 100 else 200"},
    {"50 if not a then x=1 elseif b then x=2 else x=3 endif",
     "   50   if not A then X=1 elseif B then X=2 else X=3 endif"},
    {"60 locate ,1:screen ,2:locate 1,2", "   60   locate ,1:screen ,2:locate 1,2"},
    {"60 console ,5:console 1,5", "   60   console ,5:console 1,5"},
    {"60 glocate ,3:gcolor ,1:gcolor 2", "   60   glocate ,3:gcolor ,1:gcolor 2"},
    {"60 defseg = 4096 : poke 0, 1", "   60   defseg=4096:poke 0,1"},
    {"70 for i = 1 to 10 step 2 : next i", "   70   for I=1 to 10 step 2:next I"},
    {"80 x = a(1) + b%(2) + c#(3) + d% + e#", "   80   X=A(1)+B%(2)+C#(3)+D%+E#"},
    {"80 erase a(), b%() : swap c#(), d()", "   80   erase A(),B%():swap C#(),D()"},
    {"80 print a (1)", "   80   print A (1)"},
    {"85 x = 0x1F + 0x0 + 0XABCDEF0123", "   85   X=0x1f+0x0+0xabcdef0123"},
    {"85 x = 12345678901234567890123 + 65535 + 65536 + 0", "   85   X=12345678901234567890123+65535+65536+0"},
    {"85 z = 3#i + 2.5 #i + #i", "   85   Z=3#i+2.5#i+#i"},
    {"85 x = res : y = 1..5", "   85   X=res:Y=1..5"},
    {"90 rem hello world", "   90   ' hello world"},
    {"90 x=1 'comment", "   90   X=1 'comment"},
    {"90 x=1:rem c", "   90   X=1:' c"},
    {"90 'x", "   90   'x"},
    {"95 goto *start : gosub *start", "   95   goto *Start::gosub *Start"},
    {"95 goto 100:gosub 200:restore 300:restore *d", "   95   goto 100:gosub 200:restore 300:restore *D"},
    {"95 on error goto 100", "   95   on error goto 100"},
    {"100 def fnf(x) = x * 2", "  100   def fnF(X)=X*2"},
    {"100 y = fnsq(2) + .sq(3) + fn*g", "  100   Y=fnSq(2)+fnSq(3)+fnG"},
    {"100 x = eval(\"1\") + eval(a$)", "  100   X=eval(\"1\")+ eval(A$)"},
    {"100 return", "  100   return"},
    {"110 while a : wend : repeat : until b", "  110   while A:wend:repeat:until B"},
    {"110 loop : endloop : jump", "  110   loop:endloop:jump"},
    {"110 ** : x=1", "  110   **:X=1"},
    {"120 x = and{a, b} + or{c, d}", "  120   X=and{A,B}+or{C,D}"},
    {"120 x = rnd + irnd + #pi + #e + sqrt(2) + modpow(3, 4, 5)", "  120   X=rnd+irnd+#pi+#e+sqrt(2)+modpow(3,4,5)"},
    {"120 x = peek(0) + posx + #up + bitreverse(1)", "  120   X=peek(0)+posx+#up+bitreverse(1)"},
    {"130 key 1, \"x  y\" : input a : strinput b$", "  130   key 1,\"x  y\":input A:strinput B$"},
    {"130 line (0,0)-(10,10) : pset (1,1) : view", "  130   line (0,0)-(10,10):pset (1,1):view"},
    {"130 local a, b : dim c(3) : clr : nop", "  130   local A,B:dim C(3):clr:nop"},
    {"140 print \"漢字\" ; 漢 = 1", "  140   print \"漢字\";漢=1"},
    {"140 x = _x + _", "  140   X=_X+_X"},
    {"150 list 10-20 : edit 30 : vchg a to b", "  150   list 10-20:edit 30:vchg A to B"},
    {"150 run : save \"a\" : load \"b\" : dir \"*.tq\"", "  150   run:save \"a\":load \"b\":dir \"*.tq\""},
    {"160 print \"open", "  160   print \"open\""},
    {"160 x=(not a)", "  160   X=( not A)"},
    {"160 x=b** (c)", "  160   X=B ** (C)"},
    {"170 x = 3:", "  170   X=3:"},
};

TEST_F(Listing, SpacingRules) {
  for (const Case& c : kCases) {
    // Line numbers repeat and go down within the table. Without a new program, entry 0 could be a
    // lower-numbered line left by an earlier case.
    tv::text::new_program();
    tt::enter(tv::host::utf8_to_cp932(c.typed));
    EXPECT_EQ(tv::host::cp932_to_utf8(tt::listing_of(tt::program()[0].rec)), c.listed) << c.typed;
  }
}

// Tokenizing a listing gives the bytes of the line it came from.
TEST_F(Listing, ListingsTokenizeBackToTheSameBytes) {
  std::vector<std::string> lines;
  for (const Case& c : kCases) lines.push_back(c.typed);
  // The lines added from here have no expected listing; they are checked only by the round trip.
  lines.push_back("200 if a then print \"x\": goto 10 else gosub *sub : endif");
  lines.push_back("200 for x% = -1 to 100 step -3 : print x%; : next");
  lines.push_back("200 a(1, 2) = b#(3) * .000001 - 1.5 / 2");
  lines.push_back("200 print using(\"###\"); x");
  lines.push_back("200 block a() : ema(1) = 2");
  lines.push_back("200 *名前: print 名前$");
  lines.push_back("200 \t\t  print 1");
  for (const std::string& typed : lines) {
    tv::text::new_program();
    tt::enter(tv::host::utf8_to_cp932(typed));
    // The body is copied out of machine memory, so it survives the new program below. The record
    // address does not, which is why the listing is taken first.
    tt::Line stored = tt::program()[0];
    std::string listed = tt::listing_of(stored.rec);
    tv::text::new_program();
    // The listing is already in code page 932, so it is entered without conversion.
    tt::enter(listed);
    ASSERT_EQ(tt::program().size(), 1u) << typed;
    tt::Line again = tt::program()[0];
    // Equality covers the line number and the body, including the indentation byte, but not the
    // record address.
    EXPECT_EQ(again, stored) << typed << " listed as " << tv::host::cp932_to_utf8(listed);
  }
}

TEST_F(Listing, SchoolModeWritesMod) {
  tv::arith::g_set.school = true;
  tt::enter("40 c = a mod b @ 2");
  tt::Line stored = tt::program()[0];
  std::string listed = tt::listing_of(stored.rec);
  // With school mode off the same operator lists as @; here both typed spellings come out as mod.
  EXPECT_EQ(listed, "   40   C=A mod B mod 2");
  tv::text::new_program();
  tt::enter(listed);
  // The second entry has mod where @ was typed, so equal bytes also show that both spellings give
  // the same token.
  EXPECT_EQ(tt::program()[0], stored);
}

// Resolved references list as the numbers of their lines.
TEST_F(Listing, ResolvedReferenceListsItsLine) {
  tt::enter("10 goto 20");
  tt::enter("20 print");
  ASSERT_EQ(tv::text::resolve_line_references(), tv::text::kNoError);
  std::vector<tt::Line> p = tt::program();
  // Byte 0 is the indentation and byte 1 the goto token, so byte 2 is the reference's kind: 0xF4
  // when resolved, 0xF1 when not.
  EXPECT_EQ(p[0].body[2], 0xF4);
  EXPECT_EQ(tt::listing_of(p[0].rec), "   10   goto 20");
  tv::text::unresolve_references();
  // The program is read again because p holds copies made before the references were changed back.
  EXPECT_EQ(tt::program()[0].body[2], 0xF1);
}

// A bound program lists the names its tokens stood for.
TEST_F(Listing, BoundVariablesListByName) {
  tt::capture_console();
  tv::arith::init_variables();
  tt::enter(tv::host::utf8_to_cp932("10 abc = aBc + x% + y#(1) + 漢字"));
  tt::set_input("rem");
  tv::text::tokenize();
  // The word is stored low byte first, giving a carriage return and then a zero, so binding finds
  // an empty direct line.
  tv::ds16(tv::kDirectText, 0x0D);
  tv::arith::bind_program_and_line();
  // The listing should read the same bound or unbound, so this flag and the byte check below are
  // what show that bound names were listed.
  ASSERT_TRUE(tv::text::g_prog.vars_bound);
  std::vector<tt::Line> p = tt::program();
  // Indentation, token and length come before the name at byte 3. A letter there would be at least
  // 0x41, so a value below 0x20 means it was overwritten.
  EXPECT_LT(p[0].body[3], 0x20);  // the first name byte now holds the entry
  EXPECT_EQ(tv::host::cp932_to_utf8(tt::listing_of(p[0].rec)), "   10   Abc=ABc+X%+Y#(1)+漢字");
  tv::arith::init_variables();
}

// A record cut short lists what it holds and never reads past its limit.
TEST_F(Listing, TruncatedRecordStopsAtTheLimit) {
  tt::enter("10 print \"abc\", 123456789012345678901234567890");
  uint16_t rec = tt::program()[0].rec;
  uint16_t link = tv::ds16(rec);
  std::string full = tt::listing_of(rec);
  // Link, number and indentation fill the first five bytes, so the cuts start at the first token
  // byte. Some fall inside the string or the 30-digit number.
  for (uint16_t limit = uint16_t(rec + 5); limit < link; ++limit) {
    std::string cut = tt::listing_of(rec, limit);
    EXPECT_LE(cut.size(), full.size());
    // Each cut listing must be a prefix of the full one, so a token cut in half may not add text
    // of its own.
    EXPECT_EQ(full.compare(0, cut.size(), cut), 0) << cut;
  }
}

TEST_F(Listing, ColumnsCountFillersOfDoubleByteCharacters) {
  // 79 single-byte columns, then a double-byte character that moves whole
  // to the next row: a filler takes the last column.
  std::string line = "10 '" + std::string(70, 'x') + tv::host::utf8_to_cp932("漢");
  tt::enter(line);
  uint16_t rec = tt::program()[0].rec;
  EXPECT_EQ(tt::listing_of(rec).size(), 5u + 3 + 1 + 70 + 2);
  tt::capture_console();
  // The listing has 81 bytes but takes 82 columns: 79 single ones, the filler in column 80, and
  // two on the next row.
  EXPECT_EQ(tv::text::listing_columns(rec), 79u + 1 + 2);
}

}  // namespace
