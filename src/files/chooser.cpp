// The file chooser: the matching files laid out on the cleared window, a
// highlight moved with the arrow keys, Enter to choose, Esc to leave, and for
// program files a preview of the highlighted file's beginning.
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "files/files.h"
#include "host/dos.h"
#include "host/host.h"
#include "core/error.h"
#include "core/machine.h"
#include "text/text.h"

namespace tv::files {

namespace {

namespace dos = host::dos;

constexpr int kEntryColumns = 16;  // entries stand this far apart
constexpr int kHighlight = 14;     // cells of the highlight
constexpr uint32_t kPreviewBytes = 1078;
constexpr uint16_t kBinaryBelow = 0x0D00;  // a first word below this: a binary program

// Control codes of the arrow keys (the line editor's translation).
constexpr uint8_t kUp = 5, kDown = 24, kLeft = 19, kRight = 4, kEnter = 13, kEsc = 27;

struct Entry {
  std::string name;  // "NAME.EXT" as DOS reports it
  uint32_t size;
  uint8_t attr;
};

void put(const char* utf8) { console::put_text(host::sj(utf8)); }

std::string base_name(const std::string& name) { return name.substr(0, name.find('.')); }

// The 15 characters of an entry.
std::string entry_text(const Entry& e, Chooser kind) {
  std::string s;
  if (kind == Chooser::Rename) {
    s = e.name;
  } else {
    s = base_name(e.name);
    if (s.size() < 8) s.resize(8, ' ');
    char tail[16];
    std::snprintf(tail, sizeof tail, " %c%4u", (e.attr & dos::kAttrReadOnly) ? 'p' : ' ',
                  unsigned((e.size + 99) / 100));
    s += tail;
  }
  if (s.size() < 15) s.resize(15, ' ');
  return s;
}

// Reads the highlighted file's first bytes and shows them: a binary program
// as listed lines, anything else as text, until the cursor reaches the
// window end row minus 2.
void preview(const std::string& name) {
  static uint8_t buf[kPreviewBytes];
  uint32_t n = 0;
  uint16_t h;
  if (dos::open(name, dos::kRead, h) == dos::kOk) {
    dos::read_bytes(h, buf, kPreviewBytes, n);
    dos::close(h);
  }
  console::clear_window();
  const int stop = console::window_end() - 2;
  if (n >= 2 && uint16_t(buf[0] | buf[1] << 8) < kBinaryBelow) {
    // The records are listed from a work area, their links taken as offsets.
    for (uint32_t i = 0; i < n; ++i) ds8(uint16_t(kWork1 + i), buf[i]);
    for (uint32_t off = 0; off + 5 <= n && console::cursor_row() < stop;) {
      uint32_t next = uint32_t(buf[off] | buf[off + 1] << 8);
      if (next == 0) break;
      uint32_t limit = next < n ? next : n;
      console::fresh_line();
      text::detokenize(uint16_t(kWork1 + off), uint16_t(kWork1 + limit), console::put_char);
      console::new_line();
      if (next > n || next <= off) break;
      off = next;
    }
  } else {
    for (uint32_t i = 0; i < n && console::cursor_row() < stop; ++i) console::put_char(buf[i]);
  }
}

}  // namespace

bool choose_file(const std::string& dir, const char* pattern, Chooser kind, std::string& chosen) {
  std::vector<Entry> entries;
  dos::FindData fd;
  for (int e = dos::find_first(dir + pattern, 0, fd); e != dos::kNoMoreFiles; e = dos::find_next(fd)) {
    if (e == dos::kFileNotFound || e == dos::kPathNotFound) break;
    if (e != dos::kOk) raise(Err::Disk);
    entries.push_back({fd.name, fd.size, fd.attr});
  }
  if (entries.empty()) raise(Err::FileNotFound);

  const uint8_t saved_mask = console::g_out_mask;
  console::screen_only();
  console::set_window(0, uint8_t(console::screen_rows() - 1));
  console::show_key_line();
  const int top = console::window_top();
  const int per_row = console::screen_columns() / kEntryColumns > 0 ? console::screen_columns() / kEntryColumns : 1;
  // As many entries as leave room for the prompt line and the row below it.
  const int max_rows = console::window_end() - top - 2 > 1 ? console::window_end() - top - 2 : 1;
  if (entries.size() > size_t(per_row * max_rows)) entries.resize(size_t(per_row * max_rows));
  const int n = int(entries.size());
  const int rows = (n + per_row - 1) / per_row;
  const bool with_preview = kind == Chooser::Program;
  int prompt_row = top + rows;

  auto row_of = [&](int i) { return top + i / per_row; };
  auto col_of = [&](int i) { return (i % per_row) * kEntryColumns; };
  auto draw = [&] {
    console::clear_window();
    for (int i = 0; i < n; ++i) {
      console::locate_cursor(uint8_t(col_of(i)), uint8_t(row_of(i)));
      console::put_text(entry_text(entries[size_t(i)], kind));
    }
    console::locate_cursor(0, uint8_t(prompt_row));
    put(with_preview ? "<RET>：選択\t<ESC>：中止\t<SPACE>：内容表示" : "<RET>：選択\t<ESC>：中止");
    console::new_line();
    prompt_row = console::cursor_row() - 1;
  };

  int sel = 0;
  draw();
  console::show_cursor();
  for (;;) {
    console::highlight_cells(row_of(sel), col_of(sel), kHighlight, true);
    uint8_t k = console::read_key();
    bool function_key = false;
    if (k == 0) {
      uint8_t scan = console::read_key();
      function_key = scan >= host::kScanF1 && scan <= host::kScanF10;
      k = scan == host::kScanUp ? kUp : scan == host::kScanDown ? kDown : scan == host::kScanLeft ? kLeft
          : scan == host::kScanRight ? kRight : 0;
    }
    if (function_key) continue;
    console::highlight_cells(row_of(sel), col_of(sel), kHighlight, false);
    const int col = sel % per_row;
    switch (k) {
      case kRight: sel = (sel + 1) % n; continue;
      case kLeft: sel = (sel + n - 1) % n; continue;
      case kDown: {
        int r = sel / per_row + 1;
        if (r >= rows) r = 0;
        sel = r * per_row + col < n ? r * per_row + col : col;
        continue;
      }
      case kUp: {
        int r = sel / per_row - 1;
        if (r < 0) r = rows - 1;
        int s = r * per_row + col;
        if (s >= n) s = rows >= 2 ? (rows - 2) * per_row + col : sel;
        sel = s;
        continue;
      }
      case kEnter:
        chosen = dir + (kind == Chooser::Rename ? entries[size_t(sel)].name : base_name(entries[size_t(sel)].name)) + ".";
        console::clear_window();
        console::hide_cursor();
        console::g_out_mask = saved_mask;
        return true;
      case kEsc:
        console::locate_cursor(0, uint8_t(prompt_row + 1));
        console::g_out_mask = saved_mask;
        return false;
      default:
        if (!with_preview) continue;
        preview(dir + entries[size_t(sel)].name);
        if (console::read_key() == 0) console::read_key();
        draw();
    }
  }
}

}  // namespace tv::files
