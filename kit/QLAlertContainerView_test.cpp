/*
 * Runs the shared alert queue with recording delegates on a manual clock. It checks the order of
 * notices, the dim window's life and fade, which window is key, and what dismissAll leaves behind.
 * Each container's recorder logs its name with each notice, and take() hands the log over and
 * empties it, so every expectation covers only what came since the last one. Animating recorders
 * end their coming-in 0.3 s after it starts and their going 0.25 s after it starts, through the
 * main queue the clock runs; the others end at once.
 */
#include "kit/QLAlertContainerView.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "kit/QLTempContainerViewController.h"
#include "tests/support/ScreenLeftovers.h"
#include "ui/Application.h"
#include "ui/Layer.h"
#include "ui/LayerAnimation.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// Logs every notice; its transitions take 0.3 s in and 0.25 s out on the clock, or end at
// once when it does not animate (the protocol's default).
class QLAlertContainerRecorder : public QLAlertContainerViewDelegate {
 public:
  QLAlertContainerRecorder(std::string name, Log& log, bool animates) : name_(std::move(name)), log_(log), animates_(animates) {}

  void alertContainerViewWillShow(QLAlertContainerView&) override { log_.push_back(name_ + " will-show"); }
  void alertContainerViewDidShow(QLAlertContainerView&) override { log_.push_back(name_ + " did-show"); }
  void alertContainerViewWillDismiss(QLAlertContainerView&) override { log_.push_back(name_ + " will-dismiss"); }
  void alertContainerViewDidDismiss(QLAlertContainerView&) override { log_.push_back(name_ + " did-dismiss"); }
  // The completion is kept and runs once the clock passes 0.3 s; until then the container stays
  // animating, so any show in the meantime only queues.
  void alertContainerViewTransitionInCompletion(QLAlertContainerView& c, std::function<void()> done) override {
    if (!animates_) return QLAlertContainerViewDelegate::alertContainerViewTransitionInCompletion(c, std::move(done));
    fnd::mainQueue().after(0.3s, std::move(done));
  }
  void alertContainerViewTransitionOutCompletion(QLAlertContainerView& c, std::function<void()> done) override {
    if (!animates_) return QLAlertContainerViewDelegate::alertContainerViewTransitionOutCompletion(c, std::move(done));
    fnd::mainQueue().after(0.25s, std::move(done));
  }

 private:
  std::string name_;
  Log& log_;
  bool animates_;
};

// A root whose status-bar preference is fixed; show() reads it from the key window's root at the
// time of the show.
class QLAlertContainerStatusBarRoot : public ui::ViewController {
 public:
  explicit QLAlertContainerStatusBarRoot(bool hidden) : hidden_(hidden) {}
  bool prefersStatusBarHidden() const override { return hidden_; }

 private:
  bool hidden_;
};

class QLAlertContainerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    mainWindow = std::make_shared<ui::Window>();
    mainWindow->setRootViewController(std::make_shared<QLAlertContainerStatusBarRoot>(false));
    mainWindow->makeKeyAndVisible();
  }
  // An alert a test leaves would keep the dimmed window and the queue for the next test.
  void TearDown() override {
    qltest::clearScreenLeftovers();
    // Lets any completion still pending come due within this test.
    clock.advance(fnd::Seconds(1));
  }
  // Recorders are kept in the fixture because the container holds its delegate only weakly; a
  // freed recorder would log nothing.
  std::shared_ptr<QLAlertContainerView> make(const std::string& name, bool animates = true) {
    auto recorder = std::make_shared<QLAlertContainerRecorder>(name, log, animates);
    recorders.push_back(recorder);
    auto container = std::make_shared<QLAlertContainerView>();
    container->setDelegate(recorder);
    return container;
  }
  Log take() { return std::exchange(log, {}); }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> mainWindow;
  std::vector<std::shared_ptr<QLAlertContainerRecorder>> recorders;
  Log log;
};

