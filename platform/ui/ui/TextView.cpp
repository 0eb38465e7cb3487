/*
 * A scrollable, multi-line text view. Its UTF-8 text is edited only at the end, where a
 * composition (marked text) also sits. While editing, every insert, marked-text change and delete
 * goes through userEdit. userEdit asks the delegate, maps the UTF-16 range to byte offsets,
 * splices the text, sets the new marked range, recomputes the content height and notifies.
 * Becoming and resigning first responder set editing_, tell the delegate and tell the shared
 * keyboard. Edits are ignored unless editing_ is set.
 */
#include "ui/TextView.h"

#include <cmath>

#include "fnd/NotificationCenter.h"
#include "fnd/SystemNotifications.h"
#include "fnd/Text.h"
#include "gfx/Context.h"
#include "gfx/TextLayout.h"

namespace ui {

TextView::TextView(const gfx::Rect& frame) : ScrollView(frame) {
  setBackgroundColor(gfx::Color::whiteColor());
  setContentMode(ContentMode::Redraw);
}

void TextView::setText(const std::string& text) {
  text_ = text;
  // An old composition range may not fit the new text, so it is dropped.
  marked_.reset();
  updateContentSize();
}

void TextView::setFont(const gfx::Font& f) { font_ = f; updateContentSize(); }
void TextView::setTextColor(gfx::Color c) { textColor_ = c; setNeedsDisplay(); }
void TextView::setTextAlignment(gfx::TextAlignment a) { alignment_ = a; setNeedsDisplay(); }
void TextView::setTextContainerInset(gfx::EdgeInsets e) { inset_ = e; updateContentSize(); }

gfx::AttributedString TextView::displayedText() const {
  gfx::ParagraphStyle paragraph;
  paragraph.alignment = alignment_;
  return gfx::AttributedString(text_, {font_, textColor_, paragraph});
}

gfx::Size TextView::sizeThatFits(gfx::Size size) const {
  double width = size.width > 0 ? size.width : bounds().width();
  // This is the usable wrapping width: the width minus both side insets and the line padding on
  // each side, clamped at zero.
  double textWidth = std::max(0.0, width - inset_.left - inset_.right - 2 * kLinePadding);
  gfx::TextContainer container;
  container.size = {textWidth, gfx::kUnlimited};
  // Empty text still measures one line, so an empty view keeps the height of one line.
  double h = text_.empty() ? font_.lineHeight() : gfx::TextLayout::measure(displayedText(), container).height;
  // The height is rounded up, so 37.2 plus insets of 8 and 8 becomes 54.
  return {width, std::ceil(h + inset_.top + inset_.bottom)};
}

void TextView::updateContentSize() {
  setContentSize({bounds().width(), sizeThatFits({bounds().width(), 0}).height});
  setNeedsDisplay();
}

void TextView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // Wrapping depends on width, so the height is recomputed only when the width has changed.
  if (contentSize().width != bounds().width()) updateContentSize();
}

void TextView::draw(gfx::Context& context, const gfx::Rect& /*rect*/) {
  if (text_.empty()) return;
  // Text starts inside the left inset plus padding, below the top inset, with unlimited height.
  gfx::Rect box{inset_.left + kLinePadding, inset_.top,
                std::max(0.0, bounds().width() - inset_.left - inset_.right - 2 * kLinePadding), gfx::kUnlimited};
  gfx::TextContainer container;
  container.size = {box.width(), gfx::kUnlimited};
  // Content coordinates: the context is in bounds space, whose origin is the offset.
  gfx::TextLayout::make(displayedText(), container)->draw(context, box.origin);
}

std::vector<std::string> TextView::dumpTexts() const {
  if (text_.empty()) return {};
  return {text_};
}

void TextView::touchesEnded(const TouchList& touches, const Event& event) {
  // The first tap on an editable view that is not first responder makes it first responder. The
  // touch goes no further.
  if (editable_ && !isFirstResponder()) {
    becomeFirstResponder();
    return;
  }
  ScrollView::touchesEnded(touches, event);
}

