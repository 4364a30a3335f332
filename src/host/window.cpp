// The SDL2 window front end (--window): the whole DOS/V screen as the
// hardware shows it (the VGA planes through the palette with the text
// cells drawn over them, or the text screen), scaled to the window, with
// the cursor; the keyboard through the same key decoder as the terminal.
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/internal.h"
#include "host/keydecode.h"
#include "host/picture.h"
#include "host/vga.h"

// Every SDL function the window calls.
#define TV_SDL_FNS(X) X(GetTicks) X(DestroyTexture) X(CreateTexture) X(RenderSetLogicalSize) X(UpdateTexture) X(RenderClear) X(RenderCopy) X(RenderPresent) X(WaitEventTimeout) X(PollEvent) X(Init) X(GetError) X(CreateWindow) X(Quit) X(CreateRenderer) X(SetHint) X(StartTextInput) X(DestroyRenderer) X(DestroyWindow)

namespace tv::host {

namespace {

// libSDL2 and the display libraries behind it are loaded when a window is
// opened, not at every start: linking them costs each run of the interpreter
// several milliseconds of loading. The calls go through this table, filled
// from the library by window_start (the types come from SDL's header).
struct Sdl {
#define TV_SDL_FN(name) decltype(&::SDL_##name) name = nullptr;
  TV_SDL_FNS(TV_SDL_FN)
#undef TV_SDL_FN
} g_sdl;

// Loads libSDL2 into g_sdl once; false (with the reason in why) when the
// library or one of its functions is missing.
bool load_sdl(std::string& why) {
  static void* lib = nullptr;
  if (lib) return true;
  void* h = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* e = dlerror();
    why = e ? e : "libSDL2-2.0.so.0 not found";
    return false;
  }
#define TV_SDL_FN(name)                                                        \
  g_sdl.name = reinterpret_cast<decltype(g_sdl.name)>(dlsym(h, "SDL_" #name)); \
  if (!g_sdl.name) {                                                           \
    why = "SDL_" #name " missing";                                             \
    dlclose(h);                                                                \
    return false;                                                              \
  }
  TV_SDL_FNS(TV_SDL_FN)
#undef TV_SDL_FN
  lib = h;
  return true;
}

struct Window {
  SDL_Window* win = nullptr;
  SDL_Renderer* ren = nullptr;
  SDL_Texture* tex = nullptr;
  int tex_w = 0, tex_h = 0;
  uint32_t last_changes = ~0u;
  uint64_t last_seq = ~uint64_t(0);
  bool last_cursor = false;
  uint32_t last_paint = 0;
  std::deque<int> keys;
  KeyDecoder* decoder = nullptr;
  bool closed = false;
} g_w;

constexpr uint32_t kFrameMs = 16;  // at most about 60 paints a second

void present(bool force) {
  DisplayView d = display_view();
  bool cursor = g_waiting_for_key && (d.shape & 0x2000) == 0;
  const vga::Adapter& a = vga::g_vga;
  if (!force && a.changes == g_w.last_changes && d.seq == g_w.last_seq && cursor == g_w.last_cursor) return;
  uint32_t now = g_sdl.GetTicks();
  if (!force && now - g_w.last_paint < kFrameMs) return;
  g_w.last_paint = now;
  g_w.last_changes = a.changes;
  g_w.last_seq = d.seq;
  g_w.last_cursor = cursor;
  Picture p = compose_screen();
  if (cursor && d.cur_row < d.rows && d.cur_col < d.cols) {
    // The cursor: the rows of its shape (in a 16-row cell) in white.
    int start = (d.shape >> 8) & 0x1F, end = d.shape & 0x1F;
    if (start > 15) start = 15;
    if (end > 15) end = 15;
    for (int r = start; r <= end; ++r)
      for (int c = 0; c < 8; ++c) {
        int x = d.cur_col * 8 + c, y = d.cur_row * 16 + r;
        if (x < p.width && y < p.height) p.rgb[size_t(y * p.width + x)] = 0xFFFFFF;
      }
  }
  if (!g_w.tex || g_w.tex_w != p.width || g_w.tex_h != p.height) {
    if (g_w.tex) g_sdl.DestroyTexture(g_w.tex);
    g_w.tex = g_sdl.CreateTexture(g_w.ren, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, p.width, p.height);
    g_w.tex_w = p.width;
    g_w.tex_h = p.height;
    g_sdl.RenderSetLogicalSize(g_w.ren, p.width, p.height);
  }
  g_sdl.UpdateTexture(g_w.tex, nullptr, p.rgb.data(), p.width * 4);
  g_sdl.RenderClear(g_w.ren);
  g_sdl.RenderCopy(g_w.ren, g_w.tex, nullptr, nullptr);
  g_sdl.RenderPresent(g_w.ren);
}

void feed(const char* bytes, size_t n) {
  std::vector<int> ev;
  g_w.decoder->decode(reinterpret_cast<const uint8_t*>(bytes), n, false, ev);
  for (int e : ev) {
    if (e == 3) break_key();
    g_w.keys.push_back(e);
  }
}

void key_down(const SDL_KeyboardEvent& k) {
  if (k.keysym.sym == SDLK_PRINTSCREEN) {
    g_w.keys.push_back(kScanPrintScreen << 8);
    return;
  }
  std::string b = window_key_bytes(k.keysym.sym, (k.keysym.mod & KMOD_CTRL) != 0);
  if (!b.empty()) feed(b.data(), b.size());
}

// Takes the waiting events; true when the window was closed.
void pump(uint32_t wait_ms) {
  SDL_Event e;
  bool got = wait_ms ? g_sdl.WaitEventTimeout(&e, int(wait_ms)) : g_sdl.PollEvent(&e);
  while (got) {
    switch (e.type) {
      case SDL_QUIT: g_w.closed = true; break;
      case SDL_KEYDOWN: key_down(e.key); break;
      case SDL_TEXTINPUT: feed(e.text.text, std::strlen(e.text.text)); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          present(true);
        break;
      default: break;
    }
    got = g_sdl.PollEvent(&e);
  }
}

}  // namespace

// A key press as the bytes a terminal sends for it (empty for keys that
// type text: those come as text input).
std::string window_key_bytes(int sym, bool ctrl) {
  switch (sym) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return "\r";
    case SDLK_BACKSPACE: return "\x7f";
    case SDLK_TAB: return "\t";
    case SDLK_ESCAPE: return "\x1b";
    case SDLK_UP: return "\x1b[A";
    case SDLK_DOWN: return "\x1b[B";
    case SDLK_RIGHT: return ctrl ? "\x1b[1;5C" : "\x1b[C";
    case SDLK_LEFT: return ctrl ? "\x1b[1;5D" : "\x1b[D";
    case SDLK_HOME: return ctrl ? "\x1b[1;5H" : "\x1b[H";
    case SDLK_END: return "\x1b[F";
    case SDLK_PAGEUP: return "\x1b[5~";
    case SDLK_PAGEDOWN: return "\x1b[6~";
    case SDLK_INSERT: return "\x1b[2~";
    case SDLK_DELETE: return "\x1b[3~";
    case SDLK_F1: return "\x1bOP";
    case SDLK_F2: return "\x1bOQ";
    case SDLK_F3: return "\x1bOR";
    case SDLK_F4: return "\x1bOS";
    case SDLK_F5: return "\x1b[15~";
    case SDLK_F6: return "\x1b[17~";
    case SDLK_F7: return "\x1b[18~";
    case SDLK_F8: return "\x1b[19~";
    case SDLK_F9: return "\x1b[20~";
    case SDLK_F10: return "\x1b[21~";
    default: break;
  }
  if (ctrl && sym >= SDLK_a && sym <= SDLK_z) return std::string(1, char(sym - SDLK_a + 1));
  return "";
}

bool window_start() {
  std::string why;
  if (!load_sdl(why)) {
    std::fprintf(stderr, "telvar: no window (%s)\n", why.c_str());
    return false;
  }
  if (g_sdl.Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "telvar: no window (%s)\n", g_sdl.GetError());
    return false;
  }
  g_w.win = g_sdl.CreateWindow("TELVAR", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480,
                             SDL_WINDOW_RESIZABLE);
  if (!g_w.win) {
    std::fprintf(stderr, "telvar: no window (%s)\n", g_sdl.GetError());
    g_sdl.Quit();
    return false;
  }
  g_w.ren = g_sdl.CreateRenderer(g_w.win, -1, 0);
  if (!g_w.ren) g_w.ren = g_sdl.CreateRenderer(g_w.win, -1, SDL_RENDERER_SOFTWARE);
  g_sdl.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  g_w.decoder = new KeyDecoder(KeyDecoder::kTerminal);
  g_sdl.StartTextInput();
  present(true);
  return true;
}

void window_stop() {
  if (!g_w.win) return;
  if (g_w.tex) g_sdl.DestroyTexture(g_w.tex);
  if (g_w.ren) g_sdl.DestroyRenderer(g_w.ren);
  g_sdl.DestroyWindow(g_w.win);
  g_w = Window{};
  g_sdl.Quit();
}

bool window_active() { return g_w.win != nullptr; }

void window_poll(bool force) {
  if (!g_w.win) return;
  pump(0);
  present(force);
  if (g_w.closed) input_exhausted();
}

int window_get_key(int timeout_ms) {
  uint32_t start = g_sdl.GetTicks();
  for (;;) {
    present(false);
    if (!g_w.keys.empty()) {
      int k = g_w.keys.front();
      g_w.keys.pop_front();
      return k;
    }
    if (g_w.closed) return kTerminalGone;
    uint32_t spent = g_sdl.GetTicks() - start;
    if (timeout_ms >= 0 && spent >= uint32_t(timeout_ms)) return -1;
    pump(kFrameMs);
  }
}

void window_flush_keys() { g_w.keys.clear(); }

}  // namespace tv::host
