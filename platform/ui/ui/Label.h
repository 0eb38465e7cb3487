#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/AttributedString.h"
#include "gfx/Font.h"
#include "gfx/TextLayout.h"
#include "ui/View.h"

namespace ui {

// Read-only text. The text sits vertically centred in the bounds, as on the phone; it
// wraps on up to numberOfLines lines (0: any number) and ends by the line-break mode.
// With adjustsFontSizeToFitWidth a single line shrinks its font down to
// minimumScaleFactor before it is truncated.
class Label : public View {
 public:
  // What a plain label draws its text with: the label enabled, not highlighted, its own
  // font size and no attributed text. A value, so a screen that lays its rows out on
  // another thread can make there the layouts its labels will draw (drawing then finds
  // them in the text layout cache) and set its labels up from the same look.
  struct Look {
    gfx::Font font = gfx::Font::systemFont(17);
    gfx::Color textColor = gfx::Color::black();
    gfx::TextAlignment alignment = gfx::TextAlignment::Natural;
    gfx::LineBreakMode lineBreakMode = gfx::LineBreakMode::TruncateTail;
    int numberOfLines = 1;
  };
  // Any thread: the layout such a label draws `text` with in a box of `size`, and the size
  // it fits `text` in within `size` (its sizeThatFits).
  static std::shared_ptr<const gfx::TextLayout> layoutFor(const std::string& text, const Look& look, gfx::Size size);
  static gfx::Size fittingSize(const std::string& text, const Look& look, gfx::Size size);

  explicit Label(const gfx::Rect& frame = {});
  void setLook(const Look& look);

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  // Set: shown as given (the label's font, colour and alignment fill what it leaves out).
  const std::optional<gfx::AttributedString>& attributedText() const { return attributed_; }
  void setAttributedText(std::optional<gfx::AttributedString> text);

  const gfx::Font& font() const { return font_; }
  void setFont(const gfx::Font& font);
  gfx::Color textColor() const { return textColor_; }
  void setTextColor(gfx::Color c);
  std::optional<gfx::Color> highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<gfx::Color> c) { highlightedTextColor_ = c; setNeedsDisplay(); }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e);
  gfx::TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(gfx::TextAlignment a);
  int numberOfLines() const { return lines_; }
  void setNumberOfLines(int n);
  gfx::LineBreakMode lineBreakMode() const { return lineBreak_; }
  void setLineBreakMode(gfx::LineBreakMode m);
  bool adjustsFontSizeToFitWidth() const { return adjustsFont_; }
  void setAdjustsFontSizeToFitWidth(bool a);
  double minimumScaleFactor() const { return minimumScale_; }
  void setMinimumScaleFactor(double s);
  // Widest a multi-line label lays its lines out for sizing (0: its own width).
  double preferredMaxLayoutWidth() const { return preferredMaxWidth_; }
  void setPreferredMaxLayoutWidth(double w) { preferredMaxWidth_ = w; }

  // What is drawn: the text with the label's attributes under the attributed text's own.
  gfx::AttributedString displayedText() const;
  // The font size drawn now (smaller than the font's when shrunk to fit).
  double displayedFontSize() const;
  // Where the text goes in the bounds for drawing.
  gfx::Rect textRectForBounds(const gfx::Rect& bounds, int numberOfLines) const;

  gfx::Size sizeThatFits(gfx::Size size) const override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  // Draws the text vertically centred in `rect`; draw() gives it the bounds. Subclasses
  // that place the text elsewhere call it with their own rectangle.
  virtual void drawTextInRect(gfx::Context& context, const gfx::Rect& rect);
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "Label"; }
  std::vector<std::string> dumpTexts() const override;

 private:
  gfx::TextContainer containerFor(gfx::Size size, int lines) const;
  gfx::AttributedString textWithFontSize(double size) const;

  std::string text_;
  std::optional<gfx::AttributedString> attributed_;
  gfx::Font font_ = gfx::Font::systemFont(17);
  gfx::Color textColor_ = gfx::Color::black();
  std::optional<gfx::Color> highlightedTextColor_;
  gfx::TextAlignment alignment_ = gfx::TextAlignment::Natural;
  gfx::LineBreakMode lineBreak_ = gfx::LineBreakMode::TruncateTail;
  int lines_ = 1;
  double minimumScale_ = 0;
  double preferredMaxWidth_ = 0;
  bool adjustsFont_ = false;
  bool highlighted_ = false;
  bool enabled_ = true;
};

}  // namespace ui
