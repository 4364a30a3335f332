// Target: data files. The input is the content of a data file, given the
// interpreter as the binary data file D.TQD and as the text data file T.TXT:
// values are read from both with input #, then D.TQD is opened as a file
// array, its information and some elements read and one element written.
#include <cstddef>
#include <cstdint>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tv::fuzz::fresh_interpreter();
  tv::fuzz::write_file("D.TQD", data, size);
  tv::fuzz::write_file("T.TXT", data, size);
  // An error closes every file, so each line opens what it reads.
  static const char* const kLines[] = {
      "open \"D\" for input as #1 : input #1, a, b : print a; b; eof(1)",
      "close : open \"D\" for input as #1 : input #1, a, b, c, d, e, f, g : print a; b; c; d; e; f; g",
      "close : open \"D\" for input as #1 : input #1, a : restore #1 : input #1, b : print a; b",
      "close : open \"T.TXT\" for input as #2 : input #2, a, b, c : print a; b; c; eof(2)",
      "close : open \"D\" as file1 : print file1(-1); file1(-2); file1(-3); file1(-4); file1(-5)",
      "close file1 : open \"D\" as file1 : print file1(0, 0); file1(1, 0); file1(0, 1); file1(2, 2)",
      "close file1 : open \"D\" as file1 : file1(1, 1) = 5 : print file1(1, 1) : close file1",
  };
  for (const char* line : kLines)
    if (!tv::fuzz::type_line(line)) break;
  return 0;
}
