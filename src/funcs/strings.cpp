// String functions and their handlers.
#include "core/tokens.h"
#include "core/cp932.h"
#include "funcs/strings.h"

#include <array>
#include <cstring>

#include "arith/kernels.h"
#include "arith/vars.h"
#include "funcs/dispatch.h"
#include "core/error.h"
#include "text/text.h"
#include "core/token_kinds.h"

namespace tv::funcs {

using arith::Addr;

namespace {


// ---------------------------------------------------------------------------
// Width conversion: each full-width character with its half-width form (a
// second byte of 0 for a single one).
struct WidthPair {
  uint16_t full;
  uint8_t half1, half2;
};
constexpr WidthPair kWidth[] = {
{0x8140, 0x20, 0}, // 　
    {0x8149, 0x21, 0}, // ！
    {0x8194, 0x23, 0}, // ＃
    {0x8190, 0x24, 0}, // ＄
    {0x8193, 0x25, 0}, // ％
    {0x8195, 0x26, 0}, // ＆
    {0x8169, 0x28, 0}, // （
    {0x816A, 0x29, 0}, // ）
    {0x8196, 0x2A, 0}, // ＊
    {0x817B, 0x2B, 0}, // ＋
    {0x8143, 0x2C, 0}, // ，
    {0x817C, 0x2D, 0}, // －
    {0x8144, 0x2E, 0}, // ．
    {0x815E, 0x2F, 0}, // ／
    {0x8146, 0x3A, 0}, // ：
    {0x8147, 0x3B, 0}, // ；
    {0x8183, 0x3C, 0}, // ＜
    {0x8181, 0x3D, 0}, // ＝
    {0x8184, 0x3E, 0}, // ＞
    {0x8148, 0x3F, 0}, // ？
    {0x8197, 0x40, 0}, // ＠
    {0x816D, 0x5B, 0}, // ［
    {0x816E, 0x5D, 0}, // ］
    {0x814F, 0x5E, 0}, // ＾
    {0x8151, 0x5F, 0}, // ＿
    {0x816F, 0x7B, 0}, // ｛
    {0x8162, 0x7C, 0}, // ｜
    {0x8170, 0x7D, 0}, // ｝
    {0x8166, 0x27, 0}, // ’
    {0x8168, 0x22, 0}, // ”
    {0x8165, 0x60, 0}, // ‘
    {0x8160, 0x7E, 0}, // ～
    {0x818F, 0x5C, 0}, // ￥
    {0x824F, 0x30, 0}, // ０
    {0x8250, 0x31, 0}, // １
    {0x8251, 0x32, 0}, // ２
    {0x8252, 0x33, 0}, // ３
    {0x8253, 0x34, 0}, // ４
    {0x8254, 0x35, 0}, // ５
    {0x8255, 0x36, 0}, // ６
    {0x8256, 0x37, 0}, // ７
    {0x8257, 0x38, 0}, // ８
    {0x8258, 0x39, 0}, // ９
    {0x8260, 0x41, 0}, // Ａ
    {0x8261, 0x42, 0}, // Ｂ
    {0x8262, 0x43, 0}, // Ｃ
    {0x8263, 0x44, 0}, // Ｄ
    {0x8264, 0x45, 0}, // Ｅ
    {0x8265, 0x46, 0}, // Ｆ
    {0x8266, 0x47, 0}, // Ｇ
    {0x8267, 0x48, 0}, // Ｈ
    {0x8268, 0x49, 0}, // Ｉ
    {0x8269, 0x4A, 0}, // Ｊ
    {0x826A, 0x4B, 0}, // Ｋ
    {0x826B, 0x4C, 0}, // Ｌ
    {0x826C, 0x4D, 0}, // Ｍ
    {0x826D, 0x4E, 0}, // Ｎ
    {0x826E, 0x4F, 0}, // Ｏ
    {0x826F, 0x50, 0}, // Ｐ
    {0x8270, 0x51, 0}, // Ｑ
    {0x8271, 0x52, 0}, // Ｒ
    {0x8272, 0x53, 0}, // Ｓ
    {0x8273, 0x54, 0}, // Ｔ
    {0x8274, 0x55, 0}, // Ｕ
    {0x8275, 0x56, 0}, // Ｖ
    {0x8276, 0x57, 0}, // Ｗ
    {0x8277, 0x58, 0}, // Ｘ
    {0x8278, 0x59, 0}, // Ｙ
    {0x8279, 0x5A, 0}, // Ｚ
    {0x8281, 0x61, 0}, // ａ
    {0x8282, 0x62, 0}, // ｂ
    {0x8283, 0x63, 0}, // ｃ
    {0x8284, 0x64, 0}, // ｄ
    {0x8285, 0x65, 0}, // ｅ
    {0x8286, 0x66, 0}, // ｆ
    {0x8287, 0x67, 0}, // ｇ
    {0x8288, 0x68, 0}, // ｈ
    {0x8289, 0x69, 0}, // ｉ
    {0x828A, 0x6A, 0}, // ｊ
    {0x828B, 0x6B, 0}, // ｋ
    {0x828C, 0x6C, 0}, // ｌ
    {0x828D, 0x6D, 0}, // ｍ
    {0x828E, 0x6E, 0}, // ｎ
    {0x828F, 0x6F, 0}, // ｏ
    {0x8290, 0x70, 0}, // ｐ
    {0x8291, 0x71, 0}, // ｑ
    {0x8292, 0x72, 0}, // ｒ
    {0x8293, 0x73, 0}, // ｓ
    {0x8294, 0x74, 0}, // ｔ
    {0x8295, 0x75, 0}, // ｕ
    {0x8296, 0x76, 0}, // ｖ
    {0x8297, 0x77, 0}, // ｗ
    {0x8298, 0x78, 0}, // ｘ
    {0x8299, 0x79, 0}, // ｙ
    {0x829A, 0x7A, 0}, // ｚ
    {0x8141, 0xA4, 0}, // 、
    {0x8142, 0xA1, 0}, // 。
    {0x8175, 0xA2, 0}, // 「
    {0x8176, 0xA3, 0}, // 」
    {0x8145, 0xA5, 0}, // ・
    {0x815B, 0xB0, 0}, // ー
    {0x814A, 0xDE, 0}, // ゛
    {0x814B, 0xDF, 0}, // ゜
    {0x819B, 0xED, 0}, // ○
    {0x819C, 0xEC, 0}, // ●
    {0x8340, 0xA7, 0}, // ァ
    {0x8341, 0xB1, 0}, // ア
    {0x8342, 0xA8, 0}, // ィ
    {0x8343, 0xB2, 0}, // イ
    {0x8344, 0xA9, 0}, // ゥ
    {0x8345, 0xB3, 0}, // ウ
    {0x8346, 0xAA, 0}, // ェ
    {0x8347, 0xB4, 0}, // エ
    {0x8348, 0xAB, 0}, // ォ
    {0x8349, 0xB5, 0}, // オ
    {0x834A, 0xB6, 0}, // カ
    {0x834B, 0xB6, 0xDE}, // ガ
    {0x834C, 0xB7, 0}, // キ
    {0x834D, 0xB7, 0xDE}, // ギ
    {0x834E, 0xB8, 0}, // ク
    {0x834F, 0xB8, 0xDE}, // グ
    {0x8350, 0xB9, 0}, // ケ
    {0x8351, 0xB9, 0xDE}, // ゲ
    {0x8352, 0xBA, 0}, // コ
    {0x8353, 0xBA, 0xDE}, // ゴ
    {0x8354, 0xBB, 0}, // サ
    {0x8355, 0xBB, 0xDE}, // ザ
    {0x8356, 0xBC, 0}, // シ
    {0x8357, 0xBC, 0xDE}, // ジ
    {0x8358, 0xBD, 0}, // ス
    {0x8359, 0xBD, 0xDE}, // ズ
    {0x835A, 0xBE, 0}, // セ
    {0x835B, 0xBE, 0xDE}, // ゼ
    {0x835C, 0xBF, 0}, // ソ
    {0x835D, 0xBF, 0xDE}, // ゾ
    {0x835E, 0xC0, 0}, // タ
    {0x835F, 0xC0, 0xDE}, // ダ
    {0x8360, 0xC1, 0}, // チ
    {0x8361, 0xC1, 0xDE}, // ヂ
    {0x8362, 0xAF, 0}, // ッ
    {0x8363, 0xC2, 0}, // ツ
    {0x8364, 0xC2, 0xDE}, // ヅ
    {0x8365, 0xC3, 0}, // テ
    {0x8366, 0xC3, 0xDE}, // デ
    {0x8367, 0xC4, 0}, // ト
    {0x8368, 0xC4, 0xDE}, // ド
    {0x8369, 0xC5, 0}, // ナ
    {0x836A, 0xC6, 0}, // ニ
    {0x836B, 0xC7, 0}, // ヌ
    {0x836C, 0xC8, 0}, // ネ
    {0x836D, 0xC9, 0}, // ノ
    {0x836E, 0xCA, 0}, // ハ
    {0x836F, 0xCA, 0xDE}, // バ
    {0x8370, 0xCA, 0xDF}, // パ
    {0x8371, 0xCB, 0}, // ヒ
    {0x8372, 0xCB, 0xDE}, // ビ
    {0x8373, 0xCB, 0xDF}, // ピ
    {0x8374, 0xCC, 0}, // フ
    {0x8375, 0xCC, 0xDE}, // ブ
    {0x8376, 0xCC, 0xDF}, // プ
    {0x8377, 0xCD, 0}, // ヘ
    {0x8378, 0xCD, 0xDE}, // ベ
    {0x8379, 0xCD, 0xDF}, // ペ
    {0x837A, 0xCE, 0}, // ホ
    {0x837B, 0xCE, 0xDE}, // ボ
    {0x837C, 0xCE, 0xDF}, // ポ
    {0x837D, 0xCF, 0}, // マ
    {0x837E, 0xD0, 0}, // ミ
    {0x8380, 0xD1, 0}, // ム
    {0x8381, 0xD2, 0}, // メ
    {0x8382, 0xD3, 0}, // モ
    {0x8383, 0xAC, 0}, // ャ
    {0x8384, 0xD4, 0}, // ヤ
    {0x8385, 0xAD, 0}, // ュ
    {0x8386, 0xD5, 0}, // ユ
    {0x8387, 0xAE, 0}, // ョ
    {0x8388, 0xD6, 0}, // ヨ
    {0x8389, 0xD7, 0}, // ラ
    {0x838A, 0xD8, 0}, // リ
    {0x838B, 0xD9, 0}, // ル
    {0x838C, 0xDA, 0}, // レ
    {0x838D, 0xDB, 0}, // ロ
    {0x838F, 0xDC, 0}, // ワ
    {0x8392, 0xA6, 0}, // ヲ
    {0x8393, 0xDD, 0}, // ン
};


// Full-width codes with lead bytes 0x81 to 0x83: the index of their pair
// plus one.
constexpr auto kToHalf = [] {
  std::array<uint8_t, 3 * 256> t{};
  for (size_t i = 0; i < std::size(kWidth); ++i) t[size_t((kWidth[i].full >> 8) - 0x81) * 256 + (kWidth[i].full & 0xFF)] = uint8_t(i + 1);
  return t;
}();
// Single bytes with a full-width form (0: copied). The single bytes 0xEC and
// 0xED that ○ and ● become are lead bytes and stay as they are; 0x7F, 0x80
// and 0xA0 become □.
constexpr uint16_t kSquare = 0x81A0;
constexpr auto kToFull = [] {
  std::array<uint16_t, 256> t{};
  for (const auto& p : kWidth)
    if (p.half2 == 0 && !is_lead_byte(p.half1)) t[p.half1] = p.full;
  t[0x7F] = t[0x80] = t[0xA0] = kSquare;
  return t;
}();
static_assert(std::size(kWidth) == 185);

constexpr uint8_t kVoiced = 0xDE, kSemiVoiced = 0xDF;
// Half-width kana that combine with the voiced mark (ｶ to ﾄ, ﾊ to ﾎ) and
// with the semi-voiced mark (ﾊ to ﾎ).
constexpr bool takes_voiced(uint8_t b) { return (b >= 0xB6 && b <= 0xC4) || (b >= 0xCA && b <= 0xCE); }
constexpr bool takes_semi_voiced(uint8_t b) { return b >= 0xCA && b <= 0xCE; }

// ---------------------------------------------------------------------------
// Values.

inline uint16_t type_at(Addr a) { return arith::type_of(arith::hdr(a)); }
inline bool is_string(Addr a) { return type_at(a) == arith::kString; }
inline bool is_packed(Addr a) { return type_at(a) == arith::kPacked; }
inline uint32_t bytes_of(Addr a) { return arith::string_bytes(arith::hdr(a)); }

uint8_t g_buf[2 * arith::kMaxStringBytes + 16];

// Reads the bytes of the string at a into g_buf; returns their count.
uint32_t read_string(Addr a) {
  uint32_t n = bytes_of(a);
  for (uint32_t i = 0; i < n; ++i) g_buf[i] = rd8(a + 2 + i);
  return n;
}

// Writes the string s of n bytes at a (a header, the bytes, a 0 in the
// spare byte). "数値が大き過ぎます" beyond 1080 bytes.
void write_string(Addr a, const uint8_t* s, uint32_t n) {
  if (n > uint32_t(arith::kMaxStringBytes)) raise(Err::TooLarge);
  for (uint32_t i = 0; i < n; ++i) wr8(a + 2 + i, s[i]);
  if (n & 1) wr8(a + 2 + n, 0);
  wr16(a, uint16_t(arith::kString | ((n + 1) / 2) | ((n & 1) ? arith::kSign : 0)));
}

// The count bytes from start of the string at a, in place.
void substring(Addr a, uint32_t start, uint32_t count) {
  mem_move(a + 2, a + 2 + start, count);
  if (count & 1) wr8(a + 2 + count, 0);
  wr16(a, uint16_t(arith::kString | ((count + 1) / 2) | ((count & 1) ? arith::kSign : 0)));
}

// The count elements from element first (0-based) of the packed value at a,
// in place.
void subpacked(Addr a, uint32_t first, uint32_t count) {
  Addr e = a + 4;
  for (uint32_t i = 0; i < first; ++i) e = arith::next_of(e);
  Addr end = e;
  for (uint32_t i = 0; i < count; ++i) end = arith::next_of(end);
  uint32_t bytes = end - e;
  mem_move(a + 4, e, bytes);
  wr16(a + 2, uint16_t(count));
  wr16(a, uint16_t(arith::kPacked | (1 + bytes / 2)));
}

inline uint32_t count_of(Addr a) { return rd16(a + 2); }

}  // namespace

// ---------------------------------------------------------------------------
// Cores.

void left_top(uint16_t n) {
  Addr a = arith::top_addr();
  if (is_string(a)) {
    if (n < bytes_of(a)) substring(a, 0, n);
  } else if (is_packed(a)) {
    uint32_t c = count_of(a);
    subpacked(a, 0, n < c ? n : c);
  } else {
    raise(Err::BadParam);
  }
}

void right_top(uint16_t n) {
  Addr a = arith::top_addr();
  if (is_string(a)) {
    uint32_t b = bytes_of(a);
    if (n < b) substring(a, b - n, n);
  } else if (is_packed(a)) {
    uint32_t c = count_of(a);
    uint32_t k = n < c ? n : c;
    subpacked(a, c - k, k);
  } else {
    raise(Err::BadParam);
  }
}

ByteRange mid_range(uint32_t bytes, uint16_t k, uint16_t n) {
  if (k > bytes) return {bytes, 0};
  uint32_t rest = bytes - (k - 1u);
  return {k - 1u, n < rest ? n : rest};
}

void mid_top(uint16_t k, uint16_t n) {
  Addr a = arith::top_addr();
  if (!is_string(a) && !is_packed(a)) raise(Err::BadParam);
  if (k == 0) raise(Err::BadParam);
  if (is_string(a)) {
    ByteRange r = mid_range(bytes_of(a), k, n);
    substring(a, r.start, r.count);
    return;
  }
  uint32_t c = count_of(a);
  if (k - 1u > c) raise(Err::BadParam);
  uint32_t rest = c - (k - 1u);
  subpacked(a, k - 1u, n < rest ? n : rest);
}

void len_top() {
  Addr a = arith::top_addr();
  uint16_t h = arith::hdr(a);
  int32_t v;
  switch (arith::type_of(h)) {
    case arith::kInt: {
      int n = arith::len_of(h);
      v = n ? (n - 1) * 16 + (32 - __builtin_clz(uint32_t(rd16(a + 2u * uint32_t(n))))) : 0;
      break;
    }
    case arith::kString: v = int32_t(bytes_of(a)); break;
    case arith::kPacked:
    case arith::kPoly: v = rd16(a + 2); break;
    case arith::kModPoly: v = arith::len_of(h) - 1; break;
    default: raise(Err::BadParam);
  }
  arith::set_small(a, v);
}

void asc_top() {
  Addr a = arith::top_addr();
  if (!is_string(a)) raise(Err::BadParam);
  int n = arith::len_of(arith::hdr(a));
  while (n > 0 && rd16(a + 2u * uint32_t(n)) == 0) --n;
  wr16(a, uint16_t(n));
}

void chr_top() {
  Addr a = arith::top_addr();
  uint16_t h = arith::hdr(a);
  if (arith::type_of(h) != arith::kInt) raise(Err::BadParam);
  int n = arith::len_of(h);
  if (n == 0) {
    wr16(a + 2, 0);
    wr16(a, uint16_t(arith::kString | arith::kSign | 1));
    return;
  }
  bool odd = (rd16(a + 2u * uint32_t(n)) >> 8) == 0;
  wr16(a, uint16_t(arith::kString | n | (odd ? arith::kSign : 0)));
}

void push_spaces(uint16_t n) {
  if (n > arith::kMaxStringBytes) raise(Err::BadParam);
  Addr a = arith::push();
  std::memset(g_buf, ' ', n);
  write_string(a, g_buf, n);
}

void instr_top(uint16_t k, bool whole) {
  Addr t = arith::pop_right();
  Addr s = arith::top_addr();
  if (!is_string(s) || !is_string(t)) raise(Err::BadParam);
  const uint32_t b = bytes_of(s), m = bytes_of(t);
  if (m == 0) raise(Err::BadParam);
  uint32_t from = k ? k : 1;
  int32_t found = 0;
  for (uint32_t p = from; !found && p <= b; ++p) {
    if (whole) {
      if (p + m - 1 > b) break;
      uint32_t i = 0;
      while (i < m && rd8(s + 2 + p - 1 + i) == rd8(t + 2 + i)) ++i;
      if (i == m) found = int32_t(p);
    } else {
      uint8_t c = rd8(s + 2 + p - 1);
      for (uint32_t i = 0; i < m; ++i)
        if (rd8(t + 2 + i) == c) {
          found = int32_t(p);
          break;
        }
    }
  }
  arith::set_small(s, found);
}

void member_top(uint16_t i) {
  Addr a = arith::top_addr();
  if (i == 0 || (!is_string(a) && !is_packed(a))) raise(Err::BadParam);
  if (is_packed(a)) {
    if (i > count_of(a)) raise(Err::BadParam);
    Addr e = a + 4;
    for (uint32_t j = 1; j < i; ++j) e = arith::next_of(e);
    arith::copy_number(a, e);
    return;
  }
  const uint32_t b = read_string(a);
  uint32_t pos = 0;
  for (uint32_t item = 1;; ++item) {
    if (pos >= b) {
      write_string(a, g_buf, 0);
      return;
    }
    const uint32_t start = pos;
    uint32_t q = pos;
    while (q < b && g_buf[q] == ' ') ++q;
    const uint32_t first = q;
    int depth = 0;
    for (; q < b; ++q) {
      uint8_t c = g_buf[q];
      if (c == '(') {
        ++depth;
      } else if (c == ')') {
        --depth;
      } else if ((c == ' ' || c == ',') && depth <= 0) {
        break;
      }
    }
    if (item == i) {
      if (q == first)
        write_string(a, g_buf, 0);
      else
        write_string(a, g_buf + start, q - start);
      return;
    }
    pos = q + 1;
  }
}

namespace {
enum class Case : uint8_t { Upper, Lower };
void change_case(Case to) {
  Addr a = arith::top_addr();
  if (!is_string(a)) raise(Err::BadParam);
  const uint32_t n = read_string(a);
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t c = g_buf[i];
    if (is_lead_byte(c)) {
      ++i;  // the second byte of a double-byte character stays
      continue;
    }
    if (to == Case::Upper && c >= 'a' && c <= 'z') g_buf[i] = uint8_t(c - 32);
    if (to == Case::Lower && c >= 'A' && c <= 'Z') g_buf[i] = uint8_t(c + 32);
  }
  write_string(a, g_buf, n);
}
}  // namespace

