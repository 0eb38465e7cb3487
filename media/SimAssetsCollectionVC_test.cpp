/*
 * These tests drive the multi-image picker in a window on a manual clock, over a photo folder in a
 * temporary home, and check the asset grid the picker pushes above its album list. The fixture
 * builds numbered pictures, shows a fresh picker with chosen selection settings, and finds the
 * grid as the top of the picker's inner navigation stack. Helpers tap check marks and read back
 * the picker's selection and the cells' check states, so each test compares whole lists. Cases
 * cover the empty album, layout and the first scroll, duration text, cell layout, selection
 * limits, finishing, refused pictures, library changes and the photo browser.
 */
#include "media/SimAssetsCollectionVC.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "media/SimAssetCell.h"
#include "media/SimMulImagePickerDelegate.h"
#include "media/SimMulImagePickerVC.h"
#include "media/SimPhotoBrowser.h"
#include "media/SimVideoBar.h"
#include "media/SimVideoPlayIconView.h"
#include "photolibrary/Asset.h"
#include "photolibrary/AssetGroup.h"
#include "photolibrary/PhotoLibrary.h"
#include "tests/support/PhotoFolder.h"
#include "tests/support/ScreenLeftovers.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ImageView.h"
#include "ui/Toolbar.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// Records each finish call as the file names in the order the picker handed them over; an empty
// `finishes` means the delegate was never called.
struct GridPicks : SimMulImagePickerDelegate {
  std::vector<std::vector<std::string>> finishes;  // file names
  void simImagePickerDidFinishPickerWithAssets(SimMulImagePickerVC&,
                                              const std::vector<std::shared_ptr<photolibrary::Asset>>& assets) override {
    std::vector<std::string> names;
    for (const auto& asset : assets) names.push_back(asset->file().filename().string());
    finishes.push_back(names);
  }
};

class SimAssetsCollectionVCTest : public ::testing::Test {
 protected:
  // The layout numbers below (375 points wide, toolbar at 623 of 667) rely on this screen class.
  void SetUp() override { ui::Screen::setMain(ui::ScreenClass::iPhone6); }
  // What a test leaves on screen would meet the next test of the same process.
  void TearDown() override { qltest::clearScreenLeftovers(); }
  // Names run p000.png, p001.png, …, the names the expectations use; the empty album argument puts
  // them in the album the grid opens on, while the library change test uses "Zoo" for another
  // album.
  void addPictures(int count) {
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "p%03d.png", i);
      photos.addPicture("", name);
    }
  }
  // The picker over the folder as it is now, on the grid of "相机胶卷".
  void show(bool multiple = true, std::size_t maximum = 0) {
    // A new picker on each call, so a test that shows several times (the limits cases) starts over
    // with that picker's own selection.
    picker = SimMulImagePickerVC::make();
    picker->setAllowsMultipleSelection(multiple);
    picker->setMaximumNumberOfSelection(maximum);
    picker->setDelegate(delegate);
    window->setRootViewController(picker);
    window->makeKeyAndVisible();
    // The grid is pushed after the picker appears, so this waits for it; a failed ASSERT only
    // leaves this helper, which is why callers wrap show() in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return grid() != nullptr; }, 30s));
    // Time moves only when the manual clock is advanced; a second plus an idle run loop lets
    // clock-driven work settle before the expectations read anything.
    clock.advance(1s);
    fnd::RunLoop::main().runUntilIdle();
  }
  std::shared_ptr<SimAssetsCollectionVC> grid() {
    if (!picker) return nullptr;
    const auto& stack = picker->innerNavigationController()->viewControllers();
    // Null while only the album list is on the stack, and also while another controller such as
    // the browser is on top, since the cast then fails.
    return stack.size() > 1 ? std::dynamic_pointer_cast<SimAssetsCollectionVC>(stack.back()) : nullptr;
  }
  std::shared_ptr<SimAssetCell> cell(std::size_t item) {
    return std::static_pointer_cast<SimAssetCell>(grid()->collectionView()->cellForItem({0, item}));
  }
  void tapCheck(std::size_t item) {
    // Taps the check button itself; a tap elsewhere on the cell opens the browser instead, as the
    // browser test shows.
    ui::TouchDriver::tap(*cell(item)->checkBtn());
    clock.advance(1s);
  }
  std::vector<std::string> selection() {
    std::vector<std::string> names;
    for (const auto& asset : picker->selectedAssets()) names.push_back(asset->file().filename().string());
    return names;
  }
  std::vector<bool> checks(std::size_t count) {
    std::vector<bool> on;
    // Reads cells 0 to count − 1, so those cells must exist in the collection view.
    for (std::size_t i = 0; i < count; ++i) on.push_back(cell(i)->checkBtn()->isSelected());
    return on;
  }

  // Members are built in declaration order, so the temporary home is set up before the photo
  // folder and removed after it.
  fnd::ManualClock& clock = fnd::useManualClock();
  qltest::TemporaryHome home;
  qltest::PhotoFolder photos{ui::ImagePickerController::photoFolder()};
  std::shared_ptr<GridPicks> delegate = std::make_shared<GridPicks>();
  std::shared_ptr<SimMulImagePickerVC> picker;
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

