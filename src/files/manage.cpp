// File management: kill, set, rename and exist(.
#include <string>

#include "arith/arith.h"
#include "console/console.h"
#include "core/error.h"
#include "core/machine.h"
#include "core/tokens.h"
#include "files/files.h"
#include "files/internal.h"
#include "funcs/dispatch.h"
#include "host/dos.h"

namespace tv::files {

namespace {

namespace dos = host::dos;

bool at_end() {
  uint8_t t = ds8(tp);
  return t == tok::CR || t == tok::Colon || t == tok::Else || t == tok::Elseif;
}

bool missing(int e) { return e == dos::kFileNotFound || e == dos::kPathNotFound || e == dos::kInvalidDrive; }

}  // namespace

// kill name: "TQ" without an extension, "TQD" for a final "+".
void kill_statement() {
  FileName f = get_file_name("TQ", true);
  if (f.name.empty() || !at_end()) raise(Err::Syntax);
  int e = dos::remove(f.name);
  if (e == dos::kOk) return;
  if (e == dos::kAccessDenied) raise(Err::Disk);
  if (!g_direct_mode) return;  // a running program goes on
  raise(missing(e) ? Err::FileNotFound : Err::Disk);
}

// set name, "P" (read-only) or "" / " " (writable).
void set_statement() {
  FileName f = get_file_name("TQ", true);
  if (f.name.empty() || ds8(tp) != tok::Comma) raise(Err::Syntax);
  ++tp;
  if (ds8(tp) != tok::Quote) raise(Err::Syntax);
  std::string a;
  uint16_t p = uint16_t(tp + 1);
  while (ds8(p) != tok::Quote && ds8(p) != tok::CR) a += char(ds8(p++));
  tp = ds8(p) == tok::Quote ? uint16_t(p + 1) : p;
  if (!at_end()) raise(Err::Syntax);
  bool read_only;
  if (a == "P" || a == "p")
    read_only = true;
  else if (a.empty() || a == " ")
    read_only = false;
  else
    raise(Err::Syntax);
  uint8_t attr = 0;
  int e = dos::get_attributes(f.name, attr);
  if (e == dos::kOk) {
    attr = read_only ? uint8_t(attr | dos::kAttrReadOnly) : uint8_t(attr & ~dos::kAttrReadOnly);
    e = dos::set_attributes(f.name, attr);
  }
  if (e == dos::kOk) return;
  raise(e == dos::kAccessDenied ? Err::Disk : Err::FileNotFound);
}

// rename old to new. Without a usable old name the chooser offers the
// files; the chosen name is put on the line as if typed and the line editor
// takes over so that the user completes the new name.
void rename_statement() {
  FileName from = get_file_name("TQ");
  if (from.name.empty() || from.name.find_first_of("*?") != std::string::npos) {
    std::string chosen;
    if (!choose_file(from.dir, "*.*", Chooser::Rename, chosen)) throw ToPrompt{true};
    if (!chosen.empty() && chosen.back() == '.') chosen.pop_back();
    console::put_text("rename \"");
    console::put_text(chosen);
    console::put_text("\" to \"");
    throw ToPrompt{false};
  }
  if (ds8(tp) != tok::To) raise(Err::Syntax);
  ++tp;
  FileName to = get_file_name("TQ");
  if (to.name.empty() || !at_end()) raise(Err::Syntax);
  int e = dos::rename(from.name, to.name);
  if (e == dos::kOk) return;
  if (missing(e)) raise(Err::FileNotFound);
  if (e == dos::kAccessDenied || e == dos::kFileExists) raise(Err::FileExists);
  raise(Err::Disk);
}

// exist(name): 1 when any directory entry matches.
int exist_of(const std::string& value) {
  FileName f = apply_name_rules(value, nullptr);
  if (f.name.empty()) raise(Err::Syntax);
  std::string pattern = f.has_ext ? f.name : f.name + ".";
  dos::FindData fd;
  const uint8_t all = dos::kAttrHidden | dos::kAttrSystem | dos::kAttrDirectory;
  return dos::find_first(pattern, all, fd) == dos::kOk ? 1 : 0;
}

}  // namespace tv::files

namespace tv::files {

void stmt_kill() { kill_statement(); }
void stmt_set() { set_statement(); }
void stmt_rename() { rename_statement(); }

}  // namespace tv::files

namespace tv::files {

void fn_exist() {
  funcs::arg_last();
  arith::Addr s = arith::top_addr();
  uint16_t h = arith::hdr(s);
  if (arith::type_of(h) != arith::kString) raise(Err::BadParam);
  uint32_t n = uint32_t(2 * arith::len_of(h) - ((h & arith::kSign) ? 1 : 0));
  std::string v;
  for (uint32_t i = 0; i < n; ++i) v += char(rd8(s + 2 + i));
  arith::drop();
  funcs::push_small(files::exist_of(v));
}

}  // namespace tv::files
