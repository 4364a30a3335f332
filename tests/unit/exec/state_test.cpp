// The interpreter state is the simulated memory and g_state: a byte copy of
// both, taken between statements and written back later, brings a session
// back whole (the variables, the settings, the random generator, the
// program, the output characters), as a memory image must.
#include <cstring>
#include <memory>
#include <vector>

#include "exec/fixture.h"

namespace values_test {

namespace {

struct Image {
  std::vector<uint8_t> mem;
  State state;
};

Image take() {
  Image i;
  i.mem.assign(g_mem, g_mem + kMemBytes);
  std::memcpy(&i.state, &g_state, sizeof(State));
  return i;
}

void give(const Image& i) {
  std::memcpy(g_mem, i.mem.data(), kMemBytes);
  std::memcpy(&g_state, &i.state, sizeof(State));
}

}  // namespace

TEST_F(Values, AByteCopyOfMemoryAndStateRestoresTheSession) {
  ASSERT_EQ(run("10 print \"line ten\""), 0);
  ASSERT_EQ(run("point 10 : a=1/3 : b$=\"abc\" : dim c(5) : c(3)=7 : randomize 12345"), 0);
  Image saved = take();

  // What the saved session prints next: the values, then its program.
  clear_screen_record();
  ASSERT_EQ(run("print a;b$;c(3);rnd"), 0);
  ASSERT_EQ(run_program(), 0);
  const std::string expected = screen();
  ASSERT_NE(expected.find("line ten"), std::string::npos);

  // Everything changed, then the copy written back.
  ASSERT_EQ(run("10 print \"other\""), 0);
  ASSERT_EQ(run("point 4 : a=5 : b$=\"z\" : dim c(2) : randomize 1"), 0);
  give(saved);
  clear_screen_record();
  ASSERT_EQ(run("print a;b$;c(3);rnd"), 0);
  ASSERT_EQ(run_program(), 0);
  EXPECT_EQ(screen(), expected);
}

}  // namespace values_test
