#pragma once

// The settings applied once at launch.
class QLLauchSettings {
 public:
  // The status bar, the navigation bars' title style and the kit lines' colour.
  static void launchUIInterfaceSetting();
  // Crash reporter, server address, environment (with the sweep of cut writes), the logouts
  // an earlier run owes the server, image cache, analytics and, last, the rating prompt.
  static void launchEnviromentSetting();
  // The rating prompt's texts and timing, and the store id it sends the user to.
  static void setupAppStoreRecommend();
};
