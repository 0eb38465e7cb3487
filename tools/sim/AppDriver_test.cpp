/*
 * Tests AppDriver against a real key window on the iPhone 6 screen, with time kept by the manual
 * clock. Each test builds views or controllers in the fixture's window, then drives them through
 * the driver's calls. It checks what the driver finds, taps, waits for or reports. The fixture
 * takes the manual clock when it is constructed, so advance() and wait() move the same clock that
 * the tests read.
 */
#include "tools/sim/AppDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fnd-testing/KeptFolder.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/PinchGestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "QuillorBuildPaths.h"

namespace sim {
namespace {

// Builds a label that is in no view yet; the caller adds it where the test needs it.
std::shared_ptr<ui::Label> label(const std::string& text, const gfx::Rect& frame) {
  auto l = std::make_shared<ui::Label>(frame);
  l->setText(text);
  return l;
}

// SetUp sets the main screen before it creates the window, so the window takes that screen's size
// in points: 375 by 667, as the covering test's error text shows.
class AppDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    window = std::make_shared<ui::Window>();
    window->setBackgroundColor(gfx::Color::whiteColor());
    window->makeKeyAndVisible();
  }

  // Adds the button as the window's topmost subview so far, and counts each touch-up-inside
  // through `taps`, which must outlive the button's use in the test.
  std::shared_ptr<ui::Button> button(const std::string& title, const gfx::Rect& frame, int* taps) {
    auto b = ui::Button::make(ui::ButtonType::System, frame);
    b->setTitle(title);
    b->addTarget([taps](ui::Control&, const ui::Event*) { ++*taps; }, ui::ControlEventTouchUpInside);
    window->addSubview(b);
    return b;
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window;
  AppDriver driver;
};

// Each way a view can fail to show gets its own label. Only a label drawn in the window, inside
// its clipping ancestor and on the 375-point-wide screen, counts.
TEST_F(AppDriverTest, FindsOnlyTextsThatShow) {
  auto clipper = std::make_shared<ui::View>(gfx::Rect(0, 300, 100, 50));
  clipper->setClipsToBounds(true);
  clipper->addSubview(label("clipped away", {0, 60, 100, 20}));
  clipper->addSubview(label("half clipped", {50, 40, 100, 20}));
  window->addSubview(clipper);
  auto hidden = label("hidden", {0, 0, 100, 20});
  hidden->setHidden(true);
  window->addSubview(hidden);
  auto faint = label("faint", {0, 20, 100, 20});
  faint->setAlpha(0.005);
  window->addSubview(faint);
  auto parent = std::make_shared<ui::View>(gfx::Rect(0, 100, 100, 100));
  parent->setHidden(true);
  parent->addSubview(label("under a hidden view", {0, 0, 100, 20}));
  window->addSubview(parent);
  // x = 400 lies wholly past the screen's right edge.
  window->addSubview(label("off screen", {400, 0, 100, 20}));
  window->addSubview(label("on screen", {10, 200, 100, 20}));
  auto otherWindow = std::make_shared<ui::Window>();
  // This window is never made key and visible, so nothing in it shows.
  otherWindow->addSubview(label("in a hidden window", {0, 0, 100, 20}));

  struct Case {
    const char* text;
    std::optional<gfx::Rect> rect;
  };
  // "half clipped" sits at (50, 40) in a clipper at (0, 300), so it spans x 50–150 and y 340–360
  // on screen. The clipper's bounds, x 0–100 and y 300–350, cut that to {50, 340, 50, 10}.
  const Case cases[] = {
      {"on screen", gfx::Rect(10, 200, 100, 20)},
      {"half clipped", gfx::Rect(50, 340, 50, 10)},
      {"clipped away", std::nullopt},
      {"hidden", std::nullopt},
      {"faint", std::nullopt},
      {"under a hidden view", std::nullopt},
      {"off screen", std::nullopt},
      {"in a hidden window", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto matches = driver.find(c.text);
    if (!c.rect) {
      EXPECT_TRUE(matches.empty());
      continue;
    }
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].visibleRect, *c.rect);
    EXPECT_EQ(AppDriver::visibleRect(*matches[0].view), c.rect);
  }
  // The clipper was added before "on screen", so drawing order puts "half clipped" first.
  EXPECT_EQ(driver.visibleTexts(), (std::vector<std::string>{"half clipped", "on screen"}));
}

