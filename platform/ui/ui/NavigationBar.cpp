/*
 * Builds the bar's subviews from its navigation items and lays them out. setItems, which push and
 * pop go through, gives each item a change handler that calls reload. reload removes every view
 * made from the items and rebuilds the prompt, the left and right item views, the back button and
 * the title from the top item, hooking each bar item's changes to reload as well. The background
 * and hairline views are made on the first updateBackground and inserted at indices 0 and 1,
 * beneath the content, and every style setter refreshes them. Class-wide appearance is read on
 * each use, not copied.
 */
#include "ui/NavigationBar.h"

#include <algorithm>

#include "fnd/WeakCall.h"
#include "gfx/Image.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace ui {

namespace {
// How far the background extends above the bar, under the status bar.
constexpr double kStatusBarReach = 20;
}  // namespace

NavigationBar::NavigationBar(const gfx::Rect& frame) : View(frame) {
  // Keeps the bar's height and top edge when the superview resizes.
  setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleBottomMargin);
}

NavigationBar::Appearance& NavigationBar::appearance() {
  static Appearance a;
  return a;
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool /*animated*/) {
  // Handlers come off the old items first, so an item no longer on the bar stops reloading it.
  for (auto& item : items_) item->setChangeHandler({});
  items_ = std::move(items);
  for (auto& item : items_) item->setChangeHandler(fnd::weakCall(*this, &NavigationBar::reload));
  reload();
}

void NavigationBar::pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated) {
  // Works on a copy so setItems sees both old and new lists and moves the change handlers across.
  auto items = items_;
  items.push_back(std::move(item));
  setItems(std::move(items), animated);
}

