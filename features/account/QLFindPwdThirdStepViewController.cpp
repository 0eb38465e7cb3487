/*
 * Builds the last reset page, with two masked password fields and a "完成" button. Each edit enables
 * the button only when both fields hold at least six UTF-16 units and are equal.
 * shouldChangeCharacters caps the length of both fields at kPasswordLimit. The complete tap logs
 * an event and checks the match again. It then sends the number and code from page 2 along with
 * the new password, shows a success tip and calls the success block handed down from page 1.
 */
#include "features/account/QLFindPwdThirdStepViewController.h"

#include "core/net/QLCommonRequest.h"
#include "core/net/QLLoadParameter.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/SimImageCache.h"
#include "core/util/View+QLFirstResponder.h"
#include "core/util/View+SimCategory.h"
#include "fnd/Text.h"
#include "kit/Button+QLCustom.h"
#include "kit/SimLoading.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"

// Both fields use the same lock icon and eye images and differ only in placeholder.
std::shared_ptr<QLTextField> QLFindPwdThirdStepViewController::passwordField(const std::string& placeHolder) {
  auto field = textFieldWithPlaceHolder(placeHolder, "login_pwd_left_disable", "login_pwd_left_disable");
  field->setSecureTextImage(SimImageCache::imageNamed("login_pwd_eye_disable", true));
  field->setCloseSecureTextImage(SimImageCache::imageNamed("login_pwd_eye", true));
  return field;
}

void QLFindPwdThirdStepViewController::viewDidLoad() {
  QLLoginBaseViewController::viewDidLoad();
  const double screenWidth = ui::Screen::main().bounds().width();
  stepTipLabel()->setText("设置新密码");

  pwdTextField_ = passwordField("填写新密码");
  setTop(*pwdTextField_, bottom(*stepTipLabel()) + 25);
  confirmPwdTextField_ = passwordField("再次填写新密码");
  setTop(*confirmPwdTextField_, bottom(*pwdTextField_) + 10);

  completeButton_ = subjectButtonWithSize({screenWidth - 40, 45});
  completeButton_->setTitle("完成");
  completeButton_->setEnabled(false);
  setTop(*completeButton_, bottom(*confirmPwdTextField_) + 22);
  setCenterX(*completeButton_, width(*view()) * 0.5);
  // The weak capture avoids a page, button and closure cycle, as on page 1.
  std::weak_ptr<QLFindPwdThirdStepViewController> weak = sharedAs<QLFindPwdThirdStepViewController>();
  completeButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickCompleteButton();
      },
      ui::ControlEventTouchUpInside);

  view()->addSubview(pwdTextField_);
  view()->addSubview(confirmPwdTextField_);
  view()->addSubview(completeButton_);
}

void QLFindPwdThirdStepViewController::textFieldTextDidChanged(QLTextField&) {
  const std::string& password = pwdTextField_->text();
  const std::string& confirmation = confirmPwdTextField_->text();
  // Lengths are counted in UTF-16 units, not bytes. "abc12" is five and stays disabled, and
  // "abc123" against "ABC123" fails the exact compare.
  completeButton_->setEnabled(fnd::utf16Length(password) >= 6 && fnd::utf16Length(confirmation) >= 6 &&
                              password == confirmation);
}

bool QLFindPwdThirdStepViewController::shouldChangeCharacters(ui::TextField& field, gfx::TextRange,
                                                              const std::string& replacement) {
  // Fields other than the two password fields are not limited here.
  if (&field != pwdTextField_.get() && &field != confirmPwdTextField_.get()) return true;
  // The tests show twenty characters kept out of twenty-one typed.
  return typingFits(field, replacement, kPasswordLimit);
}

void QLFindPwdThirdStepViewController::didClickCompleteButton() {
  // The event is logged before the match check, so a refused tap is still counted.
  UMengAnalyticsService::eventWithType(kQLEventMeForgetPwdResetSubmit);
  const std::string password = pwdTextField_->text();
  // The method can be called without the button's guard, so the match is checked again here and
  // nothing is sent on a mismatch.
  if (password != confirmPwdTextField_->text()) {
    SimLoading::showLoadingType(2, "密码输入不一致");
    return;
  }
  // The keyboard is closed only once the request is really going out.
  if (auto responder = findViewThatIsFirstResponder(*view())) responder->resignFirstResponder();
  auto load = std::make_shared<QLLoadParameter>();
  load->setInView(view());
  load->setRequestType(2);
  std::weak_ptr<QLFindPwdThirdStepViewController> weak = sharedAs<QLFindPwdThirdStepViewController>();
  QLUserService::sharedUserService().resetMobile(
      phoneNumber_, password, verifyCode_, load, [weak](const fnd::OptionalError& error) {
        auto page = weak.lock();
        if (!page) return;
        // On failure the server's text is shown and the page stays.
        if (error) {
          QLCommonRequest::showCommonErrorInfo(*error);
          return;
        }
        SimLoading::showLoadingType(1, "修改密码成功，请重新登录");
        // The block is optional and is called only if it was set. What it does is decided by
        // whoever opened page 1.
        if (page->didSucessBlock()) page->didSucessBlock()();
      });
}
