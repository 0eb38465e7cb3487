/*
 * Checks SimButton through its public surface: frames after layout for each arrangement and
 * alignment, sizeToFit results, the insets setOffset leaves, per-state background images and touch
 * handling. Layout and fit cases are parameterised tables whose numbers follow from fixed image,
 * font and offset sizes. The drag tests share a fixture that puts a draggable button in a key
 * window, records the control events it sends, and uses a manual clock so animations advance only
 * when a test says.
 */
#include "kit/SimButton.h"

#include <gtest/gtest.h>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "ui/Application.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;
using Align = ui::ControlContentHorizontalAlignment;

std::shared_ptr<gfx::Image> square(double side) {
  // A side × side image at scale 1, so its size in points equals side.
  return gfx::Image::filled(static_cast<int>(side), static_cast<int>(side), 1, gfx::Color::red());
}

// A 100 × 40 button with a 20 × 20 image and "确定" in 9.9 pt (19.8 × 13.86, shown 20 × 14),
// offset 4.
std::shared_ptr<SimButton> arrangedButton(int position, Align alignment) {
  auto button = std::make_shared<SimButton>(gfx::Rect{0, 0, 100, 40});
  // The arrangement comes before the offset, since setOffset picks the insets from the arrangement
  // current at that moment.
  button->setIconPostion(position);
  button->setOffset(4);
  button->setImage(square(20));
  button->setTitle("确定");
  button->titleLabel()->setFont(gfx::Font::systemFont(9.9));
  button->setContentHorizontalAlignment(alignment);
  // Forces the layout now so the frames can be compared right after.
  button->layoutIfNeeded();
  return button;
}

struct LayoutCase {
  int position;
  Align alignment;
  gfx::Rect image;
  gfx::Rect title;
};

class SimButtonLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SimButtonLayoutTest, PlacesImageAndTitle) {
  const auto& c = GetParam();
  auto button = arrangedButton(c.position, c.alignment);
  // Frames are compared whole, so the title's width after re-measuring and cutting is checked
  // along with its place.
  EXPECT_EQ(button->imageView()->frame(), c.image);
  EXPECT_EQ(button->titleLabel()->frame(), c.title);
}

// The y values 10 and 13 centre the 20- and 14-high parts in 40 and are kept from the base layout
// for arrangements 1, 2 and 5; for arrangement 2 with Fill the group is centred like Center, from
// 28 to 72, with the title leading.
INSTANTIATE_TEST_SUITE_P(
    ArrangementByAlignment, SimButtonLayoutTest,
    ::testing::Values(
        LayoutCase{1, Align::Left, {0, 10, 20, 20}, {24, 13, 20, 14}},
        LayoutCase{1, Align::Right, {56, 10, 20, 20}, {80, 13, 20, 14}},
        LayoutCase{1, Align::Center, {28, 10, 20, 20}, {52, 13, 20, 14}},
        LayoutCase{2, Align::Left, {24, 10, 20, 20}, {0, 13, 20, 14}},
        LayoutCase{2, Align::Right, {80, 10, 20, 20}, {56, 13, 20, 14}},
        LayoutCase{2, Align::Fill, {52, 10, 20, 20}, {28, 13, 20, 14}},
        // Image top at 40 / 2 − (20 + 14 + 4) / 2 = 1, title bottom at 39.
        LayoutCase{3, Align::Center, {40, 1, 20, 20}, {40, 25, 20, 14}},
        LayoutCase{3, Align::Left, {40, 1, 20, 20}, {40, 25, 20, 14}},
        LayoutCase{4, Align::Center, {40, 19, 20, 20}, {40, 1, 20, 14}},
        LayoutCase{5, Align::Center, {40, 10, 20, 20}, {40, 13, 20, 14}}));

TEST(SimButtonTest, LongTitleIsCutToTheRoomBesideTheImage) {
  auto button = arrangedButton(1, Align::Center);
  button->setTitle("一二三四五六七八九十");  // 99 pt in 9.9 pt
  button->layoutIfNeeded();
  // 100 − 4 − 5 − 20 = 71 pt for the title; the group stays centred.
  EXPECT_EQ(button->titleLabel()->frame(), (gfx::Rect{26.5, 13, 71, 14}));
  // The group spans 20 + 71 + 4 = 95, so it runs from 50 − 47.5 = 2.5 to 97.5, and the trailing
  // title starts at 97.5 − 71 = 26.5.
  EXPECT_EQ(button->imageView()->frame(), (gfx::Rect{2.5, 10, 20, 20}));
}

