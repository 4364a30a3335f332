// The editing commands on the stored text: delete, renum, vchg, new and
// auto, checked on the line records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/arith.h"
#include "host/host.h"
#include "exec/handlers.h"
#include "programs_util.h"

namespace {

using tt::Bytes;
using tv::text::g_prog;

// Types program lines and commands through the tt helpers, then checks the stored records, the
// listing and the captured console output. SetUp empties the program and resets variables and
// modes, because all of these are global. run() gives back either a way of ending, such as
// kPromptOk, or an error number, so both outcomes are compared the same way.
class Editing : public testing::Test {
 protected:
  void SetUp() override {
    tt::capture_console();
    tv::text::new_program();
    tv::arith::init_variables();
    tv::g_direct_mode = true;
    // The auto test switches this on, and it would otherwise carry over into later tests.
    tv::g_auto_mode = false;
  }
  static void program(std::initializer_list<const char*> lines) {
    for (const char* l : lines) tt::enter(l);
  }
  static std::vector<std::string> listing() {
    std::vector<std::string> out;
    for (const tt::Line& l : tt::program()) out.push_back(tt::listing_of(l.rec));
    return out;
  }
};

TEST_F(Editing, DeleteRemovesTheRangeInOneMove) {
  program({"10 a", "20 b", "30 c", "40 d"});
  uint16_t free_before = tv::text::free_text_bytes();
  EXPECT_EQ(tt::run("delete 15-30"), tt::kPromptOk);
  EXPECT_EQ(tt::numbers(), (std::vector<uint16_t>{10, 40}));  // program() checks the links
  EXPECT_EQ(tv::text::free_text_bytes(), free_before + 2 * 10);  // two records of a one-letter name
  // Removing lines can remove or move labels, so the label table must be marked stale.
  EXPECT_FALSE(g_prog.labels_valid);
  EXPECT_EQ(tt::run("delete 40-"), int(tv::Err::Syntax));
  // Only 10 and 40 are left, so the range holds no line, which is reported as a syntax error.
  EXPECT_EQ(tt::run("delete 11-39"), int(tv::Err::Syntax));
  EXPECT_EQ(tt::run("delete *x"), int(tv::Err::NoSuchLine));
}

TEST_F(Editing, DeleteByLabels) {
  program({"10 *first", "20 a", "30 *last: b", "40 c"});
  EXPECT_EQ(tt::run("delete *first-*last"), tt::kPromptOk);
  EXPECT_EQ(tt::numbers(), (std::vector<uint16_t>{40}));
}

TEST_F(Editing, RenumRewritesEveryReference) {
  program({"10 goto 30", "20 gosub 10 : restore 30 : restore #1", "30 if a then 20 else 10", "40 goto *l : gosub *f"});
  EXPECT_EQ(tt::run("renum 1000"), tt::kEnd);
  EXPECT_EQ(listing(), (std::vector<std::string>{
                           " 1000   goto 1020",
                           " 1010   gosub 1000:restore 1020:restore #1",
                           " 1020   if A then 1010 else 1000",
                           " 1030   goto *L::gosub *F",
                       }));
  EXPECT_FALSE(g_prog.refs_resolved);
  // 0xF4 marks a reference in its resolved form; after a successful renum none may remain in the
  // text.
  for (const tt::Line& l : tt::program())
    for (uint8_t b : l.body) EXPECT_NE(b, 0xF4);
}

TEST_F(Editing, FailedRenumKeepsNumbersAndLeavesReferencesResolved) {
  program({"10 goto 20", "20 goto 10", "30 goto 99"});
  EXPECT_EQ(tt::run("renum"), int(tv::Err::NoSuchLine));
  EXPECT_TRUE(g_prog.refs_resolved);
  EXPECT_EQ(tt::numbers(), (std::vector<uint16_t>{10, 20, 30}));
  EXPECT_EQ(tt::program()[0].body[2], 0xF4);
  // The next listing unresolves them.
  EXPECT_EQ(tt::run("list 10"), tt::kEnd);
  // 0xF1 marks the unresolved form, which holds the line number again.
  EXPECT_EQ(tt::program()[0].body[2], 0xF1);
  tt::enter("5 goto x");
  EXPECT_EQ(tt::run("renum"), int(tv::Err::NoSuchLine));  // goto followed by no line
}

TEST_F(Editing, VchgGrowsAndShrinksTheText) {
  program({"10 a = 1 : b = a", "20 print \"a\"; a; a%; a(1)", "30 rem a"});
  uint16_t end = g_prog.end;
  EXPECT_EQ(tt::run("vchg a to longer"), tt::kPromptOk);
  // The string, the remark, A% and the array A( are other things than the plain variable A, so
  // just three places change.
  EXPECT_EQ(listing(), (std::vector<std::string>{
                           "   10   Longer=1:B=Longer",
                           "   20   print \"a\";Longer;A%;A(1)",
                           "   30   ' a",
                       }));
  // Longer takes six bytes where A takes two, so each of the three places grows by four.
  EXPECT_EQ(g_prog.end, end + 3 * 4);  // the name A is stored as two bytes
  EXPECT_EQ(tt::run("vchg longer, x"), tt::kPromptOk);
  EXPECT_EQ(g_prog.end, end);
  EXPECT_EQ(tt::run("vchg 20, x, y"), tt::kPromptOk);
  EXPECT_EQ(listing()[0], "   10   X=1:B=X");
  EXPECT_EQ(listing()[1], "   20   print \"a\";Y;A%;A(1)");
  // The open bracket names the array, which is separate from the plain variable; mixing the two
  // forms is a type mismatch.
  EXPECT_EQ(tt::run("vchg a(, z("), tt::kPromptOk);
  EXPECT_EQ(listing()[1], "   20   print \"a\";Y;A%;Z(1)");
  EXPECT_EQ(tt::run("vchg a, z("), int(tv::Err::TypeMismatch));
  EXPECT_EQ(tt::run("vchg 1, a"), int(tv::Err::Syntax));
  EXPECT_EQ(tt::run("vchg a b"), int(tv::Err::Syntax));
}

TEST_F(Editing, VchgRefusesToPassTheTextAreaEnd) {
  // Fill the text area with lines that each name a once.
  int n = 10;
  for (;; n += 10) {
    // Fewer than 40 bytes stay free, while each line uses the name seven times, so the
    // sixteen-letter name cannot fit.
    if (tv::text::free_text_bytes() < 40) break;
    tt::enter(std::to_string(n) + " a=a+a+a+a+a+a");
  }
  Bytes before = tt::program_bytes();
  EXPECT_EQ(tt::run("vchg a, abcdefghijklmnop"), int(tv::Err::TextFull));
  // A refused change must leave every byte as it was, with no line half renamed.
  EXPECT_EQ(tt::program_bytes(), before);
}

TEST_F(Editing, NewKeepsTheRecordsForRevive) {
  program({"10 print 1", "20 print 2"});
  tv::arith::g_set.point = 9;
  tv::g_error_trap = 0x1234;
  EXPECT_EQ(tt::run("new"), tt::kPromptOk);
  // Only the first word of the area is cleared. The line number 10 two bytes further on is still
  // in place, which is what a revive needs.
  EXPECT_EQ(tv::ds16(tv::kProgArea), 0);
  EXPECT_EQ(tv::ds16(uint16_t(tv::kProgArea + 2)), 10);
  EXPECT_EQ(g_prog.end, tv::kProgArea + 1);
  EXPECT_EQ(tv::arith::g_set.point, 4);
  EXPECT_EQ(tv::g_error_trap, 0);
  // Executed by a running program.
  tv::ds8(tv::kDirectText, 0x0D);
  // stmt_new is called directly here, so the text pointer is set by hand to a carriage return: a
  // statement with no argument.
  tv::exec::tp = tv::kDirectText;
  tv::g_direct_mode = false;
  EXPECT_EQ(tt::error_of([] { tv::text::stmt_new(); }), int(tv::Err::Cannot));
}

TEST_F(Editing, AutoOffersTheNextNumber) {
  program({"10 print 1", "20      print 2"});
  EXPECT_EQ(tt::run("auto"), tt::kEnd);
  EXPECT_TRUE(tv::g_auto_mode);
  // With no argument the offer is the last line plus ten.
  EXPECT_EQ(tv::g_auto_line, 30);
  tt::g_out.clear();
  tv::text::offer_auto_line();
  EXPECT_EQ(tt::g_out, "   30      ");  // the indentation of the last stored line
  EXPECT_EQ(tt::run("auto 20"), tt::kEnd);
  tt::g_out.clear();
  tv::text::offer_auto_line();
  EXPECT_EQ(tt::g_out, "\r\n   20      print 2");  // on a fresh line after the last offer
  // The cursor rests on the first letter of the text, after five columns of number and six spaces.
  EXPECT_EQ(tv::console::cursor_col(), 5 + 6);
  tt::enter("20 print 2");  // storing advances the offer
  tv::text::offer_auto_line();
  EXPECT_EQ(tv::g_auto_line, 30);
  EXPECT_EQ(tt::run("auto 0"), int(tv::Err::BadLineNumber));
  tv::g_auto_mode = false;
}

TEST_F(Editing, LlistAddsThePrinterForTheListing) {
  program({"10 print 1", "20 print 2"});
  // A static can be used by the lambda without a capture; it is cleared because it keeps its
  // content if the test is repeated.
  static std::string printed;
  printed.clear();
  tv::console::g_host.printer_put = [](uint8_t c) { printed += char(c); };
  tt::g_out.clear();
  EXPECT_EQ(tt::run("llist 20"), tt::kEnd);
  EXPECT_EQ(printed, "   20   print 2\r\n");
  EXPECT_EQ(tt::g_out, "   20   print 2\r\n");
  // The printer bit must be gone once the listing ends, or later output would also be printed.
  EXPECT_EQ(tv::console::g_out_mask & tv::console::kToPrinter, 0);
}

TEST_F(Editing, BreakStopsAListing) {
  program({"10 print 1", "20 print 2", "30 print 3"});
  // The break key arrives while the first line is written.
  tv::console::g_host.transcript_put = [](uint8_t c) {
    tt::g_out += char(c);
    if (c == '\n') tv::exec::request_break();
  };
  tt::g_out.clear();
  EXPECT_EQ(tt::run("list"), tt::kEnd);
  // The request is a global flag and would otherwise interrupt whatever runs next.
  tv::exec::clear_break_request();
  EXPECT_EQ(tt::g_out, "   10   print 1\r\n");
}

TEST_F(Editing, EditPutsTheCursorOnTheLine) {
  for (int n = 10; n <= 300; n += 10) tt::enter(std::to_string(n) + " print " + std::to_string(n));
  EXPECT_EQ(tt::run("edit 200"), tt::kPromptQuiet);
  EXPECT_EQ(g_prog.current_line, 200);
  // Five columns of number and three spaces put the cursor on the first letter of the text.
  EXPECT_EQ(tv::console::cursor_col(), 8);
  EXPECT_EQ(tv::console::cursor_row(), 10);  // ten lines before it
  // Line 205 does not exist: the cursor goes to the line before it.
  EXPECT_EQ(tt::run("edit 205"), tt::kPromptQuiet);
  EXPECT_EQ(tv::console::cursor_row(), 9);
  tv::text::new_program();
  // With no program there is nothing to edit, and the ordinary prompt returns.
  EXPECT_EQ(tt::run("edit"), tt::kPromptOk);
}

}  // namespace
