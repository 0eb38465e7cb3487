/*
 * Adds two labels to a text view once make has it owned: a placeholder and a counter of characters
 * left. Both are inserted at index 0, behind the text. A notification observer for the view's own
 * text changes calls textDidChange, which hides the placeholder while there is text and sets the
 * counter to the limit minus the UTF-16 length. setFont re-runs setPlaceholder, so the placeholder
 * is measured again in the new font.
 */
#include "features/mine/QLSuggestionTextView.h"

#include <algorithm>

#include "core/util/View+SimCategory.h"
#include "fnd/SystemNotifications.h"
#include "fnd/Text.h"
#include "gfx/AttributedString.h"
#include "gfx/TextLayout.h"
#include "ui/Label.h"

std::shared_ptr<QLSuggestionTextView> QLSuggestionTextView::make(const gfx::Rect& frame) {
  auto view = std::make_shared<QLSuggestionTextView>(frame);
  view->setUpLabels();
  return view;
}

QLSuggestionTextView::QLSuggestionTextView(const gfx::Rect& frame) : ui::TextView(frame) {}

void QLSuggestionTextView::setUpLabels() {
  const gfx::Rect frame = this->frame();
  placeholderLabel_ = std::make_shared<ui::Label>();
  placeholderLabel_->setTextColor(placeholderColor_);
  placeholderLabel_->setHidden(true);
  placeholderLabel_->setNumberOfLines(0);
  placeholderLabel_->setBackgroundColor(gfx::Color::clear());
  placeholderLabel_->setFont(font());
  insertSubview(placeholderLabel_, 0);

  // The text view's own edits; the label's owner observes, so `this` outlives the token.
  textObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kTextViewTextDidChangeNotification, this,
      [this](const fnd::Notification&) { textDidChange(); });

  countLab_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 120, 30});
  // Placed once from the frame at creation: 120×30, 10 points in from the right edge, with its
  // bottom at the frame's bottom. Later frame changes do not move it.
  setRight(*countLab_, frame.width() - 10);
  setTop(*countLab_, frame.height() - 30);
  countLab_->setBackgroundColor(gfx::Color::clear());
  countLab_->setTextColor(gfx::Color::lightGray());
  countLab_->setTextAlignment(gfx::TextAlignment::Right);
  countLab_->setFont(font());
  insertSubview(countLab_, 0);
}

void QLSuggestionTextView::textDidChange() {
  placeholderLabel_->setHidden(!text().empty());
  // With a limit of 200, a 37-unit text reads 163; a 205-unit one reads 0, not -5.
  const long long left =
      std::max(maxWordNumber_ - static_cast<long long>(fnd::utf16Length(text())), 0LL);
  countLab_->setText(std::to_string(left));
}

void QLSuggestionTextView::setMaxWordNumber(long long number) {
  maxWordNumber_ = number;
  // Shows the whole limit; the count of what is left appears from the next text change.
  countLab_->setText(std::to_string(number));
}

void QLSuggestionTextView::setPlaceholder(const std::string& placeholder) {
  placeholder_ = placeholder;
  placeholderLabel_->setText(placeholder);
  if (placeholder.empty()) {
    placeholderLabel_->setHidden(true);
    return;
  }
  placeholderLabel_->setHidden(false);
  gfx::TextContainer box;
  // 14 points narrower and shorter, so 7 on each side, matching the label's origin of (7, 7).
  box.size = {width(*this) - 14, height(*this) - 14};
  const gfx::Size size =
      gfx::TextLayout::measure(gfx::AttributedString(placeholder, {placeholderLabel_->font(), {}, {}}), box);
  placeholderLabel_->setFrame({7, 7, size.width, size.height});
}

void QLSuggestionTextView::setPlaceholderColor(gfx::Color color) {
  placeholderColor_ = color;
  placeholderLabel_->setTextColor(color);
}

void QLSuggestionTextView::setFont(const gfx::Font& font) {
  ui::TextView::setFont(font);
  placeholderLabel_->setFont(font);
  // Runs again so the placeholder is measured in the new font.
  setPlaceholder(placeholder_);
}