// A tab item of an iPhone 4's five: 64 wide, a 25-point icon over "学习乐园" in 10 pt (40
// wide). The button's own layout leaves the title only 64 − 25 = 39 beside the icon; above
// it, the whole title fits.
TEST(SimButtonTest, AnImageAboveLeavesTheTitleTheButtonsWholeWidth) {
  struct Case {
    const char* title;
    gfx::Rect frame;
  };
  // Both titles fit in 64 − 5 = 59, so each keeps its measured width and is centred on x 32: the
  // 40-wide one starts at 12, the 20-wide one at 22.
  const Case cases[] = {{"学习乐园", {12, 30.5, 40, 15}}, {"孩子", {22, 30.5, 20, 15}}};
  for (const Case& c : cases) {
    auto button = std::make_shared<SimButton>(gfx::Rect{0, 0, 64, 49});
    button->setIconPostion(SimButtonIconTop);
    button->setOffset(2);
    button->setImage(square(25));
    button->setTitle(c.title);
    button->titleLabel()->setFont(gfx::Font::systemFont(10));
    button->layoutIfNeeded();
    // The title is 15 high: image top at 49 / 2 − (25 + 15 + 2) / 2 = 3.5, title bottom at 45.5.
    EXPECT_EQ(button->titleLabel()->frame(), c.frame) << c.title;
    // The image is centred the same way: 32 − 12.5 = 19.5.
    EXPECT_EQ(button->imageView()->frame(), (gfx::Rect{19.5, 3.5, 25, 25})) << c.title;
  }
}

struct FitCase {
  int position;
  std::string title;
  gfx::Size expected;
};

class SimButtonFitTest : public ::testing::TestWithParam<FitCase> {};

// 16 × 16 image, offset 6, "取消" in 15 pt measures 30 × 21.
TEST_P(SimButtonFitTest, SizesToTheArrangement) {
  const auto& c = GetParam();
  // The 1 × 1 frame at (5, 7) shows that sizeToFit changes only the size.
  auto made = std::make_shared<SimButton>(gfx::Rect{5, 7, 1, 1});
  SimButton& button = *made;
  button.setIconPostion(c.position);
  button.setOffset(6);
  button.setImage(square(16));
  button.setTitle(c.title);
  button.titleLabel()->setFont(gfx::Font::systemFont(15));
  button.sizeToFit();
  EXPECT_EQ(button.frame(), (gfx::Rect{5, 7, c.expected.width, c.expected.height}));
}

// Side by side 30 + 16 + 6 + 5 = 57 by max(21, 16); with no title 16 + 6 + 5 = 27 by 16; stacked
// max(30, 16) + 5 = 35 by 21 + 16 + 6 = 43; centred 35 by 21 + 5 = 26; the unknown value 7 gives 0
// × 0.
INSTANTIATE_TEST_SUITE_P(Arrangements, SimButtonFitTest,
                         ::testing::Values(FitCase{1, "取消", {57, 21}},
                                           FitCase{2, "取消", {57, 21}},
                                           FitCase{1, "", {27, 16}},
                                           FitCase{3, "取消", {35, 43}},
                                           FitCase{4, "取消", {35, 43}},
                                           FitCase{5, "取消", {35, 26}},
                                           FitCase{7, "取消", {0, 0}}));

struct OffsetCase {
  int position;
  gfx::EdgeInsets insets;
};

class SimButtonOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(SimButtonOffsetTest, InsetsFollowTheArrangementAtThatMoment) {
  const auto& c = GetParam();
  auto made = std::make_shared<SimButton>();
  SimButton& button = *made;
  button.setIconPostion(c.position);
  button.setOffset(6);
  EXPECT_EQ(button.offset(), 6);
  EXPECT_EQ(button.contentEdgeInsets(), c.insets);
  // A later arrangement keeps the insets.
  button.setIconPostion(c.position == 3 ? 1 : 3);
  EXPECT_EQ(button.contentEdgeInsets(), c.insets);
}

// Half of 6 is 3; arrangements 0 and 5 take no insets.
INSTANTIATE_TEST_SUITE_P(Arrangements, SimButtonOffsetTest,
                         ::testing::Values(OffsetCase{0, {0, 0, 0, 0}}, OffsetCase{1, {0, 3, 0, 3}},
                                           OffsetCase{2, {0, 3, 0, 3}}, OffsetCase{3, {3, 0, 3, 0}},
                                           OffsetCase{4, {3, 0, 3, 0}}, OffsetCase{5, {0, 0, 0, 0}}));

