#pragma once
#include <string>

#include "core/portal/QLPortalable.h"
#include "core/util/QLBaseViewController.h"

// The root of the feed tab: the class feed. Reachable by the "/feedstatus" link.
class QLFeedStatusViewController : public QLBaseViewController, public QLPortalable {
 public:
  // Registers the "/feedstatus" link with the portal; later calls change nothing.
  static void load();

  // Without a linked child the link prompt covers the feed until one is linked.
  void viewDidLoad() override;
  // Fetches the feed again. The feed list itself is not built yet: nothing to fetch into.
  void refreshFeedList() {}

  std::string rootViewControllerClassName() const override { return className(); }
  bool needSignIn() const override { return true; }
  std::string className() const override { return "QLFeedStatusViewController"; }
};
