/*
 * Taps a plain view and a button inside a container carrying a tap action, with a manual clock in
 * use, and checks how many actions and button taps ran and how the plain view's touch ended. The
 * rows show the action runs when the plain view is tapped but not when the button is. They also
 * show that cancelling touches, on by default, turns the plain view's touch end into a cancel.
 */
#include "core/util/View+QLTap.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "ui/Button.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

// Tells how its touches ended.
class TouchEndView : public ui::View {
 public:
  using ui::View::View;
  // Each override records the ending and still hands the touches to the base view.
  void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override {
    endings.push_back("ended");
    ui::View::touchesEnded(touches, event);
  }
  void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override {
    endings.push_back("cancelled");
    ui::View::touchesCancelled(touches, event);
  }
  // One entry per ending call, in the order they came.
  std::vector<std::string> endings;
};

TEST(ViewQLTapTest, TapActionRunsForPlainViewsNotControlsAndCancelsTouchesAsAsked) {
  fnd::ManualClock& clock = fnd::useManualClock();
  // One row: where to tap, the cancel setting to pass (none calls the overload without it), and
  // the counts and plain-view endings expected.
  struct Case {
    const char* name;
    bool onButton;
    std::optional<bool> cancelsTouches;  // none: the default
    int actions;
    int buttonTaps;
    std::vector<std::string> plainEndings;
  };
  const Case cases[] = {
      {"plain view, default", false, std::nullopt, 1, 0, {"cancelled"}},
      {"plain view, cancels", false, true, 1, 0, {"cancelled"}},
      {"plain view, does not cancel", false, false, 1, 0, {"ended"}},
      {"button", true, std::nullopt, 0, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row builds its own window and views, so recognizers and endings from one row don't
    // reach the next.
    auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
    auto container = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 480});
    auto plain = std::make_shared<TouchEndView>(gfx::Rect{0, 0, 320, 200});
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, gfx::Rect{0, 300, 320, 100});
    int buttonTaps = 0;
    button->addTarget([&](ui::Control&, const ui::Event*) { ++buttonTaps; }, ui::ControlEventTouchUpInside);
    window->addSubview(container);
    container->addSubview(plain);
    container->addSubview(button);
    window->makeKeyAndVisible();

    int actions = 0;
    // The action's target, held for the whole row so the action keeps running.
    auto owner = std::make_shared<int>(0);
    auto action = [&](ui::GestureRecognizer&) { ++actions; };
    auto recognizer = c.cancelsTouches ? ql_addTapAction(*container, action, *c.cancelsTouches, owner)
                                       : ql_addTapAction(*container, action, owner);
    EXPECT_EQ(recognizer->view(), container);
    // Without the flag the recognizer cancels touches in the view.
    EXPECT_EQ(recognizer->cancelsTouchesInView(), c.cancelsTouches.value_or(true));

    ui::TouchDriver::tap(c.onButton ? static_cast<const ui::View&>(*button) : *plain);
    clock.advance(fnd::Seconds(1));
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(buttonTaps, c.buttonTaps);
    EXPECT_EQ(plain->endings, c.plainEndings);
  }
}

}  // namespace
