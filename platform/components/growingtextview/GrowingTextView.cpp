/*
 * Keeps a non-scrolling text view and a placeholder label inside a view whose height follows the
 * measured text. Edits reach the owner through TextViewForwarder, which consults the delegate,
 * then calls textDidChange; setText takes the same path. textDidChange shows or hides the
 * placeholder, refits the frame height from fittingHeight and tells the delegate. layoutSubviews
 * places the text view inside contentInset and lines the placeholder up with the first line of
 * text.
 */
#include "growingtextview/GrowingTextView.h"

#include <algorithm>
#include <cmath>

#include "gfx/AttributedString.h"
#include "ui/Label.h"
#include "ui/TextView.h"

namespace growingtextview {

// The text view holds its delegate weakly; this one lives as long as the view it reports to.
class GrowingTextView::TextViewForwarder : public ui::TextViewDelegate {
 public:
  explicit TextViewForwarder(GrowingTextView& owner) : owner_(owner) {}

  // The delegate's veto comes first; then a lone newline ends editing instead of being inserted
  // when shouldReturn says so. Without a delegate every edit is accepted.
  bool shouldChangeText(ui::TextView&, gfx::TextRange range, const std::string& replacement) override {
    auto delegate = owner_.delegate();
    if (delegate && !delegate->shouldChangeText(owner_, range, replacement)) return false;
    if (replacement == "\n" && delegate && delegate->shouldReturn(owner_)) {
      owner_.resignFirstResponder();
      return false;
    }
    return true;
  }
  void didChange(ui::TextView&) override { owner_.textDidChange(); }

