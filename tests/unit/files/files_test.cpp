// Program files: the binary and text forms byte for byte, loading and its
// failures, append, revive, the overwrite question, the chooser, and loading
// damaged or random binary files.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "files/files.h"
#include "files/program_image.h"
#include "host/host.h"
#include "text/programs_util.h"

namespace {

using tt::Bytes;
using tv::text::g_prog;

std::deque<uint8_t> g_keys;
uint8_t scripted_key() {
  if (g_keys.empty()) throw std::runtime_error("the test ran out of keys");
  uint8_t k = g_keys.front();
  g_keys.pop_front();
  return k;
}
void keys(std::initializer_list<uint8_t> k) { g_keys.insert(g_keys.end(), k); }
void ext_key(uint8_t scan) { keys({0, scan}); }

std::string bytes_of(const Bytes& b) { return std::string(b.begin(), b.end()); }

class Files : public testing::Test {
 protected:
  void SetUp() override {
    tt::capture_console();
    tv::console::g_host.key_read = scripted_key;
    tv::console::g_host.key_flush = [] {};
    g_keys.clear();
    tv::text::new_program();
    tv::arith::init_variables();
    tv::g_direct_mode = true;
  }
  void TearDown() override { EXPECT_TRUE(g_keys.empty()) << "keys left over"; }

  // Stores lines typed at the prompt.
  static void program(std::initializer_list<const char*> lines) {
    for (const char* l : lines) tt::enter(l);
  }
  tt::TempDrive drive_;
};

TEST_F(Files, BinaryFileOfOneLineIsByteExact) {
  program({"10 print 1"});
  ASSERT_EQ(tt::run("save \"one\""), tt::kEnd);
  // Link (the record's size), line number, indentation, tokens, carriage
  // return, then the end marker.
  EXPECT_EQ(drive_.read("one.tq"), std::string("\x0A\x00\x0A\x00\x03\x99\xF1\x01\x00\x0D\x00\x00", 12));
}

const std::initializer_list<const char*> kSample = {
    "10 *start: a = 3.05 : b$ = \"text \" + chr$(65)",
    "20 for i% = 1 to 10 step 2 : print i%; : next",
    "30 if a > 1 then 10 else gosub *start",
    "40 rem a comment : with colons",
    "50 x# = 123456789012345678901234567890 + 0x1F",
    "60 while x : wend : print \"漢字\"",
};

TEST_F(Files, BinaryRoundTrip) {
  program(kSample);
  Bytes before = tt::program_bytes();
  ASSERT_EQ(tt::run("save \"prog\""), tt::kEnd);
  std::string file = drive_.read("prog.tq");
  EXPECT_EQ(file.size(), before.size());  // through the end marker's two bytes
  tv::text::new_program();
  ASSERT_EQ(tt::run("load \"prog\""), tt::kEnd);
  EXPECT_EQ(tt::program_bytes(), before);
  EXPECT_EQ(g_prog.end, tv::kProgArea + file.size() - 1);
}

TEST_F(Files, StaleCacheFieldsAreSavedAndClearedOnLoad) {
  program({"10 while a : wend"});
  uint16_t rec = tt::program()[0].rec;
  tv::ds16(uint16_t(rec + 6), 0x1234);  // the cache field after `while`
  g_prog.caches_filled = true;
  ASSERT_EQ(tt::run("save \"c\""), tt::kEnd);
  EXPECT_EQ(uint8_t(drive_.read("c.tq")[6]), 0x34);
  tv::text::new_program();
  ASSERT_EQ(tt::run("load \"c\""), tt::kEnd);
  EXPECT_EQ(tv::ds16(uint16_t(rec + 6)), 0);
}

TEST_F(Files, TextFormIsTheListing) {
  program(kSample);
  Bytes before = tt::program_bytes();
  std::string want;
  for (const tt::Line& l : tt::program()) want += tt::listing_of(l.rec) + "\r\n";
  ASSERT_EQ(tt::run("asave \"t1\""), tt::kEnd);
  ASSERT_EQ(tt::run("save \"t2\", \"A\""), tt::kEnd);
  EXPECT_EQ(drive_.read("t1.tq"), want);
  EXPECT_EQ(drive_.read("t2.tq"), want);
  tv::text::new_program();
  ASSERT_EQ(tt::run("load \"t1\""), tt::kEnd);
  EXPECT_EQ(tt::program_bytes(), before);
}

TEST_F(Files, TextWithLineFeedsAndAnEndOfFileMark) {
  drive_.write("lf.tq", "10 print 1\n20\n30 print 3\r\n\x1a");
  ASSERT_EQ(tt::run("load \"lf\""), tt::kEnd);
  std::vector<tt::Line> p = tt::program();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].number, 10);
  EXPECT_EQ(p[1].number, 20);
  EXPECT_EQ(p[1].body, (Bytes{3, 0x0D}));  // a blank numbered line is kept
  EXPECT_EQ(tt::listing_of(p[2].rec), "   30   print 3");
}