TEST_F(SimAssetsCollectionVCTest, EmptyAlbumShowsNoCellsAndDisabledButtons) {
  ASSERT_NO_FATAL_FAILURE(show());
  auto g = grid();
  EXPECT_EQ(g->title(), "相机胶卷");
  EXPECT_EQ(g->numberOfAssets(), 0u);
  EXPECT_TRUE(g->collectionView()->visibleCells().empty());
  EXPECT_FALSE(g->previewButton()->isEnabled());
  EXPECT_FALSE(g->finishButton()->isEnabled());
  EXPECT_EQ(g->finishButton()->currentTitle(), "完成");
  // With nothing to scroll the flag stays false; the hundred-asset test sees it set after the grid
  // opens at its end.
  EXPECT_FALSE(g->disableScrollToBottom());
  // The toolbar along the foot, the finish button sized once on "完成(9)".
  EXPECT_EQ(g->toolbar()->frame(), gfx::Rect(0, 623, 375, 44));
  // The inset equals the toolbar height, so the last row can scroll clear of the toolbar.
  EXPECT_EQ(g->collectionView()->contentInset().bottom, 44);
}

TEST_F(SimAssetsCollectionVCTest, HundredAssetsOpenAtTheirEndAndKeepThePlaceAfterAnotherScreen) {
  addPictures(100);
  ASSERT_NO_FATAL_FAILURE(show());
  auto g = grid();
  ASSERT_EQ(g->numberOfAssets(), 100u);
  // 4 columns of (375 − 10) / 4 = 91.25 with 2-pt gaps: 25 rows make the content
  // 2 + 25 × 91.25 + 24 × 2 + 2 = 2333.25 high; under the 64-pt bars and above the 44-pt
  // toolbar the end is reached at 2333.25 + 44 − 667 = 1710.25.
  EXPECT_EQ(g->collectionView()->contentSize().height, 2333.25);
  // Item 99 sits in column 3 of row 24: x = 2 + 3 × (91.25 + 2) = 281.75 and y = 2 + 24 × 93.25 =
  // 2240.
  EXPECT_EQ(cell(99)->frame(), gfx::Rect(281.75, 2240, 91.25, 91.25));
  EXPECT_EQ(g->collectionView()->contentOffset().y, 1710.25);
  EXPECT_TRUE(g->disableScrollToBottom());

  // After the user scrolls to 500, another screen is pushed and popped; the offset must stay 500,
  // so reappearing does not jump back to the end once the first scroll set the flag.
  g->collectionView()->setContentOffset({0, 500});
  picker->innerNavigationController()->pushViewController(std::make_shared<ui::ViewController>(), false);
  clock.advance(1s);
  picker->innerNavigationController()->popViewController(false);
  clock.advance(1s);
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(g->collectionView()->contentOffset().y, 500);
}

