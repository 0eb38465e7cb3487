/*
 * Builds bar button items from a title, an image, a custom view or a system kind, and keeps the
 * class-wide appearance defaults.
 */
#include "ui/BarButtonItem.h"

#include "ui/View.h"

namespace ui {

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<const gfx::Image> image, BarButtonItemStyle style,
                             Action action)
    : image_(std::move(image)), style_(style), action_(std::move(action)) {}

// A custom-view item keeps the Plain style and no action, since the view takes its own touches.
BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

std::shared_ptr<BarButtonItem> BarButtonItem::systemItem(BarButtonSystemItem item, Action action) {
  auto made = std::make_shared<BarButtonItem>();
  made->system_ = item;
  made->action_ = std::move(action);
  // Done gets its system title and the bold Done style, Cancel only its title; the space kinds
  // keep an empty title.
  if (item == BarButtonSystemItem::Done) {
    made->title_ = "完成";
    made->style_ = BarButtonItemStyle::Done;
  } else if (item == BarButtonSystemItem::Cancel) {
    made->title_ = "取消";
  }
  return made;
}

BarButtonItem::Appearance& BarButtonItem::appearance() {
  // One shared Appearance for the whole class, made on first use.
  static Appearance a;
  return a;
}

}  // namespace ui
