// Bit images (get and put) and picture files (gsave and gload).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "arith/eval.h"
#include "arith/vars.h"
#include "console/console.h"
#include "core/error.h"
#include "core/tokens.h"
#include "files/files.h"
#include "funcs/dispatch.h"
#include "graphics/graphics.h"
#include "graphics/internal.h"
#include "host/dos.h"
#include "host/host.h"

namespace tv::graphics {

namespace vga = host::vga;
namespace dos = host::dos;

namespace {

// Moves pixels between the planar screen and two stored forms. fn_get packs a rectangle into a
// string of width, height and then, row by row, one packed row for each write plane; stmt_put
// walks the same order back onto the screen. stmt_gsave cuts the screen into blocks, codes each
// displayed plane of each block and writes a 256-byte header followed by the data; stmt_gload
// picks a screen mode from that header and reads the data in the same order. Code that changes the
// VGA registers calls restore_registers when its screen work is done.
constexpr uint32_t kImageMax = 1076;

// A bit-image coordinate: an integer in pixels relative to the view, the
// window not applied.
int image_coord() {
  // The type is tested before the conversion, so a real or rational is refused rather than
  // rounded.
  arith::eval();
  arith::Addr a = arith::top_addr();
  uint16_t h = arith::hdr(a);
  if (arith::type_of(h) != arith::kInt) raise(Err::BadParam);
  return pixel_of_top();
}

void image_point(int& x, int& y) {
  expect(tok::OpenParen);
  x = image_coord();
  expect(tok::Comma);
  y = image_coord();
  expect(tok::CloseParen);
  const State& g = g_gs;
  x += g.vx1;
  // In school mode y counts upward from the view's bottom row: with vy2 = 399, y = 0 is row 399
  // and y = 10 is row 389.
  y = arith::g_set.school ? g.vy2 - y : g.vy1 + y;
}

// The bits x .. x + n - 1 of row y of plane p, packed from bit 7.
void read_bits(int p, int x, int y, int n, uint8_t* out) {
  reg_gc(vga::kMode, 0);
  reg_gc(vga::kReadMap, uint8_t(p));
  std::memset(out, 0, size_t((n + 7) / 8));
  for (int i = 0; i < n; ++i) {
    int xi = x + i;
    // Realigns each pixel: for x = 3 the first one is read from bit 0x10 of its screen byte and
    // stored as 0x80.
    if (vga::mem_read(offset(xi, y)) & (0x80 >> (xi & 7))) out[i >> 3] |= uint8_t(0x80 >> (i & 7));
  }
}

}  // namespace

void stmt_put() {
  ensure_graphics();
  State& g = g_gs;
  int x, y;
  image_point(x, y);
  expect(tok::Equal);
  arith::eval();
  if (!at_end()) raise(Err::Syntax);
  arith::Addr s = arith::top_addr();
  uint16_t h = arith::hdr(s);
  if (arith::type_of(h) != arith::kString) raise(Err::BadParam);
  uint32_t n = arith::string_bytes(h);
  // The width and height words must be there before they are read, and n - 4 below must not wrap
  // around.
  if (n < 4) raise(Err::BadParam);
  uint32_t w = rd16(s + 2), ht = rd16(s + 4);
  uint32_t row_bytes = (w + 7) / 8;
  // A damaged string (shorter than its own size) is refused.
  if (uint64_t(row_bytes) * ht * uint32_t(g.write_count) > n - 4) raise(Err::BadParam);
  arith::drop();
  if (x > g.vx2 || y > g.vy2) return;
  // One plane at a time, replacing the pixels, cut at the view's edges.
  reg_gc(vga::kMode, 0);
  reg_gc(vga::kDataRotate, 0);
  reg_gc(vga::kEnableSetReset, 0);
  // The string is read in place from the entry just dropped, so nothing may be pushed on the
  // calculation stack until the loop has ended.
  uint32_t pos = s + 6;
  for (uint32_t r = 0; r < ht; ++r) {
    int yy = y + int(r);
    for (int p = 0; p < 4; ++p) {
      if (!(g.write_planes & (1 << p))) continue;
      uint32_t row = pos;
      // The position moves on before the row test, so a row above or below the view still uses up
      // its bytes and the next plane or row starts in the right place.
      pos += row_bytes;
      if (yy < g.vy1 || yy > g.vy2) continue;
      reg_map_mask(uint8_t(1 << p));
      for (uint32_t i = 0; i < w; ++i) {
        int xx = x + int(i);
        if (xx < g.vx1) continue;
        if (xx > g.vx2) break;
        bool on = rd8(row + i / 8) & (0x80 >> (i & 7));
        uint16_t o = offset(xx, yy);
        reg_gc(vga::kBitMask, uint8_t(0x80 >> (xx & 7)));
        // The read loads the VGA latches; with the bit mask set to one pixel, the write then takes
        // the other seven from them unchanged.
        vga::mem_read(o);
        vga::mem_write(o, on ? 0xFF : 0);
      }
    }
  }
  restore_registers();
}

// ---------------------------------------------------------------------------
// Picture files.

namespace {

struct Block {
  int x0, y0, bytes, rows;  // byte column of its left edge, first row, size
};

// The four blocks of the screen: 640 by 400 at the top left, the columns
// right of 640, the rows below 400, the corner.
void blocks_of(int width_bytes, int rows, Block out[4]) {
  int right = width_bytes > 80 ? width_bytes - 80 : 0;
  int below = rows > 400 ? rows - 400 : 0;
  int top = rows < 400 ? rows : 400;
  out[0] = {0, 0, 80, top};
  out[1] = {80, 0, right, top};
  out[2] = {0, 400, 80, below};
  out[3] = {80, 400, right, below};
}

// Low byte first, and bits above 16 are cut off. A full first block, 80 by 400, is 32000 bytes and
// fits.
void put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
uint32_t get16(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8); }

// Zero-run coding of the transformed bytes; empty when not shorter.
std::vector<uint8_t> compress(std::vector<uint8_t> b, int row_bytes) {
  size_t n = b.size();
  // Each byte is XORed with the next one, then each row with the next row, so even areas turn into
  // zeros. Both loops run upward, so the neighbour used is still unchanged by the same pass;
  // expand depends on that.
  for (size_t i = 0; i + 1 < n; ++i) b[i] ^= b[i + 1];
  size_t rows = n / size_t(row_bytes);
  for (size_t r = 0; r + 1 < rows; ++r)
    for (size_t i = 0; i < size_t(row_bytes); ++i) b[r * row_bytes + i] ^= b[(r + 1) * row_bytes + i];
  std::vector<uint8_t> out;
  out.reserve(n);
  for (size_t i = 0; i < n;) {
    if (b[i]) {
      out.push_back(b[i++]);
    } else {
      size_t k = 1;
      while (i + k < n && b[i + k] == 0 && k < 256) ++k;
      out.push_back(0);
      // A run of 1 to 256 zeros is a 0 and its length less one: five zeros become 0, 4. A lone
      // zero grows to two bytes, so the result can exceed the input.
      out.push_back(uint8_t(k - 1));
      i += k;
    }
    // Giving up at equal length keeps coded data strictly shorter than the block, which lets
    // stmt_gload tell it from plain bytes by size alone.
    if (out.size() >= n) return {};
  }
  return out;
}

// The bytes of a stored plane block back in screen order; false when the
// coded data does not make exactly S bytes.
bool expand(const std::vector<uint8_t>& in, size_t s, int row_bytes, std::vector<uint8_t>& b) {
  b.assign(s, 0);
  size_t o = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i]) {
      if (o >= s) return false;
      b[o++] = in[i];
      continue;
    }
    // A zero must be followed by its count; data ending between the two is refused.
    if (i + 1 >= in.size()) return false;
    size_t k = size_t(in[++i]) + 1;
    if (o + k > s) return false;
    o += k;  // already zero
  }
  if (o != s) return false;
  size_t rows = s / size_t(row_bytes);
  // Undoes the two passes in reverse order, rows first. Each runs from the end backward because an
  // entry needs its neighbour already restored: with three rows, row 1 is rebuilt from row 2, then
  // row 0 from row 1. The last row and last byte were never changed.
  for (size_t r = rows >= 2 ? rows - 1 : 0; r-- > 0;)
    for (size_t i = 0; i < size_t(row_bytes); ++i) b[r * row_bytes + i] ^= b[(r + 1) * row_bytes + i];
  for (size_t i = s >= 2 ? s - 1 : 0; i-- > 0;) b[i] ^= b[i + 1];
  return true;
}

