#pragma once

// The settings applied once at launch.
class QLLauchSettings {
 public:
  // The status bar.
  static void launchUIInterfaceSetting();
  // Server address, environment and image cache.
  static void launchEnviromentSetting();
};
