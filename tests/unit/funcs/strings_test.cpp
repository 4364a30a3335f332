// The string functions on the calculation stack: cutting and searching,
// member( items, the width conversion tables in both directions (checked
// against the code page 932 conversion of the host), case, token strings,
// attrib( and type(, and the errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/num_support.h"
#include "arith/rpn.h"
#include "funcs/strings.h"
#include "host/host.h"

namespace tvtest {
namespace {

using namespace tv::funcs;
using tv::Err;
using tv::arith::calc_reset;

// The bytes of the string on top.
std::string top_string() {
  tv::arith::Addr a = tv::arith::top_addr();
  uint16_t h = tv::arith::hdr(a);
  EXPECT_EQ(tv::arith::type_of(h), tv::arith::kString);
  int n = 2 * tv::arith::len_of(h) - ((h & 0x8000) ? 1 : 0);
  std::string s;
  for (int i = 0; i < n; ++i) s += char(tv::rd8(a + 2 + uint32_t(i)));
  if (n & 1) {
    EXPECT_EQ(tv::rd8(a + 2 + uint32_t(n)), 0) << "spare byte";
  }
  return s;
}
const std::string& sj(const char* u) { return tv::host::sj(u); }

class Strings : public ArithTest {
 protected:
  // f applied to the string s; its string result.
  std::string on(void (*f)(), const std::string& s) {
    tv::arith::calc_reset();
    push_string(s);
    f();
    return top_string();
  }
  template <class F>
  std::optional<Err> fails(F&& f) {
    tv::arith::calc_reset();
    return error_of(f);
  }
};

TEST_F(Strings, LeftRightMid) {
  struct Case {
    std::string what;
    std::string want;
  };
  auto left = [&](const char* s, uint16_t n) {
    tv::arith::calc_reset();
    push_string(s);
    left_top(n);
    return top_string();
  };
  auto right = [&](const char* s, uint16_t n) {
    tv::arith::calc_reset();
    push_string(s);
    right_top(n);
    return top_string();
  };
  auto mid = [&](const char* s, uint16_t k, uint16_t n) {
    tv::arith::calc_reset();
    push_string(s);
    mid_top(k, n);
    return top_string();
  };
  EXPECT_EQ(left("abc", 5), "abc");
  EXPECT_EQ(left("abc", 1), "a");
  EXPECT_EQ(left("abc", 0), "");
  EXPECT_EQ(right("abc", 0), "");
  EXPECT_EQ(right("abc", 2), "bc");
  EXPECT_EQ(right("abc", 3), "abc");
  EXPECT_EQ(mid("abc", 4, 1), "");
  EXPECT_EQ(mid("abcdef", 2, kMidRest), "bcdef");
  EXPECT_EQ(mid("abcdef", 2, 1), "b");
  EXPECT_EQ(mid("abcdef", 6, 5), "f");
  auto e = fails([] {
    push_string("abc");
    mid_top(0, 1);
  });
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, Err::BadParam);
  for (auto f : {+[] { left_top(1); }, +[] { right_top(1); }, +[] { mid_top(1, 1); }}) {
    e = fails([&] {
      push_int("12");
      f();
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, Err::BadParam);
  }
}

TEST_F(Strings, PackedValuesAsSequences) {
  auto run = [&](void (*f)()) {
    calc_reset();
    rpn("1 2.5 \"x\" pack3");
    f();
    return top_text();
  };
  EXPECT_EQ(run([] { left_top(2); }), "( 1, 2.5)");
  EXPECT_EQ(run([] { left_top(9); }), "( 1, 2.5,x)");
  EXPECT_EQ(run([] { right_top(1); }), "(x)");
  EXPECT_EQ(run([] { mid_top(2, kMidRest); }), "( 2.5,x)");
  EXPECT_EQ(run([] { mid_top(4, 1); }), "()");
  EXPECT_EQ(run([] { member_top(2); }), " 2.5");
  EXPECT_EQ(run([] { len_top(); }), " 3");
  calc_reset();
  rpn("1 2 pack2");
  auto e = error_of([] { mid_top(4, 1); });
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, Err::BadParam);
  for (uint16_t i : {0, 3}) {
    calc_reset();
    rpn("1 2 pack2");
    e = error_of([&] { member_top(i); });
    ASSERT_TRUE(e) << i;
    EXPECT_EQ(*e, Err::BadParam);
  }
}

TEST_F(Strings, MemberItems) {
  auto item = [&](const std::string& s, uint16_t i) {
    calc_reset();
    push_string(s);
    member_top(i);
    return top_string();
  };
  const std::string s = "a, (b,c) ,d";
  std::vector<std::string> want = {"a", " (b,c)", "", "d", ""};
  for (uint16_t i = 1; i <= 5; ++i) EXPECT_EQ(item(s, i), want[i - 1]) << i;
  // Nested parentheses keep spaces and commas; an unmatched ")" ends the
  // nesting; an item of spaces only is empty.
  EXPECT_EQ(item("f(a, (b c)) g", 1), "f(a, (b c))");
  EXPECT_EQ(item("f(a, (b c)) g", 2), "g");
  EXPECT_EQ(item("x) y", 1), "x)");
  EXPECT_EQ(item("a,   ,b", 2), "");
  EXPECT_EQ(item("a,   ,b", 3), "b");
  EXPECT_EQ(item("", 1), "");
  auto e = fails([] {
    push_string("a");
    member_top(0);
  });
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, Err::BadParam);
}

