/*
 * Builds the link form and sends its request. viewDidLoad stacks the views top to bottom, placing
 * each from the bottom of the one above, so moving one view shifts everything below it.
 * shouldChangeCharacters caps typing per field, and textFieldTextDidChanged re-decides the button
 * after each edit. Tapping the button sends a child-account link request with both texts and ends
 * in the shared success or error steps.
 */
#include "features/account/QLAssociationViewController.h"

#include "core/net/QLLoadParameter.h"
#include "core/services/QLUserService.h"
#include "core/util/Image+SimCategory.h"
#include "core/util/SimImageCache.h"
#include "core/util/String+QLPhoneNumber.h"
#include "core/util/View+SimCategory.h"
#include "features/account/QLAssociationSteps.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button+QLCustom.h"
#include "kit/Label+QLHelper.h"
#include "kit/QLLine.h"
#include "kit/SimButton.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

void QLAssociationViewController::viewDidLoad() {
  QLLoginBaseViewController::viewDidLoad();
  setTitle("关联账号");
  // The base class's back button stays hidden; the close button at the top left takes its place.
  backButton()->setHidden(true);
  const double w = width(*view());
  const double screenWidth = ui::Screen::main().bounds().width();
  std::weak_ptr<QLAssociationViewController> weak = sharedAs<QLAssociationViewController>();

  closeButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, gfx::Rect{0, 28, 45, 30});
  closeButton_->setTitle("关闭");
  closeButton_->titleLabel()->setFont(gfx::Font::systemFont(16));
  closeButton_->setTitleColor(gfx::Color::rgb(39, 184, 244));
  closeButton_->setBackgroundImage(imageWithColor(gfx::Color::clear()));
  closeButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickCloseButton();
      },
      ui::ControlEventTouchUpInside);

  titleLabel_ = associationTitleLabel(w);
  lineView_ = associationLineView(w);

  tipLabel_ = labelWithFrame({0, 0, screenWidth, 16}, gfx::Font::systemFont(16), gfx::Color::rgb(51, 51, 51));
  tipLabel_->setTextAlignment(gfx::TextAlignment::Center);
  tipLabel_->setText("请关联学生账号");
  // The tip starts 28 below the line's bottom, which is 92.5 in the tests where the line is half a
  // point high.
  setTop(*tipLabel_, bottom(*lineView_) + 28);

  phoneTextField_ = textFieldWithPlaceHolder("请输入学生手机号", "login_phone_left_disable",
                                             "login_phone_left_disable");
  setTop(*phoneTextField_, bottom(*tipLabel_) + 27);

  pwdTextField_ = textFieldWithPlaceHolder("请输入学生的注册密码", "login_pwd_left_disable",
                                           "login_pwd_left_disable");
  pwdTextField_->setSecureTextImage(SimImageCache::imageNamed("login_pwd_eye_disable", true));
  pwdTextField_->setCloseSecureTextImage(SimImageCache::imageNamed("login_pwd_eye", true));
  pwdTextField_->setReturnKeyType(ui::ReturnKeyType::Done);
  setTop(*pwdTextField_, bottom(*phoneTextField_) + 10);

  associateButton_ = subjectButtonWithSize({screenWidth - 40, 45});
  associateButton_->setTitle("关联账号");
  // The button starts disabled, so an untouched form cannot send; only textFieldTextDidChanged
  // turns it on.
  associateButton_->setEnabled(false);
  // The password field ends at 245.5, so the button's top is 260.5.
  setTop(*associateButton_, bottom(*pwdTextField_) + 15);
  setLeft(*associateButton_, 20);
  associateButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickAssociateButton();
      },
      ui::ControlEventTouchUpInside);

  forgetPwdTipLabel_ =
      labelWithFrame({0, 0, screenWidth, 14}, gfx::Font::systemFont(14), gfx::Color::rgb(130, 130, 130));
  forgetPwdTipLabel_->setTextAlignment(gfx::TextAlignment::Center);
  forgetPwdTipLabel_->setText("如果忘记了密码，请到学生端重置");
  setTop(*forgetPwdTipLabel_, bottom(*associateButton_) + 13);

  for (const std::shared_ptr<ui::View>& subview : std::initializer_list<std::shared_ptr<ui::View>>{
           closeButton_, titleLabel_, lineView_, tipLabel_, phoneTextField_, pwdTextField_,
           associateButton_, forgetPwdTipLabel_}) {
    view()->addSubview(subview);
  }
}

void QLAssociationViewController::viewWillAppear(bool animated) {
  QLLoginBaseViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->navigationBar()->setHidden(true);
}

void QLAssociationViewController::textFieldTextDidChanged(QLTextField&) {
  // The enabled state is recomputed here on each edit. Any non-empty password passes, but the
  // number must pass isMobilePhoneNumber: ten digits, or a number starting with 2, keeps the
  // button off.
  associateButton_->setEnabled(isMobilePhoneNumber(phoneTextField_->text()) &&
                               !pwdTextField_->text().empty());
}

bool QLAssociationViewController::shouldChangeCharacters(ui::TextField& field, gfx::TextRange,
                                                         const std::string& replacement) {
  // Fields are matched by identity. Typing "139876500019" into the number field keeps
  // "13987650001"; a 17-character password keeps its first 16.
  if (&field == phoneTextField_.get()) return typingFits(field, replacement, kMobileLimit);
  if (&field == pwdTextField_.get()) return typingFits(field, replacement, kPasswordLimit);
  // Any other field is not limited.
  return true;
}

// Closing sends nothing and dismisses back to the root, including the offer when the form was
// opened from it.
void QLAssociationViewController::didClickCloseButton() { dissmissAllPresentingViewController(); }

void QLAssociationViewController::didClickAssociateButton() {
  auto load = std::make_shared<QLLoadParameter>();
  load->setInView(view());
  load->setRequestType(2);
  std::weak_ptr<QLAssociationViewController> weak = sharedAs<QLAssociationViewController>();
  QLUserService::sharedUserService().associateChildWithMobile(
      phoneTextField_->text(), pwdTextField_->text(), kQLAssociateTypeChildAccount, load,
      [weak](const fnd::OptionalError& error) {
        auto page = weak.lock();
        if (!page) return;
        // On a refusal the form stays up with its texts and its enabled button, so the parent can
        // correct and retry.
        if (error) {
          showAssociationError(*error);
          return;
        }
        associationDidSucceed(*page);
      });
}

// Starts the shared dismissal from this form.
void QLAssociationViewController::dissmissAllPresentingViewController() {
  ::dissmissAllPresentingViewController(*this);
}
