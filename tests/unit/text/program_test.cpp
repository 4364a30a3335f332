// The program store: inserting, replacing and deleting lines, the text
// area limit, finding lines and the line of a position.
#include <gtest/gtest.h>

#include <string>

#include "text_util.h"

namespace {

using tt::Bytes;
using tv::text::g_prog;

// Types numbered lines through tt::enter and checks how the store arranges them, reading the
// records back with tt::program or as raw bytes. Each test begins with an empty program, which is
// just a zero word at kProgArea. Records lie without gaps in ascending order and that zero word
// moves along behind them; g_prog.end is the address of its second byte. Most expected sizes come
// from adding up record bytes by hand.
class Program : public testing::Test {
 protected:
  void SetUp() override { tv::text::new_program(); }
};

// Tokenizes the line again to get what tt::Line::body should hold: indentation byte, tokens and
// carriage return. This overwrites the input and token buffers, so it must not come between
// tokenizing and storing a line.
Bytes body_of(const std::string& line) {
  Bytes t = tt::tokens(line);
  return Bytes(t.begin() + 2, t.end());  // without the line number
}

TEST_F(Program, EmptyProgram) {
  EXPECT_EQ(tv::ds16(tv::kProgArea), 0);
  EXPECT_EQ(g_prog.end, tv::kProgArea + 1);
  EXPECT_EQ(g_prog.start, tv::kProgArea);
  EXPECT_EQ(tv::text::free_text_bytes(), 39655);
  EXPECT_FALSE(g_prog.labels_valid);
  EXPECT_TRUE(tt::program().empty());
}

TEST_F(Program, LinesAreKeptInOrder) {
  tt::enter("30 print 3");
  tt::enter("10 print 1");
  tt::enter("20 print 2");
  tt::enter("40 print 4");
  EXPECT_EQ(tt::numbers(), (std::vector<uint16_t>{10, 20, 30, 40}));
  EXPECT_EQ(tt::program()[2].body, body_of("30 print 3"));
  EXPECT_EQ(g_prog.current_line, 40);
  EXPECT_EQ(g_prog.last_stored, 40);
  // The value is the last line's indentation plus 5: the least indentation of 3 gives 8, and the
  // six blanks after 25 below give 11.
  EXPECT_EQ(g_prog.last_indent5, 8);
  tt::enter("25      x=1");
  EXPECT_EQ(g_prog.last_indent5, 11);
  EXPECT_EQ(tv::text::free_text_bytes(), 39655 - (4 * 10 + 14));
}

TEST_F(Program, ReplaceLongerThenShorter) {
  tt::enter("10 print 1");
  tt::enter("20 print 2");
  tt::enter("30 print 3");
  std::vector<tt::Line> before = tt::program();
  tt::enter("20 print \"a much longer line than before\", 12345678901234567890");
  std::vector<tt::Line> longer = tt::program();
  ASSERT_EQ(longer.size(), 3u);
  EXPECT_EQ(longer[0], before[0]);
  EXPECT_EQ(longer[1].body, body_of("20 print \"a much longer line than before\", 12345678901234567890"));
  EXPECT_EQ(longer[2], before[2]);
  tt::enter("20 x");
  std::vector<tt::Line> shorter = tt::program();
  ASSERT_EQ(shorter.size(), 3u);
  EXPECT_EQ(shorter[0], before[0]);
  EXPECT_EQ(shorter[1].body, body_of("20 x"));
  EXPECT_EQ(shorter[2], before[2]);
  EXPECT_EQ(g_prog.end, tv::kProgArea + 10 + 10 + 10 + 1);
}

TEST_F(Program, DeleteLines) {
  tt::enter("10 print 1");
  tt::enter("20 print 2");
  tt::enter("30 print 3");
  tt::enter("20");
  EXPECT_EQ(tt::numbers(), (std::vector<uint16_t>{10, 30}));
  tt::enter("10");
  EXPECT_EQ(tt::numbers(), (std::vector<uint16_t>{30}));
  tt::enter("30   ");
  EXPECT_TRUE(tt::program().empty());
  EXPECT_EQ(g_prog.end, tv::kProgArea + 1);
}

TEST_F(Program, DeletingAMissingLineChangesNothing) {
  tt::enter("10 print 1");
  tt::enter("30 print 3");
  Bytes before = tt::program_bytes();
  uint16_t end = g_prog.end;
  for (const char* l : {"5", "20", "40"}) {
    tt::enter(l);
    EXPECT_EQ(tt::program_bytes(), before);
    EXPECT_EQ(g_prog.end, end);
  }
}

TEST_F(Program, AnyChangeInvalidatesTheLabelTable) {
  tt::enter("10 *a");
  tv::text::build_label_table();
  EXPECT_TRUE(g_prog.labels_valid);
  tt::enter("5");
  EXPECT_FALSE(g_prog.labels_valid);
}

// Fills the text area with comment lines so that exactly `room` bytes stay
// free (room well below the free space); returns the next unused line
// number. A comment line "n '" with k characters is a record of 9 + k bytes.
uint16_t fill_leaving(uint32_t room) {
  // A full comment line takes 1009 bytes. The loop stops once at most 1019 bytes are to be filled,
  // and at least 11 are then left, so k below is between 2 and 1010 and cannot wrap. For room 20
  // in an empty program, 39635 bytes are to be filled: 39 full lines leave 284, so k is 275.
  uint16_t n = 1000;
  while (tv::text::free_text_bytes() - room > 1019) tt::enter(std::to_string(n++) + " '" + std::string(1000, 'x'));
  uint32_t k = tv::text::free_text_bytes() - room - 9;
  tt::enter(std::to_string(n++) + " '" + std::string(k, 'x'));
  return n;
}

TEST_F(Program, TextAreaFull) {
  uint16_t n = fill_leaving(20);
  ASSERT_EQ(tv::text::free_text_bytes(), 20u);
  const std::string num = std::to_string(n);
  const std::string too_long = num + " '" + std::string(12, 'y');  // 21 bytes
  Bytes before = tt::program_bytes();
  EXPECT_EQ(tt::error_of([&] { tt::enter(too_long); }), int(tv::Err::TextFull));
  EXPECT_EQ(tt::program_bytes(), before);
  EXPECT_EQ(tt::error_of([&] { tt::enter("1 '" + std::string(12, 'y')); }), int(tv::Err::TextFull));
  EXPECT_EQ(tt::program_bytes(), before);  // nor in front of the others
  tt::enter(num + " '" + std::string(11, 'y'));  // exactly 20 bytes
  EXPECT_EQ(tv::text::free_text_bytes(), 0u);
  // Full: nothing more goes in and a longer replacement is refused, while
  // replacing by a line of the same length or a shorter one works.
  before = tt::program_bytes();
  EXPECT_EQ(tt::error_of([&] { tt::enter("1 x"); }), int(tv::Err::TextFull));
  EXPECT_EQ(tt::error_of([&] { tt::enter(too_long); }), int(tv::Err::TextFull));
  EXPECT_EQ(tt::program_bytes(), before);
  // No byte is free here, so this works only if the space of the replaced record counts as
  // available.
  tt::enter(num + " '" + std::string(11, 'z'));
  EXPECT_EQ(tv::text::free_text_bytes(), 0u);
  EXPECT_EQ(tt::program().back().body, body_of(num + " '" + std::string(11, 'z')));
  tt::enter(num + " x");
  EXPECT_EQ(tv::text::free_text_bytes(), 10u);
  EXPECT_EQ(tt::program().back().body, body_of(num + " x"));
  tt::enter("1000 x");
  EXPECT_EQ(tv::text::free_text_bytes(), 10u + 1009u - 10u);
}

// The returned address is also where a missing line would go: Before gives the first record with a
// higher number, End gives the zero word after the last record.
TEST_F(Program, FindLine) {
  using tv::text::Where;
  auto where = [](uint16_t n) { return tv::text::find_line(n); };
  EXPECT_EQ(where(10).where, Where::End);
  EXPECT_EQ(where(10).rec, tv::kProgArea);
  tt::enter("10 print 1");
  tt::enter("20 print 2");
  std::vector<tt::Line> p = tt::program();
  EXPECT_EQ(where(10).where, Where::Found);
  EXPECT_EQ(where(10).rec, p[0].rec);
  EXPECT_EQ(where(20).rec, p[1].rec);
  EXPECT_EQ(where(15).where, Where::Before);
  EXPECT_EQ(where(15).rec, p[1].rec);
  EXPECT_EQ(where(1).where, Where::Before);
  EXPECT_EQ(where(1).rec, p[0].rec);
  EXPECT_EQ(where(21).where, Where::End);
  EXPECT_EQ(where(21).rec, g_prog.end - 1);
}

TEST_F(Program, LineOfPosition) {
  tt::enter("10 print 1");
  tt::enter("20 print 2");
  tt::enter("30 print 3");
  std::vector<tt::Line> p = tt::program();
  EXPECT_EQ(tv::text::line_of_position(p[0].rec), 10);
  EXPECT_EQ(tv::text::line_of_position(uint16_t(p[0].rec + 5)), 10);
  EXPECT_EQ(tv::text::line_of_position(uint16_t(p[1].rec - 1)), 10);  // its carriage return
  EXPECT_EQ(tv::text::line_of_position(p[1].rec), 20);
  EXPECT_EQ(tv::text::line_of_position(uint16_t(p[2].rec + 7)), 30);
  // The end marker still counts as part of the last line, while a position in the direct text
  // gives 0.
  EXPECT_EQ(tv::text::line_of_position(uint16_t(g_prog.end - 1)), 30);
  EXPECT_EQ(tv::text::line_of_position(tv::kDirectText), 0);
}

}  // namespace
