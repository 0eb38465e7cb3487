#pragma once
#include <string>

#include "gfx/Geometry.h"

namespace ui {

// The device classes the app is laid out for.
enum class ScreenClass { iPhone4, iPhone5, iPhone6, iPhone6Plus, iPad };
enum class UserInterfaceIdiom { Phone, Pad };

// The emulated device's screen (portrait only) and system facts. The simulator and tests
// choose the class before building any window; iPhone 6 with system "9.3" otherwise.
class Screen {
 public:
  static Screen& main();
  static void setMain(ScreenClass screenClass);

  ScreenClass screenClass() const { return class_; }
  // Points, origin at zero.
  gfx::Rect bounds() const;
  double scale() const;
  // Pixels.
  gfx::Rect nativeBounds() const;
  UserInterfaceIdiom idiom() const;

  // The system version the device reports, "9.3" by default.
  const std::string& systemVersion() const { return systemVersion_; }
  void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }
  int systemMajorVersion() const;

 private:
  ScreenClass class_ = ScreenClass::iPhone6;
  std::string systemVersion_ = "9.3";
};

}  // namespace ui
