#include "fnd/HomePath.h"

#include <gtest/gtest.h>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/Paths.h"

namespace fnd {
namespace {

// A store follows at every read and write: naming its path again costs system calls, so
// that happens at the first follow() after a setHome() and at no other time.
TEST(HomePathTest, NamesItsPathAgainOnlyAtTheFirstFollowAfterTheHomeMoved) {
  qltest::TemporaryFolder home;
  Paths::setHome(home / "first");
  int lookups = 0;
  HomePath path([&] {
    ++lookups;
    return Paths::home() / "store.json";
  });
  EXPECT_EQ(lookups, 1);
  EXPECT_EQ(path.path(), home / "first/store.json");
  EXPECT_EQ(path.follow(), std::nullopt);
  EXPECT_EQ(lookups, 1);

  Paths::setHome(home / "second");
  EXPECT_EQ(path.path(), home / "first/store.json");
  // The path it left, where an owner finishes a pending write.
  EXPECT_EQ(path.follow(), home / "first/store.json");
  EXPECT_EQ(path.path(), home / "second/store.json");
  EXPECT_EQ(path.follow(), std::nullopt);
  EXPECT_EQ(lookups, 2);

  // The home set again where it is: named again, but no move.
  Paths::setHome(home / "second");
  EXPECT_EQ(path.follow(), std::nullopt);
  EXPECT_EQ(lookups, 3);
  EXPECT_EQ(path.path(), home / "second/store.json");
}

TEST(HomePathTest, AFixedPathStaysWhereverTheHomeGoes) {
  qltest::TemporaryFolder home;
  HomePath path(home / "fixed.json");
  Paths::setHome(home / "elsewhere");
  EXPECT_EQ(path.follow(), std::nullopt);
  EXPECT_EQ(path.path(), home / "fixed.json");
}

}  // namespace
}  // namespace fnd