TEST_F(Files, LoadResetsSettingsAndDirectModeStays) {
  tv::arith::g_set.point = 7;
  drive_.write("a.tq", "10 print 1\r\n");
  tv::g_error_trap = 5;
  ASSERT_EQ(tt::run("load \"a\""), tt::kEnd);
  EXPECT_EQ(tv::arith::g_set.point, 4);
  EXPECT_TRUE(tv::g_direct_mode);
  EXPECT_EQ(tv::g_error_trap, 0);
}

// What each failure leaves of the program.
TEST_F(Files, LoadFailuresLeaveTheStatedProgram) {
  program({"10 print \"old\""});
  Bytes old = tt::program_bytes();
  // No program file at all: not found, the old program stays.
  EXPECT_EQ(tt::run("load \"missing\""), int(tv::Err::FileNotFound));
  EXPECT_EQ(tt::program_bytes(), old);
  // Lines out of order: the lines before stay.
  drive_.write("order.tq", "10 a=1\r\n30 b=2\r\n20 c=3\r\n");
  EXPECT_EQ(tt::run("load \"order\""), int(tv::Err::BadProgram));
  EXPECT_EQ(tt::numbers(), (std::vector<uint16_t>{10, 30}));
  // Not a program: nothing.
  drive_.write("prose.tq", "Dear reader,\r\nthis is a letter.\r\n");
  EXPECT_EQ(tt::run("load \"prose\""), int(tv::Err::BadProgram));
  EXPECT_TRUE(tt::program().empty());
  // Too large to read: empty.
  tv::text::new_program();
  program({"10 print \"old\""});
  drive_.write("huge.tq", std::string(65280, 'x'));
  EXPECT_EQ(tt::run("load \"huge\""), int(tv::Err::TextFull));
  EXPECT_TRUE(tt::program().empty());
  // Too large for the text area: empty.
  program({"10 print \"old\""});
  std::string many;
  for (int n = 1; n <= 2000; ++n) many += std::to_string(n) + " print \"a line of some length\"\r\n";
  drive_.write("many.tq", many);
  EXPECT_EQ(tt::run("load \"many\""), int(tv::Err::TextFull));
  EXPECT_TRUE(tt::program().empty());
  // A damaged binary file: the old program stays.
  program({"10 print \"old\""});
  old = tt::program_bytes();
  drive_.write("bad.tq", std::string("\x0A\x00\x0A\x00\x03\x99\xF1\x01\x00\x0C\x00\x00", 12));
  EXPECT_EQ(tt::run("load \"bad\""), int(tv::Err::BadProgram));
  EXPECT_EQ(tt::program_bytes(), old);
}

