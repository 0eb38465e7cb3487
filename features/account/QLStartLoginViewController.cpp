#include "features/account/QLStartLoginViewController.h"

#include "core/model/QLAppInfo.h"
#include "core/model/QLEnviroment.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/Device+Hardware.h"
#include "core/util/QLProductTexts.h"
#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "features/account/QLLoginViewController.h"
#include "features/account/QLRegisterFirstStepViewController.h"
#include "features/account/QLStartLoginTheme.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/Button+QLCustom.h"
#include "kit/SimButton.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/View.h"

namespace {

const gfx::Color kStartLoginSmallTextColor = gfx::Color::rgb(179, 184, 190);

}  // namespace

void QLStartLoginViewController::viewDidLoad() {
  QLLoginBaseViewController::viewDidLoad();
  view()->setBackgroundColor(gfx::Color::whiteColor());
  backButton()->setHidden(true);

  const double w = width(*view());
  const double h = height(*view());
  const gfx::Size screen = ui::Screen::main().bounds().size;

  titleImageView_ = std::make_shared<ui::ImageView>(QLStartLoginTheme::titleImage());
  // The top comes from the theme, for example 30 points on iPhone4 and 73 on iPhone6.
  setTop(*titleImageView_, QLStartLoginTheme::titleImageTop());
  setCenterX(*titleImageView_, w * 0.5);

  loginTipImageView_ = std::make_shared<ui::ImageView>(QLStartLoginTheme::loginTipImage());
  setCenterX(*loginTipImageView_, w * 0.5);
  // Placed 25 under the title picture, so it follows the title's offset for each class.
  setTop(*loginTipImageView_, bottom(*titleImageView_) + 25);

  // Small phones keep the buttons lower so the picture above has room.
  const bool shortPhone = !isPad() && std::max(screen.width, screen.height) == 480;
  loginButton_ = whiteButtonWithSize({w - 40, 45});
  loginButton_->setTitle("登       录");
  // For example, on a 667-high view that is not a short phone, the 45-high button ends at 511 and
  // starts at 466.
  setBottom(*loginButton_, h - (shortPhone ? 110 : 156));
  setCenterX(*loginButton_, w * 0.5);
  // Captured weakly so that the buttons, which this screen's view holds, do not keep the screen
  // alive.
  std::weak_ptr<QLStartLoginViewController> weak = sharedAs<QLStartLoginViewController>();
  loginButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto self = weak.lock()) self->didClickLoginButton();
      },
      ui::ControlEventTouchUpInside);

  registerButton_ = subjectButtonWithSize(size(*loginButton_));
  registerButton_->setTitle("免费注册");
  setLeft(*registerButton_, 20);
  // Stacked 12 above the login button at the same size: with the login button's top at 466, this
  // button ends at 454.
  setBottom(*registerButton_, top(*loginButton_) - 12);
  registerButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto self = weak.lock()) self->didClickRegisterButton();
      },
      ui::ControlEventTouchUpInside);

  copyrightLabel_ = std::make_shared<ui::Label>();
  copyrightLabel_->setFont(gfx::Font::systemFont(12));
  copyrightLabel_->setTextColor(kStartLoginSmallTextColor);
  copyrightLabel_->setText(QLProductTexts::copyright());
  copyrightLabel_->sizeToFit();
  setCenterX(*copyrightLabel_, w * 0.5);
  // Uses the screen's height rather than the view's, so the line ends 33 points above the screen's
  // bottom.
  setBottom(*copyrightLabel_, screen.height - 33);

  bgView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 92, 36});
  setCenterX(*bgView_, w * 0.5);
  setBottom(*bgView_, top(*copyrightLabel_) - 6);

  iconImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 36, 36});
  iconImageView_->setImage(SimImageCache::imageNamed("login_root_icon", true));
  // Centred at 18 within the 36-high box.
  setCenterY(*iconImageView_, height(*bgView_) * 0.5);

  appNameLabel_ = std::make_shared<ui::Label>();
  appNameLabel_->setFont(gfx::Font::systemFont(13));
  appNameLabel_->setTextColor(kStartLoginSmallTextColor);
  appNameLabel_->setBackgroundColor(gfx::Color::clear());
  auto appInfo = QLEnviroment::enviroment().appInfo();
  // Without app info the name is empty, and the box shrinks to the 36-point mark plus the 6-point
  // gap.
  appNameLabel_->setText(appInfo ? appInfo->appDisplayName() : "");
  appNameLabel_->sizeToFit();
  setLeft(*appNameLabel_, right(*iconImageView_) + 6);
  setCenterY(*appNameLabel_, centerY(*iconImageView_));
  // The box is as wide as the mark and the name together, so the two are centred whatever
  // the name measures.
  setWidth(*bgView_, right(*appNameLabel_));
  // Recentred after the width change. For example, a name 60 wide makes the box 36 + 6 + 60 = 102
  // wide, with its left edge at w/2 − 51.
  setCenterX(*bgView_, w * 0.5);

  for (const std::shared_ptr<ui::View>& subview :
       std::initializer_list<std::shared_ptr<ui::View>>{titleImageView_, loginTipImageView_,
                                                        loginButton_, registerButton_,
                                                        copyrightLabel_, bgView_}) {
    view()->addSubview(subview);
  }
  // The mark and the name are placed in the box's coordinates, so they move with the box.
  bgView_->addSubview(iconImageView_);
  bgView_->addSubview(appNameLabel_);
}

void QLStartLoginViewController::viewWillAppear(bool animated) {
  QLLoginBaseViewController::viewWillAppear(animated);
  // The bar view itself, not the controller's bar state: the show that every page's
  // appearance asks for then changes nothing, and the flow stays without a bar.
  if (auto navigation = navigationController()) navigation->navigationBar()->setHidden(true);
}

void QLStartLoginViewController::didClickRegisterButton() {
  UMengAnalyticsService::eventWithType(kQLEventMeRegister);
  auto registration = std::make_shared<QLRegisterFirstStepViewController>();
  // Passes the start screen's block on so that the registration pages can report success to
  // whoever set it.
  registration->setDidSucessBlock(didSucessBlock());
  if (auto navigation = navigationController()) navigation->pushViewController(registration, true);
}

void QLStartLoginViewController::didClickLoginButton() {
  UMengAnalyticsService::eventWithType(kQLEventMeLogin);
  auto login = std::make_shared<QLLoginViewController>();
  // The login page gets the same block, so either path reports to the same place.
  login->setDidSucessBlock(didSucessBlock());
  if (auto navigation = navigationController()) navigation->pushViewController(login, true);
}
