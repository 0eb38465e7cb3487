#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "core/util/QLBaseViewController.h"
#include "core/util/QLCutWriteSettlement.h"
#include "fnd/Error.h"
#include "ui/TextField.h"

namespace ui {
class Button;
}  // namespace ui

// Where a signed-in parent changes her password: the current one and the new one twice.
// "保存" sends the change and, once the server agrees, brings the signed-in user up to date
// and goes back; "取消" goes back with nothing changed. A change the server took whose answer
// came after her sign-in ended empties the fields as the answer lands; when nobody is signed in
// then (she is on her way back through the start screen, where she needs the new password) an
// alert card that names nobody says the new password holds. At her return the screen goes
// back, as after the answer; another parent's sign-in has taken it away already.
class QLModifyPasswordVC : public QLBaseViewController, public ui::TextFieldDelegate {
 public:
  // The account's password lengths, in UTF-16 units.
  static constexpr std::size_t kMinPasswordLength = 6;
  static constexpr std::size_t kMaxPasswordLength = 20;

  void viewDidLoad() override;

  // Whether both new passwords have an allowed length and are the same.
  static bool comparePassword(const std::string& password, const std::string& newPassword);

  void cancel();
  void save();
  void textFieldDidChanged();
  bool shouldClear(ui::TextField& field) override;

  const std::shared_ptr<ui::TextField>& originalPasswordTextField() const { return originalPasswordTextField_; }
  const std::shared_ptr<ui::TextField>& passwordTextField() const { return passwordTextField_; }
  const std::shared_ptr<ui::TextField>& comfirmPasswordTextField() const { return comfirmPasswordTextField_; }
  const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }
  const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }

  std::string className() const override { return "QLModifyPasswordVC"; }

 private:
  std::shared_ptr<ui::Button> setupLeftBarButtonItem();
  std::shared_ptr<ui::Button> setupRightBarButtonItem();
  void setupModifyPasswordContentView();
  std::shared_ptr<ui::TextField> setupTextField(const std::string& placeholder);
  bool inputComplete() const;
  void setSaveEnabled(bool enabled);
  // The change's failure, or its answer cut off by the end of her sign-in.
  void didFail(const fnd::Error& error);

  std::shared_ptr<ui::TextField> originalPasswordTextField_;
  std::shared_ptr<ui::TextField> passwordTextField_;
  std::shared_ptr<ui::TextField> comfirmPasswordTextField_;
  std::shared_ptr<ui::Button> cancelButton_;
  std::shared_ptr<ui::Button> saveButton_;
  // From the tap on "保存" until the reply, so a second tap cannot send a second change.
  bool saving_ = false;
  QLCutWriteSettlement cutChange_;
};
