// Program files: save and asave, load, append and the loading part of run,
// revive and free. A binary program file is the program text with its links
// made file offsets; a text program file is the listing, one line per
// program line.
//
// A loaded binary image is checked record by record before it is used: every
// link must lead forward to the next record inside the image, every line
// number must rise, and every token of a line must be one the tokenizer can
// produce, ending exactly at the record's carriage return. Cache fields are
// cleared on the way. A file that fails is "異常なプログラムです" and changes
// nothing.
#include <cstdio>
#include <cstring>

#include "arith/arith.h"
#include "console/console.h"
#include "console/graphics_hooks.h"
#include "files/datafiles.h"
#include "files/files.h"
#include "files/program_image.h"
#include "host/dos.h"
#include "host/host.h"
#include "core/tokens.h"
#include "core/error.h"
#include "core/machine.h"
#include "text/store.h"
#include "text/text.h"

namespace tv::files {

namespace {

namespace dos = host::dos;
using text::g_prog;

constexpr uint32_t kReadRequest = 65520;  // bytes asked for in one read
constexpr uint32_t kTooLarge = 65280;     // this many bytes read or more: too large
constexpr uint8_t kLF = 0x0A, kEof = 26;

// The scratch segment a program file is read into or built in.
uint8_t g_image[kReadRequest];

uint16_t g_handle = 0;  // the load and save file, 0 when none; open only during one command

void put(const char* utf8) { console::put_text(host::sj(utf8)); }

[[noreturn]] void fail(Err e) {
  close_load_save_file();
  raise(e);
}

uint16_t word_at(const uint8_t* b, uint32_t off) { return uint16_t(b[off] | b[off + 1] << 8); }

bool at_statement_end() {
  uint8_t t = ds8(tp);
  return t == tok::CR || t == tok::Colon || t == tok::Else;
}

// ---------------------------------------------------------------------------
// The program text between loads.

// The program made empty the way `new` leaves it: only the first link is
// cleared, so `revive` can bring the rest back.
void empty_program_at(uint16_t pos) {
  ds16(pos, 0);
  g_prog.end = uint16_t(pos + 1);
}

// Unbinds the variables and unresolves the line references (what a saved
// image must not hold); cache fields are written as they are.
void plain_names_and_numbers() {
  if (g_prog.vars_bound) {
    arith::unbind_variables();
    g_prog.vars_bound = false;
  }
  if (g_prog.refs_resolved) text::unresolve_references();
}

// ---------------------------------------------------------------------------
// save and asave.

// The name made from the day and time: day of the month, hour, minute and
// second, two digits each.
std::string date_time_name() {
  host::DateTime t = host::now();
  char b[16];
  std::snprintf(b, sizeof b, "%02d%02d%02d%02d", t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
  return b;
}

// The name of a program file: the default extension "TQ" when it has none;
// any other extension than "tq" is a syntax error.
void check_program_extension(FileName& f) {
  if (!f.has_ext) {
    append_default_extension(f.name, "TQ");
    f.has_ext = true;
  }
  size_t dot = f.name.rfind('.');
  std::string ext = f.name.substr(dot + 1);
  if (ext.size() != 2 || (ext[0] | 0x20) != 't' || (ext[1] | 0x20) != 'q') raise(Err::Syntax);
}

// "書き換えますか?(Y/N)" for an existing file: true to go on.
bool confirm_overwrite() {
  put("書き換えますか?(Y/N)   ");
  console::put_char(19);
  console::put_char(19);
  console::show_cursor();
  for (;;) {
    uint8_t k = console::read_key();
    if (k == 0) {
      console::read_key();
    } else if (k == 'N' || k == 'n') {
      console::put_char('N');
      console::new_line();
      put("中止しました。");
      console::hide_cursor();
      return false;
    } else if (k == 'Y' || k == 'y') {
      console::put_char('Y');
      console::hide_cursor();
      console::fresh_line();
      return true;
    }
    host::bell();
  }
}

// Writes n bytes of the scratch segment to the save file.
void write_image(uint32_t n) {
  uint32_t done = 0;
  if (dos::write_bytes(g_handle, g_image, n, done) != dos::kOk) fail(Err::Disk);
  if (done != n) fail(Err::DiskFull);
}

// Text form: the listing lines with carriage return and line feed, gathered
// in the scratch segment and written when it fills.
uint32_t g_fill = 0;
void text_sink(uint8_t c) {
  if (g_fill == sizeof g_image) {
    write_image(g_fill);
    g_fill = 0;
  }
  g_image[g_fill++] = c;
}

void save_program(bool text_form) {
  FileName f = get_file_name(nullptr);
  if (ds8(tp) == tok::Comma) {  // , "a": the text form
    uint16_t p = uint16_t(tp + 1);
    if (text_form || ds8(p) != '"' || (ds8(uint16_t(p + 1)) | 0x20) != 'a' || ds8(uint16_t(p + 2)) != '"')
      raise(Err::Syntax);
    tp = uint16_t(p + 3);
    text_form = true;
  }
  if (!at_statement_end()) raise(Err::Syntax);
  if (text::is_end(g_prog.start)) raise(Err::NoProgram);
  if (f.name.empty()) {
    f.name = f.dir + date_time_name();
    f.has_ext = false;
  }
  check_program_extension(f);
  set_file_name_buffer(f.name);
  plain_names_and_numbers();
  uint8_t attr;
  if (dos::get_attributes(f.name, attr) == dos::kOk && !confirm_overwrite()) return;
  if (dos::create(f.name, 0, g_handle) != dos::kOk) {
    g_handle = 0;
    raise(Err::Disk);
  }
  if (text_form) {
    g_fill = 0;
    for (uint16_t rec = g_prog.start; !text::is_end(rec); rec = text::link(rec)) {
      text::detokenize(rec, text::link(rec), text_sink);
      text_sink(tok::CR);
      text_sink(kLF);
    }
    if (g_fill) write_image(g_fill);
  } else {
    // The image from the first record through the end marker, links made
    // offsets from its start.
    const uint16_t base = g_prog.start;
    const uint32_t n = uint32_t(g_prog.end + 1 - base);
    std::memcpy(g_image, g_mem + kDataBase + base, n);
    for (uint32_t off = 0; word_at(g_image, off) != 0; off = word_at(g_image, off)) {
      uint16_t rel = uint16_t(word_at(g_image, off) - base);
      g_image[off] = uint8_t(rel);
      g_image[off + 1] = uint8_t(rel >> 8);
    }
    write_image(n);
    write_image(0);
  }
  uint16_t h = g_handle;
  g_handle = 0;
  if (dos::close(h) != dos::kOk) raise(Err::Disk);
}

// ---------------------------------------------------------------------------
// Loading.

enum class Mode : uint8_t { Load, Append, Run };
constexpr const char* kCommandWord[] = {"load ", "append ", "run "};

// Opens the program file the operand names, offering the chooser when there
// is no usable name or the file cannot be opened. False when the user left
// the chooser with Esc.
bool open_program_file(Mode mode) {
  FileName f = get_file_name(nullptr);
  if (!f.name.empty()) {
    check_program_extension(f);
    set_file_name_buffer(f.name);
    if (dos::open(f.name, dos::kRead, g_handle) == dos::kOk) return true;
    g_handle = 0;
  }
  std::string chosen;
  if (!choose_file(f.dir, "*.TQ", Chooser::Program, chosen)) return false;
  chosen += "TQ";
  set_file_name_buffer(chosen);
  console::put_text(kCommandWord[int(mode)]);
  console::put_char('"');
  console::put_text(chosen);
  console::put_char('"');
  console::new_line();
  if (dos::open(chosen, dos::kRead, g_handle) != dos::kOk) {
    g_handle = 0;
    raise(Err::FileNotFound);
  }
  return true;
}

// After a failure the loaded part is gone: `load` leaves an empty program,
// `append` the old one.
[[noreturn]] void load_failed(Err e, uint16_t pos) {
  empty_program_at(pos);
  fail(e);
}

// Text form: each line tokenized as a typed line and appended at pos with
// its link and a new end marker, so the text is whole after every line.
void load_text(uint32_t n, uint16_t pos) {
  while (n > 0 && g_image[n - 1] < 32) --n;
  if (n + 3 > sizeof g_image) n = sizeof g_image - 3;
  g_image[n++] = tok::CR;
  g_image[n++] = kLF;
  g_image[n++] = kEof;
  empty_program_at(pos);
  const bool direct = g_direct_mode;  // the tokenizer sets it for each line
  uint32_t last_number = 0;
  uint16_t rec = pos;
  for (uint32_t i = 0; i < n && g_image[i] != kEof;) {
    uint32_t len = 0;
    for (; g_image[i] != tok::CR && g_image[i] != kLF && g_image[i] != kEof; ++i) {
      if (len == kInputMax - 1) fail(Err::LineTooLong);
      ds8(uint16_t(kInputText + len++), g_image[i]);
    }
    if (g_image[i] == tok::CR) ++i;  // the line feed after it
    if (g_image[i] != kEof) ++i;
    ds8(uint16_t(kInputText + len), tok::CR);
    ds16(kInputBuf, uint16_t(len + 1));
    text::Tokenized t = text::tokenize();
    g_direct_mode = direct;
    if (!t.numbered || t.line_number <= last_number) fail(Err::BadProgram);
    last_number = t.line_number;
    const uint16_t size = uint16_t(t.length);  // link, number, indentation, tokens, carriage return
    if (uint32_t(rec) + size + 1 > kTextAreaEnd) load_failed(Err::TextFull, pos);
    mem_move(kDataBase + rec, kDataBase + kLineTokBuf, size);
    ds16(rec, uint16_t(rec + size));
    rec = uint16_t(rec + size);
    ds16(rec, 0);
    g_prog.end = uint16_t(rec + 1);
  }
}

// Binary form: checked, cleaned and relocated in the scratch segment in one
// pass over the links, then copied into place at pos.
void load_binary(uint32_t n, uint16_t pos) {
  if (uint32_t(pos) + n - 1 > kTextAreaEnd) load_failed(Err::TextFull, pos);
  if (!check_image(g_image, n, 0, true, nullptr, Relocation{true, pos})) fail(Err::BadProgram);
  std::memcpy(g_mem + kDataBase + pos, g_image, n);
  g_prog.end = uint16_t(pos + n - 1);
}

// The settings and state a new program starts from.
void after_load() {
  files::close_all();
  console::reset_redirections();
  close_input_redirect();
  text::g_hooks.run_state_reset();
  g_error_trap = 0;
  arith::init_variables();
  arith::default_settings();
  text::g_hooks.tracing_off();
  g_prog.current_line = 0;
}

// load, append and the loading part of run. Returns false when the chooser
// was left with Esc.
bool load_program(Mode mode) {
  if (!open_program_file(mode)) return false;
  uint32_t n = 0;
  int e = dos::read_bytes(g_handle, g_image, kReadRequest, n);
  uint16_t h = g_handle;
  g_handle = 0;
  dos::close(h);
  text::unresolve_text();
  g_prog.labels_valid = false;
  g_state.cont_point = 0;
  const bool append = mode == Mode::Append;
  uint16_t pos = append ? uint16_t(g_prog.end - 1) : g_prog.start;
  uint32_t last_number = 0;
  if (append)
    for (uint16_t rec = g_prog.start; !text::is_end(rec); rec = text::link(rec)) last_number = text::line_number(rec);
  if (e != dos::kOk) load_failed(Err::Disk, pos);
  if (n >= kTooLarge) load_failed(Err::TextFull, pos);
  if (n > 0 && g_image[n - 1] == 0)
    load_binary(n, pos);
  else
    load_text(n, pos);
  g_prog.caches_filled = false;  // the image was cleaned; text lines are fresh
  if (append) {
    if (!text::is_end(pos) && text::line_number(pos) <= last_number) {
      // The appended lines alone, renumbered after the old ones.
      g_prog.start = pos;
      Err r = text::renumber(last_number + 1000, 0);
      g_prog.start = kProgArea;
      if (r != text::kNoError) {
        if (g_prog.refs_resolved) text::unresolve_references();
        empty_program_at(pos);
        raise(Err::Cannot);
      }
    }
    return true;
  }
  after_load();
  return true;
}

// ---------------------------------------------------------------------------
// revive.
void revive() {
  const uint16_t first = kProgArea;
  if (ds16(first) != 0 || ds16(uint16_t(first + 2)) == 0) return;
  // The records after the first one were left in place, but nothing kept
  // them from being overwritten since: the text is checked like a file.
  uint8_t* img = g_mem + kDataBase + first;
  const uint32_t room = uint32_t(kTextAreaEnd) + 1 - first;
  uint32_t cr = scan_line_end(img, 5, room);
  if (cr == 0) return;
  ds16(first, uint16_t(first + cr + 1));
  uint32_t used = 0;
  if (!check_image(img, room, first, false, &used)) {
    ds16(first, 0);
    return;
  }
  g_prog.end = uint16_t(first + used - 1);
  g_prog.labels_valid = false;
  g_prog.caches_filled = false;
  g_prog.refs_resolved = false;
  arith::default_settings();
  text::g_hooks.tracing_off();
}

// free: the machine stack words never used and the free text bytes.
void free_report() {
  uint32_t words = 0;
  for (uint32_t a = kMachineStack; a < 0x10000 && ds16(uint16_t(a)) == kStackMarker; a += 2) ++words;
  console::put_char(13);
  put("未使用スタック領域 ＝ ");
  console::put_text(std::to_string(words));
  put(" ワード");
  console::new_line();
  text::write_free_text_report();
}

void load_statement(Mode mode) {
  const bool in_program = tp >= kProgArea;
  if (!load_program(mode)) throw ToPrompt{true};
  // A program that loads over itself cannot go on in the new text.
  if (in_program && mode == Mode::Load) throw ToPrompt{true};
}

}  // namespace

void close_load_save_file() {
  if (g_handle) {
    uint16_t h = g_handle;
    g_handle = 0;
    dos::close(h);
  }
}

void load_for_run() {
  if (!load_program(Mode::Run)) throw ToPrompt{true};
}

std::string default_file_name() { return date_time_name(); }
bool ask_overwrite() { return confirm_overwrite(); }

}  // namespace tv::files

namespace tv::files {

void stmt_save() { files::save_program(false); }
void stmt_asave() { files::save_program(true); }
void stmt_load() {
  console::leave_graphics();  // load ends graphics mode
  files::load_statement(files::Mode::Load);
}
void stmt_append() { files::load_statement(files::Mode::Append); }
void stmt_revive() {
  if (!files::at_statement_end()) raise(Err::Syntax);
  files::revive();
}
void stmt_free() {
  if (!files::at_statement_end()) raise(Err::Syntax);
  files::free_report();
}

}  // namespace tv::files
