/*
 * Tests the activity header and its percent view on simulated screens under a manual clock. The
 * fixture rebuilds the header for each screen class and count type. show() feeds in a payload and
 * lays out both the header and its percent view, because the ring is only replaced by the percent
 * view's own layout. rings() and shownProgress() read the layer tree and the ring's presentation
 * layer, so tests can step the clock and tell the animated value apart from the model value. The
 * cases cover percentage text, titles, ring animation and drawing, cell frames, dots and
 * separators, label placement and count markup.
 */
#include "features/child/QLActivityTableHeaderView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/child/QLActivityCountView.h"
#include "features/child/QLActivityPercentView.h"
#include "features/child/QLCircleLayer.h"
#include "fnd/Clock.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayerAnimation.h"
#include "ui/Screen.h"
#include "core/util/View+SimCategory.h"

namespace {

using fnd::Json;

// A header of either kind on the chosen screen, as the children tab makes it: the screen's
// width and s(250) high.
class QLActivityTableHeaderViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before any header is made, so ring animations move only when a test calls
    // advance().
    clock_ = &fnd::useManualClock();
    makeHeader(ui::ScreenClass::iPhone6, QLActivityCountType::Behaviour);
  }

  void makeHeader(ui::ScreenClass screen, QLActivityCountType type) {
    ui::Screen::setMain(screen);
    const double w = ui::Screen::main().bounds().size.width;
    // These heights drive the strip and cell checks below, e.g. 250 − 10 = 240 for the strip's top
    // on the 375 screen.
    const double h = screen == ui::ScreenClass::iPhone5 ? 214 : screen == ui::ScreenClass::iPhone6Plus ? 276 : 250;
    header_ = QLActivityTableHeaderView::make({0, 0, w, h}, type);
  }

  void show(const Json& data) {
    header_->setDataDic(data);
    header_->layoutIfNeeded();
    // Laid out explicitly, so the ring is replaced and the percent labels are sized before any
    // check.
    header_->percentView()->layoutIfNeeded();
  }

  std::vector<std::shared_ptr<QLCircleLayer>> rings() const {
    std::vector<std::shared_ptr<QLCircleLayer>> found;
    // Collects every ring in the percent view's layer, to check that an earlier ring was removed.
    for (const auto& layer : header_->percentView()->layer()->sublayers()) {
      if (auto ring = std::dynamic_pointer_cast<QLCircleLayer>(layer)) found.push_back(ring);
    }
    return found;
  }

  // The progress the ring shows now.
  double shownProgress() const {
    // The presentation layer gives the animated value at the clock's current time, whereas
    // percentLayer()->progress() stays the model value.
    auto shown = header_->percentView()->percentLayer()->presentationLayer();
    return std::get<double>(*shown->valueForKeyPath("progress"));
  }

  fnd::ManualClock* clock_ = nullptr;
  std::shared_ptr<QLActivityTableHeaderView> header_;
};

