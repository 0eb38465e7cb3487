#pragma once
#include <memory>

#include "ui/ViewController.h"

class QLAlertContainerView;

// Root of one alert window: its view is the container, and it keeps the status bar in the
// state the app's own root controller wanted when the alert came up.
class QLAlertViewController : public ui::ViewController {
 public:
  const std::shared_ptr<QLAlertContainerView>& alertContainerView() const { return alertContainerView_; }
  void setAlertContainerView(std::shared_ptr<QLAlertContainerView> view) { alertContainerView_ = std::move(view); }
  bool rootViewControllerPrefersStatusBarHidden() const { return rootPrefersStatusBarHidden_; }
  void setRootViewControllerPrefersStatusBarHidden(bool hidden) { rootPrefersStatusBarHidden_ = hidden; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  bool prefersStatusBarHidden() const override { return rootPrefersStatusBarHidden_; }

 private:
  std::shared_ptr<QLAlertContainerView> alertContainerView_;
  bool rootPrefersStatusBarHidden_ = false;
};
