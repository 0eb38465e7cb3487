#include "features/account/QLAssociateView.h"

#include <algorithm>
#include <vector>

#include "core/services/QLUserService.h"
#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "features/account/QLAssociateTheme.h"
#include "features/account/QLAssociationSteps.h"
#include "fnd/MainThread.h"
#include "fnd/NotificationCenter.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button+QLCustom.h"
#include "kit/Label+QLHelper.h"
#include "kit/QLLineSpacingLabel.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"

namespace {

// Holds the panels strongly: a panel whose host went away still gets its block run, unless
// a sign-out comes first. A live host's screen takes its own panel away at a sign-out.
std::vector<std::shared_ptr<QLAssociateView>>& associateShownPanels() {
  static auto* panels = [] {
    // The blocks of screens that are gone were the leaving parent's: the next parent's link
    // must not run them, nor the list keep them for good.
    static auto* signOuts = new fnd::ObserverToken(fnd::NotificationCenter::defaultCenter().addObserver(
        kQLUserDidLogoutNotification, nullptr,
        [](const fnd::Notification&) { QLAssociateView::dropPanelsWhoseHostIsGone(); }));
    (void)signOuts;
    return new std::vector<std::shared_ptr<QLAssociateView>>();
  }();
  return *panels;
}

}  // namespace

void QLAssociateView::dropPanelsWhoseHostIsGone() {
  FND_ASSERT_MAIN_THREAD();
  std::erase_if(associateShownPanels(),
                [](const std::shared_ptr<QLAssociateView>& panel) { return panel->superview() == nullptr; });
}

void QLAssociateView::showInView(const std::shared_ptr<ui::View>& host,
                                 std::function<void()> associateSuccessBlock) {
  FND_ASSERT_MAIN_THREAD();
  if (!host) return;
  const auto& subviews = host->subviews();
  if (std::any_of(subviews.begin(), subviews.end(), [](const std::shared_ptr<ui::View>& subview) {
        return dynamic_cast<QLAssociateView*>(subview.get()) != nullptr;
      })) {
    return;
  }
  auto panel = std::make_shared<QLAssociateView>(host->bounds());
  panel->build();
  panel->setAssociateSuccessBlock(std::move(associateSuccessBlock));
  host->addSubview(panel);
  associateShownPanels().push_back(panel);
}

void QLAssociateView::removeFromView(const std::shared_ptr<ui::View>& host) {
  FND_ASSERT_MAIN_THREAD();
  if (!host) return;
  auto& panels = associateShownPanels();
  std::erase_if(panels, [&host](const std::shared_ptr<QLAssociateView>& panel) {
    if (panel->superview().get() != host.get()) return false;
    panel->removeFromSuperview();
    return true;
  });
}

void QLAssociateView::associteSuccessNotification() {
  FND_ASSERT_MAIN_THREAD();
  // Taken out first: a block may show a new panel, which belongs to the next success.
  std::vector<std::shared_ptr<QLAssociateView>> panels;
  panels.swap(associateShownPanels());
  for (const auto& panel : panels) {
    if (panel->associateSuccessBlock()) panel->associateSuccessBlock()();
    panel->removeFromSuperview();
  }
}

std::size_t QLAssociateView::shownCount() { return associateShownPanels().size(); }

QLAssociateView::QLAssociateView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::whiteColor());
  setWidth(*this, ui::Screen::main().bounds().width());
  setTop(*this, 64);
  setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
}

void QLAssociateView::build() {
  const double w = width(*this);

  setCenterX(*iconView(), w * 0.5);
  setTop(*iconView(), QLAssociateTheme::imageTop());

  tipLabel()->sizeToFit();
  setTop(*tipLabel(), bottom(*iconView()) + 113);
  setWidth(*tipLabel(), w);

  setTop(*associateButton(), bottom(*tipLabel()) + 42);

  addSubview(iconView());
  addSubview(tipLabel());
  addSubview(associateButton());
}

const std::shared_ptr<ui::ImageView>& QLAssociateView::iconView() {
  if (!iconView_) {
    iconView_ = std::make_shared<ui::ImageView>();
    iconView_->setImage(SimImageCache::imageNamed("icon_association", true));
    iconView_->sizeToFit();
  }
  return iconView_;
}

const std::shared_ptr<QLLineSpacingLabel>& QLAssociateView::tipLabel() {
  if (!tipLabel_) {
    // As wide as the panel from the start: the label fits its height to its own width.
    tipLabel_ = labelWithFrame<QLLineSpacingLabel>({0, 0, width(*this), 0}, gfx::Font::systemFont(16),
                                                   gfx::Color::rgb(51, 51, 51));
    tipLabel_->setNumberOfLines(0);
    tipLabel_->setTextAlignment(gfx::TextAlignment::Center);
    tipLabel_->setLineSpacing(9);
    tipLabel_->setText("暂未关联学生账号。\n关联学生账号随时了解到孩子的学习状态。");
  }
  return tipLabel_;
}

const std::shared_ptr<ui::Button>& QLAssociateView::associateButton() {
  if (!associateButton_) {
    associateButton_ = subjectButtonWithSize({width(*this) - 42, 45});
    setLeft(*associateButton_, 21);
    associateButton_->setTitle("关联学生账号");
    // Found through the button's superview: the button never keeps its panel alive.
    associateButton_->addTarget(
        [](ui::Control& control, const ui::Event*) {
          auto panel = std::dynamic_pointer_cast<QLAssociateView>(control.superview());
          if (panel) panel->didClickAssociateButton();
        },
        ui::ControlEventTouchUpInside);
  }
  return associateButton_;
}

void QLAssociateView::didClickAssociateButton() {
  presentAssociationForm();
}
