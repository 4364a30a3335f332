#include "funcs/constants.h"

#include <string>

#include "host/dos.h"
#include "host/host.h"
#include "core/machine.h"

namespace tv::funcs {

namespace {
constexpr uint32_t kBase = uint32_t(kSegConsts) << 4;
constexpr uint16_t kFirstTable = 0x1E22;   // index 0 of the first prime table
constexpr uint16_t kSecondTable = 0x5140;  // index 0 of the second (the first table's end mark)
constexpr uint16_t kSecondEnd = 0x7DDC;
// The constants area is 32,256 bytes; everything the interpreter reads lies
// below its end, so the file is read only that far and never spills into the
// areas that follow.
constexpr long kAreaBytes = 32256;

bool try_load(const std::string& path) {
  return host::read_host_file(path, g_mem + kBase, kAreaBytes) >= 0;
}

bool try_load_dos(const char* name) {
  uint16_t h;
  if (host::dos::open(name, host::dos::kRead, h) != host::dos::kOk) return false;
  uint32_t done = 0;
  host::dos::read(h, kBase, kAreaBytes, done);
  host::dos::close(h);
  return true;
}
}  // namespace

bool load_constants() {
  const auto& o = host::options();
  const char* name = "TQCONST7.DAT";
  if (!try_load(host::data_file(name)) && !try_load(o.start_dir + name) &&
      !try_load_dos("A:\\TQCONST7.DAT"))
    return false;
  wr16(kBase + kSecondEnd, 0);
  return true;
}

uint16_t const_word(Const c, int i) {
  return rd16(kBase + uint32_t(c) * kConstBlockWords * 2 + uint32_t(i) * 2);
}

int take_constant(Const c, int p, Take how, uint32_t dst) {
  int lo = how == Take::WithGuard ? kConstFracWords - 1 - p : kConstFracWords - p;
  int hi = how == Take::WithInteger ? kConstFracWords : kConstFracWords - 1;
  if (lo < 0) lo = 0;
  for (int i = lo; i <= hi; ++i) wr16(dst + uint32_t(i - lo) * 2, const_word(c, i));
  return hi - lo + 1;
}

uint16_t first_table(int n) {
  if (n < 1 || n > kFirstTableCount + 1) return 0;
  return rd16(kBase + kFirstTable + uint32_t(n) * 2);
}

uint32_t second_table(int n) {
  if (n < 1 || n > kSecondTableCount + 1) return 0;
  uint16_t w = rd16(kBase + kSecondTable + uint32_t(n) * 2);
  if (w == 0) return 0;
  return 65536u + uint16_t((w << 1) | (w >> 15));
}

uint32_t nth_prime(int n) {
  if (n >= 1 && n <= kFirstTableCount) return first_table(n);
  if (n > kFirstTableCount && n <= kFirstTableCount + kSecondTableCount)
    return second_table(n - kFirstTableCount);
  return 0;
}

}  // namespace tv::funcs