TEST_F(Files, WrongExtensionIsASyntaxError) {
  program({"10 print"});
  EXPECT_EQ(tt::run("save \"a.bas\""), int(tv::Err::Syntax));
  EXPECT_EQ(tt::run("load \"a.bas\""), int(tv::Err::Syntax));
  EXPECT_EQ(tt::run("save \"a\", \"b\""), int(tv::Err::Syntax));
  EXPECT_EQ(tt::run("save 1"), int(tv::Err::BadParam));
  EXPECT_EQ(tt::run("save \"a1234567890123456789012345678901\""), int(tv::Err::NameTooLong));
  EXPECT_EQ(tt::run("save \"a123456789012345678901234567890\""), int(tv::Err::NameTooLong));  // with ".TQ"
  EXPECT_FALSE(drive_.exists("a.bas"));
  tv::text::new_program();
  EXPECT_EQ(tt::run("save \"a\""), int(tv::Err::NoProgram));
}

TEST_F(Files, SaveWithoutANameUsesDayAndTime) {
  program({"10 print"});
  ASSERT_EQ(tt::run("save"), tt::kEnd);
  std::string name;
  for (const auto& e : std::filesystem::directory_iterator(drive_.path(""))) name = e.path().filename();
  ASSERT_EQ(name.size(), 11u) << name;
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(isdigit(uint8_t(name[size_t(i)]))) << name;
  EXPECT_EQ(name.substr(8), ".tq");
}

TEST_F(Files, OverwriteQuestion) {
  drive_.write("a.tq", "old");
  program({"10 print"});
  keys({'x', 'n'});
  tt::g_out.clear();
  EXPECT_EQ(tt::run("save \"a\""), tt::kEnd);
  EXPECT_EQ(drive_.read("a.tq"), "old");
  EXPECT_EQ(tv::host::cp932_to_utf8(tt::g_out), "書き換えますか?(Y/N)   \x13\x13N\r\n中止しました。");
  keys({'Y'});
  tt::g_out.clear();
  EXPECT_EQ(tt::run("save \"a\""), tt::kEnd);
  EXPECT_EQ(drive_.read("a.tq").size(), 9u);
  EXPECT_EQ(tv::host::cp932_to_utf8(tt::g_out), "書き換えますか?(Y/N)   \x13\x13Y\r\n");
}

TEST_F(Files, AppendRenumbersAfterTheLastLine) {
  program({"10 print 1", "500 print 500"});
  drive_.write("more.tq", "10 print 10\r\n20 goto 10\r\n");
  ASSERT_EQ(tt::run("append \"more\""), tt::kEnd);
  EXPECT_EQ(tt::numbers(), (std::vector<uint16_t>{10, 500, 1500, 1510}));
  EXPECT_EQ(tt::listing_of(tt::program()[3].rec), " 1510   goto 1500");
  // Higher numbers are appended as they are.
  drive_.write("high.tq", "2000 print\r\n");
  ASSERT_EQ(tt::run("append \"high\""), tt::kEnd);
  EXPECT_EQ(tt::numbers(), (std::vector<uint16_t>{10, 500, 1500, 1510, 2000}));
}

TEST_F(Files, AppendThatCannotBeRenumberedLeavesTheOldProgram) {
  program({"65000 print"});
  Bytes old = tt::program_bytes();
  drive_.write("more.tq", "10 print\r\n");
  EXPECT_EQ(tt::run("append \"more\""), int(tv::Err::Cannot));
  EXPECT_EQ(tt::program_bytes(), old);
  // A reference to a line the appended part lacks cannot be renumbered either.
  tv::text::new_program();
  program({"100 print"});
  old = tt::program_bytes();
  drive_.write("ref.tq", "10 goto 100\r\n");
  EXPECT_EQ(tt::run("append \"ref\""), int(tv::Err::Cannot));
  EXPECT_EQ(tt::program_bytes(), old);
}

