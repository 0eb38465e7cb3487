/*
 * Checks the placeholder views shown over empty or failed lists. It covers QLEmptyView's layout
 * without an icon and SimEmptyView's placement with and without one, plus SimEmptyView's content
 * offset, its single copy per parent and its tap handling. It also covers QLLoadErrorView's layout
 * and reload block. SetUp fixes the screen class to iPhone5 and points the main bundle at the test
 * resources so icons load. It also puts a list view at (0, 64) inside a visible window for the tap
 * tests.
 */
#include <gtest/gtest.h>

#include "fnd/Bundle.h"
#include "fnd/Clock.h"
#include "kit/QLEmptyView.h"
#include "kit/QLLoadErrorView.h"
#include "kit/SimButton.h"
#include "kit/SimEmptyView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"
#include "QuillorBuildPaths.h"

namespace {

// Compares within 0.01 because heights such as 22.4 and 15.509 come from font metrics.
void expectRect(const gfx::Rect& actual, const gfx::Rect& expected) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.01);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.01);
  EXPECT_NEAR(actual.size.width, expected.size.width, 0.01);
  EXPECT_NEAR(actual.size.height, expected.size.height, 0.01);
}

class EmptyViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    fnd::Bundle::main().setResourcesDir(std::string(QUILLOR_TEST_SOURCE_DIR) + "/resources");
    window = std::make_shared<ui::Window>();
    window->addSubview(list);
    window->makeKeyAndVisible();
  }
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::View> list = std::make_shared<ui::View>(gfx::Rect{0, 64, 320, 400});
};

TEST_F(EmptyViewsTest, AppPlaceholderWithoutAnIcon) {
  auto empty = std::make_shared<QLEmptyView>(gfx::Rect{0, 0, 320, 568});
  empty->setTip("暂无记录");
  empty->layoutIfNeeded();
  EXPECT_EQ(empty->backgroundColor(), gfx::Color::rgb(253, 253, 253));
  // An empty icon view has zero size and sits at the horizontal centre, 160 of 320.
  EXPECT_EQ(empty->iconImageView()->frame(), (gfx::Rect{160, 176, 0, 0}));
  EXPECT_EQ(empty->label()->frame(), (gfx::Rect{0, 215, 320, 15}));
  EXPECT_EQ(empty->label()->text(), "暂无记录");
}

TEST_F(EmptyViewsTest, KitPlaceholderPlacement) {
  struct Case {
    const char* name;
    gfx::Rect view;
    const char* icon;
    bool withIcon;
    gfx::Rect label;    // in its parent (the content view with an icon)
    gfx::Rect content;  // with an icon
  } cases[] = {
      // 27-pt icon, 15-pt gap, one 22.4-pt line of 16-pt Chinese text: 64.4 high, centred.
      {"room for both", {0, 0, 320, 400}, "icon_loading_error", true, {128, 42, 64, 22.4}, {0, 167.8, 320, 64.4}},
      {"too low", {0, 0, 320, 60}, "icon_loading_error", false, {0, 0, 320, 60}, {}},
      {"no icon name", {0, 0, 320, 400}, "", false, {0, 0, 320, 400}, {}},
  };
  // Tracing the first case: the content's y is (400 − 64.4) / 2 = 167.8. Inside it, the label sits
  // at 27 + 15 = 42, and a 64-wide label is centred at (320 − 64) / 2 = 128. In the 60-high view
  // the content does not fit, so the label alone fills the view. The icon's x is (320 − 27) / 2 =
  // 146.5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = std::make_shared<ui::View>(c.view);
    auto placeholder = SimEmptyView::showInView(parent, c.icon, "暂无数据", nullptr);
    EXPECT_EQ(placeholder->frame(), c.view);
    expectRect(placeholder->emptyLb()->frame(), c.label);
    EXPECT_EQ(static_cast<bool>(placeholder->contentView()), c.withIcon);
    if (c.withIcon) {
      expectRect(placeholder->contentView()->frame(), c.content);
      EXPECT_EQ(placeholder->iconView()->frame(), (gfx::Rect{146.5, 0, 27, 27}));
      EXPECT_EQ(placeholder->emptyLb()->superview(), placeholder->contentView());
    } else {
      EXPECT_EQ(placeholder->emptyLb()->superview(), placeholder);
    }
  }
}

