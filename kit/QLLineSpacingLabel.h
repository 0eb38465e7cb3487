#pragma once
#include <string>

#include "attributedlabel/AttributedLabel.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"

// The multi-line label with line spacing, and the height a text takes in it.
class QLLineSpacingLabel : public attributedlabel::AttributedLabel {
 public:
  using attributedlabel::AttributedLabel::AttributedLabel;

  // The height of the text laid out with the font and spacing in the limit's width, on any
  // number of lines, rounded up and never more than the limit's height (rounded up).
  static double heihtWithText(const std::string& text, const gfx::Font& font, double lineSpacing,
                              gfx::Size limitSize);
  // The same for the label's own text, font and spacing within its current size.
  double lineSpaceLabelHeight() const;

  std::string className() const override { return "QLLineSpacingLabel"; }
};