void upper_top() { change_case(Case::Upper); }
void lower_top() { change_case(Case::Lower); }

void zenkaku_top() {
  Addr a = arith::top_addr();
  if (!is_string(a)) raise(Err::BadParam);
  const uint32_t n = bytes_of(a);
  static uint8_t in[arith::kMaxStringBytes + 2];
  for (uint32_t i = 0; i < n; ++i) in[i] = rd8(a + 2 + i);
  uint32_t out = 0;
  // Conversion stops where the result would pass the longest string.
  auto fits = [&](uint32_t k) { return out + k <= uint32_t(arith::kMaxStringBytes); };
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t c = in[i];
    if (is_lead_byte(c)) {
      uint32_t k = i + 1 < n ? 2 : 1;
      if (!fits(k)) break;
      g_buf[out++] = c;
      if (k == 2) g_buf[out++] = in[++i];
      continue;
    }
    uint16_t f = kToFull[c];
    if (f == 0) {
      if (!fits(1)) break;
      g_buf[out++] = c;
      continue;
    }
    if (i + 1 < n && ((in[i + 1] == kVoiced && takes_voiced(c)) || (in[i + 1] == kSemiVoiced && takes_semi_voiced(c)))) {
      f = uint16_t(f + (in[i + 1] == kVoiced ? 1 : 2));
      ++i;
    }
    if (!fits(2)) break;
    g_buf[out++] = uint8_t(f >> 8);
    g_buf[out++] = uint8_t(f);
  }
  write_string(a, g_buf, out);
}

