// Declarations shared by the source files of the files subsystem.
#pragma once

#include <cstdint>

#include "files/files.h"

namespace tv::files {

// Data files (datafiles.cpp).
void open_statement();
void close_statement();
void print_file();
void input_file();
void restore_file();
int eof_of(int n);
void close_numbered_files();

// File arrays (arrays.cpp). a is 0 for file1, 1 for file2, 2 for file3.
// The text pointer is after `file1(` (bounds) or `file1` (an existing array).
void open_array(const FileName& f, int a, bool bounds, bool create);
void close_array(int a);
void close_all_arrays();

}  // namespace tv::files
