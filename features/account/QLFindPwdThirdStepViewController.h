#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "features/account/QLLoginBaseViewController.h"

namespace ui {
class Button;
}  // namespace ui

// Last page of the password reset: the new password twice. The code the server checked on
// the page before is sent again with it. On success the page runs the block it was handed,
// which brings the parent back to the sign-in page; nobody is signed in by a reset.
class QLFindPwdThirdStepViewController : public QLLoginBaseViewController {
 public:
  // Every password the account allows (6 to 20 characters) must be typeable, as on the
  // sign-in page.
  static constexpr std::size_t kPasswordLimit = 20;

  void viewDidLoad() override;
  void textFieldTextDidChanged(QLTextField& field) override;
  bool shouldChangeCharacters(ui::TextField& field, gfx::TextRange range,
                              const std::string& replacement) override;

  void didClickCompleteButton();

  const std::string& phoneNumber() const { return phoneNumber_; }
  void setPhoneNumber(std::string phoneNumber) { phoneNumber_ = std::move(phoneNumber); }
  const std::string& verifyCode() const { return verifyCode_; }
  void setVerifyCode(std::string verifyCode) { verifyCode_ = std::move(verifyCode); }

  const std::shared_ptr<QLTextField>& pwdTextField() const { return pwdTextField_; }
  const std::shared_ptr<QLTextField>& confirmPwdTextField() const { return confirmPwdTextField_; }
  const std::shared_ptr<ui::Button>& completeButton() const { return completeButton_; }

  std::string className() const override { return "QLFindPwdThirdStepViewController"; }

 private:
  std::shared_ptr<QLTextField> passwordField(const std::string& placeHolder);

  std::string phoneNumber_;
  std::string verifyCode_;
  std::shared_ptr<QLTextField> pwdTextField_;
  std::shared_ptr<QLTextField> confirmPwdTextField_;
  std::shared_ptr<ui::Button> completeButton_;
};
