#pragma once

// The settings applied once at launch.
class QLLauchSettings {
 public:
  // The status bar, the navigation bars' title style and the kit lines' colour.
  static void launchUIInterfaceSetting();
  // Server address, environment and image cache.
  static void launchEnviromentSetting();
};
