/*
 * Builds and runs a modal alert card with up to three stacked rows: a scrollable title, a
 * scrollable content view and a strip of buttons. The factory functions create a shared box, and
 * designatedInit stores the title and content and calls setup, which makes the card and lays out
 * the rows from top to bottom. addButtonWithTitle adds buttons later. show hands the box to a
 * QLAlertContainerView, which calls back the will/did notices and the transition methods. Setters
 * mark the layout dirty, and validateLayout, run from layoutSubviews, sizes and places the card
 * from the current row heights.
 */
#include "kit/QLAlertView.h"

#include <algorithm>
#include <cmath>

#include "core/util/String+QLSize.h"
#include "kit/QLAlertButtonContainerView.h"
#include "kit/QLAlertContainerView.h"
#include "kit/QLBlurView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/ScrollView.h"
#include "ui/ViewAnimation.h"

namespace {
// Text is measured in an unbounded height.
constexpr double kQLAlertUnboundedHeight = 1e7;
// Point size of the system font used for plain message labels made by initWithTitle.
constexpr double kQLAlertMessageFontSize = 16;
// Horizontal inset applied on both sides of title and message labels; a label's width is
// containerWidth_ minus twice this.
constexpr double kQLAlertMessagePadding = 22;
// The title may shrink to 75% of its font size before wrapping onto its second and last line.
constexpr double kQLAlertTitleMinimumScale = 0.75;
// Alpha of a button's highlighted title color, relative to its normal color.
constexpr double kQLAlertHighlightedAlpha = 0.8;
// The card and blur start the show transition scaled up by this factor and animate down to
// identity.
constexpr double kQLAlertTransitionInScale = 1.2;
// The card and blur end the dismiss transition scaled down to this factor.
constexpr double kQLAlertTransitionOutScale = 0.9;
// Blur alpha at the start of the show transition and at the end of the dismiss transition; the
// blur never fades fully out.
constexpr double kQLAlertBlurStartAlpha = 0.9;
}  // namespace

// Returns one Appearance shared by every box, made on first call; didMoveToWindow copies its
// fields into each box's own look_.
QLAlertView::Appearance& QLAlertView::appearance() {
  static Appearance look;
  return look;
}

QLAlertView::QLAlertView() = default;

QLAlertView::~QLAlertView() = default;

// Creating ----------------------------------------------------------------------------

std::shared_ptr<QLAlertView> QLAlertView::initWithTitle(const std::string& title, const std::string& message,
                                                        gfx::TextAlignment textAlignment,
                                                        const std::string& cancelButtonTitle) {
  auto box = std::make_shared<QLAlertView>();
  // Set before the label frame and designatedInit so both the message label and the title row use
  // the same inset.
  box->horizontalPadding_ = kQLAlertMessagePadding;
  std::shared_ptr<ui::Label> label;
  // An empty message gives no content view at all, so the content row is dropped and
  // contentHeight() returns -scrollViewPadding_.
  if (!message.empty()) {
    label = std::make_shared<ui::Label>();
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(gfx::Font::systemFont(kQLAlertMessageFontSize));
    label->setTextColor(gfx::Color::black());
    label->setNumberOfLines(0);
    label->setTextAlignment(textAlignment);
    label->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    label->setText(message);
    // Height is the measured wrapped height of the whole message; the content row may clamp it and
    // scroll.
    label->setFrame({box->horizontalPadding_, 0, box->containerWidth_ - 2 * box->horizontalPadding_,
                     box->heightWithText(message, label->font())});
  }
  box->designatedInit(title, label, cancelButtonTitle);
  return box;
}

std::shared_ptr<QLAlertView> QLAlertView::initWithTitle(const std::string& title,
                                                        std::shared_ptr<ui::View> contentView,
                                                        const std::string& cancelButtonTitle) {
  auto box = std::make_shared<QLAlertView>();
  box->designatedInit(title, std::move(contentView), cancelButtonTitle);
  return box;
}

