/*
 * Measures text by laying it out in a throwaway label as wide as the limit, with no line limit,
 * and letting that label size itself to fit. The height is then capped at the limit's height and
 * rounded up; lineSpaceLabelHeight passes in the label's own text, font, spacing and size.
 */
#include "kit/QLLineSpacingLabel.h"

#include <algorithm>
#include <cmath>
#include <memory>

double QLLineSpacingLabel::heihtWithText(const std::string& text, const gfx::Font& font, double lineSpacing,
                                         gfx::Size limitSize) {
  auto measuring = std::make_shared<QLLineSpacingLabel>(gfx::Rect{0, 0, limitSize.width, 20});
  measuring->setFont(font);
  measuring->setLineSpacing(lineSpacing);
  measuring->setNumberOfLines(0);
  measuring->setText(text);
  measuring->sizeToFit();
  return std::ceil(std::min(measuring->frame().height(), limitSize.height));
}

double QLLineSpacingLabel::lineSpaceLabelHeight() const {
  return heihtWithText(text(), font(), lineSpacing(), bounds().size);
}
