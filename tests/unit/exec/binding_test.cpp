// Binding of variable names in the token text: the bytes a bound token
// holds, the table entries it creates, and unbinding back to the exact text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/vars.h"
#include "core/error.h"
#include "startup/startup.h"
#include "text/text.h"
#include "text/text_util.h"

namespace {

using tt::Bytes;
using namespace tv::arith;

class Binding : public testing::Test {
 protected:
  void SetUp() override {
    tv::text::new_program();
    default_settings();
    tv::ds8(tv::kDirectText, 0x0D);
    init_variables();
  }
};

// Types a direct line into the direct-mode buffer as the command loop does.
void direct(const std::string& line) {
  Bytes t = tt::tokens(line);
  for (size_t i = 0; i < t.size(); ++i) tv::ds8(uint16_t(tv::kDirectText + i), t[i]);
  tv::ds16(uint16_t(tv::kDirectText + t.size()), 0);
}

Bytes direct_bytes() {
  Bytes b;
  for (uint16_t p = tv::kDirectText; tv::ds8(p) != 0x0D; ++p) b.push_back(tv::ds8(p));
  return b;
}

struct Entry {
  uint8_t kind;
  std::string name;
  uint16_t value;
};

std::vector<Entry> table() {
  std::vector<Entry> v;
  for (uint16_t ref = 0; ref < kVarTableBytes; ref = uint16_t(ref + kVarEntryBytes)) {
    uint32_t e = var_entry_lin(ref);
    if (tv::rd8(e) == 0) break;
    Entry x{tv::rd8(e), "", var_value(ref)};
    for (int i = 0; i < tv::rd8(e + 1); ++i) x.name += char(tv::rd8(e + 2 + uint32_t(i)));
    v.push_back(x);
  }
  return v;
}

TEST_F(Binding, BoundTokensHoldTheEntryOffsetAndUnbindingRestoresTheText) {
  tt::enter("10 abc = Abc + x% : y#(1) = z(2) + q%(0) + w#");
  tt::enter("20 print abc, ABC, aBC");
  tt::enter("30 rem x y z");
  tt::enter("40 data \"v\", v");
  Bytes plain = tt::program_bytes();
  bind_program_and_line();
  EXPECT_TRUE(tv::text::g_prog.vars_bound);

  // Entries in the order of first appearance; abc, Abc, ABC and aBC are one
  // variable (the tokenizer upper-cases the first byte, the table compares
  // the others without regard to case).
  std::vector<Entry> t = table();
  const std::pair<uint8_t, std::string> want[] = {
      {0x83, "Abc"}, {0x81, std::string("X\0", 2)}, {0x86, std::string("Y\0", 2)},
      {0x84, std::string("Z\0", 2)}, {0x82, std::string("Q\0", 2)}, {0x85, std::string("W\0", 2)},
      {0x83, std::string("V\0", 2)},
  };
  ASSERT_EQ(t.size(), std::size(want));
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].kind, want[i].first) << i;
    EXPECT_EQ(t[i].name, want[i].second) << i;
  }

  // Every variable token of line 10 now holds 0, 22 * index (high byte
  // first) in place of its first two name bytes; the rest of the name stays.
  tv::text::LineFind f = tv::text::find_line(10);
  uint16_t p = uint16_t(f.rec + 5);
  ASSERT_EQ(tv::ds8(p), 0x83);
  EXPECT_EQ(tv::ds8(uint16_t(p + 1)), 3);
  EXPECT_EQ(tv::ds8(uint16_t(p + 2)), 0);
  EXPECT_EQ(tv::ds8(uint16_t(p + 3)), 0);
  EXPECT_EQ(tv::ds8(uint16_t(p + 4)), 'c');
  p = tv::text::skip_token(0x83, uint16_t(p + 1));
  EXPECT_EQ(tv::ds8(p), 0xD1);
  ++p;
  ASSERT_EQ(tv::ds8(p), 0x83);
  EXPECT_EQ(tv::ds8(uint16_t(p + 2)), 0);  // Abc: the same entry
  EXPECT_EQ(tv::ds8(uint16_t(p + 3)), 0);
  p = tv::text::skip_token(0x83, uint16_t(p + 1));
  ++p;  // +
  ASSERT_EQ(tv::ds8(p), 0x81);
  EXPECT_EQ(tv::ds8(uint16_t(p + 2)), 0);
  EXPECT_EQ(tv::ds8(uint16_t(p + 3)), 22);

  // The names as written, also while bound: ABC in line 20 keeps its case.
  f = tv::text::find_line(20);
  p = uint16_t(f.rec + 6);  // abc, after print
  ASSERT_EQ(tv::ds8(p), 0x83);
  p = uint16_t(tv::text::skip_token(0x83, uint16_t(p + 1)) + 1);  // after the comma
  ASSERT_EQ(tv::ds8(p), 0x83);
  uint8_t name[kVarNameMax];
  ASSERT_EQ(token_name(p, name), 3);
  EXPECT_EQ(std::string(name, name + 3), "ABC");
  EXPECT_LT(tv::ds8(uint16_t(p + 2)), 0x20);

  // Comments and strings are left alone.
  Bytes bound = tt::program_bytes();
  EXPECT_NE(bound, plain);
  unbind_variables();
  EXPECT_EQ(tt::program_bytes(), plain);
}

