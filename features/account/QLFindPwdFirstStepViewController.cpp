/*
 * Builds the first page of the password reset, where the mobile number is typed. viewDidLoad lays
 * out the number field and a "下一步" button that starts disabled. Each edit re-checks the text with
 * isMobilePhoneNumber, and the button is enabled only while that check passes. The tap logs an
 * analytics event and pushes the second page, handing on the typed number and this page's success
 * block.
 */
#include "features/account/QLFindPwdFirstStepViewController.h"

#include "core/services/UMengAnalyticsService.h"
#include "core/util/String+QLPhoneNumber.h"
#include "core/util/View+SimCategory.h"
#include "features/account/QLFindPwdSecondStepViewController.h"
#include "kit/Button+QLCustom.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

void QLFindPwdFirstStepViewController::viewDidLoad() {
  QLLoginBaseViewController::viewDidLoad();
  // The button is the screen width less 40. When the view is as wide as the screen, centring it
  // leaves 20 on each side.
  const double screenWidth = ui::Screen::main().bounds().width();
  stepTipLabel()->setText("填写手机号");

  phoneTextField_ = textFieldWithPlaceHolder("输入手机号", "login_phone_left_disable",
                                             "login_phone_left_disable");
  phoneTextField_->setKeyboardType(ui::KeyboardType::NumberPad);
  setTop(*phoneTextField_, bottom(*stepTipLabel()) + 42);
  view()->addSubview(phoneTextField_);

  nextButton_ = subjectButtonWithSize({screenWidth - 40, 45});
  nextButton_->setTitle("下一步");
  // Only textFieldTextDidChanged turns the button on, so it cannot be tapped until a valid number
  // is typed.
  nextButton_->setEnabled(false);
  setTop(*nextButton_, bottom(*phoneTextField_) + 30);
  setCenterX(*nextButton_, width(*view()) * 0.5);
  // The button owns this closure and the page owns the button. A strong capture would make a cycle
  // that keeps a popped page alive, so the closure holds a weak pointer and does nothing once the
  // page is gone.
  std::weak_ptr<QLFindPwdFirstStepViewController> weak = sharedAs<QLFindPwdFirstStepViewController>();
  nextButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickNextButton();
      },
      ui::ControlEventTouchUpInside);
  view()->addSubview(nextButton_);
}

void QLFindPwdFirstStepViewController::viewWillAppear(bool animated) {
  QLLoginBaseViewController::viewWillAppear(animated);
  // This runs on every appearance, not just the first load, so the bar is hidden again whenever
  // this page comes back to the top.
  if (auto navigation = navigationController()) navigation->navigationBar()->setHidden(true);
}

void QLFindPwdFirstStepViewController::textFieldTextDidChanged(QLTextField&) {
  // The whole text is checked on each edit. The tests show twelve digits leave the button disabled
  // and eleven enable it.
  nextButton_->setEnabled(isMobilePhoneNumber(phoneTextField_->text()));
}

void QLFindPwdFirstStepViewController::didClickNextButton() {
  UMengAnalyticsService::eventWithType(kQLEventMeForgetPwdStep2);
  auto next = std::make_shared<QLFindPwdSecondStepViewController>();
  next->setPhoneNumber(phoneTextField_->text());
  next->setDidSucessBlock(didSucessBlock());
  // Outside a navigation controller the tap only logs the event and pushes nothing.
  if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}
