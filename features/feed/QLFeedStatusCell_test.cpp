/*
 * Exercises the cell in a key window, given layouts 375 wide. It checks band frames and the
 * separator, null layouts and reuse, praise taps whose result the delegate decides, touch areas
 * and tap routing, the comment area's count, links and line caps, drawing texts laid out off the
 * main thread, and reused praise labels. For pictures it checks that large ones are drawn from a
 * copy sized to the pixels they cover. CellTapRecorder turns each delegate call into a string, in
 * the order the calls arrive.
 */
#include "features/feed/QLFeedStatusCell.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

#include "attributedlabel/AttributedLabel.h"
#include "features/feed/QLPhotoContainerView.h"
#include "features/feed/QLStatusCellCommentView.h"
#include "features/feed/QLStatusCellOperationView.h"
#include "features/feed/QLStatusHeadView.h"
#include "features/feed/QLStatusHotView.h"
#include "features/feed/QLStatusIconLabel.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "fnd/Date.h"
#include "fnd/RunLoop.h"
#include "gfx/DrawOperation.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "kit/View+HitTestExtensions.h"
#include "net-testing/FakeTransport.h"
#include "ui/Button.h"
#include "ui/Layer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"
#include "webimage/ImageDownloader.h"
#include "webimage/ImageView+WebImage.h"

namespace {

// What the cell told its delegate, in order.
class CellTapRecorder : public QLFeedStatusCellOprationDelegate {
 public:
  void didClickPraiseView(const std::shared_ptr<QLFeedStatusModel>& s) override { taps.push_back("praisers " + s->fragmentID()); }
  // Owns the praise, as the status service does: a tap it takes inverts the like state.
  void didClickPraiseButton(const std::shared_ptr<QLFeedStatusModel>& s) override {
    // With takesPraise false the status is left unchanged, which is how the cell should leave its
    // button untouched.
    if (takesPraise) s->setIsLike(!s->isLike());
    taps.push_back(std::string("praise ") + (s->isLike() ? "on" : "off"));
  }
  bool takesPraise = true;
  void didClickCommentButton(const std::shared_ptr<QLFeedStatusModel>&) override { taps.push_back("comment button"); }
  void didClickCommentView(const std::shared_ptr<QLFeedStatusModel>&) override { taps.push_back("comment area"); }
  void didClickBrowsePhoto(const std::shared_ptr<QLFeedStatusModel>&) override { taps.push_back("photo"); }
  std::vector<std::string> taps;
};

fnd::Json cellComment(const std::string& from, const std::string& to, const std::string& content) {
  // The replyID joins the writer and the text, so comments in one status differ as long as either
  // differs.
  fnd::Json c = {{"replyID", from + content}, {"fromUserName", from}, {"content", content}};
  if (!to.empty()) c["toUserName"] = to;
  return c;
}

const char* const kCellLongComment =
    "孩子回家很开心地讲了今天的事情，说口算接力赛特别有意思，他们小组虽然没有得第一名，"
    "但是大家配合得很好，老师还表扬了他们的团队精神，谢谢老师组织这么好的活动！";

// A cell on an iPhone 6 window, given layouts at the width of 375.
class QLFeedStatusCellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    // Loads the hit-test extensions that the touch-area checks below depend on.
    ql_hitTestExtensionsLoad();
    window_->makeKeyAndVisible();
    window_->addSubview(cell_);
    // The cell holds the recorder weakly; recorder_ keeps it alive for the whole test.
    cell_->setDelegate(recorder_);
  }

  // The cell is framed to the layout's height before setLayout, as a table would do. The layout is
  // returned so a test can read the shared status that the delegate changes.
  std::shared_ptr<QLFeedStatusCellLayout> show(const fnd::Json& json, bool detail = false) {
    auto layout = QLFeedStatusCellLayout::initWithStatus(QLBaseModel::modelWithJson<QLFeedStatusModel>(json), detail, 375);
    cell_->setFrame({0, 0, 375, layout->height()});
    cell_->setLayout(layout);
    cell_->layoutIfNeeded();
    return layout;
  }
  // Picture, two lines of text, five praises and two comments, which lay out 531 high.
  static fnd::Json relayStatus() {
    return {{"fragmentID", "5060"},
            {"authorUserName", "王老师"},
            {"className", "三年级（2）班"},
            {"picture", "http://demo.invalid/p.jpg"},
            {"picture_width", 750},
            {"picture_height", 500},
            {"content", "今天的数学课上，同学们分组完成了口算接力赛，表现非常棒！"},
            {"prizeNum", 5},
            {"commentNum", 2},
            {"comments", fnd::Json::array({cellComment("刘芳", "", "谢谢老师！"), cellComment("王老师", "刘芳", "不客气")})}};
  }
  std::shared_ptr<QLStatusCellCommentView> comments() const { return cell_->commentView(); }
  std::vector<gfx::Rect> commentLabelFrames() const {
    std::vector<gfx::Rect> frames;
    for (const auto& label : comments()->commentLabelArray()) frames.push_back(label->frame());
    return frames;
  }

  qltest::TemporaryHome home_;
  // Animations advance only when the test moves this clock, so the scale values read below are
  // exact.
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<QLFeedStatusCell> cell_ =
      SimCommonCell::initWithStyle<QLFeedStatusCell>(ui::TableViewCellStyle::Default, QLFeedStatusCell::kReuseIdentifier);
  std::shared_ptr<CellTapRecorder> recorder_ = std::make_shared<CellTapRecorder>();
};

