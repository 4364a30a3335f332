// Test fixture for the value statements: typed lines run through the
// tokenizer, binding and the dispatcher as the command loop runs them, with
// the display, the keyboard and the printer replaced by recordings.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>

#include "arith/arith.h"
#include "exec/values.h"
#include "arith/vars.h"
#include "console/console.h"
#include "console/internal.h"
#include "exec/exec.h"
#include "host/host.h"
#include "core/error.h"
#include "core/machine.h"
#include "startup/startup.h"
#include "text/text.h"

namespace values_test {

using namespace tv;

struct Recorded {
  std::string screen;   // characters the screen path received (transcript)
  std::string printer;  // bytes sent to the printer
  std::deque<uint8_t> keys;
};
inline Recorded g_rec;

class Values : public ::testing::Test {
 protected:
  void SetUp() override {
    g_layout = Layout{};
    g_rec = Recorded{};
    auto& h = console::g_host;
    h.key_read = [] {
      if (g_rec.keys.empty()) throw std::runtime_error("the test ran out of keys");
      uint8_t k = g_rec.keys.front();
      g_rec.keys.pop_front();
      return k;
    };
    h.key_flush = [] {};
    h.display_cell = [](int, int, uint8_t, uint8_t) {};
    h.display_scroll_up = [](int, int, uint8_t) {};
    h.display_scroll_down = [](int, int, uint8_t) {};
    h.display_cursor = [](int, int) {};
    h.display_cursor_shape = [](uint16_t) {};
    h.transcript_put = [](uint8_t c) { g_rec.screen += char(c); };
    h.transcript_line_taken = [] { g_rec.screen += '\n'; };
    h.printer_put = [](uint8_t c) { g_rec.printer += char(c); };
    console::reset_console();
    console::init_screen();
    exec::init_return_sentinel();
    text::new_program();
    arith::default_settings();
    arith::g_set.school = false;
    ds8(kDirectText, 0x0D);
    arith::init_variables();
    exec::run_state_reset();
    exec::g_stacks = {};
    g_direct_mode = true;
  }

  // Runs a typed direct line; returns the error entry it raised, or 0.
  static int run(const std::string& utf8) {
    std::string line = host::utf8_to_cp932(utf8);
    for (size_t i = 0; i < line.size(); ++i) ds8(uint16_t(kInputText + i), uint8_t(line[i]));
    ds8(uint16_t(kInputText + line.size()), 0x0D);
    ds16(kInputBuf, uint16_t(line.size() + 1));
    try {
      exec::tp = kDirectText;
      text::Tokenized t = text::tokenize();
      if (t.numbered) {
        text::store_line();
        return 0;
      }
      uint16_t n = uint16_t(t.length - 2);
      mem_move(kDataBase + kDirectText, kDataBase + kLineTokBuf + 2, n);
      ds16(uint16_t(kDirectText + n), 0);
      text::make_labels_valid();
      arith::bind_program_and_line();
      exec::tp = kDirectText;
      exec::dispatch();
    } catch (const Error& e) {
      console::screen_only();
      if (!error_in_group_a(e.entry) || exec::tp >= kProgArea) exec::run_state_reset();
      return int(e.entry);
    }
    return 0;
  }

  // Runs the stored program from its first line as `run` would, without
  // clearing the variables; returns the error entry or 0 at its end.
  static int run_program() {
    text::make_labels_valid();
    arith::bind_program_and_line();
    g_direct_mode = false;
    exec::tp = uint16_t(kProgArea + 5);
    int result = 0;
    try {
      exec::line_start();
      exec::dispatch();
    } catch (const Error& e) {
      exec::run_state_reset();
      result = int(e.entry);
    } catch (const ToPrompt&) {
    }
    console::screen_only();
    g_direct_mode = true;
    return result;
  }

  static std::string screen() { return host::cp932_to_utf8(g_rec.screen); }
  static void clear_screen_record() { g_rec.screen.clear(); }
  static void type(const std::string& utf8) {
    for (char b : host::utf8_to_cp932(utf8)) g_rec.keys.push_back(uint8_t(b));
  }
};

}  // namespace values_test