// Builds a box with no title and no cancel button, then adds up to two default-type buttons. An
// empty button title skips that button, so passing two empty titles gives a box with no buttons.
std::shared_ptr<QLAlertView> QLAlertView::initWithContentView(std::shared_ptr<ui::View> contentView,
                                                              const std::string& leftButtonTitle,
                                                              ButtonBlock leftButtonBlock,
                                                              const std::string& rightButtonTitle,
                                                              ButtonBlock rightButtonBlock) {
  auto box = std::make_shared<QLAlertView>();
  box->designatedInit("", contentView, "");
  for (auto& [buttonTitle, block] : {std::pair{leftButtonTitle, leftButtonBlock},
                                     std::pair{rightButtonTitle, rightButtonBlock}}) {
    if (buttonTitle.empty()) continue;
    box->addButtonWithTitle(buttonTitle, QLAlertButtonItem::kTypeDefault,
                            [block = block](QLAlertView& alert, QLAlertButtonItem& button) {
                              alert.dismiss();
                              if (block) block(alert, button);
                            });
  }
  // Set after the buttons are added; validateLayout uses this zero padding when it next computes
  // the card height.
  box->scrollViewPadding_ = 0;
  // The max height becomes the content's own height, so its row does not clamp it shorter when
  // contentScrollViewMinHeight_ is no larger. A null content view gives 0.
  box->contentScrollViewMaxHeight_ = contentView ? contentView->bounds().height() : 0;
  return box;
}

// setup must run before the cancel button is added, because addButtonWithTitle puts buttons into
// bottomScrollView_, which setup creates. Without a cancel title the button height and strip
// height both start at 0.
void QLAlertView::designatedInit(const std::string& title, std::shared_ptr<ui::View> contentView,
                                 const std::string& cancelButtonTitle) {
  title_ = title;
  contentView_ = std::move(contentView);
  const bool hasCancel = !cancelButtonTitle.empty();
  buttonHeight_ = hasCancel ? kStandardButtonHeight : 0;
  bottomScrollViewHeight_ = hasCancel ? 44 : 0;
  setup();
  if (hasCancel) {
    addButtonWithTitle(cancelButtonTitle, QLAlertButtonItem::kTypeCancel,
                       [](QLAlertView& alert, QLAlertButtonItem&) { alert.dismiss(); });
  }
}

// Passes an empty cancel title to initWithTitle so buttons_ starts empty and this function alone
// decides the buttons. The cancel-type button is added first, so with both titles it takes the
// left half and the custom one the right.
std::shared_ptr<QLAlertView> QLAlertView::showAlertViewWithTitle(const std::string& title, const std::string& message,
                                                                 const std::string& cancelButtonTitle,
                                                                 const std::string& dissmissButtonTitle,
                                                                 ButtonBlock dismissed, ButtonBlock canceled) {
  auto box = initWithTitle(title, message, gfx::TextAlignment::Center, "");
  // Wraps a caller block so the box always dismisses first, then runs the block if one is set.
  auto closing = [](ButtonBlock block) {
    return [block](QLAlertView& alert, QLAlertButtonItem& button) {
      alert.dismiss();
      if (block) block(alert, button);
    };
  };
  if (!cancelButtonTitle.empty()) {
    box->addButtonWithTitle(cancelButtonTitle, QLAlertButtonItem::kTypeCancel, closing(std::move(canceled)));
  }
  if (!dissmissButtonTitle.empty()) {
    box->addButtonWithTitle(dissmissButtonTitle, QLAlertButtonItem::kTypeCustom, closing(std::move(dismissed)));
  }
  // When both titles are empty, a cancel button titled kDefaultCancelTitle is added so the alert
  // can still be closed.
  if (box->buttons_.empty()) box->addButtonWithTitle(kDefaultCancelTitle, QLAlertButtonItem::kTypeCancel, closing({}));
  box->show();
  return box;
}

std::shared_ptr<QLAlertView> QLAlertView::showAlertViewWithTitle(const std::string& title,
                                                                 const std::string& message) {
  auto box = initWithTitle(title, message, gfx::TextAlignment::Center, "");
  box->addButtonWithTitle(kDefaultCancelTitle, QLAlertButtonItem::kTypeCancel,
                          [](QLAlertView& alert, QLAlertButtonItem&) { alert.dismiss(); });
  box->show();
  return box;
}

std::shared_ptr<QLAlertView> QLAlertView::showAlertViewWithMessage(const std::string& message) {
  return showAlertViewWithTitle("", message);
}

// Building -------------------------------------------------------------------------------

