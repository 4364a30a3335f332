// Numbered data files #1 to #10: open, close, print #, input #, restore #
// and eof(. A file with the extension "TQD" holds raw Numbers after a
// 16-byte header; any other file is text.
#include <cstring>
#include <string>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/vars.h"
#include "arith/vars.h"
#include "console/console.h"
#include "core/error.h"
#include "core/machine.h"
#include "core/tokens.h"
#include "files/datafiles.h"
#include "files/files.h"
#include "files/internal.h"
#include "funcs/dispatch.h"
#include "host/dos.h"
#include "host/host.h"

namespace tv::files {

namespace {

namespace dos = host::dos;
using namespace tv::arith;

constexpr uint8_t kEofMark = 26;
constexpr uint32_t kTextLineMax = 512;

// Read-ahead of the slots open for reading: bytes taken from the host file
// but not yet consumed. A cache: empty after open, restore # and a restored
// memory image, refilled on demand.
struct ReadAhead {
  uint8_t data[8192];
  uint32_t at = 0, len = 0;
};
ReadAhead g_ahead[kSlots + 1];

// Reads up to n bytes of slot k through its read-ahead; got receives the
// count. False on a read error.
bool slot_read(int k, uint8_t* dst, uint32_t n, uint32_t& got) {
  DataSlot& s = g_data.slots[k];
  ReadAhead& r = g_ahead[k];
  got = 0;
  while (got < n) {
    if (r.at == r.len) {
      uint32_t done = 0;
      if (n - got >= sizeof r.data) {
        // A large request goes straight to the destination.
        if (dos::read_bytes(s.handle, dst + got, n - got, done) != dos::kOk) return false;
        got += done;
        s.position += done;
        return true;
      }
      r.at = r.len = 0;
      if (dos::read_bytes(s.handle, r.data, sizeof r.data, done) != dos::kOk) return false;
      r.len = done;
      if (done == 0) break;
    }
    uint32_t take = r.len - r.at < n - got ? r.len - r.at : n - got;
    std::memcpy(dst + got, r.data + r.at, take);
    r.at += take;
    got += take;
    s.position += take;
  }
  return true;
}

// The header word of the next value, or kNoValue when fewer than 2 bytes
// are left.
uint16_t read_look_ahead(int k) {
  uint8_t b[2];
  uint32_t got = 0;
  if (!slot_read(k, b, 2, got)) raise(Err::Disk);
  return got < 2 ? kNoValue : uint16_t(b[0] | b[1] << 8);
}

bool at_statement_end() {
  uint8_t t = ds8(tp);
  return t == tok::CR || t == tok::Colon || t == tok::Else || t == tok::Elseif;
}

// The output-file destination of print # to a text file.
uint16_t g_text_out = 0;
int g_text_out_slot = 0;

void free_slot(int k) {
  DataSlot& s = g_data.slots[k];
  // A file closed while it is the destination of print # (a program that
  // ended inside a function called from the statement) stops being one.
  if (s.handle && s.handle == g_text_out) {
    g_text_out = 0;
    console::g_out_mask = uint8_t(console::g_out_mask & ~console::kToOutputFile);
  }
  if (s.handle) dos::close(s.handle);
  s = DataSlot{};
  g_ahead[k].at = g_ahead[k].len = 0;
}

// The literal file number after "#" (0 to 10, else the syntax error).
int literal_number() {
  uint8_t t = ds8(tp);
  int n;
  if (t == tok::Zero) {
    n = 0;
    ++tp;
  } else if (t == tok::Short) {
    n = ds16(uint16_t(tp + 1));
    tp = uint16_t(tp + 3);
  } else {
    raise(Err::Syntax);
  }
  if (n > kSlots) raise(Err::Syntax);
  return n;
}

// The slot after "#" of input # and restore #: open for reading.
int reading_slot() {
  int k = literal_number();
  if (k == 0 || g_data.slots[k].mode != kModeRead) raise(Err::NotOpen);
  return k;
}

bool has_tqd_extension(const std::string& name) {
  size_t comp = name.find_last_of(":\\");
  comp = comp == std::string::npos ? 0 : comp + 1;
  size_t dot = name.find('.', comp);
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return ext == "TQD";
}

// A binary header: "QS", zeros, the point at offset 8.
void build_header(uint8_t* h, uint16_t point) {
  std::memset(h, 0, kHeaderBytes);
  h[0] = 'Q';
  h[1] = 'S';
  h[8] = uint8_t(point);
  h[9] = uint8_t(point >> 8);
}

// Reads and checks the header of a binary file at the handle's position;
// returns its point.
uint16_t read_header(uint16_t h) {
  uint8_t b[kHeaderBytes];
  uint32_t got = 0;
  if (dos::read_bytes(h, b, kHeaderBytes, got) != dos::kOk) raise(Err::Disk);
  uint16_t point = uint16_t(b[8] | b[9] << 8);
  if (got < kHeaderBytes || b[0] != 'Q' || b[1] != 'S' || point < 2 || point > 539) raise(Err::FileType);
  return point;
}

// Writes n bytes or fails as a data-file write fails: the bytes of a short
// write are taken back (the file is cut where it was), the slot is freed,
// and the disk error or the disk-full error is raised.
void write_or_fail(uint16_t h, uint32_t lin, uint32_t n, int slot_to_free) {
  uint32_t before = 0, done = 0;
  dos::seek(h, 1, 0, before);
  int e = dos::write(h, lin, n, done);
  if (e == dos::kOk && done == n) return;
  if (done > 0) {
    uint32_t p = 0, z = 0;
    dos::seek(h, 0, int32_t(before), p);
    dos::write_bytes(h, nullptr, 0, z);
  }
  if (slot_to_free > 0) free_slot(slot_to_free);
  raise(e == dos::kOk ? Err::DiskFull : Err::Disk);
}

// ---------------------------------------------------------------------------
// open ... as #n

enum class OpenMode { Input, Output, Append, Create };

void open_numbered(const FileName& f, OpenMode mode) {
  int k = literal_number();
  if (k == 0) raise(Err::BadParam);
  if (!at_statement_end()) raise(Err::Syntax);
  DataSlot& s = g_data.slots[k];
  if (s.handle) raise(Err::FileNumOpen);
  const bool binary = has_tqd_extension(f.name);
  uint16_t h = 0;
  DataSlot n;
  if (mode == OpenMode::Input) {
    int e = dos::open(f.name, dos::kRead, h);
    if (e == dos::kFileNotFound || e == dos::kPathNotFound) raise(Err::FileNotFound);
    if (e != dos::kOk) raise(Err::CannotOpen);
    n.handle = h;
    n.mode = kModeRead;
    if (binary) {
      try {
        n.point = read_header(h);
      } catch (const Error&) {
        dos::close(h);
        throw;
      }
      n.position = kHeaderBytes;
    }
    set_name(n.name, f.name);
    s = n;
    g_ahead[k].at = g_ahead[k].len = 0;
    if (binary) s.look = read_look_ahead(k);
    return;
  }
  bool created = false;
  if (mode == OpenMode::Append) {
    // The name is checked without renaming the file (a rename to a
    // temporary name and back could lose it if the process died between).
    std::string host_name;
    int e = dos::host_path(f.name, host_name);
    if (e != dos::kOk && e != dos::kFileNotFound) raise(Err::Disk);
    e = dos::open(f.name, dos::kReadWrite, h);
    if (e != dos::kOk && e != dos::kFileNotFound) raise(Err::CannotOpen);
    if (e == dos::kOk) {
      try {
        if (binary) {
          n.point = read_header(h);
          if (n.point != g_set.point) {
            host::bell();
            console::put_utf8("警告：POINT が違っています！");
            console::new_line();
          }
        }
        uint32_t size = 0, pos = 0;
        dos::seek(h, 2, 0, size);
        if (!binary && size > 0) {
          uint8_t last = 0;
          uint32_t got = 0;
          dos::seek(h, 2, -1, pos);
          dos::read_bytes(h, &last, 1, got);
          if (got == 1 && last == kEofMark) dos::seek(h, 2, -1, pos);
        }
      } catch (const Error&) {
        dos::close(h);
        throw;
      }
    } else {
      mode = OpenMode::Output;
    }
  }
  if (mode == OpenMode::Output || mode == OpenMode::Create) {
    int e = mode == OpenMode::Output ? dos::create_new(f.name, 0, h) : dos::create(f.name, 0, h);
    if (e == dos::kFileExists) raise(Err::FileExists);
    if (e == dos::kAccessDenied) raise(Err::Disk);
    if (e != dos::kOk) raise(Err::CannotOpen);
    created = true;
  }
  n.handle = h;
  n.mode = kModeWrite;
  if (created && binary) {
    uint8_t hd[kHeaderBytes];
    build_header(hd, g_set.point);
    uint32_t done = 0;
    int e = dos::write_bytes(h, hd, kHeaderBytes, done);
    if (e != dos::kOk || done != kHeaderBytes) {
      dos::close(h);
      dos::remove(f.name);  // the new file holds nothing of the user's
      raise(e == dos::kOk ? Err::DiskFull : Err::Disk);
    }
    n.point = g_set.point;
  }
  set_name(n.name, f.name);
  s = n;
}


void text_file_put(uint8_t c) {
  if (!g_text_out) return;
  uint32_t done = 0;
  if (dos::write_bytes(g_text_out, &c, 1, done) == dos::kOk && done == 1) return;
  console::g_out_mask = uint8_t(console::g_out_mask & ~console::kToOutputFile);
  g_text_out = 0;
  free_slot(g_text_out_slot);
  raise(Err::Disk);
}

}  // namespace

void drop_read_ahead(int n) { g_ahead[n].at = g_ahead[n].len = 0; }

void close_numbered_files() {
  for (int k = 1; k <= kSlots; ++k) free_slot(k);
}

// open: the name, then the mode and the target.
void open_statement() {
  FileName f = get_file_name("TQD");
  if (f.name.empty()) raise(Err::Syntax);
  OpenMode mode = OpenMode::Input;
  bool with_mode = false;
  if (ds8(tp) == tok::For) {
    ++tp;
    with_mode = true;
    uint8_t t = ds8(tp);
    if (t == tok::Input) {
      ++tp;
    } else if (t == tok::PrefixC && ds8(uint16_t(tp + 1)) == tok::c::Output) {
      mode = OpenMode::Output;
      tp = uint16_t(tp + 2);
    } else if (t == tok::PrefixC && ds8(uint16_t(tp + 1)) == tok::c::Append) {
      mode = OpenMode::Append;
      tp = uint16_t(tp + 2);
    } else if (t == tok::PrefixD && ds8(uint16_t(tp + 1)) == tok::d::Create) {
      mode = OpenMode::Create;
      tp = uint16_t(tp + 2);
    } else {
      raise(Err::Syntax);
    }
  }
  if (ds8(tp) != tok::PrefixC || ds8(uint16_t(tp + 1)) != tok::c::As) raise(Err::Syntax);
  tp = uint16_t(tp + 2);
  if (ds8(tp) == '#') {
    if (!with_mode) raise(Err::Syntax);
    ++tp;
    open_numbered(f, mode);
    return;
  }
  if (ds8(tp) == tok::PrefixC) {
    uint8_t c = ds8(uint16_t(tp + 1));
    int a = c == tok::c::File1Elem || c == tok::c::File1 ? 0
            : c == tok::c::File2Elem || c == tok::c::File2 ? 1
            : c == tok::c::File3Elem || c == tok::c::File3 ? 2 : -1;
    if (a >= 0 && (!with_mode || mode == OpenMode::Create)) {
      bool bounds = c == tok::c::File1Elem || c == tok::c::File2Elem || c == tok::c::File3Elem;
      if (!bounds && with_mode) raise(Err::Syntax);
      tp = uint16_t(tp + 2);
      open_array(f, a, bounds, with_mode);
      return;
    }
  }
  raise(Err::Syntax);
}

// close [item, ...]
void close_statement() {
  if (at_statement_end()) {
    close_all();
    return;
  }
  for (;;) {
    uint8_t t = ds8(tp);
    if (t == '#') {
      ++tp;
      int k = literal_number();
      if (k == 0)
        close_load_save_file();
      else
        free_slot(k);
    } else if (t == tok::PrefixC && (ds8(uint16_t(tp + 1)) == tok::c::File1 || ds8(uint16_t(tp + 1)) == tok::c::File2 ||
                                     ds8(uint16_t(tp + 1)) == tok::c::File3)) {
      uint8_t c = ds8(uint16_t(tp + 1));
      close_array(c == tok::c::File1 ? 0 : c == tok::c::File2 ? 1 : 2);
      tp = uint16_t(tp + 2);
    } else {
      raise(Err::Syntax);
    }
    if (at_statement_end()) return;
    if (ds8(tp) != tok::Comma) raise(Err::Syntax);
    ++tp;
  }
}

// print #n: the number is any expression; a comma may follow it.
void print_file() {
  eval();
  Small sn = pop_small();
  if (sn.flag || sn.value > kSlots) raise(Err::BadParam);
  int k = sn.value;
  if (ds8(tp) == tok::Comma) ++tp;
  DataSlot& s = g_data.slots[k];
  if (k == 0 || s.mode != kModeWrite) raise(Err::NotOpen);
  if (s.point == 0) {
    // A function called from an item may itself print # to another text
    // file: the outer file is the destination again when it returns (unless
    // the function closed it).
    const uint16_t outer = g_text_out;
    const int outer_slot = g_text_out_slot;
    g_text_out = s.handle;
    g_text_out_slot = k;
    console::set_output_sink(console::kToOutputFile, text_file_put);
    arith::g_hooks.print_items(console::kToOutputFile);
    const bool outer_open = outer && g_data.slots[outer_slot].handle == outer;
    g_text_out = outer_open ? outer : 0;
    g_text_out_slot = outer_open ? outer_slot : 0;
    return;
  }
  while (!at_statement_end()) {
    eval();
    Addr v = top_addr();
    write_or_fail(s.handle, v, 2u * (1u + len_of(hdr(v))), k);
    drop();
    uint8_t t = ds8(tp);
    if (t != tok::Semicolon && t != tok::Comma) break;
    ++tp;
  }
  if (!at_statement_end()) raise(Err::Syntax);
}

// input #n, variable [; or , variable ...]
void input_file() {
  int k = reading_slot();
  if (ds8(tp) != tok::Comma) raise(Err::Syntax);
  ++tp;
  DataSlot& s = g_data.slots[k];
  for (;;) {
    if (!is_var_token(ds8(tp))) raise(Err::Syntax);
    Place p = variable_place();
    Addr e = push();
    if (s.point) {
      uint16_t h = s.look;
      if (h == kNoValue) raise(Err::NoData);
      uint32_t len = h & kLenMask;
      if (len == 0) {
        wr16(e, h == kString ? kString : 0);
      } else {
        if (len > uint32_t(kMaxWords)) raise(Err::BadData);
        uint16_t buf[1 + kMaxWords];
        buf[0] = h;
        uint32_t got = 0;
        if (!slot_read(k, reinterpret_cast<uint8_t*>(buf + 1), 2 * len, got)) raise(Err::Disk);
        if (got < 2 * len) raise(Err::NoData);
        place_read_number(buf, 1 + len, s.point, e);
      }
      s.look = read_look_ahead(k);
    } else {
      // One line with its carriage return and line feed.
      uint8_t line[kTextLineMax + 2];
      uint32_t n = 0;
      while (n < kTextLineMax) {
        uint32_t got = 0;
        if (!slot_read(k, line + n, 1, got)) raise(Err::Disk);
        if (got == 0) break;
        ++n;
        if (n >= 2 && line[n - 2] == tok::CR && line[n - 1] == '\n') break;
      }
      if (n == kTextLineMax && line[n - 1] == tok::CR) {
        uint32_t got = 0;
        if (!slot_read(k, line + n, 1, got)) raise(Err::Disk);
        if (got == 1) {
          if (line[n] == '\n')
            ++n;
          else {
            --g_ahead[k].at;  // not a line feed: it stays for the next line
            --s.position;
          }
        }
      }
      wr16(e, uint16_t(kString | ((n + 1) / 2) | ((n & 1) ? kSign : 0)));
      for (uint32_t i = 0; i < n; ++i) wr8(e + 2 + i, line[i]);
      if (n & 1) wr8(e + 2 + n, 0);
    }
    store_place(p, e);
    drop();
    uint8_t t = ds8(tp);
    if (t != tok::Comma && t != tok::Semicolon) break;
    ++tp;
  }
  if (!at_statement_end()) raise(Err::Syntax);
}

// restore #n: reading starts again at the first value or line.
void restore_file() {
  int k = reading_slot();
  DataSlot& s = g_data.slots[k];
  uint32_t pos = 0;
  uint32_t start = s.point ? kHeaderBytes : 0;
  if (dos::seek(s.handle, 0, int32_t(start), pos) != dos::kOk) raise(Err::Disk);
  drop_read_ahead(k);
  s.position = start;
  if (s.point) s.look = read_look_ahead(k);
}

int eof_of(int k) {
  if (k < 1 || k > kSlots || g_data.slots[k].mode != kModeRead) raise(Err::BadParam);
  DataSlot& s = g_data.slots[k];
  if (s.point) return s.look == kNoValue ? 1 : 0;
  ReadAhead& r = g_ahead[k];
  if (r.at < r.len) return 0;
  uint8_t b;
  uint32_t got = 0;
  if (!slot_read(k, &b, 1, got)) raise(Err::Disk);
  if (got == 0) return 1;
  --r.at;  // the byte is given back
  --s.position;
  return 0;
}

namespace {

[[noreturn]] void reopen_failed(const std::string& name) {
  console::fresh_line();
  console::put_text(name);
  console::new_line();
  raise(Err::FileNotFound);
}

}  // namespace

void reopen_data_files(const DataFileState& saved) {
  g_data = DataFileState{};
  uint32_t pos = 0;
  if (saved.input.handle) {
    std::string name = name_of(saved.input.name);
    uint16_t h = 0;
    if (dos::open(name, dos::kRead, h) != dos::kOk) reopen_failed(name);
    g_data.input = saved.input;
    g_data.input.handle = h;
    dos::seek(h, 0, int32_t(saved.input.position), pos);
  }
  for (int k = 1; k <= kSlots; ++k) {
    const DataSlot& s = saved.slots[k];
    if (!s.handle) continue;
    std::string name = name_of(s.name);
    uint16_t h = 0;
    bool writing = s.mode == kModeWrite;
    if (dos::open(name, writing ? dos::kReadWrite : dos::kRead, h) != dos::kOk) reopen_failed(name);
    g_data.slots[k] = s;
    g_data.slots[k].handle = h;
    drop_read_ahead(k);
    if (writing)
      dos::seek(h, 2, 0, pos);
    else
      dos::seek(h, 0, int32_t(s.position), pos);
  }
  for (int a = 0; a < kArrays; ++a) {
    const ArrayRecord& r = saved.arrays[a];
    if (!r.handle) continue;
    std::string name = name_of(r.name);
    uint16_t h = 0;
    int e = dos::open(name, dos::kReadWrite, h);
    if (e == dos::kAccessDenied) e = dos::open(name, dos::kRead, h);
    if (e != dos::kOk) reopen_failed(name);
    g_data.arrays[a] = r;
    g_data.arrays[a].handle = h;
  }
}

void close_all() {
  close_load_save_file();
  close_numbered_files();
  close_all_arrays();
}

}  // namespace tv::files

namespace tv::files {

void print_file_statement() { print_file(); }
void input_file_statement() { input_file(); }
void restore_file_statement() { restore_file(); }

}  // namespace tv::files

namespace tv::files {

void stmt_open() { open_statement(); }
void stmt_close() { close_statement(); }

}  // namespace tv::files

namespace tv::files {

void fn_eof() {
  uint16_t n = funcs::small_arg_last();
  funcs::push_small(files::eof_of(n));
}

}  // namespace tv::files
