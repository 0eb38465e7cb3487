/*
 * Builds and runs the modal alert. The constructor puts the cancel title first. show adds the
 * alert to a process-wide list, lays out its card with build, and puts the alert in a new
 * alert-level window that becomes key. A button tap goes through buttonTapped to
 * dismissWithClickedButtonIndex, which fades the view out. Then it hides and drops the window,
 * gives key status back to the window that had it, and removes the alert from the list. dismissAll
 * does the same teardown for every listed alert but calls no delegate method.
 */
#include "ui/AlertView.h"

#include <cmath>
#include <utility>

#include "fnd/ShownList.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace ui {

namespace {

constexpr double kPadding = 16;

// Alerts on screen stay alive until dismissed, each with the window it owns. The list is
// never destroyed: an alert still showing at exit stays reachable rather than leaving its
// window and itself holding each other after the list's destructor ran.
fnd::ShownList<AlertView, std::shared_ptr<AlertView>>& shownAlerts() {
  static auto* alerts = new fnd::ShownList<AlertView, std::shared_ptr<AlertView>>();
  return *alerts;
}

std::shared_ptr<View> hairline(const gfx::Rect& frame) {
  auto line = std::make_shared<View>(frame);
  line->setBackgroundColor(gfx::Color::black().withAlpha(0.2));
  line->setUserInteractionEnabled(false);
  return line;
}

}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : View(Screen::main().bounds()), title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
  // A cancel title takes index 0 and pushes the other titles up by one. Without a cancel title,
  // cancelIndex_ stays -1.
  if (cancelButtonTitle) {
    cancelIndex_ = 0;
    buttonTitles_.push_back(*cancelButtonTitle);
  }
  for (auto& t : otherButtonTitles) buttonTitles_.push_back(t);
  setBackgroundColor(gfx::Color::black().withAlpha(0.4));
}

int AlertView::addButtonWithTitle(const std::string& title) {
  buttonTitles_.push_back(title);
  // Returns the new button's index. With a cancel title and one other title, the next one added
  // gets index 2.
  return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
  // An index out of range gives an empty string instead of a failure.
  return index >= 0 && index < numberOfButtons() ? buttonTitles_[static_cast<std::size_t>(index)] : std::string();
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return shownAlerts().items(); }

void AlertView::dismissAll() {
  // Newest first, so each gives the key window back to the one it took it from.
  const auto alerts = shownAlerts().takeAll();
  for (auto it = alerts.rbegin(); it != alerts.rend(); ++it) {
    const auto& alert = *it;
    // Clearing visible_ first makes any later tap or dismiss on this alert return early.
    alert->visible_ = false;
    if (alert->window_) alert->window_->setHidden(true);
    alert->removeFromSuperview();
    // Dropping the window ends the alert-and-window pair. takeAll already released the list's
    // hold, so the alert goes when the local copy does.
    alert->window_.reset();
    if (auto previous = alert->previousKeyWindow_.lock(); previous && !previous->isHidden()) previous->makeKeyWindow();
  }
}

