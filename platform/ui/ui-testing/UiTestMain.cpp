// The main of the UI layer's test binaries: every test leaves the process as it found it for
// the next test of the same run.
#include <gtest/gtest.h>

#include "ui-testing/UiLeftovers.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qltest::installUiLeftoverChecks();
  return RUN_ALL_TESTS();
}
