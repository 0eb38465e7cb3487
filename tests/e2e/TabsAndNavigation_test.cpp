/*
 * Builds a small app of its own, five tab stacks under a segment bar, and drives it in a simulator
 * session to check tab selection, the badge, a push and the back drag, then the pixels of a
 * screenshot. TabsAppDelegate makes the window with a TabsController as root. TabsController is
 * its own SimSegmentBar data source and gives each tab a QLNavigationController rooted at a
 * TabRootScreen, whose button pushes a SecondScreen. The fixture starts the session on a temporary
 * home, registers the class load hooks, then launches the delegate. The test acts through the
 * session's driver and reads the shot at two device pixels per point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/QLLauchSettings.h"
#include "QuillorBuildPaths.h"
#include "app/QuillorApp.h"
#include "fnd-testing/KeptFolder.h"
#include "fnd-testing/TemporaryFolder.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/QLLine.h"
#include "kit/QLNavigationController.h"
#include "kit/SimBottomTabBarVC.h"
#include "kit/SimTabBarItem.h"
#include "tests/e2e/ClosedApp.h"
#include "tools/sim/Session.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// The order matters: index 2 is 学情, which the test selects, and index 1 carries the badge. Both
// the item count and the item titles read this list.
const std::vector<std::string> kTabTitles = {"孩子", "动态", "学情", "学习乐园", "我的"};
// The selected tab's title colour, used for both the plain and the pressed selected state. The
// screenshot check expects it inside tab 2's frame and in no other.
const gfx::Color kSelectedTitle = gfx::Color::rgb(39, 184, 244);
const gfx::Color kLineColour = gfx::Color::rgb(218, 218, 218);
// The background of every tab page; the pixel checks expect it just above each hairline.
const gfx::Color kPageGrey = gfx::Color::rgb(230, 230, 230);

class SecondScreen : public ui::ViewController {
 public:
  void viewDidLoad() override {
    setTitle("第二页");
    view()->setBackgroundColor(kPageGrey);
    auto label = std::make_shared<ui::Label>(gfx::Rect{20, 100, 335, 30});
    label->setText("第二页的内容");
    view()->addSubview(label);
  }
};

// A tab's first screen: its name, a hairline under it and a button that pushes a second page.
class TabRootScreen : public ui::ViewController {
 public:
  explicit TabRootScreen(std::string name) : name_(std::move(name)) {}
  void viewDidLoad() override {
    setTitle(name_);
    view()->setBackgroundColor(kPageGrey);
    auto label = std::make_shared<ui::Label>(gfx::Rect{20, 100, 335, 30});
    label->setText("这里是「" + name_ + "」");
    view()->addSubview(label);
    // A solid horizontal line with a one-point frame at y 140; the screenshot expects it on device
    // row 280 alone.
    auto line = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid, kLineColour);
    line->setFrame({20, 140, 335, 1});
    view()->addSubview(line);
    auto next = ui::Button::make(ui::ButtonType::System, {20, 160, 120, 44});
    next->setTitle("下一页");
    // The tap handler holds the screen weakly, so the button inside the screen's view does not
    // keep its own controller alive. A tap after the screen is gone, or while it is in no stack,
    // does nothing.
    std::weak_ptr<TabRootScreen> weakSelf = sharedAs<TabRootScreen>();
    next->addTarget(
        [weakSelf](ui::Control&, const ui::Event*) {
          auto self = weakSelf.lock();
          if (self && self->navigationController())
            self->navigationController()->pushViewController(std::make_shared<SecondScreen>(), true);
        },
        ui::ControlEventTouchUpInside);
    view()->addSubview(next);
  }

 private:
  std::string name_;
};

// Five stacks under a segment bar whose top edge is a hairline; the second tab has a badge.
class TabsController : public SimBottomTabBarVC, public SimSegmentBarDateSource {
 public:
  void viewDidLoad() override {
    // The base load runs first, so tabBar() already has the frame that gives the segment bar its
    // height.
    SimBottomTabBarVC::viewDidLoad();
    auto bar = std::make_shared<SimSegmentBar>(gfx::Rect{0, 0, view()->bounds().width(), tabBar()->frame().height()});
    bar->setBackgroundColor(gfx::Color::white(1, 0.98));
    // The bar draws no divider of its own; its top hairline comes from backgroudViewOfSegmentBar.
    bar->setDivideLineColor(std::nullopt);
    bar->setDataSource(sharedAs<TabsController>());
    setTabBarView(bar);
    std::vector<std::shared_ptr<ui::ViewController>> stacks;
    for (const auto& title : kTabTitles)
      stacks.push_back(std::make_shared<QLNavigationController>(std::make_shared<TabRootScreen>(title)));
    setViewControllers(stacks);
    // The badge goes on index 1 (动态); the test reads it back through badgeValueForIndex and finds
    // the text 3 on screen.
    setBadgeValue("3", 1);
  }

  std::ptrdiff_t numberOfBarItems(SimSegmentBar&) override { return static_cast<std::ptrdiff_t>(kTabTitles.size()); }
  std::optional<unsigned> selectControlEventsForSegmentBar(SimSegmentBar&) override {
    // A tab is selected as soon as a touch goes down on it.
    return ui::ControlEventTouchDown;
  }
  std::shared_ptr<ui::View> backgroudViewOfSegmentBar(SimSegmentBar& bar) override {
    auto background = std::make_shared<ui::View>(bar.bounds());
    auto line = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid, kLineColour);
    // A one-point line at the bar's top edge. With the bar at y 618, it lands on device row 1236.
    line->setFrame({0, 0, bar.bounds().width(), 1});
    background->addSubview(line);
    return background;
  }
  void segmentBarDefaultItem(SimSegmentBar&, SimTabBarItem& item, std::ptrdiff_t index) override {
    item.setTitle(kTabTitles.at(static_cast<std::size_t>(index)), ui::ControlStateNormal);
    item.setTitleColor(gfx::Color::rgb(95, 100, 110), ui::ControlStateNormal);
    item.setTitleColor(kSelectedTitle, ui::ControlStateSelected);
    // The blue also covers the case where a selected tab is pressed again.
    item.setTitleColor(kSelectedTitle, ui::ControlStateSelected | ui::ControlStateHighlighted);
    item.titleLabel()->setFont(gfx::Font::systemFont(12));
  }
};

class TabsAppDelegate : public ui::ApplicationDelegate {
 public:
  bool didFinishLaunching(ui::Application&, const fnd::Json&) override {
    QLLauchSettings::launchUIInterfaceSetting();
    window_ = std::make_shared<ui::Window>();
    window_->setBackgroundColor(gfx::Color::whiteColor());
    tabs_ = std::make_shared<TabsController>();
    window_->setRootViewController(tabs_);
    window_->makeKeyAndVisible();
    return true;
  }
  const std::shared_ptr<TabsController>& tabs() const { return tabs_; }

 private:
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<TabsController> tabs_;
};

double colourDistance(gfx::Color a, gfx::Color b) {
  // Sums the absolute red, green and blue differences and ignores alpha. The 0.02 and 0.05
  // thresholds below apply to this sum.
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class TabsAndNavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Options options;
    options.home = home.path();
    std::string error;
    session = sim::Session::start(options, error);
    ASSERT_TRUE(session) << error;
    QLRegisterClassLoadHooks();
    session->launch(delegate);
  }
  void TearDown() override {
    // The app is closed while the session still exists, and only then does the session end.
    qltest::closeTheApp();
    session.reset();
  }
  // Whether some pixel of the screen rect (points) shows the colour, glyph edges aside.
  static bool showsColour(const gfx::Image& shot, const gfx::Rect& rect, gfx::Color colour) {
    // Points become device pixels at a factor of two, which matches a 750-pixel shot of the
    // 375-point screen. A rect at y 618 that is 49 high scans rows 1236 to 1333. The first pixel
    // within 0.05 of the colour ends the scan.
    for (int y = static_cast<int>(rect.minY() * 2); y < static_cast<int>(rect.maxY() * 2); ++y)
      for (int x = static_cast<int>(rect.minX() * 2); x < static_cast<int>(rect.maxX() * 2); ++x)
        if (colourDistance(shot.pixelColor(x, y), colour) < 0.05) return true;
    return false;
  }

  // Before the session, so the session ends first.
  qltest::TemporaryFolder home;
  std::shared_ptr<TabsAppDelegate> delegate = std::make_shared<TabsAppDelegate>();
  std::unique_ptr<sim::Session> session;
};

TEST_F(TabsAndNavigationTest, TapSelectsATabAndADragTakesTheStackBack) {
  auto& driver = session->driver();
  const auto& tabs = delegate->tabs();
  ASSERT_TRUE(tabs);
  for (const auto& title : kTabTitles) EXPECT_FALSE(driver.find(title).empty()) << title;
  EXPECT_EQ(tabs->badgeValueForIndex(1), "3");
  EXPECT_FALSE(driver.find("3").empty()) << "the badge shows";

  // The driver reports a failure as a truthy value, so ASSERT_FALSE demands that the tap worked.
  ASSERT_FALSE(driver.tap("学情"));
  EXPECT_EQ(tabs->selectedIndex(), 2u);
  // The controller's index is unsigned and the bar's is signed; both must say 2.
  EXPECT_EQ(tabs->tabBarView()->selectedIndex(), 2);
  auto stack = std::dynamic_pointer_cast<QLNavigationController>(tabs->selectedViewController());
  ASSERT_TRUE(stack);

  ASSERT_FALSE(driver.tap("下一页"));
  // One second of the app's clock lets the push finish before the stack is counted.
  driver.advance(1s);
  EXPECT_EQ(stack->viewControllers().size(), 2u);
  EXPECT_TRUE(tabs->tabBarHide()) << "the first push hides the tab bar";

  // A 300 ms drag from x 60 to x 330 takes the pushed page back, leaves only the root in the stack
  // and shows the bar again.
  driver.drag({60, 300}, {330, 300}, 300ms);
  driver.advance(1s);
  EXPECT_EQ(stack->viewControllers().size(), 1u);
  EXPECT_FALSE(tabs->tabBarHide());
  // The bar is back at the bottom: 618 plus 49 is the full 667-point screen height.
  EXPECT_EQ(tabs->tabBar()->frame(), (gfx::Rect{0, 618, 375, 49}));

  const qltest::KeptFolder kept(QUILLOR_TEST_BINARY_DIR);
  const std::filesystem::path path = kept / "tabs.png";
  ASSERT_FALSE(driver.screenshot(path.string()));
  auto shot = gfx::Image::decodeFile(path.string());
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->pixelWidth(), 750);

  // The selected title in the theme blue, the others not.
  const auto& items = tabs->tabBarView()->items();
  ASSERT_EQ(items.size(), 5u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Each item's bounds in screen points, which showsColour then scales to pixels.
    gfx::Rect onScreen = items[i]->convertRect(items[i]->bounds(), nullptr);
    EXPECT_EQ(showsColour(*shot, onScreen, kSelectedTitle), i == 2) << kTabTitles[i];
  }

  // The bar's top hairline: one device pixel (row 1236) between the grey page and the bar.
  EXPECT_LT(colourDistance(shot->pixelColor(300, 1236), kLineColour), 0.02);
  EXPECT_LT(colourDistance(shot->pixelColor(300, 1235), kPageGrey), 0.02);
  // Row 1237 is inside the bar, over its near-white background, so it must no longer match the
  // line colour.
  EXPECT_GT(colourDistance(shot->pixelColor(300, 1237), kLineColour), 0.05);
  // The page's hairline under the heading: row 280 only.
  EXPECT_LT(colourDistance(shot->pixelColor(300, 280), kLineColour), 0.02);
  EXPECT_LT(colourDistance(shot->pixelColor(300, 279), kPageGrey), 0.02);
  // The line's frame covers rows 280 and 281, yet row 281 must show the page grey, so the hairline
  // is one device pixel thick.
  EXPECT_LT(colourDistance(shot->pixelColor(300, 281), kPageGrey), 0.02);
}

}  // namespace
