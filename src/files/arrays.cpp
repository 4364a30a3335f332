// File arrays file1, file2, file3: one- or two-dimensional arrays of
// fixed-size slots in a disk file with a 16-byte "DR" header.
#include <cstring>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/vars.h"
#include "core/error.h"
#include "core/machine.h"
#include "core/tokens.h"
#include "files/datafiles.h"
#include "files/internal.h"
#include "funcs/dispatch.h"
#include "host/dos.h"

namespace tv::files {

namespace {

namespace dos = host::dos;
using namespace tv::arith;

constexpr uint64_t kMaxFileBytes = 0x7FFFFFFF;  // a file size must fit in 31 bits

void put16(uint8_t* b, uint16_t v) {
  b[0] = uint8_t(v);
  b[1] = uint8_t(v >> 8);
}
void put32(uint8_t* b, uint32_t v) {
  put16(b, uint16_t(v));
  put16(b + 2, uint16_t(v >> 16));
}
uint16_t get16(const uint8_t* b) { return uint16_t(b[0] | b[1] << 8); }
uint32_t get32(const uint8_t* b) { return uint32_t(get16(b)) | uint32_t(get16(b + 2)) << 16; }

// The value at a as a non-negative integer below 2^32; false otherwise.
bool as_u32(Addr a, uint32_t& v) {
  uint16_t h = hdr(a);
  if (h == 0) {
    v = 0;
    return true;
  }
  if ((h & (kTypeMask | kSign)) != 0 || len_of(h) > 2) return false;
  v = rd16(a + 2);
  if (len_of(h) == 2) v |= uint32_t(rd16(a + 4)) << 16;
  return true;
}

// An expression popped as a bound or index.
bool pop_u32(uint32_t& v) {
  bool ok = as_u32(top_addr(), v);
  drop();
  return ok;
}

void push_u32(uint32_t v) { arith::set_u32(arith::push(), v); }

// The byte offset of element (i, j) of array a: its indices checked.
uint32_t element_offset(const ArrayRecord& r, uint32_t i, uint32_t j) {
  if (j > r.second) raise(Err::BadSubscript);
  uint64_t slot = uint64_t(i) * (uint64_t(r.second) + 1) + j;
  if (slot > r.last) raise(Err::BadSubscript);
  return uint32_t(kHeaderBytes + slot * r.slot);
}

// The indices "i [, j] )" after `file1(`, each a non-negative integer of
// at most 32 bits. A single negative index (the information form) gives
// negative true and its magnitude in i.
struct Index {
  uint32_t i = 0, j = 0;
  bool negative = false;
};
Index read_indices() {
  Index x;
  eval();
  Addr a = top_addr();
  uint16_t h = hdr(a);
  bool neg = (h & kSign) && (h & kTypeMask) == kInt;
  if (neg) wr16(a, uint16_t(h & ~kSign));
  if (!pop_u32(x.i)) raise(Err::BadSubscript);
  if (ds8(tp) == tok::Comma) {
    if (neg) raise(Err::BadSubscript);
    ++tp;
    eval();
    if (!pop_u32(x.j)) raise(Err::BadSubscript);
  }
  if (ds8(tp) != ')') raise(Err::Syntax);
  ++tp;
  x.negative = neg;
  return x;
}


}  // namespace

void close_array(int a) {
  ArrayRecord& r = g_data.arrays[a];
  if (r.handle) dos::close(r.handle);
  r = ArrayRecord{};
}

void close_all_arrays() {
  for (int a = 0; a < kArrays; ++a) close_array(a);
}

void open_array(const FileName& f, int a, bool bounds, bool create) {
  ArrayRecord& r = g_data.arrays[a];
  if (r.handle) raise(Err::FileNumOpen);
  if (!bounds) {
    uint16_t h = 0;
    int e = dos::open(f.name, dos::kReadWrite, h);
    if (e == dos::kAccessDenied) e = dos::open(f.name, dos::kRead, h);
    if (e != dos::kOk) raise(Err::CannotOpen);
    uint8_t b[kHeaderBytes];
    uint32_t got = 0;
    e = dos::read_bytes(h, b, kHeaderBytes, got);
    ArrayRecord n;
    n.last = get32(b + 2);
    n.slot = get16(b + 6);
    n.point = get16(b + 8);
    n.second = get32(b + 10);
    // A header that does not describe an array of whole rows is no array.
    bool sound = e == dos::kOk && got == kHeaderBytes && b[0] == 'D' && b[1] == 'R' && n.slot >= 4 &&
                 n.slot <= 2 * (kMaxWords + 1) && n.slot % 2 == 0 && n.point >= 2 && n.point <= 539 &&
                 n.second <= n.last && (uint64_t(n.last) + 1) % (uint64_t(n.second) + 1) == 0 &&
                 kHeaderBytes + (uint64_t(n.last) + 1) * n.slot <= kMaxFileBytes;
    if (!sound) {
      dos::close(h);
      raise(e == dos::kOk ? Err::FileType : Err::Disk);
    }
    n.handle = h;
    set_name(n.name, f.name);
    r = n;
    return;
  }
  // open name [for create] as file1(r [, c]) [word w]
  eval();
  uint32_t rows = 0, cols = 0;
  bool ok = pop_u32(rows);
  if (ds8(tp) == tok::Comma) {
    ++tp;
    eval();
    ok = pop_u32(cols) && ok;
  }
  if (ds8(tp) != ')') raise(Err::Syntax);
  ++tp;
  uint32_t w = g_set.word;
  if (ds8(tp) == tok::Word) {
    ++tp;
    eval();
    ok = pop_u32(w) && ok;
  }
  if (ds8(tp) != tok::CR && ds8(tp) != tok::Colon && ds8(tp) != tok::Else) raise(Err::Syntax);
  // Each factor is checked against the size limit before it is multiplied,
  // so no product can wrap around 64 bits.
  const uint64_t r1 = uint64_t(rows) + 1, c1 = uint64_t(cols) + 1;
  const uint64_t slot = 2 * (uint64_t(w) + 1);
  const uint64_t count = c1 <= kMaxFileBytes / r1 ? r1 * c1 : kMaxFileBytes + 1;
  if (!ok || w < 1 || w > uint32_t(kMaxWords) || count > (kMaxFileBytes - kHeaderBytes) / slot)
    raise(Err::BadParam);
  uint16_t h = 0;
  int e = create ? dos::create(f.name, 0, h) : dos::create_new(f.name, 0, h);
  if (e == dos::kFileExists) raise(Err::FileExists);
  if (e == dos::kAccessDenied) raise(Err::Disk);
  if (e != dos::kOk) raise(Err::CannotOpen);
  ArrayRecord n;
  n.handle = h;
  n.last = uint32_t(count - 1);
  n.slot = uint16_t(slot);
  n.point = g_set.point;
  n.second = cols;
  set_name(n.name, f.name);
  r = n;
  uint8_t b[kHeaderBytes] = {};
  b[0] = 'D';
  b[1] = 'R';
  put32(b + 2, n.last);
  put16(b + 6, n.slot);
  put16(b + 8, n.point);
  put32(b + 10, n.second);
  uint32_t done = 0, pos = 0;
  e = dos::write_bytes(h, b, kHeaderBytes, done);
  if (e != dos::kOk || done != kHeaderBytes) {
    close_array(a);
    dos::remove(f.name);  // the new file holds nothing of the user's
    raise(e == dos::kOk ? Err::DiskFull : Err::Disk);
  }
  // The length by writing the last byte: the slots between stay a hole.
  uint8_t zero = 0;
  e = dos::seek(h, 0, int32_t(kHeaderBytes + count * slot - 1), pos);
  if (e == dos::kOk) e = dos::write_bytes(h, &zero, 1, done);
  if (e != dos::kOk || done != 1) {
    close_array(a);
    dos::remove(f.name);
    raise(e == dos::kOk ? Err::DiskFull : Err::Disk);
  }
}

// file1(i [, j]) = x
void array_store(int a) {
  Index x = read_indices();
  if (x.negative) raise(Err::BadSubscript);
  if (ds8(tp) != tok::Equal) raise(Err::Syntax);
  ++tp;
  eval();
  Addr v = top_addr();
  ArrayRecord& r = g_data.arrays[a];
  uint32_t bytes = 2u * (1u + len_of(hdr(v)));
  if (r.handle && bytes > r.slot) raise(Err::TooLarge);
  if (!r.handle) raise(Err::NotOpen);
  uint32_t off = element_offset(r, x.i, x.j);
  uint32_t pos = 0, done = 0;
  int e = dos::seek(r.handle, 0, int32_t(off), pos);
  if (e == dos::kOk) e = dos::write(r.handle, v, bytes, done);
  if (e != dos::kOk) raise(Err::Disk);  // the array stays open
  if (done != bytes) raise(Err::DiskFull);
  drop();
}

// file1(i [, j]) as a value.
void array_value(int a) {
  Index x = read_indices();
  ArrayRecord& r = g_data.arrays[a];
  if (!r.handle) raise(Err::NotOpen);
  if (x.negative) {
    uint32_t v;
    switch (x.i) {
      case 1: v = r.last; break;
      case 2: v = r.slot / 2 - 1; break;
      case 3: v = r.point; break;
      case 4: v = r.second == 0 ? r.last : uint32_t((uint64_t(r.last) + 1) / (uint64_t(r.second) + 1) - 1); break;
      case 5: v = r.second; break;
      default: raise(Err::BadSubscript);
    }
    push_u32(v);
    return;
  }
  uint32_t off = element_offset(r, x.i, x.j);
  uint32_t pos = 0, got = 0;
  uint16_t buf[1 + kMaxWords];
  uint8_t* b = reinterpret_cast<uint8_t*>(buf);
  if (dos::seek(r.handle, 0, int32_t(off), pos) != dos::kOk) raise(Err::Disk);
  if (dos::read_bytes(r.handle, b, 2, got) != dos::kOk) raise(Err::Disk);
  uint16_t h = got < 2 ? kNoValue : buf[0];
  if (h == kNoValue) raise(Err::NoData);
  Addr dst = push();
  uint32_t len = h & kLenMask;
  if (len == 0) {
    wr16(dst, h == kString ? kString : 0);
    return;
  }
  if (len > uint32_t(kMaxWords) || 2 * (len + 1) > r.slot) raise(Err::BadData);
  if (dos::read_bytes(r.handle, b + 2, 2 * len, got) != dos::kOk) raise(Err::Disk);
  if (got < 2 * len) raise(Err::NoData);
  place_read_number(buf, 1 + len, r.point, dst);
}

}  // namespace tv::files

namespace tv::files {

void stmt_file1_paren() { array_store(0); }
void stmt_file2_paren() { array_store(1); }
void stmt_file3_paren() { array_store(2); }

}  // namespace tv::files

namespace tv::files {

void fn_file1_paren() { files::array_value(0); }
void fn_file2_paren() { files::array_value(1); }
void fn_file3_paren() { files::array_value(2); }

}  // namespace tv::files

namespace tv::files {

// `file1` without a subscript is no statement.
void stmt_file1() { raise(Err::Syntax); }
void stmt_file2() { raise(Err::Syntax); }
void stmt_file3() { raise(Err::Syntax); }

}  // namespace tv::files