TEST_F(QLAlertContainerViewTest, ANewerAlertStepsTheOneOnScreenAsideAndGivesItBack) {
  auto a = make("A");
  auto b = make("B");
  a->show();
  clock.advance(1s);
  EXPECT_EQ(take(), (Log{"A will-show", "A did-show"}));
  // A is up, so B's show makes A step aside without cleanup. A leaves but stays queued ahead of B,
  // and its finished dismissal brings up B, the entry after it.
  b->show();
  clock.advance(1s);
  EXPECT_EQ(take(), (Log{"A will-dismiss", "A did-dismiss", "B will-show", "B did-show"}));
  EXPECT_FALSE(a->isVisible());
  EXPECT_EQ(QLAlertContainerView::sharedQueue().size(), 2u);
  // B leaves with cleanup. A, still queued, keeps the dim up, and with nothing after B the queue's
  // last entry, A, comes back.
  b->dismiss();
  clock.advance(1s);
  EXPECT_EQ(take(), (Log{"B will-dismiss", "B did-dismiss", "A will-show", "A did-show"}));
  // Nothing else is queued: the dim goes and the app's window is key again.
  a->dismiss();
  clock.advance(1s);
  EXPECT_EQ(take(), (Log{"A will-dismiss", "A did-dismiss"}));
  EXPECT_TRUE(QLAlertContainerView::sharedQueue().empty());
  EXPECT_EQ(QLAlertContainerView::backgroundWindow(), nullptr);
  EXPECT_TRUE(mainWindow->isKeyWindow());
}

TEST_F(QLAlertContainerViewTest, ShowsDuringATransitionOnlyQueueAndComeBackNewestFirst) {
  auto a = make("A");
  auto b = make("B");
  auto c = make("C");
  a->show();
  // A is coming in, so B and C only queue, giving [A, B, C].
  b->show();
  c->show();
  EXPECT_EQ(take(), (Log{"A will-show"}));
  EXPECT_FALSE(b->isVisible());
  EXPECT_FALSE(c->isVisible());
  // Each coming-in that ends with an entry behind it steps aside. A is in at 0.3 s and gone at
  // 0.55; B is in at 0.85 and gone at 1.1; C is in at 1.4 and is last, so it stays.
  clock.advance(2s);
  EXPECT_EQ(take(), (Log{"A did-show", "A will-dismiss", "A did-dismiss", "B will-show", "B did-show",
                         "B will-dismiss", "B did-dismiss", "C will-show", "C did-show"}));
  // A and B left without cleanup and stayed queued. Each removal with cleanup brings back the last
  // entry left, so C goes, then B, and A alone remains.
  c->dismiss();
  clock.advance(1s);
  EXPECT_EQ(take(), (Log{"C will-dismiss", "C did-dismiss", "B will-show", "B did-show"}));
  b->dismiss();
  clock.advance(1s);
  EXPECT_EQ(take(), (Log{"B will-dismiss", "B did-dismiss", "A will-show", "A did-show"}));
  EXPECT_EQ(QLAlertContainerView::sharedQueue(), (std::vector<std::shared_ptr<QLAlertContainerView>>{a}));
}

// The dim's opacity on screen now.
double qlAlertContainerDimShown() {
  return QLAlertContainerView::backgroundWindow()->layer()->presentationLayer()->opacity();
}

