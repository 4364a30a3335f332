// The main of every unit test program: the hooks through which the layers
// call higher ones are installed as at start-up, then the tests run.
#include <gtest/gtest.h>

#include "startup/startup.h"

int main(int argc, char** argv) {
  tv::install_hooks();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
