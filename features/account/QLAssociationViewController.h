#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "features/account/QLLoginBaseViewController.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class QLLine;

// The link form: the parent types her child's pupil number and password to link that pupil
// account. Presented as the root of its own QLNavigationController; on success it closes
// every presented screen back to the app's root, on a refusal it says why and stays.
class QLAssociationViewController : public QLLoginBaseViewController {
 public:
  // Longest texts that can be typed; pasting below the limit takes the whole paste.
  static constexpr std::size_t kMobileLimit = 11;
  static constexpr std::size_t kPasswordLimit = 16;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void textFieldTextDidChanged(QLTextField& field) override;
  bool shouldChangeCharacters(ui::TextField& field, gfx::TextRange range,
                              const std::string& replacement) override;

  void didClickCloseButton();
  void didClickAssociateButton();
  void dissmissAllPresentingViewController();

  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<QLLine>& lineView() const { return lineView_; }
  const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
  const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
  const std::shared_ptr<QLTextField>& phoneTextField() const { return phoneTextField_; }
  const std::shared_ptr<QLTextField>& pwdTextField() const { return pwdTextField_; }
  const std::shared_ptr<ui::Button>& associateButton() const { return associateButton_; }
  const std::shared_ptr<ui::Label>& forgetPwdTipLabel() const { return forgetPwdTipLabel_; }

  std::string className() const override { return "QLAssociationViewController"; }

 private:
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<QLLine> lineView_;
  std::shared_ptr<ui::Label> tipLabel_;
  std::shared_ptr<ui::Button> closeButton_;
  std::shared_ptr<QLTextField> phoneTextField_;
  std::shared_ptr<QLTextField> pwdTextField_;
  std::shared_ptr<ui::Button> associateButton_;
  std::shared_ptr<ui::Label> forgetPwdTipLabel_;
};