double QLAlertView::heightWithText(const std::string& text, const gfx::Font& font) const {
  if (text.empty()) return 0;
  return ql_bounceWithSize(text, {containerWidth_ - 2 * horizontalPadding_ - 1, kQLAlertUnboundedHeight}, font)
      .height;
}

// Scroll views are made once and kept if they already exist, while the card view is replaced each
// time. The rows are updated top to bottom because each row's y comes from the heights of the rows
// above it.
void QLAlertView::setup() {
  // A fresh card each time, in place of the last one: setup runs again whenever the box
  // enters an alert window.
  if (containerView_) containerView_->removeFromSuperview();
  // Starts at the box bounds; validateLayout later gives the card its real frame.
  containerView_ = std::make_shared<ui::View>(bounds());
  addSubview(containerView_);
  containerView_->setClipsToBounds(true);
  containerView_->setBackgroundColor(look_.viewBackgroundColor);
  containerView_->layer()->setCornerRadius(look_.cornerRadius);
  containerView_->layer()->setShadowOffset({0, 0});
  containerView_->layer()->setShadowRadius(look_.shadowRadius);
  updateBlurBackground();

  if (!topScrollView_) topScrollView_ = std::make_shared<ui::ScrollView>();
  if (!contentScrollView_) contentScrollView_ = std::make_shared<ui::ScrollView>();
  if (!bottomScrollView_) {
    bottomScrollView_ = std::make_shared<QLAlertButtonContainerView>();
    bottomScrollView_->setDefaultTopLineVisible(showButtonLine_);
    bottomScrollView_->setShowsHorizontalScrollIndicator(false);
  }
  updateTitleRow();
  updateContentRow();
  updateButtonStrip();
}

// With no title the label and row are removed and topHeight() becomes -scrollViewPadding_, which
// cancels one of the padding gaps. Otherwise the label gets its full measured height and the row
// is clamped between the min and max. For example, a 60-point label with a 50-point max gives a
// 50-point row that scrolls.
void QLAlertView::updateTitleRow() {
  if (title_.empty()) {
    if (titleLabel_) titleLabel_->removeFromSuperview();
    titleLabel_ = nullptr;
    topScrollView_->setFrame({});
    topScrollView_->removeFromSuperview();
    return;
  }
  if (!titleLabel_) {
    titleLabel_ = std::make_shared<ui::Label>();
    topScrollView_->addSubview(titleLabel_);
  }
  titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
  titleLabel_->setFont(look_.titleFont);
  titleLabel_->setTextColor(look_.titleColor);
  titleLabel_->setAdjustsFontSizeToFitWidth(true);
  titleLabel_->setNumberOfLines(2);
  titleLabel_->setMinimumScaleFactor(kQLAlertTitleMinimumScale);
  titleLabel_->setFrame({horizontalPadding_, 0, containerWidth_ - 2 * horizontalPadding_,
                         heightWithText(title_, titleLabel_->font())});
  titleLabel_->setText(title_);
  // The title row sits one padding below the card's top edge.
  topScrollView_->setFrame({0, scrollViewPadding_, containerWidth_, topHeight()});
  topScrollView_->setContentSize(titleLabel_->bounds().size);
  if (topScrollView_->superview() != containerView_) containerView_->addSubview(topScrollView_);
  topScrollView_->setScrollEnabled(topHeight() < titleLabel_->bounds().height());
}

void QLAlertView::updateContentRow() {
  // Iterates over a copy because removeFromSuperview changes the scroll view's subview list.
  for (auto subview : std::vector(contentScrollView_->subviews())) subview->removeFromSuperview();
  if (!contentView_) {
    contentScrollView_->setFrame({});
    contentScrollView_->removeFromSuperview();
  } else {
    auto frame = contentView_->frame();
    // A narrower content view is centered. For example, a 200-wide view in a 300-wide card gets x
    // = 50; a wider view keeps its own x.
    if (frame.width() < containerWidth_) {
      frame.origin.x = (containerWidth_ - frame.width()) / 2;
      contentView_->setFrame(frame);
    }
    contentScrollView_->addSubview(contentView_);
    // y is topHeight plus two paddings. With no title that is -p + 2p = p, so the content sits one
    // padding below the top.
    contentScrollView_->setFrame({0, topHeight() + 2 * scrollViewPadding_, containerWidth_, contentHeight()});
    contentScrollView_->setContentSize(contentView_->bounds().size);
    if (contentScrollView_->superview() != containerView_) containerView_->addSubview(contentScrollView_);
    contentScrollView_->setScrollEnabled(contentHeight() < contentView_->bounds().height());
  }
  invalidateLayout();
}

