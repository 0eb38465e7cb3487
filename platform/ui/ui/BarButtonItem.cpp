#include "ui/BarButtonItem.h"

#include "ui/View.h"

namespace ui {

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<const gfx::Image> image, BarButtonItemStyle style,
                             Action action)
    : image_(std::move(image)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

BarButtonItem::Appearance& BarButtonItem::appearance() {
  static Appearance a;
  return a;
}

}  // namespace ui
