/*
 * Runs the environment step once and checks its visible effects: analytics has started, a
 * cut-short album save is swept away, and the rating prompt's whole configuration matches. Opening
 * the ratings page then confirms that the store id and host from the settings reach the opened
 * address.
 */
#include "app/QLLauchSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "analytics/AnalyticsClient.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Settings.h"
#include "ratingprompt/RatingPrompt.h"
#include "ui/Application.h"
#include "ui/ImagePickerController.h"

namespace {

TEST(QLLauchSettingsTest, TheEnvironmentStepEndsWithTheRatingPromptAfterAnalytics) {
  fnd::useManualClock();
  // Gives the test a home of its own, so the photo folder, the defaults and the prompt's state
  // start empty and are not shared with other tests.
  qltest::TemporaryHome home;
  fnd::Settings settings = fnd::Settings::shared();
  settings.appStoreId = "1183402017";
  settings.appStoreHost = "store.test";
  // The step reads the id and host from the settings, so the override must come before the call.
  fnd::Settings::override(settings);
  // A save to the album that the end of the last run cut short.
  const auto cut = ui::ImagePickerController::photoFolder() / "IMG_0001.JPG.tmp-Ab12Cd";
  std::filesystem::create_directories(cut.parent_path());
  std::ofstream(cut) << "half";

  // Everything below checks the state this one call leaves behind.
  QLLauchSettings::launchEnviromentSetting();

  EXPECT_TRUE(analytics::AnalyticsClient::shared().isStarted());
  // The sweep finishes on the global queue. Waiting for the queue to go idle, with a cap of 10 s,
  // makes the existence check below meaningful, and a hang fails the test instead of letting it
  // pass too early.
  ASSERT_TRUE(fnd::globalQueue().waitUntilIdle(std::chrono::seconds(10)));
  EXPECT_FALSE(std::filesystem::exists(cut));
  ratingprompt::Configuration expected;
  expected.messageTitle = "说说Quillor";
  expected.message = "感谢您对Quillor以及在线教育的支持， 赏个评价可否？";
  expected.cancelButtonLabel = "忍痛拒绝";
  expected.remindButtonLabel = "以后再说啦~";
  expected.rateButtonLabel = "好的，么么哒";
  expected.usesPerWeekForPrompt = 10;
  expected.daysUntilPrompt = 3;
  expected.promptAtLaunch = false;
  expected.onlyPromptIfLatestVersion = false;
  expected.appStoreID = "1183402017";
  expected.promptForNewVersionIfUserRated = true;
  auto& prompt = ratingprompt::RatingPrompt::shared();
  // Compares the whole configuration, so a field added to the setup without its test counterpart
  // makes the test fail.
  EXPECT_EQ(prompt.configuration(), expected);
  // The message's comma is the full-width one followed by an ASCII space.
  EXPECT_NE(prompt.configuration().message.find("\xEF\xBC\x8C "), std::string::npos);

  // The application is the process's: what earlier tests opened stays in its list.
  const auto opened = ui::Application::shared().openedURLs().size();
  // Fails the test if the prompt cannot open the page.
  ASSERT_TRUE(prompt.openRatingsPageInAppStore());
  const auto& urls = ui::Application::shared().openedURLs();
  // Only the addresses added after the count was taken are compared, so the expectation is exactly
  // one address built from the overridden host and id.
  EXPECT_EQ(std::vector<std::string>(urls.begin() + static_cast<std::ptrdiff_t>(opened), urls.end()),
            std::vector<std::string>{"itms-apps://store.test/app/id1183402017"});
}

}  // namespace
