#include "features/feed/QLFeedText.h"

#include <atomic>
#include <cmath>

#include "features/feed/QLCommentModel.h"
#include "fnd/MainThread.h"
#include "gfx/TextLayout.h"

namespace {

std::atomic<std::size_t> mainThreadMeasures{0};

gfx::TextAttributes feedTextAttributes(bool bold) {
  gfx::TextAttributes attributes;
  attributes.font = bold ? gfx::Font::boldSystemFont(QLFeedText::kFontSize)
                         : gfx::Font::systemFont(QLFeedText::kFontSize);
  attributes.color = gfx::Color::rgb(51, 51, 51);
  return attributes;
}

}  // namespace

QLFeedText::CommentRow QLFeedText::commentRow(const QLCommentModel& comment) {
  CommentRow row;
  auto appendName = [&row](const std::string& name) {
    gfx::AttributedString part(name, feedTextAttributes(true));
    row.nameRanges.push_back({row.text.length(), part.length()});
    row.names.push_back(name);
    row.text.append(part);
  };
  appendName(comment.fromUserName());
  if (!comment.toUserName().empty()) {
    row.text.append(gfx::AttributedString(" 回复 ", feedTextAttributes(false)));
    appendName(comment.toUserName());
  }
  row.text.append(gfx::AttributedString(" " + comment.content(), feedTextAttributes(false)));
  return row;
}

gfx::AttributedString QLFeedText::statusText(const std::string& content) {
  return gfx::AttributedString(content, feedTextAttributes(false));
}

double QLFeedText::height(const gfx::AttributedString& text, double width, double maxHeight) {
  if (text.empty()) return 0;
  if (fnd::isMainThread()) ++mainThreadMeasures;
  gfx::TextContainer container;
  container.size = {width, maxHeight};
  container.lineBreakMode = gfx::LineBreakMode::WordWrap;
  return std::ceil(gfx::TextLayout::measure(text, container).height);
}

std::size_t QLFeedText::mainThreadMeasureCount() { return mainThreadMeasures; }
