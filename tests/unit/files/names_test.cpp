// The file-name rules.
#include <gtest/gtest.h>

#include <string>

#include "files/files.h"
#include "host/host.h"
#include "text/text_util.h"

namespace {

// A null ext means no default extension is added, so abc stays abc. A trailing point also
// suppresses it: prog. becomes prog, with has_ext false.
struct NameCase {
  const char* value;
  const char* ext;
  const char* name;  // the resulting name ("" for no name)
  const char* dir;
  // True whether the extension was typed, as in a.bas, or added, as for A. A value with only a
  // directory part leaves it false.
  bool has_ext;
};

TEST(FileNames, Rules) {
  const NameCase cases[] = {
      {"A", "TQ", "A.TQ", "", true},
      {"  \tprog", "TQ", "prog.TQ", "", true},
      {".tq", "TQ", "*.tq", "", true},
      {"a.bas", "TQ", "a.bas", "", true},
      {"prog.", "TQ", "prog", "", false},
      {"a b", "TQ", "a.TQ", "", true},
      {"a\"b", "TQ", "a.TQ", "", true},
      {"A:", "TQ", "", "A:", false},
      {"sub\\", "TQ", "", "sub\\", false},
      {"c:\\sub\\x", "TQD", "c:\\sub\\x.TQD", "c:\\sub\\", true},
      {"..\\x", "TQ", "..\\x.TQ", "..\\", true},
      {"", "TQ", "", "", false},
      {"   ", "TQ", "", "", false},
      {"abc", nullptr, "abc", "", false},
      {"1234567890123456789012345678.", "TQ", "1234567890123456789012345678", "", false},
  };
  for (const NameCase& c : cases) {
    tv::files::FileName f = tv::files::apply_name_rules(c.value, c.ext);
    EXPECT_EQ(f.name, c.name) << c.value;
    EXPECT_EQ(f.dir, c.dir) << c.value;
    EXPECT_EQ(f.has_ext, c.has_ext) << c.value;
  }
  // With the third argument true, the plus sign is dropped and a D joins the extension.
  EXPECT_EQ(tv::files::apply_name_rules("x+", "TQ", true).name, "x.TQD");
  // The trail byte of a double-byte character is no directory separator.
  std::string hyo = tv::host::utf8_to_cp932("表");
  // The second CP932 byte of this character is 0x5C, the backslash code, so a bytewise scan would
  // split the name there.
  EXPECT_EQ(tv::files::apply_name_rules(hyo, "TQ").name, hyo + ".TQ");
}

TEST(FileNames, TooLong) {
  auto err = [](const std::string& v) { return tt::error_of([&] { tv::files::apply_name_rules(v, "TQ"); }); };
  EXPECT_EQ(err(std::string(32, 'a')), int(tv::Err::NameTooLong));
  // 29 letters and the three added make 32, one too many; 28 give 31, which passes.
  EXPECT_EQ(err(std::string(29, 'a')), int(tv::Err::NameTooLong));  // with ".TQ"
  EXPECT_EQ(err(std::string(28, 'a')), 0);
  EXPECT_EQ(err(std::string(16, 'a') + "\\"), 0);                  // a directory part of 17 bytes
  EXPECT_EQ(err(std::string(17, 'a') + "\\"), int(tv::Err::NameTooLong));
}

}  // namespace
