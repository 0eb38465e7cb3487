/*
 * Exercises the two segment strips on a manual clock in a key window. SimBottomLineSegmentView has
 * fixed-width items and a sliding bottom line. SimScrollSegmentView puts titles in a scrolling
 * strip that centres its selection and reports choices through a block. Tests add strips to the
 * window before reading frames, and advance the clock so animations finish.
 */
#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "kit/SimBottomLineSegmentView.h"
#include "kit/SimLineView.h"
#include "kit/SimScrollSegmentView.h"
#include "ui/Button.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

class SegmentHeadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    window->makeKeyAndVisible();
  }
  // Ten one-character titles and a red underline; each chosen index is appended to stripChoices.
  std::shared_ptr<SimScrollSegmentView> scrollStrip(double initIndex) {
    auto strip = std::make_shared<SimScrollSegmentView>(gfx::Rect{0, 20, 320, 40});
    strip->setSegmentTitles({"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"});
    strip->setInitIndex(initIndex);
    strip->setBelowStrokeColor(gfx::Color::red());
    strip->setDidSelectIndexBlock([this](long i) { stripChoices.push_back(i); });
    window->addSubview(strip);
    return strip;
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::vector<long> stripChoices;
};

TEST_F(SegmentHeadersTest, BottomLineStripSelects) {
  auto strip = SimBottomLineSegmentView::initWithItems({"全部", "作业", "通知", "成绩"});
  strip->setFrame({0, 100, 320, 45});
  std::vector<long> setUp;
  strip->setSetupItemAtIndexBlock([&](long i) { setUp.push_back(i); });
  int changes = 0;
  strip->addTarget([&](ui::Control&, const ui::Event*) { ++changes; }, ui::ControlEventValueChanged);
  window->addSubview(strip);
  // The setup block runs once per item, in order, when the strip joins the window.
  EXPECT_EQ(setUp, (std::vector<long>{0, 1, 2, 3}));
  // Item tags start at 10, so tag 12 is the third item; 320 / 4 gives each item 80 points, placing
  // it at 160.
  auto third = std::dynamic_pointer_cast<ui::Button>(strip->viewWithTag(12));
  ASSERT_TRUE(third);
  EXPECT_EQ(third->frame(), (gfx::Rect{160, 0, 80, 45}));
  // The line is 2 high on the strip's bottom edge, and the last subview is a 0.5-high separator at
  // 45 − 0.5.
  EXPECT_EQ(strip->bottomLine()->frame(), (gfx::Rect{0, 43, 80, 2}));
  EXPECT_EQ(strip->subviews().back()->frame(), (gfx::Rect{0, 44.5, 320, 0.5}));

  ui::TouchDriver::tap(*third);
  EXPECT_EQ(strip->selectedSegmentIndex(), 2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(third->titleColorForState(ui::ControlStateNormal), gfx::Color::rgb(100, 220, 220));
  EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(strip->viewWithTag(10))->titleColorForState(ui::ControlStateNormal),
            gfx::Color::rgb(94, 97, 102));
  // The line's model frame jumps to the tapped item at once while its presentation layer is still
  // moving; it arrives within 100 ms.
  EXPECT_EQ(strip->bottomLine()->frame().x(), 160);
  EXPECT_LT(strip->bottomLine()->layer()->presentationLayer()->frame().x(), 160);
  clock.advance(100ms);
  EXPECT_EQ(strip->bottomLine()->layer()->presentationLayer()->frame().x(), 160);

  ui::TouchDriver::tap(*third);
  strip->setSelectedSegmentIndex(2);
  EXPECT_EQ(changes, 1) << "the same index again sends nothing";
}

TEST_F(SegmentHeadersTest, BottomLineStripLaysOutAtItsFirstWindowOnly) {
  auto strip = SimBottomLineSegmentView::initWithItems({"甲", "乙"});
  strip->setFrame({0, 0, 320, 45});
  window->addSubview(strip);
  strip->removeFromSuperview();
  strip->setItems({"甲", "乙", "丙", "丁"});
  window->addSubview(strip);
  // Re-adding with four items lays nothing out: tag 12 is absent until layoutItems runs, which
  // puts the fourth item at 3 × 80.
  EXPECT_FALSE(strip->viewWithTag(12));
  strip->layoutItems();
  EXPECT_EQ(strip->viewWithTag(13)->frame(), (gfx::Rect{240, 0, 80, 45}));
}

TEST_F(SegmentHeadersTest, ScrollStripCentresTheSelection) {
  auto strip = scrollStrip(0);
  // Ten buttons of 100 points each.
  EXPECT_EQ(strip->contentSize(), (gfx::Size{1000, 40}));
  struct Case {
    long index;
    double offset;
  } cases[] = {{5, 390}, {9, 680}, {0, 0}};
  for (const auto& c : cases) {
    strip->updateCurrentIndex(c.index, true);
    // The offset is read after 300 ms of the manual clock, once the animated scroll has settled.
    clock.advance(300ms);
    EXPECT_EQ(strip->contentOffset().x, c.offset) << c.index;
    EXPECT_EQ(strip->belowStrokeView()->frame().x(), c.index * 100.0) << c.index;
    EXPECT_TRUE(strip->btnAtIndex(c.index)->isSelected()) << c.index;
  }
  EXPECT_FALSE(strip->btnAtIndex(9)->isSelected());
  EXPECT_EQ(stripChoices, (std::vector<long>{5, 9, 0}));
}

TEST_F(SegmentHeadersTest, ScrollStripFirstReloadFollowsInitIndexSilently) {
  struct Case {
    double initIndex;
    long selected;
  } cases[] = {{3.7, 3}, {12, 0}};
  for (const auto& c : cases) {
    auto strip = scrollStrip(c.initIndex);
    EXPECT_EQ(strip->currentIndex(), c.selected) << c.initIndex;
    EXPECT_TRUE(strip->btnAtIndex(c.selected)->isSelected()) << c.initIndex;
  }
  // The first reload selects without calling the choice block.
  EXPECT_TRUE(stripChoices.empty());
}

TEST_F(SegmentHeadersTest, ScrollStripTapAndSecondReload) {
  auto strip = std::make_shared<SimScrollSegmentView>(gfx::Rect{0, 20, 320, 40});
  // Before titles are set, no index is current.
  EXPECT_EQ(strip->currentIndex(), SimScrollSegmentView::kNotFound);
  strip->setSegmentTitles({"语文", "数学", "英语", "科学"});
  strip->setDidSelectIndexBlock([this](long i) { stripChoices.push_back(i); });
  window->addSubview(strip);
  EXPECT_FALSE(strip->belowStrokeView()) << "no colour, no underline";

  ui::TouchDriver::tap(*strip->btnAtIndex(2));
  clock.advance(300ms);
  EXPECT_EQ(stripChoices, (std::vector<long>{2}));
  EXPECT_EQ(strip->contentOffset().x, 80);

  // A reload that lands on the current index marks the new button and keeps the strip.
  strip->setInitIndex(2);
  strip->reloadData();
  EXPECT_TRUE(strip->btnAtIndex(2)->isSelected());
  EXPECT_EQ(strip->contentOffset().x, 80);
  // The reload sends no new choice.
  EXPECT_EQ(stripChoices, (std::vector<long>{2}));
}

}  // namespace
