// The line editor driven by a scripted keyboard: editing keys, insert and
// delete through logical lines, reading a line back, function keys and the
// cancel key.
#include <cstring>

#include "console/fixture.h"

namespace console_test {
namespace {

using host::kScanDel;
using host::kScanEnd;
using host::kScanIns;
using host::kScanLeft;
using host::kScanPgDn;
using host::kScanRight;

TEST_F(Console, TypedKeysAreEchoedButNotTranscribed) {
  type("abc");
  ext(kScanLeft);
  type("X\r");
  EXPECT_TRUE(edit_and_take());
  EXPECT_EQ(taken(), "abX");
  EXPECT_EQ(g_rec.transcript, "");
  EXPECT_EQ(g_rec.lines_taken, 1);
  EXPECT_EQ(cursor_row(), 1);
  EXPECT_EQ(cursor_col(), 0);
}

TEST_F(Console, EnterTakesTheWholeLogicalLineFromAnyOfItsRows) {
  put_n('p', 100);  // rows 0 and 1
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    locate_cursor(5, uint8_t(row));
    type("\r");
    EXPECT_TRUE(edit_and_take());
    EXPECT_EQ(taken(), std::string(100, 'p'));
    EXPECT_EQ(cursor_row(), 2);
  }
}

TEST_F(Console, FirstLineFeedOfACallIsDropped) {
  type("\nab\r");
  EXPECT_TRUE(edit_and_take());
  EXPECT_EQ(taken(), "ab");
  EXPECT_EQ(cursor_row(), 1);
}

TEST_F(Console, CursorNeverRestsOnASecondHalf) {
  type("あい");
  ext(kScanLeft);  // lands on the second half of い: moved to its first half
  type("\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(cursor_col(), 2);
  EXPECT_EQ(g_rec.cur_col, 2);
  ext(kScanLeft);
  ext(kScanRight);  // passes い whole
  ext(kScanRight);
  type("\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(cursor_col(), 4);
}

TEST_F(Console, TypingOverTheFirstHalfBlanksTheSecond) {
  put("あい");
  locate_cursor(0, 0);
  type("A\r");
  EXPECT_TRUE(edit_and_take());
  EXPECT_EQ(taken(), "A い");
}

TEST_F(Console, InsertOpensARowWhenTheNextRowHoldsAnotherLine) {
  put_n('a', 79);
  locate_cursor(0, 1);
  put("next");
  locate_cursor(0, 0);
  ext(kScanIns);
  type("X");
  type("\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_TRUE(g_insert_mode);
  EXPECT_EQ(row_text(0), "X" + std::string(79, 'a'));
  EXPECT_EQ(row_text(1), "");
  EXPECT_EQ(row_text(2), "next");
  // The row is full now: one more character ripples into the opened row.
  type("Y\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(row_text(0), "XY" + std::string(78, 'a'));
  EXPECT_EQ(row_text(1), "a");
  EXPECT_EQ(row_text(2), "next");
  take_logical_line();
  EXPECT_EQ(taken(), "XY" + std::string(79, 'a'));
}

TEST_F(Console, InsertIntoAShortRowShiftsOnlyThatRow) {
  put("abc\r\ndef");
  locate_cursor(1, 0);
  ext(kScanIns);
  type("XY\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(row_text(0), "aXYbc");
  EXPECT_EQ(row_text(1), "def");
  EXPECT_EQ(cursor_col(), 3);
}

TEST_F(Console, InsertMovesADoubleByteCharacterWholeToTheNextRow) {
  put_n('a', 78);
  put("あb");  // あ fills columns 78 and 79, b continues the line
  locate_cursor(0, 0);
  ext(kScanIns);
  type("X\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(cell_ch(0, 79), kFiller);
  EXPECT_EQ(row_text(0), "X" + std::string(78, 'a'));
  EXPECT_EQ(row_text(1), "あb");
}

TEST_F(Console, InsertingADoubleByteCharacterAtTheLastColumn) {
  put_n('a', 80);
  put("b");
  locate_cursor(79, 0);
  ext(kScanIns);
  type("あ\r");
  EXPECT_TRUE(edit_and_take());
  EXPECT_EQ(cell_ch(0, 79), kFiller);
  EXPECT_EQ(taken(), std::string(79, 'a') + "あab");
}

TEST_F(Console, InsertAtTheWindowBottomScrollsExceptFromTheTopRow) {
  locate_cursor(0, 23);
  put_n('a', 79);
  locate_cursor(0, 23);
  ext(kScanIns);
  type("X\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(row_text(22), "X" + std::string(79, 'a'));
  EXPECT_EQ(row_text(23), "");
  EXPECT_EQ(cursor_row(), 22);
  EXPECT_EQ(cursor_col(), 1);

  // A window of one row: the cursor is in its top row, the overflow is lost.
  reset_console();
  init_screen();
  set_window(10, 11);
  locate_cursor(0, 10);
  put_n('a', 79);
  locate_cursor(0, 10);
  g_insert_mode = true;
  type("XY\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(row_text(10), "XY" + std::string(78, 'a'));
  EXPECT_EQ(row_text(9), "");
  EXPECT_EQ(row_text(11), "");
}

TEST_F(Console, DeleteRemovesADoubleByteCharacterWhole) {
  put("aあb");
  locate_cursor(1, 0);
  ext(kScanDel);
  type("\r");
  EXPECT_TRUE(edit_and_take());
  EXPECT_EQ(taken(), "ab");
  EXPECT_GE(g_rec.flushes, 1);  // waiting keys are discarded after a delete
}

TEST_F(Console, DeletePullsTheLogicalLineAndRemakesFillers) {
  put_n('a', 79);
  put("あb");  // filler at column 79, あ starts row 1
  put("\r\n");
  put("other");
  locate_cursor(0, 0);
  ext(kScanDel);
  type("\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(row_text(0), std::string(78, 'a') + "あ");
  EXPECT_EQ(row_text(1), "b");
  EXPECT_EQ(row_text(2), "other");
  // A double-byte character pulled into the last column stays on its row
  // and the filler comes back.
  put_char(12);
  put_n('a', 80);
  put("あb");
  locate_cursor(0, 0);
  ext(kScanDel);
  type("\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(cell_ch(0, 79), kFiller);
  EXPECT_EQ(row_text(0), std::string(79, 'a'));
  EXPECT_EQ(row_text(1), "あb");
}

TEST_F(Console, BackspaceInColumn0JoinsTheRowWithTheOneAbove) {
  put("abc\r\ndef");
  locate_cursor(0, 1);
  type("\b\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(cursor_row(), 0);
  EXPECT_EQ(cursor_col(), 79);
  EXPECT_EQ(cell_ch(0, 79), 'd');
  EXPECT_EQ(row_text(1), "ef");
  take_logical_line();
  EXPECT_EQ(taken(), "abc" + std::string(76, ' ') + "def");
}

TEST_F(Console, BackspaceAtTheWindowsTopLeftDoesNothing) {
  put("abc");
  locate_cursor(0, 0);
  type("\b\r");
  EXPECT_TRUE(edit_and_take());
  EXPECT_EQ(taken(), "abc");
  // With the window lower down, its top row is the limit.
  set_window(3, 20);
  locate_cursor(0, 3);
  put("top");
  locate_cursor(0, 3);
  type("\b\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(cursor_row(), 3);
  EXPECT_EQ(row_text(3), "top");
}

TEST_F(Console, BackspaceRemovesADoubleByteCharacterWhole) {
  type("aあb");
  ext(kScanLeft);
  type("\b\r");
  EXPECT_TRUE(edit_and_take());
  EXPECT_EQ(taken(), "ab");
}

TEST_F(Console, EndGoesToTheEndOfTheRowsText) {
  put("abc   d");
  locate_cursor(0, 0);
  ext(kScanEnd);
  type("\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(cursor_col(), 7);
  ext(99);  // any other extended key acts as End too
  type("\r");
  locate_cursor(0, 0);
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(cursor_col(), 7);
}

TEST_F(Console, TakeLogicalLineOfUpToFiveRows) {
  put_n('x', 399);  // five rows, the last not full
  take_logical_line();
  EXPECT_EQ(taken(), std::string(399, 'x'));
  EXPECT_EQ(cursor_row(), 5);
}

TEST_F(Console, TooLongLineLeavesTheCursorBelowItsEnd) {
  // A line of six rows ending inside the window: the cursor goes to its last
  // row, the column unchanged.
  put_n('x', 450);
  locate_cursor(7, 2);
  try {
    take_logical_line();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.entry, Err::LineTooLong);
  }
  EXPECT_EQ(cursor_row(), 5);
  EXPECT_EQ(cursor_col(), 7);
  EXPECT_EQ(row_text(0), std::string(80, 'x'));  // the text stays
  EXPECT_EQ(g_rec.lines_taken, 1);
}

TEST_F(Console, TooLongLineReachingTheWindowEndScrolls) {
  for (int r = 18; r < 24; ++r) fill_row(r, 'x', 80);
  locate_cursor(5, 20);
  EXPECT_THROW(take_logical_line(), Error);
  EXPECT_EQ(cursor_row(), 23);
  EXPECT_EQ(cursor_col(), 0);
  EXPECT_EQ(row_text(22), std::string(80, 'x'));
  EXPECT_EQ(row_text(23), "");
}

TEST_F(Console, ExactlyFiveFullRowsAreTooLong) {
  // The fifth row is full, so the line continues into a sixth.
  put_n('x', 400);
  EXPECT_THROW(take_logical_line(), Error);
}

TEST_F(Console, TrailingSpacesAndEmptyCells) {
  put("a");
  locate_cursor(5, 0);
  put("b   ");
  take_logical_line();
  EXPECT_EQ(taken(), "a    b");
  EXPECT_EQ(ds16(kInputBuf), 7);
  // An empty row gives length 1.
  take_logical_line();
  EXPECT_EQ(ds16(kInputBuf), 1);
  // A row of spaces too.
  put("    \r");
  take_logical_line();
  EXPECT_EQ(ds16(kInputBuf), 1);
}

TEST_F(Console, LineStartsAboveTheWindowTop) {
  put_n('w', 90);  // rows 0 and 1
  set_window(1, 24);
  locate_cursor(3, 1);
  take_logical_line();
  EXPECT_EQ(taken(), std::string(90, 'w'));
}

TEST_F(Console, ControlKeysTyped) {
  // Ctrl-Y clears the rest of the logical line; Ctrl-N opens a row.
  put_n('a', 100);
  put("\r\nnext");
  locate_cursor(2, 0);
  type("\x19\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(row_text(0), "aa");
  EXPECT_EQ(row_text(1), "");
  EXPECT_EQ(row_text(2), "next");
  locate_cursor(0, 2);
  type("\x0e\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(row_text(2), "");
  EXPECT_EQ(row_text(3), "next");
  // Ctrl-B clears from the start of the cursor's row to the window end.
  locate_cursor(1, 0);
  type("\x02\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(row_text(0), "");
  EXPECT_EQ(row_text(3), "");
  EXPECT_EQ(cursor_col(), 1);
  EXPECT_NE(row_text(24), "");
}

TEST_F(Console, F2TypesTheDirCommandClearsTheRestAndExecutes) {
  put("something long that was on the row before");
  g_rec.transcript.clear();
  locate_cursor(0, 0);
  ext(host::kScanF1 + 1);
  EXPECT_TRUE(edit_and_take());  // no Enter typed: the key's own ends the line
  EXPECT_EQ(taken(), "dir \"*.tq\"");
  EXPECT_TRUE(g_rec.keys.empty());
  EXPECT_EQ(g_rec.transcript, "");
}

TEST_F(Console, F1LeavesTheCursorAfterTheQuote) {
  ext(host::kScanF1);
  type("\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_EQ(cursor_col(), 6);
  take_logical_line();
  EXPECT_EQ(taken(), "load \"");
}

TEST_F(Console, FunctionKeyTextLimits) {
  struct Case { const char* text; const char* typed; };
  const Case cases[] = {
      {"", " "},
      {"abcdefghijklmnopqrst", "abcdefghijklmno"},
      {"print 1", "print 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    put_char(12);
    set_key_string(3, c.text);
    ext(host::kScanF1 + 2);
    type("\r");
    EXPECT_TRUE(edit_keys());
    EXPECT_EQ(row_text(0), std::string(c.typed) == " " ? "" : c.typed);
    EXPECT_EQ(int(cursor_col()), int(std::strlen(c.typed)));
  }
}

TEST_F(Console, ReplayGoesOnAfterAnEnterInsideTheKeyText) {
  set_key_string(1, "ab\rcd\r");
  ext(host::kScanF1);
  EXPECT_TRUE(edit_and_take());
  EXPECT_EQ(taken(), "ab");
  EXPECT_TRUE(edit_and_take());  // reads no key: the rest of the replay
  EXPECT_EQ(taken(), "cd");
  type("e\r");
  EXPECT_TRUE(edit_and_take());
  EXPECT_EQ(taken(), "e");
}

TEST_F(Console, CancelKeysWithBreakingEnabledAndDisabled) {
  struct Case { bool with_page_down; bool enabled; };
  for (Case c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
    SCOPED_TRACE(std::to_string(c.with_page_down) + std::to_string(c.enabled));
    start(80, 25);
    exec::g_break_enable = c.enabled;
    exec::request_break();
    type("ab");
    if (c.with_page_down)
      ext(kScanPgDn);
    else
      key(3);
    type("c\r");
    if (c.enabled) {
      EXPECT_FALSE(edit_keys());
      EXPECT_EQ(ds16(kInputBuf), 0);
      EXPECT_FALSE(exec::break_requested());
      EXPECT_EQ(g_rec.lines_taken, 0);  // the cursor stays on its row
      EXPECT_EQ(row_text(0), "ab");  // the text stays on the screen
    } else {
      EXPECT_TRUE(edit_and_take());
      EXPECT_EQ(taken(), "abc");
    }
  }
  exec::g_break_enable = 1;
}

TEST_F(Console, EnterClearsAPendingBreak) {
  exec::request_break();
  ASSERT_TRUE(exec::break_requested());
  type("x\r");
  EXPECT_TRUE(edit_keys());
  EXPECT_FALSE(exec::break_requested());
}

TEST_F(Console, ReadLineShowsTheCursorAndReturnsTheLength) {
  type("hello\r");
  EXPECT_EQ(read_line(), 6);
  EXPECT_EQ(taken(), "hello");
  EXPECT_TRUE(g_scr.cursor_shown);
  EXPECT_EQ(g_rec.shape, g_layout.start_cursor_shape);
  type("\x03");
  EXPECT_EQ(read_line(), 0);
  EXPECT_EQ(g_rec.lines_taken, 1);  // a cancelled line is not handed over
}

TEST_F(Console, InsertKeyTogglesTheCursorShape) {
  ext(kScanIns);
  type("\r");
  EXPECT_EQ(read_line(), 1);
  EXPECT_EQ(g_rec.shape, kInsertShape);
  overwrite_mode();
  EXPECT_EQ(g_rec.shape, g_layout.start_cursor_shape);
}

}  // namespace
}  // namespace console_test