TEST_F(QLFeedStatusCellTest, TheBandsTileTheCardFromTheLayout) {
  show(relayStatus());
  // 531 − 12 bottom margin.
  EXPECT_EQ(cell_->containerView()->frame(), (gfx::Rect{0, 0, 375, 519}));
  EXPECT_EQ(cell_->statusHeadView()->frame(), (gfx::Rect{0, 0, 375, 57}));
  EXPECT_EQ(cell_->photoContainerView()->frame(), (gfx::Rect{0, 57, 375, 250}));
  // x = 15 inset, width = 375 − 2 × 15, y = 307 + 12.
  EXPECT_EQ(cell_->contentLabel()->frame(), (gfx::Rect{15, 319, 345, 40}));
  EXPECT_EQ(cell_->hotView()->frame(), (gfx::Rect{0, 369, 375, 14}));
  EXPECT_FALSE(cell_->hotView()->isHidden());
  EXPECT_EQ(cell_->operationView()->frame(), (gfx::Rect{0, 392, 375, 27}));
  EXPECT_EQ(cell_->commentView()->frame(), (gfx::Rect{0, 431, 375, 88}));
  // The status has comments, so there is no separator.
  EXPECT_EQ(cell_->lineView()->superview(), nullptr);
  EXPECT_EQ(cell_->operationView()->praiseButton()->frame(), (gfx::Rect{15, 0, 42, 27}));
  EXPECT_EQ(cell_->operationView()->commentButton()->frame(), (gfx::Rect{66, 0, 42, 27}));

  auto head = cell_->statusHeadView();
  EXPECT_EQ(head->authorHeadImageView()->frame(), (gfx::Rect{15, 10.5, 36, 36}));
  EXPECT_EQ(head->authorNameLabel()->frame(), (gfx::Rect{63, 10, 230, 16}));
  // The kit's label maker gives a line of 13-point Chinese its 16 points.
  EXPECT_EQ(head->classNameLabel()->frame(), (gfx::Rect{63, 31, 240, 16}));
  EXPECT_EQ(head->sendTimeLabel()->frame(), (gfx::Rect{160, 20.5, 200, 16}));
  EXPECT_EQ(head->classNameLabel()->text(), "发布到 三年级（2）班");

  EXPECT_EQ(comments()->commentCountLabel()->frame(), (gfx::Rect{15, 9, 353, 14}));
  EXPECT_EQ(comments()->commentCountLabel()->text(), "共2条评论");
  // The second row starts 7 below the first row's end: 30 + 20 + 7 = 57.
  EXPECT_EQ(commentLabelFrames(), (std::vector<gfx::Rect>{{15, 30, 345, 20}, {15, 57, 345, 20}}));
  // The bottom line occupies the last half point of the 88-high comment band.
  EXPECT_EQ(comments()->bottomLine()->frame(), (gfx::Rect{0, 87.5, 375, 0.5}));
}

