// input = name: input and strinput take their answers from the lines of a
// text file, without echo; `input =` alone goes back to the keyboard.
#include <string>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/vars.h"
#include "arith/vars.h"
#include "core/error.h"
#include "core/machine.h"
#include "core/tokens.h"
#include "files/datafiles.h"
#include "files/files.h"
#include "host/dos.h"

namespace tv::files {

namespace {

namespace dos = host::dos;

constexpr uint32_t kRedirectLineMax = 1072;
constexpr uint8_t kEofMark = 26;

}  // namespace

void close_input_redirect() {
  InputRedirect& r = g_data.input;
  if (r.handle) dos::close(r.handle);
  r = InputRedirect{};
}

void input_redirect() {
  close_input_redirect();
  uint8_t t = ds8(tp);
  if (t == tok::CR || t == tok::Colon || t == tok::Else || t == tok::Elseif) return;
  std::string value;
  if (!read_string_operand(value, Err::Syntax)) raise(Err::Syntax);
  t = ds8(tp);
  if (t != tok::CR && t != tok::Colon && t != tok::Else && t != tok::Elseif) raise(Err::Syntax);
  FileName f = apply_name_rules(value, nullptr);
  if (f.name.empty()) raise(Err::CannotOpen);
  uint16_t h = 0;
  int e = dos::open(f.name, dos::kRead, h);
  if (e == dos::kFileNotFound || e == dos::kPathNotFound) raise(Err::FileNotFound);
  if (e != dos::kOk) raise(Err::CannotOpen);
  g_data.input.handle = h;
  g_data.input.position = 0;
  set_name(g_data.input.name, f.name);
}

// The next line of the file into the input line buffer, ended by a carriage
// return (a following line feed is consumed) or by a line feed alone; an
// end-of-file mark ends the line and the file.
bool redirected_line() {
  InputRedirect& r = g_data.input;
  if (!r.handle) return false;
  uint32_t n = 0;
  bool any = false;
  for (;;) {
    uint8_t c;
    uint32_t got = 0;
    if (dos::read_bytes(r.handle, &c, 1, got) != dos::kOk) raise(Err::Disk);
    if (got == 0) break;
    if (c == kEofMark) {
      uint32_t pos = 0;
      dos::seek(r.handle, 1, -1, pos);  // it stays: the file ends here
      break;
    }
    any = true;
    ++r.position;
    if (c == '\n') break;  // a line feed alone also ends a line (host text files)
    if (c == tok::CR) {
      if (dos::read_bytes(r.handle, &c, 1, got) != dos::kOk) raise(Err::Disk);
      if (got == 1) {
        if (c == '\n') {
          ++r.position;
        } else {
          uint32_t pos = 0;
          dos::seek(r.handle, 1, -1, pos);
        }
      }
      break;
    }
    if (n == kRedirectLineMax) raise(Err::LineTooLong);
    ds8(uint16_t(kInputText + n++), c);
  }
  if (!any) raise(Err::NoData);
  ds8(uint16_t(kInputText + n), tok::CR);
  ds16(kInputBuf, uint16_t(n + 1));
  return true;
}

}  // namespace tv::files

namespace tv::files {

void input_redirect_statement() { input_redirect(); }
bool redirected_input_line() { return redirected_line(); }

}  // namespace tv::files
