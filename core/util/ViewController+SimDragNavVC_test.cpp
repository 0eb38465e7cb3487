/*
 * Checks, through the free functions, that plain controllers get the defaults and that a
 * controller deriving from SimDragNavVC gets its own answers.
 */
#include "core/util/ViewController+SimDragNavVC.h"

#include <gtest/gtest.h>

#include "ui/Button.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/Switch.h"
#include "ui/TextField.h"
#include "ui/Touch.h"
#include "ui/ViewController.h"

namespace {

// A screen that lets the drag run with its own gestures and begin anywhere.
class FreeDragController : public ui::ViewController, public SimDragNavVC {
 public:
  bool shouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer&) override { return true; }
  bool shouldBeginDragGesture(ui::GestureRecognizer&, const ui::Touch&) override { return true; }
};

TEST(ViewControllerSimDragNavVCTest, DefaultsKeepControlsTouchesAndRunAlone) {
  struct Case {
    const char* name;
    std::shared_ptr<ui::View> touched;
    bool plainBegins;
    bool ownBegins;
  };
  // Each touched view is tried on both controllers. The plain one refuses the drag on the button,
  // the switch and the text field, while the free one begins everywhere.
  const Case cases[] = {
      {"plain view", std::make_shared<ui::View>(), true, true},
      {"button", std::make_shared<ui::Button>(), false, true},
      {"switch", std::make_shared<ui::Switch>(), false, true},
      {"text field", std::make_shared<ui::TextField>(), false, true},
  };
  auto plain = std::make_shared<ui::ViewController>();
  auto own = std::make_shared<FreeDragController>();
  ui::PanGestureRecognizer drag;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Touch touch(1, nullptr, {10, 10}, fnd::Seconds(0));
    touch.setView(c.touched);
    EXPECT_EQ(shouldBeginDragGesture(*plain, drag, touch), c.plainBegins);
    EXPECT_EQ(shouldBeginDragGesture(*own, drag, touch), c.ownBegins);
  }
  ui::PanGestureRecognizer other;
  // Running together with other gestures is refused by default and allowed by the override.
  EXPECT_FALSE(shouldRecognizeSimultaneouslyWithGestureRecognizer(*plain, other));
  EXPECT_TRUE(shouldRecognizeSimultaneouslyWithGestureRecognizer(*own, other));
}

}  // namespace
