#include "ui/ViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "ui/AppearanceLog_testing.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Writes every callback it hears into a shared log, prefixed by its name.
class LoggingController : public AppearanceLoggingController {
 public:
  using AppearanceLoggingController::AppearanceLoggingController;
  void loadView() override { log_.push_back(name_ + ".loadView"); ViewController::loadView(); }
  void viewDidLoad() override { log_.push_back(name_ + ".viewDidLoad"); }
};

class ViewControllerTest : public ::testing::Test {
 protected:
  std::shared_ptr<LoggingController> make(const std::string& name) {
    return std::make_shared<LoggingController>(name, log);
  }
  std::shared_ptr<Window> showRoot(const std::shared_ptr<ViewController>& root) {
    auto window = std::make_shared<Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    log.clear();
    return window;
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::vector<std::string> log;
};

TEST_F(ViewControllerTest, ViewLoadsOnceOnFirstAccess) {
  auto a = make("A");
  EXPECT_FALSE(a->isViewLoaded());
  auto v = a->view();
  EXPECT_EQ(v, a->view());
  EXPECT_EQ(log, (std::vector<std::string>{"A.loadView", "A.viewDidLoad"}));
  EXPECT_EQ(v->owningController(), a);
}

// A controller that installs a view of its own class still hears its view's layout pass,
// bracketing the view's own layoutSubviews.
TEST_F(ViewControllerTest, CustomViewLayoutIsBracketedByTheControllerHooks) {
  class LoggingView : public View {
   public:
    explicit LoggingView(std::vector<std::string>& log) : log_(log) {}
    void layoutSubviews() override { log_.push_back("view.layoutSubviews"); }

   private:
    std::vector<std::string>& log_;
  };
  class CustomViewController : public ViewController {
   public:
    explicit CustomViewController(std::vector<std::string>& log) : log_(log) {}
    void loadView() override { setView(std::make_shared<LoggingView>(log_)); }
    void viewWillLayoutSubviews() override { log_.push_back("controller.willLayout"); }
    void viewDidLayoutSubviews() override { log_.push_back("controller.didLayout"); }

   private:
    std::vector<std::string>& log_;
  };
  auto controller = std::make_shared<CustomViewController>(log);
  auto view = controller->view();
  log.clear();
  view->setNeedsLayout();
  view->layoutIfNeeded();
  EXPECT_EQ(log, (std::vector<std::string>{"controller.willLayout", "view.layoutSubviews",
                                           "controller.didLayout"}));
}

TEST_F(ViewControllerTest, WindowRootAppearsWhenShown) {
  auto a = make("A");
  auto window = std::make_shared<Window>();
  window->setRootViewController(a);
  window->makeKeyAndVisible();
  EXPECT_EQ(log, (std::vector<std::string>{"A.loadView", "A.viewDidLoad", "A.willAppear", "A.didAppear"}));
  EXPECT_TRUE(a->isAppeared());
}

TEST_F(ViewControllerTest, HookRunsBeforeEveryViewWillAppear) {
  ViewController::addViewWillAppearHook([this](ViewController&, bool) { log.push_back("hook"); });
  auto a = make("A");
  a->view();
  log.clear();
  a->beginAppearanceTransition(true, false);
  a->beginAppearanceTransition(true, false);  // repeated: dropped
  a->endAppearanceTransition();
  EXPECT_EQ(log, (std::vector<std::string>{"hook", "A.willAppear", "A.didAppear"}));
}

TEST_F(ViewControllerTest, PresentAndDismissAnimatedInThePhonesOrder) {
  auto a = make("A");
  auto window = showRoot(a);
  auto b = make("B");
  bool presented = false;
  a->presentViewController(b, true, [&] { presented = true; });
  EXPECT_EQ(log, (std::vector<std::string>{"B.loadView", "B.viewDidLoad", "A.willDisappear", "B.willAppear"}));
  EXPECT_EQ(a->presentedViewController(), b);
  EXPECT_EQ(b->presentingViewController(), a);
  EXPECT_TRUE(b->isBeingPresented());
  // Slides up from the bottom on the clock.
  EXPECT_EQ(b->view()->frame(), window->bounds());
  clock.advance(0.2s);
  EXPECT_FALSE(presented);
  clock.advance(0.2s);
  EXPECT_TRUE(presented);
  EXPECT_EQ(log, (std::vector<std::string>{"B.loadView", "B.viewDidLoad", "A.willDisappear", "B.willAppear",
                                           "B.didAppear", "A.didDisappear"}));
  EXPECT_EQ(a->view()->superview(), nullptr);

  log.clear();
  bool dismissed = false;
  b->dismissViewController(true, [&] { dismissed = true; });
  EXPECT_EQ(log, (std::vector<std::string>{"B.willDisappear", "A.willAppear"}));
  EXPECT_EQ(a->view()->superview(), window);
  clock.advance(0.4s);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(log, (std::vector<std::string>{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(b->presentingViewController(), nullptr);
  EXPECT_EQ(b->view()->superview(), nullptr);
}

TEST_F(ViewControllerTest, PresentingTwiceOrOffScreenDoesNothing) {
  auto a = make("A");
  auto window = showRoot(a);
  auto b = make("B");
  auto c = make("C");
  a->presentViewController(b, false);
  bool ran = false;
  a->presentViewController(c, false, [&] { ran = true; });
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(ran);
  EXPECT_EQ(a->presentedViewController(), b);

  auto offScreen = make("D");
  offScreen->presentViewController(c, false, [&] { ran = true; });
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(ran);
  EXPECT_EQ(c->presentingViewController(), nullptr);
}

TEST_F(ViewControllerTest, ChildPresentsFromItsRootAndDismissFromOutermostTakesAll) {
  auto root = make("Root");
  auto child = make("Child");
  root->addChildViewController(child);
  root->view()->addSubview(child->view());
  child->didMoveToParentViewController(root.get());
  auto window = showRoot(root);
  auto b = make("B");
  auto c = make("C");
  child->presentViewController(b, false);
  EXPECT_EQ(b->presentingViewController(), root);
  EXPECT_EQ(child->presentedViewController(), b);
  b->presentViewController(c, false);
  EXPECT_EQ(c->presentingViewController(), b);
  log.clear();

  root->dismissViewController(false);
  // Only the top and the presenter hear of it; the middle one was already out of sight.
  EXPECT_EQ(log, (std::vector<std::string>{"C.willDisappear", "Root.willAppear", "Child.willAppear",
                                           "C.didDisappear", "Root.didAppear", "Child.didAppear"}));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(b->presentedViewController(), nullptr);
  EXPECT_EQ(c->view()->superview(), nullptr);
  EXPECT_EQ(b->view()->superview(), nullptr);
  EXPECT_EQ(root->view()->superview(), window);
}

TEST_F(ViewControllerTest, ContainmentLinksAndCallbacks) {
  struct Child : ViewController {
    std::vector<std::string> moves;
    void willMoveToParentViewController(ViewController* p) override { moves.push_back(p ? "will+" : "will-"); }
    void didMoveToParentViewController(ViewController* p) override { moves.push_back(p ? "did+" : "did-"); }
  };
  auto parent = std::make_shared<ViewController>();
  auto child = std::make_shared<Child>();
  parent->addChildViewController(child);
  child->didMoveToParentViewController(parent.get());
  EXPECT_EQ(child->parentViewController(), parent);
  EXPECT_EQ(parent->childViewControllers().size(), 1u);
  child->willMoveToParentViewController(nullptr);
  child->removeFromParentViewController();
  EXPECT_EQ(child->parentViewController(), nullptr);
  EXPECT_TRUE(parent->childViewControllers().empty());
  EXPECT_EQ(child->moves, (std::vector<std::string>{"will+", "did+", "will-", "did-"}));
}

}  // namespace
}  // namespace ui
