/*
 * Builds and drives the sign-in page. viewDidLoad stacks the logo, app name, number field,
 * password field, submit button and forgotten-password link inside a scroll view, each placed from
 * the bottom of the one before. Every edit re-checks the input to enable the submit button, and
 * Return submits only while it is enabled. didClickLoginButton sends the sign-in through
 * QLUserService. Its reply either shows the error, or runs the flow's block, shows a tip, updates
 * the tabs, fetches the app configuration and dismisses the flow. On 480-point phones the keyboard
 * hooks animate the scroll view up while a field is edited, and pulling the content down ends
 * editing.
 */
#include "features/account/QLLoginViewController.h"

#include <nlohmann/json.hpp>

#include "core/model/QLAppInfo.h"
#include "core/model/QLConfigService.h"
#include "core/model/QLEnviroment.h"
#include "core/net/QLCommonRequest.h"
#include "core/net/QLLoadParameter.h"
#include "core/portal/QLRootTabBarController.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/Device+Hardware.h"
#include "core/util/SimImageCache.h"
#include "core/util/String+QLPhoneNumber.h"
#include "core/util/View+QLFirstResponder.h"
#include "core/util/View+SimCategory.h"
#include "features/account/QLAssociateView.h"
#include "features/account/QLFindPwdFirstStepViewController.h"
#include "fnd/SystemNotifications.h"
#include "fnd/Text.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/Button+QLCustom.h"
#include "kit/SimButton.h"
#include "kit/SimLoading.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"

void QLLoginViewController::viewDidLoad() {
  QLLoginBaseViewController::viewDidLoad();
  // w, the view's width, centres the submit button. The logo and the link are centred on the
  // scroll view's width, which starts out equal to it.
  const double w = width(*view());
  const double screenWidth = ui::Screen::main().bounds().width();
  auto self = sharedAs<QLLoginViewController>();
  std::weak_ptr<QLLoginViewController> weak = self;

  // The scroll view fills the page, so one content offset moves everything for the keyboard, and
  // scrollViewDidScroll can notice pulls.
  contentView_ = std::make_shared<ui::ScrollView>(view()->bounds());
  contentView_->setBackgroundColor(gfx::Color::clear());
  contentView_->setAlwaysBounceVertical(true);
  // As scroll delegate, the page compares each offset with lastContentOffset_ in
  // scrollViewDidScroll.
  contentView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));

  loginLogoView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 32, 80, 80});
  loginLogoView_->setImage(SimImageCache::imageNamed("login_root_icon", true));
  setCenterX(*loginLogoView_, width(*contentView_) * 0.5);

  loginAppNameLabel_ = std::make_shared<ui::Label>();
  loginAppNameLabel_->setFont(gfx::Font::systemFont(16));
  loginAppNameLabel_->setTextColor(gfx::Color::rgb(120, 120, 120));
  auto appInfo = QLEnviroment::enviroment().appInfo();
  // With no app info the label stays empty, and sizeToFit then sizes it to that empty text.
  loginAppNameLabel_->setText(appInfo ? appInfo->appDisplayName() : "");
  loginAppNameLabel_->sizeToFit();
  // The label goes 9 points under the logo and is centred on the logo's centre rather than on the
  // view's.
  setTop(*loginAppNameLabel_, bottom(*loginLogoView_) + 9);
  setCenterX(*loginAppNameLabel_, centerX(*loginLogoView_));

  phoneTextField_ = textFieldWithPlaceHolder("输入手机号", "login_phone_left_disable",
                                             "login_phone_left_disable");
  // The keyboard is a number pad, but the phone check in textFieldTextDidChanged still judges
  // whatever text ends up in the field.
  phoneTextField_->setKeyboardType(ui::KeyboardType::NumberPad);
  setTop(*phoneTextField_, bottom(*loginAppNameLabel_) + 23);

  pwdTextField_ =
      textFieldWithPlaceHolder("输入密码", "login_pwd_left_disable", "login_pwd_left_disable");
  pwdTextField_->setSecureTextImage(SimImageCache::imageNamed("login_pwd_eye_disable", true));
  pwdTextField_->setCloseSecureTextImage(SimImageCache::imageNamed("login_pwd_eye", true));
  // The Done key leads to shouldReturn, which submits only when allowed.
  pwdTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
  setTop(*pwdTextField_, bottom(*phoneTextField_) + 12);

  loginButton_ = subjectButtonWithSize({screenWidth - 40, 45});
  loginButton_->setTitle("登     录");
  // The button stays off until textFieldTextDidChanged sees a valid number and a long enough
  // password.
  loginButton_->setEnabled(false);
  setTop(*loginButton_, bottom(*pwdTextField_) + 15);
  setCenterX(*loginButton_, w * 0.5);
  loginButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        // The page is captured weakly, so the button does not keep it alive.
        if (auto page = weak.lock()) page->didClickLoginButton();
      },
      ui::ControlEventTouchUpInside);

  // As tall as a line of Chinese at 14 points (19.6), so the title is not cut off.
  forgetPwdButton_ = std::make_shared<SimButton>(gfx::Rect{0, bottom(*loginButton_) + 15, 100, 20});
  forgetPwdButton_->setTitle("忘记密码?");
  forgetPwdButton_->titleLabel()->setFont(gfx::Font::systemFont(14));
  forgetPwdButton_->setTitleColor(gfx::Color::rgb(130, 130, 130));
  forgetPwdButton_->setTitleColor(gfx::Color::rgb(39, 184, 244), ui::ControlStateHighlighted);
  forgetPwdButton_->setAutoresizingMask(ui::AutoresizingFlexibleBottomMargin);
  setCenterX(*forgetPwdButton_, width(*contentView_) * 0.5);
  forgetPwdButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickForgetButton();
      },
      ui::ControlEventTouchUpInside);

  // All content goes into the scroll view, so a single offset moves it together.
  view()->addSubview(contentView_);
  for (const std::shared_ptr<ui::View>& subview : std::initializer_list<std::shared_ptr<ui::View>>{
           loginLogoView_, loginAppNameLabel_, phoneTextField_, pwdTextField_, loginButton_,
           forgetPwdButton_}) {
    contentView_->addSubview(subview);
  }
  // The base class added the back button before the scroll view, which now covers the whole page;
  // bringing the button to the front keeps it tappable.
  view()->bringSubviewToFront(backButton().get());
}