TEST(SimButtonTest, TheSameOffsetAgainLeavesTheInsetsAlone) {
  auto made = std::make_shared<SimButton>();
  SimButton& button = *made;
  button.setIconPostion(1);
  button.setOffset(6);
  // Clearing by hand shows the repeated value does not recompute; 8 then gives 4 on each side.
  button.setContentEdgeInsets({});
  button.setOffset(6);
  EXPECT_EQ(button.contentEdgeInsets(), (gfx::EdgeInsets{}));
  button.setOffset(8);
  EXPECT_EQ(button.contentEdgeInsets(), (gfx::EdgeInsets{0, 4, 0, 4}));
}

TEST(SimButtonTest, BackgroundColourPerState) {
  auto made = std::make_shared<SimButton>();
  SimButton& button = *made;
  button.setBackgroundColor(gfx::Color::rgb(255, 0, 0), ui::ControlStateNormal);
  button.setBackgroundColor(gfx::Color::rgb(0, 0, 255), ui::ControlStateHighlighted);
  // The descriptor gives the fill colour as components from 0 to 1, so red 255 reads 1.000.
  EXPECT_EQ(button.backgroundImageForState(ui::ControlStateNormal)->descriptor().value("color", ""),
            "rgba(1.000, 0.000, 0.000, 1.000)");
  EXPECT_EQ(button.backgroundImageForState(ui::ControlStateHighlighted)->descriptor().value("color", ""),
            "rgba(0.000, 0.000, 1.000, 1.000)");
}

// A 60 × 40 draggable button at (130, 200) in a 320 × 480 window: both side gaps are 130.
class SimButtonDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window->makeKeyAndVisible();
    window->addSubview(button);
    // Dragging is on before any touch; the two targets record touch-down and touch-up-inside in
    // the order sent, which is what the tests compare.
    button->setDragEnable(true);
    button->addTarget([this](ui::Control&, const ui::Event*) { events.push_back("down"); },
                      ui::ControlEventTouchDown);
    button->addTarget([this](ui::Control&, const ui::Event*) { events.push_back("up"); },
                      ui::ControlEventTouchUpInside);
  }
  // Down at the button's middle, one move by (dx, dy), up there.
  void dragBy(double dx, double dy) {
    // (160, 220) is the middle of the 60 × 40 button at (130, 200).
    const gfx::Point from{160, 220};
    ui::TouchDriver::drag(from, {from.x + dx, from.y + dy}, 1, 0.1s);
  }

  // Animations advance only through clock.advance, so a snap can be seen mid-way and then at its
  // end.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
  std::shared_ptr<SimButton> button = std::make_shared<SimButton>(gfx::Rect{130, 200, 60, 40});
  std::vector<std::string> events;
};

struct DragCase {
  double dx, dy;
  bool tap;
  gfx::Rect frameAfter;
};

class SimButtonDragThresholdTest : public SimButtonDragTest,
                                   public ::testing::WithParamInterface<DragCase> {};

TEST_P(SimButtonDragThresholdTest, SmallMovesStayATap) {
  const auto& c = GetParam();
  dragBy(c.dx, c.dy);
  EXPECT_EQ(events, c.tap ? (std::vector<std::string>{"down", "up"}) : (std::vector<std::string>{"down"}));
  EXPECT_EQ(button->frame(), c.frameAfter);
  EXPECT_EQ(button->alpha(), 1);
  EXPECT_FALSE(button->isHighlighted());
}

// Moves of 2 sideways, or −2 and 2, stay under the threshold and send touch-up-inside; 3 either
// way becomes a drag that moves the frame by exactly that and sends only touch-down.
INSTANTIATE_TEST_SUITE_P(Moves, SimButtonDragThresholdTest,
                         ::testing::Values(DragCase{2, 0, true, {130, 200, 60, 40}},
                                           DragCase{-2, 2, true, {130, 200, 60, 40}},
                                           DragCase{3, 0, false, {133, 200, 60, 40}},
                                           DragCase{0, 3, false, {130, 203, 60, 40}},
                                           DragCase{0, -3, false, {130, 197, 60, 40}}));

