// Stepping over one token.
#include <gtest/gtest.h>

#include "text_util.h"

namespace {

using tt::Bytes;

constexpr uint16_t kAt = 0x2000;  // scratch place in the program area

void put(const Bytes& b) {
  for (size_t i = 0; i < b.size(); ++i) tv::ds8(uint16_t(kAt + i), b[i]);
}

uint16_t skip_at() { return tv::text::skip_token(tv::ds8(kAt), uint16_t(kAt + 1)); }

// A comment's cache is followed only forward to a carriage return; a cache
// that points back (program text damaged by poke) or at another byte is
// ignored and the comment is scanned instead.
TEST(SkipToken, CommentCacheIsTrustedOnlyForwardToACarriageReturn) {
  put({0x98, 0, 0, 'a', 'b', 0x0D, 'c', 0x0D});
  EXPECT_EQ(skip_at(), kAt + 5);
  tv::ds16(uint16_t(kAt + 1), uint16_t(kAt + 7));  // a filled cache: the later carriage return
  EXPECT_EQ(skip_at(), kAt + 7);
  tv::ds16(uint16_t(kAt + 1), uint16_t(kAt));  // back at the comment itself
  EXPECT_EQ(skip_at(), kAt + 5);
  tv::ds16(uint16_t(kAt + 1), uint16_t(kAt + 6));  // ahead, but not at a carriage return
  EXPECT_EQ(skip_at(), kAt + 5);
}

TEST(SkipToken, EveryClass) {
  struct Case {
    Bytes bytes;  // the token and what follows it
    int length;   // bytes of the whole token
  };
  const Case cases[] = {
      {{'"', 'a', 'b', '"', 'x'}, 4},
      {{'"', '"'}, 2},
      {{'"', 'a', 0x0D}, 2},  // stops in front of the carriage return
      {{'(', 0xF1}, 1},
      {{0x0D, 0}, 1},
      {{0x80, 0x99, 0, 0}, 2},
      {{0x80, 0xE6, 0, 0}, 2},
      {{0x80, 0xE7, 5, 5, 9}, 4},
      {{0x80, 0xE8, 5, 5, 9}, 4},
      {{0x81, 2, 'X', 0}, 4},
      {{0x84, 3, 'A', 'b', 'c'}, 5},
      {{0x86, 16}, 18},
      {{0xB2, 0x80}, 2},
      {{0x8D, 1, 1}, 3},
      {{0x8F, 1, 1}, 3},
      {{0x90, 1, 1}, 3},
      {{0x91, 1, 1}, 3},
      {{0x92, 1, 1}, 3},
      {{0x93, 1, 1}, 3},
      {{0xB0, 1, 1}, 3},
      {{0xB6, 1, 1}, 3},
      {{0xB8, 1, 1}, 3},
      {{0xB9, 1, 1}, 3},
      {{0xAF, 1, 1, 0xB0, 1, 1}, 6},
      {{0x98, 0, 0, 'a', '"', 0x0D}, 5},  // up to, not past, the carriage return
      {{0xF0, 0xF1}, 1},
      {{0xF1, 0xF2, 0xF2}, 3},
      {{0xF4, 0, 0}, 3},
      {{0xF2, 3, 0, 1, 1, 1, 1, 1, 1}, 9},
      {{0xF2, 3, 0x84, 1, 1, 1, 1, 1, 1}, 9},  // type and sign bits above the length
      {{0xF5, 2, 'A', 'b', 0, 0}, 6},
      {{0xF6, 1, '_', 7, 7}, 5},
      {{0x87}, 1},
      {{0x9E}, 1},
      {{0xBB, 0xF2}, 1},
      {{0xBD}, 1},
      {{0xC0}, 1},
      {{0xE7}, 1},
      {{0xEF}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    put(c.bytes);
    EXPECT_EQ(skip_at(), kAt + c.length);
  }
}

TEST(SkipToken, FilledCommentCacheIsFollowed) {
  put({0x98, 0x34, 0x21, 'a', 0x0D});
  tv::ds8(0x2134, 0x0D);  // the carriage return a comment run ends at
  EXPECT_EQ(skip_at(), 0x2134);
}

TEST(SkipToken, BytesThatNeverStartATokenFail) {
  for (int b : {0xF3, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF}) {
    SCOPED_TRACE(b);
    put({uint8_t(b), 0, 0, 0});
    EXPECT_EQ(tt::error_of(skip_at), int(tv::Err::Syntax));
  }
}

// Stepping through tokenized lines token by token lands exactly on their
// carriage return: the tokenizer and the stepping rule agree.
TEST(SkipToken, WalksTokenizedLines) {
  const char* lines[] = {
      "if a then 100 else *b:elseif x%(1)>=2 and{y#()} or{z} then print \"s\";",
      "while 1:wend:repeat:until 0:loop:jump:endloop:end loop ** fn*f(2) .g",
      "a=3.05+.5+0x1F+123456789012345678901234567890+1..5+3#i+#pi+_x+date$+time1000",
      "goto *lbl:gosub 10:&*q:def fnh(x)=x:on error goto 100:print \"open",
      "x=1 ' comment with \"quote and : colon",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    tt::set_input(line);
    tv::text::Tokenized t = tv::text::tokenize();
    uint16_t p = uint16_t(tv::kLineTokBuf + 2);
    int steps = 0;
    while (tv::ds8(p) != 0x0D && steps < 200) {
      p = tv::text::skip_token(tv::ds8(p), uint16_t(p + 1));
      ++steps;
    }
    EXPECT_EQ(p, tv::kLineTokBuf + t.length - 1);
  }
}

}  // namespace
