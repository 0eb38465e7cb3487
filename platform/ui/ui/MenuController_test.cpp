/*
 * Walks the shared edit menu through no first responder, a responder that refuses Copy, and one
 * that accepts it. It checks that the menu shows only in the last case, records its target, and on
 * Copy writes the view's string to the pasteboard and hides.
 */
#include "ui/MenuController.h"

#include <gtest/gtest.h>

#include "ui/Pasteboard.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

class CopyingView : public View {
 public:
  using View::View;
  bool canBecomeFirstResponder() const override { return true; }
  // The copies flag lets the test switch whether Copy is accepted.
  bool canPerformAction(EditAction action) const override { return copies && action == EditAction::Copy; }
  void copy() override { Pasteboard::general().setString("13812345678"); }
  bool copies = true;
};

TEST(MenuControllerTest, OffersWhatTheFirstResponderCanDoAndSendsIt) {
  auto window = std::make_shared<Window>();
  window->makeKeyAndVisible();
  auto view = std::make_shared<CopyingView>(gfx::Rect{10, 10, 100, 20});
  window->addSubview(view);
  auto& menu = MenuController::shared();
  // The pasteboard is the process's: what an earlier test copied stays there.
  Pasteboard::general().setString("copied earlier");

  menu.setMenuVisible(true, true);
  EXPECT_FALSE(menu.isMenuVisible());  // nobody to send a command to

  ASSERT_TRUE(view->becomeFirstResponder());
  view->copies = false;
  menu.setMenuVisible(true, true);
  EXPECT_FALSE(menu.isMenuVisible());

  view->copies = true;
  // The rect is the view's frame, given in the window's coordinates.
  menu.setTargetRect(view->frame(), window);
  menu.setMenuVisible(true, true);
  EXPECT_TRUE(menu.isMenuVisible());
  EXPECT_EQ(menu.visibleItems(), std::vector<EditAction>{EditAction::Copy});
  EXPECT_EQ(MenuController::titleForAction(EditAction::Copy), "拷贝");
  EXPECT_EQ(menu.targetRect(), (gfx::Rect{10, 10, 100, 20}));
  EXPECT_EQ(menu.targetView(), window);
  // Showing the menu has copied nothing yet.
  EXPECT_EQ(Pasteboard::general().string(), "copied earlier");

  EXPECT_TRUE(menu.performAction(EditAction::Copy));
  EXPECT_EQ(Pasteboard::general().string(), "13812345678");
  EXPECT_FALSE(menu.isMenuVisible());
  // performAction hid the menu, so the same command is now refused.
  EXPECT_FALSE(menu.performAction(EditAction::Copy));  // hidden now
}

}  // namespace
}  // namespace ui