void hankaku_top() {
  Addr a = arith::top_addr();
  if (!is_string(a)) raise(Err::BadParam);
  const uint32_t n = read_string(a);
  uint32_t out = 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t c = g_buf[i];
    if (!is_lead_byte(c) || i + 1 >= n) {
      g_buf[out++] = c;
      continue;
    }
    uint8_t d = g_buf[++i];
    uint8_t idx = c >= 0x81 && c <= 0x83 ? kToHalf[size_t(c - 0x81) * 256 + d] : 0;
    if (idx == 0) {
      g_buf[out++] = c;
      g_buf[out++] = d;
      continue;
    }
    const WidthPair& p = kWidth[idx - 1];
    g_buf[out++] = p.half1;
    if (p.half2) g_buf[out++] = p.half2;
  }
  write_string(a, g_buf, out);
}

void cutspc_top() {
  Addr a = arith::top_addr();
  if (!is_string(a)) raise(Err::BadParam);
  const uint32_t n = read_string(a);
  uint32_t out = 0;
  for (uint32_t i = 0; i < n; ++i)
    if (g_buf[i] != ' ') g_buf[out++] = g_buf[i];
  write_string(a, g_buf, out);
}

void cutlspc_top() {
  Addr a = arith::top_addr();
  if (!is_string(a)) raise(Err::BadParam);
  const uint32_t n = bytes_of(a);
  uint32_t i = 0;
  while (i < n && rd8(a + 2 + i) == ' ') ++i;
  substring(a, i, n - i);
}

