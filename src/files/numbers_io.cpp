// Numbers read from data files and file arrays: the structure check that
// keeps a damaged file from putting a malformed value into memory, and the
// rescaling of reals written under another `point`.
#include <cstring>
#include <vector>

#include "arith/arith.h"
#include "core/error.h"
#include "files/datafiles.h"

namespace tv::files {

namespace {

using namespace tv::arith;

// The Number at w[at] within n words: true when it is whole and in a form
// the arithmetic produces. end receives the index after it.
bool sound(const uint16_t* w, uint32_t n, uint32_t at, uint32_t& end, int depth) {
  if (at >= n || depth > 8) return false;
  const uint16_t h = w[at];
  const uint32_t len = h & kLenMask;
  end = at + 1 + len;
  if (end > n) return false;
  const uint16_t type = h & kTypeMask;
  if (len == 0) return h == 0 || h == kString;
  const uint16_t* p = w + at + 1;
  auto parts = [&](uint32_t count, auto&& check) {
    uint32_t q = at + 1 + (type == kPoly || type == kPacked ? 1 : 0);
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t e;
      if (!sound(w, at + 1 + len, q, e, depth + 1) || !check(i, w[q])) return false;
      q = e;
    }
    return q == end;
  };
  switch (type) {
    case kInt:
    case kReal:
      return p[len - 1] != 0;
    case kString:
      return true;
    case kComplex:
      return !(h & kSign) && parts(2, [](uint32_t i, uint16_t ph) {
               return (ph & kNumMask) == 0 && (i == 0 || ph != 0);
             });
    case kRational:
      return !(h & kSign) && parts(2, [](uint32_t i, uint16_t ph) {
               return (ph & kTypeMask) == kInt && ph != 0 && (i == 0 || !(ph & kSign));
             });
    case kPoly:
      // The highest coefficient is not zero (all zero would be header 0).
      return !(h & kSign) && p[0] >= 1 && p[0] <= len && parts(p[0], [&](uint32_t i, uint16_t ph) {
               uint16_t t = ph & kTypeMask;
               return (t == kInt || t == kReal || t == kRational || t == kComplex) && (i + 1 < p[0] || ph != 0);
             });
    case kModPoly: {
      // The modulus, then at least one residue 0 to p-1, the highest not 0.
      if ((h & kSign) || len < 2 || p[len - 1] == 0) return false;
      for (uint32_t i = 1; i < len; ++i)
        if (p[i] >= p[0]) return false;
      return true;
    }
    case kPacked:
      return !(h & kSign) && p[0] <= len && parts(p[0], [](uint32_t, uint16_t) { return true; });
    default:
      return false;
  }
}

// A real magnitude of the Number at v (header and words) rescaled by d
// words; the result is appended to out (header first).
void rescale_real(const uint16_t* v, int d, std::vector<uint16_t>& out) {
  const uint16_t h = v[0];
  const int len = h & kLenMask;
  if ((h & kTypeMask) != kReal || len == 0 || d == 0) {
    out.insert(out.end(), v, v + 1 + len);
    return;
  }
  if (d > 0) {
    if (len + d > kMaxWords) raise(Err::TooLarge);
    out.push_back(uint16_t((h & ~kLenMask) | (len + d)));
    out.insert(out.end(), size_t(d), 0);
    out.insert(out.end(), v + 1, v + 1 + len);
    return;
  }
  const int keep = len + d;
  if (keep <= 0) {
    out.push_back(0);
    return;
  }
  out.push_back(uint16_t((h & ~kLenMask) | keep));
  out.insert(out.end(), v + 1 + (len - keep), v + 1 + len);
}

}  // namespace

void place_read_number(const uint16_t* buf, uint32_t n, uint16_t file_point, Addr dst) {
  uint32_t end = 0;
  if (!sound(buf, n, 0, end, 0) || end != n) raise(Err::BadData);
  const uint16_t h = buf[0];
  const int d = int(g_set.point) - int(file_point);
  std::vector<uint16_t> out;
  if (d != 0 && (h & kTypeMask) == kReal) {
    rescale_real(buf, d, out);
  } else if (d != 0 && (h & kTypeMask) == kComplex) {
    const uint16_t* re = buf + 1;
    const uint16_t* im = re + 1 + (re[0] & kLenMask);
    std::vector<uint16_t> a, b;
    rescale_real(re, d, a);
    rescale_real(im, d, b);
    if (b[0] == 0) {
      out = a;  // the imaginary part vanished: the real part alone
    } else {
      size_t outer = a.size() + b.size();
      if (outer > size_t(kMaxWords)) raise(Err::TooLarge);
      out.push_back(uint16_t(kComplex | outer));
      out.insert(out.end(), a.begin(), a.end());
      out.insert(out.end(), b.begin(), b.end());
    }
  } else {
    out.assign(buf, buf + n);
  }
  for (size_t i = 0; i < out.size(); ++i) wr16(dst + 2 * uint32_t(i), out[i]);
}

std::string name_of(const std::array<char, 32>& a) { return std::string(a.data(), strnlen(a.data(), a.size())); }

void set_name(std::array<char, 32>& a, const std::string& s) {
  a.fill(0);
  for (size_t i = 0; i < s.size() && i < a.size() - 1; ++i) a[i] = s[i];
}

}  // namespace tv::files
