// Helpers for the program command tests: listings captured as text, direct
// lines run through the dispatcher with the console output captured, and
// the DOS drive C: in a fresh temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/internal.h"
#include "exec/exec.h"
#include "host/dos.h"
#include "startup/startup.h"
#include "text/store.h"
#include "text/text_util.h"

namespace tt {

inline std::string g_listing;
inline void listing_sink(uint8_t c) { g_listing += char(c); }

// The listing text of the record at rec (limit 0: its link).
inline std::string listing_of(uint16_t rec, uint16_t limit = 0) {
  g_listing.clear();
  tv::text::detokenize(rec, limit ? limit : tv::ds16(rec), listing_sink);
  return g_listing;
}

// What the console wrote (code page 932), in place of the transcript.
inline std::string g_out;
inline void capture_console() {
  g_out.clear();
  tv::console::g_host.transcript_put = [](uint8_t c) { g_out += char(c); };
  tv::console::g_host.transcript_line_taken = [] {};
  tv::console::g_host.display_cell = [](int, int, uint8_t, uint8_t) {};
  tv::console::g_host.display_scroll_up = [](int, int, uint8_t) {};
  tv::console::g_host.display_scroll_down = [](int, int, uint8_t) {};
  tv::console::g_host.display_cursor = [](int, int) {};
  tv::console::g_host.display_cursor_shape = [](uint16_t) {};
  tv::console::g_host.printer_put = [](uint8_t) {};
  tv::console::reset_console();
}

// How a direct line ended.
enum Ended { kEnd = 0, kPromptOk = -1, kPromptQuiet = -2 };

// Runs a direct line as the command loop does (without binding): returns
// kEnd when the dispatcher reached its end, kPromptOk or kPromptQuiet for a
// return to the prompt with or without "OK ", or the error entry raised.
inline int run(std::string_view line) {
  set_input(line);
  tv::text::Tokenized t = tv::text::tokenize();
  EXPECT_FALSE(t.numbered) << line;
  uint16_t n = uint16_t(t.length - 2);
  tv::mem_move(tv::kDataBase + tv::kDirectText, tv::kDataBase + tv::kLineTokBuf + 2, n);
  tv::ds16(tv::kDirectBuf, n);
  tv::ds16(uint16_t(tv::kDirectText + n), 0);
  tv::exec::tp = tv::kDirectText;
  try {
    tv::exec::dispatch();
  } catch (const tv::ToPrompt& p) {
    return p.write_ok ? kPromptOk : kPromptQuiet;
  } catch (const tv::Error& e) {
    return int(e.entry);
  }
  return kEnd;
}

// Drive C: in a temporary directory for the test's files.
class TempDrive {
 public:
  TempDrive() {
    char tmpl[] = "/tmp/telvar-programs-XXXXXX";
    dir_ = mkdtemp(tmpl);
    setenv("TELVAR_DRIVES", ("C=" + dir_).c_str(), 1);
    tv::host::dos::init();
  }
  ~TempDrive() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    unsetenv("TELVAR_DRIVES");
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string read(const std::string& name) const {
    std::ifstream f(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream f(path(name), std::ios::binary);
    f << bytes;
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

 private:
  std::string dir_;
};

}  // namespace tt
