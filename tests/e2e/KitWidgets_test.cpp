// The kit's widgets on one test screen, driven as the simulator drives the app.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/Clock.h"
#include "gfx/Image.h"
#include "kit/QLBaseTableViewCell.h"
#include "kit/QLLoadErrorView.h"
#include "kit/SimActionSheet.h"
#include "kit/SimDatePicker.h"
#include "kit/SimEmptyView.h"
#include "kit/SimLineView.h"
#include "tests/e2e/ClosedApp.h"
#include "tools/sim/Session.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

// What the screen's widgets reported.
struct Reports {
  std::vector<long> sheetChoices;
  std::vector<Texts> dates;
  int reloads = 0;
};

// A white screen: "更多操作" opens a kit action sheet of two choices; under it two list rows
// (a title with a red dot and an inset hairline, a title and detail with the disclosure mark
// and a full-width hairline), a load-error panel, and at the bottom a date picker of year, month and day
// showing now.
class WidgetsController : public ui::ViewController, public ui::TableViewDataSource {
 public:
  explicit WidgetsController(Reports& reports) : reports_(reports) {}

  std::shared_ptr<SimDatePicker> picker;

  void viewDidLoad() override {
    auto root = view();
    root->setBackgroundColor(gfx::Color::whiteColor());
    auto more = ui::Button::make(ui::ButtonType::System, {20, 30, 120, 40});
    more->setTitle("更多操作");
    more->addTarget([this](ui::Control&, const ui::Event*) { showSheet(); }, ui::ControlEventTouchUpInside);
    root->addSubview(more);

    auto rows = std::make_shared<ui::TableView>(gfx::Rect{0, 80, root->bounds().size.width, 88});
    rows->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    rows->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(sharedAs<WidgetsController>()));
    root->addSubview(rows);

    auto failure = QLLoadErrorView::initWithFrame({0, 170, root->bounds().size.width, 237});
    failure->setErrorString("网络异常，请稍后重试");
    failure->setBtnClickBlock([this] { ++reports_.reloads; });
    root->addSubview(failure);

    picker = SimDatePicker::initWithDateLables({0, 1, 2}, std::nullopt, std::nullopt);
    picker->setFrame({0, root->bounds().size.height - 260, root->bounds().size.width, 260});
    picker->setDidSelectDateBlock([this](const Texts& values) { reports_.dates.push_back(values); });
    root->addSubview(picker);
    picker->setScrollToDate(std::nullopt);
  }

 std::size_t numberOfRows(ui::TableView&, std::size_t) override { return 2; }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath indexPath) override {
    bool first = indexPath.row == 0;
    auto cell = SimCommonCell::initWithStyle<QLBaseTableViewCell>(
        first ? ui::TableViewCellStyle::Default : ui::TableViewCellStyle::Value1, "widget");
    cell->setIndexPath(indexPath);
    cell->setBShowBottomDivideLine(true);
    if (first) {
      cell->textLabel()->setText("消息通知");
      // The title as wide as its four 16-pt characters, so the dot sits at its top right.
      cell->setTextLbCustomFrame({0, 11, 64, 22.4});
      cell->setShowBadge(true);
    } else {
      cell->textLabel()->setText("班级");
      cell->detailTextLabel()->setText("三年级二班");
      cell->setLineOffX(0);
      cell->showCommonAccessoryView(true);
    }
    return cell;
  }

 private:
  void showSheet() {
    auto sheet = SimActionSheet::initWithTitle(std::string("选择照片"));
    sheet->setTotalBtnCount([] { return 2; });
    sheet->setBtnTitleForIndex([](long i) { return i == 0 ? std::string("拍照") : std::string("从相册选择"); });
    sheet->setClickOnIndex([this](long i) { reports_.sheetChoices.push_back(i); });
    sheet->showInView(view()->window());
  }

  Reports& reports_;
};

class WidgetsApp : public ui::ApplicationDelegate {
 public:
  explicit WidgetsApp(Reports& reports) : reports_(reports) {}
  bool didFinishLaunching(ui::Application&, const fnd::Json&) override {
    window_ = std::make_shared<ui::Window>();
    controller = std::make_shared<WidgetsController>(reports_);
    window_->setRootViewController(controller);
    window_->makeKeyAndVisible();
    return true;
  }
  std::shared_ptr<WidgetsController> controller;

