// The window's keys go through the terminal's key decoder.
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/host.h"
#include "host/internal.h"
#include "host/keydecode.h"

namespace tv::host {
namespace {

// Sends window keys along the same path as terminal input: window_key_bytes turns an SDL key into
// bytes, and the terminal decoder turns those into key codes. The tests check both ends of that
// path, and that plain text keys yield no bytes.
std::vector<int> keys_of(int sym, bool ctrl = false) {
  return decode_keys(KeyDecoder::kTerminal, window_key_bytes(sym, ctrl));
}

TEST(WindowKeys, EditingAndFunctionKeysBecomeTheirScanCodes) {
  struct Case {
    int sym;
    bool ctrl;
    // Editing and function keys carry their scan code in the high byte with a zero low byte;
    // Enter, Tab and the control letters are plain codes, such as 3 for Ctrl-C.
    int want;
  } cases[] = {
      {SDLK_UP, false, kScanUp << 8},         {SDLK_DOWN, false, kScanDown << 8},
      {SDLK_LEFT, false, kScanLeft << 8},     {SDLK_RIGHT, false, kScanRight << 8},
      {SDLK_HOME, false, kScanHome << 8},     {SDLK_END, false, kScanEnd << 8},
      {SDLK_PAGEUP, false, kScanPgUp << 8},   {SDLK_PAGEDOWN, false, kScanPgDn << 8},
      {SDLK_INSERT, false, kScanIns << 8},    {SDLK_DELETE, false, kScanDel << 8},
      {SDLK_F1, false, kScanF1 << 8},         {SDLK_F10, false, kScanF10 << 8},
      {SDLK_F5, false, (kScanF1 + 4) << 8},   {SDLK_LEFT, true, kScanCtrlLeft << 8},
      {SDLK_RIGHT, true, kScanCtrlRight << 8}, {SDLK_HOME, true, kScanCtrlHome << 8},
      {SDLK_RETURN, false, 13},               {SDLK_BACKSPACE, false, 8},
      {SDLK_TAB, false, 9},                   {SDLK_ESCAPE, false, 27},
      {SDLK_c, true, 3},                      {SDLK_a, true, 1},
  };
  for (const Case& c : cases) {
    std::vector<int> k = keys_of(c.sym, c.ctrl);
    // Exactly one key must result; a sequence the decoder did not know could be dropped or fall
    // apart into several.
    ASSERT_EQ(k.size(), 1u) << "key " << c.sym;
    EXPECT_EQ(k[0], c.want) << "key " << c.sym;
  }
}

TEST(WindowKeys, TextKeysComeAsTextInput) {
  // Without Ctrl a letter gives nothing here, while the table above expects Ctrl-A to give 1.
  EXPECT_TRUE(window_key_bytes(SDLK_a, false).empty());
  EXPECT_TRUE(window_key_bytes(SDLK_1, false).empty());
}

}  // namespace
}  // namespace tv::host