TEST_F(QLFeedStatusCellTest, ACardWithoutCommentsOrPraisesEndsWithTheSeparator) {
  show({{"fragmentID", "1"}, {"content", "通知"}});
  EXPECT_TRUE(cell_->hotView()->isHidden());
  // 57 + 20 (one line) + 9: the buttons start 9 below the text.
  EXPECT_EQ(cell_->operationView()->frame(), (gfx::Rect{0, 86, 375, 39}));
  EXPECT_EQ(cell_->lineView()->superview(), cell_->containerView());
  // 86 + 39 − 0.5.
  EXPECT_EQ(cell_->lineView()->frame(), (gfx::Rect{0, 124.5, 375, 0.5}));
  EXPECT_TRUE(cell_->commentView()->isHidden());
  EXPECT_EQ(cell_->commentView()->frame(), (gfx::Rect{}));
}

TEST_F(QLFeedStatusCellTest, ANullLayoutChangesNothingAndReuseDropsThePicture) {
  show(relayStatus());
  EXPECT_EQ(webimage::imageURL(*cell_->photoImageView()), "http://demo.invalid/p.jpg");
  // Null keeps both the previous frames and the previous layout's status.
  cell_->setLayout(nullptr);
  EXPECT_EQ(cell_->photoContainerView()->frame(), (gfx::Rect{0, 57, 375, 250}));
  EXPECT_EQ(cell_->layout()->feedStatus()->fragmentID(), "5060");

  show({{"fragmentID", "2"}, {"content", "只有文字"}});
  // Reused for a status without a picture: the band collapses to 0×0 at the head's bottom.
  EXPECT_EQ(cell_->photoContainerView()->frame(), (gfx::Rect{0, 57, 0, 0}));
  EXPECT_EQ(cell_->contentLabel()->text(), "只有文字");
}

TEST_F(QLFeedStatusCellTest, PraisingBouncesTheButtonOnTheClockAndWithdrawingDoesNot) {
  auto layout = show(relayStatus());
  auto button = cell_->operationView()->praiseButton();
  std::vector<double> scales;
  // The recorder flips the like state, so the cell sees a change and animates the button.
  ui::TouchDriver::tap(*button);
  EXPECT_EQ(recorder_->taps, (std::vector<std::string>{"praise on"}));
  EXPECT_TRUE(layout->feedStatus()->isLike());
  EXPECT_EQ(button->imageForState(ui::ControlStateNormal), QLStatusCellOperationView::praiseImage());
  scales.push_back(button->transform().a);
  clock_.advance(fnd::Seconds(0.2));
  scales.push_back(button->transform().a);
  clock_.advance(fnd::Seconds(0.2));
  scales.push_back(button->transform().a);
  clock_.advance(fnd::Seconds(0.2));
  // The scale is sampled at the start and after each 0.2-second step, which gives the bounce 1.2,
  // 0.9 and then rest at 1.0.
  EXPECT_EQ(scales, (std::vector<double>{1.2, 0.9, 1.0}));
  EXPECT_EQ(button->layer()->presentationLayer()->transform().a, 1.0);

  // The second tap flips the state back. The image returns to the unpraised one and no scale
  // change is seen.
  ui::TouchDriver::tap(*button);
  EXPECT_EQ(button->imageForState(ui::ControlStateNormal), QLStatusCellOperationView::unPraiseImage());
  EXPECT_EQ(button->transform().a, 1.0);
  EXPECT_EQ(recorder_->taps, (std::vector<std::string>{"praise on", "praise off"}));
}