std::shared_ptr<Button> AlertView::buttonAtIndex(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

// Rebuilds the card from scratch on each call, so titles and buttons set before show are used. The
// old card is removed and the old buttons are released first. The card is centred in bounds(), so
// the frame must be set before this runs.
void AlertView::build() {
  if (card_) card_->removeFromSuperview();
  buttons_.clear();
  card_ = std::make_shared<View>();
  card_->setBackgroundColor(gfx::Color::white(0.97, 1));
  card_->layer()->setCornerRadius(13);
  card_->setClipsToBounds(true);
  double width = kCardWidth - 2 * kPadding;
  double y = 20;
  // Empty text adds neither a label nor spacing. Each label gets the height of its wrapped text,
  // and y moves past it plus 4 points.
  auto addLabel = [&](const std::string& text, gfx::Font font) {
    if (text.empty()) return;
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setTextAlignment(gfx::TextAlignment::Center);
    double h = label->sizeThatFits({width, 0}).height;
    label->setFrame({kPadding, y, width, h});
    card_->addSubview(label);
    y += h + 4;
  };
  addLabel(title_, gfx::Font::boldSystemFont(17));
  addLabel(message_, gfx::Font::systemFont(13));
  y += 16;
  std::size_t n = buttonTitles_.size();
  buttons_.resize(n);
  auto makeButton = [&](std::size_t i, const gfx::Rect& frame) {
    auto b = Button::make(ButtonType::System, frame);
    bool cancel = static_cast<int>(i) == cancelIndex_;
    b->titleLabel()->setFont(cancel ? gfx::Font::boldSystemFont(17) : gfx::Font::systemFont(17));
    b->setTitle(buttonTitles_[i]);
    // The target holds the alert only weakly, so a button never keeps its own alert alive.
    std::weak_ptr<AlertView> weakSelf = sharedAs<AlertView>();
    int index = static_cast<int>(i);
    b->addTarget([weakSelf, index](Control&, const Event*) { if (auto a = weakSelf.lock()) a->buttonTapped(index); },
                 ControlEventTouchUpInside);
    buttons_[i] = b;
    card_->addSubview(b);
  };
  if (n == 2) {
    card_->addSubview(hairline({0, y, kCardWidth, 0.5}));
    // left is index 1 only when cancel is button 1; otherwise it is index 0. With cancel at 0 and
    // one other title, button 0 goes left and button 1 goes right.
    std::size_t left = cancelIndex_ == 1 ? 1 : 0;
    makeButton(left, {0, y, kCardWidth / 2, kButtonHeight});
    makeButton(1 - left, {kCardWidth / 2, y, kCardWidth / 2, kButtonHeight});
    card_->addSubview(hairline({kCardWidth / 2, y, 0.5, kButtonHeight}));
    y += kButtonHeight;
  } else {
    // Stacking order: every non-cancel index in turn, then the cancel index last if it is in
    // range. Three titles with cancel 0 stack as 1, 2, 0.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < n; ++i)
      if (static_cast<int>(i) != cancelIndex_) order.push_back(i);
    if (cancelIndex_ >= 0 && static_cast<std::size_t>(cancelIndex_) < n) order.push_back(static_cast<std::size_t>(cancelIndex_));
    for (std::size_t i : order) {
      card_->addSubview(hairline({0, y, kCardWidth, 0.5}));
      makeButton(i, {0, y, kCardWidth, kButtonHeight});
      y += kButtonHeight;
    }
  }
  gfx::Rect b = bounds();
  // Centres the card. For example, bounds of 320×480 and a card height of 140 give the origin (25,
  // 170).
  card_->setFrame({std::round((b.width() - kCardWidth) / 2), std::round((b.height() - y) / 2), kCardWidth, y});
  addSubview(card_);
}

void AlertView::show() {
  // A second show while visible does nothing, so the alert never joins the list twice or opens a
  // second window.
  if (visible_) return;
  visible_ = true;
  // The list's shared_ptr keeps the alert alive after the caller drops its own pointer.
  shownAlerts().add(sharedAs<AlertView>());
  setFrame(Screen::main().bounds());
  setAlpha(1);
  build();
  // The previous key window is held weakly, so it can be made key again on dismissal without being
  // kept alive.
  previousKeyWindow_ = Application::shared().keyWindow();
  window_ = std::make_shared<Window>();
  window_->setWindowLevel(WindowLevelAlert);
  window_->addSubview(sharedAs<AlertView>());
  window_->makeKeyAndVisible();
}

void AlertView::buttonTapped(int index) {
  // A tap after dismissal has begun is ignored. Otherwise clickedButtonAtIndex comes before
  // willDismiss.
  if (!visible_) return;
  if (auto d = delegate()) d->clickedButtonAtIndex(*this, index);
  dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
  if (!visible_) return;
  visible_ = false;
  // finish holds this pointer, so the alert lives through the fade until finish removes it from
  // the list.
  auto self = sharedAs<AlertView>();
  if (auto d = delegate()) d->willDismissWithButtonIndex(*this, index);
  auto finish = [self, index](bool) {
    if (self->window_) self->window_->setHidden(true);
    self->removeFromSuperview();
    self->window_.reset();
    // Key status goes back only to a previous window that still exists and is not hidden.
    if (auto previous = self->previousKeyWindow_.lock(); previous && !previous->isHidden()) previous->makeKeyWindow();
    // The alert leaves the list before didDismiss, so the delegate no longer sees it in
    // visibleAlerts.
    shownAlerts().forget(self.get());
    if (auto d = self->delegate()) d->didDismissWithButtonIndex(*self, index);
  };
  if (!animated) {
    finish(true);
    return;
  }
  // finish runs when the fade ends. The tests see it run after kFadeDuration passes on the clock.
  ViewAnimation::animate(fnd::Seconds(kFadeDuration), [&] { setAlpha(0); }, finish);
}

}  // namespace ui
