/*
 * Serves DOS file and directory calls from host directories, one directory for each mapped drive
 * letter. Calls that take a name go through resolve, which turns the DOS path into a host path and
 * says whether the entry exists; they then make the matching POSIX call and return a DOS error
 * code, kOk meaning success. Lookups and listings both see host entries through dos_view, so they
 * agree on which files exist. The drive table, current drive and handle table are shared by the
 * whole process. Name and drive calls set them up on first use, while handle calls rely on an
 * earlier open or create having done so.
 */
#include "core/cp932.h"
#include "host/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/host.h"
#include "core/machine.h"

namespace tv::host::dos {

namespace {

// Drive numbers count from 0 for A, so drive 2, current after init, is C.
constexpr int kDrives = 26;
constexpr int kMaxHandles = 20;  // handles 0..4 are the standard devices

// A drive counts as present only while root is non-empty. An empty cwd means the drive's own root
// directory.
struct Drive {
  std::string root;                 // host directory with a trailing '/', empty when unmapped
  std::vector<std::string> cwd;     // current directory as DOS components (upper case)
};
Drive g_drives[kDrives];
uint8_t g_current = 2;
// Host descriptor for each DOS handle, -1 when free. Slots 0 to 4 stay unused because new_handle
// starts at 5.
int g_fds[kMaxHandles];
bool g_initialized = false;

void ensure_init() {
  if (!g_initialized) init();
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Upper-cases ASCII letters only. In the pair 0x83 0x61 the second byte looks like 'a' but must
// stay, or it would become another character.
std::string upper_ascii(std::string_view s) {
  std::string r(s);
  for (size_t i = 0; i < r.size(); ++i) {
    if (is_lead_byte(uint8_t(r[i]))) {
      ++i;  // the trail byte of a double-byte character is not a letter
      continue;
    }
    r[i] = upper(r[i]);
  }
  return r;
}

// Characters DOS does not allow in a name.
bool bad_name_char(uint8_t c) {
  return c < 0x21 || std::strchr("\"*+,/:;<=>?[\\]|", c) != nullptr;
}

// Cuts a DOS name component to 8.3 form; false when it has no such form.
bool to_83(std::string_view comp, std::string& out) {
  if (comp.empty() || comp == "." || comp == "..") return false;
  size_t dot = comp.find('.');
  std::string_view base = comp.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : comp.substr(dot + 1);
  // ".TXT" has no base and "A.B.C" has a second dot, so both are refused. The plain byte search
  // for dots works because code page 932 trail bytes start at 0x40, above the dot.
  if (base.empty() || ext.find('.') != std::string_view::npos) return false;
  auto cut = [](std::string_view s, size_t n) {
    if (s.size() <= n) return std::string(s);
    size_t i = 0;
    // Stops before a double-byte character that would straddle the limit: after seven single bytes
    // with n = 8, a pair would end at 9, so only seven bytes are kept.
    while (i < n) {
      size_t step = is_lead_byte(uint8_t(s[i])) ? 2 : 1;
      if (i + step > n) break;
      i += step;
    }
    return std::string(s.substr(0, i));
  };
  // The whole component is checked before it is cut, so a forbidden character past the eighth
  // place refuses the name instead of vanishing in the cut.
  for (char c : base)
    if (bad_name_char(uint8_t(c)) && uint8_t(c) < 0x80) return false;
  for (char c : ext)
    if (bad_name_char(uint8_t(c)) && uint8_t(c) < 0x80) return false;
  // "LONGFILENAME.TEXT" becomes "LONGFILE.TEX", and "A." becomes "A", since an empty extension
  // drops its dot.
  out = cut(base, 8);
  std::string e = cut(ext, 3);
  if (!e.empty()) out += "." + e;
  return true;
}

// The DOS view of a host directory entry: its 8.3 name in code page 932,
// upper case; false when it has none.
bool dos_view(const char* host_name, std::string& dos_upper) {
  // Hides host dot files along with "." and ".."; search adds its own dot entries.
  if (host_name[0] == '.') return false;
  std::string sj = utf8_to_cp932(host_name);
  std::string n;
  // A name that cutting would change stays hidden. Otherwise two long names could show up as the
  // same 8.3 name, and a lookup could reach the wrong file.
  if (!to_83(sj, n) || n != sj) return false;  // only names already in 8.3 form are visible
  dos_upper = upper_ascii(n);
  return true;
}

// Finds the host entry of directory dir whose DOS view equals want_upper.
bool find_entry(const std::string& dir, const std::string& want_upper, std::string& host_name) {
  // Scans the directory instead of opening the name directly, because the host may tell case
  // apart: README.TXT must find "readme.txt". If several entries share one DOS view, the first
  // that readdir returns wins.
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  bool found = false;
  while (struct dirent* e = readdir(d)) {
    std::string v;
    if (dos_view(e->d_name, v) && v == want_upper) {
      host_name = e->d_name;
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

bool is_dir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The DOS read-only attribute is the absence of every write permission bit;
// DOS refuses to write or delete such a file, whoever runs the interpreter.
bool read_only(const std::string& p) {
  // Tests the mode bits, not whether this process may write, as a privileged user could write
  // regardless. Directories give false.
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & 0222);
}

// True when the host path p, with every symbolic link followed, lies inside
// the drive directory root (itself resolved). A path that does not resolve
// (a dangling link) is outside: creating through it would follow the link.
bool inside(const std::string& root, const std::string& p) {
  char rr[PATH_MAX], rp[PATH_MAX];
  if (!::realpath(root.c_str(), rr) || !::realpath(p.c_str(), rp)) return false;
  size_t n = std::strlen(rr);
  if (std::strncmp(rr, rp, n) != 0) return false;
  // A shared prefix is not enough: with root /a/b, the path /a/bc matches four characters but
  // continues with 'c', so it is outside. The last test covers the root "/", which already ends in
  // the separator.
  return rp[n] == 0 || rp[n] == '/' || (n > 0 && rr[n - 1] == '/');
}

struct Resolved {
  uint8_t drive = 2;
  std::string parent;       // host directory of the last component, trailing '/'
  std::string last;         // DOS last component as typed (8.3 cut), may be empty
  std::string host;         // host path of the existing entry, or the path a new one gets
  bool exists = false;
  // Holds directories only. The last component is kept in last, so a caller that needs the full
  // path appends it.
  std::vector<std::string> comps;  // DOS components of the whole path (upper case)
};

// Maps a DOS name to host paths. The last component need not exist.
int resolve(std::string_view name, Resolved& r, bool allow_empty_last = false) {
  // Splits the text into parts, folds them into comps and last, then walks comps on the host.
  // Errors follow DOS: a missing directory on the way is kPathNotFound, while a bad final name is
  // kFileNotFound.
  ensure_init();
  std::string n(name);
  while (!n.empty() && (n.back() == ' ' || n.back() == 0)) n.pop_back();
  r.drive = g_current;
  size_t pos = 0;
  if (n.size() >= 2 && n[1] == ':') {
    char l = upper(n[0]);
    if (l < 'A' || l > 'Z') return kInvalidDrive;
    r.drive = uint8_t(l - 'A');
    pos = 2;
  }
  Drive& d = g_drives[r.drive];
  if (d.root.empty()) return kPathNotFound;
  std::vector<std::string> comps;
  std::string rest = n.substr(pos);
  // Without a leading slash the path starts from the named drive's own current directory, even if
  // that drive is not the current one.
  if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    rest.erase(0, 1);
  } else {
    comps = d.cwd;
  }
  // Split on either slash; a trail byte of a double-byte character may be a
  // backslash and does not split.
  std::vector<std::string> parts;
  std::string cur;
  for (size_t i = 0; i < rest.size(); ++i) {
    uint8_t c = uint8_t(rest[i]);
    if (is_lead_byte(c) && i + 1 < rest.size()) {
      cur += rest[i];
      cur += rest[++i];
      continue;
    }
    if (c == '\\' || c == '/') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += char(c);
    }
  }
  // Pushed even when empty, which is how a trailing slash is recognised: "\A\" gives "A" and "",
  // so A goes to comps and last stays empty.
  parts.push_back(cur);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    bool last = i + 1 == parts.size();
    if (p.empty()) {
      if (last) break;
      continue;
    }
    // A final "." or ".." also leaves last empty, so such a path names a directory and is accepted
    // only with allow_empty_last.
    if (p == ".") continue;
    if (p == "..") {
      if (!comps.empty()) comps.pop_back();  // ".." stops at the drive's root
      continue;
    }
    std::string c83;
    if (!to_83(p, c83)) return last ? kFileNotFound : kPathNotFound;
    if (last) {
      // Keeps the typed case, which a newly created file will use; lookups upper-case it
      // themselves.
      r.last = c83;
    } else {
      comps.push_back(upper_ascii(c83));
    }
  }
  // Walk the directories.
  std::string dir = d.root;
  for (const std::string& c : comps) {
    std::string hn;
    // hn receives the host's own spelling, which builds the real path. dir must keep its trailing
    // slash, as names are appended directly.
    if (!find_entry(dir, c, hn) || !is_dir(dir + hn)) return kPathNotFound;
    dir += hn + "/";
  }
  // A directory reached through a symbolic link that points out of the
  // drive is not there.
  if (!comps.empty() && !inside(d.root, dir)) return kPathNotFound;
  r.parent = dir;
  r.comps = comps;
  // The path names a directory already walked, so it exists and host equals parent.
  if (r.last.empty()) {
    if (!allow_empty_last) return kFileNotFound;
    r.host = dir;
    r.exists = true;
    return kOk;
  }
  std::string hn;
  if (find_entry(dir, upper_ascii(r.last), hn)) {
    r.host = dir + hn;
    r.exists = true;
    // An entry that leads out of the drive (or nowhere) is refused.
    struct stat st;
    // lstat looks at the link itself, where stat would follow it. Links that stay within the drive
    // are allowed.
    if (::lstat(r.host.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && !inside(d.root, r.host)) return kAccessDenied;
  } else {
    // A new entry: the name as typed, its extension in lower case.
    std::string nm = r.last;
    // "README.TXT" is created as "README.txt"; the base keeps its typed case.
    size_t dot = nm.find('.');
    if (dot != std::string::npos)
      for (size_t i = dot + 1; i < nm.size(); ++i) nm[i] = lower(nm[i]);
    r.host = dir + cp932_to_utf8(nm);
    r.exists = false;
  }
  return kOk;
}

// Must be given errno straight after the failing call, before another call can change it. Errors
// without a closer DOS code become kAccessDenied.
int from_errno(int e) {
  switch (e) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ENOTEMPTY: case EBUSY: return kAccessDenied;
    case EEXIST: return kFileExists;
    case EMFILE: case ENFILE: return kTooManyOpen;
    case EXDEV: return kNotSameDevice;
    default: return kAccessDenied;
  }
}

// Takes ownership of fd: it is stored in the lowest free slot or, when all 15 slots are in use,
// closed so that it does not leak.
int new_handle(int fd, uint16_t& handle) {
  for (int h = 5; h < kMaxHandles; ++h)
    if (g_fds[h] < 0) {
      g_fds[h] = fd;
      handle = uint16_t(h);
      return kOk;
    }
  ::close(fd);
  return kTooManyOpen;
}

int fd_of(uint16_t handle) {
  // The standard device handles give -1, so the calls here answer kBadHandle for them.
  if (handle < 5 || handle >= kMaxHandles) return -1;
  return g_fds[handle];
}

void dos_time(time_t t, uint16_t& time, uint16_t& date) {
  struct tm lt;
  localtime_r(&t, &lt);
  // Hours take the top 5 bits, minutes 6, and seconds are halved into 5. 13:45:30 packs as 13 <<
  // 11 | 45 << 5 | 15 = 0x6DAF.
  time = uint16_t(lt.tm_hour << 11 | lt.tm_min << 5 | lt.tm_sec / 2);
  int y = lt.tm_year + 1900 - 1980;
  if (y < 0) y = 0;
  // The year counts from 1980, so 2024-03-05 packs as 44 << 9 | 3 << 5 | 5 = 0x5865. Earlier years
  // are stored as 1980.
  date = uint16_t(y << 9 | (lt.tm_mon + 1) << 5 | lt.tm_mday);
}

// An 8.3 name or pattern as 11 characters, '*' expanded to '?'.
std::string to_11(std::string_view s) {
  std::string out(11, ' ');
  size_t dot = s.find('.');
  std::string_view base = s.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
  auto fill = [&](std::string_view part, size_t at, size_t n) {
    size_t j = 0;
    for (size_t i = 0; i < part.size() && j < n; ++i) {
      if (part[i] == '*') {
        while (j < n) out[at + j++] = '?';
        return;
      }
      out[at + j++] = upper(part[i]);
    }
  };
  fill(base, 0, 8);
  fill(ext, 8, 3);
  return out;
}

// '?' also matches padding, so "A?.TXT" finds A.TXT. Both strings must come in the 11-character
// form.
bool match_11(const std::string& pat, const std::string& name) {
  for (size_t i = 0; i < 11; ++i)
    if (pat[i] != '?' && pat[i] != name[i]) return false;
  return true;
}

// Rebuilds the whole list on each call and goes on from f.index, so no directory stays open
// between calls. The index keeps its meaning only while the directory's contents stay the same.
int search(FindData& f) {
  DIR* d = opendir(f.host_dir.c_str());
  if (!d) return kPathNotFound;
  std::vector<std::pair<std::string, std::string>> entries;  // dos name, host name
  // A drive's root has no "." and ".." entries, as in DOS.
  if (!f.root) {
    entries.push_back({".", "."});
    entries.push_back({"..", ".."});
  }
  std::vector<std::pair<std::string, std::string>> files;
  while (struct dirent* e = readdir(d)) {
    std::string v;
    if (dos_view(e->d_name, v)) files.push_back({v, e->d_name});
  }
  closedir(d);
  // readdir gives no fixed order. Sorting makes the list come out the same on every call, which
  // f.index depends on.
  std::sort(files.begin(), files.end());
  entries.insert(entries.end(), files.begin(), files.end());
  for (; f.index < long(entries.size()); ++f.index) {
    const auto& [dn, hn] = entries[size_t(f.index)];
    std::string n11 = dn == "." ? std::string(".          ") : dn == ".." ? std::string("..         ") : to_11(dn);
    if (dn[0] != '.' && !match_11(f.pattern11, n11)) continue;
    // The dot entries appear only for a pattern that matches everything, such as "*.*".
    if (dn[0] == '.' && f.pattern11 != std::string(11, '?')) continue;
    struct stat st;
    std::string hp = f.host_dir + hn;
    // stat follows links, so a dangling link is skipped here; devices, sockets and the like are
    // skipped just below.
    if (::stat(hp.c_str(), &st) != 0) continue;
    uint8_t attr = 0;
    if (S_ISDIR(st.st_mode)) attr |= kAttrDirectory;
    else if (!S_ISREG(st.st_mode)) continue;
    if (!(st.st_mode & 0222)) attr |= kAttrReadOnly;
    // Directories are listed only when the caller asks for them, while plain files are listed
    // whatever the mask.
    if ((attr & kAttrDirectory) && !(f.attr_mask & kAttrDirectory)) continue;
    f.attr = attr;
    // DOS sizes have 32 bits, so a larger file is reported as 0xFFFFFFFF bytes.
    f.size = S_ISDIR(st.st_mode) ? 0 : uint32_t(std::min<long long>(st.st_size, 0xFFFFFFFFll));
    dos_time(st.st_mtime, f.time, f.date);
    f.name = dn;
    // Steps past the hit before returning; otherwise find_next would report the same entry again.
    ++f.index;
    return kOk;
  }
  return kNoMoreFiles;
}

}  // namespace

void init() {
  // Past the file-size limit a write fails with EFBIG (a short write)
  // instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  // Comes before the tables are cleared, so that files open from an earlier init are closed. On
  // the first call it does nothing: the zeroed table would otherwise name host descriptor 0.
  close_all();
  for (auto& d : g_drives) d = Drive{};
  for (int& fd : g_fds) fd = -1;
  // start_dir is used as given and must end in '/', because names are appended to it directly.
  g_drives[2].root = options().start_dir.empty() ? "./" : options().start_dir;
  // Entries are separated by semicolons and override the default above: "A=/disk;C=/work" maps A
  // to /disk/ and moves C to /work/. Malformed entries are skipped.
  if (const char* drives = std::getenv("TELVAR_DRIVES")) {
    std::string s = drives;
    size_t p = 0;
    while (p < s.size()) {
      size_t e = s.find(';', p);
      if (e == std::string::npos) e = s.size();
      std::string item = s.substr(p, e - p);
      p = e + 1;
      if (item.size() >= 3 && item[1] == '=') {
        char l = upper(item[0]);
        if (l < 'A' || l > 'Z') continue;
        std::string dir = item.substr(2);
        if (dir.empty()) continue;
        if (dir.back() != '/') dir += '/';
        g_drives[l - 'A'].root = dir;
      }
    }
  }
  g_current = 2;
  g_initialized = true;
}

int open(std::string_view name, int mode, uint16_t& handle) {
  Resolved r;
  if (int e = resolve(name, r)) return e;
  if (!r.exists) return kFileNotFound;
  if (is_dir(r.host)) return kAccessDenied;
  int flags = (mode & 3) == kRead ? O_RDONLY : (mode & 3) == kWrite ? O_WRONLY : O_RDWR;
  // Only the low two bits choose the access. The value 3 is none of the three modes and is refused
  // before the host file is opened.
  if ((mode & 3) > 2) return kInvalidAccess;
  if ((mode & 3) != kRead && read_only(r.host)) return kAccessDenied;
  int fd = ::open(r.host.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return from_errno(errno);
  return new_handle(fd, handle);
}

static int create_impl(std::string_view name, bool must_be_new, uint16_t& handle) {
  Resolved r;
  if (int e = resolve(name, r)) return e;
  if (r.exists && must_be_new) return kFileExists;
  if (r.exists && (is_dir(r.host) || read_only(r.host))) return kAccessDenied;
  // O_EXCL makes the host repeat the check for a new file: if another process creates it after
  // resolve looked, the open fails with EEXIST, which becomes kFileExists. Without must_be_new an
  // existing file is emptied.
  int fd = ::open(r.host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | (must_be_new ? O_EXCL : 0), 0644);
  if (fd < 0) return from_errno(errno);
  return new_handle(fd, handle);
}

int create(std::string_view name, uint8_t, uint16_t& handle) { return create_impl(name, false, handle); }
int create_new(std::string_view name, uint8_t, uint16_t& handle) { return create_impl(name, true, handle); }

int close(uint16_t handle) {
  int fd = fd_of(handle);
  if (fd < 0) return kBadHandle;
  // The slot is freed even if the host close fails, so the handle cannot later close a descriptor
  // number that has been reused.
  g_fds[handle] = -1;
  return ::close(fd) == 0 ? kOk : kAccessDenied;
}

int read_bytes(uint16_t handle, void* buf, uint32_t n, uint32_t& done) {
  done = 0;
  int fd = fd_of(handle);
  if (fd < 0) return kBadHandle;
  // The host may return less than asked, so reading goes on until n bytes or the end of the file.
  // With kOk, done below n therefore means the end was reached.
  while (done < n) {
    ssize_t k = ::read(fd, static_cast<char*>(buf) + done, n - done);
    if (k < 0) {
      if (errno == EINTR) continue;
      return kAccessDenied;
    }
    if (k == 0) break;
    done += uint32_t(k);
  }
  return kOk;
}

int write_bytes(uint16_t handle, const void* buf, uint32_t n, uint32_t& done) {
  done = 0;
  int fd = fd_of(handle);
  if (fd < 0) return kBadHandle;
  // In DOS a write of zero bytes sets the file's length to the current position: at position 100
  // the file becomes 100 bytes long, whether it was longer or shorter.
  if (n == 0) {
    off_t here = lseek(fd, 0, SEEK_CUR);
    if (here < 0 || ftruncate(fd, here) != 0) return kAccessDenied;
    return kOk;
  }
  while (done < n) {
    ssize_t k = ::write(fd, static_cast<const char*>(buf) + done, n - done);
    if (k < 0) {
      if (errno == EINTR) continue;
      // A full disk or the file-size limit: a short write, the caller sees the count.
      if (errno == ENOSPC || errno == EFBIG) return kOk;
      return kAccessDenied;
    }
    done += uint32_t(k);
  }
  return kOk;
}

int read(uint16_t handle, uint32_t lin, uint32_t n, uint32_t& done) {
  lin &= kMemMask;
  // A block that fits in simulated memory is read straight into it. One that runs past the end
  // goes through a buffer and wr8, and only the bytes actually read are stored.
  if (lin + n <= kMemBytes) return read_bytes(handle, g_mem + lin, n, done);
  std::vector<uint8_t> tmp(n);
  int e = read_bytes(handle, tmp.data(), n, done);
  for (uint32_t i = 0; i < done; ++i) wr8(lin + i, tmp[i]);
  return e;
}

int write(uint16_t handle, uint32_t lin, uint32_t n, uint32_t& done) {
  lin &= kMemMask;
  if (lin + n <= kMemBytes) return write_bytes(handle, g_mem + lin, n, done);
  std::vector<uint8_t> tmp(n);
  for (uint32_t i = 0; i < n; ++i) tmp[i] = rd8(lin + i);
  return write_bytes(handle, tmp.data(), n, done);
}

int seek(uint16_t handle, int whence, int32_t offset, uint32_t& position) {
  int fd = fd_of(handle);
  if (fd < 0) return kBadHandle;
  // Moving past the end is allowed. A position before the start makes lseek fail, and position is
  // then left unchanged.
  int w = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
  off_t p = lseek(fd, offset, w);
  if (p < 0) return kAccessDenied;
  position = uint32_t(p);
  return kOk;
}

int remove(std::string_view name) {
  Resolved r;
  if (int e = resolve(name, r)) return e;
  if (!r.exists) return kFileNotFound;
  // The read-only test is needed because the host's unlink goes by the directory's permissions,
  // not the file's.
  if (is_dir(r.host) || read_only(r.host)) return kAccessDenied;
  return ::unlink(r.host.c_str()) == 0 ? kOk : from_errno(errno);
}

int rename(std::string_view from, std::string_view to) {
  Resolved a, b;
  if (int e = resolve(from, a)) return e;
  if (!a.exists) return kFileNotFound;
  if (int e = resolve(to, b)) return e;
  if (a.drive != b.drive) return kNotSameDevice;
  // An existing target is refused unless it is the source itself. Renaming A.TXT to a.txt finds
  // the same host entry, so it succeeds and changes nothing.
  if (b.exists && b.host != a.host) return kAccessDenied;
  return ::rename(a.host.c_str(), b.host.c_str()) == 0 ? kOk : from_errno(errno);
}

int rename_replace(std::string_view from, std::string_view to) {
  Resolved a, b;
  if (int e = resolve(from, a)) return e;
  if (!a.exists) return kFileNotFound;
  if (int e = resolve(to, b)) return e;
  if (a.drive != b.drive) return kNotSameDevice;
  if (b.exists && (is_dir(b.host) || read_only(b.host))) return kAccessDenied;
  // The host's rename replaces an existing target in one step, so the name does not go missing in
  // between.
  return ::rename(a.host.c_str(), b.host.c_str()) == 0 ? kOk : from_errno(errno);
}

int get_attributes(std::string_view name, uint8_t& attr) {
  Resolved r;
  if (int e = resolve(name, r)) return e;
  if (!r.exists) return kFileNotFound;
  attr = 0;
  if (is_dir(r.host)) attr |= kAttrDirectory;
  if (read_only(r.host)) attr |= kAttrReadOnly;
  return kOk;
}

int set_attributes(std::string_view name, uint8_t attr) {
  Resolved r;
  if (int e = resolve(name, r)) return e;
  if (!r.exists) return kFileNotFound;
  struct stat st;
  if (::stat(r.host.c_str(), &st) != 0) return from_errno(errno);
  mode_t m = st.st_mode & 07777;
  // Setting read-only clears all write bits; clearing it gives write permission back to the owner
  // alone. Mode 0666 thus becomes 0444 and then 0644.
  m = (attr & kAttrReadOnly) ? (m & ~mode_t(0222)) : (m | 0200);
  return ::chmod(r.host.c_str(), m) == 0 ? kOk : from_errno(errno);
}

int make_directory(std::string_view name) {
  Resolved r;
  if (int e = resolve(name, r)) return e;
  if (r.exists) return kAccessDenied;
  return ::mkdir(r.host.c_str(), 0755) == 0 ? kOk : from_errno(errno);
}

int remove_directory(std::string_view name) {
  Resolved r;
  if (int e = resolve(name, r)) return e;
  if (!r.exists || !is_dir(r.host)) return kPathNotFound;
  // Rebuilds the full path to compare it with the drive's current directory. A parent of that
  // directory is not empty, so rmdir itself refuses it.
  std::vector<std::string> full = r.comps;
  full.push_back(upper_ascii(r.last));
  if (full == g_drives[r.drive].cwd) return kCurrentDirectory;
  return ::rmdir(r.host.c_str()) == 0 ? kOk : from_errno(errno);
}

int find_first(std::string_view pattern, uint8_t attr_mask, FindData& f) {
  Resolved r;
  std::string pat(pattern);
  if (pat.empty()) return kNoMoreFiles;
  // The last component is a pattern: resolve the directory part only.
  size_t cut = pat.find_last_of("\\/:");
  // The separator stays with the directory part, so resolve sees a directory: "C:\A\*.TXT" splits
  // into "C:\A\" and "*.TXT". "C:*.TXT" leaves "C:", which means that drive's current directory.
  std::string dirpart = cut == std::string::npos ? std::string() : pat.substr(0, cut + 1);
  std::string filepart = cut == std::string::npos ? pat : pat.substr(cut + 1);
  if (filepart.empty()) return kNoMoreFiles;
  if (int e = resolve(dirpart, r, true)) return e == kFileNotFound ? kPathNotFound : e;
  f.host_dir = r.parent;
  f.pattern11 = to_11(filepart);
  f.attr_mask = attr_mask;
  f.index = 0;
  f.root = r.comps.empty();
  return search(f);
}

// All progress is kept in f, so several searches can run side by side and none needs closing.
int find_next(FindData& f) { return search(f); }

uint8_t current_drive() {
  ensure_init();
  return g_current;
}

int set_current_drive(uint8_t drive) {
  ensure_init();
  if (drive >= kDrives || g_drives[drive].root.empty()) return kInvalidDrive;
  g_current = drive;
  return kOk;
}

// Gives the path without drive letter or leading backslash, "A\B" for example; the root gives an
// empty string.
int current_directory(uint8_t drive, std::string& dir) {
  ensure_init();
  if (drive >= kDrives || g_drives[drive].root.empty()) return kInvalidDrive;
  dir.clear();
  for (size_t i = 0; i < g_drives[drive].cwd.size(); ++i) {
    if (i) dir += '\\';
    dir += g_drives[drive].cwd[i];
  }
  return kOk;
}

// Sets the current directory of the drive named in the path without making that drive current. On
// an error the old directory stays.
int change_directory(std::string_view path) {
  Resolved r;
  if (int e = resolve(path, r, true)) return e == kFileNotFound ? kPathNotFound : e;
  std::vector<std::string> comps = r.comps;
  if (!r.last.empty()) {
    if (!r.exists || !is_dir(r.host)) return kPathNotFound;
    comps.push_back(upper_ascii(r.last));
  }
  g_drives[r.drive].cwd = comps;
  return kOk;
}

int free_space(uint8_t drive, uint16_t& spc, uint16_t& bps, uint16_t& free_cl, uint16_t& total_cl) {
  ensure_init();
  if (drive == 0xFF) drive = g_current;
  if (drive >= kDrives || g_drives[drive].root.empty()) return kInvalidDrive;
  struct statvfs sv;
  if (statvfs(g_drives[drive].root.c_str(), &sv) != 0) return kInvalidDrive;
  // The geometry is fixed at 64 * 512 = 32768 bytes per cluster, whatever the host uses. Counts
  // are capped at 65535, so at most 2147450880 bytes are reported, just under 2 GiB.
  spc = 64;
  bps = 512;
  unsigned long long cl = 32768;
  unsigned long long fr = (unsigned long long)sv.f_bavail * sv.f_frsize / cl;
  unsigned long long to = (unsigned long long)sv.f_blocks * sv.f_frsize / cl;
  free_cl = uint16_t(std::min(fr, 65535ull));
  total_cl = uint16_t(std::min(to, 65535ull));
  return kOk;
}

int free_bytes(uint8_t drive, uint64_t& bytes) {
  ensure_init();
  if (drive == 0xFF) drive = g_current;
  if (drive >= kDrives || g_drives[drive].root.empty()) return kInvalidDrive;
  struct statvfs sv;
  if (statvfs(g_drives[drive].root.c_str(), &sv) != 0) return kInvalidDrive;
  // Unlike free_space, this gives the count uncapped in 64 bits.
  bytes = uint64_t(sv.f_bavail) * sv.f_frsize;
  return kOk;
}

int host_directory(uint8_t drive, std::string& path) {
  ensure_init();
  if (drive == 0xFF) drive = g_current;
  if (drive >= kDrives || g_drives[drive].root.empty()) return kInvalidDrive;
  Resolved r;
  // A bare "C:" resolves to the drive's current directory, so the walk also checks that it still
  // exists on the host.
  std::string name = std::string(1, char('A' + drive)) + ":";
  if (int e = resolve(name, r, true)) return e;
  path = r.parent;
  return kOk;
}

int host_path(std::string_view name, std::string& path) {
  Resolved r;
  if (int e = resolve(name, r)) return e;
  // The entry need not exist; for a new name this is the path that create would use.
  path = r.host;
  return kOk;
}

void close_all() {
  // Before init the table holds zeros rather than -1, and closing those would close the host's
  // standard input.
  if (!g_initialized) return;
  for (int h = 5; h < kMaxHandles; ++h)
    if (g_fds[h] >= 0) {
      ::close(g_fds[h]);
      g_fds[h] = -1;
    }
}

}  // namespace tv::host::dos
