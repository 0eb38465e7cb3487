#include "features/account/QLRegisterSecondStepViewController.h"

#include "core/net/QLCommonRequest.h"
#include "core/net/QLLoadParameter.h"
#include "core/portal/QLPortalRouter.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/View+QLFirstResponder.h"
#include "core/util/View+SimCategory.h"
#include "features/account/QLAssociationTipViewController.h"
#include "features/account/QLAssociationViewController.h"
#include "features/account/QLVerifyCodeCountdown.h"
#include "fnd/Text.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/Button+QLCustom.h"
#include "kit/Label+QLHelper.h"
#include "kit/QLNavigationController.h"
#include "kit/SimButton.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"

void QLRegisterSecondStepViewController::viewDidLoad() {
  QLLoginBaseViewController::viewDidLoad();
  const double screenWidth = ui::Screen::main().bounds().width();
  std::weak_ptr<QLRegisterSecondStepViewController> weak = sharedAs<QLRegisterSecondStepViewController>();
  stepTipLabel()->setText("输入验证码");
  setTop(*stepTipLabel(), 75);

  sendTipLabel_ = labelWithFrame({0, 0, screenWidth, 14}, gfx::Font::systemFont(13),
                                 gfx::Color::rgb(193, 193, 193));
  sendTipLabel_->setTextAlignment(gfx::TextAlignment::Center);
  sendTipLabel_->setText("验证码已发到手机: " + phoneNumber_);
  setTop(*sendTipLabel_, bottom(*stepTipLabel()) + 12);

  verifyCodeTextField_ = textFieldWithPlaceHolder("输入验证码", "login_vcode_disable", "login_vcode_disable");
  setTop(*verifyCodeTextField_, bottom(*sendTipLabel_) + 20);

  registerButton_ = subjectButtonWithSize({screenWidth - 40, 45});
  registerButton_->setTitle("注册");
  registerButton_->setEnabled(false);
  setTop(*registerButton_, bottom(*verifyCodeTextField_) + 15);
  setCenterX(*registerButton_, width(*view()) * 0.5);
  registerButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickRegisterButton();
      },
      ui::ControlEventTouchUpInside);

  sendVerifyCodeButton_ =
      QLVerifyCodeCountdown::makeSendButton({0, bottom(*registerButton_) + 10, screenWidth, 48}, 14);
  sendVerifyCodeButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickSendButton();
      },
      ui::ControlEventTouchUpInside);
  countdown_ = std::make_shared<QLVerifyCodeCountdown>(sendVerifyCodeButton_);

  for (const std::shared_ptr<ui::View>& subview : std::initializer_list<std::shared_ptr<ui::View>>{
           sendTipLabel_, verifyCodeTextField_, registerButton_, sendVerifyCodeButton_, footerView()}) {
    view()->addSubview(subview);
  }
  requestVerifyCode();
}

void QLRegisterSecondStepViewController::requestVerifyCode() {
  countdown_->requestVerifyCode(kQLSmsActionRegister, phoneNumber_, view());
}

void QLRegisterSecondStepViewController::didClickSendButton() {
  UMengAnalyticsService::eventWithType(kQLEventMeRegisterVcodeRetry);
  requestVerifyCode();
}

void QLRegisterSecondStepViewController::textFieldTextDidChanged(QLTextField&) {
  registerButton_->setEnabled(fnd::utf16Length(verifyCodeTextField_->text()) > 3);
}

void QLRegisterSecondStepViewController::didClickRegisterButton() {
  UMengAnalyticsService::eventWithType(kQLEventMeRegisterSubmit);
  if (auto responder = findViewThatIsFirstResponder(*view())) responder->resignFirstResponder();
  auto load = std::make_shared<QLLoadParameter>();
  load->setInView(view());
  load->setRequestType(2);
  std::weak_ptr<QLRegisterSecondStepViewController> weak = sharedAs<QLRegisterSecondStepViewController>();
  QLUserService::sharedUserService().registerWithMobile(
      phoneNumber_, password_, verifyCodeTextField_->text(), load, [weak](const fnd::OptionalError& error) {
        auto page = weak.lock();
        if (!page) return;
        if (error) {
          QLCommonRequest::showCommonErrorInfo(*error);
          return;
        }
        if (page->didSucessBlock()) page->didSucessBlock()();
        auto user = QLUserService::sharedUserService().user();
        const bool sameMobileChild = user && user->hasSameMobileChild();
        UMengAnalyticsService::eventWithType(sameMobileChild ? kQLEventMeRegisterConnect
                                                             : kQLEventMeRegisterUnconnect);
        page->presentAssociation(sameMobileChild);
      });
}

void QLRegisterSecondStepViewController::presentAssociation(bool sameMobileChild) {
  std::shared_ptr<ui::ViewController> linking;
  if (sameMobileChild) {
    linking = std::make_shared<QLAssociationTipViewController>();
  } else {
    linking = std::make_shared<QLAssociationViewController>();
  }
  auto navigation = std::make_shared<QLNavigationController>(linking);
  // The registration pages stay under it; the link screens close the whole stack.
  auto presenter = QLPortalRouter::sharedRouter().currentViewController().value_or(nullptr);
  if (!presenter) presenter = sharedAs<ui::ViewController>();
  presenter->presentViewController(navigation, true);
}
