/*
 * Tests the shared rating prompt. Because the prompt, the settings and the application's list of
 * opened addresses all live for the whole process, each test sets its own configuration and store
 * host and looks only at addresses opened after it began.
 */
#include "ratingprompt/RatingPrompt.h"

#include <gtest/gtest.h>

#include "fnd/Log.h"
#include "fnd/Settings.h"
#include "ui/Application.h"

namespace {

// Copies the current settings, changes only the host and installs the copy as the override.
void ratingPromptUseStoreHost(const std::string& host) {
  fnd::Settings settings = fnd::Settings::shared();
  settings.appStoreHost = host;
  fnd::Settings::override(settings);
}

TEST(RatingPromptTest, KeepsItsConfiguration) {
  ratingprompt::Configuration configuration;
  configuration.messageTitle = "标题";
  configuration.usesPerWeekForPrompt = 10;
  configuration.daysUntilPrompt = 3;
  configuration.promptAtLaunch = false;
  configuration.appStoreID = "1183402017";
  auto& prompt = ratingprompt::RatingPrompt::shared();
  prompt.setConfiguration(configuration);
  // Compared with the defaulted ==, so every field must come back unchanged.
  EXPECT_EQ(prompt.configuration(), configuration);
  EXPECT_EQ(prompt.configuration().messageTitle, "标题");
}

TEST(RatingPromptTest, OpensTheStorePageOfItsStoreIdAndLogsIt) {
  ratingPromptUseStoreHost("store.test");
  auto& prompt = ratingprompt::RatingPrompt::shared();
  ratingprompt::Configuration configuration;
  configuration.appStoreID = "1183402017";
  prompt.setConfiguration(configuration);

  fnd::LogCapture log;
  // The opened addresses are the process's: this test's come after the earlier tests'.
  const std::size_t before = ui::Application::shared().openedURLs().size();
  EXPECT_TRUE(prompt.openRatingsPageInAppStore());
  EXPECT_EQ(std::vector<std::string>(ui::Application::shared().openedURLs().begin() + before,
                                     ui::Application::shared().openedURLs().end()),
            std::vector<std::string>{"itms-apps://store.test/app/id1183402017"});
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"[rating] opened itms-apps://store.test/app/id1183402017"});
}

TEST(RatingPromptTest, WithoutAStoreIdNothingOpens) {
  ratingPromptUseStoreHost("store.test");
  auto& prompt = ratingprompt::RatingPrompt::shared();
  // A default Configuration has an empty store id.
  prompt.setConfiguration({});
  fnd::LogCapture log;
  const std::size_t before = ui::Application::shared().openedURLs().size();
  EXPECT_EQ(prompt.ratingsPageURL(), "");
  EXPECT_FALSE(prompt.openRatingsPageInAppStore());
  // The list has not grown, so nothing was opened.
  EXPECT_EQ(ui::Application::shared().openedURLs().size(), before);
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"[rating] no store id: the ratings page cannot be opened"});
}

}  // namespace
