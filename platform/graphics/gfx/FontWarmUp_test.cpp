#include "gfx/FontWarmUp.h"

#include <gtest/gtest.h>

#include "gfx/AttributedString.h"
#include "gfx/Font.h"
#include "gfx/TextAttributes.h"
#include "gfx/TextLayout.h"

namespace gfx {
namespace {

// Each test runs in a process of its own, so the first text here meets the faces while the
// warm-up is still opening them.
TEST(FontWarmUpTest, TextLaidOutWhileTheFacesOpenMeasuresAsAlways) {
  FontWarmUp warmUp;
  struct Case {
    Font font;
    const char* text;
    double width, height;
  } cases[] = {
      {Font::systemFont(17), "陪伴孩子", 68, 23.8},
      {Font::boldSystemFont(20), "成长", 40, 28},
      {Font::systemFont(10), "", 0, 0},
  };
  for (const auto& c : cases) {
    TextAttributes attributes;
    attributes.font = c.font;
    Size size = TextLayout::lineSize(AttributedString(c.text, attributes));
    EXPECT_NEAR(size.width, c.width, 1e-9) << c.text;
    EXPECT_NEAR(size.height, c.height, 1e-9) << c.text;
  }
}

}  // namespace
}  // namespace gfx