TEST_F(QLAlertContainerViewTest, TheDimFadesInAtEveryShowAndStaysWhileAnAlertComesBack) {
  auto a = make("A");
  auto b = make("B");
  a->show();
  auto dim = QLAlertContainerView::backgroundWindow();
  ASSERT_TRUE(dim);
  // showBackground starts the dim clear and fades it to 1 over 0.3 s, about halfway at 0.15 s.
  EXPECT_NEAR(qlAlertContainerDimShown(), 0, 0.01);
  clock.advance(0.15s);
  EXPECT_NEAR(qlAlertContainerDimShown(), 0.5, 0.2);
  clock.advance(1s);
  EXPECT_NEAR(qlAlertContainerDimShown(), 1, 0.01);
  take();

  // B comes up once A has stepped aside (0.25 s): the same dim fades in again from clear.
  b->show();
  clock.advance(0.25s);
  EXPECT_EQ(take(), (Log{"A will-dismiss", "A did-dismiss", "B will-show"}));
  // A stepped aside with B queued, so the dim was kept; B's show resets the same window to clear
  // and fades it in again.
  EXPECT_EQ(QLAlertContainerView::backgroundWindow(), dim);
  EXPECT_NEAR(qlAlertContainerDimShown(), 0, 0.01);
  clock.advance(1s);
  EXPECT_NEAR(qlAlertContainerDimShown(), 1, 0.01);
  take();

  // B goes while A waits: the dim stays through B's way out and fades in again under A.
  b->dismiss();
  // With A still queued, B's dismissal keeps the dim shown.
  EXPECT_EQ(QLAlertContainerView::backgroundWindow(), dim);
  EXPECT_FALSE(dim->isHidden());
  clock.advance(0.25s);
  EXPECT_EQ(take(), (Log{"B will-dismiss", "B did-dismiss", "A will-show"}));
  EXPECT_EQ(QLAlertContainerView::backgroundWindow(), dim);
  EXPECT_NEAR(qlAlertContainerDimShown(), 0, 0.01);
  clock.advance(1s);
  EXPECT_NEAR(qlAlertContainerDimShown(), 1, 0.01);
  EXPECT_FALSE(dim->isHidden());
}

TEST_F(QLAlertContainerViewTest, DismissingTheOnlyAlertDropsTheDimAndTheKeyAtOnce) {
  auto a = make("A");
  a->show();
  clock.advance(1s);
  ASSERT_NE(QLAlertContainerView::backgroundWindow(), nullptr);
  ASSERT_NE(a->alertWindow(), nullptr);
  EXPECT_TRUE(a->alertWindow()->isKeyWindow());
  EXPECT_EQ(a->alertWindow()->windowLevel(), ui::WindowLevelAlert);
  EXPECT_EQ(QLAlertContainerView::backgroundWindow()->windowLevel(), ui::WindowLevelAlert - 1);
  // The dim is as many points wide and tall as the screen has pixels.
  EXPECT_EQ(QLAlertContainerView::backgroundWindow()->frame(), (gfx::Rect{0, 0, 750, 1334}));
  take();

  // With nothing else queued, the dim goes and the key returns to the app's window before the 0.25
  // s way out starts; the alert keeps its window and its visible state until that way out ends.
  a->dismiss();
  EXPECT_EQ(QLAlertContainerView::backgroundWindow(), nullptr);
  EXPECT_TRUE(mainWindow->isKeyWindow());
  EXPECT_TRUE(a->isVisible());
  EXPECT_NE(a->alertWindow(), nullptr);
  EXPECT_EQ(take(), (Log{"A will-dismiss"}));
  clock.advance(1s);
  EXPECT_EQ(take(), (Log{"A did-dismiss"}));
  // The end of the way out tears the alert window down, leaving only the app's window.
  EXPECT_EQ(a->alertWindow(), nullptr);
  EXPECT_EQ(ui::Application::shared().windows(), (std::vector<std::shared_ptr<ui::Window>>{mainWindow}));
}

// The size is in pixels from major version 8 on, 8 included: 9.3 gives 1242 by 2208 and 8.0 gives
// 640 by 1136, while 7.1 gives the 320 by 568 points.
TEST_F(QLAlertContainerViewTest, TheDimWindowTakesThePixelSizeWhereTheSystemReportsIt) {
  struct Case {
    ui::ScreenClass screen;
    const char* systemVersion;
    gfx::Size dim;
  };
  const Case cases[] = {
      {ui::ScreenClass::iPhone6Plus, "9.3", {1242, 2208}},
      {ui::ScreenClass::iPhone5, "8.0", {640, 1136}},
      {ui::ScreenClass::iPhone5, "7.1", {320, 568}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.systemVersion);
    ui::Screen::setMain(c.screen);
    ui::Screen::main().setSystemVersion(c.systemVersion);
    EXPECT_EQ(QLAlertContainerView::currentScreenSize(), c.dim);
  }
}

