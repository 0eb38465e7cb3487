/*
 * Checks the action sheet on a 320 by 568 screen with a manual clock, so animations finish only
 * when a test advances time. show builds a sheet with numbered choice titles and a click block
 * that records indices into chosen, then waits out the slide-in. column reads the panel's subviews
 * sorted by top, and the layout test compares them case by case with the expected stack. The other
 * tests tap screen points, then check which index was chosen and whether the sheet left its
 * window.
 */
#include "kit/SimActionSheet.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

void expectRect(const gfx::Rect& actual, const gfx::Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.001) << what;
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.001) << what;
  EXPECT_NEAR(actual.size.width, expected.size.width, 0.001) << what;
  EXPECT_NEAR(actual.size.height, expected.size.height, 0.001) << what;
}

class SimActionSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixes the screen at 320 by 568, which every expected frame below relies on.
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
  }
  std::shared_ptr<SimActionSheet> show(std::optional<std::string> title, std::optional<std::string> subtitle,
                                       int buttons) {
    auto sheet = SimActionSheet::initWithTitle(std::move(title));
    sheet->setSubtitle(std::move(subtitle));
    sheet->setTotalBtnCount([buttons] { return buttons; });
    sheet->setBtnTitleForIndex([](long i) { return "选项" + std::to_string(i + 1); });
    sheet->setClickOnIndex([this](long i) { chosen.push_back(i); });
    sheet->showInView(window);
    // One second is well past the 0.2 s slide.
    clock.advance(1s);
    return sheet;
  }
  // The panel's parts top to bottom: (class, frame).
  std::vector<std::pair<std::string, gfx::Rect>> column(const SimActionSheet& sheet) {
    std::vector<std::pair<std::string, gfx::Rect>> parts;
    for (auto& v : sheet.panel()->subviews()) parts.emplace_back(v->className(), v->frame());
    // Sorting by top makes the comparison independent of subview order.
    std::sort(parts.begin(), parts.end(), [](auto& a, auto& b) { return a.second.origin.y < b.second.origin.y; });
    return parts;
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window;
  std::vector<long> chosen;
};

TEST_F(SimActionSheetTest, TheColumnOfTheSheet) {
  // With no title, three 50-high buttons with 0.5 lines between them end at 151, the 5 gap ends at
  // 156, and cancel ends at 206.
  struct Case {
    const char* name;
    std::optional<std::string> title, subtitle;
    int buttons;
    bool cancel;
    std::vector<std::pair<std::string, gfx::Rect>> parts;
  } cases[] = {
      {"no title", std::nullopt, std::nullopt, 3, true,
       {{"Button", {0, 0, 320, 50}}, {"View", {0, 50, 320, 0.5}}, {"Button", {0, 50.5, 320, 50}},
        {"View", {0, 100.5, 320, 0.5}}, {"Button", {0, 101, 320, 50}}, {"View", {0, 151, 320, 5}},
        {"Button", {0, 156, 320, 50}}}},
      // One line of 13-pt Chinese text is 18.2 high; a label's fitting height rounds up to 19.
      {"title", std::string("选择照片"), std::nullopt, 1, true,
       {{"Label", {10, 12, 300, 19}}, {"View", {0, 43, 320, 0.5}}, {"Button", {0, 43.5, 320, 50}},
        {"View", {0, 93.5, 320, 5}}, {"Button", {0, 98.5, 320, 50}}}},
      // And 11-pt 15.4, rounded up to 16, 5 under the title.
      {"title and subtitle", std::string("选择照片"), std::string("最多九张"), 1, true,
       {{"Label", {10, 12, 300, 19}}, {"Label", {10, 36, 300, 16}}, {"View", {0, 64, 320, 0.5}},
        {"Button", {0, 64.5, 320, 50}}, {"View", {0, 114.5, 320, 5}}, {"Button", {0, 119.5, 320, 50}}}},
      {"no choice", std::string("选择照片"), std::nullopt, 0, true,
       {{"Label", {10, 12, 300, 19}}, {"View", {0, 43, 320, 0.5}}, {"View", {0, 43.5, 320, 5}},
        {"Button", {0, 48.5, 320, 50}}}},
      {"nothing to press", std::string("选择照片"), std::nullopt, 0, false,
       {{"Label", {10, 12, 300, 19}}, {"View", {0, 43, 320, 0.5}}}},
  };
  for (auto& c : cases) {
    auto sheet = SimActionSheet::initWithTitle(c.title);
    sheet->setSubtitle(c.subtitle);
    sheet->setShowCancel(c.cancel);
    sheet->setTotalBtnCount([&c] { return c.buttons; });
    sheet->setBtnTitleForIndex([](long i) { return "选项" + std::to_string(i + 1); });
    sheet->showInView(window);
    clock.advance(1s);
    auto parts = column(*sheet);
    ASSERT_EQ(parts.size(), c.parts.size()) << c.name;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(parts[i].first, c.parts[i].first) << c.name << " " << i;
      expectRect(parts[i].second, c.parts[i].second, std::string(c.name) + " " + std::to_string(i));
    }
    // The panel height is the bottom of the last part, and the panel sits flush with the 568
    // bottom edge.
    double height = c.parts.back().second.maxY();
    expectRect(sheet->panel()->frame(), {0, 568 - height, 320, height}, c.name);
    // Takes each case's sheet off the window before the next case shows its own.
    sheet->removeFromSuperview();
  }
}