// y is topHeight plus contentHeight plus three paddings, one gap per row. With neither title nor
// content this is -p - p + 3p = p.
void QLAlertView::updateButtonStrip() {
  bottomScrollView_->setDefaultTopLineVisible(showButtonLine_);
  bottomScrollView_->setBackgroundColor(gfx::Color::clear());
  bottomScrollView_->setFrame(
      {0, topHeight() + contentHeight() + 3 * scrollViewPadding_, containerWidth_, bottomHeight()});
  if (bottomScrollView_->superview() != containerView_) containerView_->addSubview(bottomScrollView_);
  invalidateLayout();
}

// Does nothing until setup has made the card. With blur on, the card's own background goes
// transparent and the color moves to the blur's background view, which sits below the card as a
// sibling inside this box. With blur off, the blur view is detached but kept for reuse.
void QLAlertView::updateBlurBackground() {
  if (!containerView_) return;
  const gfx::Color color = look_.viewBackgroundColor;
  containerView_->setBackgroundColor(showBlurBackground_ ? color.withAlpha(0) : color);
  if (!showBlurBackground_) {
    if (blurView_) blurView_->removeFromSuperview();
    return;
  }
  if (!blurView_) {
    // Made once, at the card's frame at that moment; validateLayout later keeps its frame equal to
    // the card's.
    blurView_ = QLBlurView::make(containerView_->frame());
    blurView_->setClipsToBounds(true);
    blurView_->layer()->setCornerRadius(look_.cornerRadius);
  }
  blurView_->backgroundView()->setBackgroundColor(color);
  insertSubviewBelow(blurView_, containerView_.get());
}

// Heights ----------------------------------------------------------------------------------

double QLAlertView::topHeight() const {
  // An absent row counts as minus one padding, so preferredHeight's three gaps shrink by one for
  // each missing row.
  if (!titleLabel_) return -scrollViewPadding_;
  return std::clamp(titleLabel_->bounds().height(), topScrollViewMinHeight_, topScrollViewMaxHeight_);
}

double QLAlertView::contentHeight() const {
  if (!contentView_) return -scrollViewPadding_;
  return std::clamp(contentView_->bounds().height(), contentScrollViewMinHeight_, contentScrollViewMaxHeight_);
}

// Before any button is added, the strip reserves bottomScrollViewHeight_; after that, it is as
// tall as the tallest button so far.
double QLAlertView::bottomHeight() const { return buttons_.empty() ? bottomScrollViewHeight_ : tallestButtonHeight_; }

// Card height: the three row heights, three gaps and kFootPadding. For a title-only box this works
// out to topHeight + bottomHeight + 2p + kFootPadding.
double QLAlertView::preferredHeight() const {
  return topHeight() + contentHeight() + bottomHeight() + 3 * scrollViewPadding_ + kFootPadding;
}

// Buttons ------------------------------------------------------------------------------------

gfx::Color QLAlertView::colorOfType(int type) const {
  // Any type other than custom or cancel, default included, uses buttonColor.
  switch (type) {
    case QLAlertButtonItem::kTypeCustom: return look_.customButtonColor;
    case QLAlertButtonItem::kTypeCancel: return look_.cancelButtonColor;
    default: return look_.buttonColor;
  }
}

// Returns a reference into look_, so it reflects later font setters for as long as the box lives.
const gfx::Font& QLAlertView::fontOfType(int type) const {
  switch (type) {
    case QLAlertButtonItem::kTypeCustom: return look_.customButtonFont;
    case QLAlertButtonItem::kTypeCancel: return look_.cancelButtonFont;
    default: return look_.buttonFont;
  }
}

std::shared_ptr<QLAlertButtonItem> QLAlertView::addButtonWithTitle(const std::string& title, int type,
                                                                   ButtonBlock handler) {
  return addButtonWithTitle(title, type, std::move(handler), fontOfType(type));
}

