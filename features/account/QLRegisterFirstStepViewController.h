#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "features/account/QLLoginBaseViewController.h"

namespace ui {
class Button;
}  // namespace ui

// First page of the registration: mobile number and password. Each valid number is checked
// with the server at once, and a refusal (a number already registered) shows as a tip; the
// check never holds the parent back.
class QLRegisterFirstStepViewController : public QLLoginBaseViewController {
 public:
  static constexpr std::size_t kMobileLimit = 11;
  static constexpr std::size_t kPasswordLimit = 16;

  void viewDidLoad() override;
  void textFieldTextDidChanged(QLTextField& field) override;
  bool shouldChangeCharacters(ui::TextField& field, gfx::TextRange range,
                              const std::string& replacement) override;

  void didClickNextButton();

  const std::shared_ptr<QLTextField>& phoneTextField() const { return phoneTextField_; }
  const std::shared_ptr<QLTextField>& pwdTextField() const { return pwdTextField_; }
  const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }

  std::string className() const override { return "QLRegisterFirstStepViewController"; }

 private:
  std::shared_ptr<QLTextField> phoneTextField_;
  std::shared_ptr<QLTextField> pwdTextField_;
  std::shared_ptr<ui::Button> nextButton_;
};