// An empty OptionalError means the tap succeeded.
TEST_F(AppDriverTest, TapPrefersAnExactTextThenTheTopmost) {
  int saveAll = 0, save = 0, under = 0, over = 0;
  button("Save all", {0, 100, 100, 44}, &saveAll);
  button("Save", {0, 200, 100, 44}, &save);
  button("Send", {0, 300, 100, 44}, &under);
  button("Send", {0, 300, 100, 44}, &over);

  // "Save" matches both "Save" exactly and "Save all" by containing, and the exact one wins. "all"
  // matches only "Save all". The two "Send" buttons share a frame, and the one added last, `over`,
  // is topmost, which gives {1, 1, 0, 1}.
  EXPECT_FALSE(driver.tap("Save"));
  EXPECT_FALSE(driver.tap("all"));
  EXPECT_FALSE(driver.tap("Send"));
  EXPECT_EQ(std::vector<int>({saveAll, save, under, over}), std::vector<int>({1, 1, 0, 1}));

  auto error = driver.tap("Cancel");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->description, "no visible view shows \"Cancel\"");
}

TEST_F(AppDriverTest, TapAndExpectPreferExactThenSpaceFreeThenContainedTexts) {
  // Each case puts its buttons on screen alone; the topmost one is added last.
  struct Case {
    const char* name;
    std::vector<const char*> titles;
    const char* text;
    // Also used when nothing matches, in which case `kind` is never checked.
    int tapped;  // index into titles; -1 when nothing matches
    AppDriver::MatchKind kind;
  };
  using Kind = AppDriver::MatchKind;
  const Case cases[] = {
      {"exact over contained", {"登录", "立即登录"}, "登录", 0, Kind::Exact},
      {"exact under a space-free match", {"登录", "登       录"}, "登录", 0, Kind::Exact},
      {"space-free over contained", {"登       录", "立即登录"}, "登录", 0, Kind::IgnoringSpace},
      {"ideographic and tab space", {"确\u3000定\t"}, "确定", 0, Kind::IgnoringSpace},
      {"spaces in the text looked for", {"Log in"}, "Log  in", 0, Kind::IgnoringSpace},
      {"contained, topmost wins", {"Save all", "Save now"}, "Save", 1, Kind::Contained},
      {"space-free needs the whole text", {"登 录 后"}, "登录", -1, Kind::Exact},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Walks a copy, because each removal changes the window's own subview list.
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(window->subviews())) {
      sub->removeFromSuperview();
    }
    std::vector<int> taps(c.titles.size(), 0);
    for (std::size_t i = 0; i < c.titles.size(); ++i) {
      // Buttons are stacked 50 points apart so none covers another; the one added last is topmost.
      button(c.titles[i], {0, 100.0 + 50 * i, 200, 44}, &taps[i]);
    }
    // Both calls run on the same screen, so tap and expect must agree on whether the text shows.
    auto tapError = driver.tap(c.text);
    auto expectError = driver.expect(c.text);
    if (c.tapped < 0) {
      EXPECT_TRUE(tapError);
      EXPECT_TRUE(expectError);
      EXPECT_EQ(taps, std::vector<int>(c.titles.size(), 0));
      continue;
    }
    EXPECT_FALSE(tapError);
    EXPECT_FALSE(expectError);
    std::vector<int> expected(c.titles.size(), 0);
    expected[static_cast<std::size_t>(c.tapped)] = 1;
    EXPECT_EQ(taps, expected);
    // The kind tells which rule chose the match. For example, an exact "登录" below "登       录"
    // still reports Exact.
    auto best = driver.bestMatch(c.text);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->kind, c.kind);
  }
}

