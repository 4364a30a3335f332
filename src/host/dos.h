// DOS file services over host directories.
//
// DOS names (code page 932: "A:\DIR\NAME.EXT", forward slashes accepted too)
// are mapped onto host files. Each drive letter is a host directory: C: is the
// directory the interpreter was started in, and TELVAR_DRIVES
// ("A=/some/dir;D=/other") maps further letters. A name never reaches a host
// file outside its drive's directory: ".." stops at the drive's root. Each
// name component is cut to the DOS 8.3 form; lookups of existing files ignore
// ASCII letter case, as on DOS; a new file gets the name as typed with its
// extension in lower case; directory searches report names in upper case.
// Symbolic links are followed only while they stay inside the drive's
// directory; one that leads out (or nowhere) is treated as absent (a
// directory) or refused (a file).
// Host entries whose names have no 8.3 form are invisible.
//
// Every call returns 0 or a DOS error code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv::host::dos {

enum Error : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpen = 4,
  kAccessDenied = 5,
  kBadHandle = 6,
  kInvalidAccess = 12,
  kInvalidDrive = 15,
  kCurrentDirectory = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kFileExists = 80,
};

// File attributes.
inline constexpr uint8_t kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrSystem = 0x04,
                         kAttrVolume = 0x08, kAttrDirectory = 0x10, kAttrArchive = 0x20;

// Sets up the drive table (called once at start-up; tests may call it again).
void init();

// Open modes (low bits of the DOS access byte).
inline constexpr int kRead = 0, kWrite = 1, kReadWrite = 2;

int open(std::string_view name, int mode, uint16_t& handle);
int create(std::string_view name, uint8_t attr, uint16_t& handle);  // truncates an existing file
// Creates only when the file does not exist yet (kFileExists otherwise).
int create_new(std::string_view name, uint8_t attr, uint16_t& handle);
int close(uint16_t handle);
// Reads or writes n bytes at a linear address of simulated memory (wrapping
// at 1 MiB); done is the count transferred. A write of 0 bytes truncates the
// file at the current position, as on DOS.
int read(uint16_t handle, uint32_t lin, uint32_t n, uint32_t& done);
int write(uint16_t handle, uint32_t lin, uint32_t n, uint32_t& done);
// Host-memory variants for the interpreter's own buffers.
int read_bytes(uint16_t handle, void* buf, uint32_t n, uint32_t& done);
int write_bytes(uint16_t handle, const void* buf, uint32_t n, uint32_t& done);
// whence: 0 from the start, 1 from the current position, 2 from the end.
int seek(uint16_t handle, int whence, int32_t offset, uint32_t& position);

int remove(std::string_view name);
int rename(std::string_view from, std::string_view to);
// Renames over an existing file in one step (a finished file taking the
// place of the one it replaces).
int rename_replace(std::string_view from, std::string_view to);
int get_attributes(std::string_view name, uint8_t& attr);
int set_attributes(std::string_view name, uint8_t attr);
int make_directory(std::string_view name);
int remove_directory(std::string_view name);

// Directory search (find first / find next). The search state is kept in
// the struct, as DOS keeps it in the transfer area.
struct FindData {
  uint8_t attr = 0;
  uint16_t time = 0, date = 0;  // DOS packed forms
  uint32_t size = 0;
  std::string name;  // upper case, code page 932, "NAME.EXT"
  // search state
  std::string host_dir;
  std::string pattern11;  // the pattern as 11 characters of name and extension
  uint8_t attr_mask = 0;
  long index = 0;
  bool root = false;
};
int find_first(std::string_view pattern, uint8_t attr_mask, FindData& f);
int find_next(FindData& f);

// Drives: 0 = A, 1 = B, 2 = C, ...
uint8_t current_drive();
int set_current_drive(uint8_t drive);  // kInvalidDrive for an unmapped letter
// The current directory of a drive without drive and leading backslash
// ("" at the root, "SUB\DIR" below it).
int current_directory(uint8_t drive, std::string& dir);
int change_directory(std::string_view path);
// Free space of a drive (0xFF: the current drive) as DOS reports it.
int free_space(uint8_t drive, uint16_t& sectors_per_cluster, uint16_t& bytes_per_sector,
               uint16_t& free_clusters, uint16_t& total_clusters);

// Free bytes of a drive (0xFF: the current drive), not capped.
int free_bytes(uint8_t drive, uint64_t& bytes);
// The host directory of a drive's current directory (0xFF: the current
// drive), with a trailing '/'.
int host_directory(uint8_t drive, std::string& path);

// The host path a DOS name maps to (for tests and diagnostics); for a
// missing last component the name a new file would get.
int host_path(std::string_view name, std::string& path);

// Closes every file opened through this layer (exit sequence).
void close_all();

}  // namespace tv::host::dos