TEST_F(SimActionSheetTest, ThePanelSlidesUpOverADimmedBackdrop) {
  auto sheet = SimActionSheet::initWithTitle(std::nullopt);
  sheet->setTotalBtnCount([] { return 1; });
  sheet->showInView(window);
  // The sheet took the key window's frame at creation, which is the full screen.
  EXPECT_EQ(sheet->frame(), (gfx::Rect{0, 0, 320, 568}));
  EXPECT_EQ(sheet->backgroundImage()->frame(), (gfx::Rect{0, 0, 320, 568}));
  EXPECT_EQ(sheet->backgroundImage()->backgroundColor(), gfx::Color::white(0.2, 0.3));
  // One choice plus the 5 gap and cancel is 105 high, so the top is 568 - 105 = 463.
  EXPECT_EQ(sheet->panel()->frame(), (gfx::Rect{0, 463, 320, 105}));  // at rest in the model
  EXPECT_EQ(sheet->backgroundImage()->alpha(), 1);
  // The getter returns the stored default colour.
  EXPECT_EQ(sheet->backgroundColor(), gfx::Color::rgb(238, 239, 240));
}

TEST_F(SimActionSheetTest, ChoosingAndCancelling) {
  struct Case {
    const char* name;
    gfx::Point tap;
    std::vector<long> chosen;
    bool closes;
  } cases[] = {
      // Panel of three choices and cancel: 206 high, its top at 362.
      {"second choice", {160, 362 + 75}, {1}, true},
      {"cancel", {160, 362 + 180}, {}, true},
      {"dimmed area", {160, 100}, {}, true},
  };
  // The second choice sits 75 into the panel, between 50.5 and 100.5, so it is index 1; 180 falls
  // inside cancel's 156 to 206; y 100 is above the panel, on the backdrop.
  for (auto& c : cases) {
    chosen.clear();
    auto sheet = show(std::nullopt, std::nullopt, 3);
    ui::TouchDriver::tapAt(c.tap);
    EXPECT_EQ(chosen, c.chosen) << c.name;
    EXPECT_TRUE(sheet->superview()) << c.name << ": gone only when slid out";
    // 0.2 s is exactly the slide duration, enough for the completion to run.
    clock.advance(0.2s);
    EXPECT_EQ(sheet->superview() == nullptr, c.closes) << c.name;
    // Removes what is left so the next case starts with an empty window.
    sheet->removeFromSuperview();
  }
}

TEST_F(SimActionSheetTest, ClosingAllTakesEverySheetAwayAtOnceChoosingNothing) {
  auto save = show(std::nullopt, std::nullopt, 1);
  auto source = show(std::string("选择图片"), std::nullopt, 2);
  ASSERT_TRUE(save->window());
  // Both sheets are removed synchronously, without advancing the clock.
  SimActionSheet::dismissAll();
  EXPECT_EQ(save->window(), nullptr);
  EXPECT_EQ(source->window(), nullptr);
  EXPECT_TRUE(window->subviews().empty());
  ui::TouchDriver::tapAt({160, 362 + 25});  // where the first choice was
  // Gives any pending animation time to finish; nothing should reappear or be chosen.
  clock.advance(1s);
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(window->subviews().empty());
}

TEST_F(SimActionSheetTest, ATapOnTheTitleAreaClosesNothing) {
  auto sheet = show(std::string("选择照片"), std::nullopt, 1);
  double top = sheet->panel()->frame().origin.y;
  // Five points below the panel top is above the title label at 12, so the tap lands on the panel,
  // whose own recognizer keeps the sheet's closing tap from firing.
  ui::TouchDriver::tapAt({160, top + 5});
  clock.advance(1s);
  EXPECT_EQ(sheet->superview(), window);
  EXPECT_TRUE(chosen.empty());
}

TEST_F(SimActionSheetTest, UnsetBlocks) {
  auto sheet = SimActionSheet::initWithTitle(std::nullopt);
  sheet->showInView(window);  // no count, no titles: cancel alone
  clock.advance(1s);
  // With a count of 0, index 0 is already the cancel button.
  auto cancel = sheet->btnForIndex(0);
  EXPECT_EQ(cancel->currentTitle(), "取消");
  EXPECT_EQ(cancel->currentTitleColor(), gfx::Color::rgb(94, 97, 102));
  sheet->setTotalBtnCount([] { return 2; });
  // The count block is read at call time, so after setting 2, index 1 is a choice, untitled
  // because no title block is set.
  auto untitled = sheet->btnForIndex(1);
  EXPECT_EQ(untitled->currentTitle(), "");
  EXPECT_EQ(untitled->tag(), 1);
  EXPECT_EQ(untitled->titleLabel()->font(), gfx::Font::systemFont(15));
  // Cancel alone is a 5 gap and a 50 button, 55 high from 513, so y 540 is 27 into the panel,
  // inside cancel.
  ui::TouchDriver::tapAt({160, 540});  // cancel, with no click block: closes
  clock.advance(1s);
  EXPECT_FALSE(sheet->superview());
}

}  // namespace
