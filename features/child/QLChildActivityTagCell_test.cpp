/*
 * Tests the activity cell on a manual clock, on a chosen screen class, with the bundle's resources
 * pointed at a temporary folder that holds a grey placeholder picture. Each test gets a cell the
 * width of the screen from useScreen and feeds it records through show, which sets the model and
 * forces a layout. The tests check the part frames, the texts, the score badge and the arrival of
 * a downloaded picture. TearDown waits up to ten seconds for running downloads, so no download
 * outlives the test.
 */
#include "features/child/QLChildActivityTagCell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "features/child/QLBehaviourModel.h"
#include "features/child/QLStudyRecordModel.h"
#include "features/child/QLTagItemView.h"
#include "fnd-testing/TemporaryFolder.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Bundle.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "webimage/ImageCache.h"
#include "webimage/ImageDownloader.h"
#include "webimage/ImageView+WebImage.h"

namespace {

// 2026-01-01 08:00 in Shanghai, the manual clock's start.
constexpr std::int64_t kTagCellNow = 1767225600;
// Rows whose picture plays no part have none, so no download outlives the test.
constexpr const char* kTagCellNoPicture = "";

// A row of s(68) on the chosen screen; the bundle's placeholder is a flat grey picture of
// this test's own, so the row can be seen to show it.
class QLChildActivityTagCellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed clock keeps the relative times in the detail text stable; two minutes ago and three
    // hours ago render as the texts the cases expect.
    fnd::useManualClock(static_cast<double>(kTagCellNow));
    // SetUp starts on iPhone 6 with a row of 68; a case that wants another screen calls useScreen
    // again, which replaces the cell.
    useScreen(ui::ScreenClass::iPhone6, 68);
    std::filesystem::create_directories(resources_ / "images");
    // A 100-pixel square at scale 2 gives the 50-point grey placeholder that the picture test
    // expects.
    std::ofstream(resources_ / "images" / "childActivity_recordPlaceholder@2x.png", std::ios::binary)
        << gfx::Image::filled(100, 100, 2, gfx::Color::rgb(200, 200, 200))->encodePNG();
    fnd::Bundle::main().setResourcesDir(resources_.path().string());
  }

  void TearDown() override {
    // The result is ignored, so a download still running after ten seconds does not fail the test.
    fnd::RunLoop::main().runUntil(
        [] { return webimage::ImageDownloader::shared().runningDownloads() == 0; },
        fnd::Seconds(10));
  }

  void useScreen(ui::ScreenClass screen, double rowHeight) {
    ui::Screen::setMain(screen);
    // Each call makes a fresh cell, so cases that switch screens share no views or layout.
    cell_ = QLChildActivityTagCell::make("activityCellIdenti");
    cell_->setFrame({0, 0, ui::Screen::main().bounds().size.width, rowHeight});
  }

  void show(std::shared_ptr<QLBaseModel> model) {
    cell_->setDataModel(std::move(model));
    // setDataModel only marks the row for layout, so the frames are computed here before the
    // checks read them.
    cell_->layoutIfNeeded();
  }

  // The two builders return fixed records whose only varying parts are the score, the class flag
  // and the rate, so each case changes just the value it tests.
  static std::shared_ptr<QLBehaviourModel> behaviour(std::int64_t score, bool wholeClass) {
    auto model = std::make_shared<QLBehaviourModel>();
    model->setBehaviourID("11");
    model->setTagName("积极发言");
    model->setTagIcon(kTagCellNoPicture);
    model->setTagScore(score);
    model->setAddTime(kTagCellNow - 120);
    model->setIsAllStudent(wholeClass);
    model->setTeacherName("王");
    return model;
  }

  static std::shared_ptr<QLStudyRecordModel> record(const std::string& rightRate) {
    auto model = std::make_shared<QLStudyRecordModel>();
    model->setRecordID("L1");
    model->setNote("口算练习");
    model->setRightRate(rightRate);
    model->setStudyName("进位加法");
    model->setImg(kTagCellNoPicture);
    model->setAddTime(kTagCellNow - 3 * 3600);
    return model;
  }

  // The centre is taken from the frame, in the parent's coordinates.
  static gfx::Point centerOf(const ui::View& view) {
    return {view.frame().origin.x + view.frame().size.width / 2,
            view.frame().origin.y + view.frame().size.height / 2};
  }

  qltest::TemporaryHome home_;
  qltest::TemporaryFolder resources_;
  std::shared_ptr<QLChildActivityTagCell> cell_;
};