TEST_F(Strings, AscChrLenSpc) {
  calc_reset();
  push_string("A");
  asc_top();
  EXPECT_EQ(top_text(), " 65");
  calc_reset();
  push_string("");
  asc_top();
  EXPECT_EQ(top_text(), " 0");
  calc_reset();
  push_string("AB\x01");
  asc_top();
  EXPECT_EQ(top_text(), " 82497");  // 0x014241
  for (auto [v, s] : std::vector<std::pair<const char*, std::string>>{
           {"65", "A"}, {"16961", "AB"}, {"0", std::string(1, '\0')}, {"82497", "AB\x01"}}) {
    calc_reset();
    push_int(v);
    chr_top();
    EXPECT_EQ(top_string(), s) << v;
    asc_top();
    EXPECT_EQ(top_text(), std::string(" ") + v);
  }
  struct LenCase {
    const char* prog;
    const char* want;
  };
  for (auto c : std::vector<LenCase>{{"0", " 0"}, {"255", " 8"}, {"256", " 9"}, {"-65536", " 17"}, {"\"abc\"", " 3"}}) {
    calc_reset();
    rpn(c.prog);
    len_top();
    EXPECT_EQ(top_text(), c.want) << c.prog;
  }
  for (const char* bad : {"1.5", "1 2 //", "1 i"}) {
    calc_reset();
    rpn(bad);
    auto e = error_of(len_top);
    ASSERT_TRUE(e) << bad;
    EXPECT_EQ(*e, Err::BadParam);
    calc_reset();
    rpn(bad);
    e = error_of(chr_top);
    ASSERT_TRUE(e) << bad;
    EXPECT_EQ(*e, Err::BadParam);
  }
  calc_reset();
  push_spaces(3);
  EXPECT_EQ(top_string(), "   ");
  push_spaces(1080);
  EXPECT_EQ(top_string().size(), 1080u);
  auto e = fails([] { push_spaces(1081); });
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, Err::BadParam);
}

TEST_F(Strings, Instr) {
  auto find = [&](const char* s, const char* t, uint16_t k, bool whole) {
    calc_reset();
    push_string(s);
    push_string(t);
    instr_top(k, whole);
    return top_text();
  };
  EXPECT_EQ(find("abcabc", "c", 1, true), " 3");
  EXPECT_EQ(find("abcabc", "c", 4, true), " 6");
  EXPECT_EQ(find("abcabc", "c", 0, true), " 3");
  EXPECT_EQ(find("abcabc", "bc", 3, true), " 5");
  EXPECT_EQ(find("abcabc", "abcd", 1, true), " 0");
  EXPECT_EQ(find("abcabc", "c", 7, true), " 0");
  EXPECT_EQ(find("hello", "ol", 1, false), " 3");
  EXPECT_EQ(find("hello", "ol", 4, false), " 4");
  EXPECT_EQ(find("hello", "xyz", 1, false), " 0");
  auto e = fails([] {
    push_string("abc");
    push_string("");
    instr_top(1, true);
  });
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, Err::BadParam);
  e = fails([] {
    push_string("abc");
    push_int("1");
    instr_top(1, false);
  });
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, Err::BadParam);
}