TEST(SimAssetsCollectionVCDurationTest, RoundsUpToWholeSecondsBeforeSplitting) {
  const std::vector<std::pair<double, std::string>> cases = {
      {65.2, "01:06"}, {59.5, "01:00"}, {0, "00:00"}, {0.2, "00:01"}, {600, "10:00"}, {3599.01, "60:00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(SimAssetsCollectionVC::durationText(seconds), text) << seconds;
}

TEST(SimAssetCellTest, CheckMarkCoversTheUpperRightQuarterAndTheVideoBarTheFoot) {
  // The side of four columns on a 320-pt screen.
  auto cell = SimAssetCell::make({0, 0, 77.5, 77.5}, "AssetCell");
  cell->layoutIfNeeded();
  cell->videoView()->layoutIfNeeded();
  EXPECT_EQ(cell->imageView()->frame(), gfx::Rect(0, 0, 77.5, 77.5));
  // Inset by 20: 37.5 a side; left edge at 38.75, foot at 38.75.
  EXPECT_EQ(cell->checkBtn()->frame(), gfx::Rect(38.75, 1.25, 37.5, 37.5));
  EXPECT_TRUE(cell->videoView()->isHidden());
  // The video bar is 20 high at the foot (77.5 − 20 = 57.5) and hidden until a video sets it; its
  // label runs from x 24 to the right edge, 77.5 − 24 = 53.5 wide.
  EXPECT_EQ(cell->videoView()->frame(), gfx::Rect(0, 57.5, 77.5, 20));
  EXPECT_EQ(cell->videoView()->iconView()->frame(), gfx::Rect(5, 6, 14, 8));
  EXPECT_EQ(cell->videoView()->timeLabel()->frame(), gfx::Rect(24, 0, 53.5, 20));
  cell->setVideoTime("01:06");
  EXPECT_EQ(cell->videoView()->timeLabel()->text(), "01:06");
}

TEST_F(SimAssetsCollectionVCTest, CheckMarksSelectWithinTheLimits) {
  struct Case {
    std::string name;
    bool multiple;
    std::size_t maximum;
    std::vector<std::size_t> taps;
    std::vector<std::string> selection;
    std::vector<bool> checks;
    std::string finishTitle;
    std::vector<std::vector<std::string>> finishes;
  };
  // "maximum 1" replaces the earlier pick instead of refusing; with no maximum a second tap on
  // item 0 takes it back; single selection hands the tapped asset to the delegate at once and
  // leaves the selection empty and the title plain.
  const std::vector<Case> cases = {
      {"maximum 3 refuses a fourth", true, 3, {0, 1, 2, 3}, {"p000.png", "p001.png", "p002.png"},
       {true, true, true, false, false}, "完成(3)", {}},
      {"maximum 1 replaces", true, 1, {0, 1}, {"p001.png"}, {false, true, false, false, false}, "完成(1)", {}},
      {"no maximum, one taken back", true, 0, {0, 1, 0, 4}, {"p001.png", "p004.png"},
       {false, true, false, false, true}, "完成(2)", {}},
      {"single selection finishes at once", false, 0, {2}, {}, {false, false, true, false, false}, "完成",
       {{"p002.png"}}},
  };
  addPictures(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Finishes are cleared per case, and each case shows a new picker over the same five pictures.
    delegate->finishes.clear();
    ASSERT_NO_FATAL_FAILURE(show(c.multiple, c.maximum));
    for (std::size_t item : c.taps) tapCheck(item);
    EXPECT_EQ(selection(), c.selection);
    EXPECT_EQ(checks(5), c.checks);
    EXPECT_EQ(grid()->finishButton()->currentTitle(), c.finishTitle);
    // Preview is enabled exactly when something is selected.
    EXPECT_EQ(grid()->previewButton()->isEnabled(), !c.selection.empty());
    EXPECT_EQ(delegate->finishes, c.finishes);
  }
}

TEST_F(SimAssetsCollectionVCTest, FinishHandsTheSelectionOverInOrder) {
  addPictures(3);
  ASSERT_NO_FATAL_FAILURE(show());
  tapCheck(2);
  tapCheck(0);
  ui::TouchDriver::tap(*grid()->finishButton());
  // The delegate gets the assets in tap order, not in grid order.
  EXPECT_EQ(delegate->finishes, (std::vector<std::vector<std::string>>{{"p002.png", "p000.png"}}));
}

TEST_F(SimAssetsCollectionVCTest, AnAssetWithoutAFullScreenPictureIsRefusedWithAnAlert) {
  photos.addPicture("", "a.png");
  // The second picture is the asset without a full-screen picture; tapping its check mark must
  // select nothing and raise a single one-button alert.
  photos.addBrokenPicture("", "b.png");
  ASSERT_NO_FATAL_FAILURE(show());
  tapCheck(1);
  EXPECT_TRUE(selection().empty());
  EXPECT_FALSE(cell(1)->checkBtn()->isSelected());
  auto alerts = ui::AlertView::visibleAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "图片出错了,不能选择");
  EXPECT_EQ(alerts[0]->numberOfButtons(), 1);
  EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "好的");
}

