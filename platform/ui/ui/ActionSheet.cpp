/*
 * A full-screen dimmed view that lays out one button per title from the bottom up and shows itself
 * in an alert-level window of its own. titles_ is the single button list, and destructiveIndex_
 * and cancelIndex_ mark positions in it. build() turns that list into Buttons each time the sheet
 * is shown. From showInView until dismissal finishes, the sheet holds itself in keepAlive_, so it
 * lives even when the caller drops it. Button taps reach buttonTapped through weak captures.
 */
#include "ui/ActionSheet.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/Touch.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace ui {

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : View(Screen::main().bounds()), title_(std::move(title)), delegate_(std::move(delegate)) {
  if (destructiveButtonTitle) {
    destructiveIndex_ = 0;
    titles_.push_back(*destructiveButtonTitle);
  }
  for (auto& t : otherButtonTitles) titles_.push_back(t);
  // The cancel title takes the next index. For example, destructive "Delete", others "A" and "B",
  // and cancel "Cancel" give indices 0 to 3, with destructive at 0 and cancel at 3.
  if (cancelButtonTitle) {
    cancelIndex_ = numberOfButtons();
    titles_.push_back(*cancelButtonTitle);
  }
  setBackgroundColor(gfx::Color::black().withAlpha(0.4));
}

int ActionSheet::addButtonWithTitle(const std::string& title) {
  // The new title takes the cancel slot and the cancel index moves up by one. With cancel at 3,
  // adding "C" puts "C" at 3, returns 3 and moves cancel to 4.
  if (cancelIndex_ >= 0) {
    titles_.insert(titles_.begin() + cancelIndex_, title);
    return cancelIndex_++;
  }
  titles_.push_back(title);
  return numberOfButtons() - 1;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
  return index >= 0 && index < numberOfButtons() ? titles_[static_cast<std::size_t>(index)] : std::string();
}

std::shared_ptr<Button> ActionSheet::buttonAtIndex(int index) const {
  // buttons_ is filled only by build(), so this is null before the first showInView.
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

void ActionSheet::build() {
  // Each build removes the previous buttons and label, so showing again does not stack a second
  // set.
  for (auto& p : parts_) p->removeFromSuperview();
  parts_.clear();
  buttons_.assign(titles_.size(), nullptr);
  gfx::Rect b = bounds();
  double width = b.width() - 2 * kMargin;
  double y = b.height() - kMargin;
  // Targets capture only a weak pointer, so buttons owned by the sheet do not keep the sheet
  // alive.
  std::weak_ptr<ActionSheet> weakSelf = sharedAs<ActionSheet>();
  auto makeButton = [&](int i, double top) {
    auto button = Button::make(ButtonType::System, {kMargin, top, width, kButtonHeight});
    button->setBackgroundColor(gfx::Color::white(0.97, 1));
    button->titleLabel()->setFont(i == cancelIndex_ ? gfx::Font::boldSystemFont(20) : gfx::Font::systemFont(20));
    if (i == destructiveIndex_) button->setTitleColor(gfx::Color::rgb(255, 59, 48));
    button->setTitle(titles_[static_cast<std::size_t>(i)]);
    button->addTarget([weakSelf, i](Control&, const Event*) { if (auto s = weakSelf.lock()) s->buttonTapped(i); },
                      ControlEventTouchUpInside);
    buttons_[static_cast<std::size_t>(i)] = button;
    parts_.push_back(button);
    addSubview(button);
  };
  // Layout runs upward from the bottom margin. On a 568-tall screen, y starts at 558, the cancel
  // button gets top 501, and an 8-point gap leaves y at 493 for the rest.
  if (cancelIndex_ >= 0) {
    y -= kButtonHeight;
    makeButton(cancelIndex_, y);
    buttons_[static_cast<std::size_t>(cancelIndex_)]->layer()->setCornerRadius(13);
    y -= 8;
  }
  // Going down from the highest index puts higher indices lower, so buttons read top to bottom in
  // index order, with half-point gaps between them.
  for (int i = numberOfButtons() - 1; i >= 0; --i) {
    if (i == cancelIndex_) continue;
    y -= kButtonHeight;
    makeButton(i, y);
    y -= 0.5;
  }
  // The title label sits 44 points tall above the topmost button; an empty title adds no label.
  if (!title_.empty()) {
    auto label = std::make_shared<Label>();
    label->setText(title_);
    label->setFont(gfx::Font::systemFont(13));
    label->setTextColor(gfx::Color::rgb(143, 143, 143));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setBackgroundColor(gfx::Color::white(0.97, 1));
    y -= 44;
    label->setFrame({kMargin, y, width, 44});
    parts_.push_back(label);
    addSubview(label);
  }
}

void ActionSheet::showInView(const View* /*view*/) {
  // Showing a sheet that is already visible does nothing.
  if (visible_) return;
  visible_ = true;
  keepAlive_ = sharedAs<ActionSheet>();
  setFrame(Screen::main().bounds());
  // An animated dismissal left alpha at 0, so it is reset before showing again.
  setAlpha(1);
  build();
  window_ = std::make_shared<Window>();
  window_->setWindowLevel(WindowLevelAlert);
  window_->addSubview(keepAlive_);
  window_->setHidden(false);
}

void ActionSheet::touchesEnded(const TouchList& touches, const Event& /*event*/) {
  // Only a tap on the backdrop itself reaches here; buttons take their own.
  if (!touches.empty() && touches.front()->view().get() == this && cancelIndex_ >= 0) buttonTapped(cancelIndex_);
}

void ActionSheet::buttonTapped(int index) {
  // A tap that arrives after dismissal has begun, such as during the fade, is ignored.
  if (!visible_) return;
  if (auto d = delegate()) d->clickedButtonAtIndex(*this, index);
  dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool animated) {
  if (!visible_) return;
  // visible_ is cleared at once, so a second dismissal during the fade returns early and finish
  // runs once per showing.
  visible_ = false;
  // finish keeps its own reference, so resetting keepAlive_ inside it cannot destroy the sheet
  // before didDismiss is called on it.
  auto self = keepAlive_;
  if (auto d = delegate()) d->willDismissWithButtonIndex(*this, index);
  auto finish = [self, index](bool) {
    if (self->window_) self->window_->setHidden(true);
    self->removeFromSuperview();
    self->window_.reset();
    self->keepAlive_.reset();
    if (auto d = self->delegate()) d->didDismissWithButtonIndex(*self, index);
  };
  if (!animated) {
    finish(true);
    return;
  }
  // finish runs when the fade completes, hiding the window and then releasing it and the
  // self-reference.
  ViewAnimation::animate(fnd::Seconds(kFadeDuration), [&] { setAlpha(0); }, finish);
}

}  // namespace ui