// The root screen alone offers no back item, so back() fails there.
TEST_F(AppDriverTest, BackTapsTheTopScreensBackButton) {
  auto home = std::make_shared<ui::ViewController>();
  home->setTitle("Home");
  auto navigation = std::make_shared<ui::NavigationController>(home);
  window->setRootViewController(navigation);
  // Runs the pending main-loop work so the navigation stack is on screen before the driver looks.
  fnd::RunLoop::main().runUntilIdle();

  auto error = driver.back();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->description, "the top screen shows no back item");

  auto details = std::make_shared<ui::ViewController>();
  details->setTitle("Details");
  navigation->pushViewController(details, true);
  // The push is animated; a second of the manual clock lets it run before back() looks for the
  // bar's back button. The second advance after back() does the same for the pop.
  driver.advance(fnd::Seconds(1));
  EXPECT_FALSE(driver.back());
  driver.advance(fnd::Seconds(1));
  EXPECT_EQ(navigation->topViewController(), home);
}

// A page that hides its stack's bar and offers a button of its own to go back.
class AppDriverBarlessPage : public ui::ViewController {
 public:
  void viewDidLoad() override {
    button_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, gfx::Rect{15, 20, 40, 48});
    button_->addTarget([this](ui::Control&, const ui::Event*) { ++taps; },
                       ui::ControlEventTouchUpInside);
    view()->addSubview(button_);
  }
  // The driver taps this control only when the stack's navigation bar is hidden.
  std::shared_ptr<ui::View> backControl() override { return button_; }

  int taps = 0;

 private:
  std::shared_ptr<ui::Button> button_;
};

TEST_F(AppDriverTest, BackTapsThePagesOwnControlWhenItsBarIsNotShown) {
  auto page = std::make_shared<AppDriverBarlessPage>();
  auto navigation = std::make_shared<ui::NavigationController>(page);
  window->setRootViewController(navigation);
  fnd::RunLoop::main().runUntilIdle();
  // The bar is hidden only after the stack has loaded and run.
  navigation->navigationBar()->setHidden(true);
  EXPECT_FALSE(driver.back());
  EXPECT_EQ(page->taps, 1);

  // With the bar shown, its items come first: a root screen has none.
  navigation->navigationBar()->setHidden(false);
  auto error = driver.back();
  ASSERT_TRUE(error);
  EXPECT_EQ(page->taps, 1);
}

// With no navigation controller at all, the error names the missing bar rather than a missing
// item.
TEST_F(AppDriverTest, BackWithoutANavigationBarFails) {
  auto error = driver.back();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->description, "no navigation bar on screen");
}

TEST_F(AppDriverTest, DoubleTapAndPinchReachTheirRecognizers) {
  auto target = std::make_shared<ui::View>(gfx::Rect(0, 100, 375, 400));
  window->addSubview(target);
  std::vector<std::string> heard;
  // The single-tap recognizer must wait for the double-tap one to fail.
  auto single = std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { heard.push_back("tap"); });
  auto twice = std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer& r) {
    gfx::Point p = r.locationInView(target.get());
    heard.push_back("double tap at " + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y)));
  });
  twice->setNumberOfTapsRequired(2);
  // Because of this, a lone tap is reported only after the double-tap recognizer gives up. That is
  // why each gesture is followed by advance(). The double tap itself reports only "double tap".
  single->requireGestureRecognizerToFail(twice);
  auto pinch = std::make_shared<ui::PinchGestureRecognizer>([&](ui::GestureRecognizer& r) {
    if (r.state() == ui::GestureRecognizerState::Ended) {
      heard.push_back("pinch ended at " + std::to_string(static_cast<ui::PinchGestureRecognizer&>(r).scale()));
    }
  });
  target->addGestureRecognizer(single);
  target->addGestureRecognizer(twice);
  target->addGestureRecognizer(pinch);

  // (120, 250) on screen is (120, 150) in the target, whose origin is at y = 100.
  driver.doubleTapAt({120, 250});
  driver.advance(fnd::Seconds(1));
  // The fingers go from 200 points apart to 100 points apart, so the recognizer's scale ends at
  // 100 / 200 = 0.5.
  driver.pinch({187, 300}, 200, 100, fnd::Seconds(0.5));
  driver.tapAt({120, 250});
  driver.advance(fnd::Seconds(1));
  EXPECT_EQ(heard, (std::vector<std::string>{"double tap at 120,150", "pinch ended at 0.500000", "tap"}));
}

