/*
 * Draws read-only text and sizes a view to it. Every drawing and measuring path builds an
 * attributed string through textWithFontSize and a text container through containerFor, then hands
 * both to gfx::TextLayout to measure or draw. displayedFontSize decides the point size actually
 * used, which feeds displayedText, textRectForBounds and drawTextInRect alike. The static
 * layoutFor and fittingSize build the same attributes and container from a Look alone, with no
 * instance, so they can run away from the view. Every setter that changes the look calls
 * setNeedsDisplay.
 */
#include "ui/Label.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"

namespace ui {

namespace {

gfx::TextAttributes attributesFor(const gfx::Font& font, gfx::Color color, gfx::TextAlignment alignment,
                                  gfx::LineBreakMode lineBreakMode) {
  // The alignment and line-break mode travel in the paragraph style so that the text layout
  // applies them per paragraph.
  gfx::ParagraphStyle paragraph;
  paragraph.alignment = alignment;
  paragraph.lineBreakMode = lineBreakMode;
  return {font, color, paragraph};
}

gfx::TextContainer textContainer(gfx::Size size, int lines, gfx::LineBreakMode lineBreakMode) {
  gfx::TextContainer c;
  c.size = size;
  c.maximumNumberOfLines = lines;
  c.lineBreakMode = lineBreakMode;
  return c;
}

gfx::AttributedString plainText(const std::string& text, const Label::Look& look) {
  return gfx::AttributedString(text, attributesFor(look.font, look.textColor, look.alignment, look.lineBreakMode));
}

}  // namespace

std::shared_ptr<const gfx::TextLayout> Label::layoutFor(const std::string& text, const Look& look, gfx::Size size) {
  return gfx::TextLayout::make(plainText(text, look), textContainer(size, look.numberOfLines, look.lineBreakMode));
}

gfx::Size Label::fittingSize(const std::string& text, const Look& look, gfx::Size size) {
  if (text.empty()) return {0, 0};
  // A width of zero or less means no width limit, and the height is never limited. The result is
  // rounded up, so a measured 41.3 × 16.7 becomes 42 × 17. Unlike sizeThatFits, no preferred
  // maximum width applies, because Look carries none.
  const double width = size.width > 0 ? size.width : gfx::kUnlimited;
  auto used = gfx::TextLayout::measure(plainText(text, look),
                                       textContainer({width, gfx::kUnlimited}, look.numberOfLines, look.lineBreakMode));
  return {std::ceil(used.width), std::ceil(used.height)};
}

void Label::setLook(const Look& look) {
  font_ = look.font;
  textColor_ = look.textColor;
  alignment_ = look.alignment;
  lineBreak_ = look.lineBreakMode;
  // A negative line count is stored as 0, the "any number of lines" value. Highlighting, the
  // enabled state, attributed text and font shrinking are left as they are.
  lines_ = look.numberOfLines < 0 ? 0 : look.numberOfLines;
  setNeedsDisplay();
}

Label::Label(const gfx::Rect& frame) : View(frame) {
  setUserInteractionEnabled(false);
  setContentMode(ContentMode::Redraw);
}

void Label::setText(const std::string& text) {
  text_ = text;
  // Dropping the attributed text makes the plain text and the label's own attributes win.
  attributed_.reset();
  setNeedsDisplay();
}

void Label::setAttributedText(std::optional<gfx::AttributedString> text) {
  // text_ mirrors the attributed string, so the empty-text checks and dumpTexts behave the same
  // for both kinds of text. Passing nullopt leaves the label empty.
  text_ = text ? text->string() : std::string();
  attributed_ = std::move(text);
  setNeedsDisplay();
}

void Label::setFont(const gfx::Font& font) { font_ = font; setNeedsDisplay(); }
void Label::setTextColor(gfx::Color c) { textColor_ = c; setNeedsDisplay(); }
void Label::setHighlighted(bool h) { highlighted_ = h; setNeedsDisplay(); }
void Label::setEnabled(bool e) { enabled_ = e; setNeedsDisplay(); }
void Label::setTextAlignment(gfx::TextAlignment a) { alignment_ = a; setNeedsDisplay(); }
void Label::setNumberOfLines(int n) { lines_ = n < 0 ? 0 : n; setNeedsDisplay(); }
void Label::setLineBreakMode(gfx::LineBreakMode m) { lineBreak_ = m; setNeedsDisplay(); }
void Label::setAdjustsFontSizeToFitWidth(bool a) { adjustsFont_ = a; setNeedsDisplay(); }
// The factor is clamped into [0, 1], so 1.5 is stored as 1 and -0.2 as 0.
void Label::setMinimumScaleFactor(double s) { minimumScale_ = std::clamp(s, 0.0, 1.0); setNeedsDisplay(); }

gfx::AttributedString Label::textWithFontSize(double size) const {
  gfx::Color color = textColor_;
  // The highlighted colour replaces the text colour only when the label is highlighted and a
  // highlighted colour is set.
  if (highlighted_ && highlightedTextColor_) color = *highlightedTextColor_;
  // A disabled label keeps its colour at 0.44 of its alpha, so an opaque colour ends at 0.44. This
  // also applies on top of a highlighted colour.
  if (!enabled_) color = color.withAlpha(color.a * 0.44);
  const gfx::TextAttributes base = attributesFor(font_.withSize(size), color, alignment_, lineBreak_);
  if (!attributed_) return gfx::AttributedString(text_, base);
  // The label's attributes cover the whole string first, and each run's own attributes are laid
  // over them, so a run only overrides what it sets.
  gfx::AttributedString result(attributed_->string(), base);
  for (const auto& run : attributed_->runs()) {
    gfx::TextAttributes own = run.attributes;
    // Run fonts scale in proportion to the shrink. In a 20-point label drawn at 15, a 30-point run
    // becomes 22.5. When no shrink is in effect, run fonts are left alone.
    if (own.font && size != font_.pointSize()) own.font = own.font->withSize(own.font->pointSize() * size / font_.pointSize());
    result.addAttributes(own, run.range);
  }
  return result;
}

gfx::TextContainer Label::containerFor(gfx::Size size, int lines) const {
  return textContainer(size, lines, lineBreak_);
}

double Label::displayedFontSize() const {
  double size = font_.pointSize();
  // Shrinking happens only for a single-line label with the option on and some text. Multi-line
  // labels always draw at the font's own size.
  if (!adjustsFont_ || lines_ != 1 || text_.empty()) return size;
  double width = bounds().width();
  // The natural width is measured at the full size, and a zero width is treated as fitting.
  double natural = gfx::TextLayout::lineSize(textWithFontSize(size)).width;
  if (natural <= width || natural <= 0) return size;
  // A factor of 0 makes the minimum the full size, so the label does not shrink at all until a
  // positive factor is set.
  double minimum = minimumScale_ > 0 ? size * minimumScale_ : size;
  // Whole tenths of a point, so the chosen size is the same on every run.
  double fitted = std::floor(size * width / natural * 10) / 10;
  return std::max(minimum, fitted);
}

gfx::AttributedString Label::displayedText() const { return textWithFontSize(displayedFontSize()); }

gfx::Rect Label::textRectForBounds(const gfx::Rect& bounds, int numberOfLines) const {
  auto size = gfx::TextLayout::measure(displayedText(),
                                       containerFor({bounds.width(), bounds.height()}, numberOfLines));
  // The height is capped at the bounds' height and centred, so text in a 100-high box that
  // measures 17 gets y = 41.5. The x position and width are always the bounds' own.
  double h = std::min(size.height, bounds.height());
  return {bounds.x(), bounds.y() + (bounds.height() - h) / 2, bounds.width(), h};
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
  if (text_.empty()) return {0, 0};
  double width = size.width > 0 ? size.width : gfx::kUnlimited;
  // The preferred maximum width narrows only labels whose line count is not 1, including 0. Sizing
  // always uses the font's own size, not the shrunk one.
  if (lines_ != 1 && preferredMaxWidth_ > 0) width = std::min(width, preferredMaxWidth_);
  auto used = gfx::TextLayout::measure(textWithFontSize(font_.pointSize()),
                                       containerFor({width, gfx::kUnlimited}, lines_));
  return {std::ceil(used.width), std::ceil(used.height)};
}

// The dirty rect is ignored, and the whole text is redrawn each time.
void Label::draw(gfx::Context& context, const gfx::Rect& /*rect*/) { drawTextInRect(context, bounds()); }

void Label::drawTextInRect(gfx::Context& context, const gfx::Rect& b) {
  if (text_.empty()) return;
  auto text = displayedText();
  // The line limit and the box come from the rectangle given, so a subclass passing a smaller
  // rectangle also wraps the text within it.
  auto container = containerFor({b.width(), b.height()}, lines_);
  auto layout = gfx::TextLayout::make(text, container);
  // Centred even when its one line is taller than the bounds, so the overflow is cut from
  // the top and the bottom alike, as on the phone, and a big font keeps its glyphs.
  layout->draw(context, {b.x(), b.y() + (b.height() - layout->size().height) / 2});
}

std::vector<std::string> Label::dumpTexts() const {
  // An empty label contributes no entries, rather than an empty string.
  if (text_.empty()) return {};
  return {text_};
}

}  // namespace ui