TEST_F(Files, AppendBinaryFile) {
  program({"10 print 1", "20 goto 10"});
  ASSERT_EQ(tt::run("save \"b\""), tt::kEnd);
  ASSERT_EQ(tt::run("append \"b\""), tt::kEnd);
  EXPECT_EQ(tt::numbers(), (std::vector<uint16_t>{10, 20, 1020, 1030}));
  EXPECT_EQ(tt::listing_of(tt::program()[3].rec), " 1030   goto 1020");
}

TEST_F(Files, ReviveAfterNew) {
  program(kSample);
  Bytes before = tt::program_bytes();
  EXPECT_EQ(tt::run("new"), tt::kPromptOk);
  EXPECT_TRUE(tt::program().empty());
  EXPECT_EQ(tt::run("revive"), tt::kEnd);
  EXPECT_EQ(tt::program_bytes(), before);
  // With a program in place revive does nothing.
  EXPECT_EQ(tt::run("revive"), tt::kEnd);
  EXPECT_EQ(tt::program_bytes(), before);
}

TEST_F(Files, ReviveOfOverwrittenTextDoesNothing) {
  program({"10 print 1", "20 print 2"});
  EXPECT_EQ(tt::run("new"), tt::kPromptOk);
  tv::ds16(uint16_t(tv::kProgArea + 10 + 0), 0x7FFF);  // the second record's link, overwritten
  EXPECT_EQ(tt::run("revive"), tt::kEnd);
  EXPECT_TRUE(tt::program().empty());
}

TEST_F(Files, FreeReport) {
  program({"10 print 1"});
  tt::g_out.clear();
  EXPECT_EQ(tt::run("free"), tt::kEnd);
  EXPECT_EQ(tv::host::cp932_to_utf8(tt::g_out),
            "\r未使用スタック領域 ＝ 0 ワード\r\n\r未使用テキスト領域 ＝ 39645 バイト\r\n");
}

TEST_F(Files, DirectoryListing) {
  drive_.write("b.tq", "");
  drive_.write("a.tq", "");
  drive_.write("c.txt", "");
  tt::g_out.clear();
  EXPECT_EQ(tt::run("dir \".tq\""), tt::kEnd);
  std::string out = tv::host::cp932_to_utf8(tt::g_out);
  EXPECT_NE(out.find("A.TQ            "), std::string::npos) << out;
  EXPECT_NE(out.find("B.TQ            "), std::string::npos) << out;
  EXPECT_EQ(out.find("C.TXT"), std::string::npos) << out;
  EXPECT_NE(out.find("\r未使用ディスク領域 ＝ "), std::string::npos) << out;
  tt::g_out.clear();
  EXPECT_EQ(tt::run("files \"nothing\""), tt::kEnd);
  EXPECT_EQ(tv::host::cp932_to_utf8(tt::g_out).rfind("\r未使用ディスク領域 ＝ ", 0), 0u);
}

TEST_F(Files, ChangeDirectory) {
  std::filesystem::create_directory(drive_.path("sub"));
  drive_.write("sub/in.tq", "10 print\r\n");
  EXPECT_EQ(tt::run("dir = \"sub\\\""), tt::kEnd);
  EXPECT_EQ(tt::run("load \"in\""), tt::kEnd);
  EXPECT_EQ(tt::numbers(), (std::vector<uint16_t>{10}));
  EXPECT_EQ(tt::run("dir = \"\\\""), tt::kEnd);
  EXPECT_EQ(tt::run("dir = 1"), int(tv::Err::Syntax));
}

// ---------------------------------------------------------------------------
// The chooser.

class Chooser : public Files {
 protected:
  void SetUp() override {
    Files::SetUp();
    for (const char* n : {"p1", "p2", "p3", "p4", "p5", "p6", "p7"})
      drive_.write(std::string(n) + ".tq", std::string("10 print \"") + n + "\"\r\n");
    program({"10 print \"old\""});
    old_ = tt::program_bytes();
  }
  // The file the chooser picked: the text of the loaded program's line.
  std::string loaded() { return tt::listing_of(tt::program()[0].rec); }
  Bytes old_;
};

