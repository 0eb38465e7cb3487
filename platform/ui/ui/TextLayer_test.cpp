/*
 * Checks TextLayer by drawing into a gfx::Context and scanning the recorded operations for the
 * text operation.
 */
#include "ui/TextLayer.h"

#include <gtest/gtest.h>

#include "gfx/Context.h"
#include "gfx/DrawOperation.h"

namespace ui {
namespace {

TEST(TextLayerTest, DrawsItsStringInTheFontFaceAtTheFontSizeFromTheTopLeft) {
  TextLayer layer;
  layer.setBounds({0, 0, 20, 25});
  layer.setString("S");
  layer.setFont(gfx::Font::boldSystemFont(16));
  layer.setFontSize(16);
  layer.setForegroundColor(gfx::Color::whiteColor());
  gfx::Context context({20, 25}, 2);
  layer.drawContent(context);
  const gfx::DrawOperation* text = nullptr;
  // Keeps the last text operation, if there are several.
  for (const auto& op : context.operations()) {
    if (op.kind == gfx::DrawOperation::Kind::Text) text = &op;
  }
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "S");
  EXPECT_EQ(text->font, gfx::Font::boldSystemFont(16));
  EXPECT_EQ(text->color, gfx::Color::whiteColor());
  // The string is drawn at the top-left of the bounds.
  EXPECT_EQ(text->rect.origin, (gfx::Point{0, 0}));
}

TEST(TextLayerTest, TheSizeAloneChangesTheFontSizeAndTheCopyKeepsEverything) {
  TextLayer layer;
  layer.setBounds({0, 0, 40, 40});
  layer.setString("A");
  layer.setFont(gfx::Font::boldSystemFont(16));
  layer.setFontSize(24);
  layer.setContentsScale(3);
  // copyProperties returns a Layer, so it is cast back to reach the text accessors.
  auto copy = std::dynamic_pointer_cast<TextLayer>(layer.copyProperties());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->string(), "A");
  EXPECT_EQ(copy->fontSize(), 24);
  // Contents scale lives on the base layer and survives the copy through copyPropertiesInto.
  EXPECT_EQ(copy->contentsScale(), 3);
  gfx::Context context({40, 40});
  copy->drawContent(context);
  bool drawn = false;
  for (const auto& op : context.operations()) {
    if (op.kind == gfx::DrawOperation::Kind::Text) {
      // The size from setFontSize (24) replaces the font's own 16 while the bold face is kept.
      EXPECT_EQ(op.font, gfx::Font::boldSystemFont(24));
      drawn = true;
    }
  }
  EXPECT_TRUE(drawn);
}

TEST(TextLayerTest, AnEmptyStringDrawsNothing) {
  TextLayer layer;
  layer.setBounds({0, 0, 20, 20});
  gfx::Context context({20, 20});
  layer.drawContent(context);
  // drawContent returns early on an empty string, so no text operation is recorded.
  for (const auto& op : context.operations()) EXPECT_NE(op.kind, gfx::DrawOperation::Kind::Text);
}

}  // namespace
}  // namespace ui
