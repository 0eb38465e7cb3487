/*
 * Checks VideoButtonView through its accessors: the icon and caption each type shows, the sizes of
 * its pieces on a phone and on a pad, the download percentage that reaches the caption through the
 * main run loop, the press report and hiding in the play state, and which view a touch lands on.
 * videoButtonCaption flattens the caption label's attributed text into runs of text, colour and
 * point size, so each expectation compares whole captions with their styling.
 */
#include "features/video/VideoButtonView.h"

#include <gtest/gtest.h>

#include "core/util/SimImageCache.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "gfx/AttributedString.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

// One styled run of a caption. The defaulted == compares text, colour and size together, so a
// change of colour or size fails a test just as a change of text does.
struct VideoButtonCaptionPart {
  std::string text;
  gfx::Color color;
  double pointSize;
  bool operator==(const VideoButtonCaptionPart&) const = default;
};
using VideoButtonCaption = std::vector<VideoButtonCaptionPart>;

// A label with no attributed text yields no parts, the same as an empty caption. Each run's range
// is turned into byte offsets before cutting, since the captions hold multi-byte characters.
VideoButtonCaption videoButtonCaption(const ui::Label& label) {
  VideoButtonCaption parts;
  const auto& text = label.attributedText();
  if (!text) return parts;
  for (const auto& run : text->runs()) {
    std::size_t from = text->byteOffset(run.range.location);
    std::size_t to = text->byteOffset(run.range.end());
    parts.push_back({text->string().substr(from, to - from), run.attributes.colorOrDefault(),
                     run.attributes.fontOrDefault().pointSize()});
  }
  return parts;
}

const gfx::Color kVideoButtonWhite = gfx::Color::whiteColor();
const gfx::Color kVideoButtonBlue = gfx::Color::rgb(68, 205, 252);

class VideoButtonViewTest : public ::testing::Test {
 protected:
  // Each test gets the manual clock from useManualClock() before its body runs.
  fnd::ManualClock& clock_ = fnd::useManualClock();
};

TEST_F(VideoButtonViewTest, TypesPickIconAndCaption) {
  struct Case {
    unsigned type;
    const char* icon;
    const char* caption;
  };
  // Type 4 stands for any type outside 0 … 3: it leaves no icon and an empty caption. Type 1 shows
  // no percentage until a progress arrives.
  const Case cases[] = {
      {0, "challenge_download", "闯关前请先观看通关视频"}, {1, "challenge_download", "下载中"},
      {2, "challenge_download", "继续下载视频"},           {3, "challenge_play", "点击播放"},
      {4, nullptr, ""},
  };
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto view = VideoButtonView::make({0, 0, 75, 75});
  for (const auto& c : cases) {
    view->setButtonType(c.type);
    EXPECT_EQ(view->buttonType(), c.type);
    auto icon = view->backImgV()->image();
    if (c.icon) {
      ASSERT_TRUE(icon) << c.type;
      EXPECT_EQ(icon->size(), SimImageCache::imageNamed(c.icon, false)->size());
    } else {
      EXPECT_FALSE(icon);
    }
    VideoButtonCaption expected;
    // An empty caption is expected as no runs at all, not as one empty run.
    if (*c.caption) expected.push_back({c.caption, kVideoButtonWhite, 14});
    EXPECT_EQ(videoButtonCaption(*view->titLabel()), expected) << c.type;
  }
}

