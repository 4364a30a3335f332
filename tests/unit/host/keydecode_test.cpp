// The key decoder: the sequences terminals send for each key, Enter and
// Backspace in pipes and terminals, UTF-8 into code page 932 with the geta
// mark for what has no form there, and input that is no key at all.
#include "host/keydecode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"

namespace {

using tv::host::decode_keys;
using tv::host::KeyDecoder;
using namespace tv::host;

constexpr int E(int scan) { return scan << 8; }
constexpr int kGeta0 = 0x81, kGeta1 = 0xAC;

struct Case {
  const char* bytes;
  std::vector<int> keys;
};

// Sequences of xterm, VT220, rxvt, tmux, screen and the linux console.
const Case kTerminalSequences[] = {
    // Cursor keys: normal and application mode, with modifiers.
    {"\033[A", {E(kScanUp)}},
    {"\033[B", {E(kScanDown)}},
    {"\033[C", {E(kScanRight)}},
    {"\033[D", {E(kScanLeft)}},
    {"\033OA", {E(kScanUp)}},
    {"\033OD", {E(kScanLeft)}},
    {"\033[1;2C", {E(kScanRight)}},          // Shift-Right: Right
    {"\033[c", {E(kScanRight)}},             // rxvt Shift-Right
    {"\033[1;5D", {E(kScanCtrlLeft)}},
    {"\033[1;5C", {E(kScanCtrlRight)}},
    {"\033Od", {E(kScanCtrlLeft)}},          // rxvt Ctrl-Left
    {"\033Oc", {E(kScanCtrlRight)}},
    {"\033[5D", {E(kScanCtrlLeft)}},         // old xterm
    {"\033[1;5A", {}},                       // Ctrl-Up: no such key
    {"\033[1;3D", {}},                       // Alt-Left: dropped
    // Home and End in all their forms.
    {"\033[H", {E(kScanHome)}},
    {"\033OH", {E(kScanHome)}},
    {"\033[1~", {E(kScanHome)}},
    {"\033[7~", {E(kScanHome)}},
    {"\033[F", {E(kScanEnd)}},
    {"\033OF", {E(kScanEnd)}},
    {"\033[4~", {E(kScanEnd)}},
    {"\033[8~", {E(kScanEnd)}},
    {"\033[1;5H", {E(kScanCtrlHome)}},
    {"\033[7^", {E(kScanCtrlHome)}},         // rxvt Ctrl-Home
    {"\033[1;5F", {E(kScanCtrlEnd)}},
    // Editing and paging keys.
    {"\033[2~", {E(kScanIns)}},
    {"\033[3~", {E(kScanDel)}},
    {"\033[3;2~", {E(kScanDel)}},
    {"\033[5~", {E(kScanPgUp)}},
    {"\033[6~", {E(kScanPgDn)}},
    {"\033[5;5~", {E(kScanCtrlPgUp)}},
    {"\033[6^", {E(kScanCtrlPgDn)}},
    // Shift-Page Up and Down page the scrollback (xterm and rxvt forms).
    {"\033[5;2~", {kEvScrollBack}},
    {"\033[6;2~", {kEvScrollForward}},
    {"\033[5$", {kEvScrollBack}},
    {"\033[6$", {kEvScrollForward}},
    // The mouse wheel (SGR, X10 and urxvt reports); other buttons dropped.
    {"\033[<64;10;5M", {kEvWheelBack}},
    {"\033[<65;10;5M", {kEvWheelForward}},
    {"\033[<0;10;5M", {}},
    {"\033[<0;10;5m", {}},
    {"\033[M`!!", {kEvWheelBack}},
    {"\033[Ma!!", {kEvWheelForward}},
    {"\033[M !!", {}},
    {"\033[96;10;5M", {kEvWheelBack}},
    // Function keys.
    {"\033OP", {E(kScanF1)}},
    {"\033OQ", {E(kScanF1 + 1)}},
    {"\033OR", {E(kScanF1 + 2)}},
    {"\033OS", {E(kScanF1 + 3)}},
    {"\033[11~", {E(kScanF1)}},
    {"\033[14~", {E(kScanF1 + 3)}},
    {"\033[[A", {E(kScanF1)}},               // linux console
    {"\033[[E", {E(kScanF1 + 4)}},
    {"\033[15~", {E(kScanF1 + 4)}},
    {"\033[17~", {E(kScanF1 + 5)}},
    {"\033[21~", {E(kScanF10)}},
    {"\033[23~", {E(kScanF11)}},
    {"\033[24~", {E(kScanPrintScreen)}},     // F12 is Print Screen
    {"\033[24;2~", {E(kScanPrintScreen)}},
    {"\033[1;2P", {E(kScanShiftF1)}},
    {"\033O2P", {E(kScanShiftF1)}},
    {"\033[15;5~", {E(kScanCtrlF1 + 4)}},
    {"\033[15;3~", {}},                      // Alt-F5: dropped
    // Keypad in application mode.
    {"\033OM", {13}},
    {"\033Oq", {'1'}},
    {"\033Ok", {'+'}},
    // Sequences that are no key are dropped whole.
    {"\033[99~", {}},
    {"\033[200~ab\033[201~", {'a', 'b'}},    // bracketed paste markers
    {"\033[Z", {}},                          // Shift-Tab
    {"\033[?1;2c", {}},                      // a terminal's reply
    {"\033]11;rgb:0000/0000/0000\007x", {'x'}},
    {"\033]0;title\033\\x", {'x'}},
    {"\033P1$r0m\033\\", {}},
    {"\033[27;5;13~", {}},                   // xterm modifyOtherKeys
    {"\033[1;5Zq", {'q'}},
    // Esc on its own, or before a byte that starts no sequence.
    {"\033", {27}},
    {"\033x", {27, 'x'}},
    {"\033\033[A", {27, E(kScanUp)}},
    // A sequence broken off by a control byte or a character.
    {"\033[1\r", {13}},
    {"\033[1;\033[B", {E(kScanDown)}},
    {"\033[", {}},
    {"\033O", {}},
    {"\033[12", {}},
};

TEST(KeyDecoder, TerminalSequences) {
  for (const Case& c : kTerminalSequences)
    EXPECT_EQ(decode_keys(KeyDecoder::kTerminal, c.bytes), c.keys) << "input " << testing::PrintToString(std::string(c.bytes));
}

// A pipe decodes the same sequences; there is no scrollback and no mouse.
TEST(KeyDecoder, PipeSequences) {
  const Case cases[] = {
      {"\033[A", {E(kScanUp)}},
      {"\033[1~", {E(kScanHome)}},
      {"\033[24~", {E(kScanPrintScreen)}},
      {"\033[5;2~", {E(kScanPgUp)}},
      {"\033[6$", {E(kScanPgDn)}},
      {"\033[<64;1;1M", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decode_keys(KeyDecoder::kPipe, c.bytes), c.keys) << testing::PrintToString(std::string(c.bytes));
}

TEST(KeyDecoder, EnterCtrlJAndBackspace) {
  // A terminal in raw mode: CR is Enter, LF is Ctrl-J, DEL is Backspace.
  EXPECT_EQ(decode_keys(KeyDecoder::kTerminal, "a\rb\nc\x7f\x08\x03\x13\x11\x1a\x1c\x16"),
            (std::vector<int>{'a', 13, 'b', 10, 'c', 8, 8, 3, 0x13, 0x11, 0x1a, 0x1c, 0x16}));
  // A pipe: LF, CR LF and CR are each one Enter.
  EXPECT_EQ(decode_keys(KeyDecoder::kPipe, "a\nb\r\nc\rd"),
            (std::vector<int>{'a', 13, 'b', 13, 'c', 13, 'd'}));
  // NUL is no key (it would read as the start of an extended key).
  EXPECT_EQ(decode_keys(KeyDecoder::kTerminal, std::string("a\0b", 3)), (std::vector<int>{'a', 'b'}));
}

TEST(KeyDecoder, Utf8IntoCodePage932) {
  const Case cases[] = {
      {"\xe6\xbc\xa2", {0x8A, 0xBF}},                        // 漢
      {"\xef\xbd\xb6", {0xB6}},                              // half-width katakana ｶ
      {"\xe3\x80\x93", {kGeta0, kGeta1}},                    // 〓 itself
      {"\xf0\x9f\x98\x80", {kGeta0, kGeta1}},                // an emoji: one geta
      {"\xc3\xa9", {kGeta0, kGeta1}},                        // é has no code page 932 form
      {"\xc2\x85", {kGeta0, kGeta1}},                        // a C1 control
      {"\xff", {kGeta0, kGeta1}},                            // no UTF-8 lead byte
      {"\x80x", {kGeta0, kGeta1, 'x'}},                      // a lone continuation byte
      {"\xe6\xbcx", {kGeta0, kGeta1, 'x'}},                  // broken off
      {"\xe6\xbc", {kGeta0, kGeta1}},                        // cut at the end
      {"\xc0\xaf", {kGeta0, kGeta1, kGeta0, kGeta1}},        // overlong: two pieces
      {"\xed\xa0\x80", {kGeta0, kGeta1, kGeta0, kGeta1, kGeta0, kGeta1}},  // a surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_keys(KeyDecoder::kTerminal, c.bytes), c.keys) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(decode_keys(KeyDecoder::kPipe, c.bytes), c.keys) << testing::PrintToString(std::string(c.bytes));
  }
}

// Bytes arriving in pieces decode as they would at once: an incomplete
// sequence waits for the rest while more may come.
TEST(KeyDecoder, PiecesWaitForTheRest) {
  const std::string all = "x\033[1;5D\xe6\xbc\xa2\033OP\r\ny";
  std::vector<int> whole = decode_keys(KeyDecoder::kPipe, all);
  for (size_t cut = 0; cut <= all.size(); ++cut) {
    KeyDecoder d(KeyDecoder::kPipe);
    std::vector<int> out;
    std::string pending = all.substr(0, cut);
    size_t used = d.decode(reinterpret_cast<const uint8_t*>(pending.data()), pending.size(), true, out);
    pending = pending.substr(used) + all.substr(cut);
    d.decode(reinterpret_cast<const uint8_t*>(pending.data()), pending.size(), false, out);
    EXPECT_EQ(out, whole) << "cut at " << cut;
  }
  // Only the incomplete tail is held back.
  KeyDecoder d(KeyDecoder::kTerminal);
  std::vector<int> out;
  EXPECT_EQ(d.decode(reinterpret_cast<const uint8_t*>("ab\033["), 4, true, out), 2u);
  EXPECT_EQ(out, (std::vector<int>{'a', 'b'}));
}

// A terminal's own sequences (from terminfo) that the tables read otherwise.
TEST(KeyDecoder, TerminalsOwnSequences) {
  KeyDecoder d(KeyDecoder::kTerminal);
  d.add_sequence("\033A", E(kScanUp));          // VT52 cursor up
  d.add_sequence("\033[A", E(kScanUp));         // already read so: not added
  d.add_sequence("\033[25~", E(kScanShiftF1));  // a shifted F1 as the linux console sends it
  d.add_sequence("x", E(kScanDown));             // not a sequence: ignored
  std::vector<int> out;
  std::string in = "\033A\033[25~\033[Ax\033B";
  d.decode(reinterpret_cast<const uint8_t*>(in.data()), in.size(), false, out);
  EXPECT_EQ(out, (std::vector<int>{E(kScanUp), E(kScanShiftF1), E(kScanUp), 'x', 27, 'B'}));
  // A prefix of an added sequence waits for the rest.
  out.clear();
  EXPECT_EQ(d.decode(reinterpret_cast<const uint8_t*>("\033[25"), 4, true, out), 0u);
}

// Garbage of any length gives keys, replacements or nothing, and ends.
TEST(KeyDecoder, AnyBytesEnd) {
  std::string junk;
  uint32_t x = 12345;
  for (int i = 0; i < 200000; ++i) {
    x = x * 1103515245u + 12345u;
    junk += char(x >> 23);
  }
  junk += std::string(5000, '\033') + "\033[" + std::string(100000, '1') + "\033]" + std::string(3000, 'a');
  for (auto mode : {KeyDecoder::kTerminal, KeyDecoder::kPipe}) {
    std::vector<int> keys = decode_keys(mode, junk);
    for (int k : keys) EXPECT_TRUE((k >= 1 && k <= 0xFF) || (k & 0xFF) == 0) << k;
    EXPECT_FALSE(keys.empty());
  }
}

}  // namespace
