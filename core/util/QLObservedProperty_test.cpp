/*
 * Checks that a subscriber hears the value current when it subscribes, then each later value, and
 * stops hearing once its owner is released.
 */
#include "core/util/QLObservedProperty.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QLObservedPropertyTest, SubscribersHearTheCurrentValueThenEachNewOneWhileTheyLive) {
  QLObservedProperty<std::string> text("");
  std::vector<std::string> heard;
  auto owner = std::make_shared<int>(0);
  text.setValue("您有3条新消息");
  text.subscribe(owner, [&](const std::string& v) { heard.push_back("a:" + v); });
  auto shortLived = std::make_shared<int>(1);
  text.subscribe(shortLived, [&](const std::string& v) { heard.push_back("b:" + v); });
  text.setValue("您有1条新消息");
  // Releasing b's owner drops it, so the final empty value reaches only a.
  shortLived.reset();
  text.setValue("");
  EXPECT_EQ(heard, (std::vector<std::string>{"a:您有3条新消息", "b:您有3条新消息", "a:您有1条新消息",
                                             "b:您有1条新消息", "a:"}));
  EXPECT_EQ(text.value(), "");
}

}  // namespace
