/*
 * Checks the error for a module that is not there: first the full path beside the test binary,
 * then the loader's own reason, which repeats the path.
 */
#include "fnd/ModuleEntry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(ModuleEntryTest, AMissingModuleGivesItsPathAndTheLoadersReason) {
  const std::string path =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "no-such-module.so").string();
  std::string error;
  EXPECT_EQ(fnd::openModuleEntry("no-such-module.so", "entry", error), nullptr);
  EXPECT_EQ(error, "cannot load the module " + path + ": " + path +
                       ": cannot open shared object file: No such file or directory");
}

}  // namespace