TEST_F(QLActivityTableHeaderViewTest, PercentageIsRoundedAsPrintfRoundsIt) {
  struct Case {
    const char* name;
    Json data;
    const char* text;
  };
  // The fixture builds a behaviour header, so every case reads positiveRate and shows the
  // behaviour caption. Exact halves round to even (87.5 → 88, 86.5 → 86). Text values are read
  // through atof, and out-of-range values are shown as sent.
  const Case cases[] = {
      {"85", {{"positiveRate", 85}}, "85%"},
      {"66.6 rounds up", {{"positiveRate", 66.6}}, "67%"},
      {"87.5 to even, up", {{"positiveRate", 87.5}}, "88%"},
      {"86.5 to even, down", {{"positiveRate", 86.5}}, "86%"},
      {"missing", Json::object(), "0%"},
      {"null", {{"positiveRate", nullptr}}, "0%"},
      {"as text", {{"positiveRate", "92.4"}}, "92%"},
      {"100", {{"positiveRate", 100}}, "100%"},
      {"above 100, as sent", {{"positiveRate", 150}}, "150%"},
      {"below 0, as sent", {{"positiveRate", -5}}, "-5%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.data);
    EXPECT_EQ(header_->percentView()->percentLabel()->text(), c.text);
    EXPECT_EQ(header_->percentView()->infoLabel()->text(), "积极向上");
  }
}

TEST_F(QLActivityTableHeaderViewTest, TitleAndCaptionFollowTheList) {
  struct Case {
    QLActivityCountType type;
    Json data;
    const char* title;
    const char* caption;
    const char* percent;
  };
  const Case cases[] = {
      {QLActivityCountType::Behaviour, {{"studentName", "王小雨"}, {"positiveRate", 85}},
       "王小雨的学校表现", "积极向上", "85%"},
      {QLActivityCountType::StudyRecord, {{"studentName", "王小雨"}, {"rightRateAverage", 66.6}},
       "王小雨的学习记录", "平均正确率", "67%"},
      // A name the reply lacks is no name at all.
      {QLActivityCountType::StudyRecord, {{"positiveRate", 85}}, "的学习记录", "平均正确率", "0%"},
      {QLActivityCountType::Behaviour, {{"studentName", nullptr}}, "的学校表现", "积极向上", "0%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Each case gets a fresh header, because the count type is fixed when the header is built.
    makeHeader(ui::ScreenClass::iPhone6, c.type);
    show(c.data);
    EXPECT_EQ(header_->percentView()->titLabel()->text(), c.title);
    EXPECT_EQ(header_->percentView()->infoLabel()->text(), c.caption);
    EXPECT_EQ(header_->percentView()->percentLabel()->text(), c.percent);
    // The header keeps the payload exactly as it was given.
    EXPECT_EQ(header_->dataDic(), c.data);
  }
}

TEST_F(QLActivityTableHeaderViewTest, TheRingFillsInASecondAndKeepsWithinEmptyAndFull) {
  struct Case {
    double rate;
    double half, end;  // shown progress at 0.5 s and from 1 s on
  };
  // Ease-in-ease-out is halfway at half time. The end value is the rate as a float.
  const Case cases[] = {{85, 0.42500001192092896, 0.85000002384185791}, {-5, 0, 0}, {150, 0.5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    show({{"positiveRate", c.rate}});
    // Right after show(), the new animation starts from 0.
    EXPECT_DOUBLE_EQ(shownProgress(), 0);
    // Clears the ring's display flag, so the needsDisplay check below reflects the animation step
    // alone.
    header_->percentView()->percentLayer()->didDisplay();
    clock_->advance(fnd::Seconds(0.5));
    EXPECT_DOUBLE_EQ(shownProgress(), c.half);
    EXPECT_TRUE(header_->percentView()->percentLayer()->needsDisplay());  // each step redraws
    clock_->advance(fnd::Seconds(0.5));
    EXPECT_DOUBLE_EQ(shownProgress(), c.end);
    // Five more seconds change nothing, because the animation is held at its end value.
    clock_->advance(fnd::Seconds(5));
    EXPECT_DOUBLE_EQ(shownProgress(), c.end);
    EXPECT_EQ(header_->percentView()->percentLayer()->progress(), 0);  // the model stays
  }
}

TEST_F(QLActivityTableHeaderViewTest, TheRingIsDrawnFromTheTopClockwise) {
  struct Case {
    double progress;
    gfx::Point end;
  };
  // Radius 120 / 2 − 2.5 = 57.5 round (60, 60); 0.85 of a turn from the top ends at 216°.
  const Case cases[] = {
      {0.25, {117.5, 60}},
      {0.85, {13.48151, 26.20236}},
      {1, {60, 2.5}},
      {1.5, {60, 2.5}},
      {-0.05, {60, 2.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    auto ring = std::make_shared<QLCircleLayer>();
    // Drawn directly, outside any header, at 120 × 120 and scale 2, with the progress set on the
    // model.
    ring->setFrame({0, 0, 120, 120});
    ring->setProgress(c.progress);
    gfx::Context context({120, 120}, 2);
    ring->drawContent(context);
    // Two strokes: the grey track as a full circle, then the coloured arc.
    ASSERT_EQ(context.operations().size(), 2u);
    const auto& track = context.operations()[0];
    EXPECT_EQ(track.color, gfx::Color::rgb(242, 242, 242));
    EXPECT_EQ(track.stroke.width, 5);
    // The track's bounds are inset by half the 5-wide stroke, giving 2.5 to 117.5 on each axis.
    EXPECT_EQ(track.path.bounds(), (gfx::Rect{2.5, 2.5, 115, 115}));
    const auto& arc = context.operations()[1];
    EXPECT_EQ(arc.color, gfx::Color::rgb(20, 207, 160));
    EXPECT_EQ(arc.stroke.width, 5);
    EXPECT_EQ(arc.stroke.cap, gfx::LineCap::Round);
    ASSERT_FALSE(arc.path.elements().empty());
    // Every arc starts at the top point (60, 2.5). A quarter turn clockwise ends at the right,
    // (117.5, 60).
    EXPECT_NEAR(arc.path.elements()[0].points[0].x, 60, 1e-9);
    EXPECT_NEAR(arc.path.elements()[0].points[0].y, 2.5, 1e-9);
    ASSERT_TRUE(arc.path.currentPoint());
    // Progress 1, 1.5 and -0.05 all end back at the top point.
    EXPECT_NEAR(arc.path.currentPoint()->x, c.end.x, 1e-4);
    EXPECT_NEAR(arc.path.currentPoint()->y, c.end.y, 1e-4);
  }
}

TEST_F(QLActivityTableHeaderViewTest, TwoRepliesLeaveOneRingWithTheSecondValue) {
  show({{"positiveRate", 40}});
  clock_->advance(fnd::Seconds(0.3));
  // The second reply arrives 0.3 s into the first animation.
  show({{"positiveRate", 90}});
  ASSERT_EQ(rings().size(), 1u);
  EXPECT_EQ(rings()[0], header_->percentView()->percentLayer());
  clock_->advance(fnd::Seconds(2));
  // After 2 s the remaining ring shows 0.9 narrowed to float, so the first value leaves no trace.
  EXPECT_DOUBLE_EQ(shownProgress(), 0.89999997615814209);
}


TEST_F(QLActivityTableHeaderViewTest, CountCellsPerListAndScreen) {
  struct Case {
    const char* name;
    ui::ScreenClass screen;
    QLActivityCountType type;
    std::vector<gfx::Rect> cells;  // left, middle, right; right only for study records
    gfx::Rect strip;
  };
  // s(170) + s(15) puts the cells' top at 185 (375), 159 (320), 205 (414); a behaviour
  // cell is s(172.5) wide, a study-record cell s(115), each s(45) high.
  const Case cases[] = {
      {"behaviour 375", ui::ScreenClass::iPhone6, QLActivityCountType::Behaviour,
       {{15, 185, 173, 45}, {188, 185, 173, 45}}, {0, 240, 375, 10}},
      {"study 375", ui::ScreenClass::iPhone6, QLActivityCountType::StudyRecord,
       {{15, 185, 115, 45}, {130, 185, 115, 45}, {245, 185, 115, 45}}, {0, 240, 375, 10}},
      {"behaviour 320", ui::ScreenClass::iPhone5, QLActivityCountType::Behaviour,
       {{13, 159, 148, 39}, {161, 159, 148, 39}}, {0, 205, 320, 9}},
      {"study 320", ui::ScreenClass::iPhone5, QLActivityCountType::StudyRecord,
       {{13, 159, 99, 39}, {112, 159, 99, 39}, {211, 159, 99, 39}}, {0, 205, 320, 9}},
      {"behaviour 414", ui::ScreenClass::iPhone6Plus, QLActivityCountType::Behaviour,
       {{17, 205, 191, 50}, {208, 205, 191, 50}}, {0, 264, 414, 12}},
      {"study 414", ui::ScreenClass::iPhone6Plus, QLActivityCountType::StudyRecord,
       {{17, 205, 127, 50}, {144, 205, 127, 50}, {271, 205, 127, 50}}, {0, 264, 414, 12}},
  };
  // Each cell's left is the previous cell's right, so the 375 study cells start at 15, 130 and
  // 245. The strip is the header's last s(10): y 240 on 375, 205 on 320 and 264 on 414.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeHeader(c.screen, c.type);
    header_->layoutIfNeeded();
    const std::shared_ptr<QLActivityCountView> cells[] = {
        header_->leftCountView(), header_->middleCountView(), header_->rightCountView()};
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(cells[i]->frame(), c.cells[i]);
      EXPECT_EQ(cells[i]->superview().get(), header_.get());
      EXPECT_FALSE(cells[i]->isHidden());
    }
    // A behaviour header does not add its right cell, so that cell has no superview as well as
    // being hidden.
    if (c.cells.size() == 2) {
      EXPECT_TRUE(header_->rightCountView()->isHidden());
      EXPECT_EQ(header_->rightCountView()->superview(), nullptr);
    }
    EXPECT_EQ(header_->separateView()->frame(), c.strip);
    EXPECT_EQ(header_->separateView()->backgroundColor(), gfx::Color::rgb(250, 250, 250));
  }
}

TEST_F(QLActivityTableHeaderViewTest, DotsAndSeparatorsTellTheCellsApart) {
  struct Case {
    QLActivityCountType type;
    // Per cell: dot shown, its colour, left and right separator shown.
    struct Cell {
      bool dot;
      gfx::Color colour;
      bool left, right;
    } cells[2];
  };
  const gfx::Color green = gfx::Color::rgb(20, 207, 160);
  const gfx::Color red = gfx::Color::rgb(255, 102, 102);
  // Behaviour cells carry green and red dots, with one separator between them. Study-record cells
  // have no dots, and only the middle one shows separators on both sides.
  const Case cases[] = {
      {QLActivityCountType::Behaviour, {{true, green, false, false}, {true, red, true, false}}},
      {QLActivityCountType::StudyRecord, {{false, {}, false, false}, {false, {}, true, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<long>(c.type));
    makeHeader(ui::ScreenClass::iPhone6, c.type);
    header_->layoutIfNeeded();
    const std::shared_ptr<QLActivityCountView> cells[] = {header_->leftCountView(),
                                                          header_->middleCountView()};
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const auto& cell = *cells[i];
      const auto& expected = c.cells[i];
      EXPECT_EQ(!cell.imgView()->isHidden(), expected.dot);
      // In a 173-wide behaviour cell, the 7-wide dot's x is (173 − 7) / 2 = 83.
      if (expected.dot) {
        // 7 × 7 at the top, over the cell's middle.
        EXPECT_EQ(cell.imgView()->frame(), (gfx::Rect{83, 0, 7, 7}));
        EXPECT_EQ(cell.imgView()->image()->pixelColor(7, 7), expected.colour);
      }
      // Both separators keep their frames whether they are shown or not. Their top is 7 = (45 −
      // 31) / 2 in the s(45) cell.
      EXPECT_EQ(!cell.leftSeparateView()->isHidden(), expected.left);
      EXPECT_EQ(!cell.rightSeparateView()->isHidden(), expected.right);
      // 0.5 wide, the cell's height less s(14), centred.
      EXPECT_EQ(cell.leftSeparateView()->frame(), (gfx::Rect{0, 7, 0.5, 31}));
      EXPECT_EQ(cell.rightSeparateView()->frame(), (gfx::Rect{width(cell) - 0.5, 7, 0.5, 31}));
      EXPECT_EQ(cell.leftSeparateView()->backgroundColor(), gfx::Color::rgb(246, 246, 248));
    }
  }
}

TEST_F(QLActivityTableHeaderViewTest, TitleRingAndPercentageSitWhereTheHeaderPutsThem) {
  show({{"studentName", "王小雨"}, {"positiveRate", 85}});
  const auto& view = *header_->percentView();
  EXPECT_EQ(view.frame(), (gfx::Rect{0, 0, 375, 170}));
  // s(127.5) rounds up to 128; the ring's top is s(50) + 2.
  EXPECT_EQ(view.percentLayer()->frame(), (gfx::Rect{128, 52, 120, 120}));
  // The contents scale follows the main screen's scale, which is 2 here.
  EXPECT_EQ(view.percentLayer()->contentsScale(), 2);
  // Eight characters of 16 pt: one line of 1.4 em.
  EXPECT_EQ(view.titLabel()->frame().origin, (gfx::Point{0, 21}));
  EXPECT_EQ(view.titLabel()->frame().size.width, 375);
  EXPECT_NEAR(view.titLabel()->frame().size.height, 22.4, 1e-9);
  // The info view is as high as the title and the caption, centred on the ring, 10 up.
  EXPECT_NEAR(view.infoView()->frame().origin.x, 0.5, 1e-9);
  // The ring's centre is (128 + 60, 52 + 60) = (188, 112). So x is 188 − 375 / 2 = 0.5, and y is
  // 112 − 10 − 40.6 / 2 = 81.7.
  EXPECT_NEAR(view.infoView()->frame().origin.y, 81.7, 1e-9);
  // 40.6 is the title's 22.4 plus the caption's 18.2; the percentage's 28.632 is not counted.
  EXPECT_NEAR(view.infoView()->frame().size.height, 40.6, 1e-9);
  // "85%" in bold 24 is one Latin line of 1.193 em, centred in the info view.
  const gfx::Rect percent = view.percentLabel()->frame();
  EXPECT_NEAR(percent.origin.y, 0, 1e-9);
  EXPECT_NEAR(percent.size.height, 28.632, 1e-9);
  EXPECT_NEAR(percent.origin.x + percent.size.width / 2, 187.5, 1e-9);
  // The 52-wide caption, centred on 187.5, starts at x 161.5, directly under the percentage's
  // bottom at 28.632.
  EXPECT_NEAR(view.infoLabel()->frame().origin.x, 161.5, 1e-9);
  EXPECT_NEAR(view.infoLabel()->frame().origin.y, 28.632, 1e-9);
  EXPECT_NEAR(view.infoLabel()->frame().size.width, 52, 1e-9);
  EXPECT_NEAR(view.infoLabel()->frame().size.height, 18.2, 1e-9);
}


TEST_F(QLActivityTableHeaderViewTest, CountsShowTheValuesAsSentOrZero) {
  struct Case {
    const char* name;
    QLActivityCountType type;
    Json data;
    std::vector<std::string> texts;  // left, middle (and right)
  };
  // Whole floats lose their fraction (2.0 → "2"), while other numbers and strings keep their
  // written form ("-3", "1.5"). Missing, null and empty entries show 0. Escaped text such as
  // "1&lt;2" stays as typed, because values are passed as literals.
  const Case cases[] = {
      {"behaviour scores", QLActivityCountType::Behaviour,
       {{"positiveScore", 12}, {"negativeScore", "-3"}},
       {"12分\n积极向上", "-3分\n需要修正"}},
      {"study counts", QLActivityCountType::StudyRecord,
       {{"homeworkMatchNum", 8}, {"PKNum", 2.0}, {"errorCleanNum", 1.5}},
       {"8次\n作业与比赛", "2次\n闯关与挑战", "1.5次\n错题扫除"}},
      {"missing, null and empty", QLActivityCountType::StudyRecord,
       {{"PKNum", nullptr}, {"errorCleanNum", ""}},
       {"0次\n作业与比赛", "0次\n闯关与挑战", "0次\n错题扫除"}},
      {"markup characters stay as typed", QLActivityCountType::Behaviour,
       {{"positiveScore", "<BigFont>9"}, {"negativeScore", "1&lt;2"}},
       {"<BigFont>9分\n积极向上", "1&lt;2分\n需要修正"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeHeader(ui::ScreenClass::iPhone6, c.type);
    show(c.data);
    const std::shared_ptr<QLActivityCountView> cells[] = {
        header_->leftCountView(), header_->middleCountView(), header_->rightCountView()};
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& label = *cells[i]->countLabel();
      ASSERT_TRUE(label.attributedText());
      const gfx::AttributedString& text = *label.attributedText();
      EXPECT_EQ(text.string(), c.texts[i]);
      // The value in bold 15, its unit in bold 12, the caption in 12; no colour of its own.
      EXPECT_EQ(text.attributesAt(0).font, gfx::Font::boldSystemFont(15));
      // The unit is the character just before the newline, found by its UTF-16 index.
      const std::size_t unitAt = text.utf16Index(text.string().find('\n')) - 1;
      EXPECT_EQ(text.attributesAt(unitAt).font, gfx::Font::boldSystemFont(12));
      EXPECT_EQ(text.attributesAt(text.length() - 1).font, gfx::Font::systemFont(12));
      EXPECT_FALSE(text.attributesAt(0).color);
    }
  }
}

TEST_F(QLActivityTableHeaderViewTest, CountLabelsSitUnderTheDotOrInTheMiddle) {
  struct Case {
    QLActivityCountType type;
    gfx::Rect label;  // in its cell
  };
  // Two lines holding Chinese in 15 pt: 2 × 21 high. Under a dot the label ends at the
  // cell's bottom; without one it is centred in the s(45) cell.
  const Case cases[] = {
      {QLActivityCountType::Behaviour, {0, 3, 173, 42}},
      {QLActivityCountType::StudyRecord, {0, 1.5, 115, 42}},
  };
  // Under a dot, the 42-high label starts at 45 − 42 = 3; centred, it starts at (45 − 42) / 2 =
  // 1.5. Each label is as wide as its cell.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<long>(c.type));
    makeHeader(ui::ScreenClass::iPhone6, c.type);
    show({{"positiveScore", 12}, {"homeworkMatchNum", 8}});
    // The cell is laid out on its own, so its label is placed before the check.
    header_->leftCountView()->layoutIfNeeded();
    EXPECT_EQ(header_->leftCountView()->countLabel()->frame(), c.label);
  }
}

}  // namespace
