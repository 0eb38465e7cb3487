/*
 * Prints the rate as a whole percent, rounded as printf's "%.0f" rounds. It then wraps that and
 * the caption in two tags that MarkupConverter turns into a bold 17 run and a system 12 run, using
 * a style book built once.
 */
#include "features/study/QLRightRateText.h"

#include <cstdio>

#include "gfx/Font.h"
#include "markup/MarkupConverter.h"
#include "markup/MarkupStyle.h"

std::string wholePercentText(double rate) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f%%", rate);
  return text;
}

gfx::AttributedString rightRateText(double rate) {
  static const markup::StyleBook styles = {
      {"BigFont", {gfx::Font::boldSystemFont(17), std::nullopt}},
      {"SmallFont", {gfx::Font::systemFont(12), std::nullopt}},
  };
  return markup::MarkupConverter::attributedString(
      "<BigFont>" + wholePercentText(rate) + "</BigFont><SmallFont>正确率</SmallFont>", styles);
}