void QLLoginViewController::textFieldTextDidChanged(QLTextField&) {
  // Either field's edit leads to the same check, so the field argument is ignored. For example,
  // "abcde" keeps the button off and "abcdef" turns it on, as long as isMobilePhoneNumber accepts
  // the number.
  loginButton_->setEnabled(isMobilePhoneNumber(phoneTextField_->text()) &&
                           fnd::utf16Length(pwdTextField_->text()) > 5);
}

// The field's identity picks the limit: 11 for the number and 20 for the password. Any other field
// is not limited.
bool QLLoginViewController::shouldChangeCharacters(ui::TextField& field, gfx::TextRange,
                                                   const std::string& replacement) {
  if (&field == phoneTextField_.get()) return typingFits(field, replacement, kMobileLimit);
  if (&field == pwdTextField_.get()) return typingFits(field, replacement, kPasswordLimit);
  return true;
}

bool QLLoginViewController::shouldReturn(ui::TextField&) {
  // The method returns true either way. With the button disabled nothing else happens and the
  // field keeps editing, as the tests expect.
  if (loginButton_->isEnabled()) didClickLoginButton();
  return true;
}

void QLLoginViewController::didClickLoginButton() {
  const std::string mobile = phoneTextField_->text();
  const std::string password = pwdTextField_->text();
  // This guard still stops a send when a field is empty, even though callers reach this only with
  // the button enabled.
  if (mobile.empty() || password.empty()) return;
  // The keyboard goes away before the request starts.
  if (auto responder = findViewThatIsFirstResponder(*view())) responder->resignFirstResponder();
  UMengAnalyticsService::eventWithType(kQLEventMeLoginSubmit);

  auto load = std::make_shared<QLLoadParameter>();
  load->setInView(view());
  load->setRequestType(2);
  std::weak_ptr<QLLoginViewController> weak = sharedAs<QLLoginViewController>();
  QLUserService::sharedUserService().loginWithMobile(
      mobile, password, load, [weak](const fnd::OptionalError& error) {
        // If the page is gone by the time the reply comes, nothing happens, not even the success
        // steps.
        auto page = weak.lock();
        if (!page) return;
        if (error) {
          // On error the common handler shows it, and the page stays with the typed text, which is
          // never cleared here.
          QLCommonRequest::showCommonErrorInfo(*error);
          return;
        }
        // The flow's block runs first, before the tip, the tab update and the dismissal; an unset
        // block is skipped.
        if (page->didSucessBlock()) page->didSucessBlock()();
        SimLoading::showTips("登录成功");
        auto user = QLUserService::sharedUserService().user();
        // A linked parent's tabs already fit her once their link prompts are gone; they are
        // refreshed by the configuration fetched below.
        if (user && user->hasAssociate()) {
          QLAssociateView::associteSuccessNotification();
        } else if (auto root = QLRootTabBarController::appRoot()) {
          root->resetViewControllers();
        }
        // The configuration is fetched for either kind of parent, after the tabs are handled.
        QLConfigService::sharedConfigService().getAppConfig();
        // Dismissing closes the whole presented flow, not only this page, as the tests check on
        // the root.
        page->dismissViewController(true);
      });
}

