#pragma once
#include <memory>
#include <string>

#include "features/account/QLLoginBaseViewController.h"

namespace ui {
class Button;
}  // namespace ui

// First page of the password reset: the mobile number the code goes to.
class QLFindPwdFirstStepViewController : public QLLoginBaseViewController {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void textFieldTextDidChanged(QLTextField& field) override;

  void didClickNextButton();

  const std::shared_ptr<QLTextField>& phoneTextField() const { return phoneTextField_; }
  const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }

  std::string className() const override { return "QLFindPwdFirstStepViewController"; }

 private:
  std::shared_ptr<QLTextField> phoneTextField_;
  std::shared_ptr<ui::Button> nextButton_;
};
