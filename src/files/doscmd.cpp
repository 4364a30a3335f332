// doscmd: one command line through the shell, or an interactive shell.
#include <string>

#include "arith/vars.h"
#include "console/console.h"
#include "core/error.h"
#include "core/machine.h"
#include "core/tokens.h"
#include "files/files.h"
#include "host/dos.h"
#include "host/host.h"

namespace tv::files {

namespace {

constexpr uint16_t kShellParagraphs = 4096;  // 64 KB must stay free for the command
constexpr size_t kCommandMax = 255;

}  // namespace

void stmt_doscmd() {
  std::string command;
  const bool with_command = read_string_operand(command);
  uint8_t t = ds8(tp);
  if (t != tok::CR && t != tok::Colon && t != tok::Else && t != tok::Elseif) raise(Err::Syntax);
  if (command.size() > kCommandMax) raise(Err::BadParam);
  console::show_cursor();
  console::hide_key_line();
  const arith::VarStore& vs = arith::g_vs;
  if (uint32_t(vs.top) < uint32_t(vs.array_end) + kShellParagraphs) raise(Err::WorkArea);
  std::string dir;
  if (host::dos::host_directory(0xFF, dir) != host::dos::kOk) raise(Err::Disk);
  host::run_shell(dir, with_command ? &command : nullptr);
  console::clear_window();
  console::hide_cursor();
}

}  // namespace tv::files