// Tapping a button reaches its handler only through weak pointers, so the button's target does not
// keep the box or the button alive. The action is read at tap time, so a later setAction takes
// effect. The first button spans the full width. Each later button makes the first one shrink to
// the left half, and while the box is visible that change is animated.
std::shared_ptr<QLAlertButtonItem> QLAlertView::addButtonWithTitle(const std::string& title, int type,
                                                                   ButtonBlock handler, const gfx::Font& font) {
  auto button = std::make_shared<QLAlertButtonItem>();
  button->titleLabel()->setFont(font);
  button->setTitleColor(colorOfType(type), ui::ControlStateNormal);
  button->setTitleColor(colorOfType(type).withAlpha(kQLAlertHighlightedAlpha), ui::ControlStateHighlighted);
  std::weak_ptr<QLAlertView> weakBox = sharedAs<QLAlertView>();
  std::weak_ptr<QLAlertButtonItem> weakButton = button;
  button->addTarget(
      weakBox,
      [weakBox, weakButton](ui::Control&, const ui::Event*) {
        auto box = weakBox.lock();
        auto item = weakButton.lock();
        if (box && item && item->action()) item->action()(*box, *item);
      },
      ui::ControlEventTouchUpInside);
  button->setTitle(title);
  button->setAction(std::move(handler));
  button->setType(type);
  button->titleLabel()->setTextAlignment(gfx::TextAlignment::Center);
  button->titleLabel()->setNumberOfLines(0);
  button->titleLabel()->setLineBreakMode(gfx::LineBreakMode::WordWrap);
  // Pushed before frameWithButtonTitle because the chosen frame depends on buttons_.size()
  // counting this button.
  buttons_.push_back(button);

  const gfx::Rect frame = frameWithButtonTitle(title, type);
  if (buttons_.size() == 1) {
    button->setFrame(frame);
  } else {
    auto first = buttons_.front();
    // The first button moves to the left half at y 0 and keeps its current height.
    const gfx::Rect firstFrame{kButtonGap, 0, containerWidth_ / 2 - 2 * kButtonGap, first->frame().height()};
    if (visible_) {
      // A new button in a visible box starts transparent at the strip's origin and fades and
      // slides into place.
      button->setAlpha(0);
      button->setFrame({{0, 0}, frame.size});
      ui::ViewAnimation::animate(fnd::Seconds(kAnimationDuration), [first, button, firstFrame, frame] {
        first->setFrame(firstFrame);
        button->setAlpha(1);
        button->setFrame(frame);
      });
    } else {
      first->setFrame(firstFrame);
      button->setFrame(frame);
    }
  }
  bottomScrollView_->addSubview(button);
  // The strip's scrollable width runs to the newest button's right edge, and its height is the
  // tallest button so far.
  bottomScrollView_->setContentSize({frame.maxX(), tallestButtonHeight_});
  updateButtonStrip();
  return button;
}

// Resetting to the standard height through setButtonHeight may grow the strip. The frame depends
// on the count: one button fills the width between side margins, two puts the new one in the right
// half, and from three on each new button starts at the right edge of the one before. The height
// is the wrapped title height or buttonHeight_, whichever is larger.
gfx::Rect QLAlertView::frameWithButtonTitle(const std::string& title, int type) {
  setButtonHeight(kStandardButtonHeight);
  const double w = containerWidth_;
  gfx::Rect frame;
  if (buttons_.size() <= 1) {
    frame = {kButtonSideMargin, kButtonTop, w - 2 * kButtonSideMargin, 0};
  } else if (buttons_.size() == 2) {
    frame = {w / 2 + kButtonGap, kButtonTop, w / 2 - 2 * kButtonGap, 0};
  } else {
    frame = {buttons_[buttons_.size() - 2]->frame().maxX(), 0, w - kButtonSideMargin, 0};
  }
  const double textHeight =
      ql_bounceWithSize(title, {frame.width(), kQLAlertUnboundedHeight}, fontOfType(type)).height;
  frame.size.height = std::max(textHeight, buttonHeight_);
  // tallestButtonHeight_ only ever grows; nothing shown here lowers it when buttons change.
  tallestButtonHeight_ = std::max(tallestButtonHeight_, frame.height());
  return frame;
}

