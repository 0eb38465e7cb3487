/*
 * Builds and runs a full-screen, dimmed chooser whose white bottom panel holds a title and one
 * button per time-filter title. `initWithTitle` lays everything out at final size, with the panel
 * already at the bottom. `showInView` attaches the chooser and animates it to the same shown
 * state. A tap on a button hands its tag, the button's index, to `clickButtonBlock_` and then
 * dismisses. A tap elsewhere on the chooser dismisses without a choice. Dismissal fades the
 * chooser, slides the panel below the screen over `kAnimationDuration`, and then removes the
 * chooser from its superview.
 */
#include "features/child/QLActivityTimeFilterView.h"

#include "core/util/Button+QLButton.h"
#include "core/util/Screen+QLScale.h"
#include "gfx/Font.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewAnimation.h"

namespace {

// Title colour of unselected buttons in the normal state, and of the title label.
const gfx::Color kTimeFilterTextColor = gfx::Color::rgb(51, 51, 51);
// Blue used for the selected button's title, every highlighted title and the highlighted border.
const gfx::Color kTimeFilterBlue = gfx::Color::rgb(39, 184, 244);
// Not scaled, unlike the heights: it stays 9 points on every screen width.
constexpr double kTimeFilterButtonGap = 9;


// Shared by layout, show and dismiss so that all three place the panel at the same height; 265 is
// scaled to the screen width.
double timeFilterPanelHeight() { return ql_scaled(265); }

}  // namespace

// The chooser covers the main screen, so its bounds width and height double as the screen size
// during layout.
QLActivityTimeFilterView::QLActivityTimeFilterView() : ui::View(ui::Screen::main().bounds()) {}

std::shared_ptr<QLActivityTimeFilterView> QLActivityTimeFilterView::initWithTitle(
    const std::string& title, const std::vector<std::string>& buttonTitsArr, long selectIndex) {
  auto filter = std::make_shared<QLActivityTimeFilterView>();
  const gfx::Size screen = filter->bounds().size;
  filter->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
  // The recognizer is owned by the filter, so its target holds only a weak reference; a strong
  // capture would keep the filter alive through its own recognizer.
  std::weak_ptr<QLActivityTimeFilterView> weak = filter;
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(weak, [weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->didTapBackgroundView();
  });
  filter->addGestureRecognizer(tap);

  const double panelHeight = timeFilterPanelHeight();
  auto& panel = filter->buttonView_;
  // Sits flush with the bottom edge. On a 375×667 screen this is {0, 402, 375, 265}.
  panel = std::make_shared<ui::View>(gfx::Rect{0, screen.height - panelHeight, screen.width, panelHeight});
  panel->setBackgroundColor(gfx::Color::whiteColor().withAlpha(0.96));
  filter->addSubview(panel);

  auto& label = filter->titleLabel_;
  // The title strip is the top 42 scaled points of the panel, and the buttons start just below it.
  label = std::make_shared<ui::Label>(gfx::Rect{0, 0, screen.width, ql_scaled(42)});
  label->setBackgroundColor(gfx::Color::clear());
  label->setTextColor(kTimeFilterTextColor);
  label->setFont(gfx::Font::systemFont(15));
  label->setTextAlignment(gfx::TextAlignment::Center);
  label->setText(title);
  panel->addSubview(label);

  // Buttons stack in the order of `buttonTitsArr`. A `selectIndex` outside 0..size-1 leaves every
  // title dark.
  for (std::size_t i = 0; i < buttonTitsArr.size(); ++i) {
    const long index = static_cast<long>(i);
    auto button = filter->getButtonWithTitle(buttonTitsArr[i], index, index == selectIndex);
    auto frame = button->frame();
    // Each row is one button height plus the fixed gap. At a 375-point width the buttons are 45
    // high, so tops are 42, 42+54=96 and 42+108=150.
    frame.origin.y = ql_scaled(42) + static_cast<double>(index) * (frame.size.height + kTimeFilterButtonGap);
    button->setFrame(frame);
    panel->addSubview(button);
    filter->buttons_.push_back(button);
  }
  return filter;
}

