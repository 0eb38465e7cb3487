#pragma once
#include <memory>
#include <optional>

namespace ui {
class ViewController;
}  // namespace ui

// What a delegate of the portal may take over. Both methods are optional: the defaults
// answer "not implemented", and the portal then uses its own fallbacks.
class QLPortalDelegate {
 public:
  virtual ~QLPortalDelegate() = default;
  // Shows `controller` from `source` by the segue value; false when not implemented.
  virtual bool showViewController(const std::shared_ptr<ui::ViewController>& /*controller*/,
                                  const std::shared_ptr<ui::ViewController>& /*source*/,
                                  long /*segue*/) {
    return false;
  }
  // The controller on top; nullopt when not implemented.
  virtual std::optional<std::shared_ptr<ui::ViewController>> currentViewController() {
    return std::nullopt;
  }
};
