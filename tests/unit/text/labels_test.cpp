// The label table, and undoing the rewrites execution makes in the text.
#include <gtest/gtest.h>

#include <string>

#include "text_util.h"

namespace {

using tt::Bytes;
using tv::text::g_prog;

// Enters lines through tt::enter, then checks the addresses, line numbers and errors that label
// lookups give, and that text patched the way a run patches it goes back to its stored bytes.
// SetUp clears the program first because g_prog and the memory behind ds8 outlive a single test.
// Expected addresses count from a record's start: link word, line number and indentation byte take
// 5 bytes, so tokens begin at rec + 5. The Rewrites tests patch that memory directly, and flags in
// g_prog tell unresolve_text what there is to undo.
class Labels : public testing::Test {
 protected:
  void SetUp() override { tv::text::new_program(); }
};

constexpr uint16_t kName = tv::kWork2;  // where a wanted name is put

uint16_t find(const std::string& name) {
  for (size_t i = 0; i < name.size(); ++i) tv::ds8(uint16_t(kName + i), uint8_t(name[i]));
  return tv::text::find_label(kName, uint8_t(name.size()));
}
uint16_t find_line_of(const std::string& name) {
  for (size_t i = 0; i < name.size(); ++i) tv::ds8(uint16_t(kName + i), uint8_t(name[i]));
  return tv::text::find_label_line(kName, uint8_t(name.size()));
}
int build_error() {
  return tt::error_of([] { tv::text::build_label_table(); });
}

// A target is the first byte after the whole label token. For fn*sq that is 5 header bytes, 1 for
// fn and 6 for 0xF5, the length, two letters and the cache field. A def fn has 3 bytes in front of
// its label, and a bare star is stored under the name _.
TEST_F(Labels, TargetsFollowTheLabelToken) {
  tt::enter("10 *abc: print 1");
  tt::enter("20 fn*sq(x)");
  tt::enter("30 def fnf(x)=x");
  tt::enter("40 *");
  tt::enter("50 x=1:fn*g");  // not at the start of its line: no definition
  tv::text::build_label_table();
  EXPECT_TRUE(g_prog.labels_valid);
  std::vector<tt::Line> p = tt::program();
  EXPECT_EQ(find("ABC"), p[0].rec + 5 + 7);  // 0xF5, length, "Abc", cache field
  EXPECT_EQ(find("aBc"), p[0].rec + 5 + 7);
  EXPECT_EQ(find("sq"), p[1].rec + 5 + 1 + 6);
  EXPECT_EQ(find("F"), p[2].rec + 5 + 3 + 5);
  EXPECT_EQ(find("_"), p[3].rec + 5 + 5);
  EXPECT_EQ(tt::error_of([] { find("G"); }), int(tv::Err::NoSuchLine));
  // Only whole names match: neither a beginning of Abc nor a longer name finds it.
  EXPECT_EQ(tt::error_of([] { find("Ab"); }), int(tv::Err::NoSuchLine));
  EXPECT_EQ(tt::error_of([] { find("Abcd"); }), int(tv::Err::NoSuchLine));
}

TEST_F(Labels, LookupBuildsAnInvalidTable) {
  tt::enter("10 *abc");
  EXPECT_FALSE(g_prog.labels_valid);
  EXPECT_EQ(find("abc"), tt::program()[0].rec + 12);
  EXPECT_TRUE(g_prog.labels_valid);
}

TEST_F(Labels, DuplicatesIgnoreAsciiCase) {
  tt::enter("10 *ab");
  tt::enter("20 *abc");
  tt::enter("30 *abcd");
  EXPECT_EQ(build_error(), 0);
  tt::enter("40 *ABC");
  EXPECT_EQ(build_error(), int(tv::Err::LabelTwice));
  EXPECT_FALSE(g_prog.labels_valid);
  EXPECT_EQ(tt::error_of([] { tv::text::make_labels_valid(); }), int(tv::Err::LabelTwice));
  // Function names share the table with labels, so fnabc clashes with *abc too.
  tt::enter("40 def fnabc(x)=1");
  EXPECT_EQ(build_error(), int(tv::Err::LabelTwice));
  tt::enter("40");
  EXPECT_EQ(build_error(), 0);
}

// Double-byte characters compare byte for byte: trail bytes that happen to
// be ASCII letters are not folded.
TEST_F(Labels, DoubleByteNames) {
  tt::enter("10 *\x83\x41");
  tt::enter("20 *\x83\x61");
  EXPECT_EQ(build_error(), 0);
  std::vector<tt::Line> p = tt::program();
  EXPECT_EQ(find("\x83\x41"), p[0].rec + 5 + 6);
  EXPECT_EQ(find("\x83\x61"), p[1].rec + 5 + 6);
  tt::enter("30 *\x83\x61");
  EXPECT_EQ(build_error(), int(tv::Err::LabelTwice));
}

TEST_F(Labels, AtMostOneHundred) {
  for (int i = 1; i <= 100; ++i) tt::enter(std::to_string(i) + " *l" + std::to_string(i));
  EXPECT_EQ(build_error(), 0);
  EXPECT_EQ(find("L100"), tt::program()[99].rec + 5 + 8);
  EXPECT_EQ(find("l7"), tt::program()[6].rec + 5 + 6);
  tt::enter("101 *l101");
  EXPECT_EQ(build_error(), int(tv::Err::TooManyLabels));
  tt::enter("101 *l1");  // a duplicate is reported before the count
  EXPECT_EQ(build_error(), int(tv::Err::LabelTwice));
}

// append_label_entry adds a name that no line defines, with a target of the caller's choice. The
// 99 labels leave room for exactly one, and find_label_entry gives 0 while the name is absent.
TEST_F(Labels, AppendedEntries) {
  for (int i = 1; i <= 99; ++i) tt::enter(std::to_string(i) + " *l" + std::to_string(i));
  const std::string name = "Formal";
  for (size_t i = 0; i < name.size(); ++i) tv::ds8(uint16_t(kName + i), uint8_t(name[i]));
  EXPECT_EQ(tv::text::find_label_entry(kName, 6), 0u);
  uint32_t e = tv::text::append_label_entry(kName, 6, 0x1234);
  EXPECT_EQ(tv::text::find_label_entry(kName, 6), e);
  EXPECT_EQ(find("formal"), 0x1234);
  EXPECT_EQ(find("l50"), tt::program()[49].rec + 5 + 7);
  // The table now holds 100 entries, so the limit is what this call reports, although the name is
  // there already.
  EXPECT_EQ(tt::error_of([&] { tv::text::append_label_entry(kName, 6, 1); }), int(tv::Err::TooManyLabels));
}

TEST_F(Labels, LineOfALabel) {
  tt::enter("10 print");
  tt::enter("20 *abc: print 1");
  tt::enter("30 fn*sq(x)");
  tt::enter("40 goto *zz");
  EXPECT_EQ(find_line_of("ABC"), 20);
  EXPECT_EQ(find_line_of("sq"), 30);
  EXPECT_EQ(tt::error_of([] { find_line_of("zz"); }), int(tv::Err::NoSuchLine));
  EXPECT_EQ(tt::error_of([] { find_line_of("ab"); }), int(tv::Err::NoSuchLine));
}

// ---------------------------------------------------------------------------

class Rewrites : public Labels {};

// Makes the first 0xF1 line reference of the line at rec point at its
// target, as execution does.
void resolve_goto(uint16_t rec, uint16_t target_rec) {
  // The walk does not stop at the carriage return, so the line must still hold an 0xF1. Plain
  // numbers use that byte as well, so none may stand before the wanted reference.
  uint16_t p = uint16_t(rec + 5);
  while (tv::ds8(p) != 0xF1) p = tv::text::skip_token(tv::ds8(p), uint16_t(p + 1));
  // 0xF4 is three bytes long like 0xF1, so nothing moves, and a further call steps over this one
  // to the next reference in the line.
  tv::ds8(p, 0xF4);
  tv::ds16(uint16_t(p + 1), uint16_t(target_rec + 5));
  g_prog.refs_resolved = true;
}

TEST_F(Rewrites, LineReferencesAndLabelsGoBack) {
  tt::enter("10 goto 30:gosub *x:if a then 20 else 30");
  tt::enter("20 *x: print 1");
  tt::enter("30 end");
  std::vector<tt::Line> plain = tt::program();
  uint16_t rec = plain[0].rec;
  resolve_goto(rec, plain[2].rec);
  resolve_goto(rec, plain[1].rec);
  resolve_goto(rec, plain[2].rec);
  uint16_t lbl = uint16_t(rec + 5 + 4 + 2);  // after goto and its reference, the colon, gosub
  ASSERT_EQ(tv::ds8(lbl), 0xF5);
  tv::ds8(lbl, 0xF6);
  tv::ds16(uint16_t(lbl + 3), 0x4321);
  ASSERT_NE(tt::program(), plain);
  tv::text::unresolve_text();
  EXPECT_EQ(tt::program(), plain);
  EXPECT_FALSE(g_prog.refs_resolved);
}

TEST_F(Rewrites, NothingIsUndoneWithoutItsFlag) {
  tt::enter("10 goto 20");
  tt::enter("20 end");
  std::vector<tt::Line> plain = tt::program();
  resolve_goto(plain[0].rec, plain[1].rec);
  // With the flag taken back, unresolve_text must leave the text alone; unresolve_references below
  // restores it whatever the flag says.
  g_prog.refs_resolved = false;
  std::vector<tt::Line> resolved = tt::program();
  tv::text::unresolve_text();
  EXPECT_EQ(tt::program(), resolved);
  tv::text::unresolve_references();
  EXPECT_EQ(tt::program(), plain);
}

// After a run resolved a goto, a line inserted in front of its target moves
// the target; the stored goto still names line 30.
TEST_F(Rewrites, InsertingInFrontOfAResolvedTarget) {
  tt::enter("10 goto 30");
  tt::enter("30 print 3");
  std::vector<tt::Line> p = tt::program();
  resolve_goto(p[0].rec, p[1].rec);
  tt::enter("20 print 2");
  EXPECT_FALSE(g_prog.refs_resolved);
  p = tt::program();
  EXPECT_EQ(p[0].body, (Bytes{3, 0x87, 0xF1, 30, 0, 0x0D}));
  EXPECT_EQ(tv::text::find_line(30).rec, p[2].rec);
}

// Fills every cache field of the line at rec with a marker.
void fill_caches(uint16_t rec) {
  uint16_t p = uint16_t(rec + 5);
  for (uint8_t t; (t = tv::ds8(p)) != 0x0D;) {
    // The offsets follow the token layout. 0xAF is followed by its field, an 0xB0 and a second
    // field, hence 1 and 4; 0x80 has a second code byte before the field, hence 2, and only its
    // codes 0xE7 and 0xE8 are filled here.
    switch (t) {
      case 0x8D: case 0x8F: case 0x90: case 0x91: case 0x92: case 0x93: case 0xB6: case 0xB8: case 0xB9:
        tv::ds16(uint16_t(p + 1), 0x5A5A);
        break;
      case 0xAF:
        tv::ds16(uint16_t(p + 1), 0x5A5A);
        tv::ds16(uint16_t(p + 4), 0x5A5A);
        break;
      case 0x80:
        if (tv::ds8(uint16_t(p + 1)) == 0xE7 || tv::ds8(uint16_t(p + 1)) == 0xE8) tv::ds16(uint16_t(p + 2), 0x5A5A);
        break;
      case 0x98:  // last: its filled field would be followed by the scan
        // The link word is the address of the next record, so one less is this line's own carriage
        // return.
        tv::ds16(uint16_t(p + 1), uint16_t(tv::ds16(rec) - 1));
        return;
    }
    p = tv::text::skip_token(t, uint16_t(p + 1));
  }
}

TEST_F(Rewrites, CachesAreCleared) {
  tt::enter("10 if a then 1 else 2:elseif b:while c:wend:repeat:until d");
  tt::enter("20 jump:loop:endloop:x=y and{1} or{2}:rem if a then");
  tt::enter("30 ' comment");
  tt::enter("40 print \"if\":x=1");
  std::vector<tt::Line> plain = tt::program();
  for (const tt::Line& l : plain) fill_caches(l.rec);
  ASSERT_NE(tt::program(), plain);
  g_prog.caches_filled = true;
  tv::text::unresolve_text();
  EXPECT_EQ(tt::program(), plain);
  EXPECT_FALSE(g_prog.caches_filled);
}

}  // namespace
