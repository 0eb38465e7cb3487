/*
 * Builds the attributed text for feed statuses and comment rows and measures how tall it is when
 * wrapped at a given width. A comment row is assembled as sender name, an optional separator with
 * the recipient's name, then the content, and the name ranges are recorded alongside. Each height
 * method first measures the plain attributed text with word wrap, then, for a nonzero height, lays
 * out the label-styled text once more in a box of that height. A shared atomic counter tallies
 * measurements made on the main thread.
 */
#include "features/feed/QLFeedText.h"

#include <atomic>
#include <cmath>

#include "features/feed/QLCommentModel.h"
#include "fnd/MainThread.h"
#include "gfx/TextLayout.h"

namespace {

// Counts height() calls made on the main thread and is read by mainThreadMeasureCount(); it is
// atomic so that calls from several threads can increment it.
std::atomic<std::size_t> mainThreadMeasures{0};

// Shared font and colour for all feed text; bold is used only for user names.
gfx::TextAttributes feedTextAttributes(bool bold) {
  gfx::TextAttributes attributes;
  attributes.font = bold ? gfx::Font::boldSystemFont(QLFeedText::kFontSize)
                         : gfx::Font::systemFont(QLFeedText::kFontSize);
  attributes.color = gfx::Color::rgb(51, 51, 51);
  return attributes;
}

// The text and container as ui::Label draws a status's text (its default alignment and
// tail truncation, no line limit) in a box of `height`.
gfx::AttributedString labelText(const std::string& content) {
  gfx::TextAttributes attributes = feedTextAttributes(false);
  gfx::ParagraphStyle paragraph;
  paragraph.alignment = gfx::TextAlignment::Natural;
  paragraph.lineBreakMode = gfx::LineBreakMode::TruncateTail;
  attributes.paragraphStyle = paragraph;
  return gfx::AttributedString(content, attributes);
}

gfx::TextContainer labelContainer(double width, double height) {
  gfx::TextContainer container;
  container.size = {width, height};
  container.lineBreakMode = gfx::LineBreakMode::TruncateTail;
  return container;
}

// The same for the attributed label of a comment: its base attributes, the row's own over
// them, then the links' (bold) over the names; the last line truncated.
gfx::AttributedString attributedLabelText(const QLFeedText::CommentRow& row) {
  gfx::TextAttributes base;
  base.font = gfx::Font::systemFont(QLFeedText::kFontSize);
  base.color = gfx::Color::rgb(51, 51, 51);
  gfx::ParagraphStyle paragraph;
  paragraph.lineBreakMode = gfx::LineBreakMode::WordWrap;
  base.paragraphStyle = paragraph;
  gfx::AttributedString text(row.text.string(), base);
  for (const auto& run : row.text.runs()) text.addAttributes(run.attributes, run.range);
  gfx::TextAttributes link;
  link.font = gfx::Font::boldSystemFont(QLFeedText::kFontSize);
  for (std::size_t n = 0; n < row.names.size(); ++n) {
    // names and nameRanges are filled in step by appendName, so index n refers to the same name in
    // both; empty names get no link style.
    if (!row.names[n].empty()) text.addAttributes(link, row.nameRanges[n]);
  }
  return text;
}

// Caps the layout at `lines` lines and truncates the last line shown.
gfx::TextContainer attributedLabelContainer(double width, double height, int lines) {
  gfx::TextContainer container;
  container.size = {width, height};
  container.maximumNumberOfLines = lines;
  container.truncatesLastLine = true;
  return container;
}

}  // namespace

QLFeedText::CommentRow QLFeedText::commentRow(const QLCommentModel& comment) {
  CommentRow row;
  // The range starts at the text's length before the append, so a first name "Ann" on empty text
  // records {0, 3}.
  auto appendName = [&row](const std::string& name) {
    gfx::AttributedString part(name, feedTextAttributes(true));
    row.nameRanges.push_back({row.text.length(), part.length()});
    row.names.push_back(name);
    row.text.append(part);
  };
  appendName(comment.fromUserName());
  // The separator and recipient name are added only when there is a recipient; otherwise the row
  // has one name.
  if (!comment.toUserName().empty()) {
    row.text.append(gfx::AttributedString(" 回复 ", feedTextAttributes(false)));
    appendName(comment.toUserName());
  }
  // The leading space is always appended, even when the content is empty.
  row.text.append(gfx::AttributedString(" " + comment.content(), feedTextAttributes(false)));
  return row;
}

gfx::AttributedString QLFeedText::statusText(const std::string& content) {
  return gfx::AttributedString(content, feedTextAttributes(false));
}

double QLFeedText::height(const gfx::AttributedString& text, double width, double maxHeight) {
  // Empty text returns 0 without measuring or counting.
  if (text.empty()) return 0;
  if (fnd::isMainThread()) ++mainThreadMeasures;
  gfx::TextContainer container;
  container.size = {width, maxHeight};
  container.lineBreakMode = gfx::LineBreakMode::WordWrap;
  // Rounds up to a whole unit, for example 40.2 becomes 41.
  return std::ceil(gfx::TextLayout::measure(text, container).height);
}

double QLFeedText::statusTextHeight(const std::string& content, double width) {
  const double h = height(statusText(content), width, gfx::kUnlimited);
  // Lays out the label-styled text in a box of exactly the measured height and discards the
  // result; this is skipped when the height is 0.
  if (h > 0) gfx::TextLayout::make(labelText(content), labelContainer(width, h));
  return h;
}

double QLFeedText::commentHeight(const QLCommentModel& comment, double width, double maxHeight, int lines) {
  const CommentRow row = commentRow(comment);
  const double h = height(row.text, width, maxHeight);
  // Same as for statuses, but with the comment label's styling, links and line limit.
  if (h > 0) gfx::TextLayout::make(attributedLabelText(row), attributedLabelContainer(width, h, lines));
  return h;
}

std::size_t QLFeedText::mainThreadMeasureCount() { return mainThreadMeasures; }