// Owns one file handle and turns failures into errors. A transfer shorter than asked counts as a
// disk error, so callers need not check lengths. A file still open when the object is destroyed is
// closed there.
class File {
 public:
  ~File() {
    if (open_) dos::close(h_);
  }
  void create(const std::string& name) {
    if (dos::create(name, 0, h_) != dos::kOk) raise(Err::Disk);
    open_ = true;
  }
  void open(const std::string& name) {
    int e = dos::open(name, dos::kRead, h_);
    if (e == dos::kFileNotFound) raise(Err::FileNotFound);
    if (e != dos::kOk) raise(Err::Disk);
    open_ = true;
  }
  void write(const void* p, size_t n) {
    uint32_t done = 0;
    if (dos::write_bytes(h_, p, uint32_t(n), done) != dos::kOk || done != n) raise(Err::Disk);
  }
  void read(void* p, size_t n) {
    uint32_t done = 0;
    if (dos::read_bytes(h_, p, uint32_t(n), done) != dos::kOk || done != n) raise(Err::Disk);
  }
  void close() {
    // Cleared before the call, so a close that fails is not tried again by the destructor.
    open_ = false;
    if (dos::close(h_) != dos::kOk) raise(Err::Disk);
  }

 private:
  uint16_t h_ = 0;
  bool open_ = false;
};