TEST_F(Strings, CaseLeavesDoubleByteCharactersAlone) {
  EXPECT_EQ(on(upper_top, "abcXYZ09"), "ABCXYZ09");
  EXPECT_EQ(on(lower_top, "abcXYZ09"), "abcxyz09");
  // Second bytes in the range of the letters: ｂ is 0x82 0x82, ア 0x83 0x41,
  // ト 0x83 0x67 ('g').
  for (const char* u : {"ｂ", "ア", "ト"}) {
    const std::string& k = sj(u);
    EXPECT_EQ(on(upper_top, "x" + k + "y"), "X" + k + "Y") << u;
    EXPECT_EQ(on(lower_top, "X" + k + "Y"), "x" + k + "y") << u;
  }
}

TEST_F(Strings, SpacesCut) {
  EXPECT_EQ(on(cutspc_top, " a b  c "), "abc");
  EXPECT_EQ(on(cutlspc_top, "  a b "), "a b ");
  EXPECT_EQ(on(cutlspc_top, "   "), "");
  EXPECT_EQ(on(cutspc_top, ""), "");
}

TEST_F(Strings, ZenkakuAndHankakuOfPrintableAscii) {
  // The full-width forms: the same shapes, with " ' ` \ ~ as ” ’ ‘ ￥ ～.
  const char* fulls[] = {"　", "！", "”", "＃", "＄", "％", "＆", "’", "（", "）", "＊", "＋", "，", "－", "．", "／"};
  for (int c = 0x20; c <= 0x2F; ++c) {
    std::string h(1, char(c));
    EXPECT_EQ(on(zenkaku_top, h), sj(fulls[c - 0x20])) << c;
    EXPECT_EQ(on(hankaku_top, sj(fulls[c - 0x20])), h) << c;
  }
  const char* more[] = {"：", "；", "＜", "＝", "＞", "？", "＠", "［", "￥", "］", "＾", "＿", "‘", "｛", "｜", "｝", "～"};
  const char* more_half = ":;<=>?@[\\]^_`{|}~";
  for (int i = 0; more_half[i]; ++i) {
    std::string h(1, more_half[i]);
    EXPECT_EQ(on(zenkaku_top, h), sj(more[i])) << h;
    EXPECT_EQ(on(hankaku_top, sj(more[i])), h) << h;
  }
  // Digits and letters, and every printable byte there and back.
  EXPECT_EQ(on(zenkaku_top, "09AZaz"), sj("０９ＡＺａｚ"));
  for (int c = 0x20; c <= 0x7E; ++c) {
    std::string h(1, char(c));
    std::string f = on(zenkaku_top, h);
    ASSERT_EQ(f.size(), 2u) << c;
    EXPECT_EQ(on(hankaku_top, f), h) << c;
  }
}

TEST_F(Strings, ZenkakuAndHankakuOfKatakana) {
  // Every half-width katakana and punctuation byte there and back.
  for (int c = 0xA1; c <= 0xDF; ++c) {
    std::string h(1, char(c));
    std::string f = on(zenkaku_top, h);
    ASSERT_EQ(f.size(), 2u) << c;
    EXPECT_EQ(on(hankaku_top, f), h) << c;
  }
  EXPECT_EQ(on(zenkaku_top, sj("｡｢｣､･ｰﾞﾟ")), sj("。「」、・ー゛゜"));
  EXPECT_EQ(on(zenkaku_top, sj("ｱｲｳｴｵﾝｦｧｯ")), sj("アイウエオンヲァッ"));
  // Voiced and semi-voiced letters combine; others keep the mark apart.
  EXPECT_EQ(on(zenkaku_top, sj("ｶﾞ")), sj("ガ"));
  EXPECT_EQ(on(zenkaku_top, sj("ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ")), sj("ガギグゲゴザジズゼゾダヂヅデド"));
  EXPECT_EQ(on(zenkaku_top, sj("ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ")), sj("バビブベボパピプペポ"));
  EXPECT_EQ(on(zenkaku_top, sj("ｳﾞｶﾟｱﾞ")), sj("ウ゛カ゜ア゛"));
  // Every full-width katakana from ァ to ン, except the three without a
  // half-width form, there and back.
  int converted = 0;
  for (int code = 0x8340; code <= 0x8393; ++code) {
    if (code == 0x837F) continue;  // no character
    std::string f = {char(code >> 8), char(code & 0xFF)};
    std::string h = on(hankaku_top, f);
    if (code == 0x838E || code == 0x8390 || code == 0x8391) {  // ヮ ヰ ヱ
      EXPECT_EQ(h, f) << std::hex << code;
      continue;
    }
    ASSERT_TRUE(h.size() == 1 || h.size() == 2) << std::hex << code;
    EXPECT_GE(uint8_t(h[0]), 0xA6) << std::hex << code;
    EXPECT_EQ(on(zenkaku_top, h), f) << std::hex << code;
    ++converted;
  }
  EXPECT_EQ(converted, 80);
  EXPECT_EQ(on(hankaku_top, sj("ガパヲン")), sj("ｶﾞﾊﾟｦﾝ"));
  // No half-width form: unchanged.
  EXPECT_EQ(on(hankaku_top, sj("ヴヵヶヮ漢字")), sj("ヴヵヶヮ漢字"));
}

