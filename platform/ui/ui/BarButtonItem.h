#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "gfx/TextAttributes.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace ui {

class View;
class BarButtonItem;

enum class BarButtonItemStyle { Plain, Done };
// The system's own items: Done and Cancel carry the system titles ("完成", "取消"; Done in
// the bold style); the spaces show nothing and only spread the items of a toolbar.
enum class BarButtonSystemItem { Done, Cancel, FlexibleSpace, FixedSpace };

// A button of a navigation bar: a title, an image, or a custom view. The bar makes a
// button for the first two; a custom view is shown as it is and takes its own touches.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
 public:
  using Action = std::function<void(BarButtonItem&)>;

  BarButtonItem() = default;
  BarButtonItem(std::string title, BarButtonItemStyle style, Action action);
  BarButtonItem(std::shared_ptr<const gfx::Image> image, BarButtonItemStyle style, Action action);
  explicit BarButtonItem(std::shared_ptr<View> customView);
  static std::shared_ptr<BarButtonItem> systemItem(BarButtonSystemItem item, Action action = {});
  std::optional<BarButtonSystemItem> systemItemKind() const { return system_; }
  // The width a fixed space takes in a toolbar.
  double width() const { return width_; }
  void setWidth(double w) { width_ = w; changed(); }

  const std::string& title() const { return title_; }
  void setTitle(std::string t) { title_ = std::move(t); changed(); }
  const std::shared_ptr<const gfx::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const gfx::Image> i) { image_ = std::move(i); changed(); }
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> v) { customView_ = std::move(v); changed(); }
  BarButtonItemStyle style() const { return style_; }
  void setStyle(BarButtonItemStyle s) { style_ = s; changed(); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; changed(); }
  std::optional<gfx::Color> tintColor() const { return tint_; }
  void setTintColor(std::optional<gfx::Color> c) { tint_ = c; changed(); }
  int tag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  // Normal-state title attributes; unset ones come from appearance().
  const gfx::TextAttributes& titleTextAttributes() const { return titleAttributes_; }
  void setTitleTextAttributes(gfx::TextAttributes a) { titleAttributes_ = std::move(a); changed(); }

  const Action& action() const { return action_; }
  void setAction(Action a) { action_ = std::move(a); }
  // What a tap on the item's button does.
  void perform() { if (action_ && enabled_) action_(*this); }

  // Class-wide defaults of items inside navigation bars.
  struct Appearance {
    gfx::TextAttributes titleTextAttributes;
  };
  static Appearance& appearance();

  // The bar that shows the item listens here for changes.
  void setChangeHandler(std::function<void()> h) { onChange_ = std::move(h); }

 private:
  void changed() { if (onChange_) onChange_(); }

  std::string title_;
  std::shared_ptr<const gfx::Image> image_;
  std::shared_ptr<View> customView_;
  BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
  std::optional<gfx::Color> tint_;
  gfx::TextAttributes titleAttributes_;
  Action action_;
  std::function<void()> onChange_;
  std::optional<BarButtonSystemItem> system_;
  double width_ = 0;
  int tag_ = 0;
  bool enabled_ = true;
};

}  // namespace ui