// A plane block's bytes, row by row, read through the read map.
std::vector<uint8_t> block_bytes(const Block& b, int p) {
  std::vector<uint8_t> v(size_t(b.bytes) * size_t(b.rows));
  reg_gc(vga::kMode, 0);
  reg_gc(vga::kReadMap, uint8_t(p));
  for (int r = 0; r < b.rows; ++r)
    for (int i = 0; i < b.bytes; ++i)
      v[size_t(r * b.bytes + i)] = vga::mem_read(uint16_t((b.y0 + r) * g_gs.bpr + b.x0 + i));
  return v;
}

}  // namespace

void stmt_gsave() {
  ensure_graphics();
  State& g = g_gs;
  files::FileName f = files::get_file_name("TQP");
  bool replace = false;
  if (take(tok::Comma)) {
    if (!shape_word("n")) raise(Err::Syntax);
    replace = true;
  }
  if (!at_end()) raise(Err::Syntax);
  if (f.name.empty()) {
    f.name = f.dir + files::default_file_name();
    files::append_default_extension(f.name, "TQP");
  }
  files::set_file_name_buffer(f.name);
  uint8_t attr;
  if (dos::get_attributes(f.name, attr) == dos::kOk) {
    // Attributes that can be read mean the file exists. The n option removes it without asking;
    // otherwise a refusal ends the statement before anything is read from the screen.
    if (replace) dos::remove(f.name);
    else if (!files::ask_overwrite()) return;
  }
  Block blocks[4];
  blocks_of(g.bpr, g.ymax + 1, blocks);
  uint8_t header[256] = {};
  std::vector<std::vector<uint8_t>> stored;
  for (int b = 0; b < 4; ++b) {
    for (int p = 0; p < 4; ++p) {
      if (blocks[b].bytes == 0 || blocks[b].rows == 0 || !(g.display_planes & (1 << p))) continue;
      std::vector<uint8_t> raw = block_bytes(blocks[b], p);
      std::vector<uint8_t> coded = compress(raw, blocks[b].bytes);
      // The entry for block b and plane p is 16 bytes at (b * 4 + p) * 16, so block 2 of plane 1
      // is at 144. It holds the plain size at 0, the stored size at 4 and the row width at 8.
      // Skipped planes keep the zeros that mark them absent.
      uint8_t* e = header + (b * 4 + p) * 16;
      put16(e, uint32_t(raw.size()));
      put16(e + 8, uint32_t(blocks[b].bytes));
      if (coded.empty()) {
        put16(e + 4, uint32_t(raw.size()));
        stored.push_back(std::move(raw));
      } else {
        put16(e + 4, uint32_t(coded.size()));
        stored.push_back(std::move(coded));
      }
    }
  }
  restore_registers();
  File file;
  file.create(f.name);
  file.write(header, sizeof header);
  // The header holds no file positions, so the data must follow in entry order, all planes of a
  // block before the next block.
  for (const auto& v : stored) file.write(v.data(), v.size());
  file.close();
}

