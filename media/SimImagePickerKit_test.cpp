/*
 * Runs SimImagePickerKit end to end on a simulated phone screen, and once on a tablet screen, with
 * a manual clock. Each test sets up a new kit, shows a picker or a browser over the host
 * controller, and acts on it through taps or direct calls. It then checks what reached the finish
 * callback and, through a weak pointer, whether the kit was released. The fixture adds twelve
 * pictures whose pixel widths identify them, and `record` turns each callback into a string so
 * results compare as plain vectors. Clock advances after each step let presentations, dismissals
 * and alerts settle before they are checked.
 */
#include "media/SimImagePickerKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "media/SimAssetCell.h"
#include "media/SimAssetsCollectionVC.h"
#include "media/SimImageEditModel.h"
#include "media/SimPhotoBrowser.h"
#include "media/SimMulImagePickerVC.h"
#include "tests/support/PhotoFolder.h"
#include "tests/support/ScreenLeftovers.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/PopoverController.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// Collects the texts of a view and its subviews, depth first. A hidden view is skipped together
// with its whole subtree, so texts of views that have left the screen do not count.
void kitCollectTexts(const ui::View& view, std::vector<std::string>& texts) {
  if (view.isHidden()) return;
  for (const auto& text : view.dumpTexts()) texts.push_back(text);
  for (const auto& sub : view.subviews()) kitCollectTexts(*sub, texts);
}

class SimImagePickerKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    // Pictures p10 to p21 are 30 to 41 pixels wide and 20 high, so width 30 + i stands for the
    // i-th picture added. The multi-picker case below expects "30 31 32" for the first three.
    for (int i = 0; i < 12; ++i) photos.addPicture("", "p" + std::to_string(10 + i) + ".png", 30 + i, 20);
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    // Lets the window's appearance finish before any test presents over the host.
    clock.advance(1s);
  }
  // What a test leaves on screen would meet the next test of the same process.
  void TearDown() override { qltest::clearScreenLeftovers(); }
  // Searches every window of the application, not only the test's own window, so alerts shown in
  // their own window are found too.
  bool onScreen(const std::string& text) {
    std::vector<std::string> texts;
    for (const auto& w : ui::Application::shared().windows()) kitCollectTexts(*w, texts);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // The multi-picker the kit presented, once its grid is up.
  std::shared_ptr<SimAssetsCollectionVC> presentedGrid() {
    auto picker = std::dynamic_pointer_cast<SimMulImagePickerVC>(host->presentedViewController());
    if (!picker) return nullptr;
    const auto& stack = picker->innerNavigationController()->viewControllers();
    return stack.size() > 1 ? std::dynamic_pointer_cast<SimAssetsCollectionVC>(stack.back()) : nullptr;
  }
  // Taps the check button of one cell in section 0, then advances the clock so the grid's
  // reaction, such as an alert, takes effect.
  void tapCheck(const SimAssetsCollectionVC& grid, std::size_t item) {
    auto cell = std::static_pointer_cast<SimAssetCell>(grid.collectionView()->cellForItem({0, item}));
    ui::TouchDriver::tap(*cell->checkBtn());
    clock.advance(1s);
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  qltest::TemporaryHome home;
  qltest::PhotoFolder photos{ui::ImagePickerController::photoFolder()};
  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::vector<std::string> results;
  // Logs "nil" for a null result, else the pixel widths joined by spaces in callback order. For
  // example, two pictures of widths 30 and 31 give "30 31".
  std::function<void(const SimImagePickerKit::Images&)> record = [this](const SimImagePickerKit::Images& images) {
    if (!images) {
      results.push_back("nil");
      return;
    }
    std::string widths;
    for (const auto& image : *images) widths += (widths.empty() ? "" : " ") + std::to_string(image->pixelWidth());
    results.push_back(widths);
  };
};

// `instance` returns a new kit on every call, and settings made on one kit do not reach another.
// The defaults checked here are a maximum of 1, type 0, a current count of 0 and no editing.
TEST_F(SimImagePickerKitTest, EveryInstanceIsANewKitWithTheDefaults) {
  auto first = SimImagePickerKit::instance();
  auto second = SimImagePickerKit::instance();
  ASSERT_NE(first, second);
  first->setMaxPicCount(9);
  first->setPickerType(2);
  EXPECT_EQ(second->maxPicCount(), 1);
  EXPECT_EQ(second->pickerType(), 0);
  EXPECT_EQ(second->currentCount(), 0);
  EXPECT_FALSE(second->allowsEditing());
}

// The default type 0 asks for the camera. The simulated device has none, so only the alert
// appears. Nothing is presented, the callback is never called, and nothing else keeps the kit once
// the scope ends.
TEST_F(SimImagePickerKitTest, CameraIsReportedMissingAndNothingIsCalledBack) {
  std::weak_ptr<SimImagePickerKit> weak;
  {
    auto kit = SimImagePickerKit::instance();
    weak = kit;
    kit->setFinishPickerWithImages(record);
    // The kit's last strong reference goes at the closing brace, before any clock advance.
    kit->showImagePickerInVC(host);
  }
  clock.advance(1s);
  EXPECT_TRUE(onScreen("该设备没有摄像头"));
  EXPECT_TRUE(onScreen("提示"));
  EXPECT_TRUE(onScreen("确认"));
  EXPECT_EQ(host->presentedViewController(), nullptr);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(weak.expired());
}

// Type 5 matches no special case and falls through to the system photo library. The presented
// picker keeps the kit alive until a cancel dismisses it and frees the kit.
TEST_F(SimImagePickerKitTest, AnyOtherTypeOpensTheSystemLibraryAndACancelHandsBackNil) {
  std::weak_ptr<SimImagePickerKit> weak;
  {
    auto kit = SimImagePickerKit::instance();
    weak = kit;
    kit->setPickerType(5);
    kit->setFinishPickerWithImages(record);
    kit->showImagePickerInVC(host);
  }
  clock.advance(1s);
  auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(host->presentedViewController());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::PhotoLibrary);
  EXPECT_FALSE(picker->navigationBar()->isTranslucent());
  EXPECT_FALSE(weak.expired()) << "the kit lives while its picker is up";
  picker->cancel();
  clock.advance(1s);
  EXPECT_EQ(results, std::vector<std::string>{"nil"});
  EXPECT_EQ(host->presentedViewController(), nullptr);
  EXPECT_TRUE(weak.expired());
}