TEST_F(QLAlertContainerViewTest, CleaningThePendingAlertsLeavesTheOneOnScreenAlone) {
  auto a = make("A");
  auto b = make("B");
  a->show();
  b->show();
  // The queue [A, B] is emptied while A comes in. When A's coming-in ends it finds itself in no
  // queue, so it stays up, B never shows, and A's dismissal finds nothing next.
  a->cleanAllPenddingAlert();
  clock.advance(1s);
  EXPECT_EQ(take(), (Log{"A will-show", "A did-show"}));
  EXPECT_TRUE(a->isVisible());
  a->dismiss();
  clock.advance(1s);
  EXPECT_EQ(take(), (Log{"A will-dismiss", "A did-dismiss"}));
  EXPECT_EQ(QLAlertContainerView::backgroundWindow(), nullptr);
  EXPECT_EQ(QLAlertContainerView::currentAlertView(), nullptr);
}

TEST_F(QLAlertContainerViewTest, ClosingAllTakesTheAlertOnScreenAndTheQueuedOnesAwayAtOnce) {
  auto a = make("A");
  auto b = make("B");
  auto c = make("C");
  a->show();
  clock.advance(1s);
  b->show();
  clock.advance(1s);
  c->show();  // B still coming in: C only queues
  take();

  // take() dropped everything that led up to the sweep, so only the sweep's own notices are left.
  // B, the current one, hears did-dismiss; A and C, only queued, hear nothing. All three are torn
  // down, the dim goes, the animation flag clears and the app's window is key.
  QLAlertContainerView::dismissAll();
  EXPECT_EQ(take(), Log{"B did-dismiss"});
  EXPECT_TRUE(QLAlertContainerView::sharedQueue().empty());
  EXPECT_EQ(QLAlertContainerView::currentAlertView(), nullptr);
  EXPECT_EQ(QLAlertContainerView::backgroundWindow(), nullptr);
  EXPECT_FALSE(QLAlertContainerView::isAnimating());
  for (const auto& container : {a, b, c}) {
    EXPECT_FALSE(container->isVisible());
    EXPECT_EQ(container->alertWindow(), nullptr);
    EXPECT_EQ(container->window(), nullptr);
  }
  EXPECT_EQ(ui::Application::shared().keyWindow(), mainWindow);
  EXPECT_EQ(ui::Application::shared().windows(), std::vector<std::shared_ptr<ui::Window>>{mainWindow});

  // Transitions started before the sweep end now; each completion finds its container's sweep
  // count changed and returns.
  clock.advance(1s);
  for (const auto& container : {a, b, c}) EXPECT_EQ(container->window(), nullptr) << "none comes back";
  EXPECT_EQ(ui::Application::shared().windows(), std::vector<std::shared_ptr<ui::Window>>{mainWindow});
  take();
  auto d = make("D");
  // D shows as usual: the sweep left no flag or queue entry behind.
  d->show();
  clock.advance(1s);
  EXPECT_EQ(take(), (Log{"D will-show", "D did-show"})) << "a later alert shows";
}

// The sweep at a sign-out may come while the alert on screen is still coming in or already
// going: its delegate hears it leave once, and the transition's late end neither speaks nor
// takes the place of the next parent's alert. So also when the queue was emptied under it: the
// sweep then knows the alert on screen only as the current one.
TEST_F(QLAlertContainerViewTest, ClosingAllDuringATransitionTellsTheLeavingOnceAndSparesTheNextAlert) {
  struct Case {
    const char* name;
    bool going;  // else still coming in
    bool queueEmptied;
  };
  for (const auto& c : {Case{"coming in", false, false}, Case{"going", true, false},
                        Case{"coming in, queue emptied", false, true},
                        Case{"going, queue emptied", true, true}}) {
    SCOPED_TRACE(c.name);
    auto a = make("A");
    a->show();
    // With the queue emptied, the sweep reaches A only as the current view.
    if (c.queueEmptied) a->cleanAllPenddingAlert();
    // In the going case A is up and starts its 0.25 s way out before the sweep; in the other case
    // the sweep lands during its 0.3 s coming-in.
    if (c.going) {
      clock.advance(1s);
      a->dismiss();
    }
    take();
    QLAlertContainerView::dismissAll();
    // There is one did-dismiss whether A was coming in or going, since A is still marked visible
    // in both cases.
    EXPECT_EQ(take(), Log{"A did-dismiss"});

    auto next = make("N");
    next->show();
    // A's stale completion fires during N's coming-in. It must neither clear the animation flag
    // nor finish A's dismissal, which would unset N as the current view.
    clock.advance(1s);
    EXPECT_EQ(take(), (Log{"N will-show", "N did-show"}));
    EXPECT_EQ(QLAlertContainerView::currentAlertView(), next);
    EXPECT_TRUE(next->isVisible());
    EXPECT_FALSE(QLAlertContainerView::isAnimating());
    EXPECT_FALSE(a->isVisible());
    // A newer alert still steps the next parent's aside: it is the one the queue knows as up.
    auto later = make("L");
    later->show();
    clock.advance(1s);
    EXPECT_EQ(take(), (Log{"N will-dismiss", "N did-dismiss", "L will-show", "L did-show"}));
    // Clears the screen so the next case starts empty.
    QLAlertContainerView::dismissAll();
    clock.advance(1s);
    take();
  }
}