// Only buttons already added are recolored. Buttons added later take their color from look_
// through colorOfType.
void QLAlertView::setColor(gfx::Color color, int toButtonsOfType) {
  for (auto& button : buttons_) {
    if (button->type() != toButtonsOfType) continue;
    button->setTitleColor(color, ui::ControlStateNormal);
    button->setTitleColor(color.withAlpha(kQLAlertHighlightedAlpha), ui::ControlStateHighlighted);
  }
}

void QLAlertView::updateAllButtonsFont() {
  for (auto& button : buttons_) button->titleLabel()->setFont(fontOfType(button->type()));
}

// Like the other two image setters, this only changes buttons of that type that already exist; the
// image is not kept for buttons added later.
void QLAlertView::setDefaultButtonImage(std::shared_ptr<const gfx::Image> image, unsigned state) {
  setButtonImage(image, state, QLAlertButtonItem::kTypeDefault);
}

void QLAlertView::setCustomButtonImage(std::shared_ptr<const gfx::Image> image, unsigned state) {
  setButtonImage(image, state, QLAlertButtonItem::kTypeCustom);
}

void QLAlertView::setCancelButtonImage(std::shared_ptr<const gfx::Image> image, unsigned state) {
  setButtonImage(image, state, QLAlertButtonItem::kTypeCancel);
}

void QLAlertView::setButtonImage(const std::shared_ptr<const gfx::Image>& image, unsigned state, int type) {
  for (auto& button : buttons_) {
    if (button->type() == type) button->setBackgroundImage(image, state);
  }
}

// Setters ----------------------------------------------------------------------------------

void QLAlertView::setTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  updateAnimated_ = true;
  updateTitleRow();
  updateContentRow();
  updateButtonStrip();
  invalidateLayout();
}

// The old content view is detached from its scroll view before being replaced; the title row is
// left alone since its frame does not depend on content.
void QLAlertView::setContentView(std::shared_ptr<ui::View> contentView) {
  if (contentView == contentView_) return;
  if (contentView_) contentView_->removeFromSuperview();
  contentView_ = std::move(contentView);
  updateAnimated_ = true;
  updateContentRow();
  updateButtonStrip();
  invalidateLayout();
}

// With no value the card is centered vertically; a given top is truncated toward zero in
// validateLayout.
void QLAlertView::setBoxTop(std::optional<double> top) {
  boxTop_ = top;
  invalidateLayout();
}

// Through this setter the strip's reserved height only grows. For example, with a 44-point strip,
// 50 raises it to 50 but 30 leaves it at 44.
void QLAlertView::setButtonHeight(double h) {
  buttonHeight_ = h;
  if (h > bottomScrollViewHeight_) {
    bottomScrollViewHeight_ = h;
    updateButtonStrip();
  }
}

// Unlike setButtonHeight this can lower the strip, but it only changes bottomHeight while there
// are no buttons.
void QLAlertView::setBottomScrollViewHeight(double h) {
  bottomScrollViewHeight_ = h;
  updateButtonStrip();
}

// Needs setup to have run, since containerView_ is used directly. updateBlurBackground then sets
// the card transparent again if blur is on.
void QLAlertView::setViewBackgroundColor(gfx::Color c) {
  if (c == look_.viewBackgroundColor) return;
  look_.viewBackgroundColor = c;
  containerView_->setBackgroundColor(c);
  updateBlurBackground();
}

// invalidateLayout recomputes only the card frame; the title label's frame is measured in
// updateTitleRow.
void QLAlertView::setTitleFont(const gfx::Font& f) {
  if (f == look_.titleFont) return;
  look_.titleFont = f;
  if (titleLabel_) titleLabel_->setFont(f);
  invalidateLayout();
}

void QLAlertView::setTitleColor(gfx::Color c) {
  if (c == look_.titleColor) return;
  look_.titleColor = c;
  if (titleLabel_) titleLabel_->setTextColor(c);
}

// updateAllButtonsFont resets every button from its type, so a font given to the four-argument
// addButtonWithTitle is replaced as well.
void QLAlertView::setButtonFont(const gfx::Font& f) {
  if (f == look_.buttonFont) return;
  look_.buttonFont = f;
  updateAllButtonsFont();
}

