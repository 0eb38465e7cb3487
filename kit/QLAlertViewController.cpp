/*
 * Hosts one alert container as the controller's root view, and reapplies the stored root
 * preference for status bar visibility at load, before appearing and after disappearing.
 */
#include "kit/QLAlertViewController.h"

#include "kit/QLAlertContainerView.h"
#include "ui/Application.h"

void QLAlertViewController::loadView() { setView(alertContainerView_); }

void QLAlertViewController::viewDidLoad() {
  alertContainerView_->setup();
  ui::Application::shared().setStatusBarHidden(rootPrefersStatusBarHidden_);
}

void QLAlertViewController::viewWillAppear(bool) {
  ui::Application::shared().setStatusBarHidden(rootPrefersStatusBarHidden_);
}

void QLAlertViewController::viewDidDisappear(bool) {
  ui::Application::shared().setStatusBarHidden(rootPrefersStatusBarHidden_);
}
