#pragma once
#include <optional>
#include <string>
#include <vector>

#include "media/PixToolClass.h"

// The classes the program registered at load time, in registration order: this system's
// stand-in for asking the runtime for its class list. Registering a name again replaces
// nothing and keeps its place, so the load hooks may run twice. Thread-safe.
class PixClassList {
 public:
  static void registerClass(PixToolClass toolClass);
  static std::optional<PixToolClass> classNamed(const std::string& name);
  // Every registered class that has `className` among its ancestors (not the class itself),
  // in registration order.
  static std::vector<PixToolClass> subclassesOfClass(const std::string& className);
};