// An alert that stepped aside while still coming in is queued, off screen, with its coming-in
// not yet ended when the sweep comes: that late end says nothing and leaves the next parent's
// alert coming in.
TEST_F(QLAlertContainerViewTest, ClosingAllSilencesTheComingInOfAnAlertQueuedOffScreen) {
  auto a = make("A");
  auto b = make("B");
  a->show();
  b->show();  // A still coming in: B only queues
  // A is still coming in and so is marked visible, and it steps aside. Its way out ends at 0.25 s
  // and brings up B, the queue's next entry, while its coming-in still ends at 0.3 s.
  a->dismissWithCleanup(false);
  clock.advance(260ms);  // A has left (0.25 s), its coming-in ends at 0.3 s
  EXPECT_EQ(take(), (Log{"A will-show", "A will-dismiss", "A did-dismiss", "B will-show"}));
  EXPECT_EQ(QLAlertContainerView::currentAlertView(), b);

  QLAlertContainerView::dismissAll();
  EXPECT_EQ(take(), Log{"B did-dismiss"});
  auto next = make("N");
  next->show();
  // N started at 0.26 s and ends at 0.56. A's stale coming-in end at 0.3 s returns early, so at
  // 0.36 s the flag is still set.
  clock.advance(100ms);
  EXPECT_TRUE(QLAlertContainerView::isAnimating()) << "the next alert is still coming in";
  clock.advance(1s);
  EXPECT_EQ(take(), (Log{"N will-show", "N did-show"}));
  EXPECT_EQ(QLAlertContainerView::currentAlertView(), next);
  EXPECT_FALSE(a->isVisible());
}

TEST_F(QLAlertContainerViewTest, ShowingAVisibleContainerAgainChangesNothing) {
  auto a = make("A");
  a->show();
  clock.advance(1s);
  take();
  // A second show of a visible container neither queues it again nor retakes the key window, which
  // would now be A's own alert window.
  a->show();
  clock.advance(1s);
  EXPECT_EQ(take(), Log{});
  EXPECT_EQ(QLAlertContainerView::sharedQueue().size(), 1u);
  EXPECT_TRUE(a->isVisible());
  // Its dismissal gives the key window back to the app's, not to its own alert window.
  a->dismiss();
  clock.advance(1s);
  EXPECT_FALSE(a->isVisible());
  EXPECT_EQ(ui::Application::shared().keyWindow(), mainWindow);
}

TEST_F(QLAlertContainerViewTest, ASecondDismissalWhileLeavingStartsNothing) {
  auto a = make("A");
  auto b = make("B");
  a->show();
  clock.advance(1s);
  b->show();
  clock.advance(1s);
  take();
  // The second call finds leaving_ set and only adds its cleanup flag, so one set of notices and
  // one next alert follow, and B leaves the queue.
  b->dismiss();
  b->dismiss();
  clock.advance(1s);
  EXPECT_EQ(take(), (Log{"B will-dismiss", "B did-dismiss", "A will-show", "A did-show"}));
  EXPECT_FALSE(QLAlertContainerView::isAnimating());
  EXPECT_EQ(QLAlertContainerView::sharedQueue(), (std::vector<std::shared_ptr<QLAlertContainerView>>{a}));
}