TEST_F(QLFeedStatusCellTest, APraiseTapTheOwnerDoesNotTakeLeavesTheStatusAndTheButtonAsTheyWere) {
  auto layout = show(relayStatus());
  auto button = cell_->operationView()->praiseButton();
  recorder_->takesPraise = false;
  ui::TouchDriver::tap(*button);
  EXPECT_EQ(recorder_->taps, (std::vector<std::string>{"praise off"}));
  EXPECT_FALSE(layout->feedStatus()->isLike());
  EXPECT_EQ(button->imageForState(ui::ControlStateNormal), QLStatusCellOperationView::unPraiseImage());
  // No change of state means no redraw and no bounce.
  EXPECT_EQ(button->transform().a, 1.0);
}

TEST_F(QLFeedStatusCellTest, ButtonsTakeTouchesBesideThemAndEveryBandReportsItsTap) {
  show(relayStatus());
  auto button = cell_->operationView()->praiseButton();
  EXPECT_TRUE(button->pointInside({-20, 13.5}, nullptr));
  EXPECT_TRUE(button->pointInside({21, -9}, nullptr));
  // The button takes touches 20 points outside its left edge, but not 26.
  EXPECT_FALSE(button->pointInside({-26, 13.5}, nullptr));
  // 10 points left of the button, inside the screen.
  EXPECT_EQ(ui::TouchDriver::tapAt(ui::TouchDriver::screenPoint(*button, {-10, 13.5})), button);

  ui::TouchDriver::tap(*cell_->operationView()->commentButton());
  ui::TouchDriver::tap(*cell_->photoContainerView());
  ui::TouchDriver::tapAt(ui::TouchDriver::screenPoint(*cell_->hotView(), {30, 7}));
  ui::TouchDriver::tap(*comments()->commentCountLabel());
  auto first = comments()->commentLabelArray()[0];
  // A tap on the text part of a comment is reported as the comment area. The tap on the name just
  // below it adds no entry, so the list holds two comment-area entries for three taps on the
  // comment band.
  ui::TouchDriver::tapAt(ui::TouchDriver::screenPoint(*first, {60, 10}));  // "谢谢老师！"
  ui::TouchDriver::tapAt(ui::TouchDriver::screenPoint(*first, {10, 10}));  // the bold "刘芳"
  EXPECT_EQ(recorder_->taps, (std::vector<std::string>{"praise on", "comment button", "photo", "praisers 5060",
                                                        "comment area", "comment area"}));
}

TEST_F(QLFeedStatusCellTest, TheCommentAreaCountsMarksNamesAndCapsLines) {
  // commentNum 0 with three comments still shows a count of three. Later, 5 with one comment shows
  // 5.
  auto layout = show({{"commentNum", 0},
                      {"comments", fnd::Json::array({cellComment("刘芳", "刘芳", "好的"), cellComment("赵敏", "", kCellLongComment),
                                                     cellComment("孙丽", "", "收到")})}});
  EXPECT_FALSE(comments()->isHidden());
  EXPECT_EQ(comments()->commentCountLabel()->text(), "共3条评论");
  const auto& labels = comments()->commentLabelArray();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0]->text(), "刘芳 回复 刘芳 好的");
  // The writer and target share a name, so both ranges link to the same address.
  EXPECT_EQ(labels[0]->links(), (std::vector<attributedlabel::AttributedLabel::Link>{
                                    {"Quillor://user?commentview?userid=%E5%88%98%E8%8A%B3", {0, 2}},
                                    {"Quillor://user?commentview?userid=%E5%88%98%E8%8A%B3", {6, 2}}}));
  EXPECT_EQ(labels[2]->links().size(), 1u);
  EXPECT_EQ(labels[1]->numberOfLines(), 3);
  // 30, then 30 + 20 + 7 = 57, then 57 + 59 + 7 = 123. The long row keeps its capped 59.
  EXPECT_EQ(commentLabelFrames(), (std::vector<gfx::Rect>{{15, 30, 345, 20}, {15, 57, 345, 59}, {15, 123, 345, 20}}));
  EXPECT_EQ(layout->commentHeights(), (std::vector<double>{20, 59, 20}));
  // What the long label draws: three whole lines within its 59 points, the last cut short.
  auto drawn = gfx::TextLayout::make(labels[1]->attributedText(),
                                     {{345, 59}, 3, gfx::LineBreakMode::WordWrap, true});
  ASSERT_EQ(drawn->lines().size(), 3u);
  EXPECT_LE(drawn->lines().back().frame.maxY(), 59);
  EXPECT_TRUE(drawn->isTruncated());

  // Reused for one comment on the detail page: two labels go, the text shows whole.
  show({{"commentNum", 5}, {"comments", fnd::Json::array({cellComment("赵敏", "", kCellLongComment)})}}, true);
  ASSERT_EQ(comments()->commentLabelArray().size(), 1u);
  EXPECT_EQ(comments()->commentLabelArray()[0]->numberOfLines(), 0);
  EXPECT_EQ(comments()->commentCountLabel()->text(), "共5条评论");
  EXPECT_EQ(commentLabelFrames(), (std::vector<gfx::Rect>{{15, 30, 345, 79}}));
}

