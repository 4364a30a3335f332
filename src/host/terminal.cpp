// The display and the full-screen terminal front end.
//
// The display is a grid of (character, attribute) cells changed only through
// the BIOS-like calls of host.h. In interactive mode a front-end thread owns
// the terminal: it reads the keyboard in raw mode (every control key is a
// key; Ctrl-C is also the break key, seen at once while a program runs), and
// paints the grid with ncurses in the terminal's alternate screen at most 30
// times a second whenever it changed: code page 932 as UTF-8, double-byte
// characters over two cells, attributes as colours. It also keeps the rows
// that scroll off the top for a scrollback view (Shift-Page Up and Down, the
// mouse wheel), follows the terminal's size, and shows the insert-mode
// cursor shape. The interpreter's thread only stores cells under a lock; the
// screen copy in simulated memory never sees any of this.
//
// Whatever ends the process, the terminal is restored: a normal exit stops
// the front end and ends curses; a fatal signal or std::terminate writes a
// prepared restore sequence and the saved terminal modes (async-signal-safe)
// before the signal takes its default course.
#include <langinfo.h>
#include <locale.h>
#include <ncurses.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <termios.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/cp932.h"
#include "host/host.h"
#include "host/internal.h"
#include "host/keydecode.h"

namespace tv::host {

namespace {

constexpr int kFrameMs = 33;        // at most 30 paints a second
constexpr int kEscWaitMs = 30;      // the rest of an escape sequence comes within this
constexpr size_t kHistoryRows = 4000;
constexpr size_t kMaxQueuedKeys = 1u << 20;

long long now_ms() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return (long long)tv.tv_sec * 1000 + tv.tv_usec / 1000;
}


// ---------------------------------------------------------------------------
// The display grid, written by the interpreter's thread and read by the
// front end's painter without a lock: every cell and every row number is an
// atomic of its own (plain loads and stores on the machines we run on), and
// the writer publishes each change by a release store of seq. A painter that
// copies while a change is under way may paint a mixed picture, but it saw
// an older seq and paints again.
//
// Rows live in a pool: the screen's rows and the scrollback's rows are
// numbers of pool rows, so scrolling moves row numbers, not cells. The row
// leaving the top becomes the newest scrollback row, and the oldest
// scrollback row, cleared, comes in at the bottom.
using Cell = std::atomic<uint16_t>;
using RowNo = std::atomic<uint32_t>;

struct Display {
  int rows = 25, cols = 80;
  std::unique_ptr<Cell[]> pool;     // (rows + kHistoryRows) rows of cols cells
  std::unique_ptr<RowNo[]> screen;  // pool row of each screen row
  std::unique_ptr<RowNo[]> hist;    // pool row of each scrollback slot
  std::atomic<uint64_t> hist_total{0};  // rows ever scrolled off; row i in slot i % kHistoryRows
  std::atomic<int> cur_row{0}, cur_col{0};
  std::atomic<uint16_t> shape{0x0607};
  std::atomic<uint64_t> seq{1};  // counts changes
  std::atomic<bool> bell{false};

