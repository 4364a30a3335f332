// freeze and melt: the memory image. The image holds the whole simulated
// memory (program, variables, stacks, screen copy, the time reference) and
// the interpreter state beside it, so that melt goes on exactly where
// freeze left off: after the freeze statement, in the typed line or in the
// program that ran it.
//
// Layout (little-endian): the load paragraph (word), the build identifier
// (8 bytes), the freeze time (8 bytes: milliseconds of the machine clock), a
// check value of everything after it (8 bytes), the 1 MiB of memory and
// the interpreter state (the data files with it). An image is private to one
// build: another layout gives another identifier and melt refuses it.
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/error.h"
#include "core/machine.h"
#include "core/state.h"
#include "core/tokens.h"
#include "files/datafiles.h"
#include "files/files.h"
#include "files/internal.h"
#include "funcs/machine.h"
#include "host/dos.h"
#include "host/host.h"

namespace tv::files {

namespace {

namespace dos = host::dos;

constexpr uint16_t kLoadParagraph = kSegPsp + 0x10;  // where DOS put the interpreter
constexpr uint32_t kPrefixBytes = 2 + 8 + 8 + 8;
constexpr uint32_t kImageBytes = kPrefixBytes + kMemBytes + sizeof(State);
constexpr uint64_t kWeekMs = 7ull * 24 * 3600 * 1000;

constexpr uint64_t fnv(uint64_t h, uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (8 * i)) & 0xFF;
    h *= 0x100000001B3ull;
  }
  return h;
}
// The build identifier: the image format and every size and place the
// image depends on.
constexpr uint64_t build_id() {
  uint64_t h = 0xCBF29CE484222325ull;
  for (uint64_t v : {uint64_t(1), uint64_t(kMemBytes), uint64_t(sizeof(State)), uint64_t(sizeof(DataFileState)),
                     uint64_t(kSegData), uint64_t(kSegVars), uint64_t(kProgArea), uint64_t(kRemSlot),
                     uint64_t(kSegTopOfMemory), uint64_t(kSlots), uint64_t(kArrays)})
    h = fnv(h, v);
  return h;
}

uint64_t check_value(const uint8_t* p, size_t n) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001B3ull;
  }
  return h;
}

void put64(uint8_t* b, uint64_t v) {
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(v >> (8 * i));
}
uint64_t get64(const uint8_t* b) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= uint64_t(b[i]) << (8 * i);
  return v;
}

FilesHooks g_hooks;

// The image name: "TQ.ICE" by default, ".ICE" for a name without an
// extension, "TQ.ICE" after a name that is only a drive or directory.
std::string image_name() {
  FileName f = get_file_name("ICE");
  if (f.name.empty()) return f.dir + "TQ.ICE";
  return f.name;
}

bool at_end() {
  uint8_t t = ds8(tp);
  return t == tok::CR || t == tok::Colon || t == tok::Else || t == tok::Elseif;
}

// The values of a restored state that index the interpreter's own tables
// (outside the simulated memory) must lie in their ranges; an image that
// passed its check value holds them so unless it was made by hand.
bool sound_state(const State& s) {
  const Screen& c = s.scr;
  return s.stacks.for_depth <= 30 && s.stacks.ctl_depth <= kStateCtlFrames && s.replay_key >= -1 &&
         s.replay_key < 10 && s.replay_pos >= 0 && s.replay_pos < 16 && s.fn_depth == 0 && s.fn_base == 0 &&
         s.osp <= 110 && s.set.point >= 2 && s.set.point <= 539 && s.set.word >= 2 && s.set.word <= 540 &&
         c.cols == s.layout.columns && c.rows == s.layout.rows && c.win_top >= 0 && c.win_top < c.win_end &&
         c.win_end <= c.rows && c.col >= 0 && c.col <= c.cols && c.row >= 0 && c.row < c.rows &&
         !s.gfx.active;
}

}  // namespace

void set_files_hooks(const FilesHooks& h) { g_hooks = h; }
const FilesHooks& files_hooks() { return g_hooks; }

