/*
 * Checks the summary header's geometry on two screen widths, its two text formats and its button
 * wiring. Each test picks a screen class through reportHeaderOn before building, because the
 * header reads the main screen's width while laying out. Each test also switches to the manual
 * clock first.
 */
#include "features/study/QLClassReportHeaderView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/AnalyticsClient.h"
#include "core/util/View+SimCategory.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "gfx/Font.h"
#include "kit/QLLine.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

const gfx::Color kReportHeaderTestGrey = gfx::Color::rgb(51, 51, 51);

// Builds the header at the screen's full width and zero height; only changeHeader sets its height.
std::shared_ptr<QLClassReportHeaderView> reportHeaderOn(ui::ScreenClass screen) {
  ui::Screen::setMain(screen);
  return QLClassReportHeaderView::initWithFrame({0, 0, ui::Screen::main().bounds().width(), 0});
}

TEST(QLClassReportHeaderViewTest, HeightsFollowTheModeAndTheScreensWidth) {
  fnd::useManualClock();
  struct Case {
    ui::ScreenClass screen;
    gfx::Rect totalsBlock;
    double totalsHeight;
  };
  // At 320 wide the 160-point block scales to 137, and the 15-point gap brings the height to 152.
  // At 375 wide the block stays 160, giving 175.
  for (const Case& c : {Case{ui::ScreenClass::iPhone5, {0, 0, 320, 137}, 152},
                        Case{ui::ScreenClass::iPhone6, {0, 0, 375, 160}, 175}}) {
    auto header = reportHeaderOn(c.screen);
    header->changeHeader(true);
    EXPECT_EQ(header->summaryTitleView()->frame(), c.totalsBlock);
    EXPECT_EQ(height(*header), c.totalsHeight);
    EXPECT_FALSE(header->summaryTitleView()->isHidden());
    EXPECT_TRUE(header->summaryLab()->isHidden());
    EXPECT_TRUE(header->arrowLine()->isHidden());
    EXPECT_TRUE(header->arrowImageView()->isHidden());
    header->changeHeader(false);
    // Letter mode is the 0.5 hairline plus the 60-point label on either screen.
    EXPECT_EQ(height(*header), 60.5);
    EXPECT_TRUE(header->summaryTitleView()->isHidden());
    EXPECT_FALSE(header->summaryLab()->isHidden());
    EXPECT_FALSE(header->arrowImageView()->isHidden());
  }
}

TEST(QLClassReportHeaderViewTest, TotalsLayOutInTwoColumnsOverTheButton) {
  fnd::useManualClock();
  auto header = reportHeaderOn(ui::ScreenClass::iPhone6);
  // Columns of 96 points from y 20: a 28-point value over a 17-point caption, 3 above middle.
  EXPECT_EQ(header->leftDetailLabel()->superview()->frame(), (gfx::Rect{0, 20, 187.5, 96}));
  EXPECT_EQ(header->rightDetailLabel()->superview()->frame(), (gfx::Rect{187.5, 20, 187.5, 96}));
  // The value's top works out as (96 − 28 − 17) / 2 − 3 = 22.5.
  EXPECT_EQ(header->leftDetailLabel()->frame(), (gfx::Rect{0, 22.5, 187.5, 28}));
  // The button fills the last 44 points of the 160 block, so y is 116, and it is inset 15 on each
  // side: 375 − 30 = 345 wide.
  EXPECT_EQ(header->knowledgePointButton()->frame(), (gfx::Rect{15, 116, 345, 44}));
  // The letter label starts at the hairline's bottom, 0.5.
  EXPECT_EQ(header->summaryLab()->frame(), (gfx::Rect{0, 0.5, 375, 60}));
  EXPECT_EQ(bottom(*header->arrowImageView()), 1.5);
  EXPECT_EQ(centerX(*header->arrowImageView()), 187.5);
}

TEST(QLClassReportHeaderViewTest, TotalsTextsPutAPercentAfterTheRateAndZeroForWhatIsMissing) {
  fnd::useManualClock();
  auto header = reportHeaderOn(ui::ScreenClass::iPhone6);
  struct Case {
    std::string rate, count, rateText, countText;
  };
  // The third case sends nothing: both texts fall back to "0", and the rate still gets its percent
  // sign.
  for (const Case& c : {Case{"87", "1260", "87%", "1260"}, Case{"87.5", "0", "87.5%", "0"}, Case{"", "", "0%", "0"}}) {
    header->updateSummaryTitleWithRightRate(c.rate, c.count);
    const auto& left = header->leftDetailLabel()->attributedText();
    const auto& right = header->rightDetailLabel()->attributedText();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->string(), c.rateText);
    EXPECT_EQ(right->string(), c.countText);
    // There is one run only, because the whole text sits in a single boldFont tag.
    ASSERT_EQ(left->runs().size(), 1u);
    EXPECT_EQ(left->runs()[0].attributes.font, gfx::Font::boldSystemFont(21));
    // The colour is read from displayedText because the style sets none, so the grey comes from
    // the label itself.
    EXPECT_EQ(header->leftDetailLabel()->displayedText().runs()[0].attributes.color, kReportHeaderTestGrey);
  }
}

TEST(QLClassReportHeaderViewTest, LetterTextIsTheBandInSmallGreyOverTheCountInBold) {
  fnd::useManualClock();
  auto header = reportHeaderOn(ui::ScreenClass::iPhone6);
  header->updateSummaryLabDataWithRightRate("90%~99%", 4);
  const auto& text = header->summaryLab()->attributedText();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->string(), "正确率90%~99%的\n4个知识点");
  ASSERT_EQ(text->runs().size(), 2u);
  // The first run covers 正确率 (3) + 90%~99% (7) + 的 (1) = 11 characters, and the newline starts the
  // bold run.
  EXPECT_EQ(text->runs()[0].range, (gfx::TextRange{0, 11}));
  EXPECT_EQ(text->runs()[0].attributes.font, gfx::Font::systemFont(13));
  EXPECT_EQ(text->runs()[0].attributes.color, kReportHeaderTestGrey);
  EXPECT_EQ(text->runs()[1].attributes.font, gfx::Font::boldSystemFont(18));
  // The blueColor style holds the same grey as grayColor, so both runs compare against one colour.
  EXPECT_EQ(text->runs()[1].attributes.color, kReportHeaderTestGrey);

  // A letter without a band ("N") shows the count alone.
  header->updateSummaryLabDataWithRightRate("", 2);
  // No newline is left at the front, and a single bold run remains.
  EXPECT_EQ(header->summaryLab()->attributedText()->string(), "2个知识点");
  EXPECT_EQ(header->summaryLab()->attributedText()->runs().size(), 1u);
}

TEST(QLClassReportHeaderViewTest, TheButtonCountsItsEventAndAsksForAllPoints) {
  // The counted event is kept in the home's analytics log.
  const qltest::TemporaryHome home;
  fnd::useManualClock();
  auto header = reportHeaderOn(ui::ScreenClass::iPhone6);
  int asked = 0;
  header->setClickKnowledgePointBlock([&asked] { ++asked; });
  EXPECT_EQ(header->knowledgePointButton()->titleForState(ui::ControlStateNormal), "查看所有知识点");
  // Fires the target installed at build time, which calls clickButton through the weak pointer.
  header->knowledgePointButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(asked, 1);
  // The last analytics record must carry the id the test expects for the button's event.
  EXPECT_EQ(analytics::AnalyticsClient::shared().records().back().id, "analysis_all_knowledge");
}

}  // namespace
