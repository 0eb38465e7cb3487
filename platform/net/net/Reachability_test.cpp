/*
 * Tests Reachability against a FakeReachabilitySource installed before each test, driving the main
 * run loop by hand so queued checks are delivered. The tests cover the flag-to-status table,
 * change reports for the zero address and for a named host, refusal to start when flags are
 * unreadable, and silence after the monitor is dropped. Two further tests read the live system
 * source and the shared telephony info directly.
 */
#include "net/Reachability.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>
#include <vector>

#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "fnd/SystemNotifications.h"
#include "net-testing/FakeReachabilitySource.h"
#include "net/SystemReachabilitySource.h"
#include "net/TelephonyNetworkInfo.h"

namespace net {
namespace {

using namespace std::chrono_literals;

class ReachabilityTest : public ::testing::Test {
 protected:
  // Installed before each test body, since a monitor takes the source current when it is made.
  void SetUp() override { ReachabilitySource::install(source_); }

  std::shared_ptr<FakeReachabilitySource> source_ = std::make_shared<FakeReachabilitySource>();
  // Flags received by callbacks, in order of arrival.
  std::vector<ReachabilityFlags> reports_;
};

TEST_F(ReachabilityTest, StatusFollowsTheFlags) {
  struct Case {
    ReachabilityFlags flags;
    Reachability::Status status;
  } cases[] = {
      {0, Reachability::Status::kNotReachable},
      {kReachabilityReachable, Reachability::Status::kViaWiFi},
      {kReachabilityReachable | kReachabilityIsWWAN, Reachability::Status::kViaWWAN},
      {kReachabilityIsWWAN, Reachability::Status::kNotReachable},
      {kReachabilityReachable | kReachabilityConnectionRequired, Reachability::Status::kNotReachable},
      {kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityConnectionOnTraffic,
       Reachability::Status::kViaWiFi},
      {kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityConnectionOnDemand |
           kReachabilityInterventionRequired,
       Reachability::Status::kNotReachable},
  };
  // One monitor serves every row because status() reads the flags afresh on each call.
  auto monitor = Reachability::forZeroAddress();
  for (const auto& c : cases) {
    source_->setDefaultRouteFlags(c.flags);
    EXPECT_EQ(monitor->status(), c.status) << c.flags;
  }
}

TEST_F(ReachabilityTest, ZeroAddressReportsEachChangeOnTheMainThread) {
  auto monitor = Reachability::forZeroAddress();
  bool onMain = true;
  monitor->setCallback([&](ReachabilityFlags f) {
    reports_.push_back(f);
    // Stays true only if every callback ran on the main thread.
    onMain = onMain && fnd::isMainThread();
  });
  ASSERT_TRUE(monitor->startNotifier());
  fnd::RunLoop::main().runUntilIdle();
  // Starting seeded the last flags, so the zero address has nothing to report yet.
  EXPECT_TRUE(reports_.empty());  // no change yet

  // The flags change on another thread so that the move onto the main queue is exercised; runUntil
  // then waits up to 5 s for the report.
  std::thread([&] { source_->setDefaultRouteFlags(0); }).join();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return reports_.size() == 1; }, 5s));
  source_->setDefaultRouteFlags(0);  // the same again: not a change
  fnd::RunLoop::main().runUntilIdle();
  source_->setDefaultRouteFlags(kReachabilityReachable | kReachabilityIsWWAN);
  fnd::RunLoop::main().runUntilIdle();
  // Two reports, 0 and then the WWAN flags; the repeated 0 was filtered out by check().
  EXPECT_EQ(reports_, (std::vector<ReachabilityFlags>{0, kReachabilityReachable | kReachabilityIsWWAN}));
  EXPECT_TRUE(onMain);

  // After stopping, a later change must not reach the callback.
  monitor->stopNotifier();
  source_->setDefaultRouteFlags(kReachabilityReachable);
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(reports_.size(), 2u);
}

TEST_F(ReachabilityTest, HostReportsOnceAfterStartingThenOnChange) {
  // Host flags are set before the monitor exists so that the post-start report carries them.
  source_->setHostFlags("probe.example", kReachabilityReachable);
  auto monitor = Reachability::forHost("probe.example");
  monitor->setCallback([&](ReachabilityFlags f) { reports_.push_back(f); });
  ASSERT_TRUE(monitor->startNotifier());
  EXPECT_TRUE(reports_.empty());  // never synchronously
  fnd::RunLoop::main().runUntilIdle();
  // The default-route change also triggers a check, but this host's flags are unchanged at that
  // moment, so nothing is reported for it.
  source_->setDefaultRouteFlags(0);  // another route: this host's flags stay
  source_->setHostFlags("probe.example", 0);
  fnd::RunLoop::main().runUntilIdle();
  // The first entry is the post-start report, the second the host's own change.
  EXPECT_EQ(reports_, (std::vector<ReachabilityFlags>{kReachabilityReachable, 0}));
}

TEST_F(ReachabilityTest, UnreadableFlagsRefuseToStart) {
  source_->setUnreadable(true);
  auto monitor = Reachability::forZeroAddress();
  // flags() is nullopt, and status() then counts the host as not reachable.
  EXPECT_FALSE(monitor->flags());
  EXPECT_FALSE(monitor->startNotifier());
  EXPECT_FALSE(monitor->isReachable());
}

TEST_F(ReachabilityTest, DroppedMonitorIsNotCalled) {
  auto monitor = Reachability::forZeroAddress();
  monitor->setCallback([&](ReachabilityFlags f) { reports_.push_back(f); });
  EXPECT_TRUE(monitor->startNotifier());
  source_->setDefaultRouteFlags(0);
  // The last owner goes before the queued check runs, so that check's weak pointer fails to lock.
  monitor.reset();
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(reports_.empty());
}

TEST(SystemReachabilityTest, LoopbackIsLocalAndDirect) {
  auto flags = SystemReachabilitySource::shared()->flagsFor("127.0.0.1");
  ASSERT_TRUE(flags);
  // Loopback names are answered without consulting interfaces or routes.
  EXPECT_EQ(*flags, kReachabilityReachable | kReachabilityIsLocalAddress | kReachabilityIsDirect);
  auto route = SystemReachabilitySource::shared()->flagsFor("");
  ASSERT_TRUE(route);
  // Only the absence of WWAN is checked, since the default route depends on the machine running
  // the test.
  EXPECT_FALSE(*route & kReachabilityIsWWAN);  // no radio here
}

TEST(TelephonyNetworkInfoTest, PostsOnEachChange) {
  std::vector<std::string> heard;
  // The observer stays registered while the token lives, i.e. to the end of the test.
  auto token = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kRadioAccessTechnologyDidChangeNotification, nullptr,
      [&](const fnd::Notification& n) { heard.push_back(n.userInfo[kRadioAccessTechnologyKey]); });
  auto& info = TelephonyNetworkInfo::shared();
  EXPECT_EQ(info.currentRadioAccessTechnology(), "");
  info.setCurrentRadioAccessTechnology(kRadioAccessTechnologyLTE);
  // The same technology set twice posts once, as the expected list shows.
  info.setCurrentRadioAccessTechnology(kRadioAccessTechnologyLTE);
  info.setCurrentRadioAccessTechnology(kRadioAccessTechnologyEdge);
  EXPECT_EQ(info.currentRadioAccessTechnology(), kRadioAccessTechnologyEdge);
  EXPECT_EQ(heard, (std::vector<std::string>{kRadioAccessTechnologyLTE, kRadioAccessTechnologyEdge}));
  info.setCurrentRadioAccessTechnology("");  // as the process had it
}

}  // namespace
}  // namespace net
