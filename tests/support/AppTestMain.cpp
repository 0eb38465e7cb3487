// The main of the app's test binaries: every test leaves the process as it found it for the
// next test of the same run.
#include <gtest/gtest.h>

#include "tests/support/AppLeftovers.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qltest::installAppLeftoverChecks();
  return RUN_ALL_TESTS();
}
