/*
 * Tests the property helpers on a model class built with the model mapper's table. It also tests
 * ql_exchangeIMP on method tables in which a subclass table finds methods through its base.
 */
#include "core/util/Object+QLRuntimeUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "modelmapper/Model.h"
#include "modelmapper/ModelTable.h"

namespace {

class RuntimeUtilChild : public modelmapper::Model {
 public:
  std::optional<std::string> studentName;
  std::optional<std::int64_t> gradeId;
  std::optional<std::string> avatar;

  static const modelmapper::ModelClass& classInfo() {
    // gradeId is given the JSON key grade_id, and the helpers must report the property name rather
    // than that key.
    static const modelmapper::ModelClass table = modelmapper::ModelTable<RuntimeUtilChild>("RuntimeUtilChild")
                                                     .property("studentName", &RuntimeUtilChild::studentName)
                                                     .property("gradeId", &RuntimeUtilChild::gradeId, "grade_id")
                                                     .property("avatar", &RuntimeUtilChild::avatar)
                                                     .build();
    return table;
  }
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }
};

TEST(ObjectQLRuntimeUtilTest, PropertiesAreTheClassesOwnByNameNotByJsonKey) {
  RuntimeUtilChild child;
  // The expected set is alphabetical, while the walk below keeps the table's declaration order.
  EXPECT_EQ(ql_propertyList(child), (std::set<std::string>{"avatar", "gradeId", "studentName"}));
  std::vector<std::string> declared;
  ql_enumrateClassProperty(RuntimeUtilChild::classInfo(),
                           [&declared](const std::string& name) { declared.push_back(name); });
  EXPECT_EQ(declared, (std::vector<std::string>{"studentName", "gradeId", "avatar"}));
}

// A controller-like receiver whose "appear" can be exchanged, the way a category puts its
// own step in front of a method and then calls the original under its own name.
struct RuntimeUtilScreen {
  std::vector<std::string> log;
};

TEST(ObjectQLRuntimeUtilTest, ExchangedMethodsTradeImplementationsAndTheOriginalStaysReachable) {
  using Table = QLMethodTable<RuntimeUtilScreen, bool>;
  Table base;
  base.addMethod("viewWillAppear:", [](RuntimeUtilScreen& s, bool animated) {
    s.log.push_back(std::string("appear ") + (animated ? "animated" : "at once"));
  });
  // Captures base by reference so the hook can send its own name back through the table.
  base.addMethod("ql_viewWillAppear:", [&base](RuntimeUtilScreen& s, bool animated) {
    s.log.push_back("hook");
    // After the exchange this name runs what "viewWillAppear:" was.
    base.send(s, "ql_viewWillAppear:", animated);
  });
  // Has no methods of its own; lookups through it reach base.
  Table subclass(&base);

  // Looked up through the subclass, the methods are the superclass's, exchanged there.
  ASSERT_TRUE(ql_exchangeIMP(subclass, "viewWillAppear:", "ql_viewWillAppear:"));
  RuntimeUtilScreen screen;
  // Trace: "viewWillAppear:" now runs the hook, which logs "hook" and then sends
  // "ql_viewWillAppear:", now the original, which logs "appear animated". The send through base
  // repeats this with false.
  EXPECT_TRUE(subclass.send(screen, "viewWillAppear:", true));
  EXPECT_TRUE(base.send(screen, "viewWillAppear:", false));
  EXPECT_EQ(screen.log, (std::vector<std::string>{"hook", "appear animated", "hook", "appear at once"}));

  // Exchanging again puts them back.
  ASSERT_TRUE(ql_exchangeIMP(base, "viewWillAppear:", "ql_viewWillAppear:"));
  screen.log.clear();
  // Only the original runs now, so the log holds a single line.
  subclass.send(screen, "viewWillAppear:", true);
  EXPECT_EQ(screen.log, (std::vector<std::string>{"appear animated"}));
}

TEST(ObjectQLRuntimeUtilTest, AMissingMethodExchangesNothing) {
  QLMethodTable<RuntimeUtilScreen> table;
  table.addMethod("reload", [](RuntimeUtilScreen& s) { s.log.push_back("reload"); });
  // "ql_reload" is missing, so both orders return false and "reload" keeps its body, as the sends
  // below show.
  EXPECT_FALSE(ql_exchangeIMP(table, "reload", "ql_reload"));
  EXPECT_FALSE(ql_exchangeIMP(table, "ql_reload", "reload"));
  RuntimeUtilScreen screen;
  EXPECT_TRUE(table.send(screen, "reload"));
  EXPECT_FALSE(table.send(screen, "ql_reload"));
  EXPECT_EQ(screen.log, (std::vector<std::string>{"reload"}));
}

}  // namespace
