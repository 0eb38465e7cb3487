#include "features/account/QLFindPwdSecondStepViewController.h"

#include "core/net/QLCommonRequest.h"
#include "core/net/QLLoadParameter.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/View+QLFirstResponder.h"
#include "core/util/View+SimCategory.h"
#include "features/account/QLFindPwdThirdStepViewController.h"
#include "features/account/QLVerifyCodeCountdown.h"
#include "fnd/Text.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/Button+QLCustom.h"
#include "kit/Label+QLHelper.h"
#include "kit/SimButton.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

void QLFindPwdSecondStepViewController::viewDidLoad() {
  QLLoginBaseViewController::viewDidLoad();
  const double screenWidth = ui::Screen::main().bounds().width();
  std::weak_ptr<QLFindPwdSecondStepViewController> weak = sharedAs<QLFindPwdSecondStepViewController>();
  stepTipLabel()->setText("输入验证码");

  sendTipLabel_ = labelWithFrame({0, 0, screenWidth, 14}, gfx::Font::systemFont(13),
                                 gfx::Color::rgb(120, 120, 120));
  sendTipLabel_->setTextAlignment(gfx::TextAlignment::Center);
  sendTipLabel_->setText("验证码已发到手机: " + phoneNumber_);
  setTop(*sendTipLabel_, bottom(*stepTipLabel()) + 12);

  verifyCodeTextField_ = textFieldWithPlaceHolder("请输入验证码", "login_vcode_disable", "login_vcode_disable");
  setTop(*verifyCodeTextField_, bottom(*sendTipLabel_) + 25);

  nextButton_ = subjectButtonWithSize({screenWidth - 40, 45});
  nextButton_->setTitle("下一步");
  nextButton_->setEnabled(false);
  setTop(*nextButton_, bottom(*verifyCodeTextField_) + 22);
  setCenterX(*nextButton_, width(*view()) * 0.5);
  nextButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickNextButton();
      },
      ui::ControlEventTouchUpInside);

  sendVerifyCodeButton_ =
      QLVerifyCodeCountdown::makeSendButton({0, bottom(*nextButton_) + 10, screenWidth, 48}, 12);
  sendVerifyCodeButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickSendButton();
      },
      ui::ControlEventTouchUpInside);
  countdown_ = std::make_shared<QLVerifyCodeCountdown>(sendVerifyCodeButton_);

  for (const std::shared_ptr<ui::View>& subview : std::initializer_list<std::shared_ptr<ui::View>>{
           sendTipLabel_, verifyCodeTextField_, nextButton_, sendVerifyCodeButton_, footerView()}) {
    view()->addSubview(subview);
  }
  requestVerifyCode();
}

void QLFindPwdSecondStepViewController::requestVerifyCode() {
  countdown_->requestVerifyCode(kQLSmsActionForgetPassword, phoneNumber_, view());
}

void QLFindPwdSecondStepViewController::didClickSendButton() {
  UMengAnalyticsService::eventWithType(kQLEventMeForgetPwdVcodeRetry);
  requestVerifyCode();
}

void QLFindPwdSecondStepViewController::textFieldTextDidChanged(QLTextField&) {
  nextButton_->setEnabled(fnd::utf16Length(verifyCodeTextField_->text()) > 3);
}

void QLFindPwdSecondStepViewController::didClickNextButton() {
  if (auto responder = findViewThatIsFirstResponder(*view())) responder->resignFirstResponder();
  const std::string code = verifyCodeTextField_->text();
  auto load = std::make_shared<QLLoadParameter>();
  load->setInView(view());
  load->setRequestType(2);
  std::weak_ptr<QLFindPwdSecondStepViewController> weak = sharedAs<QLFindPwdSecondStepViewController>();
  QLUserService::sharedUserService().verifyCode(
      kQLSmsActionForgetPassword, phoneNumber_, code, load, [weak, code](const fnd::OptionalError& error) {
        auto page = weak.lock();
        if (!page) return;
        if (error) {
          QLCommonRequest::showCommonErrorInfo(*error);
          return;
        }
        auto next = std::make_shared<QLFindPwdThirdStepViewController>();
        next->setPhoneNumber(page->phoneNumber());
        next->setVerifyCode(code);
        next->setDidSucessBlock(page->didSucessBlock());
        if (auto navigation = page->navigationController()) navigation->pushViewController(next, true);
      });
}
