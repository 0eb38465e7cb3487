#pragma once
#include <memory>
#include <string>

#include "features/account/QLLoginBaseViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

// The entry of the account flow, shown when nobody is signed in and whenever a screen needs
// a signed-in parent: free registration or sign-in. It is the root of its flow's stack, so
// it shows no back button, and it hides the stack's bar view for every page of the flow.
class QLStartLoginViewController : public QLLoginBaseViewController {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void didClickRegisterButton();
  void didClickLoginButton();

  // The page's views, for the tests.
  const std::shared_ptr<ui::ImageView>& titleImageView() const { return titleImageView_; }
  const std::shared_ptr<ui::ImageView>& loginTipImageView() const { return loginTipImageView_; }
  const std::shared_ptr<ui::Button>& registerButton() const { return registerButton_; }
  const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
  const std::shared_ptr<ui::Label>& copyrightLabel() const { return copyrightLabel_; }
  const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
  const std::shared_ptr<ui::ImageView>& iconImageView() const { return iconImageView_; }
  const std::shared_ptr<ui::Label>& appNameLabel() const { return appNameLabel_; }

  // The start screen has no way back.
  std::shared_ptr<ui::View> backControl() override { return nullptr; }

  std::string className() const override { return "QLStartLoginViewController"; }

 private:
  std::shared_ptr<ui::ImageView> titleImageView_;
  std::shared_ptr<ui::ImageView> loginTipImageView_;
  std::shared_ptr<ui::Button> registerButton_;
  std::shared_ptr<ui::Button> loginButton_;
  std::shared_ptr<ui::Label> copyrightLabel_;
  std::shared_ptr<ui::View> bgView_;
  std::shared_ptr<ui::ImageView> iconImageView_;
  std::shared_ptr<ui::Label> appNameLabel_;
};
