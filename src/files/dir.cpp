// Directory commands: dir and files (ldir and lfiles also to the printer)
// with the free-disk report, and `dir =` to change drive and directory.
#include <string>

#include "core/tokens.h"
#include "core/cp932.h"
#include "console/console.h"
#include "files/files.h"
#include "host/dos.h"
#include "host/host.h"
#include "core/error.h"
#include "core/machine.h"

namespace tv::files {

namespace {

namespace dos = host::dos;

constexpr int kEntryColumns = 16;
constexpr uint8_t kAllEntries = dos::kAttrHidden | dos::kAttrSystem | dos::kAttrDirectory;

void put(const char* utf8) { console::put_text(host::sj(utf8)); }

bool at_statement_end() {
  uint8_t t = ds8(tp);
  return t == tok::CR || t == tok::Colon || t == tok::Else;
}

// The search pattern of the operand: "*.*" without one; a drive or
// directory alone gets "*.*"; a name without a dot an empty extension.
std::string dir_pattern() {
  std::string value;
  if (!read_string_operand(value)) return "*.*";
  FileName f = apply_name_rules(value, nullptr);
  set_file_name_buffer(f.name.empty() ? f.dir : f.name);
  if (f.name.empty()) return f.dir + "*.*";
  if (!f.has_ext) return f.name + ".";
  return f.name;
}

void list_directory(bool printer) {
  std::string pattern = dir_pattern();
  if (!at_statement_end()) raise(Err::Syntax);
  if (printer) console::g_out_mask |= console::kToPrinter;
  console::fresh_line();
  dos::FindData fd;
  for (int e = dos::find_first(pattern, kAllEntries, fd); e != dos::kNoMoreFiles; e = dos::find_next(fd)) {
    if (e == dos::kFileNotFound) break;
    if (e != dos::kOk) raise(Err::Disk);
    if (console::cursor_col() != 0 && console::cursor_col() + kEntryColumns > console::screen_columns())
      console::new_line();
    std::string s = fd.name;
    if (s.size() < 15) s.resize(15, ' ');
    console::put_text(s);
    console::put_char(' ');
  }
  console::fresh_line();
  uint8_t drive = 0xFF;
  if (pattern.size() >= 2 && pattern[1] == ':') drive = uint8_t((pattern[0] | 0x20) - 'a');
  uint16_t spc = 0, bps = 0, free_clusters = 0, total = 0;
  if (dos::free_space(drive, spc, bps, free_clusters, total) != dos::kOk) raise(Err::Disk);
  console::put_char(13);
  put("未使用ディスク領域 ＝ ");
  console::put_text(std::to_string(uint32_t(spc) * bps * free_clusters));
  put(" バイト");
  console::new_line();
  if (printer) console::g_out_mask = uint8_t(console::g_out_mask & ~console::kToPrinter);
}

// dir = path: a drive letter and colon select the drive, the rest (without
// a final backslash) becomes its current directory; a failure is ignored.
void change_directory() {
  ++tp;  // '='
  std::string value;
  if (!read_string_operand(value, Err::Syntax)) raise(Err::Syntax);
  if (!at_statement_end()) raise(Err::Syntax);
  size_t i = 0;
  while (i < value.size() && value[i] == ' ') ++i;
  std::string s = value.substr(i);
  if (s.size() >= 2 && s[1] == ':') {
    char l = char(s[0] | 0x20);
    if (l >= 'a' && l <= 'z') dos::set_current_drive(uint8_t(l - 'a'));
    s = s.substr(2);
  }
  // A final backslash (not the trail byte of a double-byte character) goes.
  bool final_backslash = false;
  for (size_t k = 0; k < s.size(); ++k) {
    uint8_t c = uint8_t(s[k]);
    final_backslash = c == '\\' && k + 1 == s.size();
    if (is_lead_byte(c)) ++k;
  }
  if (s.size() > 1 && final_backslash) s.pop_back();
  if (!s.empty()) dos::change_directory(s);
}

}  // namespace

}  // namespace tv::files

namespace tv::files {

void stmt_dir() {
  if (ds8(tp) == tok::Equal)
    files::change_directory();
  else
    files::list_directory(false);
}
void stmt_ldir() { files::list_directory(true); }

}  // namespace tv::files