// Calls didFinishPicking directly with a 40×30 original and a 30×30 edited image. The reported
// width shows which one was handed back: 40 without editing, 30 with it.
TEST_F(SimImagePickerKitTest, TheSystemPickerHandsBackThePictureTakenOrItsEditedPart) {
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing);
    results.clear();
    auto kit = SimImagePickerKit::instance();
    kit->setPickerType(1);
    kit->setAllowsEditing(editing);
    kit->setFinishPickerWithImages(record);
    kit->showImagePickerInVC(host);
    clock.advance(1s);
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(host->presentedViewController());
    ASSERT_TRUE(picker);
    kit->didFinishPicking(*picker, {gfx::Image::filled(40, 30, 1, gfx::Color::red()),
                                    gfx::Image::filled(30, 30, 1, gfx::Color::red()), {5, 0, 30, 30}, {}});
    clock.advance(1s);
    EXPECT_EQ(results, std::vector<std::string>{editing ? "30" : "40"});
    EXPECT_EQ(host->presentedViewController(), nullptr);
  }
}

// Each case gives a maximum, a count the caller already holds, and how many more can be selected.
// Nine with three held leaves 6 to select. A held count above the maximum, as in two with five
// held, leaves 0.
TEST_F(SimImagePickerKitTest, MultiPickerLimitsCountWhatTheCallerHoldsAndHandsBackFullPictures) {
  struct Case {
    long maximum, current;
    std::size_t selectable;
    std::string widths;  // of the full-screen pictures handed back
  };
  for (const auto& c : std::vector<Case>{{9, 3, 6, "30 31 32 33 34 35"}, {3, 0, 3, "30 31 32"}, {2, 5, 0, ""}}) {
    SCOPED_TRACE(std::to_string(c.maximum) + "/" + std::to_string(c.current));
    results.clear();
    auto kit = SimImagePickerKit::instance();
    kit->setPickerType(2);
    kit->setMaxPicCount(c.maximum);
    kit->setCurrentCount(c.current);
    kit->setFinishPickerWithImages(record);
    kit->showImagePickerInVC(host);
    std::weak_ptr<SimImagePickerKit> weakKit = kit;
    // From here only the presented picker holds the kit, so weakKit tells whether the picker keeps
    // it alive.
    kit.reset();
    // The album fetch is asynchronous, so the run loop is driven until the grid has been pushed.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return presentedGrid() != nullptr; }, 30s));
    clock.advance(1s);
    EXPECT_FALSE(weakKit.expired()) << "the kit lives while its picker is up";
    auto grid = presentedGrid();
    auto picker = grid->imagePicker();
    // Type 2 makes a multi-picker limited to photos (filter 1) with multiple selection.
    EXPECT_EQ(picker->filterType(), 1u);
    EXPECT_TRUE(picker->allowsMultipleSelection());
    // Taps one cell more than can be selected. The extra tap is refused and brings up the limit
    // alert, which names the maximum and not the number left. In the {9, 3} case, seven taps leave
    // six assets selected.
    for (std::size_t item = 0; item <= c.selectable; ++item) tapCheck(*grid, item);
    EXPECT_EQ(picker->selectedAssets().size(), c.selectable);
    EXPECT_TRUE(onScreen("最多只能添加" + std::to_string(c.maximum) + "张图片"));
    clock.advance(5s);
    if (c.selectable == 0) {
      // Nothing selected: finishing calls nothing back, the picker still goes.
      grid->doFinish();
      clock.advance(1s);
      EXPECT_TRUE(results.empty());
    } else {
      // The full-screen pictures come back in grid order, so six selections give widths 30 to 35.
      ui::TouchDriver::tap(*grid->finishButton());
      clock.advance(1s);
      EXPECT_EQ(results, std::vector<std::string>{c.widths});
    }
    EXPECT_EQ(host->presentedViewController(), nullptr);
    // Releases the test's own references so that only the kit's own links decide whether it lives.
    grid.reset();
    picker.reset();
    EXPECT_TRUE(weakKit.expired());
  }
}

