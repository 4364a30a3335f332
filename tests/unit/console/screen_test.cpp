// The character writer, the cursor, scrolling, control codes written to the
// screen, the destinations and the function-key line.
#include <algorithm>

#include "console/fixture.h"

namespace console_test {
namespace {

TEST_F(Console, WritingWrapsAtTheRowEndAnd81CharactersAreOneLogicalLine) {
  put_n('a', 80);
  EXPECT_EQ(cursor_row(), 1);
  EXPECT_EQ(cursor_col(), 0);
  put("b");
  EXPECT_EQ(row_text(0), std::string(80, 'a'));
  EXPECT_EQ(row_text(1), "b");
  take_logical_line();
  EXPECT_EQ(taken(), std::string(80, 'a') + "b");
  EXPECT_EQ(ds16(kInputBuf), 82);
  EXPECT_EQ(cursor_row(), 2);
  EXPECT_EQ(cursor_col(), 0);
}

TEST_F(Console, OnlyAFullRowJoinsTheNextOne) {
  const std::string full(80, 'x'), short_(79, 'x');
  for (int width : {80, 79}) {
    SCOPED_TRACE(width);
    reset_console();
    init_screen();
    put_n('x', width);
    locate_cursor(0, 1);
    put("yz");
    take_logical_line();
    EXPECT_EQ(taken(), width == 80 ? full + "yz" : std::string("yz"));
  }
}

TEST_F(Console, DoubleByteCharacterAtTheLastColumnLeavesAFiller) {
  put_n('a', 79);
  put("あ");
  EXPECT_EQ(cell_ch(0, 79), kFiller);
  EXPECT_EQ(row_text(1), "あ");
  EXPECT_EQ(cursor_row(), 1);
  EXPECT_EQ(cursor_col(), 2);
  // The filler makes the row continue; reading back skips it.
  take_logical_line();
  EXPECT_EQ(taken(), std::string(79, 'a') + "あ");
}

TEST_F(Console, OverwritingEitherHalfBlanksTheOtherHalf) {
  struct Case { const char* before; int col; const char* text; const char* after; };
  const Case cases[] = {
      {"あい", 0, "A", "A い"},    // first half: the second half becomes a space
      {"あい", 1, "A", " Aい"},    // second half: the first half becomes a space
      {"aあb", 0, "い", "い b"},   // the trail lands on a first half
      {"あb", 1, "い", " い"},     // the lead lands on a second half
      {"あい", 0, "う", "うい"},   // whole over whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    reset_console();
    init_screen();
    put(c.before);
    g_scr.col = c.col;  // as after a cursor-left control code: no normalising
    g_scr.row = 0;
    put(c.text);
    EXPECT_EQ(row_text(0), c.after);
  }
}

TEST_F(Console, SetCursorNeverRestsOnASecondHalf) {
  put("aあ");
  locate_cursor(2, 0);
  EXPECT_EQ(cursor_col(), 1);
  EXPECT_EQ(g_rec.cur_col, 1);
  // A column past the row end wraps to the next row.
  locate_cursor(80, 3);
  EXPECT_EQ(cursor_row(), 4);
  EXPECT_EQ(cursor_col(), 0);
}

TEST_F(Console, ScrollingMovesTheWindowOnlyAndBlanksWithTheCurrentAttribute) {
  put("top");
  set_attribute(0x1E, false);
  locate_cursor(0, 23);
  put("last");
  new_line();  // at the window bottom: the window scrolls
  EXPECT_EQ(row_text(22), "last");
  EXPECT_EQ(cursor_row(), 23);
  EXPECT_EQ(cell(23, 0), 0x1E00);             // character 0, current attribute
  EXPECT_EQ(g_rec.cells[23 * 80], 0x0720);    // display filled with the scroll-fill attribute
  EXPECT_EQ(row_text(0), "");                 // "top" scrolled out
  EXPECT_EQ(cell(24, 3), 0x706C);             // the function-key line stays ('l' of load)
  scroll_down();
  EXPECT_EQ(row_text(23), "last");
  EXPECT_EQ(row_text(0), "");
}

TEST_F(Console, PrintedControlCodes) {
  // 12 clears the window and homes the cursor; the function-key line stays.
  put("abc\r\ndef");
  put_char(12);
  EXPECT_EQ(row_text(0), "");
  EXPECT_EQ(row_text(1), "");
  EXPECT_EQ(cursor_row(), 0);
  EXPECT_EQ(cursor_col(), 0);
  EXPECT_NE(row_text(24), "");

  // 7 deletes the character at the cursor (it is no bell).
  put("abcd\r");
  put_char(7);
  EXPECT_EQ(row_text(0), "bcd");
  EXPECT_EQ(cursor_col(), 0);

  // 9 tabs to the next multiple of 8, past the row end to the next row, and
  // off the second half of a character.
  put_char(12);
  put("ab\t");
  EXPECT_EQ(cursor_col(), 8);
  locate_cursor(75, 0);
  put_char(9);
  EXPECT_EQ(cursor_row(), 1);
  EXPECT_EQ(cursor_col(), 0);
  put("aaaaaaaあ\r\t");
  EXPECT_EQ(cursor_col(), 9);

  // 25 clears to the end of the logical line and no further.
  put_char(12);
  put_n('a', 80);
  put("bbb\r\nccc");
  locate_cursor(10, 0);
  put_char(25);
  EXPECT_EQ(row_text(0), std::string(10, 'a'));
  EXPECT_EQ(row_text(1), "");
  EXPECT_EQ(row_text(2), "ccc");

  // 14 opens an empty row at the cursor's row; the window's last row is lost.
  put_char(12);
  put("r0\r\nr1\r\nr2");
  locate_cursor(0, 23);
  put("lost");
  locate_cursor(1, 1);
  put_char(14);
  EXPECT_EQ(row_text(0), "r0");
  EXPECT_EQ(row_text(1), "");
  EXPECT_EQ(row_text(2), "r1");
  EXPECT_EQ(row_text(3), "r2");
  EXPECT_EQ(row_text(23), "");
  EXPECT_NE(row_text(24), "");
}

TEST_F(Console, CursorMovementCodes) {
  put("abc");
  put_char(1);
  EXPECT_EQ(cursor_col(), 0);
  put_char(6);  // end of the row's text
  EXPECT_EQ(cursor_col(), 3);
  put_char(19);
  put_char(19);
  put_char(19);
  put_char(19);  // column 0 of the window's top row: stays
  EXPECT_EQ(cursor_col(), 0);
  EXPECT_EQ(cursor_row(), 0);
  put_char(5);
  EXPECT_EQ(cursor_row(), 0);
  put_char(24);
  put_char(19);  // to the last column of the previous row
  EXPECT_EQ(cursor_row(), 0);
  EXPECT_EQ(cursor_col(), 79);
  put_char(4);  // and back
  EXPECT_EQ(cursor_row(), 1);
  EXPECT_EQ(cursor_col(), 0);
  put_char(17);
  EXPECT_EQ(cursor_col(), 0);
  // End on a full row: the last column; on an empty row: column 0.
  put_char(12);
  put_n('z', 80);
  locate_cursor(0, 0);
  put_char(6);
  EXPECT_EQ(cursor_col(), 79);
  locate_cursor(5, 1);
  put_char(6);
  EXPECT_EQ(cursor_col(), 0);
  // Right passes a double-byte character whole; from the window's last row
  // and column it scrolls.
  put_char(12);
  put("あい");
  locate_cursor(0, 0);
  put_char(4);
  EXPECT_EQ(cursor_col(), 2);
  locate_cursor(79, 23);
  put_char(4);
  EXPECT_EQ(cursor_row(), 23);
  EXPECT_EQ(cursor_col(), 0);
  EXPECT_EQ(row_text(22), "");
}

TEST_F(Console, InsertControlCodeTogglesModeAndShape) {
  show_cursor();
  EXPECT_EQ(g_rec.shape, g_layout.start_cursor_shape);
  put_char(22);
  EXPECT_TRUE(g_insert_mode);
  EXPECT_EQ(g_rec.shape, kInsertShape);
  overwrite_mode();
  EXPECT_FALSE(g_insert_mode);
  EXPECT_EQ(g_rec.shape, g_layout.start_cursor_shape);
  hide_cursor();
  EXPECT_EQ(g_rec.shape, kHiddenShape);
  put_char(22);  // hidden while output runs: the shape waits for show_cursor
  EXPECT_EQ(g_rec.shape, kHiddenShape);
  show_cursor();
  EXPECT_EQ(g_rec.shape, kInsertShape);
}

TEST_F(Console, TranscriptGetsEveryCharacterSentToTheScreen) {
  put("a\tb");
  new_line();
  put_char(7);
  EXPECT_EQ(g_rec.transcript, "a\tb\r\n\x07");
  fresh_line();  // column 0: nothing
  EXPECT_EQ(g_rec.transcript, "a\tb\r\n\x07");
  g_out_mask = kToPrinter;
  put("p");
  EXPECT_EQ(g_rec.transcript, "a\tb\r\n\x07");
}

TEST_F(Console, PrinterPathKeepsItsColumn) {
  g_out_mask = kToScreen | kToPrinter;
  put("ab");
  EXPECT_EQ(printer_column(), 2);
  put("\tc");
  EXPECT_EQ(printer_column(), 9);
  new_line();
  EXPECT_EQ(printer_column(), 0);
  put("\t");
  EXPECT_EQ(g_rec.printer, "ab      c\r\n        ");
  EXPECT_EQ(row_text(0), "ab      c");
  // Printer only: the screen is left alone.
  g_out_mask = kToPrinter;
  put("x");
  EXPECT_EQ(row_text(1), "");
}

TEST_F(Console, OtherDestinationsGoToTheirSinks) {
  static std::string got;
  got.clear();
  set_output_sink(kToOutputFile, [](uint8_t c) { got += char(c); });
  g_out_mask = kToOutputFile;
  put("x");
  new_line();
  EXPECT_EQ(got, "x\r\n");
  EXPECT_EQ(row_text(0), "");
  g_out_mask = kToPrintFile;  // no sink: nothing
  put("y");
  EXPECT_EQ(got, "x\r\n");
  set_output_sink(kToOutputFile, nullptr);
}

TEST_F(Console, FunctionKeyLineLayout) {
  auto expected = [](std::vector<std::pair<int, const char*>> keys) {
    std::string row(80, ' ');
    for (auto& [col, text] : keys) row.replace(size_t(col), std::string(text).size(), text);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
  };
  EXPECT_TRUE(key_line_shown());
  EXPECT_EQ(row_text(24), expected({{3, "load \""}, {10, "dir \"*"}, {17, "auto"}, {24, "list"},
                                    {33, "run"}, {40, "save \""}, {47, "xref"}, {54, "append"},
                                    {63, "edit"}, {70, "cont"}}));
  EXPECT_EQ(cell(24, 2), 0x0700);
  EXPECT_EQ(cell(24, 9), 0x0700);
  EXPECT_EQ(cell(24, 3) >> 8, kKeyLineAttr);
  EXPECT_EQ(cell(24, 36), (kKeyLineAttr << 8) | ' ');  // control codes of "run" show as spaces
  set_key_string(1, "goto *start");
  set_key_string(2, "gosub *sub");
  set_key_string(3, "ab\x82\xa0");  // a double-byte character inside the six
  set_key_string(4, "abcde\x82\xa0");  // one whose second half would be seventh
  EXPECT_EQ(row_text(24).substr(0, 30), "   start  sub    abあ   abcde");
  hide_key_line();
  EXPECT_EQ(row_text(24), "");
  EXPECT_FALSE(key_line_shown());
  set_key_string(5, "new");  // not redrawn while hidden
  EXPECT_EQ(row_text(24), "");
}

TEST_F(Console, DumpShowsRowsAsText) {
  put("ab");
  locate_cursor(0, 2);
  put_n('a', 79);
  put("漢");
  std::string d = dump_screen_utf8();
  std::string want = "ab\n\n" + std::string(79, 'a') + "\n漢\n";
  EXPECT_EQ(d.substr(0, want.size()), want);
  EXPECT_EQ(std::count(d.begin(), d.end(), '\n'), 25);
}

TEST_F(Console, NarrowScreenWindowAndKeyLine) {
  start(40, 10);
  EXPECT_EQ(window_end(), 9);
  EXPECT_EQ(row_text(9), "   load \" dir \"* auto   list     run");
  locate_cursor(0, 8);
  put_n('q', 41);
  EXPECT_EQ(row_text(7), std::string(40, 'q'));
  EXPECT_EQ(row_text(8), "q");
  EXPECT_EQ(row_text(9), "   load \" dir \"* auto   list     run");
  set_window(2, 6);
  EXPECT_EQ(cursor_row(), 5);
  clear_window();
  EXPECT_EQ(cursor_row(), 2);
  EXPECT_EQ(row_text(7), std::string(40, 'q'));
}

TEST_F(Console, EnterTextModeTakesTheBiosMetricsThatFit) {
  struct Case { int cols, last_row, rows; };
  // The room set aside (310 paragraphs) holds 31 rows of 80 columns.
  for (Case c : {Case{40, 9, 10}, Case{80, 24, 25}, Case{80, 59, 31}}) {
    SCOPED_TRACE(c.last_row);
    put("old text");
    g_rec.rows = c.rows;
    g_rec.cols = c.cols;
    g_rec.cells.assign(size_t(c.rows * c.cols), 0x0720);
    wr16(bios_lin(kBiosColumns), uint16_t(c.cols));
    wr8(bios_lin(kBiosLastRow), uint8_t(c.last_row));
    enter_text_mode();
    EXPECT_EQ(screen_columns(), c.cols);
    EXPECT_EQ(screen_rows(), c.rows);
    EXPECT_EQ(rd8(bios_lin(kBiosLastRow)), c.rows - 1);
    EXPECT_EQ(window_top(), 0);
    EXPECT_EQ(window_end(), c.rows - 1);
    EXPECT_EQ(row_text(0), "");
    EXPECT_EQ(cursor_row(), 0);
    EXPECT_EQ(row_text(c.rows - 1).substr(0, 9), "   load \"");
  }
}

}  // namespace
}  // namespace console_test
