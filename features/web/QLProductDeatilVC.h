#pragma once
#include <string>

#include "features/web/QLBaseWebViewVC.h"

// The page of a learning-park product or banner, under the title its opener gives. It
// loads again every time it appears. Until videos play in the app, "playVideo" does nothing.
class QLProductDeatilVC : public QLBaseWebViewVC {
 public:
  using QLBaseWebViewVC::QLBaseWebViewVC;

  const std::string& deatilTitle() const { return deatilTitle_; }
  void setDeatilTitle(std::string title) { deatilTitle_ = std::move(title); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  std::string className() const override { return "QLProductDeatilVC"; }

 private:
  std::string deatilTitle_;
};