bool TextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  if (auto d = textViewDelegate(); d && !d->shouldBeginEditing(*this)) return false;
  auto& keyboard = Keyboard::shared();
  // The switching flag stays set only for the base call and is cleared whatever that call returns.
  keyboard->setSwitchingInput(true);
  bool became = ScrollView::becomeFirstResponder();
  keyboard->setSwitchingInput(false);
  return became;
}

bool TextView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  // The delegate is asked whether editing may end only while editing is under way.
  if (auto d = textViewDelegate(); d && editing_ && !d->shouldEndEditing(*this)) return false;
  return ScrollView::resignFirstResponder();
}

void TextView::didBecomeFirstResponder() {
  // editing_ is set before the delegate hears about it, so edits made in didBeginEditing are
  // accepted.
  editing_ = true;
  if (auto d = textViewDelegate()) d->didBeginEditing(*this);
  Keyboard::shared()->inputDidBeginEditing(keyboardType_);
}

void TextView::didResignFirstResponder() {
  editing_ = false;
  if (auto d = textViewDelegate()) d->didEndEditing(*this);
  Keyboard::shared()->inputDidEndEditing();
}

bool TextView::userEdit(gfx::TextRange range, const std::string& replacement,
                        std::optional<gfx::TextRange> markedAfter) {
  if (auto d = textViewDelegate(); d && !d->shouldChangeText(*this, range, replacement)) return false;
  // The delegate sees UTF-16 positions. These are mapped to byte offsets in text_ before splicing.
  std::size_t from = fnd::utf16IndexToByteOffset(text_, range.location);
  std::size_t to = fnd::utf16IndexToByteOffset(text_, range.end());
  text_ = text_.substr(0, from) + replacement + text_.substr(to);
  // A plain insert passes nullopt, which ends any composition.
  marked_ = markedAfter;
  updateContentSize();
  didChangeText();
  return true;
}

void TextView::didChangeText() {
  // Delegate and notification observers are told of every accepted edit, and of an unmark too.
  if (auto d = textViewDelegate()) d->didChange(*this);
  fnd::NotificationCenter::defaultCenter().post(fnd::kTextViewTextDidChangeNotification, this);
}

void TextView::insertText(const std::string& text) {
  if (!editing_) return;
  // The caret is at the end, and so is a composition: a chosen text takes its place.
  const gfx::TextRange range = marked_.value_or(gfx::TextRange{fnd::utf16Length(text_), 0});
  userEdit(range, text, std::nullopt);
}

void TextView::setMarkedText(const std::string& text) {
  if (!editing_) return;
  const gfx::TextRange range = marked_.value_or(gfx::TextRange{fnd::utf16Length(text_), 0});
  std::optional<gfx::TextRange> after;
  // Empty marked text ends the composition. Otherwise the new text is marked from the old start
  // for its UTF-16 length.
  if (!text.empty()) after = gfx::TextRange{range.location, fnd::utf16Length(text)};
  userEdit(range, text, after);
}

void TextView::unmarkText() {
  // Unmarking keeps the text and only drops the composition, but still reports a change.
  if (!marked_) return;
  marked_.reset();
  didChangeText();
}

void TextView::deleteBackward() {
  if (!editing_ || text_.empty()) return;
  // The whole last composed character is deleted, so a character made of several UTF-16 units goes
  // in one step.
  auto spans = fnd::composedCharacterRanges(text_);
  if (spans.empty()) return;
  const gfx::TextRange last{spans.back().utf16.location, spans.back().utf16.length};
  std::optional<gfx::TextRange> after = marked_;
  if (after) {
    // Deleting inside a composition shortens it; deleting its last character ends it.
    if (last.location > after->location) {
      // With marked {5,3} and a last character at 7, the composition shrinks to {5,2}. If the last
      // character is at 5, the composition ends.
      after->length = last.location - after->location;
    } else {
      after.reset();
    }
  }
  userEdit(last, "", after);
}

}  // namespace ui
