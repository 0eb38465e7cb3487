/*
 * Tests the legend pop-up built by `init` under a chosen screen class. They check its layout
 * against expected sizes for two screens, and each row's letter, colour and band against a copy of
 * the source table. They also render it to check the dot pixels and the clear corner, and tap both
 * buttons to count calls to the close block. The screen class is set before each `init`, because
 * the sizes are fixed when the view is built.
 */
#include "features/charts/PieInfoPopView.h"

#include <gtest/gtest.h>

#include "features/charts/InfoItemView.h"
#include "fnd-testing/TemporaryFolder.h"
#include "fnd/RunLoop.h"
#include "ui/Button.h"
#include "gfx/Image.h"
#include "kit/ScreenshotPixels_testing.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

TEST(PieInfoPopViewTest, TheLegendScalesWithTheScreenWidth) {
  struct Case {
    ui::ScreenClass screen;
    // Each field is an expected value in points on that screen; `dot` is the side of a row's
    // coloured square.
    double width, closeSide, closeInset, firstRowTop, rowGap, buttonTop, height, dot;
  };
  // Titles of CJK text are 1.4 em tall, rows 19.6 (14 points).
  const Case cases[] = {
      {ui::ScreenClass::iPhone5, 239, 35, 9, 55.6, 9, 237, 290, 6},
      {ui::ScreenClass::iPhone6, 280, 40, 10, 62.4, 10, 250, 305, 6},
  };
  for (const auto& c : cases) {
    // The trace labels any failure with the case's width, so the failing screen can be told apart.
    SCOPED_TRACE(c.width);
    ui::Screen::setMain(c.screen);
    auto legend = PieInfoPopView::init();
    EXPECT_EQ(legend->frame().width(), c.width);
    // NEAR because the height sums fractional parts, e.g. for the 280 case: 20 + 22.4 + 20 = 62.4,
    // then six 19.6 rows and five 10 gaps reach 230, the button starts at 250, and 250 + 40 + 15 =
    // 305.
    EXPECT_NEAR(legend->frame().height(), c.height, 1e-9);
    EXPECT_EQ(legend->closeButton()->frame(), (gfx::Rect{c.width - c.closeSide, 0, c.closeSide, c.closeSide}));
    EXPECT_EQ(legend->closeButton()->imageEdgeInsets(),
              (gfx::EdgeInsets{c.closeInset, c.closeInset, c.closeInset, c.closeInset}));
    EXPECT_EQ(legend->titleLabel()->text(), "知识点图例");
    EXPECT_EQ(legend->titleLabel()->frame().width(), c.width);
    const auto& rows = legend->rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_NEAR(rows[0]->frame().y(), c.firstRowTop, 1e-9);
    for (std::size_t i = 1; i < rows.size(); ++i) {
      // Starting at 1 gives each row a predecessor for the gap check; row 0's centre is not
      // checked in this loop.
      EXPECT_NEAR(rows[i]->frame().y() - rows[i - 1]->frame().maxY(), c.rowGap, 1e-9) << i;
      EXPECT_NEAR(rows[i]->frame().midX(), c.width / 2, 1e-9) << i;
    }
    // Only the first row's dot size is checked.
    EXPECT_EQ(rows[0]->dotView()->frame().size, (gfx::Size{c.dot, c.dot}));
    EXPECT_EQ(legend->knowButton()->frame(), (gfx::Rect{15, c.buttonTop, c.width - 30, 40}));
  }
}

TEST(PieInfoPopViewTest, RowsShowTheLettersColoursAndBands) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto legend = PieInfoPopView::init();
  struct Case {
    const char* letter;
    gfx::Color color;
    const char* band;
  };
  // Written out again rather than read from the view's table, so any edit to the source's letters,
  // colours or bands makes this test fail.
  const Case cases[] = {
      {"S", gfx::Color::rgb(238, 93, 48), "正确率100%"},     {"A", gfx::Color::rgb(245, 108, 64), "正确率90%~99%"},
      {"B", gfx::Color::rgb(255, 124, 27), "正确率80%~89%"}, {"C", gfx::Color::rgb(251, 140, 0), "正确率70%~79%"},
      {"D", gfx::Color::rgb(255, 198, 0), "正确率60%~69%"},  {"E", gfx::Color::rgb(255, 220, 59), "正确率60%以下"},
  };
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(cases[i].letter);
    const auto& row = legend->rows()[i];
    EXPECT_EQ(row->letterLabel()->text(), cases[i].letter);
    EXPECT_EQ(row->bandLabel()->text(), cases[i].band);
    EXPECT_EQ(row->dotView()->backgroundColor(), cases[i].color);
    // Dot and band 6 points apart, both centred on the row's 19.6-point height.
    EXPECT_NEAR(row->dotView()->frame().x() - row->letterLabel()->frame().maxX(), 6, 1e-9);
    EXPECT_NEAR(row->bandLabel()->frame().x() - row->dotView()->frame().maxX(), 6, 1e-9);
    EXPECT_NEAR(row->frame().height(), 19.6, 1e-9);
    EXPECT_NEAR(row->dotView()->frame().midY(), 9.8, 1e-9);
    EXPECT_NEAR(row->bandLabel()->frame().midY(), 9.8, 1e-9);
    // Every row shares row 0's width, so centring them on the legend's midline lines them all up.
    EXPECT_EQ(row->frame().width(), legend->rows()[0]->frame().width());
  }
}

TEST(PieInfoPopViewTest, RenderedRowsShowTheirDots) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto legend = PieInfoPopView::init();
  // Rendered at scale 2, then written to a temporary folder as a PNG so the image can be
  // inspected.
  auto image = ui::Renderer::renderView(*legend, 2);
  ASSERT_TRUE(image);
  const qltest::TemporaryFolder folder;
  EXPECT_TRUE(ui::Renderer::writePNG(*image, (folder / "legend.png").string()));
  for (const auto& row : legend->rows()) {
    // The dot's centre is mapped from row coordinates into the legend's coordinates before the
    // pixel at that spot is sampled.
    gfx::Point dot = row->convertPoint(row->dotView()->center(), legend.get());
    expectColourNear(screenshotPixelAt(*image, dot.x, dot.y), row->dotView()->backgroundColor());
  }
  // Round corners: the top-left corner pixel is left clear.
  EXPECT_EQ(screenshotPixelAt(*image, 0.25, 0.25).a, 0);
}

TEST(PieInfoPopViewTest, BothCloseButtonsRunTheBlock) {
  fnd::useManualClock();
  auto window = std::make_shared<ui::Window>();
  window->makeKeyAndVisible();
  auto legend = PieInfoPopView::init();
  int closed = 0;
  // The counter is captured by reference and read after each tap.
  legend->setInfoCloseBlock([&] { ++closed; });
  window->addSubview(legend);
  ui::TouchDriver::tap(*legend->closeButton());
  // The close button runs the block once, and the wide button runs it once more, giving 2.
  EXPECT_EQ(closed, 1);
  ui::TouchDriver::tap(*legend->knowButton());
  EXPECT_EQ(closed, 2);
}

}  // namespace
