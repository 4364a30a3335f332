// The expanded-memory driver: see ems.h.
#include "host/ems.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/machine.h"

namespace tv::host::ems {

namespace {

constexpr uint16_t kNoPage = 0xFFFF;
constexpr int kMaxHandles = 255;

// Status codes of the driver (AH).
enum : uint8_t {
  kOk = 0x00,
  kBadHandle = 0x83,
  kBadFunction = 0x84,
  kNoHandles = 0x85,
  kTooManyTotal = 0x87,
  kTooManyFree = 0x88,
  kZeroPages = 0x89,
  kBadLogical = 0x8A,
  kBadPhysical = 0x8B,
  kBadSubfunction = 0x8F,
};

struct Driver {
  bool present = false;
  uint32_t total = 0;                    // pages in the pool
  std::vector<std::unique_ptr<uint8_t[]>> pool;  // page contents, made on first use
  std::vector<uint8_t> used;             // pool page allocated
  uint32_t free = 0;
  struct Handle {
    bool open = false;
    std::vector<uint32_t> pages;  // pool page of each logical page
  };
  std::vector<Handle> handles = std::vector<Handle>(kMaxHandles + 1);
  // What each physical page shows: a pool page, or kNoPool.
  static constexpr uint32_t kNoPool = 0xFFFFFFFF;
  uint32_t mapped[kPhysicalPages] = {kNoPool, kNoPool, kNoPool, kNoPool};
};
Driver g_drv;

uint8_t* page_data(uint32_t pool_page) {
  auto& p = g_drv.pool[pool_page];
  if (!p) {
    p = std::make_unique<uint8_t[]>(kPageBytes);
    std::memset(p.get(), 0, kPageBytes);
  }
  return p.get();
}

uint32_t frame_lin(int phys) { return linear(kFrameSegment, 0) + uint32_t(phys) * kPageBytes; }

// The frame's contents of a physical page back into the page it shows.
void write_back(int phys) {
  uint32_t pp = g_drv.mapped[phys];
  if (pp == Driver::kNoPool) return;
  std::memcpy(page_data(pp), g_mem + frame_lin(phys), kPageBytes);
}

void map(int phys, uint32_t pool_page) {
  if (g_drv.mapped[phys] == pool_page) return;
  write_back(phys);
  g_drv.mapped[phys] = pool_page;
  if (pool_page == Driver::kNoPool) return;
  // A page shown in another physical page too: its latest contents are
  // those in the frame there.
  for (int i = 0; i < kPhysicalPages; ++i)
    if (i != phys && g_drv.mapped[i] == pool_page) write_back(i);
  std::memcpy(g_mem + frame_lin(phys), page_data(pool_page), kPageBytes);
}

// A pool page stops being shown in the frame (it is freed).
void unmap_pool_page(uint32_t pool_page) {
  for (int i = 0; i < kPhysicalPages; ++i)
    if (g_drv.mapped[i] == pool_page) {
      write_back(i);
      g_drv.mapped[i] = Driver::kNoPool;
    }
}

void free_page(uint32_t pp) {
  unmap_pool_page(pp);
  g_drv.used[pp] = 0;
  g_drv.pool[pp].reset();
  ++g_drv.free;
}

bool take_pages(std::vector<uint32_t>& pages, uint32_t n) {
  if (n > g_drv.free) return false;
  for (uint32_t pp = 0; pp < g_drv.total && n; ++pp) {
    if (g_drv.used[pp]) continue;
    g_drv.used[pp] = 1;
    --g_drv.free;
    pages.push_back(pp);
    --n;
  }
  return true;
}

Driver::Handle* handle(uint16_t h) {
  if (h > kMaxHandles || !g_drv.handles[h].open) return nullptr;
  return &g_drv.handles[h];
}

void set_status(Regs& r, uint8_t s) { r.ax = uint16_t((r.ax & 0x00FF) | (s << 8)); }

// One mapping: logical page (kNoPage unmaps) of handle h into physical page.
uint8_t map_one(Driver::Handle& h, uint16_t logical, uint16_t phys) {
  if (phys >= kPhysicalPages) return kBadPhysical;
  if (logical == kNoPage) {
    map(phys, Driver::kNoPool);
    return kOk;
  }
  if (logical >= h.pages.size()) return kBadLogical;
  map(phys, h.pages[logical]);
  return kOk;
}

uint32_t parse_megabytes() {
  const char* s = std::getenv("TELVAR_EMS");
  if (!s || !*s) return 32;
  char* end = nullptr;
  unsigned long v = std::strtoul(s, &end, 10);
  if (*end || s[0] == '-' || s[0] == '+' || s[0] == ' ') {
    std::fprintf(stderr, "telvar: TELVAR_EMS=%s is not a number of megabytes; 32 MB of EMS used\n", s);
    return 32;
  }
  if (v > kMaxMegabytes) {
    std::fprintf(stderr, "telvar: TELVAR_EMS=%s is above the %u MB the array store can use; %u MB of EMS used\n",
                 s, unsigned(kMaxMegabytes), unsigned(kMaxMegabytes));
    return kMaxMegabytes;
  }
  return uint32_t(v);
}

}  // namespace

void reset() {
  for (auto& h : g_drv.handles) {
    h.open = false;
    h.pages.clear();
  }
  for (auto& m : g_drv.mapped) m = Driver::kNoPool;
  for (auto& p : g_drv.pool) p.reset();
  std::fill(g_drv.used.begin(), g_drv.used.end(), 0);
  g_drv.free = g_drv.total;
}

void install() {
  uint32_t mb = parse_megabytes();
  g_drv = Driver{};
  g_drv.total = mb * (1024 * 1024 / kPageBytes);
  g_drv.pool.resize(g_drv.total);
  g_drv.used.assign(g_drv.total, 0);
  g_drv.free = g_drv.total;
  g_drv.present = mb != 0;
  uint32_t hdr = linear(kDriverSegment, 0);
  mem_fill(hdr, 0, 32);
  if (!g_drv.present) return;
  // Device header: next-driver link, attributes, entry points, name.
  wr16(hdr, 0xFFFF);
  wr16(hdr + 2, 0xFFFF);
  wr16(hdr + 4, 0xC000);
  std::memcpy(g_mem + hdr + 10, "EMMXXXX0", 8);
  wr8(hdr + 0x12, 0xCF);  // the handler's first byte: iret
  wr16(0x67 * 4, 0x0012);
  wr16(0x67 * 4 + 2, kDriverSegment);
}

uint32_t total_pages() { return g_drv.total; }
uint32_t free_pages() { return g_drv.free; }

void int67(Regs& r) {
  if (!g_drv.present) {
    set_status(r, kBadFunction);
    return;
  }
  const uint8_t fn = uint8_t(r.ax >> 8), al = uint8_t(r.ax);
  switch (fn) {
    case 0x40:  // status
      set_status(r, kOk);
      return;
    case 0x41:  // page frame segment
      r.bx = kFrameSegment;
      set_status(r, kOk);
      return;
    case 0x42:  // unallocated and total pages
      r.bx = uint16_t(g_drv.free > 0xFFFF ? 0xFFFF : g_drv.free);
      r.dx = uint16_t(g_drv.total > 0xFFFF ? 0xFFFF : g_drv.total);
      set_status(r, kOk);
      return;
    case 0x43: {  // allocate BX pages
      if (r.bx == 0) return set_status(r, kZeroPages);
      if (r.bx > g_drv.total) return set_status(r, kTooManyTotal);
      if (r.bx > g_drv.free) return set_status(r, kTooManyFree);
      for (uint16_t h = 1; h <= kMaxHandles; ++h) {
        if (g_drv.handles[h].open) continue;
        g_drv.handles[h].open = true;
        g_drv.handles[h].pages.clear();
        take_pages(g_drv.handles[h].pages, r.bx);
        r.dx = h;
        return set_status(r, kOk);
      }
      return set_status(r, kNoHandles);
    }
    case 0x44: {  // map logical page BX of handle DX into physical page AL
      Driver::Handle* h = handle(r.dx);
      if (!h) return set_status(r, kBadHandle);
      return set_status(r, map_one(*h, r.bx, al));
    }
    case 0x45: {  // release handle DX
      Driver::Handle* h = handle(r.dx);
      if (!h) return set_status(r, kBadHandle);
      for (uint32_t pp : h->pages) free_page(pp);
      h->pages.clear();
      h->open = false;
      return set_status(r, kOk);
    }
    case 0x46:  // version 4.0
      r.ax = 0x0040;
      return;
    case 0x4B: {  // open handles
      uint16_t n = 0;
      for (auto& h : g_drv.handles) n = uint16_t(n + h.open);
      r.bx = n;
      return set_status(r, kOk);
    }
    case 0x4C: {  // pages of handle DX
      Driver::Handle* h = handle(r.dx);
      if (!h) return set_status(r, kBadHandle);
      r.bx = uint16_t(h->pages.size());
      return set_status(r, kOk);
    }
    case 0x50: {  // map CX pages from the list at DS:SI (AL 0: physical page numbers, 1: segments)
      if (al > 1) return set_status(r, kBadSubfunction);
      Driver::Handle* h = handle(r.dx);
      if (!h) return set_status(r, kBadHandle);
      for (uint16_t i = 0; i < r.cx; ++i) {
        uint32_t e = linear(r.ds, uint16_t(r.si + 4 * i));
        uint16_t logical = rd16(e), where = rd16(e + 2);
        uint16_t phys = al == 0 ? where : uint16_t((where - kFrameSegment) / (kPageBytes / 16));
        if (al == 1 && (where < kFrameSegment || (where - kFrameSegment) % (kPageBytes / 16)))
          return set_status(r, kBadPhysical);
        uint8_t s = map_one(*h, logical, phys);
        if (s != kOk) return set_status(r, s);
      }
      return set_status(r, kOk);
    }
    case 0x51: {  // reallocate handle DX to BX pages
      Driver::Handle* h = handle(r.dx);
      if (!h) return set_status(r, kBadHandle);
      uint32_t want = r.bx, have = uint32_t(h->pages.size());
      if (want > have) {
        if (want - have > g_drv.free) {
          r.bx = uint16_t(have);
          return set_status(r, want > g_drv.total ? kTooManyTotal : kTooManyFree);
        }
        take_pages(h->pages, want - have);
      } else {
        while (h->pages.size() > want) {
          free_page(h->pages.back());
          h->pages.pop_back();
        }
      }
      r.bx = uint16_t(want);
      return set_status(r, kOk);
    }
    default:
      set_status(r, kBadFunction);
  }
}

}  // namespace tv::host::ems
