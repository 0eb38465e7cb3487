#pragma once
#include <memory>
#include <string>

#include "features/account/QLVerifyCodeStepViewController.h"

// Second page of the password reset: the server checks the typed code before the new
// password is asked for on the next page.
class QLFindPwdSecondStepViewController : public QLVerifyCodeStepViewController {
 public:
  // "下一步": the code is checked, then the next page gets it.
  void didClickSubmitButton() override;

  const std::shared_ptr<ui::Button>& nextButton() const { return submitButton(); }

  std::string className() const override { return "QLFindPwdSecondStepViewController"; }

 protected:
  Layout layout() const override;
  long long smsAction() const override;
  long long resendEvent() const override;
};