void QLAlertView::setCancelButtonFont(const gfx::Font& f) {
  if (f == look_.cancelButtonFont) return;
  look_.cancelButtonFont = f;
  updateAllButtonsFont();
}

void QLAlertView::setCustomButtonFont(const gfx::Font& f) {
  if (f == look_.customButtonFont) return;
  look_.customButtonFont = f;
  updateAllButtonsFont();
}

void QLAlertView::setButtonColor(gfx::Color c) {
  if (c == look_.buttonColor) return;
  look_.buttonColor = c;
  setColor(c, QLAlertButtonItem::kTypeDefault);
}

void QLAlertView::setCustomButtonColor(gfx::Color c) {
  if (c == look_.customButtonColor) return;
  look_.customButtonColor = c;
  setColor(c, QLAlertButtonItem::kTypeCustom);
}

void QLAlertView::setCancelButtonColor(gfx::Color c) {
  if (c == look_.cancelButtonColor) return;
  look_.cancelButtonColor = c;
  setColor(c, QLAlertButtonItem::kTypeCancel);
}

// The blur view's corners are kept in step with the card's so the blur doesn't show past the
// rounded edge.
void QLAlertView::setCornerRadius(double r) {
  if (r == look_.cornerRadius) return;
  look_.cornerRadius = r;
  containerView_->layer()->setCornerRadius(r);
  if (blurView_) blurView_->layer()->setCornerRadius(r);
}

void QLAlertView::setShadowRadius(double r) {
  if (r == look_.shadowRadius) return;
  look_.shadowRadius = r;
  containerView_->layer()->setShadowRadius(r);
}

void QLAlertView::setShowBlurBackground(bool show) {
  if (show == showBlurBackground_) return;
  showBlurBackground_ = show;
  updateBlurBackground();
}

void QLAlertView::setShowButtonLine(bool show) {
  if (show == showButtonLine_) return;
  showButtonLine_ = show;
  updateButtonStrip();
}

// Showing ------------------------------------------------------------------------------------

std::shared_ptr<QLAlertContainerView> QLAlertView::container() const {
  return std::dynamic_pointer_cast<QLAlertContainerView>(superview());
}

// A box already in a container reuses it; otherwise it leaves any other parent and is wrapped in a
// new container. The box becomes the container's delegate before showing, so it receives the show
// notices and transitions.
void QLAlertView::show() {
  auto self = sharedAs<QLAlertView>();
  auto host = container();
  if (!host) {
    removeFromSuperview();
    host = std::make_shared<QLAlertContainerView>();
    host->addSubview(self);
  }
  host->setDelegate(self);
  host->showAlertableView();
}

// Like shake and cleanAllPenddingAlert below, this does nothing when the box is not hosted.
void QLAlertView::dismiss() {
  if (auto host = container()) host->dismissAlertableView();
}

void QLAlertView::shake() {
  if (auto host = container()) host->shake();
}

void QLAlertView::cleanAllPenddingAlert() {
  if (auto host = container()) host->cleanAllPenddingAlert();
}

// Copies the shared appearance into this box through the setters. Each setter returns early on an
// equal value, so only fields that differ touch views.
void QLAlertView::didMoveToWindow() {
  // A box that was never built has no card to restyle.
  if (!window() || !containerView_) return;
  const Appearance& look = appearance();
  setViewBackgroundColor(look.viewBackgroundColor);
  setTitleColor(look.titleColor);
  setTitleFont(look.titleFont);
  setButtonFont(look.buttonFont);
  setCancelButtonFont(look.cancelButtonFont);
  setCustomButtonFont(look.customButtonFont);
  setButtonColor(look.buttonColor);
  setCancelButtonColor(look.cancelButtonColor);
  setCustomButtonColor(look.customButtonColor);
  setCornerRadius(look.cornerRadius);
  setShadowRadius(look.shadowRadius);
}

// Layout -------------------------------------------------------------------------------------

void QLAlertView::layoutSubviews() {
  // validateLayout does work only when invalidateLayout has marked the layout dirty since the last
  // pass.
  ui::View::layoutSubviews();
  validateLayout();
}

void QLAlertView::invalidateLayout() {
  layoutDirty_ = true;
  setNeedsLayout();
}

