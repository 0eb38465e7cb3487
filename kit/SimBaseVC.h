#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ui/ViewController.h"

// The kit's base screen. Its view starts below the navigation bar and ends above the tab
// bar (no extended edges, no automatic scroll insets); inside a navigation stack every
// screen but the root gets the kit's back item unless it set a left item of its own. It
// records whether it is on screen and whether it has left the screen yet.
//
// From system 7 the navigation bar's title is cleared at load (titleStr sets it again), so
// a title given to initWithTitle names the screen elsewhere (tab item) but not in the bar.
class SimBaseVC : public ui::ViewController {
 public:
  SimBaseVC();
  static std::shared_ptr<SimBaseVC> initWithTitle(const std::string& title);

  // From viewWillAppear until viewDidDisappear.
  bool bViewAppear() const { return bViewAppear_; }
  // Until the view has disappeared for the first time.
  bool bFirstViewAppear() const { return bFirstViewAppear_; }
  const std::string& titleStr() const { return titleStr_; }
  void setTitleStr(std::string title) { titleStr_ = std::move(title); }

  // The left item becomes the kit's back item: icons only, or with the text.
  void addBackItem(const std::optional<std::string>& text = std::nullopt);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  bool bViewAppear_ = false;
  bool bFirstViewAppear_ = true;
  std::string titleStr_;
};