  Cell* row(uint32_t pool_row) { return pool.get() + size_t(pool_row) * size_t(cols); }
  void changed() { seq.store(seq.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
  void setup(int r, int c) {
    rows = r;
    cols = c;
    size_t n = size_t(r) + kHistoryRows;
    pool.reset(new Cell[n * size_t(c)]);
    for (size_t i = 0; i < n * size_t(c); ++i) pool[i].store(0x0720, std::memory_order_relaxed);
    screen.reset(new RowNo[size_t(r)]);
    for (int i = 0; i < r; ++i) screen[size_t(i)].store(uint32_t(i), std::memory_order_relaxed);
    hist.reset(new RowNo[kHistoryRows]);
    for (size_t i = 0; i < kHistoryRows; ++i) hist[i].store(uint32_t(size_t(r) + i), std::memory_order_relaxed);
  }
} g_disp;

constexpr auto kRelaxed = std::memory_order_relaxed;

bool g_active = false;  // the front end runs: display calls are recorded
// The display is kept also without the front end when something else shows
// it: the window (--window) or the picture at exit (--dump-graphics).
bool g_keep = false;

// ---------------------------------------------------------------------------
// Keys decoded by the front end for the interpreter.
std::mutex g_kmu;
std::condition_variable g_kcv;
std::deque<int> g_kq;
bool g_input_gone = false;

// ---------------------------------------------------------------------------
// Front-end thread control.
std::thread g_thread;
std::atomic<bool> g_stop{false};
std::atomic<bool> g_paint_now{false};
volatile sig_atomic_t g_winch = 0;
int g_wake[2] = {-1, -1};

void wake() {
  if (g_wake[1] >= 0) {
    char c = 1;
    (void)!::write(g_wake[1], &c, 1);
  }
}

// ---------------------------------------------------------------------------
// Terminal restore, prepared at start and written at most once.
struct termios g_saved_tio;
bool g_have_tio = false;
char g_restore[512];
size_t g_restore_len = 0;
std::atomic<int> g_restored{1};  // 0 while the terminal is ours

void restore_terminal_now() {
  if (g_restored.exchange(1)) return;
  size_t off = 0;
  while (off < g_restore_len) {
    ssize_t w = ::write(1, g_restore + off, g_restore_len - off);
    if (w <= 0) {
      if (w < 0 && errno == EINTR) continue;
      break;
    }
    off += size_t(w);
  }
  if (g_have_tio) tcsetattr(0, TCSANOW, &g_saved_tio);
}

// (SIGXFSZ is not among them: the DOS layer ignores it and takes a write past
// the file-size limit as a short write, a full disk.)
constexpr int kFatalSignals[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,    SIGHUP,   SIGTERM,
                                 SIGFPE,  SIGILL,  SIGSYS,  SIGXCPU,             SIGALRM,
                                 SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGPWR,   SIGSTKFLT};

void on_fatal_signal(int sig) {
  int saved = errno;
  restore_terminal_now();
  errno = saved;
  // The handler was installed with SA_RESETHAND: the default action is back
  // and the signal, raised again, ends the process as it would have.
  raise(sig);
}

void on_winch(int) {
  int saved = errno;
  g_winch = 1;
  wake();
  errno = saved;
}

// Stopped from outside (SIGTSTP): the terminal is handed back as for an
// ending, and taken again on SIGCONT with the whole screen painted afresh.
struct termios g_run_tio;
char g_resume[128];
size_t g_resume_len = 0;
volatile sig_atomic_t g_resumed = 0;

void on_tstp(int) {
  int saved = errno;
  bool ours = g_restored.load() == 0;
  if (ours) {
    restore_terminal_now();
  }
  kill(getpid(), SIGSTOP);
  if (ours) {
    tcsetattr(0, TCSANOW, &g_run_tio);
    (void)!::write(1, g_resume, g_resume_len);
    g_restored = 0;
    g_resumed = 1;
    g_winch = 1;
    wake();
  }
  errno = saved;
}

void add_restore(const char* s) {
  if (!s || s == (const char*)-1) return;
  size_t n = std::strlen(s);
  if (g_restore_len + n >= sizeof g_restore) return;
  std::memcpy(g_restore + g_restore_len, s, n);
  g_restore_len += n;
}

// ---------------------------------------------------------------------------
// What the terminal can do.
bool g_utf8 = true;         // the locale shows UTF-8
bool g_decscusr = false;    // DECSCUSR sets the cursor shape
bool g_colours = false;
bool g_default_colours = false;
int g_ncolours = 8;

// The key sequences the terminal's terminfo entry names, for the decoder.
struct TermKey { const char* cap; int event; };
constexpr TermKey kTermKeys[] = {
    {"kcuu1", kScanUp << 8},     {"kcud1", kScanDown << 8},   {"kcub1", kScanLeft << 8},
    {"kcuf1", kScanRight << 8},  {"khome", kScanHome << 8},   {"kend", kScanEnd << 8},
    {"kich1", kScanIns << 8},    {"kdch1", kScanDel << 8},    {"kpp", kScanPgUp << 8},
    {"knp", kScanPgDn << 8},     {"kf1", kScanF1 << 8},       {"kf2", (kScanF1 + 1) << 8},
    {"kf3", (kScanF1 + 2) << 8}, {"kf4", (kScanF1 + 3) << 8}, {"kf5", (kScanF1 + 4) << 8},
    {"kf6", (kScanF1 + 5) << 8}, {"kf7", (kScanF1 + 6) << 8}, {"kf8", (kScanF1 + 7) << 8},
    {"kf9", (kScanF1 + 8) << 8}, {"kf10", kScanF10 << 8},     {"kf11", kScanF11 << 8},
    {"kf12", kScanPrintScreen << 8}, {"kLFT5", kScanCtrlLeft << 8},
    {"kRIT5", kScanCtrlRight << 8},  {"kHOM5", kScanCtrlHome << 8},
    {"kEND5", kScanCtrlEnd << 8},    {"kPRV", kEvScrollBack}, {"kNXT", kEvScrollForward},
};
std::vector<std::pair<std::string, int>> g_term_keys;
// Bytes typed before the terminal was raw: the driver turned their CRs into
// LFs, which are Enter again.
size_t g_cooked_ahead = 0;

constexpr const char kMouseOn[] = "\033[?1000h\033[?1006h";
constexpr const char kMouseOff[] = "\033[?1006l\033[?1000l";
constexpr const char kCursorReset[] = "\033[0 q";

bool term_takes_decscusr(const char* term) {
  if (!term) return false;
  static constexpr const char* kKnown[] = {"xterm", "tmux", "screen", "rxvt", "alacritty", "foot",
                                           "kitty", "wezterm", "st-", "vte", "gnome", "konsole",
                                           "iterm", "contour", "mintty"};
  for (const char* k : kKnown)
    if (std::strncmp(term, k, std::strlen(k)) == 0) return true;
  return false;
}

void write_all(const char* s, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(1, s, n);
    if (w <= 0) {
      if (w < 0 && errno == EINTR) continue;
      return;
    }
    s += w;
    n -= size_t(w);
  }
}

// ===========================================================================
// The front end (its own thread from start to stop).

struct Snapshot {
  int rows = 0, cols = 0;
  std::vector<uint16_t> cells;
  int cur_row = 0, cur_col = 0;
  uint16_t shape = 0;
  uint64_t seq = 0;
  uint64_t hist_total = 0;
  size_t hist_size = 0;
  std::vector<uint16_t> lines;  // the rows a scrollback view shows
  bool bell = false;
};

class FrontEnd {
 public:
  void run();