TEST_F(QLChildActivityTagCellTest, PartsSitWhereTheRowOfS68PutsThem) {
  struct Case {
    const char* name;
    ui::ScreenClass screen;
    double rowHeight;
    bool study;
    gfx::Rect tag, info, title, detail, num, line;
  };
  // The title "积极发言" and "口算练习" are four characters of 1 em, lines holding Chinese
  // 1.4 em high; a digit is 0.555 em, "%" 0.921 em.
  const Case cases[] = {
      {"behaviour on iPhone 6", ui::ScreenClass::iPhone6, 68, false,
       {15, 9, 50, 50}, {80, 11.4, 290, 45.2}, {0, 0, 290, 21}, {0, 27, 290, 18.2},
       {375, 34, 0, 0}, {10, 67, 375, 0.5}},
      {"study record on iPhone 6", ui::ScreenClass::iPhone6, 68, true,
       {15, 9, 50, 50}, {80, 11.4, 217.5674, 45.2}, {0, 0, 217.5674, 21}, {0, 27, 217.5674, 18.2},
       {302.5674, 24.2, 56.4326, 19.6}, {10, 67, 375, 0.5}},
      {"behaviour on iPhone 5", ui::ScreenClass::iPhone5, 59, false,
       {13, 8, 43, 43}, {69, 9, 246, 41}, {0, 0, 246, 18.2}, {0, 24.2, 246, 16.8},
       {320, 29.5, 0, 0}, {9, 58, 320, 0.5}},
  };
  // useScreen rebuilds the cell for each case, so the iPhone 5 case sees none of the iPhone 6
  // layout.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    useScreen(c.screen, c.rowHeight);
    if (c.study) {
      show(record("87.4"));
    } else {
      show(behaviour(-12, false));
    }
    auto expectFrame = [](const ui::View& view, const gfx::Rect& expected, const char* part) {
      SCOPED_TRACE(part);
      EXPECT_NEAR(view.frame().origin.x, expected.origin.x, 1e-3);
      EXPECT_NEAR(view.frame().origin.y, expected.origin.y, 1e-3);
      EXPECT_NEAR(view.frame().size.width, expected.size.width, 1e-3);
      EXPECT_NEAR(view.frame().size.height, expected.size.height, 1e-3);
    };
    expectFrame(*cell_->tagView(), c.tag, "tag");
    // The picture fills the tag view at the tag view's own origin.
    expectFrame(*cell_->tagView()->imgView(), {0, 0, c.tag.size.width, c.tag.size.height}, "picture");
    expectFrame(*cell_->infoView(), c.info, "info");
    expectFrame(*cell_->titLabel(), c.title, "title");
    expectFrame(*cell_->detailLabel(), c.detail, "detail");
    expectFrame(*cell_->numLabel(), c.num, "value");
    expectFrame(*cell_->bottomLine(), c.line, "hairline");
    // Clipping stays on whichever screen the row is laid out for.
    EXPECT_TRUE(cell_->clipsToBounds());
  }
}

// The badge is centred on the picture's corner (50, 2). A 16-wide badge therefore starts at 42, a
// 25-wide one at 50 − 12.5 = 37.5, and each one tops at 2 − 8 = −6. In these cases positive scores
// are green, and zero and negative scores are red.
TEST_F(QLChildActivityTagCellTest, BadgeWidthAndColourFollowTheScore) {
  const gfx::Color green = gfx::Color::rgb(20, 207, 160);
  const gfx::Color red = gfx::Color::rgb(255, 102, 102);
  struct Case {
    std::int64_t score;
    const char* text;
    gfx::Rect badge;  // in the picture, centred on its top-right corner (50, 2)
    gfx::Color colour;
  };
  // "-12" is 14.57 wide in 10 pt, "10" 11.10: each plus s(10), rounded up.
  const Case cases[] = {
      {3, "3", {42, -6, 16, 16}, green},
      {0, "0", {42, -6, 16, 16}, red},
      {-12, "-12", {37.5, -6, 25, 16}, red},
      {10, "10", {39, -6, 22, 16}, green},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    show(behaviour(c.score, false));
    const auto& badge = *cell_->tagView()->badgeImgView();
    EXPECT_EQ(badge.frame(), c.badge);
    EXPECT_EQ(cell_->tagView()->numLabel()->text(), c.text);
    EXPECT_EQ(cell_->tagView()->numLabel()->textColor(), gfx::Color::whiteColor());
    // The number sits in the badge's middle, half a point up.
    EXPECT_NEAR(centerOf(*cell_->tagView()->numLabel()).x, c.badge.size.width / 2, 1e-6);
    EXPECT_NEAR(centerOf(*cell_->tagView()->numLabel()).y, 7.5, 1e-6);
    ASSERT_TRUE(badge.image());
    EXPECT_EQ(badge.image()->pixelColor(16, 16), c.colour);
    // The badge is the tag view's last subview, so it draws above the picture.
    EXPECT_EQ(cell_->tagView()->subviews().back().get(), &badge);  // above the picture
  }
  // The no-badge score shrinks both the badge and its number to zero size, rather than leaving the
  // last badge shown.
  show(behaviour(QLTagItemView::kNoBadge, false));
  EXPECT_EQ(cell_->tagView()->badgeImgView()->frame().size, (gfx::Size{0, 0}));
  EXPECT_EQ(cell_->tagView()->numLabel()->frame().size, (gfx::Size{0, 0}));
}

