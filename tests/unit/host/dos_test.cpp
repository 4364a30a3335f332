// DOS names over host directories: mapping, case, confinement to the drive,
// directory searches and the file calls.
#include "host/dos.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/machine.h"

namespace dos = tv::host::dos;

namespace {

// Runs the DOS file layer against real host directories. Each test gets two fresh temporary
// directories, published as drives C and A through TELVAR_DRIVES before dos::init() is called. The
// tests then pass DOS names to the layer and check the result on the host side under c_ and a_.
// Open handles, the current drive and the current directory are state inside the layer, so init()
// starts every test and close_all() ends it before the directories are removed.
class DosTest : public ::testing::Test {
 protected:
  std::string c_, a_;
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the template must be a writable array
    // and not a string literal.
    char tc[] = "/tmp/telvar_dos_cXXXXXX";
    char ta[] = "/tmp/telvar_dos_aXXXXXX";
    c_ = mkdtemp(tc);
    a_ = mkdtemp(ta);
    // The list holds letter=directory pairs parted by semicolons. C starts as the current drive:
    // the tests open names without a letter and find them under c_.
    std::string drives = "C=" + c_ + ";A=" + a_;
    setenv("TELVAR_DRIVES", drives.c_str(), 1);
    dos::init();
  }
  void TearDown() override {
    // Closing comes first so that a handle left open by a test that stopped early does not outlive
    // its directory.
    dos::close_all();
    std::string cmd = "rm -rf '" + c_ + "' '" + a_ + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    unsetenv("TELVAR_DRIVES");
  }
  void touch(const std::string& path, const std::string& content = "x") {
    // The temporary stream is destroyed at the end of the statement, so the content is on disk
    // before the next call looks for it.
    std::ofstream(path) << content;
  }
  // access() follows symbolic links, so a link whose target is missing counts as absent.
  bool host_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
};

TEST_F(DosTest, NewFileKeepsNameAsTypedWithLowerCaseExtension) {
  uint16_t h;
  ASSERT_EQ(dos::create("Prog.TQ", 0, h), dos::kOk);
  ASSERT_EQ(dos::close(h), dos::kOk);
  EXPECT_TRUE(host_exists(c_ + "/Prog.tq"));
  // Found again whatever the case.
  ASSERT_EQ(dos::open("PROG.TQ", dos::kRead, h), dos::kOk);
  dos::close(h);
  ASSERT_EQ(dos::open("c:\\prog.tq", dos::kRead, h), dos::kOk);
  dos::close(h);
  // Creating it again under another case truncates the same file.
  ASSERT_EQ(dos::create("PROG.TQ", 0, h), dos::kOk);
  dos::close(h);
  // On a case-sensitive host a second file would appear under this name if create() had not
  // matched the existing Prog.tq.
  EXPECT_FALSE(host_exists(c_ + "/PROG.tq"));
}

TEST_F(DosTest, NamesAreCutToEightDotThree) {
  uint16_t h;
  ASSERT_EQ(dos::create("verylongname.text", 0, h), dos::kOk);
  dos::close(h);
  EXPECT_TRUE(host_exists(c_ + "/verylong.tex"));
  // Both names are cut before they are compared: VERYLONGNAMEXX.TEXT becomes VERYLONG.TEX, which
  // matches verylong.tex although the typed names differ after the twelfth letter.
  ASSERT_EQ(dos::open("VERYLONGNAMEXX.TEXT", dos::kRead, h), dos::kOk);
  dos::close(h);
}

TEST_F(DosTest, DotDotStopsAtTheDriveRoot) {
  mkdir((c_ + "/sub").c_str(), 0755);
  touch(c_ + "/secret.txt");
  std::string path;
  // The surplus ".." steps stay at the root, so "etc" is looked up inside the drive, where no such
  // directory exists, and the host's own /etc is not reached.
  ASSERT_EQ(dos::host_path("..\\..\\..\\etc\\x", path), dos::kPathNotFound);
  ASSERT_EQ(dos::host_path("\\..\\..\\secret.txt", path), dos::kOk);
  EXPECT_EQ(path, c_ + "/secret.txt");
  // The first ".." leaves sub for the root and the second has nowhere to go, so the name ends at
  // the same file.
  ASSERT_EQ(dos::host_path("sub\\..\\..\\secret.txt", path), dos::kOk);
  EXPECT_EQ(path, c_ + "/secret.txt");
  // A slash-separated name is taken the same way.
  ASSERT_EQ(dos::host_path("../../secret.txt", path), dos::kOk);
  EXPECT_EQ(path, c_ + "/secret.txt");
}