TEST_F(Strings, WidthConversionOfTheOtherBytes) {
  EXPECT_EQ(on(hankaku_top, sj("○●")), "\xED\xEC");
  EXPECT_EQ(on(zenkaku_top, "\xED\xEC"), "\xED\xEC");  // lead bytes: copied with the next byte
  EXPECT_EQ(on(zenkaku_top, std::string("\x7F\x80\xA0", 3)), sj("□□□"));
  EXPECT_EQ(on(zenkaku_top, std::string("\x01\x1F", 2)), std::string("\x01\x1F", 2));
  EXPECT_EQ(on(zenkaku_top, sj("漢a")), sj("漢ａ"));
  // A lone lead byte at the end is copied.
  EXPECT_EQ(on(hankaku_top, "a\x82"), "a\x82");
  // The result stops where it would pass 1080 bytes.
  EXPECT_EQ(on(zenkaku_top, std::string(600, 'a')).size(), 1080u);
  for (auto f : {zenkaku_top, hankaku_top, upper_top, lower_top, cutspc_top, cutlspc_top, encode_top, decode_top}) {
    calc_reset();
    push_int("1");
    auto e = error_of(f);
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, Err::BadParam);
  }
}

TEST_F(Strings, TokenStrings) {
  std::string t = on(encode_top, "1+2");
  // 0, 0xF1 1, +, 0xF1 2, end of line
  EXPECT_EQ(t, std::string("\0\xF1\x01\x00\xDD\xF1\x02\x00\x0D", 9));
  EXPECT_EQ(on(encode_top, ""), std::string(1, '\0'));
  EXPECT_EQ(on(encode_top, t), t);  // already a token string
  // A text that begins with a number is no numbered line here.
  EXPECT_EQ(on(encode_top, "12"), std::string("\0\xF1\x0C\x00\x0D", 5));
  EXPECT_EQ(on(decode_top, t), "1 + 2");
  EXPECT_EQ(on(decode_top, on(encode_top, "print a,b:goto 10")), "print A, B: goto 10");
  EXPECT_EQ(on(decode_top, on(encode_top, "x=3.05")), "X= 3.05");
  EXPECT_EQ(on(decode_top, std::string(1, '\0')), "");
  // A comment in a token string is its text to the end, whatever its cache
  // field holds: pointing back at the comment itself it once made decode(
  // loop for ever, and pointing elsewhere it led the scan out of the string.
  for (int back : {0, 1, 200, 0x1000}) {
    tv::arith::calc_reset();
    push_string(std::string("\0\x98..xy", 6));
    tv::arith::Addr a = tv::arith::top_addr();
    const uint16_t rem = uint16_t(a - tv::kDataBase + 3);
    tv::wr16(a + 4, uint16_t(rem - back));
    decode_top();
    EXPECT_EQ(top_string(), "'xy") << back;
  }
  auto e = fails([] {
    push_string("1+2");
    decode_top();
  });
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, Err::BadParam);
  e = fails([] {
    push_string(std::string(1085, 'a'));
    encode_top();
  });
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, Err::BadParam);
}

TEST_F(Strings, AttribAndType) {
  struct Case {
    const char* prog;
    const char* attrib;
    const char* type;
  };
  for (auto c : std::vector<Case>{{"0", "00", " 1"},
                                  {"1", "0001", " 1"},
                                  {"-1", "8001", " 1"},
                                  {"1 2 //", "1004", " 2"},
                                  {"1 2 /", "4004", " 3"},
                                  {"1 i", "2003", " 4"},
                                  {"\"abc\"", "8802", " 5"},
                                  {"pack0", "0401", " 6"}}) {
    calc_reset();
    rpn(c.prog);
    attrib_top();
    EXPECT_EQ(top_string(), c.attrib) << c.prog;
    calc_reset();
    rpn(c.prog);
    type_top();
    EXPECT_EQ(top_text(), c.type) << c.prog;
  }
}

}  // namespace
}  // namespace tvtest
