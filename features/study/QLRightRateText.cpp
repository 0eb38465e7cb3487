#include "features/study/QLRightRateText.h"

#include <cstdio>

#include "gfx/Font.h"
#include "gfx/TextAttributes.h"

std::string wholePercentText(double rate) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f%%", rate);
  return text;
}

gfx::AttributedString rightRateText(double rate) {
  gfx::TextAttributes big;
  big.font = gfx::Font::boldSystemFont(17);
  gfx::TextAttributes small;
  small.font = gfx::Font::systemFont(12);
  gfx::AttributedString text(wholePercentText(rate), big);
  text.append(gfx::AttributedString("正确率", small));
  return text;
}
