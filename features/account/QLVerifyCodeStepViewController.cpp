/*
 * Builds the code-entry page from the subclass's Layout. Each view's top is set from the bottom of
 * the view above it, so the order of steps is the page's top-to-bottom order. The send button is
 * handed to a QLVerifyCodeCountdown, and the first code is asked for as the view loads. Sends and
 * resends go through requestVerifyCode, whose reply decides whether the tip shows. Typing decides
 * whether the submit button is enabled.
 */
#include "features/account/QLVerifyCodeStepViewController.h"

#include "core/services/UMengAnalyticsService.h"
#include "core/util/View+SimCategory.h"
#include "features/account/QLVerifyCodeCountdown.h"
#include "fnd/Text.h"
#include "gfx/Font.h"
#include "kit/Button+QLCustom.h"
#include "kit/Label+QLHelper.h"
#include "kit/SimButton.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"

void QLVerifyCodeStepViewController::viewDidLoad() {
  QLLoginBaseViewController::viewDidLoad();
  // layout() is asked once per load; every size and gap below comes from this copy.
  const Layout look = layout();
  const double screenWidth = ui::Screen::main().bounds().width();
  // The controls' actions capture the page weakly, so they don't keep it alive.
  std::weak_ptr<QLVerifyCodeStepViewController> weak = sharedAs<QLVerifyCodeStepViewController>();
  stepTipLabel()->setText("输入验证码");
  if (look.captionTop) setTop(*stepTipLabel(), *look.captionTop);

  sendTipLabel_ = labelWithFrame({0, 0, screenWidth, 14}, gfx::Font::systemFont(13), look.sendTipColor);
  sendTipLabel_->setTextAlignment(gfx::TextAlignment::Center);
  sendTipLabel_->setText("验证码已发到手机: " + phoneNumber_);
  // Depends on the caption already being placed, since its bottom is read here.
  setTop(*sendTipLabel_, bottom(*stepTipLabel()) + 12);

  verifyCodeTextField_ = textFieldWithPlaceHolder(look.placeholder, "login_vcode_disable", "login_vcode_disable");
  setTop(*verifyCodeTextField_, bottom(*sendTipLabel_) + look.fieldGap);

  submitButton_ = subjectButtonWithSize({screenWidth - 40, 45});
  submitButton_->setTitle(look.submitTitle);
  submitButton_->setEnabled(false);
  setTop(*submitButton_, bottom(*verifyCodeTextField_) + look.submitGap);
  // The button is screenWidth − 40 wide, so on a 375-point screen it is 335 wide at x 20.
  setCenterX(*submitButton_, width(*view()) * 0.5);
  submitButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickSubmitButton();
      },
      ui::ControlEventTouchUpInside);

  sendVerifyCodeButton_ =
      QLVerifyCodeCountdown::makeSendButton({0, bottom(*submitButton_) + 10, screenWidth, 48}, look.sendFontSize);
  sendVerifyCodeButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickSendButton();
      },
      ui::ControlEventTouchUpInside);
  // The countdown keeps the button only weakly; the page owns both of them.
  countdown_ = std::make_shared<QLVerifyCodeCountdown>(sendVerifyCodeButton_);

  for (const std::shared_ptr<ui::View>& subview : std::initializer_list<std::shared_ptr<ui::View>>{
           sendTipLabel_, verifyCodeTextField_, submitButton_, sendVerifyCodeButton_, footerView()}) {
    view()->addSubview(subview);
  }
  // Comes last so the loading overlay covers a view that already holds every control.
  requestVerifyCode();
}

void QLVerifyCodeStepViewController::requestVerifyCode() {
  // The tip says a code went out: after a refused first send no code did; after a refused
  // resend the earlier one still holds.
  std::weak_ptr<QLVerifyCodeStepViewController> weak = sharedAs<QLVerifyCodeStepViewController>();
  countdown_->requestVerifyCode(smsAction(), phoneNumber_, view(), [weak](bool sent) {
    auto page = weak.lock();
    if (!page) return;
    // Once any send has succeeded, the tip stays shown. A refused first send hides it; a refused
    // resend after a success leaves it shown.
    page->codeSent_ = page->codeSent_ || sent;
    page->sendTipLabel_->setHidden(!page->codeSent_);
  });
}

void QLVerifyCodeStepViewController::didClickSendButton() {
  UMengAnalyticsService::eventWithType(resendEvent());
  requestVerifyCode();
}

void QLVerifyCodeStepViewController::textFieldTextDidChanged(QLTextField&) {
  // Counts UTF-16 units, not bytes: four typed characters enable the button, and three or fewer
  // disable it.
  submitButton_->setEnabled(fnd::utf16Length(verifyCodeTextField_->text()) > 3);
}