 private:
  Reports& reports_;
  std::shared_ptr<ui::Window> window_;
};

// Dark pixels (each channel under 0.5) in a rectangle of points of the screenshot.
int darkPixels(const gfx::Image& shot, const gfx::Rect& points) {
  double scale = shot.scale();
  int dark = 0;
  for (int y = static_cast<int>(points.minY() * scale); y < static_cast<int>(points.maxY() * scale); ++y) {
    for (int x = static_cast<int>(points.minX() * scale); x < static_cast<int>(points.maxX() * scale); ++x) {
      gfx::Color c = shot.pixelColor(x, y);
      if (c.r < 0.5 && c.g < 0.5 && c.b < 0.5) ++dark;
    }
  }
  return dark;
}

class KitWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Options options;
    options.freshHome = true;
    std::string error;
    session = sim::Session::start(options, error);
    ASSERT_TRUE(session) << error;
    // The kit's own hairlines: an app launched earlier in the process set the app's colour for
    // every line made after it.
    SimLineViewSetDefaultLineColor(gfx::Color::rgb(230, 230, 230));
    // 1 January 2026, 08:00 in Beijing.
    static_cast<fnd::ManualClock&>(fnd::Clock::current()).setWallTime(1767225600);
    app = std::make_shared<WidgetsApp>(reports);
    session->launch(app);
  }
  void TearDown() override {
    qltest::closeTheApp();
    session.reset();
  }
  Reports reports;
  std::shared_ptr<WidgetsApp> app;
  std::unique_ptr<sim::Session> session;
};

TEST_F(KitWidgetsTest, SheetPickerAndScreenshot) {
  auto& driver = session->driver();
  const qltest::TemporaryFolder folder;
  // The picker shows today.
  ASSERT_EQ(reports.dates, (std::vector<Texts>{{"2026", "01", "01"}}));

  ASSERT_FALSE(driver.tap("更多操作"));
  driver.advance(300ms);
  ASSERT_FALSE(driver.expect("从相册选择"));
  ASSERT_FALSE(driver.screenshot((folder / "sheet.png").string()));
  ASSERT_FALSE(driver.tap("取消"));
  driver.advance(300ms);
  EXPECT_TRUE(reports.sheetChoices.empty());
  EXPECT_TRUE(driver.expect("从相册选择")) << "the sheet is gone";

  // The year wheel (80 wide from x 83.5 on a 375-pt screen) two rows up.
  driver.drag({123, 600}, {123, 536}, 500ms);
  driver.advance(1s);
  ASSERT_FALSE(reports.dates.empty());
  EXPECT_EQ(reports.dates.back(), (Texts{"2028", "01", "01"}));

  ASSERT_FALSE(driver.tap("重新加载"));
  EXPECT_EQ(reports.reloads, 1);

  auto path = folder / "widgets.png";
  ASSERT_FALSE(driver.screenshot(path.string()));
  auto shot = ui::Renderer::renderScreen();
  ASSERT_TRUE(shot);
  // The unit labels end 1 pt inside their columns, right of the row texts: 年 at 82.5 + 80,
  // 月 at 166.5 + 60, 日 at 230.5 + 60, on the band's middle (y 549 to 569).
  for (double right : {162.5, 226.5, 290.5}) {
    EXPECT_GT(darkPixels(*shot, {right - 17, 551, 16, 16}), 20) << right;
  }
  // The rows' hairlines (RGB 230) lie on their last half point: the first from the title's
  // x (15), the second from the left edge.
  gfx::Color grey = gfx::Color::rgb(230, 230, 230);
  auto pixel = [&](double x, double y) { return shot->pixelColor(static_cast<int>(x * 2), static_cast<int>(y * 2)); };
  EXPECT_EQ(pixel(100, 123.5), grey);
  EXPECT_EQ(pixel(5, 123.5), gfx::Color::whiteColor());
  EXPECT_EQ(pixel(100, 167.5), grey);
  EXPECT_EQ(pixel(5, 167.5), grey);
  EXPECT_EQ(pixel(100, 122.5), gfx::Color::whiteColor()) << "one device pixel thin";
  // The red dot centred 6 pt after the title (79) at its top (91).
  gfx::Color dot = pixel(85, 91);
  EXPECT_GT(dot.r, 0.9);
  EXPECT_LT(dot.g, 0.1);
  EXPECT_LT(dot.b, 0.1);
}

}  // namespace