void encode_top() {
  Addr a = arith::top_addr();
  if (!is_string(a)) raise(Err::BadParam);
  const uint32_t n = bytes_of(a);
  if (n == 0) {
    g_buf[0] = 0;
    write_string(a, g_buf, 1);
    return;
  }
  if (rd8(a + 2) == 0) return;
  if (n + 2 > kInputMax) raise(Err::BadParam);
  // The tokens go to the entry below the top, behind a header and the 0
  // byte, then back into the argument's entry.
  arith::reserve_scratch(1);
  Addr w = arith::below_top(1);
  const uint16_t dst = uint16_t(w - kDataBase + 3);
  uint32_t len = text::tokenize_text(a + 2, n, dst, arith::kMaxStringBytes - 1, Err::TooLarge);
  wr8(w + 2, 0);
  for (uint32_t i = 0; i <= len; ++i) g_buf[i] = rd8(w + 2 + i);
  write_string(a, g_buf, len + 1);
}

namespace {

// decode(: every token of the string is written as the listing writes it,
// followed by one space. The listing of a record that begins with token k
// is that token's text (with the spacing it takes from the token after
// it), perhaps a space, and the listing of the record that begins with
// token k + 1; so each token's text is the difference of two listings.

uint8_t g_render[4 * arith::kMaxStringBytes + 64];
uint32_t g_render_n;
void collect(uint8_t c) {
  if (g_render_n < sizeof g_render) g_render[g_render_n++] = c;
}

// The listing of the tokens from position p (a data-segment offset in the
// token string, which ends at `end`) as a record with line number 0 and
// one space of indentation, without the line number and leading spaces;
// into g_render.
void render_from(uint16_t rec, uint16_t p, uint16_t end) {
  uint16_t q = uint16_t(rec + 5);
  for (uint16_t i = p; i < end; ++i) ds8(q++, ds8(i));
  ds8(q++, tok::CR);
  ds16(rec, 0);
  ds16(uint16_t(rec + 2), 0);
  ds8(uint16_t(rec + 4), 1);
  g_render_n = 0;
  text::detokenize(rec, q, collect);
  uint32_t skip = 5;
  while (skip < g_render_n && g_render[skip] == ' ') ++skip;
  std::memmove(g_render, g_render + skip, g_render_n - skip);
  g_render_n -= skip;
}

inline bool is_literal(uint8_t t) { return t == tok::Zero || t == tok::Short || t == tok::LongLit; }

// The end of the token at p as the listing reads it: a period with the
// literal after it, and 0x0x with its literal, are one token, and so is a
// number with its fraction (its text stays one number); a comment runs to
// the end.
uint16_t unit_end(uint16_t p, uint16_t end) {
  uint8_t t = ds8(p);
  // A comment's cache field means nothing in a string: followed, it could
  // lead anywhere, even back to the comment itself.
  if (kTokKind[t] == TokKind::Bad || t == tok::Rem) return end;
  uint16_t q = text::skip_token(t, uint16_t(p + 1));
  if (q <= p) return end;
  if (is_literal(t) && q + 1 < end && ds8(q) == tok::Period && is_literal(ds8(uint16_t(q + 1)))) t = ds8(q++);
  if ((t == tok::Period || t == tok::HexLiteral) && q < end && is_literal(ds8(q))) q = text::skip_token(ds8(q), uint16_t(q + 1));
  return q > end ? end : q;
}

bool takes_back_space(uint8_t t) { return t == tok::Colon || t == tok::Semicolon || t == tok::Comma || t == tok::Range || t == tok::Equal; }

}  // namespace

