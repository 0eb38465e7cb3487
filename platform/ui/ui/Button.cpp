/*
 * Draws a button whose title, title color, image and background are each kept per control state in
 * a map. Each setter stores or erases one state's value and calls updateParts, which resolves the
 * current state's values through forState and pushes them into the title label, image view and
 * background view, made lazily, before asking for layout. layoutSubviews places these through
 * layoutParts, which puts the image first and the title right after it inside the content rect,
 * the title giving way when room runs out. titleRectForContentRect, imageRectForContentRect and
 * sizeThatFits measure from the same image and title sizes.
 */
#include "ui/Button.h"

#include <algorithm>
#include <cmath>

#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace ui {

Button::Button(ButtonType type, const gfx::Rect& frame) : Control(frame), type_(type) {}

// Looks up an exact key first; for Highlighted|Selected with no entry of its own it tries Disabled
// (absent from the state), then Highlighted, then Selected, then Normal, and gives nullopt when
// none is set; `state != flag` skips a lone flag already missed by the exact lookup.
template <class T>
std::optional<T> Button::forState(const std::map<unsigned, T>& values, unsigned state) {
  if (auto it = values.find(state); it != values.end()) return it->second;
  // A combined state falls back on its single flags, most specific first, then normal.
  for (unsigned flag : {ControlStateDisabled, ControlStateHighlighted, ControlStateSelected}) {
    if ((state & flag) && state != flag)
      if (auto it = values.find(flag); it != values.end()) return it->second;
  }
  if (auto it = values.find(ControlStateNormal); it != values.end()) return it->second;
  return std::nullopt;
}

void Button::setTitle(const std::string& title, unsigned state) {
  titles_[state] = title;
  updateParts();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
  // An attributed title wins over a plain one for the same state, so its string is the title.
  if (auto attributed = attributedTitleForState(state)) return attributed->string();
  return forState(titles_, state);
}

void Button::setAttributedTitle(std::optional<gfx::AttributedString> title, unsigned state) {
  // Passing nullopt erases the entry, so the state falls back to other states again.
  if (title) attributedTitles_[state] = std::move(*title); else attributedTitles_.erase(state);
  updateParts();
}

std::optional<gfx::AttributedString> Button::attributedTitleForState(unsigned state) const {
  return forState(attributedTitles_, state);
}

void Button::setTitleColor(std::optional<gfx::Color> color, unsigned state) {
  if (color) titleColors_[state] = *color; else titleColors_.erase(state);
  updateParts();
}

// An explicit color wins; otherwise a system button uses half-alpha gray when disabled, its tint
// at 0.2 alpha when highlighted and its tint otherwise, while other types use white.
gfx::Color Button::titleColorForState(unsigned state) const {
  if (auto c = forState(titleColors_, state)) return *c;
  if (type_ == ButtonType::System) {
    if (state & ControlStateDisabled) return gfx::Color::white(0.5, 0.5);
    gfx::Color tint = tintColor();
    return (state & ControlStateHighlighted) ? tint.withAlpha(0.2) : tint;
  }
  return gfx::Color::whiteColor();
}

void Button::setImage(std::shared_ptr<const gfx::Image> image, unsigned state) {
  if (image) images_[state] = std::move(image); else images_.erase(state);
  updateParts();
}

std::shared_ptr<const gfx::Image> Button::imageForState(unsigned state) const {
  return forState(images_, state).value_or(nullptr);
}

void Button::setBackgroundImage(std::shared_ptr<const gfx::Image> image, unsigned state) {
  if (image) backgrounds_[state] = std::move(image); else backgrounds_.erase(state);
  updateParts();
}

std::shared_ptr<const gfx::Image> Button::backgroundImageForState(unsigned state) const {
  return forState(backgrounds_, state).value_or(nullptr);
}

std::string Button::currentTitle() const { return titleForState(state()).value_or(""); }

// Made on first use with a 15-point system font and middle truncation, hidden until updateParts
// gives it text.
const std::shared_ptr<Label>& Button::titleLabel() {
  if (!titleLabel_) {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(gfx::Font::systemFont(15));
    titleLabel_->setLineBreakMode(gfx::LineBreakMode::TruncateMiddle);
    titleLabel_->setHidden(true);
    addSubview(titleLabel_);
  }
  return titleLabel_;
}

const std::shared_ptr<ImageView>& Button::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<ImageView>();
    imageView_->setUserInteractionEnabled(false);
    imageView_->setHidden(true);
    // Inserted at index 1 when a background view exists, so the background always stays lowest.
    insertSubview(imageView_, backgroundView_ ? 1 : 0);
  }
  return imageView_;
}

void Button::stateDidChange() { updateParts(); }

void Button::updateParts() {
  unsigned s = state();
  // Comes from titleForState, so this is the attributed string's text when one is set; it decides
  // below whether the label shows.
  std::string title = titleForState(s).value_or("");
  auto& label = titleLabel();
  if (auto attributed = attributedTitleForState(s)) {
    label->setAttributedText(std::move(attributed));
  } else {
    label->setText(title);
  }
  label->setTextColor(titleColorForState(s));
  label->setHidden(title.empty());

  auto image = imageForState(s);
  // The image view is made only once some state has an image; after that it stays and is hidden
  // when the current state has none.
  if (image || imageView_) {
    auto& iv = imageView();
    iv->setImage(image);
    iv->setHidden(!image);
    // A custom button dims its image to 0.7 when highlighted, unless an image was set for that
    // exact state: with only a Normal image, Highlighted dims.
    bool dim = type_ == ButtonType::Custom && adjustsImageWhenHighlighted_ &&
               (s & ControlStateHighlighted) && !images_.count(s);
    iv->setAlpha(dim ? 0.7 : 1);
  }
  // A system button with an image fades it to 0.2 when highlighted, overriding the alpha set
  // above.
  if (type_ == ButtonType::System && image && imageView_) {
    imageView_->setAlpha((s & ControlStateHighlighted) ? 0.2 : 1);
  }
  auto background = backgroundImageForState(s);
  // The background view is made only when a background first appears, at index 0 beneath the other
  // parts.
  if (background && !backgroundView_) {
    backgroundView_ = std::make_shared<ImageView>();
    backgroundView_->setUserInteractionEnabled(false);
    insertSubview(backgroundView_, 0);
  }
  if (backgroundView_) {
    backgroundView_->setImage(background);
    backgroundView_->setHidden(!background);
  }
  // Sizes may have changed with the new parts, so the frames are recomputed on the next layout
  // pass.
  setNeedsLayout();
}

