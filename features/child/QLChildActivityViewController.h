#pragma once
#include <memory>
#include <string>

#include "core/portal/QLPortalable.h"
#include "core/util/QLBaseViewController.h"
#include "fnd/NotificationCenter.h"

namespace ui {
class ScrollView;
}  // namespace ui

// The root of the children tab: the child's study records and behaviour records as two
// pages side by side. Reachable by the "/behavior" link, whose "tab" picks the page.
class QLChildActivityViewController : public QLBaseViewController, public QLPortalable {
 public:
  // Registers the "/behavior" link with the portal; later calls change nothing.
  static void load();

  void viewDidLoad() override;

  // The two pages, one screen width each; made on first read.
  const std::shared_ptr<ui::ScrollView>& backScrollView();
  // Scrolls, animated, to page 0 (study records) or 1 (behaviour records); another index
  // leaves the page as it is.
  void showSubPage(long index);
  // Shows the record area only while the parent has a linked child; without one, the link
  // prompt, which reloads again once a child is linked.
  void reloadData();

  std::string rootViewControllerClassName() const override { return className(); }
  bool needSignIn() const override { return true; }
  std::string className() const override { return "QLChildActivityViewController"; }

 private:
  std::shared_ptr<ui::ScrollView> backScrollView_;
  fnd::ObserverToken didLoginObserver_;
  fnd::ObserverToken tabbarReloadObserver_;
};
