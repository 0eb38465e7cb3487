/*
 * Drives alerts and action sheets with taps and a manual clock. One Recorder logs every delegate
 * call from both kinds. The app window is made key before each test, so the tests can check that
 * key status comes back. The tests cover: a shown alert outliving its creator, the order of
 * delegate calls after a tap, dismissAll freeing every alert with no callbacks, and action-sheet
 * button order with cancel from the backdrop.
 */
#include "ui/AlertView.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "ui/ActionSheet.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// Logs both delegate kinds in the same words, so the expected logs read the same for alerts and
// sheets.
struct Recorder : AlertViewDelegate, ActionSheetDelegate {
  Log log;
  void clickedButtonAtIndex(AlertView&, int i) override { log.push_back("clicked " + std::to_string(i)); }
  void willDismissWithButtonIndex(AlertView&, int i) override { log.push_back("will " + std::to_string(i)); }
  void didDismissWithButtonIndex(AlertView&, int i) override { log.push_back("did " + std::to_string(i)); }
  void clickedButtonAtIndex(ActionSheet&, int i) override { log.push_back("clicked " + std::to_string(i)); }
  void willDismissWithButtonIndex(ActionSheet&, int i) override { log.push_back("will " + std::to_string(i)); }
  void didDismissWithButtonIndex(ActionSheet&, int i) override { log.push_back("did " + std::to_string(i)); }
};

class AlertTest : public ::testing::Test {
 protected:
  // The app window becomes key before any alert shows. The tests can then check that dismissal
  // hands key status back to it.
  void SetUp() override { app->makeKeyAndVisible(); }
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  std::shared_ptr<Window> app = std::make_shared<Window>();
};

TEST_F(AlertTest, AlertShowsInAnAlertWindowAndReportsTheTappedButton) {
  std::weak_ptr<AlertView> weak;
  {
    // The scope ends with only a weak pointer left outside, so the shown list is the alert's only
    // owner.
    auto alert = std::make_shared<AlertView>("", "确认要退出吗？", recorder, "取消", std::vector<std::string>{"确认"});
    alert->show();
    weak = alert;
  }
  auto alert = weak.lock();
  ASSERT_TRUE(alert);  // kept alive while shown
  EXPECT_EQ(alert->window()->windowLevel(), WindowLevelAlert);
  EXPECT_TRUE(alert->window()->isKeyWindow());
  // Two buttons side by side, cancel on the left.
  auto cancel = alert->buttonAtIndex(0), confirm = alert->buttonAtIndex(1);
  EXPECT_LT(cancel->frame().x(), confirm->frame().x());
  EXPECT_EQ(alert->card()->frame().width(), AlertView::kCardWidth);
  // At the tap only clicked and will are logged. did waits for the fade to finish on the clock.
  TouchDriver::tap(*confirm);
  EXPECT_EQ(recorder->log, (Log{"clicked 1", "will 1"}));
  // 0.3 s is longer than the 0.2 s fade, so finish has run.
  clock.advance(0.3s);
  EXPECT_EQ(recorder->log, (Log{"clicked 1", "will 1", "did 1"}));
  EXPECT_TRUE(AlertView::visibleAlerts().empty());
  EXPECT_TRUE(app->isKeyWindow());
  // Once dismissed, the test's own pointer is the last owner, so releasing it frees the alert.
  alert.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(AlertTest, ClosingAllTakesEveryAlertAwayAtOnceTellingNoDelegate) {
  auto quit = std::make_shared<AlertView>("", "确认要退出吗？", recorder, "取消", std::vector<std::string>{"确认"});
  quit->show();
  auto empty = std::make_shared<AlertView>("", "回复内容不能为空哦", recorder, "知道了");
  empty->show();
  std::weak_ptr<AlertView> weakQuit = quit, weakEmpty = empty;
  // Dropping the local pointers leaves the shown list as the only owner of each alert.
  quit.reset();
  empty.reset();

  AlertView::dismissAll();
  EXPECT_TRUE(AlertView::visibleAlerts().empty());
  EXPECT_TRUE(weakQuit.expired()) << "nothing left holding it, nor it its window";
  EXPECT_TRUE(weakEmpty.expired());
  // Only the app window is still listed, because the alert windows were hidden.
  EXPECT_EQ(Application::shared().windows(), std::vector<std::shared_ptr<Window>>{app});
  EXPECT_TRUE(app->isKeyWindow());
  clock.advance(1s);
  EXPECT_TRUE(recorder->log.empty());
}

TEST_F(AlertTest, ActionSheetOrdersButtonsAndTheBackdropCancels) {
  auto sheet = std::make_shared<ActionSheet>("", recorder, "取消", std::nullopt, std::vector<std::string>{"拍照", "相册"});
  // A sheet's cancel button follows its other buttons: with two others it is index 2. Adding a
  // third gives the new button 2 and moves cancel to 3.
  EXPECT_EQ(sheet->cancelButtonIndex(), 2);
  EXPECT_EQ(sheet->addButtonWithTitle("更多"), 2);
  EXPECT_EQ(sheet->cancelButtonIndex(), 3);
  sheet->showInView(app.get());
  auto cancel = sheet->buttonAtIndex(3);
  EXPECT_EQ(cancel->frame().maxY(), sheet->bounds().height() - ActionSheet::kMargin);
  EXPECT_LT(sheet->buttonAtIndex(0)->frame().y(), sheet->buttonAtIndex(1)->frame().y());
  // A tap on the backdrop above the buttons cancels the sheet, so the log shows the cancel index
  // 3.
  TouchDriver::tapAt({100, 50});
  clock.advance(0.3s);
  EXPECT_EQ(recorder->log, (Log{"clicked 3", "will 3", "did 3"}));
  EXPECT_FALSE(sheet->isVisible());
}

}  // namespace
}  // namespace ui