TEST_F(AppDriverTest, AdvanceRunsWhatFallsDueInOrder) {
  std::vector<int> ran;
  // Scheduled at 0.5 s and 1.5 s of the manual clock.
  fnd::mainQueue().after(fnd::Seconds(0.5), [&] { ran.push_back(1); });
  fnd::mainQueue().after(fnd::Seconds(1.5), [&] { ran.push_back(2); });
  // After 1 s only the first is due. The second advance ends exactly at 1.5 s, and a block due at
  // that very time runs too.
  driver.advance(fnd::Seconds(1));
  EXPECT_EQ(ran, std::vector<int>({1}));
  EXPECT_DOUBLE_EQ(clock.now().count(), 1.0);
  driver.advance(fnd::Seconds(0.5));
  EXPECT_EQ(ran, std::vector<int>({1, 2}));
}

TEST_F(AppDriverTest, WaitTakesWorkFromOtherThreadsAndMovesTheClockWithRealTime) {
  bool timerRan = false;
  bool replyArrived = false;
  fnd::mainQueue().after(fnd::Seconds(0.05), [&] { timerRan = true; });
  // The thread posts to the main queue and has finished before wait() starts. The reply runs only
  // when wait() lets the run loop take it.
  std::thread([&] { fnd::mainQueue().async([&] { replyArrived = true; }); }).join();
  int frames = 0;
  driver.setFrameHook([&] { ++frames; });

  // The 0.05 s timer runs only because the manual clock follows the real 0.1 s, and the frame hook
  // is called after each slice.
  driver.wait(fnd::Seconds(0.1));

  EXPECT_TRUE(timerRan);
  EXPECT_TRUE(replyArrived);
  EXPECT_GE(clock.now().count(), 0.1);
  EXPECT_GT(frames, 0);
}

TEST_F(AppDriverTest, WaitForStopsWhenTheTextShowsAndFailsWhenItNeverDoes) {
  // Shown by a timer, so the wait must let the clock follow real time to see it.
  fnd::mainQueue().after(fnd::Seconds(0.05), [&] { window->addSubview(label("Hello", {10, 10, 100, 20})); });
  // The 30 s limit is never reached: waitFor returns once the label shows, at 0.05 s or a little
  // later on the clock.
  EXPECT_FALSE(driver.waitFor("Hello", fnd::Seconds(30)));
  EXPECT_GE(clock.now().count(), 0.05);

  auto error = driver.waitFor("Goodbye", fnd::Seconds(0.05));
  ASSERT_TRUE(error);
  // The error lists what is on screen and the limit waited.
  EXPECT_EQ(error->description, "\"Goodbye\" is not on screen (on screen: \"Hello\") after waiting 0.05 s");
}

TEST_F(AppDriverTest, ScreenshotIsAPngAtTheScreensScale) {
  window->addSubview(label("Hello", {10, 10, 100, 20}));
  const qltest::KeptFolder kept(QUILLOR_TEST_BINARY_DIR);
  const auto path = kept / "sim-driver-screenshot.png";
  ASSERT_FALSE(driver.screenshot(path.string()));
  auto image = gfx::Image::decodeFile(path.string(), 1);
  ASSERT_TRUE(image);
  // 375 × 667 points at the screen's scale of 2 gives 750 × 1334 pixels. The corner pixel shows
  // the window's white background.
  EXPECT_EQ(image->pixelWidth(), 750);
  EXPECT_EQ(image->pixelHeight(), 1334);
  EXPECT_EQ(image->pixelColor(700, 1300), gfx::Color::whiteColor());

  // A folder that does not exist makes the write fail, and the error names the path.
  auto error = driver.screenshot("/nonexistent-folder/shot.png");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->description, "cannot write /nonexistent-folder/shot.png");
}