void decode_top() {
  Addr a = arith::top_addr();
  if (!is_string(a)) raise(Err::BadParam);
  const uint32_t n = bytes_of(a);
  if (n == 0 || rd8(a + 2) != 0) raise(Err::BadParam);
  arith::reserve_scratch(1);
  const uint16_t rec = uint16_t(arith::below_top(1) - kDataBase);
  const uint16_t begin = uint16_t(a - kDataBase + 3);
  uint16_t end = uint16_t(begin + n - 1);
  for (uint16_t p = begin; p < end; ++p)
    if (ds8(p) == tok::CR) {
      end = p;
      break;
    }
  static uint8_t next_text[sizeof g_render];
  static uint8_t out[2 * arith::kMaxStringBytes + 8];
  uint32_t next_n = 0, on = 0;
  bool have_next = false;
  bool after_fn = false;
  for (uint16_t p = begin; p < end;) {
    const uint16_t q = unit_end(p, end);
    const uint8_t t = ds8(p);
    if (!have_next) render_from(rec, p, end);
    else {
      std::memcpy(g_render, next_text, next_n);
      g_render_n = next_n;
    }
    // The listing from the next token on.
    static uint8_t here[sizeof g_render];
    uint32_t here_n = g_render_n;
    std::memcpy(here, g_render, here_n);
    render_from(rec, q, end);
    std::memcpy(next_text, g_render, g_render_n);
    next_n = g_render_n;
    have_next = true;
    uint32_t tn = here_n;
    if (next_n <= here_n && std::memcmp(here + here_n - next_n, next_text, next_n) == 0) tn = here_n - next_n;
    uint32_t s = 0;
    if (after_fn && (t == tok::Label || t == tok::LabelRef) && tn && here[0] == '*') s = 1;  // a label behind fn has no *
    while (tn > s && here[tn - 1] == ' ') --tn;
    while (s < tn && here[s] == ' ') ++s;
    if (takes_back_space(t) && on && out[on - 1] == ' ') --on;
    for (uint32_t i = s; i < tn && on < sizeof out - 1; ++i) out[on++] = here[i];
    if (on < sizeof out) out[on++] = ' ';
    after_fn = t == tok::Fn;
    p = q;
  }
  if (on) --on;
  write_string(a, out, on);
}

