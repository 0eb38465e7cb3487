#pragma once
#include <string>

// A screen that a deep link can lead to: under which tab root it lives, and whether only a
// signed-in parent may see it. The router asks both before it moves the user.
class QLPortalable {
 public:
  virtual ~QLPortalable() = default;
  // The class name of the tab root the screen lives under.
  virtual std::string rootViewControllerClassName() const = 0;
  virtual bool needSignIn() const = 0;
};
