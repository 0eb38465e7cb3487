#pragma once
#include <memory>
#include <string>

#include "features/account/QLVerifyCodeStepViewController.h"

// Second page of the registration: registers with the typed code. A registration signs the
// parent in and opens the linking of a child at once: the offer of the pupil account under
// her own number when the server knows one, else the link form.
class QLRegisterSecondStepViewController : public QLVerifyCodeStepViewController {
 public:
  // "注册".
  void didClickSubmitButton() override;

  const std::string& password() const { return password_; }
  void setPassword(std::string password) { password_ = std::move(password); }

  const std::shared_ptr<ui::Button>& registerButton() const { return submitButton(); }

  std::string className() const override { return "QLRegisterSecondStepViewController"; }

 protected:
  Layout layout() const override;
  long long smsAction() const override;
  long long resendEvent() const override;

 private:
  // The offer or the form, over whatever the parent sees.
  void presentAssociation(bool sameMobileChild);

  std::string password_;
};