void attrib_top() {
  Addr a = arith::top_addr();
  uint16_t h = arith::hdr(a);
  static const char kHex[] = "0123456789ABCDEF";
  uint8_t s[4];
  if (h == 0) {
    write_string(a, reinterpret_cast<const uint8_t*>("00"), 2);
    return;
  }
  for (int i = 0; i < 4; ++i) s[i] = uint8_t(kHex[(h >> (12 - 4 * i)) & 15]);
  write_string(a, s, 4);
}

void type_top() {
  Addr a = arith::top_addr();
  int32_t v;
  switch (type_at(a)) {
    case arith::kInt: v = 1; break;
    case arith::kRational: v = 2; break;
    case arith::kReal: v = 3; break;
    case arith::kComplex: v = 4; break;
    case arith::kString: v = 5; break;
    case arith::kPacked: v = 6; break;
    case arith::kPoly: v = 7; break;
    case arith::kModPoly: v = 8; break;
    default: v = 255;
  }
  arith::set_small(a, v);
}

// ---------------------------------------------------------------------------
// Handlers.

namespace {

void one(void (*core)()) {
  arg_last();
  core();
}

// The optional count after the string: 1 when ")" follows at once.
uint16_t optional_count() {
  if (ds8(tp) == tok::Comma) {
    ++tp;
    return small_arg_last();
  }
  if (ds8(tp) != tok::CloseParen) raise(Err::Syntax);
  ++tp;
  return 1;
}

void instr_handler(bool whole) {
  arg();
  uint16_t k = 1;
  uint16_t h = arith::hdr(arith::top_addr());
  if (arith::type_of(h) == arith::kInt && !(h & arith::kSign)) {
    arith::Small s = arith::pop_small();
    if (s.flag) raise(Err::BadParam);
    k = s.value;
    expect_comma();
    arg();
  }
  expect_comma();
  arg_last();
  instr_top(k, whole);
}

}  // namespace

