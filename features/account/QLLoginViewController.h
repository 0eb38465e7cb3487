#pragma once
#include <memory>
#include <string>

#include "features/account/QLLoginBaseViewController.h"
#include "ui/ScrollView.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class SimButton;

// The page of the account flow where a parent signs in with her mobile number and password.
// On success it runs the flow's block, brings the tabs up to date for her and closes the
// whole flow; on failure it shows why and keeps what she typed.
class QLLoginViewController : public QLLoginBaseViewController, public ui::ScrollViewDelegate {
 public:
  // Longest texts that can be typed; pasting below the limit takes the whole paste.
  static constexpr std::size_t kMobileLimit = 11;
  // Every password the account allows (6 to 20 characters) must be typeable.
  static constexpr std::size_t kPasswordLimit = 20;
  // How far the content moves up on a 320 × 480 phone while a field is edited.
  static constexpr double kSmallScreenKeyboardOffset = 110;

  void viewDidLoad() override;

  void textFieldTextDidChanged(QLTextField& field) override;
  bool shouldChangeCharacters(ui::TextField& field, gfx::TextRange range,
                              const std::string& replacement) override;
  bool shouldReturn(ui::TextField& field) override;
  void keyboardWillShowFrameNotification(const fnd::Notification& notification) override;
  void keyboardWillHideFrameNotification(const fnd::Notification& notification) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

  void didClickLoginButton();
  void didClickForgetButton();

  const std::shared_ptr<ui::ScrollView>& contentView() const { return contentView_; }
  const std::shared_ptr<ui::ImageView>& loginLogoView() const { return loginLogoView_; }
  const std::shared_ptr<ui::Label>& loginAppNameLabel() const { return loginAppNameLabel_; }
  const std::shared_ptr<QLTextField>& phoneTextField() const { return phoneTextField_; }
  const std::shared_ptr<QLTextField>& pwdTextField() const { return pwdTextField_; }
  const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
  const std::shared_ptr<SimButton>& forgetPwdButton() const { return forgetPwdButton_; }

  std::string className() const override { return "QLLoginViewController"; }

 private:
  // Whether the keyboard moves the content: on phones of a 480-point screen only.
  static bool keyboardCoversFields();
  void moveContent(double offsetY, const fnd::Notification& notification);

  std::shared_ptr<ui::ScrollView> contentView_;
  std::shared_ptr<ui::ImageView> loginLogoView_;
  std::shared_ptr<ui::Label> loginAppNameLabel_;
  std::shared_ptr<QLTextField> phoneTextField_;
  std::shared_ptr<QLTextField> pwdTextField_;
  std::shared_ptr<ui::Button> loginButton_;
  std::shared_ptr<SimButton> forgetPwdButton_;
  double lastContentOffset_ = 0;
};