 private:
  GrowingTextView& owner_;
};

GrowingTextView::GrowingTextView(const gfx::Rect& frame)
    : View(frame),
      textView_(std::make_shared<ui::TextView>(gfx::Rect{0, 0, frame.width(), frame.height()})),
      placeholderLabel_(std::make_shared<ui::Label>()),
      forwarder_(std::make_shared<TextViewForwarder>(*this)) {
  textView_->setTextViewDelegate(forwarder_);
  textView_->setScrollEnabled(false);
  textView_->setShowsHorizontalScrollIndicator(false);
  placeholderLabel_->setUserInteractionEnabled(false);
  placeholderLabel_->setBackgroundColor(gfx::Color::clear());
  placeholderLabel_->setFont(textView_->font());
  placeholderLabel_->setTextColor(gfx::Color::lightGray());
  updatePlaceholder();
}

std::shared_ptr<GrowingTextView> GrowingTextView::make(const gfx::Rect& frame) {
  auto view = std::make_shared<GrowingTextView>(frame);
  view->addSubview(view->textView_);
  view->addSubview(view->placeholderLabel_);
  return view;
}

// Clears the delegate so a text view kept alive elsewhere through internalTextView() stops
// reporting to this view.
GrowingTextView::~GrowingTextView() { textView_->setTextViewDelegate({}); }

// Keeps 1 <= min <= max: raising min to 5 while max is 3 lifts max to 5 too, and 0 becomes 1.
void GrowingTextView::setMinNumberOfLines(int lines) {
  minLines_ = std::max(1, lines);
  maxLines_ = std::max(maxLines_, minLines_);
}

// A max below the current min is raised to it, e.g. min 2 and a request of 1 gives max 2.
void GrowingTextView::setMaxNumberOfLines(int lines) {
  maxLines_ = std::max(minLines_, lines);
}

const std::string& GrowingTextView::text() const { return textView_->text(); }

void GrowingTextView::setText(const std::string& text) {
  textView_->setText(text);
  textDidChange();
}

const gfx::Font& GrowingTextView::font() const { return textView_->font(); }

void GrowingTextView::setFont(const gfx::Font& font) {
  textView_->setFont(font);
  placeholderLabel_->setFont(font);
  setNeedsLayout();
}

gfx::Color GrowingTextView::textColor() const { return textView_->textColor(); }
void GrowingTextView::setTextColor(gfx::Color color) { textView_->setTextColor(color); }
const std::string& GrowingTextView::placeholder() const { return placeholderLabel_->text(); }
void GrowingTextView::setPlaceholder(const std::string& placeholder) { placeholderLabel_->setText(placeholder); }
gfx::Color GrowingTextView::placeholderColor() const { return placeholderLabel_->textColor(); }
void GrowingTextView::setPlaceholderColor(gfx::Color color) { placeholderLabel_->setTextColor(color); }

void GrowingTextView::setContentInset(gfx::EdgeInsets inset) {
  contentInset_ = inset;
  setNeedsLayout();
}

ui::ReturnKeyType GrowingTextView::returnKeyType() const { return textView_->returnKeyType(); }
void GrowingTextView::setReturnKeyType(ui::ReturnKeyType type) { textView_->setReturnKeyType(type); }

bool GrowingTextView::becomeFirstResponder() { return textView_->becomeFirstResponder(); }
bool GrowingTextView::resignFirstResponder() { return textView_->resignFirstResponder(); }
bool GrowingTextView::isEditing() const { return textView_->isFirstResponder(); }

double GrowingTextView::fittingHeight() const {
  const gfx::EdgeInsets textInset = textView_->textContainerInset();
  // Width left for glyphs: the view's width less both insets and the line padding on each side,
  // never below zero.
  const double textWidth = std::max(0.0, bounds().width() - contentInset_.left - contentInset_.right -
                                             textInset.left - textInset.right - 2 * ui::TextView::kLinePadding);
  gfx::TextContainer container;
  container.size = {textWidth, gfx::kUnlimited};
  // Capping the layout at maxLines_ is what makes the height stop growing at that many lines.
  container.maximumNumberOfLines = maxLines_;
  const double textHeight =
      text().empty() ? 0 : gfx::TextLayout::measure(textView_->displayedText(), container).height;
  // Empty text measures 0, so the minimum decides; e.g. one 20-point line minimum and a measured
  // 24-point line gives 24.
  const double linesHeight = std::max(textHeight, minLines_ * font().lineHeight());
  // Only the text part is rounded up to a whole point; the content insets are added after.
  return std::ceil(linesHeight + textInset.top + textInset.bottom) + contentInset_.top + contentInset_.bottom;
}

void GrowingTextView::refitHeight() {
  const double height = fittingHeight();
  // The delegate hears before setFrame, while frame() still has the old height; layoutIfNeeded
  // then resizes the text view at once, so the bounds read below are the new ones.
  if (height != frame().height()) {
    if (auto delegate = this->delegate()) delegate->willChangeHeight(*this, height);
    gfx::Rect f = frame();
    setFrame({f.x(), f.y(), f.width(), height});
    layoutIfNeeded();
  }
  // Past the last line it may show, the text scrolls with the newest line in sight.
  const double overflow = textView_->contentSize().height - textView_->bounds().height();
  // Scrolling turns on only when the content is taller than the text view, i.e. past maxLines_; an
  // offset of the overflow puts the last line at the bottom, 0 otherwise.
  textView_->setScrollEnabled(overflow > 0);
  textView_->setContentOffset({0, std::max(0.0, overflow)});
}

// Placeholder, then height, then didChange, so the delegate sees the final frame.
void GrowingTextView::textDidChange() {
  updatePlaceholder();
  refitHeight();
  if (auto delegate = this->delegate()) delegate->didChange(*this);
}

void GrowingTextView::updatePlaceholder() { placeholderLabel_->setHidden(!text().empty()); }

void GrowingTextView::layoutSubviews() {
  const gfx::Rect b = bounds();
  // Width and height clamp at zero when the insets exceed the bounds.
  textView_->setFrame({contentInset_.left, contentInset_.top,
                       std::max(0.0, b.width() - contentInset_.left - contentInset_.right),
                       std::max(0.0, b.height() - contentInset_.top - contentInset_.bottom)});
  const gfx::EdgeInsets textInset = textView_->textContainerInset();
  const double padding = ui::TextView::kLinePadding;
  // The placeholder starts where the first glyph would, after both insets and the line padding,
  // and is one line tall, rounded up.
  placeholderLabel_->setFrame({contentInset_.left + textInset.left + padding, contentInset_.top + textInset.top,
                               std::max(0.0, textView_->frame().width() - textInset.left - textInset.right - 2 * padding),
                               std::ceil(font().lineHeight())});
}

}  // namespace growingtextview