TEST_F(DosTest, DrivesAreSeparateDirectories) {
  touch(a_ + "/ONA.DAT");
  uint16_t h;
  // Without a drive letter only the current drive is searched; the file lies on A.
  EXPECT_EQ(dos::open("ONA.DAT", dos::kRead, h), dos::kFileNotFound);
  ASSERT_EQ(dos::open("A:ONA.DAT", dos::kRead, h), dos::kOk);
  dos::close(h);
  ASSERT_EQ(dos::open("a:\\ona.dat", dos::kRead, h), dos::kOk);
  dos::close(h);
  EXPECT_EQ(dos::open("Q:X.DAT", dos::kRead, h), dos::kPathNotFound);
  // Drives are numbered from A = 0, so 16 is the letter Q. Selecting an unmapped drive gives
  // kInvalidDrive, while opening a file on it gives kPathNotFound.
  EXPECT_EQ(dos::set_current_drive(16), dos::kInvalidDrive);
  ASSERT_EQ(dos::set_current_drive(0), dos::kOk);
  ASSERT_EQ(dos::open("ONA.DAT", dos::kRead, h), dos::kOk);
  dos::close(h);
}

TEST_F(DosTest, SearchListsUpperCaseNamesMatchingThePattern) {
  touch(c_ + "/b.tq");
  touch(c_ + "/A.TQ");
  touch(c_ + "/c.tqd");
  touch(c_ + "/readme");
  touch(c_ + "/a_file_with_a_long_name.tq");
  mkdir((c_ + "/dir").c_str(), 0755);
  // find_first and find_next share one FindData, which carries the search from call to call; any
  // code other than kOk ends the list.
  auto list = [](const char* pat, uint8_t mask) {
    std::vector<std::string> names;
    dos::FindData f;
    for (int e = dos::find_first(pat, mask, f); e == dos::kOk; e = dos::find_next(f)) names.push_back(f.name);
    return names;
  };
  // The result is sorted and in upper case whatever the host order. The file with the long name
  // appears in none of the lists, because it does not fit eight characters and three.
  EXPECT_EQ(list("*.TQ", 0), (std::vector<std::string>{"A.TQ", "B.TQ"}));
  // A "?" at the end of the extension also matches no character, so TQ? takes both TQ and TQD.
  EXPECT_EQ(list("*.tq?", 0), (std::vector<std::string>{"A.TQ", "B.TQ", "C.TQD"}));
  // Bit 0x10 of the mask is the DOS directory attribute, which lets DIR in. At the root no "." or
  // ".." is listed.
  EXPECT_EQ(list("*.*", 0x16), (std::vector<std::string>{"A.TQ", "B.TQ", "C.TQD", "DIR", "README"}));
  // A pattern ending in a dot asks for an empty extension, so only README fits.
  EXPECT_EQ(list("*.", 0), (std::vector<std::string>{"README"}));
  EXPECT_EQ(list("?.TQ", 0), (std::vector<std::string>{"A.TQ", "B.TQ"}));
  EXPECT_TRUE(list("*.XYZ", 0).empty());
  // Inside a subdirectory "." and ".." come first.
  touch(c_ + "/dir/in.tq");
  EXPECT_EQ(list("DIR\\*.*", 0x16), (std::vector<std::string>{".", "..", "IN.TQ"}));
}