void stmt_gload() {
  leave_graphics();
  files::FileName f = files::get_file_name("TQP");
  if (!at_end()) raise(Err::Syntax);
  if (f.name.empty()) {
    std::string chosen;
    if (!files::choose_file(f.dir, "*.TQP", files::Chooser::Picture, chosen)) return;
    f.name = chosen + "TQP";  // the chooser gives the name with its dot
  }
  files::set_file_name_buffer(f.name);
  console::put_text("gload \"");
  console::put_text(f.name);
  console::put_char('"');
  console::new_line();
  File file;
  file.open(f.name);
  uint8_t header[256];
  file.read(header, sizeof header);
  // The screen from the rows of the first plane present.
  int first = -1;
  uint8_t planes = 0;
  for (int p = 0; p < 4; ++p) {
    bool present = false;
    // A plane counts as present when at least one of its blocks has a size other than 0.
    for (int b = 0; b < 4; ++b) present = present || get16(header + (b * 4 + p) * 16) != 0;
    if (present) {
      planes |= uint8_t(1 << p);
      if (first < 0) first = p;
    }
  }
  uint32_t rows = 480;
  // Adds the plain sizes of the top left block and the one below it, both 80 bytes wide: 32000 +
  // 6400 bytes make 480 rows, hence mode 23. With no plane present the default of 480 rows stands.
  if (first >= 0) rows = (get16(header + first * 16) + get16(header + (8 + first) * 16)) / 80;
  int mode;
  if (rows == 200) raise(Err::BadParam);
  if (rows <= 400) mode = 3;
  else if (rows <= 480) mode = 23;
  else if (rows <= 500) mode = 803;
  else mode = 823;
  enter_graphics(mode);
  State& g = g_gs;
  g.display_planes = planes ? planes : 0x0F;
  // Attribute register 0x12 is the colour plane enable, so only the planes found in the file are
  // shown; a file with none shows all four.
  vga::attr_write(0x12, g.display_planes);
  Block blocks[4];
  blocks_of(g.bpr, g.ymax + 1, blocks);
  std::vector<uint8_t> in, bytes;
  for (int e = 0; e < 16; ++e) {
    const uint8_t* ent = header + e * 16;
    size_t s = get16(ent), n = get16(ent + 4);
    if (s == 0) continue;
    int b = e / 4, p = e % 4;
    int width = b == 0 ? 80 : int(get16(ent + 8));
    // Checked before use: a width of 0 would divide by zero, a size that is no multiple of the
    // width would leave a partial row, and stored data is never longer than the plain block.
    if (width == 0 || s % size_t(width) != 0 || n > s) raise(Err::Disk);
    in.resize(n);
    file.read(in.data(), n);
    // Equal sizes mark plain bytes, as compress gives up at equal length.
    if (n == s) bytes = in;
    else if (!expand(in, s, width, bytes)) raise(Err::Disk);
    // Written into the plane, only where the block lies on this screen.
    const Block& blk = blocks[b];
    int rows_in = int(s) / width;
    reg_gc(vga::kMode, 0);
    reg_gc(vga::kBitMask, 0xFF);
    reg_map_mask(uint8_t(1 << p));
    // Rows and columns beyond the block are left out, but the source still advances by the file's
    // own width, so a wider picture stays aligned.
    for (int r = 0; r < rows_in && r < blk.rows; ++r)
      for (int i = 0; i < width && i < blk.bytes; ++i) {
        uint16_t o = uint16_t((blk.y0 + r) * g.bpr + blk.x0 + i);
        vga::mem_read(o);
        vga::mem_write(o, bytes[size_t(r * width + i)]);
      }
  }
  restore_registers();
  file.close();
}

// get (x1, y1)-(x2, y2): the bit image of the rectangle from the write
// planes; the byte count is made even with a pad byte 0.
void fn_get() {
  ensure_graphics();
  const graphics::State& g = g_gs;
  int x1, y1, x2, y2;
  image_point(x1, y1);
  expect(tok::Minus);
  image_point(x2, y2);
  // image_point has turned y around in school mode, so the lower corner now has the larger row;
  // the exchange restores y1 <= y2 for corners given in the usual order.
  if (arith::g_set.school) std::swap(y1, y2);
  // The right and bottom edges are cut to the view, while a corner beyond its left or top edge is
  // an error.
  if (x2 > g.vx2) x2 = g.vx2;
  if (y2 > g.vy2) y2 = g.vy2;
  if (x1 < g.vx1 || y1 < g.vy1) raise(Err::BadParam);
  if (x2 < x1 || y2 < y1) raise(Err::TooLarge);
  uint32_t w = uint32_t(x2 - x1 + 1), h = uint32_t(y2 - y1 + 1);
  uint32_t row_bytes = (w + 7) / 8;
  // 100 by 20 pixels on four planes is 13 * 20 * 4 = 1040 bytes and fits; one more row makes 1092
  // and is refused. The test must come before the fixed buffer is filled.
  uint64_t image = uint64_t(row_bytes) * h * uint32_t(g.write_count);
  if (image > kImageMax) raise(Err::TooLarge);
  uint8_t buf[4 + kImageMax + 1];
  put16(buf, w);
  put16(buf + 2, h);
  uint32_t n = 4;
  for (uint32_t r = 0; r < h; ++r)
    for (int p = 0; p < 4; ++p) {
      if (!(g.write_planes & (1 << p))) continue;
      read_bits(p, x1, y1 + int(r), int(w), buf + n);
      n += row_bytes;
    }
  // stmt_put accepts the pad byte because it refuses only strings that are too short.
  if (n & 1) buf[n++] = 0;
  restore_registers();
  arith::push();
  funcs::set_result_string(buf, n);
}

}  // namespace tv::funcs
