#include "fnd/LruCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fnd {
namespace {

using Cache = LruCache<std::string, std::string>;

std::vector<std::string> keptOf(const Cache& cache, const std::vector<std::string>& keys) {
  std::vector<std::string> kept;
  for (const auto& key : keys) {
    if (cache.contains(key)) kept.push_back(key);
  }
  return kept;
}

// What was found last stays; what was stored and never asked for again goes first.
TEST(LruCacheTest, LetsTheLeastRecentlyStoredOrFoundGoFirst) {
  Cache cache(3);
  cache.insert("a", "A", 1);
  cache.insert("b", "B", 1);
  cache.insert("c", "C", 1);
  EXPECT_EQ(cache.find("a"), "A");  // order of use now a, c, b
  EXPECT_TRUE(cache.contains("b"));  // looking does not count as a use
  EXPECT_EQ(cache.find("absent"), std::nullopt);

  cache.insert("d", "D", 1);
  EXPECT_EQ(keptOf(cache, {"a", "b", "c", "d"}), (std::vector<std::string>{"a", "c", "d"}));
  cache.insert("e", "E", 1);
  EXPECT_EQ(keptOf(cache, {"a", "b", "c", "d", "e"}), (std::vector<std::string>{"a", "d", "e"}));
  // Storing again under a key makes it the most recent too.
  cache.insert("a", "A2", 1);
  cache.insert("f", "F", 1);
  EXPECT_EQ(keptOf(cache, {"a", "d", "e", "f"}), (std::vector<std::string>{"a", "e", "f"}));
  EXPECT_EQ(cache.find("a"), "A2");
  EXPECT_EQ(cache.size(), 3u);
}

// Costs in bytes against a limit of 10: values go until the total is within it again, and a
// value dearer than the whole limit is never kept.
TEST(LruCacheTest, HoldsTheTotalCostWithinTheLimit) {
  Cache cache(10);
  cache.insert("a", "A", 4);
  cache.insert("b", "B", 4);
  EXPECT_EQ(cache.totalCost(), 8u);
  cache.insert("c", "C", 5);  // 13: a goes, 9
  EXPECT_EQ(keptOf(cache, {"a", "b", "c"}), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(cache.totalCost(), 9u);

  cache.insert("huge", "H", 11);  // dearer than the limit: not kept, nothing goes for it
  EXPECT_EQ(keptOf(cache, {"b", "c", "huge"}), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(cache.totalCost(), 9u);

  cache.insert("whole", "W", 10);  // exactly the limit: kept, b and c go
  EXPECT_EQ(keptOf(cache, {"b", "c", "whole"}), (std::vector<std::string>{"whole"}));
  EXPECT_EQ(cache.totalCost(), 10u);

  // A value too dear to keep still replaces what its key held.
  cache.insert("whole", "W2", 11);
  EXPECT_FALSE(cache.contains("whole"));
  EXPECT_EQ(cache.totalCost(), 0u);

  cache.insert("y", "Y", 3);
  cache.insert("y", "Y2", 6);  // the new cost replaces the old
  EXPECT_EQ(cache.totalCost(), 6u);
  EXPECT_EQ(cache.size(), 1u);

  cache.insert("z", "Z", 2);
  cache.setCostLimit(5);  // 8 past 5: y, the older, goes at once
  EXPECT_EQ(keptOf(cache, {"y", "z"}), (std::vector<std::string>{"z"}));
  EXPECT_EQ(cache.totalCost(), 2u);
  EXPECT_EQ(cache.costLimit(), 5u);
}

TEST(LruCacheTest, ErasingGivesBackTheCost) {
  Cache cache(100);
  cache.insert("pic", "P", 40);
  cache.insert("pic-Reduced(10x10)", "R", 20);
  cache.insert("other", "O", 30);
  cache.eraseIf([](const std::string& key) { return key.starts_with("pic"); });
  EXPECT_EQ(keptOf(cache, {"pic", "pic-Reduced(10x10)", "other"}), (std::vector<std::string>{"other"}));
  EXPECT_EQ(cache.totalCost(), 30u);
  cache.erase("absent");
  EXPECT_EQ(cache.totalCost(), 30u);
  cache.erase("other");
  EXPECT_EQ(cache.totalCost(), 0u);
  EXPECT_EQ(cache.size(), 0u);

  cache.insert("a", "A", 60);
  cache.insert("b", "B", 30);
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.totalCost(), 0u);
  // The cleared cache holds its whole limit again.
  cache.insert("c", "C", 100);
  EXPECT_EQ(cache.find("c"), "C");
}

}  // namespace
}  // namespace fnd