void stmt_freeze() {
  std::string name = image_name();
  if (!at_end()) raise(Err::Syntax);
  if (g_hooks.leave_graphics) g_hooks.leave_graphics();
  if (g_hooks.ema_in_use && g_hooks.ema_in_use()) {
    console::fresh_line();
    console::put_utf8("ＥＭＡ配列使用中はfreezeできません");
    console::new_line();
    return;
  }
  if (ds16(kProgArea) == 0) raise(Err::NoProgram);
  // A user function being evaluated lives on the host's stack, which no
  // image can hold.
  if (g_state.fn_depth != 0) raise(Err::Cannot);
  std::vector<uint8_t> img(kImageBytes);
  uint8_t* b = img.data();
  b[0] = uint8_t(kLoadParagraph);
  b[1] = uint8_t(kLoadParagraph >> 8);
  put64(b + 2, build_id());
  put64(b + 10, uint64_t(host::local_ms()));
  std::memcpy(b + kPrefixBytes, g_mem, kMemBytes);
  std::memcpy(b + kPrefixBytes + kMemBytes, &g_state, sizeof(State));
  put64(b + 18, check_value(b + kPrefixBytes, kImageBytes - kPrefixBytes));
  // Written beside the name first and put in its place when whole, so that
  // a failed freeze leaves an older image as it was.
  size_t cut = name.find_last_of(":\\");
  std::string temp = (cut == std::string::npos ? std::string() : name.substr(0, cut + 1)) + "TQICE.$$$";
  uint16_t h = 0;
  if (dos::create(temp, 0, h) != dos::kOk) raise(Err::Disk);
  uint8_t drive = temp.size() >= 2 && temp[1] == ':' ? uint8_t((temp[0] | 0x20) - 'a') : 0xFF;
  uint64_t free_bytes = 0;
  if (dos::free_bytes(drive, free_bytes) == dos::kOk && free_bytes < kImageBytes) {
    dos::close(h);
    dos::remove(temp);
    raise(Err::DiskFull);
  }
  uint32_t done = 0;
  int e = dos::write_bytes(h, b, kImageBytes, done);
  dos::close(h);
  if (e != dos::kOk || done != kImageBytes) {
    dos::remove(temp);
    raise(e == dos::kOk ? Err::DiskFull : Err::Disk);
  }
  if (dos::rename_replace(temp, name) != dos::kOk) {
    dos::remove(temp);
    raise(Err::Disk);
  }
}

void stmt_melt() {
  std::string name = image_name();
  if (!at_end()) raise(Err::Syntax);
  // A user function being evaluated, or stopped in, lives on the host's
  // stack, which the image would not match.
  if (g_state.fn_depth != 0) raise(Err::Cannot);
  if (g_hooks.leave_graphics) g_hooks.leave_graphics();
  for (int k = 1; k <= kSlots; ++k)
    if (g_data.slots[k].handle) raise(Err::FilesOpen);
  console::reset_redirections();
  close_input_redirect();
  uint16_t h = 0;
  int e = dos::open(name, dos::kRead, h);
  if (e == dos::kFileNotFound || e == dos::kPathNotFound) raise(Err::FileNotFound);
  if (e != dos::kOk) raise(Err::Disk);
  std::vector<uint8_t> img(kImageBytes + 1);
  uint32_t got = 0;
  e = dos::read_bytes(h, img.data(), kImageBytes + 1, got);
  dos::close(h);
  if (e != dos::kOk) raise(Err::Disk);
  const uint8_t* b = img.data();
  // Everything is checked before anything is taken over.
  if (got < 2 || uint16_t(b[0] | b[1] << 8) != kLoadParagraph) raise(Err::CannotMelt);
  if (got != kImageBytes || get64(b + 2) != build_id() ||
      get64(b + 18) != check_value(b + kPrefixBytes, kImageBytes - kPrefixBytes))
    raise(Err::CannotMelt);
  const uint8_t* mem = b + kPrefixBytes;
  State saved_state;
  std::memcpy(&saved_state, mem + kMemBytes, sizeof(State));
  if (!sound_state(saved_state)) raise(Err::CannotMelt);
  // The image's screen must be this one: the same video mode and the same
  // screen size.
  if (mem[bios_lin(kBiosVideoMode)] != rd8(bios_lin(kBiosVideoMode)) ||
      saved_state.layout.columns != g_layout.columns || saved_state.layout.rows != g_layout.rows) {
    console::enter_text_mode();
    raise(Err::VideoMode);
  }
  const uint64_t frozen = get64(b + 10);
  close_all_arrays();
  // The data files of the image hold handles of the process that wrote it:
  // they are opened again below.
  const DataFileState files = saved_state.data_files;
  saved_state.data_files = DataFileState{};
  std::memcpy(g_mem, mem, kMemBytes);
  g_state = saved_state;
  // The time reference goes on from where it stood (the time spent frozen
  // does not count, within a week).
  const uint64_t now = uint64_t(host::local_ms());
  funcs::advance_time_reference(now > frozen ? (now - frozen) % kWeekMs : 0);
  // The screen from its copy: the function-key line as saved, the other
  // rows cell by cell (not through the character writer).
  console::redraw_from_copy();
  // The files open at the freeze, by name.
  console::reopen_redirections();
  reopen_data_files(files);
}

}  // namespace tv::files
