/*
 * Tests the centre's delivery rules, each on a fresh centre. It covers matching by name and
 * optional object, add order, removal by dropping the last token copy, and changes made by blocks
 * during delivery. It also covers delivery on the posting thread, concurrent use, and tokens that
 * outlive their centre. listen() records each delivery as tag, name and userInfo dump in `heard`.
 */
#include "fnd/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "fnd/SystemNotifications.h"

namespace fnd {
namespace {

class NotificationCenterTest : public ::testing::Test {
 protected:
  NotificationCenter center;
  std::vector<std::string> heard;

  ObserverToken listen(const std::string& tag, const std::string& name,
                       const void* object = nullptr) {
    return center.addObserver(name, object, [this, tag](const Notification& n) {
      heard.push_back(tag + ":" + n.name + (n.userInfo.is_null() ? "" : n.userInfo.dump()));
    });
  }
};

// "a" names no object so it hears all three pings; "b" names `sender` so it hears only the first.
// A ping posted with no object does not reach "b".
TEST_F(NotificationCenterTest, DeliversByNameAndObjectInAddOrder) {
  int sender = 0, other = 0;
  auto a = listen("a", "ping");
  auto b = listen("b", "ping", &sender);
  auto c = listen("c", "pong");

  center.post("ping", &sender, {{"n", 1}});
  center.post("ping", &other);
  center.post("ping");
  center.post("pong");

  EXPECT_EQ(heard, (std::vector<std::string>{"a:ping{\"n\":1}", "b:ping{\"n\":1}", "a:ping",
                                             "a:ping", "c:pong"}));
}

TEST_F(NotificationCenterTest, DroppingTheTokenRemovesTheObserver) {
  auto a = listen("a", "ping");
  // The observer stays registered until the last copy is dropped, so exactly one post is heard.
  auto copy = a;
  a.reset();
  center.post("ping");
  copy.reset();
  center.post("ping");
  EXPECT_EQ(heard, (std::vector<std::string>{"a:ping"}));
}

// "first" was added earlier, so it runs first and drops "second". The snapshot still holds
// "second", but its removed mark stops the call.
TEST_F(NotificationCenterTest, ObserverRemovedDuringDeliveryIsNotCalledAfterwards) {
  ObserverToken second;
  ObserverToken first = center.addObserver("ping", nullptr, [&](const Notification&) {
    heard.push_back("first");
    second.reset();
  });
  second = listen("second", "ping");

  center.post("ping");
  center.post("ping");
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first"}));
}

// The snapshot keeps the observer and its block alive until the block returns, even though its
// token is gone.
TEST_F(NotificationCenterTest, ObserverCanDropItsOwnTokenWhileRunning) {
  ObserverToken self;
  self = center.addObserver("ping", nullptr, [&](const Notification& n) {
    self.reset();  // destroys the block's own registration mid-call
    heard.push_back("self:" + n.name);
  });
  center.post("ping");
  center.post("ping");
  EXPECT_EQ(heard, (std::vector<std::string>{"self:ping"}));
}

// "late" is not in the first post's snapshot, so it hears only the second post, after "a".
TEST_F(NotificationCenterTest, ObserverAddedDuringDeliveryHearsTheNextPost) {
  ObserverToken late;
  auto a = center.addObserver("ping", nullptr, [&](const Notification&) {
    heard.push_back("a");
    if (!late) late = listen("late", "ping");
  });
  center.post("ping");
  center.post("ping");
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "a", "late:ping"}));
}

// The nested post is delivered in full inside the outer block, before that block returns.
TEST_F(NotificationCenterTest, BlocksMayPostNestedNotifications) {
  auto outer = center.addObserver("outer", nullptr, [&](const Notification&) {
    heard.push_back("outer");
    center.post("inner");
  });
  auto inner = listen("in", "inner");
  center.post("outer");
  EXPECT_EQ(heard, (std::vector<std::string>{"outer", "in:inner"}));
}

TEST_F(NotificationCenterTest, DeliversOnThePostingThread) {
  std::thread::id deliveredOn;
  auto token = center.addObserver(kRadioAccessTechnologyDidChangeNotification, nullptr,
                                  [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
  std::thread::id poster;
  std::thread t([&] {
    poster = std::this_thread::get_id();
    center.post(kRadioAccessTechnologyDidChangeNotification);
  });
  t.join();
  EXPECT_EQ(deliveredOn, poster);
}

// 4 threads times 500 posts gives 2000 calls to "steady". Each short-lived observer is added and
// dropped while the other threads post.
TEST_F(NotificationCenterTest, ConcurrentPostsAddsAndRemovalsAreSafe) {
  std::atomic<int> count{0};
  auto steady = center.addObserver("tick", nullptr, [&](const Notification&) { ++count; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        auto churn = center.addObserver("tick", nullptr, [](const Notification&) {});
        center.post("tick");
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(count.load(), 2000);
}

// The token's deleter finds the shared state gone and only marks its observer removed.
TEST_F(NotificationCenterTest, TokenMayOutliveItsCentre) {
  ObserverToken token;
  {
    NotificationCenter local;
    token = local.addObserver("ping", nullptr, [](const Notification&) {});
  }
  token.reset();  // must not touch the destroyed centre
  SUCCEED();
}

// Each call returns the same centre. The token is dropped at the end of this test, so later tests
// do not hear its observer.
TEST(DefaultNotificationCenterTest, IsOneProcessWideCentre) {
  auto& center = NotificationCenter::defaultCenter();
  EXPECT_EQ(&center, &NotificationCenter::defaultCenter());
  int calls = 0;
  auto token = center.addObserver(kMemoryWarningNotification, nullptr,
                                  [&](const Notification&) { ++calls; });
  NotificationCenter::defaultCenter().post(kMemoryWarningNotification);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace fnd
