// The key decoder: escape sequences of terminals, UTF-8, Enter and Backspace.
#include "core/cp932.h"
#include "host/keydecode.h"

#include <cstring>

#include "host/host.h"

namespace tv::host {

namespace {

constexpr uint8_t kEsc = 0x1B;

// Keys that escape sequences name, before their modifiers are applied.
enum Named : uint8_t {
  kUp, kDown, kRight, kLeft, kHome, kEnd, kIns, kDel, kPgUp, kPgDn,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12, kNamedCount
};

constexpr int ext(int scan) { return scan << 8; }

// What each named key gives without a modifier, with Shift and with Ctrl, as
// the PC keyboard gives them (0: the combination has no key and is dropped).
// Shift-Page Up and Shift-Page Down page the terminal's scrollback; in a
// pipe they are Page Up and Page Down.
struct Forms { int plain, shift, ctrl; };
constexpr Forms kForms[kNamedCount] = {
    {ext(kScanUp), ext(kScanUp), 0},
    {ext(kScanDown), ext(kScanDown), 0},
    {ext(kScanRight), ext(kScanRight), ext(kScanCtrlRight)},
    {ext(kScanLeft), ext(kScanLeft), ext(kScanCtrlLeft)},
    {ext(kScanHome), ext(kScanHome), ext(kScanCtrlHome)},
    {ext(kScanEnd), ext(kScanEnd), ext(kScanCtrlEnd)},
    {ext(kScanIns), ext(kScanIns), 0},
    {ext(kScanDel), ext(kScanDel), 0},
    {ext(kScanPgUp), kEvScrollBack, ext(kScanCtrlPgUp)},
    {ext(kScanPgDn), kEvScrollForward, ext(kScanCtrlPgDn)},
    {ext(kScanF1 + 0), ext(kScanShiftF1 + 0), ext(kScanCtrlF1 + 0)},
    {ext(kScanF1 + 1), ext(kScanShiftF1 + 1), ext(kScanCtrlF1 + 1)},
    {ext(kScanF1 + 2), ext(kScanShiftF1 + 2), ext(kScanCtrlF1 + 2)},
    {ext(kScanF1 + 3), ext(kScanShiftF1 + 3), ext(kScanCtrlF1 + 3)},
    {ext(kScanF1 + 4), ext(kScanShiftF1 + 4), ext(kScanCtrlF1 + 4)},
    {ext(kScanF1 + 5), ext(kScanShiftF1 + 5), ext(kScanCtrlF1 + 5)},
    {ext(kScanF1 + 6), ext(kScanShiftF1 + 6), ext(kScanCtrlF1 + 6)},
    {ext(kScanF1 + 7), ext(kScanShiftF1 + 7), ext(kScanCtrlF1 + 7)},
    {ext(kScanF1 + 8), ext(kScanShiftF1 + 8), ext(kScanCtrlF1 + 8)},
    {ext(kScanF1 + 9), ext(kScanShiftF1 + 9), ext(kScanCtrlF1 + 9)},
    {ext(kScanF11), ext(kScanShiftF11), ext(kScanCtrlF11)},
    {ext(kScanPrintScreen), ext(kScanPrintScreen), 0},
};

// Modifier bits as xterm numbers them (parameter value minus 1).
constexpr int kModShift = 1, kModAlt = 2, kModCtrl = 4, kModMeta = 8;

// CSI n ~ (VT220, xterm, tmux, linux console; rxvt ends with ^ $ @ instead).
struct TildeKey { int code; Named key; };
constexpr TildeKey kTilde[] = {
    {1, kHome},  {2, kIns},   {3, kDel},   {4, kEnd},   {5, kPgUp},  {6, kPgDn},
    {7, kHome},  {8, kEnd},   {11, kF1},   {12, kF2},   {13, kF3},   {14, kF4},
    {15, kF5},   {17, kF6},   {18, kF7},   {19, kF8},   {20, kF9},   {21, kF10},
    {23, kF11},  {24, kF12},
};

// Final letters of CSI and SS3 key sequences (xterm, tmux, VT100).
struct LetterKey { char final; Named key; };
constexpr LetterKey kLetters[] = {
    {'A', kUp}, {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome}, {'F', kEnd},
    {'P', kF1}, {'Q', kF2},   {'R', kF3},    {'S', kF4},
};

// rxvt: CSI a..d are the Shift arrows, SS3 a..d the Ctrl arrows.
constexpr LetterKey kRxvtArrows[] = {{'a', kUp}, {'b', kDown}, {'c', kRight}, {'d', kLeft}};

// SS3 forms of the numeric keypad in application mode.
struct KeypadKey { char final; int event; };
constexpr KeypadKey kKeypad[] = {
    {'M', 13},  {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'},
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'},
    {'w', '7'}, {'x', '8'}, {'y', '9'}, {'X', '='},
};

// The linux console's F1 to F5: CSI [ A .. CSI [ E.
constexpr char kLinuxF[] = {'A', 'B', 'C', 'D', 'E'};

// Longest escape sequence taken as one; a longer one is dropped in pieces.
constexpr size_t kMaxSequence = 64;
// Longest string sequence (OSC, DCS, ...) that is dropped whole.
constexpr size_t kMaxString = 512;

struct Params {
  int v[4] = {0, 0, 0, 0};
  int count = 0;     // parameters seen (an empty first one counts once a ';' follows)
  char priv = 0;     // private marker '<', '=', '>' or '?'
};

}  // namespace

KeyDecoder::KeyDecoder(Mode m) : mode_(m), cd_(iconv_open("CP932", "UTF-8")) {}

KeyDecoder::~KeyDecoder() {
  if (cd_ != (iconv_t)-1) iconv_close(cd_);
}

namespace {

// The event of a named key with an xterm modifier parameter (1: none).
void push_named(Named k, int modparam, KeyDecoder::Mode mode, std::vector<int>& out) {
  int mods = modparam > 1 ? modparam - 1 : 0;
  if (mods & (kModAlt | kModMeta)) return;  // Alt and Meta combinations are no keys here
  const Forms& f = kForms[k];
  int ev = (mods & kModCtrl) ? f.ctrl : (mods & kModShift) ? f.shift : f.plain;
  if (mode == KeyDecoder::kPipe && (ev == kEvScrollBack || ev == kEvScrollForward))
    ev = f.plain;  // a pipe has no scrollback: Page Up and Page Down
  if (ev) out.push_back(ev);
}

// Mouse button codes of the wheel (bits 2 to 4 carry modifiers).
void push_wheel(int button, KeyDecoder::Mode mode, std::vector<int>& out) {
  if (mode != KeyDecoder::kTerminal) return;
  int b = button & ~0x1C;
  if (b == 64) out.push_back(kEvWheelBack);
  if (b == 65) out.push_back(kEvWheelForward);
}

// Parameter bytes of a CSI or SS3 sequence from p[i]: digits, ';', ':'
// (sub-parameters, ignored) and a leading private marker. Returns the index
// of the first byte after them.
size_t parse_params(const uint8_t* p, size_t i, size_t n, Params& ps) {
  bool sub = false;
  bool any = false;
  for (; i < n; ++i) {
    uint8_t c = p[i];
    if (c >= '0' && c <= '9') {
      if (!sub && ps.count < 4) {
        int& v = ps.v[ps.count];
        v = v * 10 + (c - '0');
        if (v > 100000) v = 100000;
      }
      any = true;
    } else if (c == ';') {
      if (ps.count < 4) ++ps.count;
      sub = false;
      any = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '<' && c <= '?') {
      if (i > 0 && ps.priv == 0 && ps.count == 0 && !any) ps.priv = char(c);
    } else {
      break;
    }
  }
  if (any && ps.count < 4) ++ps.count;
  return i;
}

}  // namespace

// p[0] is ESC.
size_t KeyDecoder::escape(const uint8_t* p, size_t n, bool more, std::vector<int>& out) {
  if (n < 2) {
    if (more) return 0;
    out.push_back(27);
    return 1;
  }
  uint8_t intro = p[1];
  if (intro == ']' || intro == 'P' || intro == '_' || intro == '^' || intro == 'X') {
    // A string sequence (a reply or a paste of one): dropped up to its end,
    // BEL or ESC backslash.
    for (size_t i = 2; i < n && i < kMaxString; ++i) {
      if (p[i] == 7) return i + 1;
      if (p[i] == kEsc) {
        if (i + 1 >= n) return more ? 0 : n;
        return p[i + 1] == '\\' ? i + 2 : i;
      }
    }
    if (n < kMaxString) return more ? 0 : n;
    return 2;  // no end in sight: only the introducer is dropped
  }
  if (intro != '[' && intro != 'O') {
    out.push_back(27);  // Esc on its own; what follows is decoded afresh
    return 1;
  }
  size_t i = 2;
  if (intro == '[' && n > 2 && p[2] == '[') {  // linux console F1 to F5
    if (n < 4) return more ? 0 : n;
    for (int k = 0; k < 5; ++k)
      if (p[3] == kLinuxF[k]) {
        push_named(Named(kF1 + k), 1, mode_, out);
        return 4;
      }
    return 3;
  }
  if (intro == '[' && n > 2 && p[2] == 'M') {  // X10 mouse report: three bytes follow
    if (n < 6) return more ? 0 : n;
    push_wheel(p[3] - 32, mode_, out);
    return 6;
  }
  Params ps;
  i = parse_params(p, i, n, ps);
  // Intermediate bytes ('$' ends an rxvt sequence instead).
  while (i < n && p[i] >= 0x20 && p[i] <= 0x2F && p[i] != '$') ++i;
  if (i >= n) {
    if (i >= kMaxSequence) return i;
    return more ? 0 : n;
  }
  uint8_t fin = p[i];
  bool final_ok = (fin >= 0x40 && fin <= 0x7E) || fin == '$';
  if (!final_ok || i >= kMaxSequence) return i;  // broken off: dropped, the byte decoded next
  size_t used = i + 1;
  int p0 = ps.count > 0 ? ps.v[0] : 0;
  int p1 = ps.count > 1 ? ps.v[1] : 1;

  if (intro == 'O') {
    int mod = ps.count > 1 ? p1 : (p0 > 1 ? p0 : 1);
    for (const auto& k : kLetters)
      if (fin == k.final) {
        push_named(k.key, mod, mode_, out);
        return used;
      }
    for (const auto& k : kRxvtArrows)
      if (fin == k.final) {
        push_named(k.key, 1 + kModCtrl, mode_, out);
        return used;
      }
    for (const auto& k : kKeypad)
      if (fin == k.final) {
        out.push_back(k.event);
        return used;
      }
    return used;
  }

  if (ps.priv == '<') {  // SGR mouse report
    if (fin == 'M') push_wheel(p0, mode_, out);
    return used;
  }
  if (ps.priv) return used;
  if (fin == '~' || fin == '^' || fin == '$' || fin == '@') {
    int mod = fin == '^' ? 1 + kModCtrl : fin == '$' ? 1 + kModShift
              : fin == '@' ? 1 + kModCtrl + kModShift : p1;
    if (ps.count == 0) return used;
    for (const auto& k : kTilde)
      if (k.code == p0) {
        push_named(k.key, mod, mode_, out);
        break;
      }
    return used;
  }
  if (fin == 'M' && ps.count >= 3) {  // urxvt mouse report
    push_wheel(p0 - 32, mode_, out);
    return used;
  }
  int mod = ps.count > 1 ? p1 : (p0 > 1 ? p0 : 1);
  for (const auto& k : kLetters)
    if (fin == k.final) {
      push_named(k.key, mod, mode_, out);
      return used;
    }
  for (const auto& k : kRxvtArrows)
    if (fin == k.final) {
      push_named(k.key, 1 + kModShift, mode_, out);
      return used;
    }
  return used;  // not a key: dropped
}

namespace {
void push_replacement(std::vector<int>& out) {
  out.push_back(kReplacement[0]);
  out.push_back(kReplacement[1]);
}
}  // namespace

// One well-formed UTF-8 character in code page 932, or the replacement.
void KeyDecoder::to_cp932(const uint8_t* p, size_t n, std::vector<int>& out) {
  char buf[8];
  char* ip = reinterpret_cast<char*>(const_cast<uint8_t*>(p));
  size_t il = n;
  char* op = buf;
  size_t ol = sizeof buf;
  if (cd_ == (iconv_t)-1 || iconv(cd_, &ip, &il, &op, &ol) == (size_t)-1 || il != 0) {
    if (cd_ != (iconv_t)-1) iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    push_replacement(out);
    return;
  }
  size_t len = size_t(op - buf);
  auto b = [&](size_t k) { return uint8_t(buf[k]); };
  bool ok = (len == 1 && ((b(0) >= 0x20 && b(0) < 0x7F) || (b(0) >= 0xA1 && b(0) <= 0xDF))) ||
            (len == 2 && is_lead_byte(b(0)) && b(1) >= 0x40 && b(1) <= 0xFC && b(1) != 0x7F);
  if (!ok) {
    push_replacement(out);
    return;
  }
  for (size_t k = 0; k < len; ++k) out.push_back(b(k));
}

// p[0] is 0x80 or above.
size_t KeyDecoder::utf8(const uint8_t* p, size_t n, bool more, std::vector<int>& out) {
  uint8_t c = p[0];
  size_t len;
  uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c == 0xE0) {
    len = 3, lo = 0xA0;
  } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
    len = 3;
  } else if (c == 0xED) {
    len = 3, hi = 0x9F;  // no surrogates
  } else if (c == 0xF0) {
    len = 4, lo = 0x90;
  } else if (c >= 0xF1 && c <= 0xF3) {
    len = 4;
  } else if (c == 0xF4) {
    len = 4, hi = 0x8F;
  } else {
    push_replacement(out);  // not the start of a character
    return 1;
  }
  for (size_t i = 1; i < len; ++i) {
    if (i >= n) {
      if (more) return 0;
      push_replacement(out);
      return i;
    }
    uint8_t d = p[i];
    if (d < (i == 1 ? lo : 0x80) || d > (i == 1 ? hi : 0xBF)) {
      push_replacement(out);  // the character broke off: what follows starts afresh
      return i;
    }
  }
  to_cp932(p, len, out);
  return len;
}

