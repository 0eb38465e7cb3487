/*
 * A view holding plain text, optional attributes of its own and a list of links over ranges of
 * that text. attributedText() builds the styled string fresh each time from the label's font,
 * colour and paragraph settings, then the own runs, then the link attributes. Measuring, drawing
 * and link hit-testing each lay that string out again in a container of the bounds' size. The
 * touch handlers keep activeLink_ set from a touch that begins on a link until it ends or is
 * cancelled, and report the link only when the touch ends on the same one.
 */
#include "attributedlabel/AttributedLabel.h"

#include <algorithm>
#include <cmath>

#include "gfx/TextLayout.h"
#include "ui/Touch.h"

namespace attributedlabel {

AttributedLabel::AttributedLabel(const gfx::Rect& frame) : ui::View(frame) {}

// Clears the links, the own attributes and any pressed link, because their ranges belonged to the
// old text.
void AttributedLabel::setText(const std::string& text) {
  text_ = text;
  ownAttributes_.reset();
  links_.clear();
  activeLink_.reset();
  setNeedsDisplay();
}

void AttributedLabel::setAttributedText(const gfx::AttributedString& text) {
  text_ = text.string();
  ownAttributes_ = text;
  links_.clear();
  activeLink_.reset();
  setNeedsDisplay();
}

void AttributedLabel::setLinkAttributes(const gfx::TextAttributes& attributes) {
  linkAttributes_ = attributes;
  setNeedsDisplay();
}

void AttributedLabel::setInactiveLinkAttributes(const gfx::TextAttributes& attributes) {
  inactiveLinkAttributes_ = attributes;
  setNeedsDisplay();
}

void AttributedLabel::setActiveLinkAttributes(const gfx::TextAttributes& attributes) {
  activeLinkAttributes_ = attributes;
  setNeedsDisplay();
}

void AttributedLabel::addLinkToURL(const std::string& url, gfx::TextRange range) {
  links_.push_back({url, range});
  setNeedsDisplay();
}

std::optional<AttributedLabel::Link> AttributedLabel::linkAtPoint(gfx::Point point) const {
  // The layout is built for the bounds but drawn at the text rect's origin, so the point is
  // shifted into layout coordinates first.
  if (links_.empty() || text_.empty()) return std::nullopt;
  const gfx::Rect area = textRectForBounds(bounds());
  auto layout = gfx::TextLayout::make(attributedText(), containerFor(bounds().size));
  const gfx::Point inBox{point.x - area.x(), point.y - area.y()};
  // Only on a drawn line, not in the blank to the right of a short one.
  bool onLine = false;
  for (const auto& line : layout->lines()) {
    if (line.frame.contains(inBox)) onLine = true;
  }
  if (!onLine) return std::nullopt;
  // Links are half-open ranges: {6, 2} covers indices 6 and 7. With overlapping ranges, the first
  // link added wins.
  auto index = layout->characterIndexAt(inBox);
  if (!index) return std::nullopt;
  for (const Link& link : links_) {
    if (*index >= link.range.location && *index < link.range.end()) return link;
  }
  return std::nullopt;
}

void AttributedLabel::setActiveLink(std::optional<Link> link) {
  // Redraws only on a real change, since each redraw lays the text out again.
  if (activeLink_ == link) return;
  activeLink_ = std::move(link);
  setNeedsDisplay();
}

void AttributedLabel::touchesBegan(const ui::TouchList& touches, const ui::Event& event) {
  // A touch that does not start on a link goes to the base view, and from there to the next
  // responder.
  auto link = touches.empty() ? std::nullopt : linkAtPoint(touches.front()->locationInView(this));
  if (!link) {
    ui::View::touchesBegan(touches, event);
    return;
  }
  setActiveLink(link);
}

// While a link is pressed, moves are not forwarded and the highlight stays even if the finger
// drifts away.
void AttributedLabel::touchesMoved(const ui::TouchList& touches, const ui::Event& event) {
  if (!activeLink_) {
    ui::View::touchesMoved(touches, event);
    return;
  }
}

void AttributedLabel::touchesEnded(const ui::TouchList& touches, const ui::Event& event) {
  if (!activeLink_) {
    ui::View::touchesEnded(touches, event);
    return;
  }
  // The pressed link is copied before it is cleared, so it can be compared with the link under the
  // lifting finger.
  const Link tapped = *activeLink_;
  setActiveLink(std::nullopt);
  auto link = touches.empty() ? std::nullopt : linkAtPoint(touches.front()->locationInView(this));
  // Lifting over a different link, or off the links, clears the highlight without reporting
  // anything.
  if (link == tapped && linkTapped_) linkTapped_(tapped);
}

// A cancelled press only clears the highlight.
void AttributedLabel::touchesCancelled(const ui::TouchList& touches, const ui::Event& event) {
  if (!activeLink_) {
    ui::View::touchesCancelled(touches, event);
    return;
  }
  setActiveLink(std::nullopt);
}

void AttributedLabel::setFont(const gfx::Font& font) {
  font_ = font;
  setNeedsDisplay();
}

void AttributedLabel::setTextColor(gfx::Color color) {
  textColor_ = color;
  setNeedsDisplay();
}

void AttributedLabel::setTextAlignment(gfx::TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void AttributedLabel::setLineSpacing(double spacing) {
  lineSpacing_ = spacing;
  setNeedsDisplay();
}

void AttributedLabel::setNumberOfLines(int lines) {
  lines_ = lines;
  setNeedsDisplay();
}

void AttributedLabel::setVerticalAlignment(VerticalAlignment alignment) {
  verticalAlignment_ = alignment;
  setNeedsDisplay();
}

gfx::AttributedString AttributedLabel::attributedText() const {
  gfx::ParagraphStyle paragraph;
  paragraph.lineSpacing = lineSpacing_;
  paragraph.alignment = alignment_;
  paragraph.lineBreakMode = gfx::LineBreakMode::WordWrap;
  gfx::TextAttributes attributes;
  attributes.font = font_;
  attributes.color = textColor_;
  attributes.paragraphStyle = paragraph;
  gfx::AttributedString text(text_, attributes);
  // Own runs go over the label's defaults, so any attribute a run leaves unset keeps the label's
  // value.
  if (ownAttributes_) {
    for (const auto& run : ownAttributes_->runs()) text.addAttributes(run.attributes, run.range);
  }
  // Links are applied last, so link attributes win over both. A pressed link uses the active set
  // even while the label takes no touches.
  for (const Link& link : links_) {
    const bool active = activeLink_ && *activeLink_ == link;
    text.addAttributes(active ? activeLinkAttributes_
                              : isUserInteractionEnabled() ? linkAttributes_ : inactiveLinkAttributes_,
                       link.range);
  }
  return text;
}

gfx::TextContainer AttributedLabel::containerFor(gfx::Size size) const {
  gfx::TextContainer container;
  container.size = size;
  container.maximumNumberOfLines = lines_;
  // With a line limit, the last allowed line is truncated when text is left over.
  container.truncatesLastLine = true;
  return container;
}

gfx::Rect AttributedLabel::textRectForBounds(const gfx::Rect& bounds) const {
  if (text_.empty()) return {bounds.x(), bounds.y(), bounds.width(), 0};
  gfx::Size used = gfx::TextLayout::measure(attributedText(), containerFor(bounds.size));
  // Capped at the bounds height. For example, 19.6 of text in 100: Center gives y = 40.2 and
  // Bottom gives y = 80.4.
  double height = std::min(used.height, bounds.height());
  double y = bounds.y();
  switch (verticalAlignment_) {
    case VerticalAlignment::Top: break;
    case VerticalAlignment::Center: y += (bounds.height() - height) / 2; break;
    case VerticalAlignment::Bottom: y += bounds.height() - height; break;
  }
  return {bounds.x(), y, bounds.width(), height};
}

gfx::Size AttributedLabel::sizeThatFits(gfx::Size) const {
  double width = bounds().width();
  if (text_.empty()) return {width, 0};
  // Measured with unlimited height, so only the line limit stops it; the height is then rounded
  // up, for example 78.4 to 79.
  gfx::Size used = gfx::TextLayout::measure(attributedText(), containerFor({width, gfx::kUnlimited}));
  return {width, std::ceil(used.height)};
}

void AttributedLabel::draw(gfx::Context& context, const gfx::Rect&) {
  if (text_.empty()) return;
  gfx::Rect area = textRectForBounds(bounds());
  // Laid out in the full bounds but drawn from the aligned rect's origin, so only the vertical
  // offset differs from the layout.
  gfx::TextLayout::make(attributedText(), containerFor(bounds().size))->draw(context, area.origin);
}

std::vector<std::string> AttributedLabel::dumpTexts() const {
  // An empty label reports no texts at all, rather than one empty string.
  if (text_.empty()) return {};
  return {text_};
}

}  // namespace attributedlabel
