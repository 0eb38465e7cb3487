/*
 * Builds the link offer's screen and handles its two buttons. viewDidLoad lays out the header, the
 * picture, the tip and two equal buttons from the view and screen widths, then lifts the lower
 * block on short screens. "关联其他账号" hands off to presentAssociationForm. "是" sends a same-mobile
 * link request with the signed-in parent's number. A refusal counts an analytics event chosen by
 * the message's ending and then shows the alert; a success goes to associationDidSucceed.
 */
#include "features/account/QLAssociationTipViewController.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/net/QLLoadParameter.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "features/account/QLAssociationSteps.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button+QLCustom.h"
#include "kit/Label+QLHelper.h"
#include "kit/QLLine.h"
#include "kit/QLLineSpacingLabel.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {

// The event a refusal of "是" is counted under, read from the end of its text; 0 for none.
long long associationTipRefusalEvent(std::string_view text) {
  // Only the end of the text is checked, in this order, and the first ending that matches wins:
  // "账号不存在或密码错误" ends in "错误", so it counts as wrong even though it contains "不存在".
  for (const auto& [ending, event] : {std::pair<std::string_view, long long>{"不存在", kQLEventMeConnectAccountUnfind},
                                      {"错误", kQLEventMeConnectAccountWrong},
                                      {"已关联", kQLEventMeConnectConnected}}) {
    if (text.ends_with(ending)) return event;
  }
  // 0 tells the caller to count no event.
  return 0;
}

}  // namespace

void QLAssociationTipViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  setTitle("关联账号");
  view()->setBackgroundColor(gfx::Color::whiteColor());
  const double w = width(*view());
  const double screenWidth = ui::Screen::main().bounds().width();
  // The button closures and the request reply hold the page weakly, so neither keeps it alive, and
  // a reply that arrives after the page is gone is dropped.
  std::weak_ptr<QLAssociationTipViewController> weak = sharedAs<QLAssociationTipViewController>();

  titleLabel_ = associationTitleLabel(w);
  lineView_ = associationLineView(w);

  tipImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 96, 252, 210});
  tipImageView_->setImage(SimImageCache::imageNamed("icon_association_tip", true));
  // On a 375-point screen this puts the picture at x (375 − 252) / 2 = 61.5.
  setCenterX(*tipImageView_, w * 0.5);

  tipLabel_ = labelWithFrame<QLLineSpacingLabel>({0, 0, width(*tipImageView_), 92}, gfx::Font::systemFont(16),
                                                 gfx::Color::rgb(51, 51, 51));
  tipLabel_->setNumberOfLines(3);
  tipLabel_->setTextAlignment(gfx::TextAlignment::Center);
  tipLabel_->setLineSpacing(9);
  tipLabel_->setText("此手机号已经注册学生账号。\n关联此账号可以随时了解到孩子的学习状态，是否关联此账号？");
  // The picture ends at 96 + 210 = 306, so the tip starts at 339.
  setTop(*tipLabel_, bottom(*tipImageView_) + 33);
  setCenterX(*tipLabel_, centerX(*tipImageView_));

  // Each button gets half the width left after three 21-point gaps: (375 − 63) / 2 = 156.
  const gfx::Size buttonSize{(screenWidth - 63) * 0.5, 45};
  associateButton_ = whiteButtonWithSize(buttonSize);
  associateButton_->setTitle("关联其他账号");
  setLeft(*associateButton_, 21);
  setTop(*associateButton_, bottom(*tipLabel_) + 22);
  associateButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickAssotiateButton();
      },
      ui::ControlEventTouchUpInside);

  confirmButton_ = subjectButtonWithSize(buttonSize);
  confirmButton_->setTitle("是");
  // Placed one gap to the right of the other button: 21 + 156 + 21 = 198.
  setLeft(*confirmButton_, right(*associateButton_) + 21);
  setTop(*confirmButton_, top(*associateButton_));
  confirmButton_->addTarget(
      [weak](ui::Control&, const ui::Event*) {
        if (auto page = weak.lock()) page->didClickConfirmButton();
      },
      ui::ControlEventTouchUpInside);

  // The layout runs 18 points past a 480-point screen, cutting the buttons in half: there
  // the picture, the tip and the buttons move up together, as far as the header allows.
  const double overflow = bottom(*confirmButton_) + kFootMargin - height(*view());
  if (overflow > 0) {
    // The lift is capped at the space between the line and the picture (31.5 in the tests, since
    // the line is half a point high). On 320 × 480 the buttons would end at 498, so the overflow
    // is 498 + 12 − 480 = 30. Everything rises 30: the picture moves to 66 and the buttons end 12
    // above the bottom.
    const double lift = std::min(overflow, top(*tipImageView_) - bottom(*lineView_));
    for (const std::shared_ptr<ui::View>& moved : std::initializer_list<std::shared_ptr<ui::View>>{
             tipImageView_, tipLabel_, associateButton_, confirmButton_}) {
      setTop(*moved, top(*moved) - lift);
    }
  }

  // The views are added only after the lift, so they appear already in their final places.
  for (const std::shared_ptr<ui::View>& subview : std::initializer_list<std::shared_ptr<ui::View>>{
           titleLabel_, lineView_, tipImageView_, tipLabel_, confirmButton_, associateButton_}) {
    view()->addSubview(subview);
  }
}

void QLAssociationTipViewController::viewWillAppear(bool animated) {
  QLBaseViewController::viewWillAppear(animated);
  // The bar is hidden on every appearance; the page draws its own header at 32 and 64 instead.
  if (auto navigation = navigationController()) navigation->navigationBar()->setHidden(true);
}

void QLAssociationTipViewController::didClickAssotiateButton() {
  presentAssociationForm();
}

void QLAssociationTipViewController::didClickConfirmButton() {
  UMengAnalyticsService::eventWithType(kQLEventMeConnect);
  auto load = std::make_shared<QLLoadParameter>();
  load->setInView(view());
  load->setRequestType(2);
  auto user = QLUserService::sharedUserService().user();
  std::weak_ptr<QLAssociationTipViewController> weak = sharedAs<QLAssociationTipViewController>();
  QLUserService::sharedUserService().associateChildWithMobile(
      user ? user->mobile() : "", std::nullopt, kQLAssociateTypeSameMobile, load,
      [weak](const fnd::OptionalError& error) {
        auto page = weak.lock();
        if (!page) return;
        if (error) {
          // The event is counted before the alert. A message with no known ending counts nothing
          // extra but is still shown.
          if (long long event = associationTipRefusalEvent(QLCommonRequest::msgOfError(*error))) {
            UMengAnalyticsService::eventWithType(event);
          }
          showAssociationError(*error);
          return;
        }
        associationDidSucceed(*page);
      });
}

// Starts the shared dismissal from this page.
void QLAssociationTipViewController::dissmissAllPresentingViewController() {
  ::dissmissAllPresentingViewController(*this);
}
