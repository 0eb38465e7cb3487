#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;
class BarButtonItem;

// What a navigation bar shows for one controller: title or title view, a prompt, bar
// items on both sides, and whether the back button shows.
class NavigationItem {
 public:
  explicit NavigationItem(std::string title = {}) : title_(std::move(title)) {}

  const std::string& title() const { return title_; }
  void setTitle(std::string t) { title_ = std::move(t); changed(); }
  const std::shared_ptr<View>& titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<View> v) { titleView_ = std::move(v); changed(); }
  // A line above the title; a bar showing an item with one is taller (empty: none).
  const std::string& prompt() const { return prompt_; }
  void setPrompt(std::string p) { prompt_ = std::move(p); changed(); }

  // The first of each side's list.
  std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  // Left items run inward from the left edge, right items inward from the right edge.
  const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
  void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
  const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
  void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);

  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool h, bool animated = false);
  // What the next item's back button shows for this one; none: the title.
  const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return back_; }
  void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) { back_ = std::move(item); changed(); }

  // The bar that shows the item listens here for changes.
  void setChangeHandler(std::function<void()> h) { onChange_ = std::move(h); }

 private:
  void changed() { if (onChange_) onChange_(); }

  std::string title_;
  std::string prompt_;
  std::shared_ptr<View> titleView_;
  std::vector<std::shared_ptr<BarButtonItem>> left_;
  std::vector<std::shared_ptr<BarButtonItem>> right_;
  std::shared_ptr<BarButtonItem> back_;
  std::function<void()> onChange_;
  bool hidesBackButton_ = false;
};

}  // namespace ui
