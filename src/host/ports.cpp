// The ROM, the I/O port space and the DOS environment of the host.
#include <time.h>

#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "host/machine.h"

extern char** environ;

namespace tv::host {

// ---------------------------------------------------------------------------
// ROM.

void init_rom() {
  uint8_t* rom = g_mem + kRomStart;
  std::memset(rom, 0xFF, kMemBytes - kRomStart);
  static const char kId[] = "TELVAR86 ROM BIOS";
  std::memcpy(rom, kId, sizeof kId - 1);
  rom[kRomReturnOffset] = 0xF4;
  static const uint8_t kReset[] = {0xEA, 0x5B, 0xE0, 0x00, 0xF0};
  std::memcpy(g_mem + 0xFFFF0, kReset, sizeof kReset);
  std::memcpy(g_mem + 0xFFFF5, "03/05/26", 8);
  g_mem[0xFFFFE] = 0xFC;
}

// ---------------------------------------------------------------------------
// Ports.

namespace {

constexpr uint64_t kTimerHz = 1193182;

uint64_t now_us() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000000 + uint64_t(ts.tv_nsec) / 1000;
}

// One counter of the 8253/8254 timer.
struct Counter {
  uint32_t reload = 65536;
  uint8_t access = 3;         // 1 low byte, 2 high byte, 3 low then high
  bool write_high = false;    // the next write of mode 3 is the high byte
  bool read_high = false;     // the next read of mode 3 is the high byte
  bool latched = false;
  uint16_t latch = 0;
  uint8_t low_written = 0;
  uint64_t start_us = 0;

  uint64_t elapsed() const { return (now_us() - start_us) * kTimerHz / 1000000; }
  uint16_t value() const { return uint16_t(reload - elapsed() % reload); }
  bool out() const { return elapsed() % reload < reload / 2; }  // square wave
  void load(uint32_t v) {
    reload = v == 0 ? 65536 : v;
    start_us = now_us();
  }
};

// Device state of the emulated ports (not part of the interpreter's state:
// a machine restarted has its timer and speaker as the BIOS leaves them).
struct Ports {
  Counter counter[3];
  uint8_t system = 0;       // port 61h as written
  bool refresh = false;     // bit 4 of port 61h: toggles on every read
  uint8_t last_scan = 0;
} g_ports;

uint8_t counter_read(Counter& c) {
  uint16_t v = c.latched ? c.latch : c.value();
  uint8_t b;
  switch (c.access) {
    case 1: b = uint8_t(v); c.latched = false; break;
    case 2: b = uint8_t(v >> 8); c.latched = false; break;
    default:
      if (c.read_high) {
        b = uint8_t(v >> 8);
        c.latched = false;
      } else {
        b = uint8_t(v);
      }
      c.read_high = !c.read_high;
  }
  return b;
}

void counter_write(Counter& c, uint8_t v) {
  switch (c.access) {
    case 1: c.load(v); break;
    case 2: c.load(uint32_t(v) << 8); break;
    default:
      if (c.write_high) {
        c.load(uint32_t(c.low_written) | uint32_t(v) << 8);
      } else {
        c.low_written = v;
      }
      c.write_high = !c.write_high;
  }
}

void mode_write(uint8_t v) {
  int sel = v >> 6;
  if (sel == 3) return;  // read-back command of the 8254: not emulated
  Counter& c = g_ports.counter[sel];
  uint8_t access = (v >> 4) & 3;
  if (access == 0) {  // counter latch
    if (!c.latched) {
      c.latch = c.value();
      c.latched = true;
      c.read_high = false;
    }
    return;
  }
  c.access = access;
  c.write_high = c.read_high = false;
  c.latched = false;
}

}  // namespace

uint8_t port_in(uint16_t port) {
  switch (port) {
    case 0x40:
    case 0x41:
    case 0x42: return counter_read(g_ports.counter[port - 0x40]);
    case 0x61: {
      g_ports.refresh = !g_ports.refresh;
      uint8_t v = uint8_t(g_ports.system & 0x0F);
      if (g_ports.refresh) v |= 0x10;
      if (g_ports.counter[2].out()) v |= 0x20;
      return v;
    }
    case 0x60: {
      int k = bios_key_peek();
      if (k >= 0) g_ports.last_scan = uint8_t(k >> 8);
      return g_ports.last_scan;
    }
    case 0x64: return uint8_t(0x14 | (bios_key_peek() >= 0 ? 1 : 0));
    default: return 0xFF;
  }
}

void port_out(uint16_t port, uint8_t v) {
  switch (port) {
    case 0x40:
    case 0x41:
    case 0x42: counter_write(g_ports.counter[port - 0x40], v); return;
    case 0x43: mode_write(v); return;
    case 0x61: {
      bool was_on = (g_ports.system & 3) == 3;
      g_ports.system = v;
      if ((v & 3) == 3 && !was_on) bell();  // the speaker starts sounding
      return;
    }
    default: return;
  }
}

// ---------------------------------------------------------------------------
// Environment and country.

std::string dos_environment(uint32_t max) {
  std::string block = "COMSPEC=C:\\COMMAND.COM";
  block += '\0';
  for (char** e = environ; e && *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (!eq || eq == *e) continue;
    std::string name(*e, size_t(eq - *e));
    for (char& c : name)
      if (c >= 'a' && c <= 'z') c = char(c - 32);
    if (name == "COMSPEC") continue;
    std::string entry = utf8_to_cp932(name) + "=" + utf8_to_cp932(eq + 1);
    if (entry.find('\0') != std::string::npos) continue;
    if (block.size() + entry.size() + 1 > max) continue;
    block += entry;
    block += '\0';
  }
  return block;
}

uint8_t country_code() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return (v[0] == 'j' && v[1] == 'a') ? 81 : 1;
  }
  return 1;
}

}  // namespace tv::host