// Dismissing the picker from outside ends the pick with no callback, and the kit goes with the
// picker.
TEST_F(SimImagePickerKitTest, AMultiPickerTakenDownWithoutAResultTakesItsKitAlong) {
  auto kit = SimImagePickerKit::instance();
  kit->setPickerType(2);
  kit->setFinishPickerWithImages(record);
  kit->showImagePickerInVC(host);
  std::weak_ptr<SimImagePickerKit> weakKit = kit;
  kit.reset();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return presentedGrid() != nullptr; }, 30s));
  clock.advance(1s);
  EXPECT_FALSE(weakKit.expired());
  host->dismissViewController(false);
  clock.advance(1s);
  EXPECT_EQ(host->presentedViewController(), nullptr);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(weakKit.expired());
}

// The grid's cancel reaches the kit, which reports a null result, shown as "nil", and dismisses
// the picker.
TEST_F(SimImagePickerKitTest, CancellingTheMultiPickerHandsBackNil) {
  auto kit = SimImagePickerKit::instance();
  kit->setPickerType(2);
  kit->setFinishPickerWithImages(record);
  kit->showImagePickerInVC(host);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return presentedGrid() != nullptr; }, 30s));
  clock.advance(1s);
  presentedGrid()->doCancel();
  clock.advance(1s);
  EXPECT_EQ(results, std::vector<std::string>{"nil"});
  EXPECT_EQ(host->presentedViewController(), nullptr);
}

}  // namespace

