#pragma once
#include <string>

namespace ratingprompt {

// What the prompt would say and when it would come. Kept as the app sets it: the app asks
// for the store page itself and never lets the prompt come up on its own.
struct Configuration {
  std::string messageTitle;
  std::string message;
  std::string cancelButtonLabel;
  std::string remindButtonLabel;
  std::string rateButtonLabel;
  double usesPerWeekForPrompt = 0;
  double daysUntilPrompt = 0;
  bool promptAtLaunch = true;
  bool onlyPromptIfLatestVersion = true;
  std::string appStoreID;
  bool promptForNewVersionIfUserRated = false;

  bool operator==(const Configuration&) const = default;
};

// The app-rating prompt: keeps its configuration and sends the user to the product's page in
// the store. Main thread only.
class RatingPrompt {
 public:
  static RatingPrompt& shared();

  const Configuration& configuration() const { return configuration_; }
  void setConfiguration(Configuration configuration);

  // "itms-apps://<store host>/app/id<store id>", the store host from the settings; empty
  // while no store id is set.
  std::string ratingsPageURL() const;
  // Opens ratingsPageURL() through the application and logs it; false when there is no
  // store id or the application cannot open it.
  bool openRatingsPageInAppStore();

 private:
  Configuration configuration_;
};

}  // namespace ratingprompt
