/*
 * Implements a single-line text field as a Control. Setters store a value and ask for layout or
 * redraw. updateAccessories attaches or detaches the left view, the right view and the clear
 * button according to their modes, the editing state and whether there is text. The rect methods
 * compute where each piece goes: layoutSubviews uses them to place the accessories, and draw uses
 * them to place the text. Editing starts when a lift inside the field makes it first responder,
 * which sets editing_. Typing, deleting and clearing then change text_, each asking the delegate
 * first, then sending control events and posting a notification.
 */
#include "ui/TextField.h"

#include <algorithm>

#include "fnd/NotificationCenter.h"
#include "fnd/SystemNotifications.h"
#include "fnd/Text.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Touch.h"

namespace ui {

namespace {
// Horizontal padding kept on each side of the text whenever a border is drawn.
constexpr double kBorderInset = 7;
// Secure entry shows one bullet per composed character.
constexpr const char* kBullet = "\u2022";
}  // namespace

TextField::TextField(const gfx::Rect& frame) : Control(frame) {
  // draw reads this alignment to centre the single text line vertically.
  setContentVerticalAlignment(ControlContentVerticalAlignment::Center);
}

void TextField::setText(const std::string& text) {
  text_ = text;
  updateAccessories();
  setNeedsDisplay();
}

void TextField::setPlaceholder(const std::string& p) {
  placeholder_ = p;
  // A plain placeholder replaces any attributed one.
  attributedPlaceholder_.reset();
  setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(std::optional<gfx::AttributedString> p) {
  // The plain copy stays in step with the attributed string, because draw and displayedText work
  // from placeholder_.
  placeholder_ = p ? p->string() : std::string();
  attributedPlaceholder_ = std::move(p);
  setNeedsDisplay();
}

void TextField::setFont(const gfx::Font& f) { font_ = f; setNeedsDisplay(); }
void TextField::setTextColor(gfx::Color c) { textColor_ = c; setNeedsDisplay(); }
void TextField::setTextAlignment(gfx::TextAlignment a) { alignment_ = a; setNeedsDisplay(); }

void TextField::setBorderStyle(TextBorderStyle s) {
  borderStyle_ = s;
  bool rounded = s == TextBorderStyle::RoundedRect;
  layer()->setCornerRadius(rounded ? 5 : 0);
  layer()->setBorderWidth(s == TextBorderStyle::None ? 0 : (rounded ? 0.5 : 1));
  layer()->setBorderColor(rounded ? gfx::Color::white(0.8, 1) : gfx::Color::black());
  // The white fill is added only when no visible background colour is already set.
  if (rounded && backgroundColor().a == 0) setBackgroundColor(gfx::Color::whiteColor());
  setNeedsLayout();
  setNeedsDisplay();
}

void TextField::setBackground(std::shared_ptr<const gfx::Image> image) {
  background_ = std::move(image);
  setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool s) {
  secure_ = s;
  setNeedsLayout();
  setNeedsDisplay();
}
void TextField::setClearButtonMode(TextFieldViewMode m) { clearButtonMode_ = m; updateAccessories(); }

void TextField::setLeftView(std::shared_ptr<View> v) {
  if (leftView_) leftView_->removeFromSuperview();
  leftView_ = std::move(v);
  updateAccessories();
}

void TextField::setLeftViewMode(TextFieldViewMode m) { leftViewMode_ = m; updateAccessories(); }

void TextField::setRightView(std::shared_ptr<View> v) {
  if (rightView_) rightView_->removeFromSuperview();
  rightView_ = std::move(v);
  updateAccessories();
}

void TextField::setRightViewMode(TextFieldViewMode m) { rightViewMode_ = m; updateAccessories(); }

bool TextField::showsForMode(TextFieldViewMode mode) const {
  switch (mode) {
    case TextFieldViewMode::Never: return false;
    case TextFieldViewMode::WhileEditing: return editing_;
    case TextFieldViewMode::UnlessEditing: return !editing_;
    case TextFieldViewMode::Always: return true;
  }
  return false;
}

std::shared_ptr<Button> TextField::clearButton() const {
  // Returns null while the button exists but is detached or hidden, so callers see a clear button
  // only when it is showing.
  return clearButton_ && clearButton_->superview().get() == this && !clearButton_->isHidden() ? clearButton_ : nullptr;
}

void TextField::updateAccessories() {
  // Adding and removing are skipped when the view is already in the wanted place, so this can run
  // after every change.
  auto place = [&](const std::shared_ptr<View>& v, bool show) {
    if (!v) return;
    if (show && v->superview().get() != this) addSubview(v);
    if (!show && v->superview().get() == this) v->removeFromSuperview();
  };
  place(leftView_, showsForMode(leftViewMode_));
  // The clear button needs text as well as its mode; an empty field never shows it.
  bool clear = showsForMode(clearButtonMode_) && !text_.empty();
  // The right view gives way to the clear button while that shows.
  place(rightView_, showsForMode(rightViewMode_) && !clear);
  if (clear && !clearButton_) {
    clearButton_ = Button::make(ButtonType::Custom);
    // A cross the one shipped font has, so it never draws as a missing glyph.
    clearButton_->setTitle("\u00D7");
    clearButton_->setTitleColor(gfx::Color::white(0.6, 1));
    clearButton_->titleLabel()->setFont(gfx::Font::systemFont(12));
    // The action captures the field weakly, so the button held in clearButton_ does not keep its
    // own field alive.
    std::weak_ptr<TextField> weakSelf = sharedAs<TextField>();
    clearButton_->addTarget([weakSelf](Control&, const Event*) { if (auto f = weakSelf.lock()) f->clearTapped(); },
                            ControlEventTouchUpInside);
  }
  place(clearButton_, clear);
  // Frames are assigned later, in layoutSubviews, from the rect methods.
  setNeedsLayout();
}

// For a bordered field 200 wide with no accessories, the text gets x 7 and width 186. A left view
// 20 wide, shown at the left edge, raises the left inset to max(7, 20) = 20.
gfx::Rect TextField::textRectForBounds(const gfx::Rect& bounds) const {
  double left = borderStyle_ == TextBorderStyle::None ? 0 : kBorderInset;
  double right = left;
  if (leftView_ && showsForMode(leftViewMode_)) left = std::max(left, leftViewRectForBounds(bounds).maxX() - bounds.x());
  bool clear = showsForMode(clearButtonMode_) && !text_.empty();
  // When the clear button shows, it decides the right inset and the right view is ignored,
  // matching updateAccessories.
  if (clear) right = std::max(right, bounds.maxX() - clearButtonRectForBounds(bounds).minX());
  else if (rightView_ && showsForMode(rightViewMode_))
    right = std::max(right, bounds.maxX() - rightViewRectForBounds(bounds).minX());
  // The width is clamped at zero, so narrow bounds with wide accessories never give a negative
  // width.
  return {bounds.x() + left, bounds.y(), std::max(0.0, bounds.width() - left - right), bounds.height()};
}

gfx::Rect TextField::leftViewRectForBounds(const gfx::Rect& bounds) const {
  if (!leftView_) return {};
  gfx::Size s = leftView_->frame().size;
  return {bounds.x(), bounds.y() + (bounds.height() - s.height) / 2, s.width, s.height};
}

gfx::Rect TextField::rightViewRectForBounds(const gfx::Rect& bounds) const {
  if (!rightView_) return {};
  gfx::Size s = rightView_->frame().size;
  return {bounds.maxX() - s.width, bounds.y() + (bounds.height() - s.height) / 2, s.width, s.height};
}

gfx::Rect TextField::clearButtonRectForBounds(const gfx::Rect& bounds) const {
  double s = kClearButtonSize;
  // A square of kClearButtonSize, set 5 points in from the right edge and centred vertically.
  return {bounds.maxX() - s - 5, bounds.y() + (bounds.height() - s) / 2, s, s};
}

void TextField::layoutSubviews() {
  gfx::Rect b = bounds();
  // Only accessories that updateAccessories has attached get a frame.
  if (leftView_ && leftView_->superview().get() == this) leftView_->setFrame(leftViewRectForBounds(b));
  if (rightView_ && rightView_->superview().get() == this) rightView_->setFrame(rightViewRectForBounds(b));
  if (clearButton_ && clearButton_->superview().get() == this) clearButton_->setFrame(clearButtonRectForBounds(b));
}

std::string TextField::displayedText() const {
  // An empty field reports its placeholder, so dumpTexts lists the placeholder too.
  if (text_.empty()) return placeholder_;
  if (!secure_) return text_;
  std::string bullets;
  for (std::size_t i = 0, n = fnd::composedCharacterCount(text_); i < n; ++i) bullets += kBullet;
  return bullets;
}

void TextField::draw(gfx::Context& context, const gfx::Rect& /*rect*/) {
  gfx::Rect b = bounds();
  if (background_) context.drawImage(background_, borderRectForBounds(b));
  bool placeholder = text_.empty();
  gfx::Rect area = placeholder ? placeholderRectForBounds(b) : (editing_ ? editingRectForBounds(b) : textRectForBounds(b));
  gfx::ParagraphStyle paragraph;
  paragraph.alignment = alignment_;
  paragraph.lineBreakMode = gfx::LineBreakMode::Clip;
  gfx::AttributedString shown;
  if (placeholder) {
    // With neither text nor placeholder, only the background image, if any, is drawn.
    if (placeholder_.empty()) return;
    shown = gfx::AttributedString(placeholder_, {font_, gfx::Color::white(0.7, 1), paragraph});
    // Runs from the attributed placeholder are laid over the default grey and override it where
    // they set attributes.
    if (attributedPlaceholder_)
      for (auto& run : attributedPlaceholder_->runs()) shown.addAttributes(run.attributes, run.range);
  } else {
    shown = gfx::AttributedString(displayedText(), {font_, textColor_, paragraph});
  }
  gfx::TextContainer container;
  container.size = {area.width(), area.height()};
  // One line only, and with clipping as the line break mode, overlong text is cut off rather than
  // wrapped.
  container.maximumNumberOfLines = 1;
  auto layout = gfx::TextLayout::make(shown, container);
  double h = layout->size().height;
  double y = area.y();
  switch (contentVerticalAlignment()) {
    case ControlContentVerticalAlignment::Center:
    // Fill is treated as Center. For example, an 18-high line in a 30-high area starts 6 points
    // down.
    case ControlContentVerticalAlignment::Fill: y += (area.height() - h) / 2; break;
    case ControlContentVerticalAlignment::Top: break;
    case ControlContentVerticalAlignment::Bottom: y += area.height() - h; break;
  }
  context.save();
  // Clipping to the area keeps text out of the border and the accessory regions.
  context.clipToRect(area);
  layout->draw(context, {area.x(), y});
  context.restore();
}

std::vector<std::string> TextField::dumpTexts() const {
  std::string shown = displayedText();
  // An empty vector, not one empty string, when nothing is shown.
  if (shown.empty()) return {};
  return {shown};
}

void TextField::endTracking(const Touch* touch, const Event* /*event*/) {
  // Focus is taken on a lift that ends inside the field, not on the press.
  if (touch && isTouchInside() && !isFirstResponder()) becomeFirstResponder();
}

bool TextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  if (auto d = delegate(); d && !d->shouldBeginEditing(*this)) return false;
  auto& keyboard = Keyboard::shared();
  // The flag is set only around the base call and is cleared afterwards, whatever that call
  // returns.
  keyboard->setSwitchingInput(true);
  bool became = Control::becomeFirstResponder();
  keyboard->setSwitchingInput(false);
  return became;
}

bool TextField::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  // The delegate is asked to allow the end only while the field is editing.
  if (auto d = delegate(); d && editing_ && !d->shouldEndEditing(*this)) return false;
  return Control::resignFirstResponder();
}

