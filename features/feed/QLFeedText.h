#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "gfx/AttributedString.h"

class QLCommentModel;

// The feed's texts as its labels draw them, and the one measure that both the layouts (on
// the global queue) and the views use, so a precomputed height is what the label needs.
// Safe on any thread.
class QLFeedText {
 public:
  static constexpr double kFontSize = 14;
  // A comment in the feed shows at most this height: three lines of Chinese.
  static constexpr double kFeedCommentMaxHeight = 60;

  // A comment's row: the writer's name, " 回复 " and the answered writer's name when there
  // is one, then " " and the text; names bold, the rest regular, all 14 pt, RGB(51, 51, 51).
  struct CommentRow {
    gfx::AttributedString text;
    // Where the names were written, the writer's first: the links go exactly there.
    std::vector<gfx::TextRange> nameRanges;
    std::vector<std::string> names;
  };
  static CommentRow commentRow(const QLCommentModel& comment);
  // A status's text, regular 14 pt.
  static gfx::AttributedString statusText(const std::string& content);

  // The height of `text` wrapped by word in `width`, only whole lines up to `maxHeight`,
  // rounded up to a whole point. An empty text is 0.
  static double height(const gfx::AttributedString& text, double width, double maxHeight);

  // The height of a status's text in `width`, as above with no limit; the layout the
  // status's content label draws in that height is made as well, so drawing it on the main
  // thread finds it in the text layout cache.
  static double statusTextHeight(const std::string& content, double width);
  // The same for a comment's row in at most `lines` lines (0: any) and `maxHeight`, as the
  // comment's attributed label draws it, its names bold links.
  static double commentHeight(const QLCommentModel& comment, double width, double maxHeight, int lines);

  // How many texts were measured on the main thread since the start: the feed measures on
  // the global queue, so scrolling must leave this unchanged.
  static std::size_t mainThreadMeasureCount();
};