TEST_F(QLAlertContainerViewTest, DismissingAQueuedContainerOnlyTakesItOutOfTheQueue) {
  auto a = make("A");
  auto b = make("B");
  a->show();
  b->show();
  // B was only queued: it leaves the queue and touches nothing else, so A's coming-in, its key
  // window and the dim all go on.
  b->dismiss();
  EXPECT_TRUE(QLAlertContainerView::isAnimating());
  EXPECT_EQ(QLAlertContainerView::currentAlertView(), a);
  EXPECT_NE(QLAlertContainerView::backgroundWindow(), nullptr);
  EXPECT_TRUE(a->alertWindow()->isKeyWindow());
  // A is now the queue's last entry, so the end of its coming-in keeps it up.
  clock.advance(1s);
  EXPECT_EQ(take(), (Log{"A will-show", "A did-show"}));
  EXPECT_TRUE(a->isVisible());
}

TEST_F(QLAlertContainerViewTest, ADelegateWithoutTransitionsNeverStallsTheQueue) {
  auto a = make("A", false);
  auto b = make("B", false);
  // Without animation each completion runs inside the call, so the log is full before any clock
  // advance.
  a->show();
  EXPECT_EQ(take(), (Log{"A will-show", "A did-show"}));
  // B's key window is taken twice: first with A's window key, then again when A's finished
  // dismissal calls show(), after the app's window was made key. So B later gives the key back to
  // the app's window.
  b->show();
  EXPECT_EQ(take(), (Log{"A will-dismiss", "A did-dismiss", "B will-show", "B did-show"}));
  EXPECT_TRUE(b->alertWindow()->isKeyWindow());
  b->dismiss();
  EXPECT_EQ(take(), (Log{"B will-dismiss", "B did-dismiss", "A will-show", "A did-show"}));
  EXPECT_FALSE(QLAlertContainerView::isAnimating());
  EXPECT_TRUE(a->alertWindow()->isKeyWindow());
}

TEST_F(QLAlertContainerViewTest, TheShakeMovesRightAndBackThreeTimes) {
  auto a = make("A");
  a->show();
  clock.advance(1s);
  // Autoreversing 0.1 s out to 10 points and back, three times, lasts 0.1 × 2 × 3 = 0.6 s.
  a->shake();
  auto animation =
      std::dynamic_pointer_cast<const ui::BasicAnimation>(a->layer()->animationForKey("transform.translation.x"));
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->keyPath(), "transform.translation.x");
  EXPECT_FALSE(animation->fromValue().has_value());
  EXPECT_EQ(animation->toValue(), std::optional<ui::AnimationValue>(10.0));
  EXPECT_DOUBLE_EQ(animation->duration().count(), 0.1);
  EXPECT_TRUE(animation->autoreverses());
  EXPECT_DOUBLE_EQ(animation->repeatCount(), 3);
  EXPECT_DOUBLE_EQ(animation->activeDuration().count(), 0.6);
}

TEST_F(QLAlertContainerViewTest, TheStatusBarKeepsTheAppsState) {
  for (bool hidden : {true, false}) {
    SCOPED_TRACE(hidden);
    mainWindow->setRootViewController(std::make_shared<QLAlertContainerStatusBarRoot>(hidden));
    ui::Application::shared().setStatusBarHidden(hidden);
    auto a = make("A");
    // show() reads the preference from the key window's root and hands it to the alert's
    // controller and to QLTempContainerViewController, so the app's status-bar state holds through
    // the show and the dismissal.
    a->show();
    clock.advance(1s);
    EXPECT_EQ(ui::Application::shared().isStatusBarHidden(), hidden);
    EXPECT_EQ(QLAlertContainerView::backgroundWindow()->rootViewController()->prefersStatusBarHidden(), hidden);
    EXPECT_EQ(a->alertWindow()->rootViewController()->prefersStatusBarHidden(), hidden);
    a->dismiss();
    clock.advance(1s);
    EXPECT_EQ(ui::Application::shared().isStatusBarHidden(), hidden);
  }
}

}  // namespace
