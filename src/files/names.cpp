// File names: the rules that turn a string into a DOS file name, the string
// operand of the file commands, and the file-name buffer.
#include <cstring>

#include "core/tokens.h"
#include "core/cp932.h"
#include "arith/arith.h"
#include "arith/eval.h"
#include "files/files.h"
#include "core/error.h"
#include "core/machine.h"

namespace tv::files {

namespace {

constexpr size_t kNameMax = 31;  // bytes of the file-name buffer before its zero byte
constexpr size_t kDirPartMax = 17;


// Position after the last ':' or '\' of s (0 when none); a trail byte of a
// double-byte character is never taken for one.
size_t last_component(std::string_view s) {
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    uint8_t c = uint8_t(s[i]);
    if (is_lead_byte(c)) {
      ++i;
      continue;
    }
    if (c == ':' || c == '\\') start = i + 1;
  }
  return start;
}

bool has_dot(std::string_view s, size_t from) { return s.find('.', from) != std::string_view::npos; }

}  // namespace

void set_file_name_buffer(std::string_view name) {
  size_t n = name.size() < kNameMax ? name.size() : kNameMax;
  for (size_t i = 0; i <= kNameMax; ++i) ds8(uint16_t(kFileNameBuf + i), i < n ? uint8_t(name[i]) : 0);
}

void append_default_extension(std::string& name, const char* ext) {
  if (has_dot(name, last_component(name))) return;
  name += '.';
  name += ext;
  if (name.size() > kNameMax) raise(Err::NameTooLong);
}

FileName apply_name_rules(std::string_view value, const char* default_ext, bool plus_means_data) {
  if (value.size() > kNameMax) raise(Err::NameTooLong);
  size_t i = 0;
  while (i < value.size() && uint8_t(value[i]) <= ' ') ++i;
  std::string s;
  // ".tq" stands for "*.tq"; a path that begins with ".." or ".\" is left alone.
  if (i < value.size() && value[i] == '.' && !(i + 1 < value.size() && (value[i + 1] == '.' || value[i + 1] == '\\')))
    s += '*';
  for (; i < value.size(); ++i) {
    char c = value[i];
    if (c == '"' || c == ' ') break;
    s += c;
    if (is_lead_byte(uint8_t(c)) && i + 1 < value.size()) s += value[++i];
  }
  FileName f{"", "", false};
  if (s.empty()) return f;
  size_t comp = last_component(s);
  f.dir = s.substr(0, comp);
  if (has_dot(s, comp)) {
    f.has_ext = true;
    if (s.back() == '.') {
      s.pop_back();
      f.has_ext = has_dot(s, comp);
    }
    f.name = s;
    return f;
  }
  if (comp == s.size()) {  // a drive or directory alone
    if (f.dir.size() > kDirPartMax) raise(Err::NameTooLong);
    return f;
  }
  if (plus_means_data && s.back() == '+') {
    s.back() = '.';
    s += "TQD";
    f.has_ext = true;
  } else if (default_ext) {
    s += '.';
    s += default_ext;
    f.has_ext = true;
  }
  // The extension must still fit the file-name buffer.
  if (s.size() > kNameMax) raise(Err::NameTooLong);
  f.name = s;
  return f;
}

bool read_string_operand(std::string& value, Err not_string) {
  uint8_t t = ds8(tp);
  if (t == tok::CR || t == tok::Colon || t == tok::Else || t == tok::Comma) return false;
  arith::eval();
  arith::Addr s = arith::top_addr();
  uint16_t h = arith::hdr(s);
  if (arith::type_of(h) != arith::kString) raise(not_string);
  uint32_t words = uint32_t(arith::len_of(h));
  uint32_t len = words ? 2 * words - ((h & arith::kSign) ? 1 : 0) : 0;
  value.clear();
  for (uint32_t i = 0; i < len; ++i) value += char(rd8(s + 2 + i));
  arith::drop();
  return true;
}

FileName get_file_name(const char* default_ext, bool plus_means_data) {
  std::string value;
  if (!read_string_operand(value)) return FileName{"", "", false};
  FileName f = apply_name_rules(value, default_ext, plus_means_data);
  set_file_name_buffer(f.name.empty() ? f.dir : f.name);
  return f;
}

}  // namespace tv::files
