#pragma once

// The settings applied once at launch.
class QLLauchSettings {
 public:
  // The status bar.
  static void launchUIInterfaceSetting();
  // Crash reporter, server address, environment, image cache and analytics.
  static void launchEnviromentSetting();
};
