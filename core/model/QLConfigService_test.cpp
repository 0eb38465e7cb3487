/*
 * Tests the configuration service over a per-test defaults file and a fake transport. It checks
 * which payloads are stored or dropped and that failures keep the stored configuration. It checks
 * that storage survives a simulated restart until cleared and that each read follows the stored
 * value. It also checks that the shared service rebuilds the registered root before announcing.
 */
#include "core/model/QLConfigService.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/net/SimRequestTestFixture.h"
#include "core/portal/QLRootTabBarController.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/NotificationCenter.h"
#include "fnd/UserDefaults.h"
#include "net/HttpTask.h"
#include "tests/support/TablessRoot.h"

namespace {

using fnd::Json;

// One service over its own defaults file, with the requests on the recording transport and
// a count of the tab rebuilds and of the reload notifications.
class QLConfigServiceTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    restart();
    // Registered once per test, it counts reloads across every case of a table test; each case
    // resets the counters itself.
    observer_ = fnd::NotificationCenter::defaultCenter().addObserver(
        kQLConfigTabbarReloadNotification, nullptr, [this](const fnd::Notification& n) {
          ++reloads_;
          EXPECT_EQ(n.object, nullptr);
          EXPECT_TRUE(n.userInfo.is_null() || n.userInfo.empty());
          // The tabs are rebuilt before anybody hears of the new configuration.
          EXPECT_EQ(rebuilds_, reloads_);
        });
  }

  // A new process: fresh defaults read the file, a fresh service reads them.
  void restart() {
    // The old service goes first because it holds a reference to the defaults about to be
    // replaced.
    service_.reset();
    defaults_ = std::make_unique<fnd::UserDefaults>(home_ / "defaults.json");
    service_ = std::make_unique<QLConfigService>(*defaults_);
    // The rebuilder reads through service_ rather than a captured instance, so it always sees the
    // current service.
    service_->setTabsRebuilder([this] {
      ++rebuilds_;
      // The rebuild reads the new configuration.
      auto model = service_->configModel();
      shownLearningPark_ = model && model->isDisplayLearningCenter();
    });
  }

  // Sends the request and answers it with `body`.
  void reply(const std::string& body, long status = 200) {
    // Each call expects exactly one request on the transport, so a test with several replies
    // installs a new transport before each.
    auto task = service_->getAppConfig();
    ASSERT_TRUE(task);
    ASSERT_EQ(sent(), 1u);
    last().respond(status, "application/json", body);
    // The response is handled asynchronously, so the helper waits for the task to finish before
    // any check of the callbacks' effects.
    ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
  }

  std::unique_ptr<fnd::UserDefaults> defaults_;
  std::unique_ptr<QLConfigService> service_;
  fnd::ObserverToken observer_;
  std::size_t rebuilds_ = 0;
  std::size_t reloads_ = 0;
  bool shownLearningPark_ = false;
};

TEST_F(QLConfigServiceTest, RequestIsASignedGetOfTheConfigPath) {
  service_->getAppConfig();
  ASSERT_EQ(sent(), 1u);
  EXPECT_EQ(last().method(), "GET");
  // The URL must start with the test host, the config path and a query string; rfind from position
  // 0 is a prefix test.
  EXPECT_EQ(last().url().rfind("http://api.test/parent/app/config?", 0), 0u) << last().url();
  EXPECT_NE(last().url().find("vqparam="), std::string::npos);
}

