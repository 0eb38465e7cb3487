#pragma once
#include <memory>
#include <optional>
#include <string>

#include "features/account/QLLoginBaseViewController.h"
#include "gfx/Color.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class QLVerifyCodeCountdown;
class SimButton;

// The page of the account flow that waits for an SMS code: it asks for the code as it loads,
// says where the code went, counts the wait before a resend on its send control and submits
// the typed code with its button, enabled from four characters on. The registration and the
// password reset differ in what the code is for, what they count and the numbers of their
// layout; both lay the page out top to bottom as the caption, the tip, the field, the button
// and the send control, with the hotline footer at the bottom.
class QLVerifyCodeStepViewController : public QLLoginBaseViewController {
 public:
  void viewDidLoad() override;
  void textFieldTextDidChanged(QLTextField& field) override;

  void requestVerifyCode();
  void didClickSendButton();
  // The submit button's action.
  virtual void didClickSubmitButton() = 0;

  const std::string& phoneNumber() const { return phoneNumber_; }
  void setPhoneNumber(std::string phoneNumber) { phoneNumber_ = std::move(phoneNumber); }

  const std::shared_ptr<ui::Label>& sendTipLabel() const { return sendTipLabel_; }
  const std::shared_ptr<QLTextField>& verifyCodeTextField() const { return verifyCodeTextField_; }
  const std::shared_ptr<SimButton>& sendVerifyCodeButton() const { return sendVerifyCodeButton_; }
  const std::shared_ptr<QLVerifyCodeCountdown>& countdown() const { return countdown_; }

 protected:
  struct Layout {
    std::optional<double> captionTop;  // none: where the base puts it
    gfx::Color sendTipColor;
    std::string placeholder;
    double fieldGap = 0;  // from the tip's bottom
    std::string submitTitle;
    double submitGap = 0;  // from the field's bottom
    double sendFontSize = 0;
  };
  virtual Layout layout() const = 0;
  // The SMS action index of the code and the event a resend counts.
  virtual long long smsAction() const = 0;
  virtual long long resendEvent() const = 0;

  const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }

 private:
  std::string phoneNumber_;
  bool codeSent_ = false;  // a send of this page succeeded
  std::shared_ptr<ui::Label> sendTipLabel_;
  std::shared_ptr<QLTextField> verifyCodeTextField_;
  std::shared_ptr<ui::Button> submitButton_;
  std::shared_ptr<SimButton> sendVerifyCodeButton_;
  std::shared_ptr<QLVerifyCodeCountdown> countdown_;
};
