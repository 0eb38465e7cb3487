/*
 * Builds the first registration page: a number-pad phone field, a password field with a show/hide
 * eye, and a "下一步" button that starts disabled, stacked under the step caption. Each edit is
 * capped by the field's limit. An edit that leaves a valid number in the phone field sends a check
 * to the server, and a refusal from that check only shows as a tip. The button's state follows
 * both fields. A tap on it pushes the second step, carrying the typed number, the password and the
 * inherited success block.
 */
#include "features/account/QLRegisterFirstStepViewController.h"

#include "core/net/QLCommonRequest.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/Device+Hardware.h"
#include "core/util/SimImageCache.h"
#include "core/util/String+QLPhoneNumber.h"
#include "core/util/View+SimCategory.h"
#include "features/account/QLRegisterSecondStepViewController.h"
#include "fnd/Text.h"
#include "kit/Button+QLCustom.h"
#include "kit/SimLoading.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

void QLRegisterFirstStepViewController::viewDidLoad() {
  QLLoginBaseViewController::viewDidLoad();
  const gfx::Size screen = ui::Screen::main().bounds().size;
  stepTipLabel()->setText("填写注册信息");

  phoneTextField_ = textFieldWithPlaceHolder("您的手机号", "login_phone_left_disable",
                                             "login_phone_left_disable");
  phoneTextField_->setKeyboardType(ui::KeyboardType::NumberPad);
  // Closer under the caption on a 480-point phone, so the button stays above the keyboard.
  const bool shortPhone = !isPad() && std::max(screen.width, screen.height) == 480;
  setTop(*phoneTextField_, bottom(*stepTipLabel()) + (shortPhone ? 10 : 42));

  pwdTextField_ = textFieldWithPlaceHolder("填写6-16位字符组成的密码", "login_pwd_left_disable",
                                           "login_pwd_left_disable");
  pwdTextField_->setSecureTextImage(SimImageCache::imageNamed("login_pwd_eye_disable", true));
  pwdTextField_->setCloseSecureTextImage(SimImageCache::imageNamed("login_pwd_eye", true));
  pwdTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
  setTop(*pwdTextField_, bottom(*phoneTextField_) + 10);

  nextButton_ = subjectButtonWithSize({screen.width - 40, 45});
  nextButton_->setTitle("下一步");
  nextButton_->setEnabled(false);
  setTop(*nextButton_, bottom(*pwdTextField_) + 30);
  setCenterX(*nextButton_, width(*view()) * 0.5);
  // Captured weakly so that the button, which the page's own view holds, does not keep the page
  // alive. A tap after the page has gone does nothing.
  std::weak_ptr<QLRegisterFirstStepViewController> weak = sharedAs<QLRegisterFirstStepViewController>();
  nextButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickNextButton();
      },
      ui::ControlEventTouchUpInside);

  view()->addSubview(phoneTextField_);
  view()->addSubview(pwdTextField_);
  view()->addSubview(nextButton_);
}

bool QLRegisterFirstStepViewController::shouldChangeCharacters(ui::TextField& field, gfx::TextRange,
                                                               const std::string& replacement) {
  // The test shows that a twelfth digit is refused outright: the text stays at eleven digits and
  // no new check goes out.
  if (&field == phoneTextField_.get()) return typingFits(field, replacement, kMobileLimit);
  if (&field == pwdTextField_.get()) return typingFits(field, replacement, kPasswordLimit);
  // Fields other than these two take any edit.
  return true;
}

void QLRegisterFirstStepViewController::textFieldTextDidChanged(QLTextField& field) {
  // The phone text is read whichever field changed, because the button state at the end needs it
  // too.
  const std::string mobile = phoneTextField_->text();
  if (&field == phoneTextField_.get() && isMobilePhoneNumber(mobile)) {
    // The check never touches the button. Only a failure whose message from the server is
    // non-empty becomes a tip.
    QLUserService::sharedUserService().checkParentMobile(mobile, [](const fnd::OptionalError& error) {
      if (!error) return;
      if (const std::string text = QLCommonRequest::msgOfError(*error); !text.empty()) SimLoading::showTips(text);
    });
  }
  // "> 5" means at least six UTF-16 units. For example, "abc12" keeps the button off and "abc123"
  // turns it on, given a valid number.
  nextButton_->setEnabled(isMobilePhoneNumber(mobile) && fnd::utf16Length(pwdTextField_->text()) > 5);
}

void QLRegisterFirstStepViewController::didClickNextButton() {
  UMengAnalyticsService::eventWithType(kQLEventMeRegisterStep1);
  auto next = std::make_shared<QLRegisterSecondStepViewController>();
  next->setPhoneNumber(phoneTextField_->text());
  next->setPassword(pwdTextField_->text());
  // Handing the block on lets a registration finished a page later report back to whoever set the
  // block on the start screen.
  next->setDidSucessBlock(didSucessBlock());
  if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}
