/*
 * Builds the two-title switch. initWithFrame constructs the view and only then makes both buttons,
 * the underline and the final width, because buttons target the view through a weak pointer that
 * needs ownership first. A tap runs a click handler, which counts the event, moves the marks with
 * selectButtonIndex and then calls the click block. selectButtonIndex alone animates the underline
 * and the button states.
 */
#include "features/child/QLActivityNavButtonView.h"

#include "core/services/UMengAnalyticsService.h"
#include "core/util/Screen+QLScale.h"
#include "core/util/String+QLSize.h"
#include "gfx/Font.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/ViewAnimation.h"

namespace {

const gfx::Color kNavButtonBlue = gfx::Color::rgb(39, 184, 244);

}  // namespace

std::shared_ptr<QLActivityNavButtonView> QLActivityNavButtonView::initWithFrame(const gfx::Rect& frame) {
  auto view = std::make_shared<QLActivityNavButtonView>(frame);
  view->initButtonSubViews();
  return view;
}

QLActivityNavButtonView::QLActivityNavButtonView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<ui::Button> QLActivityNavButtonView::makeButton(const std::string& title,
                                                                void (QLActivityNavButtonView::*action)()) {
  // Starts 65 scaled wide and 44 tall; the width is replaced below by the title's text width.
  auto button = ui::Button::make(ui::ButtonType::Custom, {0, 0, ql_scaled(65), 44});
  button->setTitle(title, ui::ControlStateNormal);
  button->setTitle(title, ui::ControlStateHighlighted);
  button->setTitleColor(gfx::Color::rgb(51, 51, 51), ui::ControlStateNormal);
  button->setTitleColor(kNavButtonBlue, ui::ControlStateSelected);
  const gfx::Font font = gfx::Font::systemFont(ql_scaled(16));
  button->titleLabel()->setFont(font);
  // The target holds only a weak pointer, so a button does not keep its view alive, and a tap
  // after the view is gone does nothing.
  std::weak_ptr<QLActivityNavButtonView> weak = sharedAs<QLActivityNavButtonView>();
  button->addTarget(
      weak,
      [weak, action](ui::Control&, const ui::Event*) {
        if (auto self = weak.lock()) ((*self).*action)();
      },
      ui::ControlEventTouchUpInside);
  auto frame = button->frame();
  // An empty title gives a zero-width button.
  frame.size.width = title.empty() ? 0 : ql_sizeWithFont(title, font).width;
  button->setFrame(frame);
  return button;
}

void QLActivityNavButtonView::initButtonSubViews() {
  selectIndex_ = 0;
  recordBtn_ = makeButton("学习记录", &QLActivityNavButtonView::didClickRecordButton);
  // The study records start selected, matching selectIndex_ 0.
  recordBtn_->setSelected(true);
  addSubview(recordBtn_);

  behaviourBtn_ = makeButton("学校表现", &QLActivityNavButtonView::didClickBehaviourButton);
  auto behaviourFrame = behaviourBtn_->frame();
  // Right-aligned within the frame passed in: a 165-wide frame and a 64-wide button give x = 101.
  behaviourFrame.origin.x = bounds().size.width - behaviourFrame.size.width;
  behaviourBtn_->setFrame(behaviourFrame);
  addSubview(behaviourBtn_);

  // The underline is 2 narrower than the behaviour button and lies on the bottom 2 points.
  const double lineWidth = behaviourFrame.size.width - 2;
  horizontalLineView_ = std::make_shared<ui::View>(gfx::Rect{0, bounds().size.height - 2, lineWidth, 2});
  horizontalLineView_->setBackgroundColor(kNavButtonBlue);
  horizontalLineView_->layer()->setCornerRadius(1);
  addSubview(horizontalLineView_);

  auto frame = this->frame();
  // The width then becomes both titles plus 35 scaled: 64 + 35 + 64 = 163 in that example, while
  // the behaviour button keeps x 101.
  frame.size.width = recordBtn_->frame().size.width + ql_scaled(35) + behaviourFrame.size.width;
  setFrame(frame);
}

void QLActivityNavButtonView::selectButtonIndex(long index) {
  selectIndex_ = index;
  ui::ViewAnimation::animate(fnd::Seconds(kAnimationDuration), [this, index] {
    auto line = horizontalLineView_->frame();
    // Index 0 puts the underline at 0; any other index puts it at the right edge, 163 − 62 = 101
    // in that example.
    line.origin.x = index == 0 ? 0 : bounds().size.width - line.size.width;
    horizontalLineView_->setFrame(line);
    recordBtn_->setSelected(index == 0);
    // The behaviour button always takes the opposite state of the record button.
    behaviourBtn_->setSelected(!recordBtn_->isSelected());
  });
}

void QLActivityNavButtonView::didClickRecordButton() {
  // The event is logged before the marks move and before the block runs.
  UMengAnalyticsService::eventWithType(kQLEventChildrenStudyRecord);
  selectButtonIndex(0);
  if (clickBlock_) clickBlock_(0);
}

void QLActivityNavButtonView::didClickBehaviourButton() {
  UMengAnalyticsService::eventWithType(kQLEventChildrenSchoolAward);
  selectButtonIndex(1);
  if (clickBlock_) clickBlock_(1);
}