void QLLoginViewController::didClickForgetButton() {
  UMengAnalyticsService::eventWithType(kQLEventMeForgetPwdStep1);
  auto reset = std::make_shared<QLFindPwdFirstStepViewController>();
  // The reset ends back here, with what was typed here kept.
  std::weak_ptr<QLLoginViewController> weak = sharedAs<QLLoginViewController>();
  reset->setDidSucessBlock([weak] {
    auto page = weak.lock();
    if (!page) return;
    // This pops back past every reset page in one step, however many there are. Nothing happens if
    // this page has left its navigation controller.
    if (auto navigation = page->navigationController()) navigation->popToViewController(page.get(), true);
  });
  // Without a navigation controller the reset page is created but never shown.
  if (auto navigation = navigationController()) navigation->pushViewController(reset, true);
}

bool QLLoginViewController::keyboardCoversFields() {
  // iPads never move the content.
  if (isPad()) return false;
  const gfx::Size screen = ui::Screen::main().bounds().size;
  // The longer side picks out a 320 × 480 screen in either orientation. Heights of 568 and 667
  // fail, so only the iPhone4 screen class moves, as the keyboard test checks.
  return std::max(screen.width, screen.height) == 480;
}

void QLLoginViewController::moveContent(double offsetY, const fnd::Notification& notification) {
  // The keyboard's own duration is used when the notification carries a number under that key;
  // otherwise the default duration applies.
  double duration = ui::Keyboard::kAnimationDuration;
  if (auto it = notification.userInfo.find(fnd::kKeyboardAnimationDurationUserInfoKey);
      notification.userInfo.is_object() && it != notification.userInfo.end() && it->is_number()) {
    duration = it->get<double>();
  }
  // The block captures the scroll view itself, not the page.
  auto content = contentView_;
  ui::ViewAnimation::animate(fnd::Seconds(duration),
                             [content, offsetY] { content->setContentOffset({0, offsetY}); });
}

void QLLoginViewController::keyboardWillShowFrameNotification(const fnd::Notification& notification) {
  if (!keyboardCoversFields()) return;
  // Only the two sign-in fields move the content up by 110. A keyboard raised for any other
  // responder puts the content back at 0.
  const bool editingField = phoneTextField_->isFirstResponder() || pwdTextField_->isFirstResponder();
  moveContent(editingField ? kSmallScreenKeyboardOffset : 0, notification);
}

void QLLoginViewController::keyboardWillHideFrameNotification(const fnd::Notification& notification) {
  if (!keyboardCoversFields()) return;
  // Moving to 0 undoes the show. On other screens neither hook moves anything.
  moveContent(0, notification);
}

void QLLoginViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // Direction comes from comparing with the previous offset. Going from 110 to 80 counts as a pull
  // down; going from 0 to 30 does not.
  const double offsetY = scrollView.contentOffset().y;
  // Pulling the content down puts the keyboard away.
  if (offsetY < lastContentOffset_) {
    if (auto responder = findViewThatIsFirstResponder(*view())) responder->resignFirstResponder();
  }
  // The offset is stored after the check, so the next call compares against this one.
  lastContentOffset_ = offsetY;
}