// The box fills its parent and the card is centered horizontally. Vertically it is centered with
// ceil unless boxTop_ is set. For example, a 600-point height and a 201-point card give
// ceil(199.5) = 200.
void QLAlertView::validateLayout() {
  if (!layoutDirty_) return;
  layoutDirty_ = false;
  if (auto parent = superview()) setFrame(parent->bounds());
  const double left = (bounds().width() - containerWidth_) / 2;
  const double height = preferredHeight();
  const double top = boxTop_ ? std::trunc(*boxTop_) : std::ceil((bounds().height() - height) / 2);
  // Transforms are reset before frames are set, so the card and blur are placed unscaled even if a
  // transition left them scaled.
  containerView_->setTransform(gfx::AffineTransform::identity());
  if (blurView_) blurView_->setTransform(gfx::AffineTransform::identity());
  const gfx::Rect card{left, top, containerWidth_, height};
  auto place = [card, cardView = containerView_, blur = blurView_] {
    cardView->setFrame(card);
    if (blur) blur->setFrame(card);
  };
  // Animates just one layout after setTitle or setContentView; the flag is cleared before
  // animating.
  if (updateAnimated_) {
    updateAnimated_ = false;
    ui::ViewAnimation::animate(fnd::Seconds(kAnimationDuration), place);
  } else {
    place();
  }
}

// Removes animations from the card's layer only, not the blur's.
void QLAlertView::resetTransition() { containerView_->layer()->removeAllAnimations(); }

// Container notices --------------------------------------------------------------------------

void QLAlertView::alertContainerViewWillShow(QLAlertContainerView&) {
  // visible_ is true from will-show to did-dismiss; addButtonWithTitle animates new buttons only
  // during that span.
  visible_ = true;
  if (willShowHandler_) willShowHandler_(*this);
}

void QLAlertView::alertContainerViewDidShow(QLAlertContainerView&) {
  if (didShowHandler_) didShowHandler_(*this);
}

void QLAlertView::alertContainerViewWillDismiss(QLAlertContainerView&) {
  if (willDismissHandler_) willDismissHandler_(*this);
}

void QLAlertView::alertContainerViewDidDismiss(QLAlertContainerView&) {
  visible_ = false;
  if (didDismissHandler_) didDismissHandler_(*this);
}

// The card starts transparent and enlarged, and the blur enlarged at 0.9 alpha. Both animate to
// full alpha at identity scale. Once the animation ends, blur() is run on the blur view and then
// completion, whatever the finished flag says.
void QLAlertView::alertContainerViewTransitionInCompletion(QLAlertContainerView&, std::function<void()> completion) {
  auto card = containerView_;
  auto blur = blurView_;
  const auto grown = gfx::AffineTransform::scale(kQLAlertTransitionInScale, kQLAlertTransitionInScale);
  card->setAlpha(0);
  card->setTransform(grown);
  if (blur) {
    blur->setAlpha(kQLAlertBlurStartAlpha);
    blur->setTransform(grown);
  }
  ui::ViewAnimation::animate(
      fnd::Seconds(kAnimationDuration),
      [card, blur] {
        card->setAlpha(1);
        card->setTransform(gfx::AffineTransform::identity());
        if (blur) {
          blur->setAlpha(1);
          blur->setTransform(gfx::AffineTransform::identity());
        }
      },
      [blur, completion = std::move(completion)](bool) {
        if (blur) blur->blur();
        completion();
      });
}

// Shrinks the card to 0.9 scale while fading it out, and takes the blur back to 0.9 alpha over
// kTransitionOutDuration. completion runs when the animation ends.
void QLAlertView::alertContainerViewTransitionOutCompletion(QLAlertContainerView&, std::function<void()> completion) {
  auto card = containerView_;
  auto blur = blurView_;
  const auto shrunk = gfx::AffineTransform::scale(kQLAlertTransitionOutScale, kQLAlertTransitionOutScale);
  ui::ViewAnimation::animate(
      fnd::Seconds(kTransitionOutDuration),
      [card, blur, shrunk] {
        card->setAlpha(0);
        card->setTransform(shrunk);
        if (blur) {
          blur->setAlpha(kQLAlertBlurStartAlpha);
          blur->setTransform(shrunk);
        }
      },
      [completion = std::move(completion)](bool) { completion(); });
}