size_t KeyDecoder::one(const uint8_t* p, size_t n, bool more, std::vector<int>& out) {
  uint8_t c = p[0];
  if (c == kEsc && !extra_.empty()) {
    std::string_view in(reinterpret_cast<const char*>(p), n);
    bool prefix = false;
    for (const Extra& x : extra_) {
      if (in.substr(0, x.seq.size()) == x.seq) {
        out.push_back(x.event);
        return x.seq.size();
      }
      if (in.size() < x.seq.size() && x.seq.compare(0, in.size(), in) == 0) prefix = true;
    }
    if (prefix && more) return 0;  // the rest of a terminal's own sequence may follow
  }
  if (c == kEsc) return escape(p, n, more, out);
  if (c >= 0x80) return utf8(p, n, more, out);
  if (c == 0) return 1;  // NUL (Ctrl-Space) is no key
  if (mode_ == kPipe) {
    if (c == '\n') {
      out.push_back(13);
      return 1;
    }
    if (c == '\r') {
      if (n < 2 && more) return 0;
      out.push_back(13);
      return n >= 2 && p[1] == '\n' ? 2 : 1;
    }
  } else if (c == 0x7F) {
    out.push_back(8);  // the Backspace key of terminals
    return 1;
  }
  out.push_back(c);  // CR is Enter, LF is Ctrl-J, every other control key itself
  return 1;
}

size_t KeyDecoder::decode(const uint8_t* p, size_t n, bool more, std::vector<int>& out) {
  size_t i = 0;
  while (i < n) {
    size_t k = one(p + i, n - i, more, out);
    if (k == 0) break;
    i += k;
  }
  return i;
}

void KeyDecoder::add_sequence(std::string_view seq, int event) {
  if (seq.size() < 2 || uint8_t(seq[0]) != kEsc) return;
  std::vector<int> now;
  std::vector<Extra> saved;
  saved.swap(extra_);
  decode(reinterpret_cast<const uint8_t*>(seq.data()), seq.size(), false, now);
  extra_.swap(saved);
  if (now.size() == 1 && now[0] == event) return;
  extra_.push_back({std::string(seq), event});
}

std::vector<int> decode_keys(KeyDecoder::Mode m, std::string_view bytes) {
  KeyDecoder d(m);
  std::vector<int> out;
  d.decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false, out);
  return out;
}

}  // namespace tv::host
