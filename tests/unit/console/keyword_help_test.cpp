// The keyword help key: the word at the cursor that goes to the help program.
#include <string>

#include "console/fixture.h"

namespace console_test {
namespace {

std::string g_word;
bool g_called = false;
void capture(const std::string& w) {
  g_word = w;
  g_called = true;
}

// The word handed over for the text of row 0 with the cursor at col.
std::string word_at(const char* text, int col) {
  clear_window();
  put_text(text);
  locate_cursor(uint8_t(col), 0);
  g_called = false;
  g_word = "(none)";
  set_help_hook(capture);
  keyword_help();
  set_help_hook(nullptr);
  EXPECT_TRUE(g_called);
  return g_word;
}

TEST_F(Console, KeywordHelpTakesTheWordUnderOrBeforeTheCursor) {
  struct Case {
    const char* text;
    int col;
    const char* word;
  } cases[] = {
      {"print modpow(3, 4, 5)", 12, "modpow"},  // on the parenthesis after it
      {"print modpow(3, 4, 5)", 8, "modpow"},   // inside it
      {"x = isqrt(n)", 4, "isqrt"},             // on its first letter
      {"a = #pi * 2", 6, "#pi"},                // "#" starts a word
      {"a = _X^2", 6, "_X"},
      {"s = chr$(65)", 5, "chr$"},              // "$" is taken and ends it
      {"s = chr$(65)", 8, ""},                  // but going back it ends the search
      {"y = fnsquare(3)", 12, "fn"},            // a user function: "fn" alone
      {"print 12ab", 10, ""},                   // begins with a digit: no word
      {"  ", 1, ""},
      {"abcdefghijklmnopqrstuvwxyz", 26, "klmnopqrstuvwxyz"},  // 16 cells back at most
  };
  for (const Case& c : cases) EXPECT_EQ(word_at(c.text, c.col), c.word) << c.text << " at " << c.col;
}

TEST_F(Console, KeywordHelpWithoutAHelpProgramDoesNothing) {
  clear_window();
  put_text("print");
  set_help_hook(nullptr);
  keyword_help();
  EXPECT_EQ(cursor_col(), 5);
}

}  // namespace
}  // namespace console_test
