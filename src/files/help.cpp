// help: the resident help program. Its text, TQHELP.TXT beside the
// interpreter (UTF-8, converted to code page 932 when loaded), begins with
// the signature line "TQHELP"; without it the program is not resident. An
// entry is a line "@keyword" and the lines after it. The entry is shown as
// a window drawn straight into the screen copy, over the text, and removed
// on any key with every cell restored.
#include <algorithm>
#include <string>
#include <vector>

#include "arith/vars.h"
#include "console/console.h"
#include "core/cp932.h"
#include "core/error.h"
#include "core/machine.h"
#include "core/tokens.h"
#include "files/files.h"
#include "host/host.h"

namespace tv::files {

namespace {

constexpr uint16_t kHelpParagraphs = 0x140;
constexpr long kHelpMax = 1 << 20;
constexpr uint8_t kFrameAttr = 0x70, kTextAttr = 0x07;

struct HelpEntry {
  std::string key;                 // lower case, without a final "("
  std::vector<std::string> lines;  // code page 932
};

// The loaded help text: a cache, read again when it is missing.
std::vector<HelpEntry> g_help;
bool g_help_loaded = false;

std::string key_form(std::string k) {
  while (!k.empty() && (k.back() == ' ' || k.back() == '(')) k.pop_back();
  size_t i = 0;
  while (i < k.size() && k[i] == ' ') ++i;
  k.erase(0, i);
  for (size_t j = 0; j < k.size(); ++j) {
    if (is_lead_byte(uint8_t(k[j]))) {
      ++j;
      continue;
    }
    if (k[j] >= 'A' && k[j] <= 'Z') k[j] = char(k[j] + 32);
  }
  return k;
}

bool load_help() {
  if (g_help_loaded) return true;
  std::string buf(size_t(kHelpMax), '\0');
  long n = host::read_host_file(host::data_file("TQHELP.TXT"), buf.data(), kHelpMax);
  if (n <= 0) return false;
  buf.resize(size_t(n));
  std::string text = host::utf8_to_cp932(buf);
  std::vector<std::string> lines;
  size_t p = 0;
  while (p <= text.size()) {
    size_t e = text.find('\n', p);
    if (e == std::string::npos) e = text.size();
    std::string l = text.substr(p, e - p);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
    p = e + 1;
  }
  if (lines.empty() || lines[0] != "TQHELP") return false;  // not the help program
  g_help.clear();
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (!l.empty() && l[0] == '#') continue;
    if (!l.empty() && l[0] == '@') {
      g_help.push_back({key_form(l.substr(1)), {}});
    } else if (!g_help.empty()) {
      g_help.back().lines.push_back(l);
    }
  }
  while (!g_help.empty() && !g_help.back().lines.empty() && g_help.back().lines.back().empty())
    g_help.back().lines.pop_back();
  g_help_loaded = true;
  return true;
}

// The lines shown for a keyword: its entry, or the list of keywords.
std::vector<std::string> help_lines(const std::string& keyword, int width) {
  std::string k = key_form(keyword);
  if (!k.empty())
    for (const HelpEntry& e : g_help)
      if (e.key == k) return e.lines;
  std::vector<std::string> out;
  if (!k.empty()) out.push_back(keyword + host::sj(" の説明はありません。"));
  out.push_back(host::sj("説明のあるキーワード:"));
  std::vector<std::string> keys;
  for (const HelpEntry& e : g_help) keys.push_back(e.key);
  std::sort(keys.begin(), keys.end());
  std::string row;
  for (const std::string& key : keys) {
    if (!row.empty() && int(row.size() + 1 + key.size()) > width) {
      out.push_back(row);
      row.clear();
    }
    if (!row.empty()) row += ' ';
    row += key;
  }
  if (!row.empty()) out.push_back(row);
  return out;
}

// Draws the window; the cells under it are saved in under.
void draw_window(const std::vector<std::string>& lines, std::vector<uint16_t>& under, int& top, int& rows,
                 int& left, int& cols) {
  const int screen_rows = console::screen_rows(), screen_cols = console::screen_columns();
  cols = screen_cols - 4;
  left = 2;
  rows = int(lines.size()) + 2;
  if (rows > screen_rows - 1) rows = screen_rows - 1;
  top = 1;
  under.clear();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) under.push_back(console::screen_cell(top + r, left + c));
  auto put = [&](int r, int c, uint8_t ch, uint8_t attr) { console::set_screen_cell(top + r, left + c, uint16_t(attr << 8 | ch)); };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      bool edge_r = r == 0 || r == rows - 1, edge_c = c == 0 || c == cols - 1;
      put(r, c, edge_r && edge_c ? '+' : edge_r ? '-' : edge_c ? '|' : ' ', edge_r || edge_c ? kFrameAttr : kTextAttr);
    }
    if (r == 0 || r == rows - 1) continue;
    const std::string& l = lines[size_t(r - 1)];
    int c = 2;
    for (size_t i = 0; i < l.size();) {
      bool dbl = is_lead_byte(uint8_t(l[i])) && i + 1 < l.size();
      int w = dbl ? 2 : 1;
      if (c + w > cols - 2) break;
      put(r, c, uint8_t(l[i]), kTextAttr);
      if (dbl) put(r, c + 1, uint8_t(l[i + 1]), kTextAttr);
      c += w;
      i += size_t(w);
    }
  }
}

bool graphics() { return files_hooks().graphics_active && files_hooks().graphics_active(); }

bool resident() {
  const arith::VarStore& vs = arith::g_vs;
  return uint32_t(vs.top) >= uint32_t(vs.array_end) + g_layout.screen_copy_paras + kHelpParagraphs && load_help();
}

void window(const std::string& keyword);

void window(const std::string& keyword) {
  // The hand-off to the help program: the keyword at the start of the free
  // memory, a 16-bit length and its bytes.
  const uint32_t at = linear(arith::g_vs.array_end, 0);
  wr16(at, uint16_t(keyword.size()));
  for (size_t k = 0; k < keyword.size(); ++k) wr8(at + 2 + uint32_t(k), uint8_t(keyword[k]));
  std::vector<uint16_t> under;
  int top, rows, left, cols;
  draw_window(help_lines(keyword, console::screen_columns() - 8), under, top, rows, left, cols);
  if (console::read_key() == 0) console::read_key();
  size_t i = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) console::set_screen_cell(top + r, left + c, under[i++]);
}

}  // namespace

void key_help(const std::string& word) {
  if (!graphics() && resident()) window(word);
}

void show_help(const std::string& keyword) {
  if (!resident()) raise(Err::Cannot);
  window(keyword);
}

void stmt_help() {
  std::string keyword;
  read_string_operand(keyword);
  uint8_t t = ds8(tp);
  if (t != tok::CR && t != tok::Colon && t != tok::Else && t != tok::Elseif) raise(Err::Syntax);
  if (graphics()) return;
  show_help(keyword);
}

}  // namespace tv::files