// The feed lays its statuses out on the global queue; the labels that draw them on the main
// thread find those layouts made, so scrolling lays no text out.
TEST_F(QLFeedStatusCellTest, DrawingTheTextsFindsTheLayoutsMadeOffTheMainThread) {
  for (bool detail : {false, true}) {
    SCOPED_TRACE(detail ? "detail" : "feed");
    // The cache is cleared first so nothing left from earlier runs can hide a main-thread layout.
    gfx::TextLayout::clearCache();
    fnd::Json status = relayStatus();
    status["comments"].push_back(cellComment("赵敏", "", kCellLongComment));
    std::shared_ptr<QLFeedStatusCellLayout> layout;
    // The layout is made on a separate thread and joined, so every text measured for it was
    // measured off the main thread.
    std::thread([&] {
      layout = QLFeedStatusCellLayout::initWithStatus(QLBaseModel::modelWithJson<QLFeedStatusModel>(status), detail, 375);
    }).join();
    cell_->setFrame({0, 0, 375, layout->height()});
    cell_->setLayout(layout);
    cell_->layoutIfNeeded();
    const std::size_t before = gfx::TextLayout::mainThreadLayoutCount();
    std::vector<std::shared_ptr<ui::View>> texts{cell_->contentLabel()};
    for (const auto& label : comments()->commentLabelArray()) texts.push_back(label);
    // The status text plus three comment rows.
    ASSERT_EQ(texts.size(), 4u);
    for (const auto& view : texts) {
      auto drawn = ui::Renderer::renderView(*view, 2);
      ASSERT_TRUE(drawn);
      EXPECT_EQ(std::count_if(drawn->drawing().begin(), drawn->drawing().end(),
                              [](const gfx::DrawOperation& op) { return op.kind == gfx::DrawOperation::Kind::Text; }),
                1);
    }
    // Drawing the four views added no text layout on the main thread.
    EXPECT_EQ(gfx::TextLayout::mainThreadLayoutCount(), before);
  }
}

