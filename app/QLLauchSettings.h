#pragma once

// The settings applied once at launch.
class QLLauchSettings {
 public:
  // The status bar, the navigation bars' title style and the kit lines' colour.
  static void launchUIInterfaceSetting();
  // Crash reporter, server address, environment, image cache and analytics.
  static void launchEnviromentSetting();
};
