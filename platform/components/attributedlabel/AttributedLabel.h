#pragma once
#include <string>
#include <vector>

#include "gfx/AttributedString.h"
#include "gfx/Font.h"
#include "gfx/TextAttributes.h"
#include "gfx/TextLayout.h"
#include "ui/View.h"

namespace attributedlabel {

enum class VerticalAlignment { Center, Top, Bottom };

// A label whose lines keep a set spacing between them, placed at the top, middle or
// bottom of its bounds. Sizing to fit keeps the width and takes the height the lines need.
class AttributedLabel : public ui::View {
 public:
  explicit AttributedLabel(const gfx::Rect& frame = {});

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  const gfx::Font& font() const { return font_; }
  void setFont(const gfx::Font& font);
  gfx::Color textColor() const { return textColor_; }
  void setTextColor(gfx::Color color);
  gfx::TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(gfx::TextAlignment alignment);
  // Added between lines.
  double lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(double spacing);
  // 0: any number.
  int numberOfLines() const { return lines_; }
  void setNumberOfLines(int lines);
  VerticalAlignment verticalAlignment() const { return verticalAlignment_; }
  void setVerticalAlignment(VerticalAlignment alignment);

  // The text with the label's font, colour, alignment and spacing.
  gfx::AttributedString attributedText() const;
  // Where the text is drawn within `bounds`.
  gfx::Rect textRectForBounds(const gfx::Rect& bounds) const;

  // The own width and the height the text takes in it (rounded up); `size` is not used.
  gfx::Size sizeThatFits(gfx::Size size) const override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "AttributedLabel"; }
  std::vector<std::string> dumpTexts() const override;

 private:
  gfx::TextContainer containerFor(gfx::Size size) const;

  std::string text_;
  gfx::Font font_ = gfx::Font::systemFont(17);
  gfx::Color textColor_ = gfx::Color::black();
  gfx::TextAlignment alignment_ = gfx::TextAlignment::Natural;
  double lineSpacing_ = 0;
  int lines_ = 1;
  VerticalAlignment verticalAlignment_ = VerticalAlignment::Center;
};

}  // namespace attributedlabel