gfx::Size Button::titleSize() const {
  // A missing label or empty text takes no room.
  if (!titleLabel_ || titleLabel_->text().empty()) return {0, 0};
  return titleLabel_->sizeThatFits({0, 0});
}

gfx::Size Button::imageSize() const {
  auto image = currentImage();
  return image ? image->size() : gfx::Size{0, 0};
}

// The content rect is the bounds shrunk by the content insets.
gfx::Rect Button::contentRectForBounds(const gfx::Rect& bounds) const { return bounds.inset(contentInsets_); }

void Button::layoutParts(const gfx::Rect& content, gfx::Rect* titleRect, gfx::Rect* imageRect) const {
  gfx::Size is = imageSize();
  gfx::Size ts = titleSize();
  // The title gives way when both do not fit.
  double titleRoom = content.width() - is.width - titleInsets_.left - titleInsets_.right;
  // A title of several lines wraps within the room, as the phone's title label does.
  if (titleLabel_ && titleLabel_->numberOfLines() != 1 && ts.width > titleRoom && titleRoom > 0) {
    ts = titleLabel_->sizeThatFits({titleRoom, 0});
  }
  // The width is clamped to between 0 and the room: an 80-wide title in 60 of room gets 60, and
  // negative room gives 0.
  ts.width = std::max(0.0, std::min(ts.width, titleRoom));
  ts.height = std::min(ts.height, std::max(0.0, content.height()));
  double total = is.width + ts.width;
  double x = content.x();
  auto h = contentHorizontalAlignment();
  // Center shifts x by half of what is left over: content 100 wide at x 0 with a total of 90
  // starts at x 5; Right shifts by the whole leftover.
  if (h == ControlContentHorizontalAlignment::Center) x += (content.width() - total) / 2;
  if (h == ControlContentHorizontalAlignment::Right) x += content.width() - total;
  // Places one part with its left edge at `left`: vertical position from the vertical alignment,
  // horizontal nudge from that part's insets by the horizontal alignment.
  auto place = [&](gfx::Size s, double left, const gfx::EdgeInsets& e) {
    double y = content.y();
    switch (contentVerticalAlignment()) {
      // For content 44 high, a part 20 high and insets top 4, bottom 0: y grows by 12 + 2 = 14.
      case ControlContentVerticalAlignment::Center: y += (content.height() - s.height) / 2 + (e.top - e.bottom) / 2; break;
      case ControlContentVerticalAlignment::Top: y += e.top; break;
      case ControlContentVerticalAlignment::Bottom: y += content.height() - s.height - e.bottom; break;
      // Fill stretches the part to the content height less both insets.
      case ControlContentVerticalAlignment::Fill: y += e.top; s.height = content.height() - e.top - e.bottom; break;
    }
    double dx = 0;
    switch (h) {
      case ControlContentHorizontalAlignment::Center: dx = (e.left - e.right) / 2; break;
      case ControlContentHorizontalAlignment::Left: dx = e.left; break;
      case ControlContentHorizontalAlignment::Right: dx = -e.right; break;
      case ControlContentHorizontalAlignment::Fill: dx = e.left; break;
    }
    return gfx::Rect{left + dx, y, s.width, s.height};
  };
  if (imageRect) *imageRect = place(is, x, imageInsets_);
  // The title starts where the image ends, so the image sits on the left and the title on its
  // right.
  if (titleRect) *titleRect = place(ts, x + is.width, titleInsets_);
}

gfx::Rect Button::titleRectForContentRect(const gfx::Rect& contentRect) const {
  gfx::Rect r;
  layoutParts(contentRect, &r, nullptr);
  return r;
}

gfx::Rect Button::imageRectForContentRect(const gfx::Rect& contentRect) const {
  gfx::Rect r;
  layoutParts(contentRect, nullptr, &r);
  return r;
}

gfx::Size Button::sizeThatFits(gfx::Size /*size*/) const {
  gfx::Size is = imageSize();
  gfx::Size ts = titleSize();
  // Width adds the content insets to the image and title widths; the image and title insets are
  // not counted; height is the taller part plus the content insets.
  double w = is.width + ts.width + contentInsets_.left + contentInsets_.right;
  double h = std::max(is.height, ts.height) + contentInsets_.top + contentInsets_.bottom;
  // An empty system button is still as tall as its title line.
  if (ts.height == 0 && is.height == 0 && titleLabel_) h += std::ceil(titleLabel_->font().lineHeight());
  return {w, h};
}

void Button::layoutSubviews() {
  gfx::Rect content = contentRectForBounds(bounds());
  gfx::Rect titleRect, imageRect;
  layoutParts(content, &titleRect, &imageRect);
  // The background fills the whole bounds, ignoring the content insets, while the image and title
  // use the rects from layoutParts.
  if (backgroundView_) backgroundView_->setFrame(bounds());
  if (imageView_) imageView_->setFrame(imageRect);
  if (titleLabel_) titleLabel_->setFrame(titleRect);
}

}  // namespace ui