TEST_F(EmptyViewsTest, TheContentMovesUpByTheOffset) {
  auto placeholder = SimEmptyView::showInView(list, "icon_loading_error", "暂无数据", nullptr);
  placeholder->setContentOffset(40);
  // An offset of 40 raises the content's y from 167.8 to 127.8.
  expectRect(placeholder->contentView()->frame(), {0, 127.8, 320, 64.4});
}

TEST_F(EmptyViewsTest, ShownTwiceLeavesOne) {
  SimEmptyView::showInView(list, "", "第一次", nullptr);
  auto second = SimEmptyView::showInView(list, "", "第二次", nullptr);
  // Showing again replaces the earlier placeholder instead of stacking a second one.
  ASSERT_EQ(list->subviews().size(), 1u);
  EXPECT_EQ(list->subviews()[0], second);
  SimEmptyView::removeFromView(*list);
  EXPECT_TRUE(list->subviews().empty());
}

TEST_F(EmptyViewsTest, ATapRemovesThePlaceholderBeforeTheBlockRuns) {
  std::vector<bool> attachedWhenRun;
  std::shared_ptr<SimEmptyView> placeholder;
  placeholder = SimEmptyView::showInView(list, "", "加载失败，点击重试", [&] {
    attachedWhenRun.push_back(placeholder->superview() != nullptr);
  });
  // In window coordinates, (160, 264) lies inside the list, which starts at y 64 and is 400 high.
  ui::TouchDriver::tapAt({160, 264});
  // A single false: the placeholder is already detached when the block runs.
  EXPECT_EQ(attachedWhenRun, (std::vector<bool>{false}));
  EXPECT_TRUE(list->subviews().empty());
}

TEST_F(EmptyViewsTest, WithoutABlockATapDoesNothing) {
  // With a null block, the tap leaves the placeholder attached to the list.
  auto placeholder = SimEmptyView::showInView(list, "", "暂无数据", nullptr);
  ui::TouchDriver::tapAt({160, 264});
  EXPECT_EQ(placeholder->superview(), list);
}

// On a 320-pt screen n scales to ceil(n × 320 / 375): picture 136 × 70, gaps 22 and 37,
// button 197 × 38, a 13-pt bold message one Latin line high (15.509).
TEST_F(EmptyViewsTest, LoadErrorPanelCentresOnItsOwnBounds) {
  // The parts are stacked: the label at 70 + 22 = 92 and the button at 92 + 15.509 + 37 = 144.509,
  // for a total height of 144.509 + 38 = 182.509. That stack is centred in the 300-high panel at
  // (300 − 182.509) / 2 = 58.7455. Across the 240 width, the picture sits at (240 − 136) / 2 = 52
  // and the button at (240 − 197) / 2 = 21.5.
  auto panel = QLLoadErrorView::initWithFrame({40, 64, 240, 300});
  window->addSubview(panel);
  EXPECT_EQ(panel->backgroundColor(), gfx::Color::whiteColor());
  expectRect(panel->showImgV()->frame(), {52, 0, 136, 70});
  ASSERT_TRUE(panel->showImgV()->image());
  expectRect(panel->infoLabel()->frame(), {0, 92, 320, 15.509});
  expectRect(panel->reloadBtn()->frame(), {21.5, 144.509, 197, 38});
  expectRect(panel->errorView()->frame(), {0, 58.7455, 320, 182.509});
  EXPECT_EQ(panel->reloadBtn()->currentTitle(), "重新加载");
  EXPECT_EQ(panel->reloadBtn()->titleColorForState(ui::ControlStateNormal), gfx::Color::rgb(72, 194, 255));
  EXPECT_EQ(panel->reloadBtn()->titleColorForState(ui::ControlStateHighlighted), gfx::Color::whiteColor());
}

TEST_F(EmptyViewsTest, LoadErrorMessageAndReload) {
  auto panel = QLLoadErrorView::initWithFrame({0, 0, 320, 568});
  window->addSubview(panel);
  // The empty string is stored as errorString but leaves the earlier label text in place.
  panel->setErrorString("网络不给力");
  panel->setErrorString("");
  EXPECT_EQ(panel->infoLabel()->text(), "网络不给力");
  EXPECT_EQ(panel->errorString(), "");

  // This tap comes before any block is set, so it counts nothing; reloads reaches 1 from the
  // second tap alone.
  ui::TouchDriver::tap(*panel->reloadBtn());
  int reloads = 0;
  panel->setBtnClickBlock([&] { ++reloads; });
  ui::TouchDriver::tap(*panel->reloadBtn());
  EXPECT_EQ(reloads, 1);
}

}  // namespace
