/*
 * Tests the portal's static registry and showing logic: URL keys, resolving a URL to a controller
 * by asking handlers, transfers with their completion and error, trunk comparison, the
 * top-controller search and segue-based showing with and without a delegate. Handlers come in
 * through `add`, which logs into a vector held only by a weak pointer, so a handler an earlier
 * test left in the registry finds its log gone and answers null. Windows made key give the
 * top-controller search its start, and the manual clock steps animations.
 */
#include "core/portal/QLPortal.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/portal/QLPortalDelegate.h"
#include "core/util/Url+QLURL.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

namespace {

using VC = std::shared_ptr<ui::ViewController>;

// The parse result is dereferenced unchecked, so every text given here must parse.
fnd::Url portalURL(const char* text) { return *fnd::Url::parse(text); }

// Handlers log their calls as "name(url,transfer)" and answer their controller or null. The
// registry is the process's: a handler stays after its test, and then logs and answers
// nothing, so the later tests of the process go on to their own.
class QLPortalTest : public ::testing::Test {
 protected:
  // The delegate is the process's: one a test sets would take over the next test's showing.
  void TearDown() override { QLPortal::setDelegate(nullptr); }

  // A titled plain controller, compared by identity in the expectations.
  VC named(const std::string& title) {
    auto controller = std::make_shared<ui::ViewController>();
    controller->setTitle(title);
    return controller;
  }
  // A null `registered` registers with no URL, which adds a default handler: one asked when no key
  // on the URL's path answers.
  void add(const char* registered, const std::string& name, VC answer) {
    std::optional<fnd::Url> key;
    if (registered) key = portalURL(registered);
    QLPortal::registerPortalWithURL(
        key, [log = std::weak_ptr(log_), name, answer](const std::optional<fnd::Url>& u, bool transfer,
                                                       const VC&) -> VC {
          // Once the fixture that owns the log is destroyed the lock fails, and the handler logs
          // nothing and answers null.
          const auto calls = log.lock();
          if (!calls) return nullptr;
          calls->push_back(name + "(" + (u ? u->absoluteString() : "nil") + "," +
                           (transfer ? "YES" : "NO") + ")");
          return answer;
        });
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  // The fixture owns the log; handlers reach it only weakly, and `calls_` is a plain view of the
  // same vector.
  std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
  std::vector<std::string>& calls_ = *log_;
};

TEST_F(QLPortalTest, KeysAreSchemeHostAndPath) {
  // The key keeps scheme, host and path; query and fragment are dropped.
  EXPECT_EQ(QLPortal::keyOfURL(portalURL("quillor://h.example/behavior?tab=1#x")),
            "quillor://h.example/behavior");
  // A URL with no path keys on scheme and host alone.
  EXPECT_EQ(QLPortal::keyOfURL(portalURL("quillor://h.example")), "quillor://h.example");
}

TEST_F(QLPortalTest, ResolutionAsksTheURLThenItsParentsThenTheDefaults) {
  auto behavior = named("behavior");
  add("quillor://h/behavior", "behavior", behavior);
  add("quillor://h/behavior/x", "parent", nullptr);
  add(nullptr, "default", nullptr);
  struct Case {
    const char* url;
    VC expected;
    std::vector<std::string> calls;
  };
  // Traced: ".../behavior/x/y" has no handler of its own, so its parent ".../behavior/x" is asked
  // and answers null, then ".../behavior" answers. URLs with no registered key on their path reach
  // only the default, which answers null.
  const Case cases[] = {
      {"quillor://h/behavior?tab=1", behavior, {"behavior(quillor://h/behavior?tab=1,NO)"}},
      {"quillor://h/behavior/x/y", behavior,
       {"parent(quillor://h/behavior/x/y,NO)", "behavior(quillor://h/behavior/x/y,NO)"}},
      {"quillor://h/other", nullptr, {"default(quillor://h/other,NO)"}},
      {"quillor://other/behavior", nullptr, {"default(quillor://other/behavior,NO)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    calls_.clear();
    EXPECT_EQ(QLPortal::targetViewControllerFromURL(portalURL(c.url)), c.expected);
    EXPECT_EQ(calls_, c.calls);
  }
  calls_.clear();
  // Without a URL only the defaults are asked, and the log shows "nil".
  EXPECT_EQ(QLPortal::targetViewControllerFromURL(std::nullopt), nullptr);
  EXPECT_EQ(calls_, (std::vector<std::string>{"default(nil,NO)"}));
}

// Handlers under one key are asked in the order they were added, and asking stops at the first
// non-null answer, so "third" is never logged.
TEST_F(QLPortalTest, TwoHandlersUnderOneKeyAreAskedInOrderUntilOneAnswers) {
  auto second = named("second");
  add("quillor://h/feedstatus", "first", nullptr);
  add("quillor://h/feedstatus", "second", second);
  add("quillor://h/feedstatus", "third", named("third"));
  EXPECT_EQ(QLPortal::targetViewControllerFromURL(portalURL("quillor://h/feedstatus")), second);
  EXPECT_EQ(calls_, (std::vector<std::string>{"first(quillor://h/feedstatus,NO)",
                                              "second(quillor://h/feedstatus,NO)"}));
}

TEST_F(QLPortalTest, ATransferRunsTheHandlersWithTransferAndReportsTheController) {
  auto root = named("root");
  auto window = std::make_shared<ui::Window>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  auto park = named("park");
  VC sourceSeen;
  QLPortal::registerPortalWithURL(portalURL("quillor://h/learningpark"),
                                  [&](const std::optional<fnd::Url>&, bool transfer, const VC& s) {
                                    EXPECT_TRUE(transfer);
                                    sourceSeen = s;
                                    return park;
                                  });
  int completions = 0;
  // With a null source the handler receives the top controller, here the window's root; the
  // completion runs before the call returns.
  QLPortal::transferFromViewController(nullptr, portalURL("quillor://h/learningpark"),
                                       [&](const VC& found, const fnd::OptionalError& error) {
                                         ++completions;
                                         EXPECT_EQ(found, park);
                                         EXPECT_FALSE(error);
                                       });
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(sourceSeen, root) << "the top controller stands in for a missing source";

  // Without a URL nothing is resolved and the completion is never called.
  QLPortal::transferFromViewController(root, std::nullopt,
                                       [&](const VC&, const fnd::OptionalError&) { ++completions; });
  EXPECT_EQ(completions, 1) << "no URL: no completion";
}

TEST_F(QLPortalTest, AnUnhandledURLGoesToTheApplicationOrFailsWith404) {
  add("quillor://h/behavior", "behavior", nullptr);
  struct Outcome {
    VC found;
    fnd::OptionalError error;
  };
  auto transfer = [](const char* text) {
    Outcome outcome;
    QLPortal::transferFromViewController(std::make_shared<ui::ViewController>(), portalURL(text),
                                         [&](const VC& f, const fnd::OptionalError& e) {
                                           outcome.found = f;
                                           outcome.error = e;
                                         });
    return outcome;
  };

  // No handler answers this URL: the completion gets null and a 404 error whose info carries the
  // URL in its message.
  Outcome missing = transfer("quillor://h/nothing");
  EXPECT_EQ(missing.found, nullptr);
  ASSERT_TRUE(missing.error);
  EXPECT_EQ(missing.error->domain, "com.orvane.portal");
  EXPECT_EQ(missing.error->code, 404);
  EXPECT_EQ(missing.error->userInfo,
            (fnd::Json{{"NSURL", "Page not Found according to URL:quillor://h/nothing"}}));

  // The application's log is the process's: earlier tests' URLs come first.
  auto& application = ui::Application::shared();
  // Baseline count, since the application's log keeps URLs from earlier tests.
  const std::size_t logged = application.openedURLs().size();
  // An https URL no handler answers is not an error: it is handed to the application.
  Outcome web = transfer("https://www.example.com/a");
  EXPECT_EQ(web.found, nullptr);
  EXPECT_FALSE(web.error) << "the application takes the URL";
  EXPECT_EQ(application.openedURLs().size(), logged) << "opened on the next turn";
  // The application records the URL only when the main run loop turns.
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(std::vector<std::string>(application.openedURLs().begin() + logged, application.openedURLs().end()),
            (std::vector<std::string>{"https://www.example.com/a"}));
}

// A default handler that answers takes a URL with no matching key, and no error is reported.
TEST_F(QLPortalTest, ADefaultHandlerTakesWhatNoKeyTakes) {
  auto fallback = named("fallback");
  add(nullptr, "default", fallback);
  fnd::OptionalError error;
  VC found;
  QLPortal::transferFromViewController(std::make_shared<ui::ViewController>(),
                                       portalURL("quillor://h/nothing"),
                                       [&](const VC& f, const fnd::OptionalError& e) {
                                         found = f;
                                         error = e;
                                       });
  EXPECT_EQ(found, fallback);
  EXPECT_FALSE(error);
}

TEST_F(QLPortalTest, TrunksCompareSchemeHostAndPathExactly) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Scheme, host and path must match exactly and case-sensitively; query and fragment are ignored.
  // A URL with no host never shares a trunk, not even with an identical one.
  const Case cases[] = {
      {"quillor://h/behavior", "quillor://h/behavior?tab=1", true},
      {"quillor://h/behavior#top", "quillor://h/behavior", true},
      {"quillor://h/behavior", "QUILLOR://h/behavior", false},
      {"quillor://h/behavior", "quillor://H/behavior", false},
      {"quillor://h/behavior", "quillor://h/Behavior", false},
      {"quillor://h/behavior", "quillor://h/behavior/x", false},
      {"quillor://h/behavior", "/behavior", false},
      {"quillor:behavior", "quillor:behavior", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    // Checked both ways round, so the comparison must be symmetric.
    EXPECT_EQ(hasSameTrunkWithURL(portalURL(c.a), portalURL(c.b)), c.same);
    EXPECT_EQ(hasSameTrunkWithURL(portalURL(c.b), portalURL(c.a)), c.same);
  }
}

TEST_F(QLPortalTest, TheTopControllerIsFoundThroughStacksTabsAndPresentations) {
  auto first = named("first");
  auto pushed = named("pushed");
  auto navigation = std::make_shared<ui::NavigationController>(first);
  navigation->pushViewController(pushed, false);
  auto other = std::make_shared<ui::NavigationController>(named("other"));
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({other, navigation});
  tabs->setSelectedIndex(1);
  auto window = std::make_shared<ui::Window>();
  window->setRootViewController(tabs);
  window->makeKeyAndVisible();

  // Null gives null; a navigation stack gives its top; a tab bar follows its selected tab.
  EXPECT_EQ(QLPortal::traverseTopViewController(nullptr), nullptr);
  EXPECT_EQ(QLPortal::traverseTopViewController(navigation), pushed);
  EXPECT_EQ(QLPortal::traverseTopViewController(tabs), pushed);
  EXPECT_EQ(QLPortal::topViewController(), pushed);

  auto modalTop = named("modal");
  auto modal = std::make_shared<ui::NavigationController>(modalTop);
  // Once the pushed screen presents a stack, the top is that stack's top screen.
  pushed->presentViewController(modal, false);
  EXPECT_EQ(QLPortal::topViewController(), modalTop);
  auto alert = named("alert");
  modalTop->presentViewController(alert, false);
  // A plain presented controller is itself the top.
  EXPECT_EQ(QLPortal::topViewController(), alert);
}

// A delegate that answers both questions.
class RecordingPortalDelegate : public QLPortalDelegate {
 public:
  // Records the controller and segue and answers true, so the portal treats the showing as done.
  bool showViewController(const VC& controller, const VC&, long segue) override {
    shown.emplace_back(controller, segue);
    return true;
  }
  std::optional<VC> currentViewController() override { return current; }
  std::vector<std::pair<VC, long>> shown;
  VC current;
};

// With a delegate set, the top controller is the delegate's answer and showing is forwarded with
// the segue unchanged.
TEST_F(QLPortalTest, ADelegateTakesOverShowingAndTheTopController) {
  auto delegate = std::make_shared<RecordingPortalDelegate>();
  delegate->current = named("current");
  QLPortal::setDelegate(delegate);
  EXPECT_EQ(QLPortal::topViewController(), delegate->current);
  auto target = named("target");
  QLPortal::showViewController(target, delegate->current, 2);
  ASSERT_EQ(delegate->shown.size(), 1u);
  EXPECT_EQ(delegate->shown[0].first, target);
  EXPECT_EQ(delegate->shown[0].second, 2);
}

TEST_F(QLPortalTest, WithoutADelegateTheSegueDecidesHowToShow) {
  auto source = named("source");
  auto navigation = std::make_shared<ui::NavigationController>(source);
  auto window = std::make_shared<ui::Window>();
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();

  auto pushedAnimated = named("a");
  QLPortal::showViewController(pushedAnimated, source, 0);
  // The animated push must finish before the next push.
  clock_.advance(fnd::Seconds(1));
  auto pushedAtOnce = named("b");
  QLPortal::showViewController(pushedAtOnce, pushedAnimated, 1);
  // Segue 0 pushed animated and segue 1 pushed at once, both on the source's stack.
  EXPECT_EQ(navigation->viewControllers(), (std::vector<VC>{source, pushedAnimated, pushedAtOnce}));
  QLPortal::showViewController(named("ignored"), pushedAtOnce, 7);
  // Segue 7 is not one the portal knows, so nothing is pushed.
  EXPECT_EQ(navigation->viewControllers().size(), 3u);

  auto wrapped = named("wrapped");
  // Segue 3 wraps the controller in a new navigation stack and presents that.
  QLPortal::showViewController(wrapped, pushedAtOnce, 3);
  auto presented = std::dynamic_pointer_cast<ui::NavigationController>(
      pushedAtOnce->presentedViewController());
  ASSERT_TRUE(presented);
  EXPECT_EQ(presented->viewControllers(), (std::vector<VC>{wrapped}));
  clock_.advance(fnd::Seconds(1));
  // Dismissed so that `pushedAtOnce` is free to present again.
  presented->dismissViewController(false);
  clock_.advance(fnd::Seconds(1));

  auto modal = named("modal");
  // Segue 2 presents the controller itself, without a stack.
  QLPortal::showViewController(modal, pushedAtOnce, 2);
  EXPECT_EQ(pushedAtOnce->presentedViewController(), modal);
}

}  // namespace