// Every text a card draws, the head's, the praise row's and the count line's as well as the
// status's and the comments', was laid out with the status off the main thread: one cell
// reused for statuses of every kind draws them all and lays no text out itself.
TEST_F(QLFeedStatusCellTest, AReusedCellDrawsEveryKindOfStatusFromTextsLaidOutAhead) {
  const auto now = static_cast<std::int64_t>(fnd::Date::now().secondsSince1970);
  fnd::Json picture = relayStatus();
  // Times 10 minutes, 3 hours and over a year before now make the head show three different forms
  // of send time.
  picture["addTime"] = now - 600;
  fnd::Json textOnly = {{"fragmentID", "1"}, {"authorUserName", "李老师"}, {"className", "三年级（2）班"},
                        {"content", "通知"}, {"addTime", now - 3 * 3600}};
  fnd::Json nine = {{"fragmentID", "2"}, {"authorUserName", "王老师"}, {"className", "一年级（1）班"},
                    {"content", "春游"}, {"addTime", now - 400 * 86400 + 12 * 3600}, {"prizeNum", 9}, {"commentNum", 7},
                    {"comments", fnd::Json::array({cellComment("赵敏", "", kCellLongComment)})}};
  fnd::Json twelve = nine;
  twelve["prizeNum"] = 12;
  const std::vector<std::string> pictureTexts{"王老师", "发布到 三年级（2）班", "10分钟前",
                                              "今天的数学课上，同学们分组完成了口算接力赛，表现非常棒！", "5次赞",
                                              "共2条评论", "刘芳 谢谢老师！", "王老师 回复 刘芳 不客气"};
  const std::string longComment = std::string("赵敏 ") + kCellLongComment;
  const struct {
    const char* kind;
    fnd::Json status;
    bool detail;
    std::vector<std::string> drawn;
  } cases[] = {
      {"picture, praises, a reply", picture, false, pictureTexts},
      // The praise row is hidden but still set up, so "0次赞" is measured all the same.
      {"text alone, no praise, no comment", textOnly, false, {"李老师", "发布到 三年级（2）班", "3小时前", "通知"}},
      {"9 praises, a long comment, last year", nine, false,
       {"王老师", "发布到 一年级（1）班", "2024年11月27日", "春游", "9次赞", "共7条评论", longComment}},
      {"12 praises where 9 showed", twelve, false,
       {"王老师", "发布到 一年级（1）班", "2024年11月27日", "春游", "12次赞", "共7条评论", longComment}},
      {"detail page", picture, true, pictureTexts}};
  // All five layouts are made on one extra thread, after the cache is cleared, before the main
  // thread draws anything.
  gfx::TextLayout::clearCache();
  std::vector<std::shared_ptr<QLFeedStatusCellLayout>> layouts;
  std::thread([&] {
    for (const auto& c : cases) {
      layouts.push_back(QLFeedStatusCellLayout::initWithStatus(QLBaseModel::modelWithJson<QLFeedStatusModel>(c.status),
                                                               c.detail, 375));
    }
  }).join();
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    SCOPED_TRACE(cases[i].kind);
    const std::size_t before = gfx::TextLayout::mainThreadLayoutCount();
    cell_->setFrame({0, 0, 375, layouts[i]->height()});
    cell_->setLayout(layouts[i]);
    cell_->layoutIfNeeded();
    auto drawn = ui::Renderer::renderView(*cell_, 2);
    ASSERT_TRUE(drawn);
    std::vector<std::string> texts;
    for (const auto& op : drawn->drawing()) {
      if (op.kind == gfx::DrawOperation::Kind::Text) texts.push_back(op.text);
    }
    // Texts are compared in drawing order, so a text missing from the head, praise row or count
    // line fails here as well.
    EXPECT_EQ(texts, cases[i].drawn);
    EXPECT_EQ(gfx::TextLayout::mainThreadLayoutCount(), before);
  }
}

// A count longer than the one the reused row showed before is sized for itself, not cut to
// the width the shorter one left. In 13-point type a digit is about 7.2 points and a Chinese
// character 13, so "12次赞" fits 41 points (40.4 rounded up) and "9次赞" 34, 19 high.
TEST_F(QLFeedStatusCellTest, APraiseCountLongerThanTheLastShowsWholeInAReusedRow) {
  fnd::Json status = relayStatus();
  status["prizeNum"] = 12;
  show(status);
  // 40.4 points round up to 41 for a two-digit count, and 34 for one digit. Going from 12 to 9 and
  // back checks that the label grows again and is not left at the narrower width.
  EXPECT_EQ(cell_->hotView()->praiseLabel()->label()->frame(), (gfx::Rect{15, -2.5, 41, 19}));
  status["prizeNum"] = 9;
  show(status);
  EXPECT_EQ(cell_->hotView()->praiseLabel()->label()->frame(), (gfx::Rect{15, -2.5, 34, 19}));
  status["prizeNum"] = 12;
  show(status);
  EXPECT_EQ(cell_->hotView()->praiseLabel()->label()->frame(), (gfx::Rect{15, -2.5, 41, 19}));
}

