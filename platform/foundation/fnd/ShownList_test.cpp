#include "fnd/ShownList.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace fnd {
namespace {

struct Item {
  std::string name;
};

// One step a row: "+x" shows x, "-x" x closes by itself, "~x" x is destroyed by its owner.
struct Row {
  const char* what;
  std::vector<std::string> steps;
  std::vector<std::string> listed;  // oldest first, living items only
};

template <class Holder>
std::vector<std::string> namesOf(const std::vector<Holder>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) {
    if constexpr (std::is_same_v<Holder, std::weak_ptr<Item>>) {
      if (auto item = entry.lock()) names.push_back(item->name);
    } else {
      names.push_back(entry->name);
    }
  }
  return names;
}

template <class Holder>
std::vector<std::string> play(ShownList<Item, Holder>& list, const std::vector<std::string>& steps,
                              std::map<std::string, std::shared_ptr<Item>>& owners) {
  for (const auto& step : steps) {
    const std::string name = step.substr(1);
    auto& owned = owners[name];
    if (!owned) owned = std::make_shared<Item>(Item{name});
    if (step[0] == '+') list.add(owned);
    if (step[0] == '-') list.forget(owned.get());
    if (step[0] == '~') owned.reset();
  }
  return namesOf(list.items());
}

const std::vector<Row> kRows = {
    {"shown in order", {"+a", "+b", "+c"}, {"a", "b", "c"}},
    {"closing one keeps the others' order", {"+a", "+b", "+c", "-b"}, {"a", "c"}},
    {"shown again becomes the newest, once", {"+a", "+b", "+a"}, {"b", "a"}},
    {"forgetting what is not listed changes nothing", {"+a", "-b"}, {"a"}},
    {"shown again after closing", {"+a", "-a", "+b", "+a"}, {"b", "a"}},
};

TEST(ShownListTest, ListsWhatIsShownOldestFirstOnceEach) {
  for (const auto& row : kRows) {
    std::map<std::string, std::shared_ptr<Item>> weakOwners;
    ShownList<Item> weak;
    EXPECT_EQ(play(weak, row.steps, weakOwners), row.listed) << "weak: " << row.what;
    std::map<std::string, std::shared_ptr<Item>> strongOwners;
    ShownList<Item, std::shared_ptr<Item>> strong;
    EXPECT_EQ(play(strong, row.steps, strongOwners), row.listed) << "strong: " << row.what;
    EXPECT_EQ(strong.items().size(), row.listed.size()) << "strong: " << row.what;
  }
}

// A weak list drops an item its owner let go at its next change; a strong one keeps it alive.
TEST(ShownListTest, AWeakListLetsGoWhatItsOwnerDestroyedAStrongOneKeepsIt) {
  std::map<std::string, std::shared_ptr<Item>> owners;
  ShownList<Item> weak;
  play(weak, {"+a", "+b", "~a"}, owners);
  EXPECT_EQ(weak.items().size(), 2u);  // not yet looked at
  play(weak, {"-c"}, owners);
  ASSERT_EQ(weak.items().size(), 1u);
  EXPECT_EQ(namesOf(weak.items()), std::vector<std::string>{"b"});

  std::map<std::string, std::shared_ptr<Item>> strongOwners;
  ShownList<Item, std::shared_ptr<Item>> strong;
  play(strong, {"+a", "+b", "~a", "-c"}, strongOwners);
  EXPECT_EQ(namesOf(strong.items()), (std::vector<std::string>{"a", "b"}));
}

// A close-all takes the list: what closes meanwhile, or is shown by a closing item, meets an
// empty list of its own.
TEST(ShownListTest, TakeAllEmptiesTheListBeforeTheItemsClose) {
  std::map<std::string, std::shared_ptr<Item>> owners;
  ShownList<Item> list;
  play(list, {"+a", "+b"}, owners);
  const auto taken = list.takeAll();
  EXPECT_EQ(namesOf(taken), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(list.items().empty());
  play(list, {"-a", "+c"}, owners);
  EXPECT_EQ(namesOf(list.items()), std::vector<std::string>{"c"});
  EXPECT_EQ(namesOf(taken), (std::vector<std::string>{"a", "b"}));
}

// A close-all hands over what is still alive, oldest first, on a list already empty: an item a
// closing one shows stays listed.
TEST(ShownListTest, CloseAllClosesWhatIsAliveOldestFirst) {
  std::map<std::string, std::shared_ptr<Item>> owners;
  ShownList<Item> weak;
  play(weak, {"+a", "+b", "+c", "~b"}, owners);
  std::vector<std::string> closed;
  weak.closeAll([&](Item& item) {
    closed.push_back(item.name);
    if (item.name == "a") play(weak, {"+d", "-c"}, owners);
  });
  EXPECT_EQ(closed, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(namesOf(weak.items()), std::vector<std::string>{"d"});

  std::map<std::string, std::shared_ptr<Item>> strongOwners;
  ShownList<Item, std::shared_ptr<Item>> strong;
  play(strong, {"+a", "+b", "~a"}, strongOwners);
  closed.clear();
  strong.closeAll([&](Item& item) { closed.push_back(item.name); });
  EXPECT_EQ(closed, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(strong.items().empty());
}

}  // namespace
}  // namespace fnd
