// Value statements where the transcript cannot see the effect: the printer
// destination, statements run inside a program or a routine, print = files.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "arith/eval.h"
#include "fixture.h"
#include "host/dos.h"

namespace values_test {
namespace {

using tv::Err;

TEST_F(Values, LprintWritesToThePrinter) {
  EXPECT_EQ(run("lprint 1;2;\"a\""), 0);
  // The comma sends a tab: " 3 " ends at column 3, so five spaces follow up to column 8, where " 4
  // " begins with its own space.
  EXPECT_EQ(run("lprint 3,4"), 0);
  // A tab on the printer is expanded to the next multiple of 8 columns.
  EXPECT_EQ(g_rec.printer, " 1  2 a\r\n 3       4 \r\n");
  EXPECT_EQ(screen(), "");
}

TEST_F(Values, LlocateAndTabPositionThePrinter) {
  // llocate returns the carriage and pads with spaces; the trailing semicolon leaves the printer
  // at column 6, past the tab(2) asked for below.
  EXPECT_EQ(run("llocate 5 : lprint \"x\";"), 0);
  EXPECT_EQ(g_rec.printer, "\r     x");
  g_rec.printer.clear();
  // An earlier column: the printer starts its line again.
  EXPECT_EQ(run("lprint tab(2);\"y\""), 0);
  EXPECT_EQ(g_rec.printer, "\r  y\r\n");
  g_rec.printer.clear();
  EXPECT_EQ(run("llocate 150"), int(Err::BadParam));
  // 149 is the highest column accepted. The record then holds this line's output alone, so the
  // refused 150 sent nothing.
  EXPECT_EQ(run("llocate 149"), 0);
  EXPECT_EQ(g_rec.printer, "\r" + std::string(149, ' '));
}

TEST_F(Values, LprintCanBeRedirectedToTheScreen) {
  // A redirection outlasts the line that sets it, so each effect is checked by an lprint in a
  // later line.
  EXPECT_EQ(run("lprint = print"), 0);
  EXPECT_EQ(run("lprint 7"), 0);
  EXPECT_EQ(screen(), " 7 \r\n");
  EXPECT_EQ(g_rec.printer, "");
  EXPECT_EQ(run("lprint = print + lprint"), 0);
  EXPECT_EQ(run("lprint 8"), 0);
  EXPECT_EQ(g_rec.printer, " 8 \r\n");
  // Nothing after the "=": output goes nowhere.
  EXPECT_EQ(run("lprint ="), 0);
  clear_screen_record();
  EXPECT_EQ(run("lprint 9"), 0);
  EXPECT_EQ(screen(), "");
  console::reset_redirections();
}

TEST_F(Values, PointInAProgramRefusesWhileARealIsStored) {
  ASSERT_EQ(run("a = 0.5 : b = 3"), 0);
  ASSERT_EQ(run("10 point 8"), 0);
  // The stored 0.5 blocks the change and point keeps its default of 4; once a is an integer, the
  // same program succeeds.
  EXPECT_EQ(run_program(), int(Err::PointReals));
  EXPECT_EQ(arith::g_set.point, 4);
  // With integers only the change succeeds and the values are kept.
  ASSERT_EQ(run("a = 7"), 0);
  clear_screen_record();
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(arith::g_set.point, 8);
  // 8 words of 16 bits are 128 bits, and 128 * 0.30103 is about 38.5, hence 38 digits.
  EXPECT_EQ(screen(), "小数部のワード数は 8 (10進での表示桁数は 38)\r\n");
  clear_screen_record();
  EXPECT_EQ(run("print a; b"), 0);
  EXPECT_EQ(screen(), " 7  3 \r\n");
}

TEST_F(Values, PointInADirectLineClearsTheLongVariables) {
  ASSERT_EQ(run("a = 0.5 : b% = 3 : c = 2"), 0);
  ASSERT_EQ(run("point -6"), 0);  // negative: no report
  EXPECT_EQ(arith::g_set.point, 6);
  // The long variables a and c read as 0 again, while the short b% keeps its 3.
  EXPECT_EQ(run("print a; b%; c"), 0);
  EXPECT_EQ(screen(), " 0  3  0 \r\n");
}

TEST_F(Values, ArrayInAnArrayOfRealsIsFoundByPoint) {
  ASSERT_EQ(run("dim r#(3) : r#(2) = 1/3"), 0);
  ASSERT_EQ(run("10 point 5"), 0);
  EXPECT_EQ(run_program(), int(Err::PointReals));
  // Replacing the one fractional element is enough for the same stored program to pass.
  ASSERT_EQ(run("r#(2) = 1"), 0);
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(arith::g_set.point, 5);
}

TEST_F(Values, StatementsRefusedInsideARoutine) {
  // (An error resets the control stack: the depth is set for each line.)
  for (const char* line : {"dim a(3)", "erase a()", "word 100", "point 5"}) {
    exec::g_stacks.ctl_depth = 1;
    EXPECT_EQ(run(line), int(Err::Cannot)) << line;
  }
  // At depth 0 the same dim is accepted, so the refusal came from the depth and not from the
  // statement.
  exec::g_stacks.ctl_depth = 0;
  EXPECT_EQ(run("dim a(3)"), 0);
}

TEST_F(Values, IncAtTheCapacityOfALongVariable) {
  // Ten words of 16 bits hold 160 bits, so 2^160 - 1 fills the variable and one more would need an
  // eleventh word.
  ASSERT_EQ(run("word -10 : a = 2^160 - 1"), 0);
  EXPECT_EQ(run("inc a"), int(Err::TooLarge));
  // The failed inc must leave the old value in place; a true comparison prints 1.
  EXPECT_EQ(run("print a = 2^160 - 1"), 0);
  EXPECT_EQ(screen(), " 1 \r\n");
  EXPECT_EQ(run("dec a"), 0);
  // An extra-long variable has room beyond the ten words, so the same step succeeds.
  ASSERT_EQ(run("b# = 2^160 - 1 : inc b# : print len(b#)"), 0);
}

TEST_F(Values, EvaluationLeavesTheStacksAsItFoundThem) {
  uint16_t top = arith::g_top;
  ASSERT_EQ(run("a = (1 + (2 * (3 - 4))) ^ 2 : print a"), 0);
  EXPECT_EQ(arith::g_top, top);
  // The operator stack is back at its base: a full-depth expression still fits.
  std::string deep = "print " + std::string(100, '(') + "1" + std::string(100, ')');
  EXPECT_EQ(run(deep), 0);
  EXPECT_EQ(run(deep), 0);
}

TEST_F(Values, EvalRunsItsStatementsAndReturns) {
  ASSERT_EQ(run("s = \"a = 4 : b = a * a\" : eval(s) : print b"), 0);
  EXPECT_EQ(screen(), " 16 \r\n");
  uint16_t top = arith::g_top;
  // Two evals deep: t runs eval(s), and g_top must still come back to where it was.
  ASSERT_EQ(run("t = \"eval(s)\" : eval(t) : print a + b"), 0);
  EXPECT_EQ(arith::g_top, top);
  EXPECT_EQ(run("eval(\"print 1 2\")"), int(Err::Syntax));
}

// Gives each test an empty temporary directory as drive C and removes it afterwards.
class PrintFile : public Values {
 protected:
  std::string dir_;
  void SetUp() override {
    Values::SetUp();
    // A writable array, because mkdtemp replaces the X characters in place.
    char t[] = "/tmp/telvar_values_XXXXXX";
    dir_ = mkdtemp(t);
    setenv("TELVAR_DRIVES", ("C=" + dir_).c_str(), 1);
    host::dos::init();
  }
  void TearDown() override {
    // Redirections are dropped and files closed before their directory is deleted.
    console::reset_redirections();
    host::dos::close_all();
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    unsetenv("TELVAR_DRIVES");
  }
  // Returns the raw bytes, or an empty string if the file cannot be opened.
  std::string file(const std::string& name) {
    std::ifstream f(dir_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(PrintFile, AppendsOverAFinalEndOfFileMark) {
  { std::ofstream(dir_ + "/log.txt", std::ios::binary) << "old\r\n\x1a"; }
  ASSERT_EQ(run("print = print + \"LOG.TXT\""), 0);
  ASSERT_EQ(run("print \"new\"; 1"), 0);
  EXPECT_EQ(screen(), "new 1 \r\n");
  ASSERT_EQ(run("print = print"), 0);  // closes the file
  ASSERT_EQ(run("print 2"), 0);
  // The new text starts where the 0x1A mark stood, and the 2 printed after the redirection ended
  // is absent.
  EXPECT_EQ(file("log.txt"), "old\r\nnew 1 \r\n");
}

TEST_F(PrintFile, CreatesAMissingFileAndRefusesBadNames) {
  ASSERT_EQ(run("print = \"out.txt\""), 0);
  ASSERT_EQ(run("print 5"), 0);
  EXPECT_EQ(screen(), "");
  // Read while the redirection is still in force: the output reaches the file without a close.
  EXPECT_EQ(file("out.txt"), " 5 \r\n");
  EXPECT_EQ(run("print = \"" + std::string(32, 'a') + "\""), int(Err::NameTooLong));
  EXPECT_EQ(run("print = \"a\" + \".txt\""), 0);  // one string expression
  EXPECT_EQ(run("print 6"), 0);
  EXPECT_EQ(file("a.txt"), " 6 \r\n");
  EXPECT_EQ(run("print = \"a.txtb.txt\""), int(Err::CannotOpen));
  // A destination list takes one file name at most.
  EXPECT_EQ(run("lprint = \"a.txt\" + lprint + \"b.txt\""), int(Err::Syntax));
  EXPECT_EQ(run("print = 5"), int(Err::Syntax));
}

}  // namespace
}  // namespace values_test

namespace values_test {
namespace {

// The Number held by the long variable of a one-letter name.
uint32_t long_var(char name) {
  for (uint16_t ref = 0; ref < arith::kVarTableBytes; ref = uint16_t(ref + arith::kVarEntryBytes)) {
    uint32_t e = arith::var_entry_lin(ref);
    // An entry holds its kind, the name length, then the name. Names are stored in upper case and
    // a single letter is followed by 0, so p is looked up as 'P'.
    if (rd8(e) == arith::kLongVar && rd8(e + 2) == uint8_t(name) && rd8(e + 3) == 0)
      return arith::para_lin(arith::var_value(ref));
  }
  return 0;
}

std::vector<uint16_t> words(uint32_t a) {
  std::vector<uint16_t> w;
  // size_of counts the header word too: kPacked | 5 gives six words.
  for (int i = 0; i < arith::size_of(a); ++i) w.push_back(rd16(a + 2u * uint32_t(i)));
  return w;
}

TEST_F(Values, MemberAssignmentReplacesAndAppendsElements) {
  ASSERT_EQ(run("p = 0 : q = 0"), 0);
  uint32_t p = long_var('P');
  ASSERT_NE(p, 0u);
  // pack(1, 2): count 2, then the integers 1 and 2.
  const uint16_t packed[] = {uint16_t(arith::kPacked | 5), 2, 1, 1, 1, 2};
  for (int i = 0; i < 6; ++i) wr16(p + 2u * uint32_t(i), packed[i]);
  ASSERT_EQ(run("member(p, 4) = 7"), 0);
  // Element 3 did not exist and is filled with the integer 0, a lone header word. The body is the
  // count, 1 1, 1 2, 0 and 1 7: eight words.
  EXPECT_EQ(words(p), (std::vector<uint16_t>{uint16_t(arith::kPacked | 8), 4, 1, 1, 1, 2, 0, 1, 7}));
  ASSERT_EQ(run("member(p, 1) = \"xyz\""), 0);
  // The string takes three words where the integer took two, so the body grows from 8 to 9 and the
  // later elements move up.
  EXPECT_EQ(words(p), (std::vector<uint16_t>{uint16_t(arith::kPacked | 9), 4, uint16_t(arith::kString | 0x8002),
                                             'x' | 'y' << 8, 'z', 1, 2, 0, 1, 7}));
  EXPECT_EQ(run("member(p, 0) = 1"), int(Err::BadParam));
  EXPECT_EQ(run("member(q, 1) = 1"), int(Err::BadParam));  // q holds no packed value
  EXPECT_EQ(run("member(q%, 1) = 1"), int(Err::BadParam));
  // The capacity of the target: W words for a long variable.
  ASSERT_EQ(run("word -10 : p = 0"), 0);
  // word changes the block sizes, so the address is looked up again.
  p = long_var('P');
  for (int i = 0; i < 6; ++i) wr16(p + 2u * uint32_t(i), packed[i]);
  // 2^100 needs seven words and a header. With the count and the first element that makes 1 + 2 +
  // 8 = 11, over the limit of 10; 2^64 makes 1 + 2 + 6 = 9 and fits.
  EXPECT_EQ(run("member(p, 2) = 2^100"), int(Err::TooLarge));
  // A refused assignment leaves the packed value untouched.
  EXPECT_EQ(words(p), (std::vector<uint16_t>(std::begin(packed), std::end(packed))));
  EXPECT_EQ(run("member(p, 2) = 2^64"), 0);
}

TEST_F(Values, CoeffAssignmentTargetsAndIndex) {
  ASSERT_EQ(run("v = 0"), 0);
  // A plain 0 is accepted as the target, unlike in member; a short variable or a negative index is
  // refused.
  EXPECT_EQ(run("coeff(v, 2) = 3"), 0);
  EXPECT_EQ(run("coeff(v%, 2) = 3"), int(Err::BadParam));
  EXPECT_EQ(run("coeff(v, -1) = 3"), int(Err::BadParam));
}

}  // namespace
}  // namespace values_test
