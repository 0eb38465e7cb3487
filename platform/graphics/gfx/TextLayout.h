#pragma once
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/AttributedString.h"
#include "gfx/Geometry.h"

namespace gfx {

class Context;

// The phone's string drawing options (bit values as the phone's).
enum DrawingOptions : unsigned {
  kDrawingUsesLineFragmentOrigin = 1 << 0,
  kDrawingUsesFontLeading = 1 << 1,
  kDrawingTruncatesLastLine = 1 << 5,
};

inline constexpr double kUnlimited = std::numeric_limits<double>::max();

// Where text is laid out: a width and height limit, a line limit (0 = none) and how the
// last visible line ends when text is left over.
struct TextContainer {
  Size size{kUnlimited, kUnlimited};
  int maximumNumberOfLines = 0;
  // Overrides the paragraph style's mode (a label's own mode does).
  std::optional<LineBreakMode> lineBreakMode;
  // With a wrapping mode, end the last visible line with "…" when text is left over.
  bool truncatesLastLine = false;
  bool operator==(const TextContainer&) const = default;
};

// Text laid out once for both measuring and drawing, over Pango.
//
// Lines always wrap at the container width: by character for the char-wrap mode, by word
// (long words by character) otherwise. The lines that fit the line limit and the height are
// kept (at least one); when text is left over, the last kept line holds the rest of its
// paragraph and ends as the mode says: "…" at the head, middle or tail, clipped at the
// width, or (wrapping modes) simply cut, unless `truncatesLastLine`.
//
// Line heights follow the phone's fonts: a line holding CJK characters is 1.4 em tall
// (ascent 1.06, descent 0.34), any other line 1.193 em (ascent 0.952, descent 0.241),
// taking the largest font on the line; line spacing is added between lines.
// Layouts are immutable and safe to share across threads.
class TextLayout {
 public:
  struct Line {
    Rect frame;        // in the layout's box, x after alignment
    double baseline;   // y of the baseline in the layout's box
    TextRange range;   // UTF-16 range of the source text on this line
    bool truncated = false;
  };

  // Cached by (text, attributes, container): an unchanged question costs a lookup. When the
  // cache is full the layout asked for least recently goes.
  static std::shared_ptr<const TextLayout> make(const AttributedString& text,
                                                const TextContainer& container);
  static void clearCache();
  // Layouts made (not found in the cache) on the main thread since the start: screens lay
  // their texts out ahead on other threads, so drawing them should find them made.
  static std::size_t mainThreadLayoutCount();
  // Points the text system at the shipped font configuration, unless the environment names
  // another; cheap, the text system itself starts at the first text. It may change the
  // environment, which no other thread may read meanwhile: call it before starting text on
  // another thread.
  static void prepare();
  // Opens the text system for the text that follows: lays out `sample` (outside the cache)
  // while the system font's regular face opens on a second thread. The sample must need no
  // face but that one. Other text waits meanwhile. Call prepare() first.
  static void warmUp(const AttributedString& sample);

  // The used size: widest line × the lines' total height (fractional, not rounded).
  static Size measure(const AttributedString& text, const TextContainer& container);
  // The phone's bounding-rect question: origin (0, 0), the used size. Options other than
  // truncating the last line change nothing here (the system font has no leading).
  static Rect boundingRect(const AttributedString& text, Size size, unsigned options);
  // Size of the text drawn on one line per paragraph (no width limit).
  static Size lineSize(const AttributedString& text);

  // Draws the text laid out in the rect's size with its top-left at the rect's origin.
  static void draw(Context& context, const AttributedString& text, const Rect& rect,
                   const TextContainer& container);
  static void draw(Context& context, const AttributedString& text, const Rect& rect);
  // Draws on unlimited lines from the point (the top-left of the first line).
  static void draw(Context& context, const AttributedString& text, Point point);

  Size size() const { return size_; }
  const std::vector<Line>& lines() const { return lines_; }
  bool isTruncated() const { return truncated_; }
  const AttributedString& text() const { return text_; }
  const TextContainer& container() const { return container_; }

  // Draws with the layout box's top-left at the origin; lines that clip are clipped.
  void draw(Context& context, Point origin) const;
  // UTF-16 index of the character under the point (box coordinates); none off the text.
  std::optional<std::size_t> characterIndexAt(Point point) const;

  struct Impl;
  TextLayout(const AttributedString& text, const TextContainer& container);
  ~TextLayout();

 private:
  AttributedString text_;
  TextContainer container_;
  Size size_;
  std::vector<Line> lines_;
  bool truncated_ = false;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gfx