// The files are listed in name order: P1 to P5 in the first row, P6 and P7
// in the second.
TEST_F(Chooser, ArrowKeysMoveTheHighlight) {
  // Right from the last entry of a row goes to the first of the next.
  for (int i = 0; i < 5; ++i) ext_key(tv::host::kScanRight);
  keys({13});
  EXPECT_EQ(tt::run("load \"\""), tt::kEnd);
  EXPECT_EQ(loaded(), "   10   print \"p6\"");

  // Left from the first entry to the last; Up and Down wrap between the
  // rows; Down into a place without an entry goes to the first row.
  ext_key(tv::host::kScanLeft);   // P7
  ext_key(tv::host::kScanUp);     // P2
  ext_key(tv::host::kScanDown);   // P7
  ext_key(tv::host::kScanDown);   // P2
  ext_key(tv::host::kScanRight);  // P3
  ext_key(tv::host::kScanRight);  // P4
  ext_key(tv::host::kScanDown);   // no entry below: P4
  keys({13});
  EXPECT_EQ(tt::run("load \"\""), tt::kEnd);
  EXPECT_EQ(loaded(), "   10   print \"p4\"");
}

TEST_F(Chooser, ListShowsNameSizeAndPrompt) {
  keys({27});
  EXPECT_EQ(tt::run("load"), tt::kPromptOk);
  std::string row0;
  for (int c = 0; c < 80; ++c) row0 += char(tv::console::cell_char(0, c) ? tv::console::cell_char(0, c) : ' ');
  EXPECT_EQ(row0.substr(0, 32), "P1           1  P2           1  ");
}

// The display attributes of row 0 as the chooser last drew them.
uint8_t g_row0_attr[80];

TEST_F(Chooser, EscLeavesTheOldProgram) {
  tv::console::g_host.display_cell = [](int r, int c, uint8_t, uint8_t a) {
    if (r == 0 && c < 80) g_row0_attr[c] = a;
  };
  // While a key is awaited the first entry is highlighted: 14 cells with
  // the attribute's halves swapped.
  static bool highlighted = false;
  tv::console::g_host.key_read = [] {
    highlighted = g_row0_attr[0] == 0x70 && g_row0_attr[13] == 0x70 && g_row0_attr[14] == 0x07;
    return scripted_key();
  };
  keys({27});
  EXPECT_EQ(tt::run("load"), tt::kPromptOk);
  EXPECT_TRUE(highlighted);
  EXPECT_EQ(g_row0_attr[0], 0x07);  // taken off again
  EXPECT_EQ(tt::program_bytes(), old_);
  EXPECT_NE(tv::host::cp932_to_utf8(tt::g_out).find("<RET>：選択\t<ESC>：中止\t<SPACE>：内容表示\r\n"),
            std::string::npos);
  // The cursor waits on the row below the prompt line.
  EXPECT_EQ(tv::console::cursor_row(), 3);
  EXPECT_EQ(tv::console::cursor_col(), 0);
}

TEST_F(Chooser, EnterPrintsTheCommandAsTyped) {
  keys({13});
  tt::g_out.clear();
  EXPECT_EQ(tt::run("append"), tt::kEnd);
  std::string out = tv::host::cp932_to_utf8(tt::g_out);
  EXPECT_NE(out.find("append \"P"), std::string::npos) << out;
  EXPECT_NE(out.find(".TQ\"\r\n"), std::string::npos) << out;
  EXPECT_EQ(tt::program().size(), 2u);
}

TEST_F(Chooser, PreviewShowsTheFileAndComesBack) {
  keys({' ', 'x', 27});
  EXPECT_EQ(tt::run("load"), tt::kPromptOk);
  EXPECT_EQ(tt::program_bytes(), old_);
  EXPECT_NE(tv::host::cp932_to_utf8(tt::g_out).find("10 print \"p"), std::string::npos);
}