TEST_F(DosTest, ReadWriteSeekThroughSimulatedMemory) {
  uint16_t h;
  ASSERT_EQ(dos::create("DATA.BIN", 0, h), dos::kOk);
  // A block that wraps around the end of the address space.
  uint32_t at = tv::kMemBytes - 3;
  const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
  // Bytes 1 to 3 fill the last three addresses and 4 to 6 land at addresses 0 to 2. The write
  // below must wrap in the same way, or the file would not read back as 1 to 6.
  for (uint32_t i = 0; i < 6; ++i) tv::wr8(at + i, bytes[i]);
  uint32_t done = 0;
  ASSERT_EQ(dos::write(h, at, 6, done), dos::kOk);
  EXPECT_EQ(done, 6u);
  uint32_t pos = 0;
  ASSERT_EQ(dos::seek(h, 2, 0, pos), dos::kOk);  // from the end
  EXPECT_EQ(pos, 6u);
  ASSERT_EQ(dos::seek(h, 0, 0, pos), dos::kOk);
  uint8_t back[8] = {};
  // Asking for eight bytes of a six-byte file is no error: the call succeeds and the count tells
  // how many arrived.
  ASSERT_EQ(dos::read_bytes(h, back, 8, done), dos::kOk);
  EXPECT_EQ(done, 6u);
  EXPECT_EQ(back[0], 1);
  EXPECT_EQ(back[5], 6);
  // A write of zero bytes truncates at the current position.
  ASSERT_EQ(dos::seek(h, 0, 1, pos), dos::kOk);
  // The seek before this one left the position at 1, so one more byte gives 2.
  ASSERT_EQ(dos::seek(h, 1, 1, pos), dos::kOk);  // from the current position
  EXPECT_EQ(pos, 2u);
  // With a count of zero the address carries no data; the file is cut from six bytes to two.
  ASSERT_EQ(dos::write(h, 0, 0, done), dos::kOk);
  ASSERT_EQ(dos::close(h), dos::kOk);
  struct stat st;
  ASSERT_EQ(stat((c_ + "/DATA.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 2);
  // The handle was released by the close above, so a second close is refused.
  EXPECT_EQ(dos::close(h), dos::kBadHandle);
  EXPECT_EQ(dos::close(3), dos::kBadHandle);
}

TEST_F(DosTest, DirectoriesRenameRemove) {
  ASSERT_EQ(dos::make_directory("Work"), dos::kOk);
  EXPECT_TRUE(host_exists(c_ + "/Work"));
  ASSERT_EQ(dos::change_directory("WORK"), dos::kOk);
  std::string cwd;
  // Drive 2 is C, counting from A = 0.
  ASSERT_EQ(dos::current_directory(2, cwd), dos::kOk);
  // The directory comes back in upper case and without a leading backslash, though the host name
  // is Work; the root is therefore the empty string.
  EXPECT_EQ(cwd, "WORK");
  uint16_t h;
  ASSERT_EQ(dos::create("x.tq", 0, h), dos::kOk);
  dos::close(h);
  EXPECT_TRUE(host_exists(c_ + "/Work/x.tq"));
  // The full path names the directory the drive stands in, which is refused with its own code even
  // before emptiness matters.
  EXPECT_EQ(dos::remove_directory("\\WORK"), dos::kCurrentDirectory);
  ASSERT_EQ(dos::rename("X.TQ", "Y.TQ"), dos::kOk);
  // A new name given by rename follows the same rule as in create: the base as typed, the
  // extension in lower case.
  EXPECT_TRUE(host_exists(c_ + "/Work/Y.tq"));
  EXPECT_EQ(dos::rename("NONE.TQ", "Z.TQ"), dos::kFileNotFound);
  ASSERT_EQ(dos::remove("y.tq"), dos::kOk);
  EXPECT_EQ(dos::remove("y.tq"), dos::kFileNotFound);
  // Leaving the directory, now emptied by the remove above, is what allows remove_directory to
  // succeed below.
  ASSERT_EQ(dos::change_directory("\\"), dos::kOk);
  ASSERT_EQ(dos::current_directory(2, cwd), dos::kOk);
  EXPECT_EQ(cwd, "");
  EXPECT_EQ(dos::change_directory("NOWHERE"), dos::kPathNotFound);
  ASSERT_EQ(dos::remove_directory("WORK"), dos::kOk);
  EXPECT_FALSE(host_exists(c_ + "/Work"));
}

TEST_F(DosTest, CreateNewRefusesAnExistingFile) {
  uint16_t h;
  ASSERT_EQ(dos::create_new("ONCE.TQD", 0, h), dos::kOk);
  dos::close(h);
  // The existence check ignores case too, or a second file differing only in case would be made.
  EXPECT_EQ(dos::create_new("once.tqd", 0, h), dos::kFileExists);
}

}  // namespace

namespace {

// Symbolic links are followed only while they stay inside the drive.
TEST_F(DosTest, SymbolicLinksOutOfTheDriveAreRefused) {
  touch(a_ + "/SECRET.TXT", "s");
  // Four links are set up: to a file outside C, to a directory outside C, to a missing target, and
  // to a file inside C. Only the last may be followed.
  ASSERT_EQ(symlink((a_ + "/SECRET.TXT").c_str(), (c_ + "/OUT.TXT").c_str()), 0);
  ASSERT_EQ(symlink(a_.c_str(), (c_ + "/OUTDIR").c_str()), 0);
  ASSERT_EQ(symlink((c_ + "/NOWHERE").c_str(), (c_ + "/DANGLE.TXT").c_str()), 0);
  touch(c_ + "/IN.TXT", "i");
  ASSERT_EQ(symlink((c_ + "/IN.TXT").c_str(), (c_ + "/LINK.TXT").c_str()), 0);
  uint16_t h;
  EXPECT_EQ(dos::open("OUT.TXT", dos::kRead, h), dos::kAccessDenied);
  EXPECT_EQ(dos::create("OUT.TXT", 0, h), dos::kAccessDenied);
  // A link out of the drive gives kPathNotFound when it stands as a directory in the path, and
  // kAccessDenied when it is the final name.
  EXPECT_EQ(dos::open("OUTDIR\\SECRET.TXT", dos::kRead, h), dos::kPathNotFound);
  EXPECT_EQ(dos::create("OUTDIR\\NEW.TXT", 0, h), dos::kPathNotFound);
  // A dangling link would be followed by a create.
  EXPECT_EQ(dos::create("DANGLE.TXT", 0, h), dos::kAccessDenied);
  EXPECT_FALSE(host_exists(c_ + "/NOWHERE"));
  EXPECT_EQ(dos::remove("OUT.TXT"), dos::kAccessDenied);
  ASSERT_EQ(dos::open("LINK.TXT", dos::kRead, h), dos::kOk);
  dos::close(h);
  // The refused create must not have truncated the target through the link, so its one letter is
  // still there.
  std::ifstream s(a_ + "/SECRET.TXT");
  std::string content;
  s >> content;
  EXPECT_EQ(content, "s");
}

}  // namespace