// A teacher's 2000×3000 photo in the 375-point square @2x: aspect fill draws it 375×562.5
// points, 750×1125 pixels; once the copy of that size is made, frames draw the copy.
TEST_F(QLFeedStatusCellTest, APictureMuchLargerThanItsCellIsDrawnFromACopyOfTheCellsPixelSize) {
  fnd::Json status = relayStatus();
  status["picture_width"] = 2000;
  status["picture_height"] = 3000;
  show(status);
  auto photo = gfx::Image::filled(2000, 3000, 1, gfx::Color::rgb(51, 128, 204));
  const auto& imageView = cell_->photoContainerView()->imageView();
  imageView->setImage(photo);
  ASSERT_EQ(imageView->frame(), (gfx::Rect{0, 0, 375, 375}));
  auto drawnPicture = [&]() -> std::shared_ptr<const gfx::Image> {
    auto frame = ui::Renderer::renderView(*imageView, 2);
    for (const auto& op : frame->drawing()) {
      if (op.kind == gfx::DrawOperation::Kind::Image) {
        // Aspect fill of 2000×3000 into 375: 375 wide, 3000 × 375 / 2000 = 562.5 high, centred at
        // −(562.5 − 375) / 2 = −93.75.
        EXPECT_EQ(op.rect, (gfx::Rect{0, -93.75, 375, 562.5}));
        return op.image;
      }
    }
    return nullptr;
  };
  ASSERT_TRUE(drawnPicture());  // the first frame may still draw the photo itself
  // Waits up to 30 seconds of run-loop time for a frame whose image is no longer the 2000-pixel
  // original.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil(
      [&] { return drawnPicture()->pixelWidth() != 2000; }, fnd::Seconds(30)));
  auto copy = drawnPicture();
  // 375 × 562.5 points at scale 2.
  EXPECT_EQ(copy->pixelWidth(), 750);
  EXPECT_EQ(copy->pixelHeight(), 1125);
  EXPECT_EQ(copy->pixelColor(375, 562), gfx::Color::rgb(51, 128, 204));
  // Later frames draw the same copy, made once.
  EXPECT_EQ(drawnPicture()->argbPixels(), copy->argbPixels());
}

