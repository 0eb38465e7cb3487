/*
 * Builds the header pieces and the request endings that the two link screens share. The title
 * label and the hairline are laid out from the width they are given. The link form is presented
 * over the router's current screen. A successful link runs in a fixed order: the tip shows, every
 * shown prompt's block runs through QLAssociateView, and then a single dismissal closes everything
 * presented.
 */
#include "features/account/QLAssociationSteps.h"

#include "core/net/QLCommonRequest.h"
#include "core/portal/QLPortalRouter.h"
#include "core/util/View+SimCategory.h"
#include "features/account/QLAssociationViewController.h"
#include "features/account/QLAssociateView.h"
#include "fnd/Error.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/QLAlertView.h"
#include "kit/QLLine.h"
#include "kit/QLNavigationController.h"
#include "kit/SimLoading.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

std::shared_ptr<ui::Label> associationTitleLabel(double viewWidth) {
  auto label = std::make_shared<ui::Label>();
  label->setFont(gfx::Font::systemFont(18));
  label->setTextColor(gfx::Color::black());
  label->setText("关联账号");
  label->setTextAlignment(gfx::TextAlignment::Center);
  label->sizeToFit();
  setTop(*label, 32);
  setWidth(*label, viewWidth);
  return label;
}

std::shared_ptr<QLLine> associationLineView(double viewWidth) {
  auto line = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid,
                                       gfx::Color::black().withAlpha(0.16));
  line->setFrame({0, 64, viewWidth, 1});
  return line;
}

void dissmissAllPresentingViewController(ui::ViewController& screen) {
  auto outermost = screen.presentingViewController();
  if (!outermost) {
    screen.dismissViewController(true);
    return;
  }
  while (auto presenter = outermost->presentingViewController()) outermost = presenter;
  outermost->dismissViewController(true);
}

void presentAssociationForm() {
  auto presenter = QLPortalRouter::sharedRouter().currentViewController();
  // Nothing is presented if the router has no current screen, or only an empty pointer to one.
  if (!presenter || !*presenter) return;
  auto form = std::make_shared<QLNavigationController>(std::make_shared<QLAssociationViewController>());
  (*presenter)->presentViewController(form, true);
}

void associationDidSucceed(ui::ViewController& screen) {
  SimLoading::showTips("账号关联成功");
  // The prompts' blocks run while the link screens are still up; the dismissal comes last.
  QLAssociateView::associteSuccessNotification();
  dissmissAllPresentingViewController(screen);
}

void showAssociationError(const fnd::Error& error) {
  const std::string text = QLCommonRequest::msgOfError(error);
  // A refusal whose message is empty shows no alert at all.
  if (text.empty()) return;
  QLAlertView::showAlertViewWithTitle("", text, "确定", "", nullptr, nullptr);
}