std::shared_ptr<NavigationItem> NavigationBar::popNavigationItem(bool animated) {
  if (items_.empty()) return nullptr;
  auto items = items_;
  auto top = items.back();
  items.pop_back();
  setItems(std::move(items), animated);
  top->setChangeHandler({});
  return top;
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const {
  return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
  // Second from the top: with three items, index 1.
  return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

gfx::TextAttributes NavigationBar::titleTextAttributes() const {
  gfx::TextAttributes base{gfx::Font::boldSystemFont(17), gfx::Color::black(), std::nullopt};
  if (appearance().titleTextAttributes) base = base.merged(*appearance().titleTextAttributes);
  if (titleAttributes_) base = base.merged(*titleAttributes_);
  return base;
}

void NavigationBar::setTitleTextAttributes(std::optional<gfx::TextAttributes> a) {
  titleAttributes_ = std::move(a);
  reload();
}

void NavigationBar::setBackgroundImage(std::shared_ptr<const gfx::Image> image, BarMetrics metrics) {
  (metrics == BarMetrics::Compact ? compactBackgroundImage_ : backgroundImage_) = std::move(image);
  updateBackground();
}

std::shared_ptr<const gfx::Image> NavigationBar::backgroundImage(BarMetrics metrics) const {
  if (metrics == BarMetrics::Compact) return compactBackgroundImage_;
  // Only the default metrics fall back to the class-wide image; the compact slot returns just what
  // was set.
  return backgroundImage_ ? backgroundImage_ : appearance().backgroundImage;
}

void NavigationBar::setBarStyle(BarStyle style) {
  barStyle_ = style;
  updateBackground();
}

NavigationBar::Look NavigationBar::look() const {
  // Holds the images set on this bar, not the class-wide fallbacks, so setLook puts back exactly
  // what was set.
  return {isHidden(), translucent_, barStyle_, tintColor(), barTint_, backgroundImage_, compactBackgroundImage_,
          shadowImage_};
}

void NavigationBar::setLook(const Look& look) {
  setHidden(look.hidden);
  translucent_ = look.translucent;
  barStyle_ = look.barStyle;
  setTintColor(look.tintColor);
  barTint_ = look.barTintColor;
  backgroundImage_ = look.backgroundImage;
  compactBackgroundImage_ = look.compactBackgroundImage;
  shadowImage_ = look.shadowImage;
  updateBackground();
}

void NavigationBar::setShadowImage(std::shared_ptr<const gfx::Image> image) {
  shadowImage_ = std::move(image);
  updateBackground();
}

std::shared_ptr<const gfx::Image> NavigationBar::shadowImage() const {
  return shadowImage_ ? shadowImage_ : appearance().shadowImage;
}

void NavigationBar::setTranslucent(bool t) {
  translucent_ = t;
  updateBackground();
}

void NavigationBar::setBarTintColor(std::optional<gfx::Color> c) {
  barTint_ = c;
  updateBackground();
}

void NavigationBar::didMoveToWindow() {
  // Class-wide looks set after the bar was made apply when it comes on screen.
  updateBackground();
  reload();
}

void NavigationBar::updateBackground() {
  if (!background_) {
    background_ = std::make_shared<View>();
    background_->setUserInteractionEnabled(false);
    insertSubview(background_, 0);
    shadow_ = std::make_shared<View>();
    shadow_->setUserInteractionEnabled(false);
    insertSubview(shadow_, 1);
  }
  auto image = backgroundImage();
  // An image of empty size is not drawn, though a non-null one still makes the background clear
  // below.
  background_->layer()->setContents(image && !image->size().isEmpty() ? image : nullptr);
  if (image) {
    background_->setBackgroundColor(gfx::Color::clear());
  } else {
    // With no image: light grey for the default style, black otherwise, unless a bar tint is set;
    // a translucent bar uses alpha 0.96.
    const gfx::Color plain = barStyle_ == BarStyle::Default ? gfx::Color::rgb(248, 248, 248) : gfx::Color::black();
    gfx::Color c = barTint_.value_or(plain);
    background_->setBackgroundColor(c.withAlpha(translucent_ ? 0.96 : 1));
  }
  auto shadow = shadowImage();
  shadow_->layer()->setContents(shadow && !shadow->size().isEmpty() ? shadow : nullptr);
  // No shadow image gives a 30 percent black hairline; an image of empty size hides it.
  shadow_->setBackgroundColor(shadow ? gfx::Color::clear() : gfx::Color::black().withAlpha(0.3));
  shadow_->setHidden(shadow && shadow->size().isEmpty());
  setNeedsLayout();
}

std::shared_ptr<View> NavigationBar::makeItemView(const std::shared_ptr<BarButtonItem>& item) {
  // A custom view is shown as it is; the item's title, image and attributes are not applied to it.
  if (item->customView()) return item->customView();
  auto button = Button::make(ButtonType::System);
  // The item's own attributes over the class-wide bar button ones; without a font, Done items get
  // bold 17 pt and others regular 17 pt.
  gfx::TextAttributes attributes = BarButtonItem::appearance().titleTextAttributes.merged(item->titleTextAttributes());
  button->titleLabel()->setFont(attributes.font.value_or(
      item->style() == BarButtonItemStyle::Done ? gfx::Font::boldSystemFont(17) : gfx::Font::systemFont(17)));
  if (attributes.color) button->setTitleColor(*attributes.color);
  if (item->tintColor()) button->setTintColor(item->tintColor());
  button->setTitle(item->title());
  button->setImage(item->image());
  button->setEnabled(item->isEnabled());
  // Weak, so the button keeps no item alive and a tap after the item is gone does nothing.
  std::weak_ptr<BarButtonItem> weakItem = item;
  button->addTarget([weakItem](Control&, const Event*) { if (auto i = weakItem.lock()) i->perform(); },
                    ControlEventTouchUpInside);
  button->sizeToFit();
  return button;
}

void NavigationBar::reload() {
  // Every reload rebuilds from scratch: old item views are removed and their handlers cleared
  // before the top item's views are made again.
  for (auto& [item, view] : left_) { item->setChangeHandler({}); view->removeFromSuperview(); }
  for (auto& [item, view] : right_) { item->setChangeHandler({}); view->removeFromSuperview(); }
  left_.clear();
  right_.clear();
  if (titleView_) { titleView_->removeFromSuperview(); titleView_.reset(); }
  if (backButton_) { backButton_->removeFromSuperview(); backButton_.reset(); }
  if (titleLabel_) { titleLabel_->removeFromSuperview(); titleLabel_.reset(); }
  if (promptLabel_) { promptLabel_->removeFromSuperview(); promptLabel_.reset(); }
  updateBackground();
  // When the frame's height differs from barHeight (say 44 against 74 once a prompt appears), the
  // superview is asked to lay out again.
  if (auto s = superview(); s && frame().height() != barHeight()) s->setNeedsLayout();
  auto top = topItem();
  // With no top item, only the background and hairline remain.
  if (!top) return;
  if (!top->prompt().empty()) {
    promptLabel_ = std::make_shared<Label>();
    promptLabel_->setFont(gfx::Font::systemFont(kPromptFontSize));
    promptLabel_->setTextColor(gfx::Color::black());
    promptLabel_->setTextAlignment(gfx::TextAlignment::Center);
    promptLabel_->setText(top->prompt());
    promptLabel_->sizeToFit();
    addSubview(promptLabel_);
  }
  auto watch = [&](const std::shared_ptr<BarButtonItem>& item) {
    item->setChangeHandler(fnd::weakCall(*this, &NavigationBar::reload));
  };
  for (auto& item : top->leftBarButtonItems()) {
    auto v = makeItemView(item);
    addSubview(v);
    left_.emplace_back(item, v);
    watch(item);
  }
  for (auto& item : top->rightBarButtonItems()) {
    auto v = makeItemView(item);
    addSubview(v);
    right_.emplace_back(item, v);
    watch(item);
  }
  auto back = backItem();
  // A back button appears only with an item below, no left items, and a top item that does not
  // hide it; its title is the lower item's back bar button title, else its title, else "Back".
  if (back && left_.empty() && !top->hidesBackButton()) {
    std::string title = back->backBarButtonItem() ? back->backBarButtonItem()->title() : back->title();
    if (title.empty()) title = "Back";
    backButton_ = Button::make(ButtonType::System);
    backButton_->titleLabel()->setFont(gfx::Font::systemFont(17));
    backButton_->setTitle("\u2039 " + title);
    backButton_->sizeToFit();
    // backAction_ is read at tap time, so a later setBackAction needs no reload.
    backButton_->addTarget(fnd::weakCall(*this, [](NavigationBar& bar) { if (bar.backAction_) bar.backAction_(); }),
                           ControlEventTouchUpInside);
    addSubview(backButton_);
  }
  // A title view wins over the title text; with neither, nothing is shown in the middle.
  if (top->titleView()) {
    titleView_ = top->titleView();
    addSubview(titleView_);
  } else if (!top->title().empty()) {
    titleLabel_ = std::make_shared<Label>();
    auto attributes = titleTextAttributes();
    titleLabel_->setFont(attributes.fontOrDefault());
    titleLabel_->setTextColor(attributes.colorOrDefault());
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel_->setText(top->title());
    titleLabel_->sizeToFit();
    addSubview(titleLabel_);
  }
  setNeedsLayout();
}

double NavigationBar::barHeight() const {
  auto top = topItem();
  return top && !top->prompt().empty() ? kHeight + kPromptHeight : kHeight;
}

std::shared_ptr<View> NavigationBar::viewForItem(const BarButtonItem* item) const {
  for (auto& [i, v] : left_) if (i.get() == item) return v;
  for (auto& [i, v] : right_) if (i.get() == item) return v;
  return nullptr;
}

void NavigationBar::layoutSubviews() {
  gfx::Rect b = bounds();
  if (background_) background_->setFrame({0, -kStatusBarReach, b.width(), b.height() + kStatusBarReach});
  if (shadow_) {
    auto shadow = shadowImage();
    // Hairline height: the image's height, or one device pixel, e.g. 0.5 at scale 2.
    double h = shadow && !shadow->size().isEmpty() ? shadow->size().height : 1 / Screen::main().scale();
    shadow_->setFrame({0, b.height(), b.width(), h});
  }
  // Under a prompt the items' row is the bar's lowest kHeight points; the prompt has the
  // strip above.
  const double rowTop = promptLabel_ ? std::max(0.0, b.height() - kHeight) : 0;
  // E.g. a 74-high bar with a prompt gives rowTop 30 and rowHeight 44; without a prompt the row
  // fills the bar.
  const double rowHeight = b.height() - rowTop;
  if (promptLabel_) {
    gfx::Size s = promptLabel_->sizeThatFits({0, 0});
    s.width = std::min(s.width, std::max(0.0, b.width() - 2 * kMargin));
    // The prompt is capped to the bar width less two margins and centred in the strip above the
    // row.
    promptLabel_->setFrame({(b.width() - s.width) / 2, (rowTop - s.height) / 2, s.width, s.height});
  }
  auto centreY = [&](const std::shared_ptr<View>& v, double x) {
    gfx::Size s = v->frame().size;
    v->setFrame({x, rowTop + (rowHeight - s.height) / 2, s.width, s.height});
  };
  // Back button first, then left items, each followed by kMargin: a 50-wide back button sits at x
  // 8 and the next view at 66.
  double leftEdge = kMargin;
  if (backButton_) {
    centreY(backButton_, leftEdge);
    leftEdge += backButton_->frame().width() + kMargin;
  }
  for (auto& [item, v] : left_) {
    centreY(v, leftEdge);
    leftEdge += v->frame().width() + kMargin;
  }
  double rightEdge = b.width() - kMargin;
  // The first right item is the rightmost; each following one sits kMargin further in.
  for (auto& [item, v] : right_) {
    rightEdge -= v->frame().width();
    centreY(v, rightEdge);
    rightEdge -= kMargin;
  }
  std::shared_ptr<View> title = titleView_ ? titleView_ : std::static_pointer_cast<View>(titleLabel_);
  if (!title) return;
  gfx::Size s = title->frame().size;
  double room = std::max(0.0, rightEdge - leftEdge);
  // Only a label is shrunk to the room between the items; a title view keeps its width.
  if (titleLabel_) s.width = std::min(titleLabel_->sizeThatFits({0, 0}).width, room);
  double x = (b.width() - s.width) / 2;
  // Centred on the bar, then pushed inward: on a 320-wide bar with leftEdge 100, rightEdge 312 and
  // a 200-wide title, x goes from 60 to 100. The max keeps the range valid when the title is wider
  // than the room.
  x = std::clamp(x, leftEdge, std::max(leftEdge, rightEdge - s.width));
  title->setFrame({x, rowTop + (rowHeight - s.height) / 2, s.width, s.height});
}

}  // namespace ui