void TextField::didBecomeFirstResponder() {
  editing_ = true;
  // Text wiped here sends no EditingChanged event and no change notification.
  if (clearsOnBeginEditing_) text_.clear();
  updateAccessories();
  setNeedsDisplay();
  if (auto d = delegate()) d->didBeginEditing(*this);
  sendActionsForControlEvents(ControlEventEditingDidBegin);
  Keyboard::shared()->inputDidBeginEditing(keyboardType_);
}

void TextField::didResignFirstResponder() {
  editing_ = false;
  updateAccessories();
  setNeedsDisplay();
  if (auto d = delegate()) d->didEndEditing(*this);
  sendActionsForControlEvents(ControlEventEditingDidEnd);
  Keyboard::shared()->inputDidEndEditing();
}

void TextField::userEdit(gfx::TextRange range, const std::string& replacement) {
  if (auto d = delegate(); d && !d->shouldChangeCharacters(*this, range, replacement)) return;
  // Ranges come in UTF-16 units and are converted to byte offsets into text_ before splicing.
  std::size_t from = fnd::utf16IndexToByteOffset(text_, range.location);
  std::size_t to = fnd::utf16IndexToByteOffset(text_, range.end());
  text_ = text_.substr(0, from) + replacement + text_.substr(to);
  updateAccessories();
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEventEditingChanged);
  fnd::NotificationCenter::defaultCenter().post(fnd::kTextFieldTextDidChangeNotification, this);
}

void TextField::insertText(const std::string& text) {
  if (!editing_) return;
  // Typed text is always appended at the end: location is the UTF-16 length and length is 0.
  userEdit({fnd::utf16Length(text_), 0}, text);
}

void TextField::deleteBackward() {
  if (!editing_ || text_.empty()) return;
  // The last composed character is removed whole, even when it spans several UTF-16 units.
  auto spans = fnd::composedCharacterRanges(text_);
  if (spans.empty()) return;
  userEdit({spans.back().utf16.location, spans.back().utf16.length}, "");
}

void TextField::insertReturn() {
  if (!editing_) return;
  auto d = delegate();
  if (d && !d->shouldReturn(*this)) return;
  // Return only sends the event; the field stays first responder unless some handler resigns it.
  sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
}

void TextField::clearTapped() {
  if (auto d = delegate(); d && !d->shouldClear(*this)) return;
  // The text is cleared whether or not focus was gained. The delegate's shouldClear replaces its
  // shouldChangeCharacters here.
  if (!editing_) becomeFirstResponder();
  text_.clear();
  updateAccessories();
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEventEditingChanged);
  fnd::NotificationCenter::defaultCenter().post(fnd::kTextFieldTextDidChangeNotification, this);
}

}  // namespace ui
