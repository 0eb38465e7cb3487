/*
 * Exercises the reach types against a fake reachability source and a settable radio technology.
 * The fixture installs the fake before each test, records every posted change as its name and
 * reach type, and restores the process's source and technology afterwards. The tests cover the
 * default status of 1, host-flag changes, the mobile types and the version gate on radio watching.
 */
#include "core/net/QLNetworkReachability.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "net-testing/FakeReachabilitySource.h"
#include "net/Reachability.h"
#include "net/TelephonyNetworkInfo.h"
#include "ui/Screen.h"

namespace {

using Posted = std::vector<std::pair<std::string, long long>>;

class QLNetworkReachabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sourceBefore_ = net::ReachabilitySource::current();
    technologyBefore_ = net::TelephonyNetworkInfo::shared().currentRadioAccessTechnology();
    source_ = std::make_shared<net::FakeReachabilitySource>(net::kReachabilityReachable);
    // Installed before any monitor is made, so this test's monitors read the fake.
    net::ReachabilitySource::install(source_);
    for (const char* name :
         {kQLReachabilityChangeNotification, kQLMobileReachabilityChangeNotification}) {
      observers_.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
          name, nullptr, [this](const fnd::Notification& n) {
            // A notification without a reach type is recorded as -1, which no real type uses.
            posted_.emplace_back(n.name, n.userInfo.value(kQLReachTypeKey, -1LL));
          }));
    }
  }

  // The radio and the source are the process's: later monitors would read this test's.
  void TearDown() override {
    observers_.clear();
    net::TelephonyNetworkInfo::shared().setCurrentRadioAccessTechnology(technologyBefore_);
    net::ReachabilitySource::install(sourceBefore_);
  }

  // Queued reachability callbacks post only when the main run loop runs them.
  void settle() { fnd::RunLoop::main().runUntilIdle(); }

  std::shared_ptr<net::ReachabilitySource> sourceBefore_;
  std::string technologyBefore_;
  std::shared_ptr<net::FakeReachabilitySource> source_;
  std::vector<fnd::ObserverToken> observers_;
  Posted posted_;
};

TEST_F(QLNetworkReachabilityTest, StatusIsOneUntilTheFirstChangeThenFollowsIt) {
  QLNetworkReachability reachability;
  EXPECT_EQ(reachability.networkStatus(), 1);
  ASSERT_TRUE(reachability.monitorReachability());
  EXPECT_EQ(reachability.monitorReachability()->host(), "www.baidu.com");
  settle();
  // Posts caused by the monitor's start are dropped, so only the changes below are compared.
  posted_.clear();

  // With no flags, hostType gives 0 and the host observer stores it.
  source_->setDefaultRouteFlags(0);
  settle();
  EXPECT_EQ(posted_, (Posted{{kQLReachabilityChangeNotification, 0}}));
  EXPECT_EQ(reachability.networkStatus(), 0);

  // Reachable over cellular: hostType returns 2 for the cellular bit.
  source_->setDefaultRouteFlags(net::kReachabilityReachable | net::kReachabilityIsWWAN);
  settle();
  EXPECT_EQ(posted_.back(), (std::pair<std::string, long long>{kQLReachabilityChangeNotification, 2}));
  EXPECT_EQ(reachability.networkStatus(), 2);

  // The stop releases the monitor, so a later flag change posts nothing.
  reachability.stopMonitoringNetworkReachability();
  EXPECT_FALSE(reachability.monitorReachability());
  posted_.clear();
  source_->setDefaultRouteFlags(0);
  settle();
  EXPECT_TRUE(posted_.empty());
}

// The default route the mobile type reads is made once a process, from the source installed
// then: the test must be the first to ask for it.
class QLNetworkReachabilityFreshProcessTest : public QLNetworkReachabilityTest {};

TEST_F(QLNetworkReachabilityFreshProcessTest, RadioTechnologyChangesPostTheMobileType) {
  // "7.0.1" compares above "7.0", so the constructor installs the radio observer.
  ui::Screen::main().setSystemVersion("7.0.1");
  QLNetworkReachability reachability;
  struct Case {
    net::ReachabilityFlags flags;
    const char* technology;
    long long type;
  };
  // The first five rows are reachable cellular, refined by technology: LTE 5, Edge and GPRS 3,
  // WCDMA and the empty string 4. The rest never reach 2, so their technology is ignored:
  // OnTraffic counts as 1 and InterventionRequired as 0.
  const Case cases[] = {
      {net::kReachabilityReachable | net::kReachabilityIsWWAN, net::kRadioAccessTechnologyLTE, 5},
      {net::kReachabilityReachable | net::kReachabilityIsWWAN, net::kRadioAccessTechnologyEdge, 3},
      {net::kReachabilityReachable | net::kReachabilityIsWWAN, net::kRadioAccessTechnologyGPRS, 3},
      {net::kReachabilityReachable | net::kReachabilityIsWWAN, net::kRadioAccessTechnologyWCDMA, 4},
      {net::kReachabilityReachable | net::kReachabilityIsWWAN, "", 4},
      {net::kReachabilityReachable, net::kRadioAccessTechnologyLTE, 1},
      {net::kReachabilityReachable | net::kReachabilityConnectionRequired |
           net::kReachabilityConnectionOnTraffic,
       net::kRadioAccessTechnologyEdge, 1},
      {net::kReachabilityReachable | net::kReachabilityConnectionRequired |
           net::kReachabilityConnectionOnDemand | net::kReachabilityInterventionRequired,
       net::kRadioAccessTechnologyLTE, 0},
      {0, net::kRadioAccessTechnologyWCDMA, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.technology);
    // Flags are set and settled, and their posts cleared, so the last post checked comes from the
    // technology change.
    source_->setDefaultRouteFlags(c.flags);
    settle();
    posted_.clear();
    // An intermediate value makes each case's technology differ from the one just set.
    net::TelephonyNetworkInfo::shared().setCurrentRadioAccessTechnology("none yet");
    net::TelephonyNetworkInfo::shared().setCurrentRadioAccessTechnology(c.technology);
    // There is no settle here, so the post must arrive within the set call itself.
    ASSERT_FALSE(posted_.empty());
    EXPECT_EQ(posted_.back(),
              (std::pair<std::string, long long>{kQLMobileReachabilityChangeNotification, c.type}));
    // The status follows because the constructor's mobile observer stores each posted type.
    EXPECT_EQ(reachability.networkStatus(), c.type);
  }
}

TEST_F(QLNetworkReachabilityTest, RadioTechnologyIsWatchedOnlyAfterSystem7) {
  // Both versions compare at or below "7.0".
  for (const char* version : {"7.0", "6.1.3"}) {
    ui::Screen::main().setSystemVersion(version);
    // The process's shared reachability, once an earlier test has made it, tells its own
    // changes: this one must add none.
    posted_.clear();
    // A change made before this object exists counts the posts that other live instances produce.
    net::TelephonyNetworkInfo::shared().setCurrentRadioAccessTechnology(std::string("before ") + version);
    const std::size_t withoutIt = posted_.size();
    QLNetworkReachability reachability;
    settle();
    posted_.clear();
    net::TelephonyNetworkInfo::shared().setCurrentRadioAccessTechnology(version);
    EXPECT_EQ(posted_.size(), withoutIt) << version;
  }
}

}  // namespace