TEST_F(SimButtonDragTest, DraggingDimsAndUnhighlights) {
  auto& app = ui::Application::shared();
  // Touches are sent one phase at a time so the look can be checked between them.
  app.sendTouch(1, ui::TouchPhase::Began, {160, 220});
  EXPECT_TRUE(button->isHighlighted());
  app.sendTouch(1, ui::TouchPhase::Moved, {170, 220});
  EXPECT_FALSE(button->isHighlighted());
  // 0.6 is kDragAlpha, set at the first move past the threshold, 10 sideways here.
  EXPECT_EQ(button->alpha(), 0.6);
  app.sendTouch(1, ui::TouchPhase::Ended, {170, 220});
  EXPECT_EQ(button->alpha(), 1);
}

struct SnapCase {
  gfx::Rect start;
  double dx, dy;
  gfx::Rect snapped;
};

class SimButtonSnapTest : public SimButtonDragTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SimButtonSnapTest, GlidesToTheNearerSideEdge) {
  const auto& c = GetParam();
  button->setFrame(c.start);
  button->setAdsorbEnable(true);
  button->setAdsordPadding(10);
  // The touch starts at the button's middle, 30 and 20 in from its corner.
  const gfx::Point from{c.start.x() + 30, c.start.y() + 20};
  ui::TouchDriver::drag(from, {from.x + c.dx, from.y + c.dy}, 1, 0.1s);
  EXPECT_EQ(events, (std::vector<std::string>{"down"}));
  EXPECT_EQ(button->frame(), c.snapped);
  // On screen it is still on its way, and arrives after 0.125 s.
  EXPECT_NE(button->layer()->presentationLayer()->frame(), c.snapped);
  clock.advance(0.125s);
  EXPECT_EQ(button->layer()->presentationLayer()->frame(), c.snapped);
}

// Case 3: y 10 − 50 = −40 clamps to 0, and gaps of 200 and 60 send it right to 250. Case 4: 420 +
// 50 = 470 clamps to 440.
INSTANTIATE_TEST_SUITE_P(
    Releases, SimButtonSnapTest,
    ::testing::Values(
        // Equal gaps (130 and 130) go right: 320 − 60 − 10.
        SnapCase{{130, 200, 60, 40}, 0, 30, {250, 230, 60, 40}},
        // Sideways moves do not follow; the nearer edge is the left one.
        SnapCase{{100, 200, 60, 40}, 80, 30, {10, 230, 60, 40}},
        // Dragged above the top: back to y 0.
        SnapCase{{200, 10, 60, 40}, 0, -50, {250, 0, 60, 40}},
        // Below the bottom: kept inside 480 − 40.
        SnapCase{{200, 420, 60, 40}, 0, 50, {250, 440, 60, 40}}));

TEST_F(SimButtonDragTest, CancelledDragUndoesItsLookAndDecidesNothing) {
  button->setAdsorbEnable(true);
  auto& app = ui::Application::shared();
  app.sendTouch(1, ui::TouchPhase::Began, {160, 220});
  app.sendTouch(1, ui::TouchPhase::Moved, {160, 250});
  app.sendTouch(1, ui::TouchPhase::Cancelled, {160, 250});
  EXPECT_EQ(events, (std::vector<std::string>{"down"}));
  EXPECT_EQ(button->alpha(), 1);
  EXPECT_FALSE(button->isHighlighted());
  // The frame stays where the move left it, 200 + 30 = 230, with x held by adsorbEnable and no
  // glide to an edge.
  EXPECT_EQ(button->frame(), (gfx::Rect{130, 230, 60, 40}));
  // The next touch is a fresh tap, not the rest of the old drag.
  ui::TouchDriver::tap(*button);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "down", "up"}));
}

TEST(SimButtonTest, WithoutDraggingTheControlTracksAsUsual) {
  auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
  window->makeKeyAndVisible();
  auto button = std::make_shared<SimButton>(gfx::Rect{100, 100, 60, 40});
  window->addSubview(button);
  int taps = 0;
  button->addTarget([&](ui::Control&, const ui::Event*) { ++taps; }, ui::ControlEventTouchUpInside);
  // With dragging off the base control's tracking decides: the button stays put and one
  // touch-up-inside is counted.
  ui::TouchDriver::drag({130, 120}, {180, 120}, 2, 0.1s);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(button->frame(), (gfx::Rect{100, 100, 60, 40}));
}

}  // namespace