TEST_F(SimAssetsCollectionVCTest, LibraryChangesReloadOnlyTheGridOfTheirAlbum) {
  addPictures(2);
  photos.addPicture("Zoo", "1.png");
  ASSERT_NO_FATAL_FAILURE(show());
  tapCheck(0);
  ASSERT_EQ(selection(), std::vector<std::string>{"p000.png"});
  // A copy of the pointers, so the later comparisons are by object identity.
  auto before = grid()->assets();

  // Another album changes: the rows follow, this grid keeps its asset objects.
  photos.addPicture("Zoo", "2.png");
  picker->assetsLibrary()->rescan();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil(
      [&] { return picker->assetsGroups().size() == 2 && picker->assetsGroups()[1]->numberOfAssets() == 2; }, 30s));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(grid()->assets(), before);

  // Its own album changes: new asset objects, and the selection still matches by address,
  // so the first check mark shows on and takes the asset back off.
  photos.addPicture("", "p002.png");
  picker->assetsLibrary()->rescan();
  // Waiting for the third asset shows the grid has reloaded from its own album.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return grid()->numberOfAssets() == 3; }, 30s));
  EXPECT_NE(grid()->assets()[0], before[0]);
  EXPECT_EQ(checks(3), (std::vector<bool>{true, false, false}));
  tapCheck(0);
  EXPECT_TRUE(selection().empty());
  EXPECT_EQ(grid()->finishButton()->currentTitle(), "完成");
}

TEST_F(SimAssetsCollectionVCTest, SelectionsInTheBrowserCountInTheGrid) {
  addPictures(4);
  ASSERT_NO_FATAL_FAILURE(show());
  // A tap on the picture, not its check mark, opens the browser there in select mode.
  ui::TouchDriver::tapAt(ui::TouchDriver::screenPoint(*cell(1), {20, 70}));
  clock.advance(1s);
  auto browser = std::dynamic_pointer_cast<SimPhotoBrowser>(picker->innerNavigationController()->viewControllers().back());
  ASSERT_TRUE(browser);
  // Opened from the grid the browser can select but not save, at the tapped index, over all four
  // assets.
  EXPECT_TRUE(browser->enableSelect());
  EXPECT_FALSE(browser->enableSave());
  EXPECT_EQ(browser->currentPageIndex(), 1u);
  EXPECT_EQ(browser->imageContents().size(), 4u);
  // Selects p001, pages on, selects p002; the browser changes the picker's selection directly, so
  // the grid must show both after the pop.
  browser->selecteBtnClick();
  browser->gotoNextPage();
  clock.advance(1s);
  browser->selecteBtnClick();
  EXPECT_EQ(browser->finishButton()->currentTitle(), "完成(2)");
  EXPECT_EQ(selection(), (std::vector<std::string>{"p001.png", "p002.png"}));

  picker->innerNavigationController()->popViewController(false);
  clock.advance(1s);
  EXPECT_EQ(grid()->finishButton()->currentTitle(), "完成(2)");
  EXPECT_EQ(checks(4), (std::vector<bool>{false, true, true, false}));

  // "预览" opens the browser over the selection alone; its finish button finishes the pick.
  ui::TouchDriver::tap(*grid()->previewButton());
  clock.advance(1s);
  // Preview opens over the two selected assets only, starting at the first.
  browser = std::dynamic_pointer_cast<SimPhotoBrowser>(picker->innerNavigationController()->viewControllers().back());
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->imageContents().size(), 2u);
  EXPECT_EQ(browser->currentPageIndex(), 0u);
  // Finishing from the browser calls the delegate with the selection, in selection order.
  browser->doFinishSelect();
  EXPECT_EQ(delegate->finishes, (std::vector<std::vector<std::string>>{{"p001.png", "p002.png"}}));
}

}  // namespace