 private:
  void take_input(const uint8_t* p, size_t n, bool more);
  void event(int ev);
  void push_key(int k);
  void scroll_view(int delta);
  void paint();
  void paint_live(const Snapshot& s);
  void paint_view(const Snapshot& s);
  void draw_row(const uint16_t* row, int cols, int y, int x0, int width);
  void status_line(const std::string& text);
  void set_cursor_style(uint16_t shape);
  attr_t attr_of(uint8_t a, short& pair);
  wchar_t wide_of(uint8_t lead, uint8_t trail);

  KeyDecoder dec_{KeyDecoder::kTerminal};
  std::vector<uint8_t> pend_;
  std::vector<int> evs_;
  long long last_input_ = 0;
  uint64_t painted_seq_ = 0;
  long long last_paint_ = 0;
  bool full_ = true;        // a repaint is due whatever changed
  bool mouse_sent_ = false;
  int style_sent_ = -1;     // last DECSCUSR shape sent
  // Scrollback view: the absolute number of the row just past the view's
  // last row; 0 when the live screen is shown.
  uint64_t view_end_ = 0;
  // Origin of the part shown when the terminal is smaller than the screen.
  int org_row_ = 0, org_col_ = 0;
  short pairs_[256] = {};
  short next_pair_ = 1;
  std::vector<wchar_t> wide_;  // code page 932 pairs to wide characters, filled as met
  iconv_t cd_ = (iconv_t)-1;
};

void FrontEnd::push_key(int k) {
  {
    std::lock_guard<std::mutex> lk(g_kmu);
    if (g_kq.size() < kMaxQueuedKeys) g_kq.push_back(k);
  }
  g_kcv.notify_one();
}

void FrontEnd::event(int ev) {
  if (ev == kEvScrollBack || ev == kEvScrollForward) {
    int rows = LINES > 1 ? LINES - 1 : 1;
    int page = rows > 2 ? rows - 2 : 1;
    scroll_view(ev == kEvScrollBack ? -page : page);
    return;
  }
  if (ev == kEvWheelBack || ev == kEvWheelForward) {
    if (ev == kEvWheelBack || view_end_) scroll_view(ev == kEvWheelBack ? -3 : 3);
    return;
  }
  if (view_end_) {  // any other key leaves the scrollback view, and counts
    view_end_ = 0;
    full_ = true;
  }
  if (ev == 3) break_key();  // the break key, whatever the interpreter is doing
  push_key(ev);
}

void FrontEnd::scroll_view(int delta) {
  uint64_t total = g_disp.hist_total.load(std::memory_order_acquire);
  uint64_t size = std::min<uint64_t>(total, kHistoryRows);
  int rows = g_disp.rows;
  uint64_t live_end = total + uint64_t(rows);
  uint64_t vr = uint64_t(LINES > 1 ? LINES - 1 : 1);
  uint64_t oldest = total - size;
  uint64_t lowest = std::min(live_end, oldest + vr);  // the view's end cannot go above this
  uint64_t end = view_end_ ? view_end_ : live_end;
  if (delta < 0) {
    uint64_t d = uint64_t(-delta);
    end = end > lowest + d ? end - d : lowest;
  } else {
    end += uint64_t(delta);
  }
  view_end_ = end >= live_end ? 0 : end;
  full_ = true;
}

void FrontEnd::take_input(const uint8_t* p, size_t n, bool more) {
  pend_.insert(pend_.end(), p, p + n);
  evs_.clear();
  size_t used = dec_.decode(pend_.data(), pend_.size(), more, evs_);
  pend_.erase(pend_.begin(), pend_.begin() + long(used));
  for (int ev : evs_) event(ev);
}

wchar_t FrontEnd::wide_of(uint8_t lead, uint8_t trail) {
  if (wide_.empty()) wide_.assign(65536, wchar_t(-1));
  wchar_t& w = wide_[size_t(lead) << 8 | trail];
  if (w != wchar_t(-1)) return w;
  w = 0;
  if (cd_ == (iconv_t)-1) cd_ = iconv_open("WCHAR_T", "CP932");
  if (cd_ == (iconv_t)-1) return w;
  char in[2] = {char(lead), char(trail)};
  wchar_t outbuf[4];
  char* ip = in;
  size_t il = 2;
  char* op = reinterpret_cast<char*>(outbuf);
  size_t ol = sizeof outbuf;
  if (iconv(cd_, &ip, &il, &op, &ol) != (size_t)-1 && il == 0 &&
      op - reinterpret_cast<char*>(outbuf) == sizeof(wchar_t))
    w = outbuf[0];
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  return w;
}

// The PC attribute byte: foreground colour in bits 0-2, bright in bit 3,
// background in bits 4-6, bit 7 a bright background. Light grey on black
// is the terminal's own default colours, black on light grey its reverse
// video; other attributes become colour pairs, made as they are met.
attr_t FrontEnd::attr_of(uint8_t a, short& pair) {
  constexpr short kCga[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  pair = 0;
  int fg = a & 7, bg = (a >> 4) & 7;
  bool bright = a & 8, bright_bg = a & 0x80;
  if (!g_colours) {
    attr_t r = A_NORMAL;
    if (bg != 0 && fg == 0) r |= A_REVERSE;
    if (bright) r |= A_BOLD;
    return r;
  }
  if (g_default_colours && bg == 0 && !bright_bg && fg == 7) return bright ? A_BOLD : A_NORMAL;
  if (g_default_colours && bg == 7 && !bright_bg && fg == 0 && !bright) return A_REVERSE;
  attr_t extra = A_NORMAL;
  short f = kCga[fg], b = kCga[bg];
  if (g_ncolours >= 16) {
    if (bright) f = short(f + 8);
    if (bright_bg) b = short(b + 8);
  } else if (bright) {
    extra |= A_BOLD;
  }
  int key = (f & 15) | (b & 15) << 4;
  if (!pairs_[key] && next_pair_ < COLOR_PAIRS && next_pair_ < 256) {
    init_pair(next_pair_, f, b);
    pairs_[key] = next_pair_++;
  }
  pair = pairs_[key];
  return extra;
}

// One row of cells drawn from column x0 over width columns at terminal row
// y. Double-byte characters take two cells; one cut by the edge of the part
// shown is drawn as blanks.
void FrontEnd::draw_row(const uint16_t* row, int cols, int y, int x0, int width) {
  int x1 = std::min(cols, x0 + width);
  for (int c = 0; c < x1;) {
    uint8_t ch = uint8_t(row[c]), at = uint8_t(row[c] >> 8);
    short pair;
    attr_t attr = attr_of(at, pair);
    wchar_t wc[3] = {L' ', 0, 0};
    int span = 1;
    if (is_lead_byte(ch) && c + 1 < cols) {
      span = 2;
      uint8_t trail = uint8_t(row[c + 1]);
      wchar_t w = g_utf8 ? wide_of(ch, trail) : 0;
      if (w && c >= x0 && c + 1 < x1) {
        int wd = wcwidth(w);
        if (wd == 2 || wd == 1) {
          wc[0] = w;
          cchar_t cc;
          setcchar(&cc, wc, attr, pair, nullptr);
          mvadd_wch(y, c - x0, &cc);
          if (wd == 1) {
            wc[0] = L' ';
            setcchar(&cc, wc, attr, pair, nullptr);
            mvadd_wch(y, c + 1 - x0, &cc);
          }
          c += 2;
          continue;
        }
      }
      wc[0] = (c >= x0 && c + 1 < x1) ? L'?' : L' ';
    } else if (ch >= 0x20 && ch < 0x7F) {
      wc[0] = wchar_t(ch);
    } else if (ch >= 0xA1 && ch <= 0xDF) {
      wc[0] = g_utf8 ? wchar_t(0xFF61 + (ch - 0xA1)) : L'?';  // half-width katakana
    }
    for (int k = 0; k < span; ++k) {
      if (c + k >= x0 && c + k < x1) {
        cchar_t cc;
        setcchar(&cc, wc, attr, pair, nullptr);
        mvadd_wch(y, c + k - x0, &cc);
      }
    }
    c += span;
  }
}

void FrontEnd::status_line(const std::string& text) {
  std::string t = text;
  if (int(t.size()) > COLS) t.resize(size_t(COLS > 0 ? COLS : 0));
  attrset(A_REVERSE);
  mvaddstr(LINES - 1, 0, t.c_str());
  for (int c = int(t.size()); c < COLS; ++c) addch(' ');
  attrset(A_NORMAL);
}

// DECSCUSR: an underline for the normal shape (its start line low in the
// cell), a block for the insert shape.
void FrontEnd::set_cursor_style(uint16_t shape) {
  int style = ((shape >> 8) & 0x1F) >= 4 ? 3 : 1;  // blinking underline, blinking block
  if (g_decscusr) {
    if (style != style_sent_) {
      char buf[16];
      int n = std::snprintf(buf, sizeof buf, "\033[%d q", style);
      write_all(buf, size_t(n));
      style_sent_ = style;
    }
  }
}

void FrontEnd::paint_live(const Snapshot& s) {
  int th = LINES, tw = COLS;
  bool small = th < s.rows || tw < s.cols;
  int vr = small ? std::max(1, th - 1) : s.rows;
  int vc = small ? tw : s.cols;
  if (vr > s.rows) vr = s.rows;
  if (vc > s.cols) vc = s.cols;
  if (small) {
    // Keep the cursor (and the character under it) in the part shown.
    int cr = std::clamp(s.cur_row, 0, s.rows - 1), cc = std::clamp(s.cur_col, 0, s.cols - 1);
    if (cr < org_row_) org_row_ = cr;
    if (cr >= org_row_ + vr) org_row_ = cr - vr + 1;
    if (cc < org_col_) org_col_ = cc;
    if (cc + 1 >= org_col_ + vc) org_col_ = std::min(cc + 2, s.cols) - vc;
    org_row_ = std::clamp(org_row_, 0, s.rows - vr);
    org_col_ = std::clamp(org_col_, 0, s.cols - vc);
  } else {
    org_row_ = org_col_ = 0;
  }
  erase();
  for (int r = 0; r < vr; ++r)
    draw_row(s.cells.data() + size_t(org_row_ + r) * size_t(s.cols), s.cols, r, org_col_, vc);
  if (small) {
    char msg[160];
    std::snprintf(msg, sizeof msg,
                  "screen %dx%d > terminal %dx%d: rows %d-%d, columns %d-%d",
                  s.cols, s.rows, tw, th, org_row_ + 1, org_row_ + vr, org_col_ + 1, org_col_ + vc);
    status_line(msg);
  }
  bool hidden = s.shape & 0x2000;
  int y = s.cur_row - org_row_, x = s.cur_col - org_col_;
  if (hidden || y < 0 || y >= vr || x < 0 || x >= vc) {
    curs_set(0);
  } else {
    if (!g_decscusr) curs_set(((s.shape >> 8) & 0x1F) < 4 ? 2 : 1);
    else curs_set(1);
    move(y, x);
  }
}

void FrontEnd::paint_view(const Snapshot& s) {
  int vr = std::max(1, LINES - 1);
  erase();
  uint64_t first = view_end_ - std::min<uint64_t>(view_end_, uint64_t(vr));
  for (int r = 0; r < vr; ++r) {
    uint64_t line = first + uint64_t(r);
    size_t idx = size_t(r) * size_t(s.cols);
    if (idx + size_t(s.cols) <= s.lines.size() && line < view_end_)
      draw_row(s.lines.data() + idx, s.cols, r, 0, std::min(COLS, s.cols));
  }
  uint64_t live_end = s.hist_total + uint64_t(s.rows);
  char msg[160];
  std::snprintf(msg, sizeof msg,
                "scrollback: %llu rows up - Shift-PgUp/PgDn to page, any other key returns",
                (unsigned long long)(live_end - view_end_));
  status_line(msg);
  curs_set(0);
}

void FrontEnd::paint() {
  Snapshot s;
  Display& d = g_disp;
  s.seq = d.seq.load(std::memory_order_acquire);
  s.rows = d.rows;
  s.cols = d.cols;
  size_t w = size_t(s.cols);
  auto copy_row = [&](uint32_t pool_row, std::vector<uint16_t>& to) {
    const Cell* src = d.row(pool_row);
    for (size_t c = 0; c < w; ++c) to.push_back(src[c].load(kRelaxed));
  };
  s.cells.reserve(size_t(s.rows) * w);
  for (int r = 0; r < s.rows; ++r) copy_row(d.screen[size_t(r)].load(kRelaxed), s.cells);
  s.cur_row = d.cur_row.load(kRelaxed);
  s.cur_col = d.cur_col.load(kRelaxed);
  s.shape = d.shape.load(kRelaxed);
  s.hist_total = d.hist_total.load(kRelaxed);
  s.hist_size = size_t(std::min<uint64_t>(s.hist_total, kHistoryRows));
  s.bell = d.bell.exchange(false);
  if (view_end_) {
    uint64_t oldest = s.hist_total - s.hist_size;
    uint64_t live_end = s.hist_total + uint64_t(s.rows);
    uint64_t vr = uint64_t(std::max(1, LINES - 1));
    uint64_t lowest = oldest + std::min<uint64_t>(vr, live_end - oldest);
    if (view_end_ < lowest) view_end_ = lowest;
    if (view_end_ >= live_end) view_end_ = 0;
    if (view_end_) {
      uint64_t top = view_end_ - std::min<uint64_t>(view_end_, vr);
      uint64_t first = std::max(top, oldest);
      // Rows of the view above the oldest kept row stay blank.
      s.lines.assign(size_t(first - top) * w, uint16_t(0x0720));
      for (uint64_t line = first; line < view_end_; ++line) {
        if (line < s.hist_total)
          copy_row(d.hist[size_t(line % kHistoryRows)].load(kRelaxed), s.lines);
        else
          s.lines.insert(s.lines.end(), s.cells.begin() + long((line - s.hist_total) * w),
                         s.cells.begin() + long((line - s.hist_total + 1) * w));
      }
    }
  }
  if (view_end_)
    paint_view(s);
  else
    paint_live(s);
  if (s.bell) beep();
  refresh();
  if (!mouse_sent_) {
    write_all(kMouseOn, sizeof kMouseOn - 1);
    mouse_sent_ = true;
  }
  if (!view_end_ && !(s.shape & 0x2000)) set_cursor_style(s.shape);
  painted_seq_ = s.seq;
  last_paint_ = now_ms();
  full_ = false;
}

void FrontEnd::run() {
  for (const auto& k : g_term_keys) dec_.add_sequence(k.first, k.second);
  sigset_t all;
  sigfillset(&all);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, sig);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  bool input_open = true;
  for (;;) {
    if (g_stop.load()) break;
    int timeout = kFrameMs;
    if (!pend_.empty()) timeout = kEscWaitMs;
    struct pollfd fds[2] = {{input_open ? 0 : -1, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
    int r = poll(fds, 2, timeout);
    if (g_stop.load()) break;
    if (r > 0 && (fds[1].revents & POLLIN)) {
      char buf[64];
      while (::read(g_wake[0], buf, sizeof buf) > 0) {
      }
    }
    long long t = now_ms();
    if (r > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      uint8_t buf[4096];
      ssize_t n = ::read(0, buf, sizeof buf);
      if (n > 0) {
        last_input_ = t;
        for (ssize_t i = 0; i < n && g_cooked_ahead > 0; ++i, --g_cooked_ahead)
          if (buf[i] == '\n') buf[i] = '\r';
        take_input(buf, size_t(n), true);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        input_open = false;  // the terminal hung up
        take_input(nullptr, 0, false);
        {
          std::lock_guard<std::mutex> lk(g_kmu);
          g_input_gone = true;
        }
        g_kcv.notify_one();
      }
    } else if (!pend_.empty() && t - last_input_ >= kEscWaitMs) {
      take_input(nullptr, 0, false);  // no more came: a lone Esc, a broken sequence
    }
    if (g_resumed) {
      g_resumed = 0;
      style_sent_ = -1;
    }
    if (g_winch) {
      g_winch = 0;
      struct winsize ws;
      if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
      clearok(curscr, TRUE);
      full_ = true;
    }
    uint64_t seq = g_disp.seq.load(std::memory_order_acquire);
    if (g_disp.bell.load(kRelaxed)) full_ = true;
    bool now = g_paint_now.exchange(false);
    if ((seq != painted_seq_ || full_) && (now || full_ || t - last_paint_ >= kFrameMs)) paint();
  }
  if (cd_ != (iconv_t)-1) iconv_close(cd_);
}

void start_front_end() {
  g_stop = false;
  g_thread = std::thread([] {
    FrontEnd fe;
    fe.run();
  });
}

// Stops the thread and takes back what it set beyond curses: the mouse
// reports and the cursor shape.
void stop_front_end() {
  g_stop = true;
  wake();
  if (g_thread.joinable()) g_thread.join();
  write_all(kMouseOff, sizeof kMouseOff - 1);
  if (g_decscusr) write_all(kCursorReset, sizeof kCursorReset - 1);
}

}  // namespace

// ===========================================================================
// Interface of the host layer.

bool terminal_active() { return g_active; }

int terminal_get_key(int timeout_ms) {
  std::unique_lock<std::mutex> lk(g_kmu);
  if (g_kq.empty() && timeout_ms != 0) {
    g_paint_now = true;  // what the program wrote is shown before the wait
    wake();
    auto ready = [] { return !g_kq.empty() || g_input_gone || g_sigint_pending; };
    if (timeout_ms < 0)
      g_kcv.wait(lk, ready);
    else
      g_kcv.wait_for(lk, std::chrono::milliseconds(timeout_ms), ready);
  }
  if (!g_kq.empty()) {
    int k = g_kq.front();
    g_kq.pop_front();
    return k;
  }
  return g_input_gone ? kTerminalGone : -1;
}

void terminal_flush_keys() {
  std::lock_guard<std::mutex> lk(g_kmu);
  g_kq.clear();
}

void start() {
  const Options& o = options();
  install_signal_handlers();
  g_keep = o.interactive || o.window || !o.dump_graphics.empty();
  if (g_keep) g_disp.setup(o.rows, o.columns);
  if (o.window && !window_start()) std::exit(2);
  if (!o.interactive) return;

  setlocale(LC_ALL, "");
  const char* cs = nl_langinfo(CODESET);
  g_utf8 = cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
  if (!g_utf8)
    std::fprintf(stderr,
                 "telvar: the locale's character set (%s) is not UTF-8: characters outside "
                 "ASCII are shown as '?'\n",
                 cs ? cs : "unknown");

  g_have_tio = tcgetattr(0, &g_saved_tio) == 0;
  // Our own handlers first: curses then installs none of its own.
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_winch;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);

  SCREEN* scr = newterm(nullptr, stdout, stdin);
  if (scr) {
    set_term(scr);
    const char* cup = tigetstr(const_cast<char*>("cup"));
    if (!cup || cup == (const char*)-1) {  // no cursor addressing: no full screen
      endwin();
      delscreen(scr);
      scr = nullptr;
    }
  }
  if (!scr) {
    std::fprintf(stderr, "telvar: the terminal (TERM=%s) cannot show the full screen; line mode\n",
                 std::getenv("TERM") ? std::getenv("TERM") : "");
    if (g_have_tio) tcsetattr(0, TCSANOW, &g_saved_tio);
    line_mode_fallback();
    return;
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Raw in every respect: no flow control, no CR to LF, no literal-next and
  // no signal keys, so that every control key reaches the line editor.
  struct termios tio;
  if (tcgetattr(0, &tio) == 0) {
    tio.c_iflag &= tcflag_t(~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK));
    tio.c_lflag &= tcflag_t(~(ISIG | ICANON | IEXTEN | ECHO | ECHONL));
    tio.c_cflag |= CS8;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &tio);
  }
  int ahead = 0;
  if (ioctl(0, FIONREAD, &ahead) == 0 && ahead > 0) g_cooked_ahead = size_t(ahead);
  def_prog_mode();
  if (has_colors()) {
    start_color();
    g_colours = true;
    g_ncolours = COLORS;
    g_default_colours = use_default_colors() == OK;
  }
  g_decscusr = term_takes_decscusr(std::getenv("TERM"));
  g_term_keys.clear();
  for (const TermKey& k : kTermKeys) {
    const char* v = tigetstr(const_cast<char*>(k.cap));
    if (v && v != (const char*)-1) g_term_keys.emplace_back(v, k.event);
  }