TEST_F(Chooser, UnopenableNameOffersTheChooser) {
  keys({27});
  EXPECT_EQ(tt::run("load \"nosuch\""), tt::kPromptOk);
  EXPECT_EQ(tt::program_bytes(), old_);
}

// ---------------------------------------------------------------------------
// Damaged binary images.

Bytes valid_image() {
  tv::text::new_program();
  for (const char* l : kSample) tt::enter(l);
  Bytes b = tt::program_bytes();
  for (size_t off = 0; uint16_t(b[off] | b[off + 1] << 8) != 0;) {
    uint16_t next = uint16_t((b[off] | b[off + 1] << 8) - tv::kProgArea);
    b[off] = uint8_t(next);
    b[off + 1] = uint8_t(next >> 8);
    off = next;
  }
  return b;
}

bool image_ok(Bytes b) { return tv::files::check_image(b.data(), uint32_t(b.size()), 0, true); }

TEST(ProgramImage, RefusesDamage) {
  tt::capture_console();
  Bytes good = valid_image();
  ASSERT_TRUE(image_ok(good));
  uint16_t first = uint16_t(good[0] | good[1] << 8);
  auto with = [&](size_t at, uint8_t v) {
    Bytes b = good;
    b[at] = v;
    return b;
  };
  EXPECT_FALSE(image_ok(with(0, uint8_t(first + 1))));         // link not at the next record
  EXPECT_FALSE(image_ok(with(1, 0x7F)));                       // link pointing past the end
  EXPECT_FALSE(image_ok(with(first - 1, 0x0C)));               // missing carriage return
  EXPECT_FALSE(image_ok(with(5, 0xF7)));                       // a byte that is no token
  EXPECT_FALSE(image_ok(with(5, 0xF4)));                       // a resolved reference
  EXPECT_FALSE(image_ok(with(5, 0xBD)));                       // the internal return token
  EXPECT_FALSE(image_ok(with(2, 0)));                          // line number 0
  EXPECT_FALSE(image_ok(with(size_t(first) + 2, 5)));          // numbers not rising
  Bytes cut(good.begin(), good.end() - 1);
  EXPECT_FALSE(image_ok(cut));                                 // truncated
  Bytes longer = good;
  longer.push_back(0);
  EXPECT_FALSE(image_ok(longer));                              // bytes after the end marker
  EXPECT_TRUE(image_ok(Bytes{0, 0}));                          // the empty program
}

// Random files and random damage: every load either fails with
// "異常なプログラムです" (or a size or disk error) or leaves a program whose
// chain walks to its end and lists.
TEST_F(Files, RandomBinaryFilesNeverBreakTheInterpreter) {
  std::mt19937 rng(20240611);
  Bytes good = valid_image();
  int loaded = 0;
  for (int i = 0; i < 3000; ++i) {
    Bytes b;
    if (i % 3 == 0) {
      b.resize(rng() % 200 + 1);
      for (auto& x : b) x = uint8_t(rng());
    } else {
      b = good;
      int flips = int(rng() % 4) + 1;
      for (int k = 0; k < flips; ++k) b[rng() % b.size()] = uint8_t(rng());
      if (i % 5 == 0) b.resize(rng() % b.size() + 1);
    }
    b.back() = 0;  // taken for a binary file
    drive_.write("r.tq", bytes_of(b));
    tv::text::new_program();
    tt::enter("10 print \"old\"");
    int r = tt::run("load \"r\"");
    ASSERT_TRUE(r == tt::kEnd || r == int(tv::Err::BadProgram) || r == int(tv::Err::TextFull)) << r;
    if (r != tt::kEnd) continue;
    ++loaded;
    for (const tt::Line& l : tt::program()) tt::listing_of(l.rec);
    tt::run("renum");
    tt::run("vchg a, b");
  }
  EXPECT_GT(loaded, 0);
}

}  // namespace