TEST_F(QLChildActivityTagCellTest, TextsOfARecord) {
  struct Case {
    const char* name;
    std::shared_ptr<QLBaseModel> model;
    const char* title;
    const char* detail;
    const char* value;
  };
  // Each case holds one record; the rate cases show that rounding goes half to even and that
  // unreadable or empty rates print 0.
  const Case cases[] = {
      {"behaviour", behaviour(3, false), "积极发言", "刚刚  由王老师", ""},
      {"behaviour of the whole class", behaviour(3, true), "积极发言", "刚刚  全班表现  由王老师", ""},
      {"study record", record("87.4"), "口算练习", "进位加法    3小时前", "87%正确"},
      {"rate rounds half to even", record("86.5"), "口算练习", "进位加法    3小时前", "86%正确"},
      {"half to even, upward", record("87.5"), "口算练习", "进位加法    3小时前", "88%正确"},
      {"rate that is no number", record("abc"), "口算练习", "进位加法    3小时前", "0%正确"},
      {"no rate", record(""), "口算练习", "进位加法    3小时前", "0%正确"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.model);
    // The cell keeps the very model it was given, not a copy of another record.
    EXPECT_EQ(cell_->dataModel(), c.model);
    EXPECT_EQ(cell_->titLabel()->text(), c.title);
    EXPECT_EQ(cell_->detailLabel()->text(), c.detail);
    EXPECT_EQ(cell_->numLabel()->text(), c.value);
  }
}

// Walks one cell through the kinds of record: the badge, the badge number and the rate must each
// clear when the next record has none. The info view then widens back to 290.
TEST_F(QLChildActivityTagCellTest, AReusedRowLosesWhatTheLastRecordShowed) {
  show(behaviour(-12, true));
  ASSERT_EQ(cell_->tagView()->badgeImgView()->frame().size, (gfx::Size{25, 16}));
  show(record("87.4"));
  EXPECT_EQ(cell_->tagView()->badgeImgView()->frame().size, (gfx::Size{0, 0}));
  EXPECT_EQ(cell_->tagView()->numLabel()->text(), "");
  EXPECT_EQ(cell_->detailLabel()->text(), "进位加法    3小时前");
  show(behaviour(3, false));
  EXPECT_EQ(cell_->numLabel()->text(), "");
  EXPECT_EQ(cell_->numLabel()->frame().size, (gfx::Size{0, 0}));
  EXPECT_EQ(cell_->infoView()->frame().size.width, 290);
}

TEST_F(QLChildActivityTagCellTest, ThePlaceholderShowsUntilThePictureArrives) {
  // The picture is on disk only: it arrives on a later turn of the main loop.
  const std::string url = "http://demo.invalid/record.png";
  // The picture is written to the cache and the disk write awaited, then memory is cleared, so the
  // cell has to load it from disk asynchronously.
  auto& downloader = webimage::ImageDownloader::shared();
  downloader.saveImageToCache(gfx::Image::filled(20, 20, 2, gfx::Color::rgb(20, 207, 160)), url);
  downloader.imageCache().waitForDiskWrites();
  downloader.imageCache().clearMemory();

  auto model = record("87.4");
  model->setImg(url);
  show(model);
  const auto& picture = cell_->tagView()->imgView();
  EXPECT_EQ(webimage::imageURL(*picture), url);
  ASSERT_TRUE(picture->image());
  // Until then the 50-point grey placeholder fills the picture.
  EXPECT_EQ(picture->image()->size(), (gfx::Size{50, 50}));
  EXPECT_EQ(picture->image()->pixelColor(50, 50), gfx::Color::rgb(200, 200, 200));

  // Waits up to ten seconds for the image's size to change away from the placeholder's.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil(
      [&] { return picture->image() && picture->image()->size() != gfx::Size{50, 50}; },
      fnd::Seconds(10)));
  // Pictures come back from the cache at scale 1, pixels as points.
  EXPECT_EQ(picture->image()->size(), (gfx::Size{20, 20}));
  EXPECT_EQ(picture->image()->pixelColor(5, 5), gfx::Color::rgb(20, 207, 160));
}

}  // namespace
