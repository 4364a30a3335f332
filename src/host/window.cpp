// The SDL2 window front end (--window): the whole DOS/V screen as the
// hardware shows it (the VGA planes through the palette with the text
// cells drawn over them, or the text screen), scaled to the window, with
// the cursor; the keyboard through the same key decoder as the terminal.
#include <SDL2/SDL.h>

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

namespace tv::host {

namespace {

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
  uint32_t now = SDL_GetTicks();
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
    if (g_w.tex) SDL_DestroyTexture(g_w.tex);
    g_w.tex = SDL_CreateTexture(g_w.ren, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, p.width, p.height);
    g_w.tex_w = p.width;
    g_w.tex_h = p.height;
    SDL_RenderSetLogicalSize(g_w.ren, p.width, p.height);
  }
  SDL_UpdateTexture(g_w.tex, nullptr, p.rgb.data(), p.width * 4);
  SDL_RenderClear(g_w.ren);
  SDL_RenderCopy(g_w.ren, g_w.tex, nullptr, nullptr);
  SDL_RenderPresent(g_w.ren);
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
  bool got = wait_ms ? SDL_WaitEventTimeout(&e, int(wait_ms)) : SDL_PollEvent(&e);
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
    got = SDL_PollEvent(&e);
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
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "telvar: no window (%s)\n", SDL_GetError());
    return false;
  }
  g_w.win = SDL_CreateWindow("TELVAR", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480,
                             SDL_WINDOW_RESIZABLE);
  if (!g_w.win) {
    std::fprintf(stderr, "telvar: no window (%s)\n", SDL_GetError());
    SDL_Quit();
    return false;
  }
  g_w.ren = SDL_CreateRenderer(g_w.win, -1, 0);
  if (!g_w.ren) g_w.ren = SDL_CreateRenderer(g_w.win, -1, SDL_RENDERER_SOFTWARE);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  g_w.decoder = new KeyDecoder(KeyDecoder::kTerminal);
  SDL_StartTextInput();
  present(true);
  return true;
}

void window_stop() {
  if (!g_w.win) return;
  if (g_w.tex) SDL_DestroyTexture(g_w.tex);
  if (g_w.ren) SDL_DestroyRenderer(g_w.ren);
  SDL_DestroyWindow(g_w.win);
  g_w = Window{};
  SDL_Quit();
}

bool window_active() { return g_w.win != nullptr; }

void window_poll(bool force) {
  if (!g_w.win) return;
  pump(0);
  present(force);
  if (g_w.closed) input_exhausted();
}

int window_get_key(int timeout_ms) {
  uint32_t start = SDL_GetTicks();
  for (;;) {
    present(false);
    if (!g_w.keys.empty()) {
      int k = g_w.keys.front();
      g_w.keys.pop_front();
      return k;
    }
    if (g_w.closed) return kTerminalGone;
    uint32_t spent = SDL_GetTicks() - start;
    if (timeout_ms >= 0 && spent >= uint32_t(timeout_ms)) return -1;
    pump(kFrameMs);
  }
}

void window_flush_keys() { g_w.keys.clear(); }

}  // namespace tv::host
