/*
 * Keeps the rating prompt's configuration in one shared instance and builds the store's ratings
 * address from the settings' store host and the configured store id, opening it through the
 * application and logging the outcome.
 */
#include "ratingprompt/RatingPrompt.h"

#include "fnd/Log.h"
#include "fnd/MainThread.h"
#include "fnd/Settings.h"
#include "ui/Application.h"

namespace ratingprompt {

RatingPrompt& RatingPrompt::shared() {
  static RatingPrompt instance;
  return instance;
}

void RatingPrompt::setConfiguration(Configuration configuration) {
  FND_ASSERT_MAIN_THREAD();
  configuration_ = std::move(configuration);
}

std::string RatingPrompt::ratingsPageURL() const {
  if (configuration_.appStoreID.empty()) return {};
  return "itms-apps://" + fnd::Settings::shared().appStoreHost + "/app/id" +
         configuration_.appStoreID;
}

bool RatingPrompt::openRatingsPageInAppStore() {
  FND_ASSERT_MAIN_THREAD();
  const std::string url = ratingsPageURL();
  if (url.empty()) {
    fnd::log("[rating] no store id: the ratings page cannot be opened");
    return false;
  }
  // False here also comes back to the caller, with a "cannot open" line logged.
  const bool opened = ui::Application::shared().openURL(url);
  fnd::log("[rating] " + std::string(opened ? "opened " : "cannot open ") + url);
  return opened;
}

}  // namespace ratingprompt