TEST_F(VideoButtonViewTest, PiecesOnAPhoneAndOnAPad) {
  struct Case {
    ui::ScreenClass screen;
    double side;
    gfx::Rect icon;
    double captionTop, captionHeight, fontSize;
    const char* downloadIcon;
  };
  // Every pad number is 1.5 times the phone one: side 75 → 112.5, icon 70 → 105, caption top 77.5
  // → 116.25, so the caption sits below the view's own square. The icon's x of 2.5 is (75 − 70) /
  // 2, which centres it.
  const Case cases[] = {
      {ui::ScreenClass::iPhone6, 75, {2.5, 0, 70, 70}, 77.5, 23, 14, "challenge_download"},
      {ui::ScreenClass::iPad, 112.5, {3.75, 0, 105, 105}, 116.25, 34.5, 21, "challenge_downloadPad"},
  };
  for (const auto& c : cases) {
    ui::Screen::setMain(c.screen);
    auto view = VideoButtonView::make({0, 0, c.side, c.side});
    EXPECT_EQ(view->backImgV()->frame(), c.icon);
    EXPECT_EQ(view->button()->frame(), c.icon);
    EXPECT_EQ(view->titLabel()->frame().y(), c.captionTop);
    EXPECT_EQ(view->titLabel()->frame().height(), c.captionHeight);
    EXPECT_EQ(view->titLabel()->font().pointSize(), c.fontSize);
    EXPECT_DOUBLE_EQ(view->titLabel()->center().x, c.side / 2);
    view->setButtonType(0);
    EXPECT_EQ(view->backImgV()->image()->size(), SimImageCache::imageNamed(c.downloadIcon, false)->size());
  }
}

TEST_F(VideoButtonViewTest, ProgressShowsCutPercentInBlueWhileDownloading) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto view = VideoButtonView::make({0, 0, 75, 75});
  view->setButtonType(1);
  // 0.456 shows 45% because the percentage is cut, not rounded. 0.29 shows 28% because 0.29 × 100
  // in doubles is just under 29. 1.5 is held to 1 and shows 100%.
  const std::pair<double, const char*> cases[] = {{0.456, "45%"}, {0.29, "28%"}, {1.5, "100%"}};
  for (const auto& [progress, percent] : cases) {
    VideoButtonCaption before = videoButtonCaption(*view->titLabel());
    view->setProgress(progress);
    // setProgress only queues the caption change, which appears once the main run loop runs.
    EXPECT_EQ(videoButtonCaption(*view->titLabel()), before) << "the caption changes on the main queue";
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(videoButtonCaption(*view->titLabel()),
              (VideoButtonCaption{{"下载中", kVideoButtonWhite, 14}, {percent, kVideoButtonBlue, 14}}))
        << progress;
  }
  EXPECT_EQ(view->progress(), 1);

  // In the paused state the caption carries no percentage, even after a new progress.
  view->setButtonType(2);
  view->setProgress(0.5);
  EXPECT_EQ(videoButtonCaption(*view->titLabel()), (VideoButtonCaption{{"继续下载视频", kVideoButtonWhite, 14}}));
}

// Passes if running the queued caption update after the view is released leaves the freed view
// untouched.
TEST_F(VideoButtonViewTest, ALateCaptionForAGoneViewDoesNothing) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto view = VideoButtonView::make({0, 0, 75, 75});
  view->setButtonType(1);
  view->setProgress(0.5);
  view.reset();
  fnd::RunLoop::main().runUntilIdle();
}

// The click block gets the type current at each press, first 3 and then 0 after the switch, and
// the view stays hidden throughout.
TEST_F(VideoButtonViewTest, APressInThePlayStateHidesTheViewAndReportsThree) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto view = VideoButtonView::make({0, 0, 75, 75});
  std::vector<unsigned> reported;
  view->setClickBlock([&](unsigned type) { reported.push_back(type); });
  view->setButtonType(3);
  view->button()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_TRUE(view->isHidden());
  view->setButtonType(0);
  view->button()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_TRUE(view->isHidden());
  EXPECT_EQ(reported, (std::vector<unsigned>{3, 0}));
}

// The button spans x 2.5 … 72.5 and y 0 … 70, so (72, 72) lies below it but inside the 75-point
// view. Outside the play state that point still returns the button, while (80, 72) is outside the
// view and finds nothing. In the play state the same point returns the view itself, and only
// points on the button reach it.
TEST_F(VideoButtonViewTest, OutsideThePlayStateTheWholeViewPressesTheButton) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto view = VideoButtonView::make({0, 0, 75, 75});
  view->setButtonType(0);
  EXPECT_EQ(view->hitTest({72, 72}, nullptr), view->button());
  EXPECT_EQ(view->hitTest({80, 72}, nullptr), nullptr);
  view->setButtonType(3);
  EXPECT_EQ(view->hitTest({72, 72}, nullptr), view);
  EXPECT_EQ(view->hitTest({30, 30}, nullptr), view->button());
}

}  // namespace