namespace {

// record() here builds an edit model holding a 20×20 processed image. It hides the base fixture's
// callback member of the same name, and these tests do not use that callback.
class SimImagePickerKitBrowserTest : public SimImagePickerKitTest {
 protected:
  std::shared_ptr<SimImageEditModel> record() {
    auto model = std::make_shared<SimImageEditModel>();
    model->setProcessImage(gfx::Image::filled(20, 20, 1, gfx::Color::red()));
    return model;
  }
};

// With no contents the kit shows nothing and returns null. A host outside any navigation stack
// gets the browser presented modally, and a host inside one gets it pushed onto that stack.
TEST_F(SimImagePickerKitBrowserTest, BrowserIsPushedInANavigationStackElsePresentedAndReportsItsClose) {
  auto kit = SimImagePickerKit::instance();
  std::vector<bool> closes;
  kit->setFinishImageBrowser([&](SimPhotoBrowser&, bool changed) { closes.push_back(changed); });
  EXPECT_EQ(kit->showImageBrowserInVC(host), nullptr) << "nothing to show";
  EXPECT_EQ(host->presentedViewController(), nullptr);

  kit->setImageContents({gfx::Image::filled(20, 20, 1, gfx::Color::red())});
  auto presented = kit->showImageBrowserInVC(host);
  clock.advance(1s);
  ASSERT_TRUE(presented);
  EXPECT_EQ(host->presentedViewController(), presented);
  EXPECT_EQ(kit->photoBrowserVC(), presented);
  // Quitting without changes reports false to the close callback and dismisses the browser.
  presented->doQuitVC();
  clock.advance(1s);
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_EQ(host->presentedViewController(), nullptr);

  auto screen = std::make_shared<ui::ViewController>();
  auto navigation = std::make_shared<ui::NavigationController>(screen);
  // Puts the new screen at the root of a navigation stack, so the next show pushes instead of
  // presenting.
  window->setRootViewController(navigation);
  clock.advance(1s);
  auto pushed = kit->showImageBrowserInVC(screen);
  clock.advance(1s);
  ASSERT_TRUE(pushed);
  EXPECT_EQ(navigation->viewControllers().back(), pushed);
}

// A list that mixes an edit record with a plain image opens nothing. A list of edit records only
// opens a browser with editing and deleting, on page setInitIndex.
TEST_F(SimImagePickerKitBrowserTest, EditingOpensOnlyOverEditRecords) {
  auto kit = SimImagePickerKit::instance();
  kit->setImageContents({record(), gfx::Image::filled(20, 20, 1, gfx::Color::red())});
  kit->showImagewEditInVC(host);
  clock.advance(1s);
  EXPECT_EQ(host->presentedViewController(), nullptr);

  kit->setImageContents({record(), record()});
  kit->setInitIndex(1);
  kit->showImagewEditInVC(host);
  clock.advance(1s);
  auto browser = std::dynamic_pointer_cast<SimPhotoBrowser>(host->presentedViewController());
  ASSERT_TRUE(browser);
  EXPECT_TRUE(browser->enableEdit());
  EXPECT_TRUE(browser->enableDelete());
  EXPECT_EQ(browser->currentPageIndex(), 1u);
  EXPECT_EQ(kit->photoBrowserVC(), nullptr) << "only the plain browser is remembered";
}

// On a tablet screen the library picker is shown in a popover instead of a modal presentation, and
// the kit keeps that popover.
TEST(SimImagePickerKitPadTest, LibraryOpensInAPopoverUnderTheHostsTopEdge) {
  fnd::ManualClock& clock = fnd::useManualClock();
  qltest::TemporaryHome home;
  qltest::PhotoFolder photos{ui::ImagePickerController::photoFolder()};
  photos.addPicture("", "a.png");
  ui::Screen::setMain(ui::ScreenClass::iPad);
  auto host = std::make_shared<ui::ViewController>();
  auto window = std::make_shared<ui::Window>();
  window->setRootViewController(host);
  window->makeKeyAndVisible();
  clock.advance(1s);
  std::vector<std::string> results;
  auto kit = SimImagePickerKit::instance();
  kit->setPickerType(1);
  kit->setFinishPickerWithImages([&](const SimImagePickerKit::Images& images) {
    results.push_back(images ? std::to_string(images->size()) : "nil");
  });
  kit->showImagePickerInVC(host);
  clock.advance(1s);
  auto first = kit->popover();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isPopoverVisible());
  // The host presents nothing modally. The popover's 320-wide view is centred on the arrow's x of
  // 384, so it starts at 384 − 160 = 224.
  EXPECT_EQ(host->presentedViewController(), nullptr);
  // Hung from (0, 0, 768, 100): the arrow's tip on (384, 100).
  EXPECT_EQ(first->popoverView()->frame(), gfx::Rect(224, 100, 320, 493));

  // A tap outside closes it and reports nothing; the kit keeps it until the next pick.
  ui::TouchDriver::tapAt({700, 900});
  clock.advance(1s);
  EXPECT_FALSE(first->isPopoverVisible());
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(kit->popover(), first);

  // A new pick builds a new popover in place of the old, closed one.
  kit->showImagePickerInVC(host);
  clock.advance(1s);
  ASSERT_NE(kit->popover(), first);
  auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(kit->popover()->contentViewController());
  ASSERT_TRUE(picker);
  picker->cancel();
  clock.advance(1s);
  EXPECT_EQ(results, std::vector<std::string>{"nil"});
  // Cancel reports "nil" and the kit lets go of its popover, unlike the tap outside above.
  EXPECT_EQ(kit->popover(), nullptr);
}

}  // namespace
