// The machine's clock: BIOS tick count, battery clock, DOS date and time.
//
// The clock is the start moment (the host's local time at start-up, or
// TELVAR_CLOCK) plus the time the host's monotonic clock has run since.
// Local times are kept as microseconds since 1970-01-01 00:00 counted as if
// the local time were UTC, so that days and midnights fall where the local
// calendar has them.
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/machine.h"
#include "host/host.h"
#include "host/internal.h"

namespace tv::host {

namespace {

constexpr int64_t kUsPerDay = 86400LL * 1000000;

int64_t monotonic_us() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// TELVAR_CLOCK=YYYY-MM-DDTHH:MM:SS as local microseconds; false when the
// variable is absent or not of that form (the host time is used then).
bool fixed_start(int64_t& local_us) {
  const char* v = std::getenv("TELVAR_CLOCK");
  if (!v) return false;
  // Exactly 19 characters: digits where the pattern has a 9.
  static const char kForm[] = "9999-99-99T99:99:99";
  for (size_t i = 0; i < sizeof kForm; ++i) {
    if (kForm[i] == '9' ? !(v[i] >= '0' && v[i] <= '9') : v[i] != kForm[i]) return false;
  }
  int y, mo, d, h, mi, s;
  if (std::sscanf(v, "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) != 6) return false;
  if (y < 1980 || y > 2099 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 ||
      h < 0 || mi < 0 || s < 0)
    return false;
  struct tm t = {};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  time_t secs = timegm(&t);
  if (t.tm_mday != d) return false;  // a day the month does not have
  local_us = int64_t(secs) * 1000000;
  return true;
}

int64_t host_local_us() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm lt;
  time_t t = ts.tv_sec;
  localtime_r(&t, &lt);
  return int64_t(t + lt.tm_gmtoff) * 1000000 + ts.tv_nsec / 1000;
}

struct Clock {
  int64_t start_local_us;
  int64_t start_mono_us;
  Clock() {
    start_mono_us = monotonic_us();
    if (!fixed_start(start_local_us)) start_local_us = host_local_us();
  }
  int64_t local_us() const { return start_local_us + (monotonic_us() - start_mono_us); }
};

const Clock& clock() {
  static const Clock c;
  return c;
}

DateTime date_time_of(int64_t local_us) {
  int64_t secs = local_us / 1000000;
  time_t t = time_t(secs);
  struct tm g;
  gmtime_r(&t, &g);
  int hundredths = int((local_us % 1000000) / 10000);
  return DateTime{g.tm_year + 1900, g.tm_mon + 1, g.tm_mday, g.tm_hour, g.tm_min,
                  g.tm_sec,        hundredths,    g.tm_wday};
}

}  // namespace

uint32_t bios_ticks(uint32_t* us_in_tick) {
  int64_t us = clock().local_us() % kUsPerDay;
  // A tick is 28125/512 ms = 28125000/512 us.
  int64_t scaled = us * 512;
  uint32_t ticks = uint32_t(scaled / 28125000);
  if (us_in_tick) *us_in_tick = uint32_t((scaled % 28125000) / 512);
  wr16(bios_lin(kBiosTicks), uint16_t(ticks));
  wr16(bios_lin(kBiosTicks + 2), uint16_t(ticks >> 16));
  return ticks;
}

uint32_t wait_next_tick() {
  uint32_t in_tick = 0;
  uint32_t t0 = bios_ticks(&in_tick);
  // Sleep to just past the boundary, then confirm (the sleep may end early).
  uint32_t left = in_tick < 54931 ? 54932 - in_tick : 1;
  for (;;) {
    display_poll();
    struct timespec ts{0, long(left) * 1000};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
    uint32_t t = bios_ticks(&in_tick);
    if (t != t0) return t;
    left = in_tick < 54931 ? 54932 - in_tick : 1;
  }
}

DateTime now() { return date_time_of(clock().local_us()); }
int64_t local_ms() { return clock().local_us() / 1000; }

DateTime battery_clock() {
  DateTime d = now();
  d.hundredths = 0;
  return d;
}

}  // namespace tv::host
