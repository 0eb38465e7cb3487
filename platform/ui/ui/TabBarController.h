#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "ui/TabBar.h"
#include "ui/ViewController.h"

namespace ui {

class TabBarController;

// Held weakly.
class TabBarControllerDelegate {
 public:
  virtual ~TabBarControllerDelegate() = default;
  virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
  virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

// Tabs of controllers over a tab bar. The view holds the content view first (the selected
// controller's view fills it) and the tab bar along the bottom. A tab switch is immediate:
// the old tab's willDisappear, the new tab's willAppear, then didDisappear and didAppear.
// Tapping the selected tab again pops its navigation stack to the root, as on the phone.
class TabBarController : public ViewController, public TabBarDelegate {
 public:
  static constexpr std::size_t kNoSelection = static_cast<std::size_t>(-1);

  TabBarController();

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return controllers_; }
  virtual void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
  std::size_t selectedIndex() const { return selected_; }
  virtual void setSelectedIndex(std::size_t index);
  std::shared_ptr<ViewController> selectedViewController() const;
  void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

  const std::shared_ptr<TabBar>& tabBar();
  // The view that holds the selected controller's view (the first subview of the view).
  const std::shared_ptr<View>& contentView() { view(); return content_; }

  std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TabBarControllerDelegate> d) { delegate_ = std::move(d); }

  // Moves the bar just below the view (its y becomes the view's height) while the
  // navigation stack `from` shows a controller that asks for it, and back. Only the selected
  // tab's stack is heard.
  void setBottomBarHidden(bool hidden, const ViewController* from);

  void loadView() override;
  void viewWillLayoutSubviews() override;
  void didSelectItem(TabBar& bar, TabBarItem& item) override;

 protected:
  std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
  // Content and bar frames for the view's size; run when that size changes.
  virtual void layoutContentAndBar();

 private:
  void showSelected(const std::shared_ptr<ViewController>& old);

  std::vector<std::shared_ptr<ViewController>> controllers_;
  std::size_t selected_ = kNoSelection;
  std::shared_ptr<TabBar> tabBar_;
  std::shared_ptr<View> content_;
  std::weak_ptr<TabBarControllerDelegate> delegate_;
  gfx::Size laidOutSize_;
};

}  // namespace ui
