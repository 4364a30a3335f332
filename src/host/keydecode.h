// The key decoder: turns the bytes a terminal or a pipe sends into keys.
//
// Two forms of input share it. A pipe (batch mode) sends UTF-8 text with a
// line feed or CR LF as Enter; a terminal in raw mode sends CR for Enter and
// LF for Ctrl-J, DEL for Backspace. Both send the escape sequences of
// terminals for the cursor, editing and function keys: the xterm, VT220,
// rxvt, tmux and linux console forms are decoded whatever TERM says, with
// their Shift and Ctrl modifiers; a sequence that is not a known key is
// dropped whole, never typed.
//
// Every byte sequence becomes keys, replacement characters or nothing: UTF-8
// characters become their code page 932 bytes; a character that code page
// 932 lacks, and each malformed piece of UTF-8, becomes one geta mark
// (kReplacement).
#pragma once

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv::host {

// Decoded events. 0 to 0xFF: one byte of a key's character code (a double-
// byte character gives two events, lead byte first). scan << 8: an extended
// key (BIOS scan code, character code 0). The front-end events below are
// never keys of the interpreter.
inline constexpr int kEvScrollBack = 0x10000;     // Shift-Page Up: a page back
inline constexpr int kEvScrollForward = 0x10001;  // Shift-Page Down: a page forward
inline constexpr int kEvWheelBack = 0x10002;      // mouse wheel up: a few rows back
inline constexpr int kEvWheelForward = 0x10003;   // mouse wheel down

// The geta mark in code page 932: a character that has no code page 932 form.
inline constexpr uint8_t kReplacement[2] = {0x81, 0xAC};

class KeyDecoder {
 public:
  enum Mode { kPipe, kTerminal };
  explicit KeyDecoder(Mode m);
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // Decodes keys from p[0..n) and appends them to out; returns the number of
  // bytes used. With more = true, an incomplete sequence at the end (a lone
  // ESC, part of an escape sequence or of a UTF-8 character, a CR in pipe
  // mode) is left unused for the next call, which gets it again in front of
  // the next bytes. With more = false (no further byte came in time, or the
  // input ended) it is resolved now: a lone ESC is the Esc key, a partial
  // escape sequence is dropped, a partial UTF-8 character is a replacement.
  size_t decode(const uint8_t* p, size_t n, bool more, std::vector<int>& out);

  // A sequence of the terminal in use (from its terminfo entry) that the
  // tables do not already read as the same key: it is matched first. An
  // empty sequence, one not starting with ESC, or one the tables read alike
  // is not added.
  void add_sequence(std::string_view seq, int event);

 private:
  // Length of the piece at p (0: incomplete, wait for more), its events in out.
  size_t one(const uint8_t* p, size_t n, bool more, std::vector<int>& out);
  size_t escape(const uint8_t* p, size_t n, bool more, std::vector<int>& out);
  size_t utf8(const uint8_t* p, size_t n, bool more, std::vector<int>& out);
  void to_cp932(const uint8_t* p, size_t n, std::vector<int>& out);

  struct Extra { std::string seq; int event; };
  std::vector<Extra> extra_;
  Mode mode_;
  iconv_t cd_;
};

// All keys of a complete input (tests and tools): decode with more = false.
std::vector<int> decode_keys(KeyDecoder::Mode m, std::string_view bytes);

}  // namespace tv::host