TEST_F(Binding, SixKindsOfOneName) {
  tt::enter("10 n = n% + n# + n(0) + n%(0) + n#(0)");
  bind_program_and_line();
  std::vector<Entry> t = table();
  ASSERT_EQ(t.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t[i].name, std::string("N\0", 2));
  EXPECT_EQ(t[0].kind, 0x83);
  EXPECT_EQ(t[1].kind, 0x81);
  EXPECT_EQ(t[2].kind, 0x85);
  EXPECT_EQ(t[3].kind, 0x84);
  EXPECT_EQ(t[4].kind, 0x82);
  EXPECT_EQ(t[5].kind, 0x86);
}

TEST_F(Binding, StorageBlocksOfNewVariables) {
  direct("a = b# + c + d%");
  bind_program_and_line();
  std::vector<Entry> t = table();
  ASSERT_EQ(t.size(), 4u);
  // Long variables take (W + 1 + 7) / 8 units, extra-long 68; short none.
  EXPECT_EQ(t[0].value, tv::kSegVars);
  EXPECT_EQ(t[1].value, tv::kSegVars + 68);
  EXPECT_EQ(t[2].value, tv::kSegVars + 68 + 68);
  EXPECT_EQ(t[3].value, 0);
  EXPECT_EQ(g_vs.var_end, tv::kSegVars + 3 * 68);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tv::rd16(para_lin(t[i].value)), 0);

  set_word(100);  // 101 words: 13 units
  reallocate_variables();
  t = table();
  EXPECT_EQ(t[0].value, tv::kSegVars);
  EXPECT_EQ(t[1].value, tv::kSegVars + 13);
  EXPECT_EQ(t[2].value, tv::kSegVars + 13 + 68);
}

TEST_F(Binding, DirectLineBindsAndNamesComeBackWhenTheTableIsEmptied) {
  direct("print abc + d");
  Bytes plain = direct_bytes();
  bind_program_and_line();
  EXPECT_NE(direct_bytes(), plain);
  init_variables();
  EXPECT_EQ(direct_bytes(), plain);
  EXPECT_TRUE(table().empty());
}

TEST_F(Binding, FullTableUnbindsEverythingAndReports) {
  // 180 short variables in the program, one more in the typed line.
  int k = 0;
  for (int line = 1; line <= 6; ++line) {
    std::string s = std::to_string(line * 10) + " ";
    for (int i = 0; i < 30; ++i, ++k) s += (i ? ":v" : "v") + std::to_string(k) + "%=0";
    tt::enter(s);
  }
  Bytes plain = tt::program_bytes();
  direct("x% = 1");
  Bytes dplain = direct_bytes();
  EXPECT_EQ(tt::error_of([] { bind_program_and_line(); }), int(tv::Err::TooManyVars));
  EXPECT_EQ(table().size(), 180u);
  EXPECT_EQ(tt::program_bytes(), plain);
  EXPECT_EQ(direct_bytes(), dplain);
  EXPECT_FALSE(tv::text::g_prog.vars_bound);
}

TEST_F(Binding, DoubleByteNamesCompareExactly) {
  // Two Shift-JIS names whose second bytes differ only as ASCII letters
  // would (0x61 'a' and 0x41 'A' as trail bytes): different variables.
  std::string a = "\x82\x61", b = "\x82\x41";
  tt::enter("10 " + a + "=1:" + b + "=2:" + a + "=3");
  bind_program_and_line();
  std::vector<Entry> t = table();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].name, a);
  EXPECT_EQ(t[1].name, b);
}

TEST_F(Binding, ForgedReferencesAreRefused) {
  // A token that looks bound but names no entry of its kind.
  direct("print a");
  bind_program_and_line();  // entry 0: long variable A
  uint16_t p = tv::kDirectText + 1;
  ASSERT_EQ(tv::ds8(p), 0x83);
  tv::ds8(p, 0x81);  // now a short variable token referring to a long entry
  EXPECT_EQ(tt::error_of([p] { bind_line(p, uint16_t(p + 8), tv::Err::BadParam); }), int(tv::Err::BadParam));
  tv::ds8(p, 0x83);
  tv::ds8(uint16_t(p + 3), 5);  // not an entry boundary
  EXPECT_EQ(tt::error_of([p] { bind_line(p, uint16_t(p + 8), tv::Err::BadParam); }), int(tv::Err::BadParam));
}

}  // namespace