// Must be called on a filter already owned by a shared_ptr, because `sharedAs` is used for the
// weak target; `initWithTitle` calls it after `make_shared`.
std::shared_ptr<ui::Button> QLActivityTimeFilterView::getButtonWithTitle(const std::string& title, long index,
                                                                         bool isSelected) {
  const double width = bounds().size.width;
  const double sideInset = ql_scaled(15);
  auto button = ui::Button::make(ui::ButtonType::Custom,
                                 {sideInset, 0, width - 2 * sideInset, ql_scaled(45)});
  // The tag is the only thing `didClickButton` reports, so it must equal the row index.
  button->setTag(static_cast<int>(index));
  ::setBackgroundColor(*button, gfx::Color::whiteColor(), 5, gfx::Color::rgb(229, 229, 229), 1,
                     ui::ControlStateNormal);
  ::setBackgroundColor(*button, gfx::Color::rgb(225, 245, 253), 5, kTimeFilterBlue, 1,
                     ui::ControlStateHighlighted);
  button->setTitle(title, ui::ControlStateNormal);
  // Only the normal-state title colour marks the current choice; the highlighted state is blue for
  // every button.
  button->setTitleColor(isSelected ? kTimeFilterBlue : kTimeFilterTextColor, ui::ControlStateNormal);
  button->setTitleColor(kTimeFilterBlue, ui::ControlStateHighlighted);
  button->titleLabel()->setFont(gfx::Font::systemFont(17));
  // This is a weak reference for the same reason as the tap target: the button lives inside the
  // filter.
  std::weak_ptr<QLActivityTimeFilterView> weak = sharedAs<QLActivityTimeFilterView>();
  button->addTarget(
      weak,
      [weak](ui::Control& sender, const ui::Event*) {
        if (auto self = weak.lock()) self->didClickButton(static_cast<ui::Button&>(sender));
      },
      ui::ControlEventTouchUpInside);
  return button;
}

// The filter is added as a shared_ptr, so the superview keeps it alive until it is dismissed.
void QLActivityTimeFilterView::showInView(ui::View& view) {
  view.addSubview(sharedAs<QLActivityTimeFilterView>());
  view.bringSubviewToFront(this);
  const gfx::Size screen = ui::Screen::main().bounds().size;
  const double panelHeight = timeFilterPanelHeight();
  // The panel is animated to the frame `initWithTitle` already gave it, and alpha to 1.
  ui::ViewAnimation::animate(fnd::Seconds(kAnimationDuration), fnd::Seconds(0), ui::ViewAnimationOptionCurveKeyboard,
                             [this, screen, panelHeight] {
                               setAlpha(1);
                               buttonView_->setFrame({0, screen.height - panelHeight, screen.width, panelHeight});
                             });
}

void QLActivityTimeFilterView::disMissTimeFilterView() {
  const gfx::Size screen = ui::Screen::main().bounds().size;
  const double panelHeight = timeFilterPanelHeight();
  // The completion holds this strong reference, so the filter outlives the animation even if the
  // caller drops it, until `removeFromSuperview` runs.
  auto self = sharedAs<QLActivityTimeFilterView>();
  ui::ViewAnimation::animate(
      fnd::Seconds(kAnimationDuration), fnd::Seconds(0), ui::ViewAnimationOptionCurveKeyboard,
      [this, screen, panelHeight] {
        // The model values change at once: alpha reads 0 and the panel frame reads off-screen
        // right after the call, while the presentation layer animates.
        setAlpha(0);
        // The top equals the screen height, so the panel sits just below the visible area at its
        // full height.
        buttonView_->setFrame({0, screen.height, screen.width, panelHeight});
      },
      [self](bool) { self->removeFromSuperview(); });
}

// The choice is reported before the dismissal starts, so the block runs while the filter is still
// on screen.
void QLActivityTimeFilterView::didClickButton(const ui::Button& button) {
  if (clickButtonBlock_) clickButtonBlock_(button.tag());
  disMissTimeFilterView();
}
