// The main of the foundation's test binaries: every test leaves the process as it found it
// for the next test of the same run.
#include <gtest/gtest.h>

#include "fnd-testing/FoundationLeftovers.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qltest::installFoundationLeftoverChecks();
  return RUN_ALL_TESTS();
}
