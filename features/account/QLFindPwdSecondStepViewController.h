#pragma once
#include <memory>
#include <string>

#include "features/account/QLLoginBaseViewController.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class QLVerifyCodeCountdown;
class SimButton;

// Second page of the password reset: asks for the SMS code as it loads, counts the wait
// before a resend, and has the server check the typed code before the new password is asked.
class QLFindPwdSecondStepViewController : public QLLoginBaseViewController {
 public:
  void viewDidLoad() override;
  void textFieldTextDidChanged(QLTextField& field) override;

  void requestVerifyCode();
  void didClickSendButton();
  void didClickNextButton();

  const std::string& phoneNumber() const { return phoneNumber_; }
  void setPhoneNumber(std::string phoneNumber) { phoneNumber_ = std::move(phoneNumber); }

  const std::shared_ptr<ui::Label>& sendTipLabel() const { return sendTipLabel_; }
  const std::shared_ptr<QLTextField>& verifyCodeTextField() const { return verifyCodeTextField_; }
  const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }
  const std::shared_ptr<SimButton>& sendVerifyCodeButton() const { return sendVerifyCodeButton_; }
  const std::shared_ptr<QLVerifyCodeCountdown>& countdown() const { return countdown_; }

  std::string className() const override { return "QLFindPwdSecondStepViewController"; }

 private:
  std::string phoneNumber_;
  std::shared_ptr<ui::Label> sendTipLabel_;
  std::shared_ptr<QLTextField> verifyCodeTextField_;
  std::shared_ptr<ui::Button> nextButton_;
  std::shared_ptr<SimButton> sendVerifyCodeButton_;
  std::shared_ptr<QLVerifyCodeCountdown> countdown_;
};
