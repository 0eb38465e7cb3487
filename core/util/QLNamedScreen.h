#pragma once
#include <string>

// A screen of the app that tells its class name: the router compares it with the tab roots'
// names, and screens that do not stand on the base screen (the web pages) answer it too.
class QLNamedScreen {
 public:
  virtual ~QLNamedScreen() = default;
  virtual std::string className() const = 0;
};