TEST_F(AppDriverTest, ExpectListsWhatIsOnScreenWhenTheTextIsMissing) {
  window->addSubview(label("Hello", {10, 10, 100, 20}));
  window->addSubview(label("World", {10, 40, 100, 20}));
  EXPECT_FALSE(driver.expect("Hello"));
  // "orl" matches "World" by being contained in it.
  EXPECT_FALSE(driver.expect("orl"));
  auto error = driver.expect("Goodbye");
  ASSERT_TRUE(error);
  // The on-screen texts are listed in drawing order.
  EXPECT_EQ(error->description, "\"Goodbye\" is not on screen (on screen: \"Hello\", \"World\")");
}

// An alert under a screen presented over it: a finger at the button lands on the screen.
TEST_F(AppDriverTest, ATextUnderSomethingInFrontIsNotOnScreen) {
  int taps = 0;
  button("立即更新", {100, 300, 175, 44}, &taps);
  // The sheet is window-sized with an opaque background and is added last, so a finger at the
  // button's middle lands on the sheet.
  auto sheet = std::make_shared<ui::View>(window->bounds());
  sheet->setBackgroundColor(gfx::Color::whiteColor());
  sheet->addSubview(label("免费注册", {20, 400, 335, 45}));
  window->addSubview(sheet);

  EXPECT_TRUE(driver.find("立即更新").empty());
  EXPECT_EQ(driver.visibleTexts(), std::vector<std::string>{"免费注册"});
  // Both calls name the covering view by its frame.
  for (const auto& error : {driver.tap("立即更新"), driver.expect("立即更新")}) {
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description, "\"立即更新\" is covered by View {{0, 0}, {375, 667}}");
  }
  EXPECT_EQ(taps, 0);
  // The tree still lists the covered text, marked with what covers it.
  EXPECT_NE(driver.tree().find("\"立即更新\" [covered by View {{0, 0}, {375, 667}}]"), std::string::npos);

  // Waiting for it waits until nothing covers it.
  fnd::mainQueue().after(fnd::Seconds(0.05), [sheet] { sheet->removeFromSuperview(); });
  // Removing the sheet after 0.05 s lets the wait end early, and the tap then reaches the button.
  EXPECT_FALSE(driver.waitFor("立即更新", fnd::Seconds(30)));
  EXPECT_FALSE(driver.tap("立即更新"));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(driver.tree().find("covered"), std::string::npos);
}

// A clear target laid over a label to widen its tap area hides nothing.
TEST_F(AppDriverTest, AClearTargetOverATextLeavesItOnScreen) {
  window->addSubview(label("设置", {20, 300, 100, 44}));
  int taps = 0;
  // A custom button with no title or background, laid over the label and added after it.
  auto target = ui::Button::make(ui::ButtonType::Custom, {0, 300, 375, 44});
  target->addTarget([&taps](ui::Control&, const ui::Event*) { ++taps; }, ui::ControlEventTouchUpInside);
  window->addSubview(target);
  EXPECT_FALSE(driver.expect("设置"));
  // The finger lands on the clear button in front, so its own handler counts the tap; the text
  // still counts as shown.
  EXPECT_FALSE(driver.tap("设置"));
  EXPECT_EQ(taps, 1);
}

// No view in the window takes text input, so typing has no target.
TEST_F(AppDriverTest, TypeNeedsATextInput) {
  auto error = driver.type("abc");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->description, "no text input is first responder");
}

}  // namespace
}  // namespace sim