TEST_F(QLConfigServiceTest, PayloadsAreStoredAsTheyCameOrDropped) {
  struct Case {
    const char* name;
    const char* body;
    Json stored;  // null: nothing stored
    bool learningPark;
  };
  const Case cases[] = {
      {"shows the park", R"({"code":99999,"data":{"isDisplayLearningCenter":true}})",
       Json::parse(R"({"isDisplayLearningCenter":true})"), true},
      {"key missing", R"({"code":99999,"data":{"other":null}})", Json::parse(R"({"other":null})"),
       false},
      {"hides the park", R"({"code":99999,"data":{"isDisplayLearningCenter":false}})",
       Json::parse(R"({"isDisplayLearningCenter":false})"), false},
      {"array", R"({"code":99999,"data":[1,2]})", nullptr, false},
      {"null", R"({"code":99999,"data":null})", nullptr, false},
      {"no data", R"({"code":99999})", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty storage, a fresh service and a fresh transport, so reply() sees
    // exactly one sent request.
    defaults_->remove(kQLConfigStorageKey);
    restart();
    transport_ = std::make_shared<net::FakeTransport>();
    SimRequest::setTransport(transport_);
    rebuilds_ = reloads_ = 0;
    shownLearningPark_ = false;

    ASSERT_NO_FATAL_FAILURE(reply(c.body));
    EXPECT_EQ(defaults_->object(kQLConfigStorageKey), c.stored);
    // A stored payload means one rebuild and one notification; a dropped one means none.
    const std::size_t changes = c.stored.is_null() ? 0 : 1;
    EXPECT_EQ(rebuilds_, changes);
    EXPECT_EQ(reloads_, changes);
    EXPECT_EQ(shownLearningPark_, c.learningPark);
    auto model = service_->configModel();
    EXPECT_EQ(model != nullptr, !c.stored.is_null());
    if (model) {
      EXPECT_EQ(model->isDisplayLearningCenter(), c.learningPark);
    }
  }
}

TEST_F(QLConfigServiceTest, ADroppedOrFailedReplyKeepsTheStoredConfiguration) {
  // Seeds a good configuration directly, then zeroes the counters so that only the failing replies
  // are measured.
  service_->dealWithJsonData(Json::parse(R"({"isDisplayLearningCenter":true})"));
  rebuilds_ = reloads_ = 0;
  struct Case {
    const char* name;
    long status;
    const char* body;
  };
  const Case cases[] = {
      {"server error code", 200, R"({"code":30001,"msg":"busy"})"},
      {"HTTP 500", 500, "{}"},
      {"array payload", 200, R"({"code":99999,"data":[]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    transport_ = std::make_shared<net::FakeTransport>();
    SimRequest::setTransport(transport_);
    ASSERT_NO_FATAL_FAILURE(reply(c.body, c.status));
    EXPECT_EQ(rebuilds_, 0u);
    EXPECT_EQ(reloads_, 0u);
    ASSERT_TRUE(service_->configModel());
    EXPECT_TRUE(service_->configModel()->isDisplayLearningCenter());
  }
}

TEST_F(QLConfigServiceTest, TheStoredConfigurationOutlivesTheProcessUntilCleared) {
  service_->dealWithJsonData(Json::parse(R"({"isDisplayLearningCenter":true})"));
  // restart() keeps the file, so the new defaults and service read the saved configuration back.
  restart();
  ASSERT_TRUE(service_->configModel());
  EXPECT_TRUE(service_->configModel()->isDisplayLearningCenter());

  // Clearing removes the key from storage, so a later restart also finds nothing.
  service_->clearAppConfig();
  EXPECT_EQ(service_->configModel(), nullptr);
  EXPECT_TRUE(defaults_->object(kQLConfigStorageKey).is_null());
  restart();
  EXPECT_EQ(service_->configModel(), nullptr);
}

TEST_F(QLConfigServiceTest, EveryReadFollowsTheStoredValue) {
  service_->dealWithJsonData(Json::parse(R"({"isDisplayLearningCenter":true})"));
  // The value is written without going through the service, and the next read still picks up false
  // although the model built last said true.
  defaults_->set(kQLConfigStorageKey, Json::parse(R"({"isDisplayLearningCenter":false})"));
  ASSERT_TRUE(service_->configModel());
  EXPECT_FALSE(service_->configModel()->isDisplayLearningCenter());
  // A stored value the mapper cannot read gives no model, and the model set before goes too.
  defaults_->set(kQLConfigStorageKey, "not an object");
  EXPECT_EQ(service_->configModel(), nullptr);
}

TEST(QLSharedConfigServiceTest, RebuildsTheAppsRootFromTheNewConfiguration) {
  qltest::TemporaryHome home;
  std::size_t reloads = 0;
  auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
      kQLConfigTabbarReloadNotification, nullptr, [&](const fnd::Notification&) { ++reloads; });
  // The shared service lives for the whole process, so this test keeps its own notification
  // counter and root instead of the fixture's.
  auto& shared = QLConfigService::sharedConfigService();
  // No root registered yet: nothing to rebuild, the configuration is still kept.
  shared.dealWithJsonData({{"isDisplayLearningCenter", false}});
  std::vector<bool> rebuilds;  // whether each rebuild found the learning park on
  // The root's reset hook records what the configuration said at the moment of each rebuild.
  auto root = std::make_shared<qltest::TablessRoot>();
  root->onReset = [&] {
    auto model = shared.configModel();
    rebuilds.push_back(model && model->isDisplayLearningCenter());
  };
  QLRootTabBarController::setAppRoot(root);
  shared.dealWithJsonData({{"isDisplayLearningCenter", true}});
  shared.dealWithJsonData({{"isDisplayLearningCenter", false}});
  // Only the two payloads after registration rebuild, each seeing its own value, while all three
  // are announced.
  EXPECT_EQ(rebuilds, (std::vector<bool>{true, false}));
  EXPECT_EQ(reloads, 3u);
}

}  // namespace
