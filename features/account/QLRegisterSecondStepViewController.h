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

// Second page of the registration: asks for the SMS code as it loads, counts the wait before
// a resend, and registers with the typed code. A registration signs the parent in and opens
// the linking of a child at once: the offer of the pupil account under her own number when
// the server knows one, else the link form.
class QLRegisterSecondStepViewController : public QLLoginBaseViewController {
 public:
  void viewDidLoad() override;
  void textFieldTextDidChanged(QLTextField& field) override;

  void requestVerifyCode();
  void didClickSendButton();
  void didClickRegisterButton();

  const std::string& phoneNumber() const { return phoneNumber_; }
  void setPhoneNumber(std::string phoneNumber) { phoneNumber_ = std::move(phoneNumber); }
  const std::string& password() const { return password_; }
  void setPassword(std::string password) { password_ = std::move(password); }

  const std::shared_ptr<ui::Label>& sendTipLabel() const { return sendTipLabel_; }
  const std::shared_ptr<QLTextField>& verifyCodeTextField() const { return verifyCodeTextField_; }
  const std::shared_ptr<ui::Button>& registerButton() const { return registerButton_; }
  const std::shared_ptr<SimButton>& sendVerifyCodeButton() const { return sendVerifyCodeButton_; }
  const std::shared_ptr<QLVerifyCodeCountdown>& countdown() const { return countdown_; }

  std::string className() const override { return "QLRegisterSecondStepViewController"; }

 private:
  // The offer or the form, over whatever the parent sees.
  void presentAssociation(bool sameMobileChild);

  std::string phoneNumber_;
  std::string password_;
  std::shared_ptr<ui::Label> sendTipLabel_;
  std::shared_ptr<QLTextField> verifyCodeTextField_;
  std::shared_ptr<ui::Button> registerButton_;
  std::shared_ptr<SimButton> sendVerifyCodeButton_;
  std::shared_ptr<QLVerifyCodeCountdown> countdown_;
};
