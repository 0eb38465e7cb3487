/*
 * These tests run a 100 × 80 drawing view made through make, feed it horizontal strokes, and check
 * the model's visible strokes, redo list, clear state and removed background after undo, redo and
 * clear. A callback counts the updates the view reports. The last test merges strokes into a
 * bitmap at scale 2 and checks its size and pixels with and without a clip.
 */
#include "media/SimDrawView.h"

#include <gtest/gtest.h>

#include "gfx/Image.h"
#include "media/InnerDrawView.h"

namespace {

class SimDrawViewTest : public ::testing::Test {
 protected:
  // One horizontal stroke from x 10 to 90; its single finishPoint counts as one update.
  void stroke(double y) {
    view->addPoint({10, y});
    view->addPoint({90, y});
    view->finishPoint();
  }
  // Strokes a user would see: none while a clear is pending.
  std::size_t shown() const { return view->drawModel()->isClear() ? 0 : view->drawModel()->pathArray().size(); }

  std::shared_ptr<SimDrawView> view = SimDrawView::make(gfx::Rect(0, 0, 100, 80));
  int updates = 0;
  void SetUp() override { view->setViewDidUpdate([this] { ++updates; }); }
};

TEST_F(SimDrawViewTest, UndoAndRedoStrokes) {
  stroke(10);
  stroke(20);
  stroke(30);
  EXPECT_EQ(updates, 3);
  view->revocation();
  view->revocation();
  EXPECT_EQ(shown(), 1u);
  EXPECT_EQ(view->drawModel()->deleArray().size(), 2u);
  EXPECT_TRUE(view->canReform());
  view->reform();
  EXPECT_EQ(shown(), 2u);
  EXPECT_EQ(view->drawModel()->deleArray().size(), 1u);
  // A new stroke empties the redo list.
  stroke(40);
  EXPECT_EQ(shown(), 3u);
  EXPECT_TRUE(view->drawModel()->deleArray().empty());
  EXPECT_FALSE(view->canReform());
  // Three strokes, two undos, one redo and one more stroke: 3 + 2 + 1 + 1 = 7 updates.
  EXPECT_EQ(updates, 7);
}

TEST_F(SimDrawViewTest, AClearCanBeUndoneOnceUntilTheNextStroke) {
  stroke(10);
  stroke(20);
  view->clear();
  EXPECT_EQ(shown(), 0u);
  EXPECT_FALSE(view->canClear());
  EXPECT_FALSE(view->canReform());
  EXPECT_TRUE(view->canRevocation());
  view->revocation();
  EXPECT_EQ(shown(), 2u);

  view->clear();
  stroke(50);  // the clear becomes final
  EXPECT_EQ(shown(), 1u);
  view->revocation();
  // Undo takes back only the new stroke, which goes to the redo list; the cleared strokes are gone
  // for good.
  EXPECT_EQ(shown(), 0u);
  EXPECT_FALSE(view->canRevocation());
  EXPECT_TRUE(view->canReform());
}

TEST_F(SimDrawViewTest, ClearWithoutStrokesTakesTheBackgroundAwayAndUndoBringsItBack) {
  auto picture = gfx::Image::filled(100, 80, 1, gfx::Color::whiteColor());
  view->setImage(picture);
  EXPECT_TRUE(view->canClear());
  view->clear();
  EXPECT_EQ(view->image(), nullptr);
  EXPECT_EQ(view->drawModel()->preImage(), picture);
  EXPECT_FALSE(view->canReform());
  EXPECT_TRUE(view->canRevocation());
  EXPECT_TRUE(view->drawModel()->hasUpdate());
  view->revocation();
  EXPECT_EQ(view->image(), picture);
  EXPECT_EQ(view->drawModel()->preImage(), nullptr);
  EXPECT_FALSE(view->drawModel()->hasUpdate());
}

TEST_F(SimDrawViewTest, MergingFlattensAtTheImageScaleOverTheClipOrTheBounds) {
  view->setStrokeColor(gfx::Color::rgb(255, 0, 0));
  view->setStrokeWidth(4);
  auto sharp = gfx::Image::filled(2, 2, 2, gfx::Color::whiteColor());
  view->mergeImageForImage(*sharp);
  EXPECT_EQ(view->image(), nullptr);  // nothing without strokes

  stroke(40);  // (10, 40) to (90, 40)
  view->mergeImageForImage(*sharp);
  auto merged = view->image();
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->pixelWidth(), 200);
  EXPECT_EQ(merged->pixelHeight(), 160);
  // Pixel (100, 80) is point (50, 40) on the stroke; pixel (100, 20) is point (50, 10), above it
  // and transparent.
  EXPECT_EQ(merged->pixelColor(100, 80), gfx::Color::rgb(255, 0, 0));
  EXPECT_EQ(merged->pixelColor(100, 20).a, 0);
  EXPECT_EQ(view->drawModel()->pathArray().size(), 1u);

  view->setClipRect(gfx::Rect(0, 30, 100, 20));
  view->updateDraw();
  // Drops the previous merge so the second bitmap holds only the strokes.
  view->setImage(nullptr);
  view->mergeImageForImage(*sharp);
  merged = view->image();
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->pixelWidth(), 200);
  EXPECT_EQ(merged->pixelHeight(), 40);
  EXPECT_EQ(merged->pixelColor(100, 20), gfx::Color::rgb(255, 0, 0));
  // Pixel row 2 is y 31 in the view, outside the stroke, which is 4 wide around y 40.
  EXPECT_EQ(merged->pixelColor(100, 2).a, 0);
}

}  // namespace