// Pictures shrunk less than the 2000×3000 one still cost a frame tens of milliseconds when
// scaled every frame: a 1080×1440 PNG of a teacher's phone (shrunk to 750/1080 = 0.69) and
// a 2000×3000 JPEG decoded at half (1000×1500, shrunk to exactly 0.75) are drawn from copies
// of the pixels they cover. Aspect fill in the 750-pixel square: 750 wide, 1440 × 750/1080 =
// 1000 and 1500 × 0.75 = 1125 high.
TEST_F(QLFeedStatusCellTest, APictureShrunkToFourFifthsOrLessIsDrawnFromACopyOfThePixelsItCovers) {
  struct Case {
    int width, height;
    gfx::Rect drawn;
    int copyWidth, copyHeight;
  };
  // 1080×1440 fills as 375 × 500, centred at −62.5. The half-decoded 1000×1500 fills exactly like
  // the 2000×3000 photo.
  for (const Case& c : {Case{1080, 1440, {0, -62.5, 375, 500}, 750, 1000},
                        Case{1000, 1500, {0, -93.75, 375, 562.5}, 750, 1125}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    fnd::Json status = relayStatus();
    status["picture_width"] = c.width;
    status["picture_height"] = c.height;
    show(status);
    const auto& imageView = cell_->photoContainerView()->imageView();
    imageView->setImage(gfx::Image::filled(c.width, c.height, 1, gfx::Color::rgb(204, 51, 102)));
    ASSERT_EQ(imageView->frame(), (gfx::Rect{0, 0, 375, 375}));
    auto drawnPicture = [&]() -> std::shared_ptr<const gfx::Image> {
      auto frame = ui::Renderer::renderView(*imageView, 2);
      for (const auto& op : frame->drawing()) {
        if (op.kind == gfx::DrawOperation::Kind::Image) {
          EXPECT_EQ(op.rect, c.drawn);
          return op.image;
        }
      }
      return nullptr;
    };
    ASSERT_TRUE(drawnPicture());
    ASSERT_TRUE(fnd::RunLoop::main().runUntil(
        [&] { return drawnPicture()->pixelWidth() != c.width; }, fnd::Seconds(30)));
    auto copy = drawnPicture();
    EXPECT_EQ(copy->pixelWidth(), c.copyWidth);
    EXPECT_EQ(copy->pixelHeight(), c.copyHeight);
    // The point lies inside both copies, 750×1000 and 750×1125, and keeps the fill colour.
    EXPECT_EQ(copy->pixelColor(375, 500), gfx::Color::rgb(204, 51, 102));
  }
}

// The cell downloads a teacher's 2000×3000 JPEG for its 750-pixel square: it comes decoded at
// half (both sides still cover the square; a quarter, 500 wide, would not), and frames draw
// it from a copy of the 750×1125 pixels it covers.
TEST_F(QLFeedStatusCellTest, ACellsJpegComesDecodedNoLargerThanItsSquareNeeds) {
  auto transport = std::make_shared<net::FakeTransport>();
  // The shared downloader is pointed at a fake transport so the test can answer the request
  // itself.
  webimage::ImageDownloader::shared().setTransport(transport);
  fnd::Json status = relayStatus();
  status["picture"] = "http://pictures.test/2000x3000.jpg";
  status["picture_width"] = 2000;
  status["picture_height"] = 3000;
  show(status);
  const auto& imageView = cell_->photoContainerView()->imageView();
  ASSERT_EQ(imageView->frame(), (gfx::Rect{0, 0, 375, 375}));
  // Waits for the cell's download request to appear before answering it.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !transport->exchanges().empty(); }, fnd::Seconds(30)));
  transport->exchanges().at(0)->respond(
      200, "image/jpeg", gfx::Image::filled(2000, 3000, 1, gfx::Color::rgb(0, 0, 200))->encodeJPEG(0.9));
  ASSERT_TRUE(fnd::RunLoop::main().runUntil(
      [&] { return imageView->image() && imageView->image()->pixelWidth() != 1; }, fnd::Seconds(30)));
  // Decoded at half of 2000×3000. Both sides still cover the 750-pixel square.
  EXPECT_EQ(imageView->image()->pixelWidth(), 1000);
  EXPECT_EQ(imageView->image()->pixelHeight(), 1500);
  auto drawnPicture = [&]() -> std::shared_ptr<const gfx::Image> {
    // Held: the drawing belongs to the rendered picture.
    const auto rendered = ui::Renderer::renderView(*imageView, 2);
    for (const auto& op : rendered->drawing()) {
      if (op.kind == gfx::DrawOperation::Kind::Image) return op.image;
    }
    return nullptr;
  };
  ASSERT_TRUE(drawnPicture());
  // Then waits for frames to switch from the decoded 1000-wide image to the covering copy.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return drawnPicture()->pixelWidth() != 1000; }, fnd::Seconds(30)));
  EXPECT_EQ(drawnPicture()->pixelWidth(), 750);
  EXPECT_EQ(drawnPicture()->pixelHeight(), 1125);
  // The fake transport is removed only at the end, so no other test sends requests through it.
  webimage::ImageDownloader::shared().setTransport(nullptr);
}

}  // namespace