  g_restore_len = 0;
  add_restore(kMouseOff);
  if (g_decscusr) add_restore(kCursorReset);
  add_restore(tigetstr(const_cast<char*>("sgr0")));
  add_restore(tigetstr(const_cast<char*>("cnorm")));
  add_restore(tigetstr(const_cast<char*>("rmkx")));
  add_restore(tigetstr(const_cast<char*>("rmcup")));
  g_resume_len = 0;
  if (const char* s = tigetstr(const_cast<char*>("smcup")); s && s != (const char*)-1) {
    g_resume_len = std::min(std::strlen(s), sizeof g_resume - sizeof kMouseOn);
    std::memcpy(g_resume, s, g_resume_len);
  }
  std::memcpy(g_resume + g_resume_len, kMouseOn, sizeof kMouseOn - 1);
  g_resume_len += sizeof kMouseOn - 1;
  tcgetattr(0, &g_run_tio);
  g_restored = 0;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_tstp;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &sa, nullptr);
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_fatal_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = int(SA_RESETHAND | SA_NODEFER);
  for (int sig : kFatalSignals) sigaction(sig, &sa, nullptr);
  std::set_terminate([] {
    restore_terminal_now();
    std::abort();
  });

  if (pipe(g_wake) == 0) {
    for (int fd : g_wake) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  g_active = true;
  start_front_end();
  std::atexit([] { terminal_stop(); });
}

// A child program gets the terminal as the shell left it: the front end's
// thread stops reading and painting, curses and the raw modes are undone;
// on resume they come back and the whole screen is painted again.
namespace {
struct termios g_raw_tio;
bool g_suspended = false;
}  // namespace

void terminal_suspend() {
  if (!g_active || g_suspended) return;
  stop_front_end();
  tcgetattr(0, &g_raw_tio);
  endwin();
  if (g_have_tio) tcsetattr(0, TCSANOW, &g_saved_tio);
  g_restored = 1;
  g_suspended = true;
}

void terminal_resume() {
  if (!g_suspended) return;
  g_suspended = false;
  tcsetattr(0, TCSANOW, &g_raw_tio);
  reset_prog_mode();
  clearok(curscr, TRUE);
  g_restored = 0;
  start_front_end();
}

void terminal_stop() {
  if (!g_active) return;
  g_active = false;
  stop_front_end();
  endwin();
  if (g_have_tio) tcsetattr(0, TCSANOW, &g_saved_tio);
  g_restored = 1;
}

// Without the front end nothing shows the display: its updates are skipped.
void display_cell(int row, int col, uint8_t ch, uint8_t attr) {
  if (!g_keep) return;
  Display& d = g_disp;
  if (row < 0 || col < 0 || row >= d.rows || col >= d.cols) return;
  d.row(d.screen[size_t(row)].load(kRelaxed))[col].store(uint16_t(attr << 8 | ch), kRelaxed);
  d.changed();
}

void display_scroll_up(int top, int bottom, uint8_t fill) {
  if (!g_keep) return;
  Display& d = g_disp;
  if (top < 0) top = 0;
  if (bottom >= d.rows) bottom = d.rows - 1;
  if (top > bottom) return;
  uint32_t leaving = d.screen[size_t(top)].load(kRelaxed);
  uint64_t total = d.hist_total.load(kRelaxed);
  RowNo& slot = d.hist[size_t(total % kHistoryRows)];
  uint32_t fresh = slot.load(kRelaxed);
  slot.store(leaving, kRelaxed);
  for (int r = top; r < bottom; ++r)
    d.screen[size_t(r)].store(d.screen[size_t(r + 1)].load(kRelaxed), kRelaxed);
  Cell* row = d.row(fresh);
  for (int c = 0; c < d.cols; ++c) row[c].store(uint16_t(fill << 8 | ' '), kRelaxed);
  d.screen[size_t(bottom)].store(fresh, kRelaxed);
  d.hist_total.store(total + 1, std::memory_order_release);
  d.changed();
}

void display_scroll_down(int top, int bottom, uint8_t fill) {
  if (!g_keep) return;
  Display& d = g_disp;
  if (top < 0) top = 0;
  if (bottom >= d.rows) bottom = d.rows - 1;
  if (top > bottom) return;
  uint32_t fresh = d.screen[size_t(bottom)].load(kRelaxed);
  for (int r = bottom; r > top; --r)
    d.screen[size_t(r)].store(d.screen[size_t(r - 1)].load(kRelaxed), kRelaxed);
  Cell* row = d.row(fresh);
  for (int c = 0; c < d.cols; ++c) row[c].store(uint16_t(fill << 8 | ' '), kRelaxed);
  d.screen[size_t(top)].store(fresh, kRelaxed);
  d.changed();
}

void display_cursor(int row, int col) {
  if (!g_keep) return;
  g_disp.cur_row.store(row, kRelaxed);
  g_disp.cur_col.store(col, kRelaxed);
  g_disp.changed();
}

void display_cursor_shape(uint16_t shape) {
  if (!g_keep) return;
  g_disp.shape.store(shape, kRelaxed);
  g_disp.changed();
}

// The terminal front end paints on its own; the window is repainted here.
void display_poll() { window_poll(); }

DisplayView display_view() {
  DisplayView v;
  const Display& d = g_disp;
  if (!g_keep) return v;
  v.rows = d.rows;
  v.cols = d.cols;
  v.cells.resize(size_t(d.rows) * size_t(d.cols));
  for (int r = 0; r < d.rows; ++r) {
    const Cell* row = g_disp.row(d.screen[size_t(r)].load(kRelaxed));
    for (int c = 0; c < d.cols; ++c) v.cells[size_t(r * d.cols + c)] = row[c].load(kRelaxed);
  }
  v.cur_row = d.cur_row.load(kRelaxed);
  v.cur_col = d.cur_col.load(kRelaxed);
  v.shape = d.shape.load(kRelaxed);
  v.seq = d.seq.load(std::memory_order_acquire);
  return v;
}

void display_clear() {
  if (!g_keep) return;
  Display& d = g_disp;
  for (int r = 0; r < d.rows; ++r) {
    Cell* row = d.row(d.screen[size_t(r)].load(kRelaxed));
    for (int c = 0; c < d.cols; ++c) row[c].store(0x0720, kRelaxed);
  }
  d.changed();
}

void bell() {
  if (g_active) {
    g_disp.bell.store(true);
    wake();
  } else if (options().interactive) {
    (void)!::write(1, "\a", 1);
  }
}

}  // namespace tv::host