void fn_left() {
  arg();
  left_top(optional_count());
}

void fn_right() {
  arg();
  right_top(optional_count());
}

void fn_mid() {
  arg();
  expect_comma();
  uint16_t k = small_arg();
  uint16_t n = 1;
  if (ds8(tp) == tok::Comma) {
    ++tp;
    if (ds8(tp) == tok::Times && ds8(uint16_t(tp + 1)) == tok::CloseParen) {
      tp = uint16_t(tp + 2);
      n = kMidRest;
    } else {
      n = small_arg_last();
    }
  } else {
    if (ds8(tp) != tok::CloseParen) raise(Err::Syntax);
    ++tp;
  }
  mid_top(k, n);
}

void fn_len() { one(len_top); }
void fn_asc() { one(asc_top); }
void fn_chr() { one(chr_top); }
void fn_spc() { push_spaces(small_arg_last()); }
void fn_instr() { instr_handler(true); }
void fn_instr2() { instr_handler(false); }

void fn_member() {
  arg();
  expect_comma();
  member_top(small_arg_last());
}

void fn_upper() { one(upper_top); }
void fn_lower() { one(lower_top); }
void fn_zenkaku() { one(zenkaku_top); }
void fn_hankaku() { one(hankaku_top); }
void fn_cutspc() { one(cutspc_top); }
void fn_cutlspc() { one(cutlspc_top); }
void fn_encode() { one(encode_top); }
void fn_decode() { one(decode_top); }
void fn_attrib() { one(attrib_top); }
void fn_type() { one(type_top); }

}  // namespace tv::funcs
