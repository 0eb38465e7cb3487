/*
 * Tests SimMulImagePickerVC against a temporary photo folder: a saved-photos album and the albums
 * Beach and Zoo. show() makes a picker if none exists, puts it at the window's root, and runs the
 * main loop until idle, so the asynchronous album fetch ends and the first grid is pushed. The
 * tests cover how the order of kinds orders the rows and picks the first grid, the list that stays
 * when nothing is found, refreshing after the library changes, the album cell's layout and
 * thumbnail, the access check, and the placeholder image's pixels.
 */
#include "media/SimMulImagePickerVC.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "media/SimAlbumCell.h"
#include "media/SimAlbumsListVC.h"
#include "media/SimAssetsCollectionVC.h"
#include "media/SimMulImagePickerDelegate.h"
#include "photolibrary/AssetGroup.h"
#include "photolibrary/ImagePickerPhotoLibrary.h"
#include "photolibrary/PhotoLibrary.h"
#include "photolibrary/PhotoLibraryScan.h"
#include "tests/support/PhotoFolder.h"
#include "tests/support/ScreenLeftovers.h"
#include "ui/ImageView.h"
#include "ui/ImagePickerController.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// Counts cancels, to show that the list's cancel still reaches the delegate when no album was
// found.
struct AlbumListCancels : SimMulImagePickerDelegate {
  int cancels = 0;
  void simImagePickerDidCancel(SimMulImagePickerVC&) override { ++cancels; }
};

class SimMulImagePickerVCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    // 相机胶卷 holds two, "Beach" three, "Zoo" one.
    photos.addPicture("", "a.png");
    photos.addPicture("", "b.png");
    photos.addPicture("Beach", "1.png");
    photos.addPicture("Beach", "2.png");
    // Only this picture is red and 8×8, so the Beach album's thumbnail can be recognized as its
    // newest picture.
    photos.addPicture("Beach", "3.png", 8, 8, gfx::Color::red());
    photos.addPicture("Zoo", "1.png");
  }
  // What a test leaves on screen would meet the next test of the same process.
  void TearDown() override { qltest::clearScreenLeftovers(); }
  // Made after the photos are written: a library shows the folder as it was when made.
  void show() {
    // A picker set by the test beforehand is kept, so kinds and delegate can be set before it
    // appears.
    if (!picker) picker = SimMulImagePickerVC::make();
    window->setRootViewController(picker);
    window->makeKeyAndVisible();
    // Runs queued work, including the fetch completion and the grid push, before anything is
    // checked.
    fnd::RunLoop::main().runUntilIdle();
    clock.advance(1s);
  }
  // Reads each album row as its name and its count. A row with no cell reads "?", so a missing
  // cell shows up in the comparison.
  std::vector<std::string> rows() {
    std::vector<std::string> texts;
    auto table = picker->albumsViewController()->tableView();
    for (std::size_t row = 0; row < table->numberOfRows(0); ++row) {
      auto cell = table->cellForRow({0, row});
      texts.push_back(cell ? cell->textLabel()->text() + " " + cell->detailTextLabel()->text() : "?");
    }
    return texts;
  }
  // Null while the album list is the only controller on the stack.
  std::shared_ptr<SimAssetsCollectionVC> grid() {
    const auto& stack = picker->innerNavigationController()->viewControllers();
    return stack.size() > 1 ? std::dynamic_pointer_cast<SimAssetsCollectionVC>(stack.back()) : nullptr;
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  qltest::TemporaryHome home;
  qltest::PhotoFolder photos{ui::ImagePickerController::photoFolder()};
  std::shared_ptr<SimMulImagePickerVC> picker;
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

// The rows follow the order of the kinds. With only the album kind, the saved photos fetched by
// the first fetch are dropped when sorted, so their row is gone. The grid opens on the first album
// in that order.
TEST_F(SimMulImagePickerVCTest, OpensOnTheGridOfTheFirstKindAndListsAlbumsInTheOrderOfTheKinds) {
  struct Case {
    std::vector<unsigned> types;
    std::vector<std::string> rows;
    std::string gridTitle;
  };
  const std::vector<Case> cases = {
      {{photolibrary::kGroupSavedPhotos, photolibrary::kGroupAlbum}, {"相机胶卷 (2)", "Beach (3)", "Zoo (1)"},
       "相机胶卷"},
      {{photolibrary::kGroupAlbum, photolibrary::kGroupSavedPhotos}, {"Beach (3)", "Zoo (1)", "相机胶卷 (2)"}, "Beach"},
      {{photolibrary::kGroupAlbum}, {"Beach (3)", "Zoo (1)"}, "Beach"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gridTitle);
    picker = SimMulImagePickerVC::make();
    picker->setGroupTypes(c.types);
    show();
    ASSERT_TRUE(grid());
    EXPECT_EQ(grid()->title(), c.gridTitle);
    EXPECT_EQ(picker->innerNavigationController()->viewControllers().size(), 2u);
    EXPECT_EQ(rows(), c.rows);
  }
  // Back from the grid: the list, titled "照片".
  picker->innerNavigationController()->popViewController(false);
  EXPECT_EQ(picker->albumsViewController()->title(), "照片");
  EXPECT_EQ(rows(), (std::vector<std::string>{"Beach (3)", "Zoo (1)"}));
}

TEST_F(SimMulImagePickerVCTest, WithoutKindsOrAlbumsTheListStaysAndCancelLeaves) {
  auto delegate = std::make_shared<AlbumListCancels>();
  // Kinds emptied before the first fetch ends.
  picker = SimMulImagePickerVC::make();
  // Set right after make, before show runs the fetch's completion, so the sort by kinds finds none
  // and no grid is pushed.
  picker->setGroupTypes({});
  picker->setDelegate(delegate);
  show();
  EXPECT_EQ(picker->innerNavigationController()->viewControllers().size(), 1u);
  EXPECT_TRUE(rows().empty());

  // A kind the library has no album of.
  picker = SimMulImagePickerVC::make();
  // A kind bit for which the library holds no album: the fetch ends empty and the stack keeps only
  // the list.
  picker->setGroupTypes({1u << 3});
  picker->setDelegate(delegate);
  show();
  EXPECT_EQ(picker->innerNavigationController()->viewControllers().size(), 1u);
  EXPECT_TRUE(rows().empty());

  // Refused access: the same, and "取消" still leaves.
  photolibrary::PhotoLibrary::setAccessRefused(true);
  picker = SimMulImagePickerVC::make();
  picker->setDelegate(delegate);
  show();
  photolibrary::PhotoLibrary::setAccessRefused(false);
  EXPECT_EQ(picker->innerNavigationController()->viewControllers().size(), 1u);
  EXPECT_TRUE(rows().empty());
  picker->albumsViewController()->doCancel();
  // The delegate is shared by all three pickers, but only this cancel reaches it.
  EXPECT_EQ(delegate->cancels, 1);
}

TEST_F(SimMulImagePickerVCTest, LibraryChangeRefreshesTheRowsAndTheThirdRowOpensTheThirdAlbum) {
  show();
  picker->innerNavigationController()->popViewController(false);
  clock.advance(1s);
  photos.addPicture("Zoo", "2.png");
  photos.addPicture("Aquarium", "1.png");
  // rescan makes the library send its change notification, which reaches the picker
  // asynchronously, so the rows are polled until the fourth row shows Zoo's new count.
  picker->assetsLibrary()->rescan();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return rows().size() == 4 && rows()[3] == "Zoo (2)"; }, 30s));
  EXPECT_EQ(rows(), (std::vector<std::string>{"相机胶卷 (2)", "Aquarium (1)", "Beach (3)", "Zoo (2)"}));

  auto table = picker->albumsViewController()->tableView();
  // Row 2 is Beach, which shows that a tap opens the album at the same position in the refreshed
  // order.
  ui::TouchDriver::tap(*table->cellForRow({0, 2}));
  clock.advance(1s);
  ASSERT_TRUE(grid());
  EXPECT_EQ(grid()->title(), "Beach");
  EXPECT_EQ(grid()->numberOfAssets(), 3u);
}

TEST_F(SimMulImagePickerVCTest, AlbumRowShowsTheNewestThumbnailOrThePlaceholderAndKeepsItsCountInTheRow) {
  // An album with a long name and an empty folder, to test truncation and the placeholder.
  photos.addPicture("一个名字很长很长很长很长很长很长的相册", "1.png");
  std::filesystem::create_directories(photos.path() / "Empty");
  show();
  picker->innerNavigationController()->popViewController(false);
  clock.advance(1s);
  auto table = picker->albumsViewController()->tableView();
  // Row 4 is the long-named album in this data; rows 1 and 2 below are Beach and the empty album.
  auto longRow = std::static_pointer_cast<SimAlbumCell>(table->cellForRow({0, 4}));
  ASSERT_TRUE(longRow);
  longRow->layoutIfNeeded();
  // Content 375 − 33 (the disclosure) = 342 wide, 55 high: the thumbnail square 55, the
  // name from 65, the count ending 10 pt from the content's right edge.
  EXPECT_EQ(longRow->thumbnailView()->frame(), gfx::Rect(0, 0, 55, 55));
  EXPECT_EQ(longRow->textLabel()->frame().x(), 65);
  gfx::Rect count = longRow->detailTextLabel()->frame();
  EXPECT_EQ(longRow->detailTextLabel()->text(), "(1)");
  // 342 − 10 = 332: the count ends 10 pt inside the content's right edge.
  EXPECT_DOUBLE_EQ(count.maxX(), 332);
  EXPECT_DOUBLE_EQ(longRow->textLabel()->frame().maxX() + 10, count.x());

  // Beach's newest picture is its red third one.
  auto beach = std::static_pointer_cast<SimAlbumCell>(table->cellForRow({0, 1}));
  EXPECT_EQ(beach->textLabel()->text(), "Beach");
  EXPECT_EQ(beach->thumbnailView()->image()->pixelColor(0, 0), gfx::Color::red());
  // A short name keeps its width; the count follows 10 pt after it.
  EXPECT_DOUBLE_EQ(beach->textLabel()->frame().maxX() + 10, beach->detailTextLabel()->frame().x());

  auto empty = std::static_pointer_cast<SimAlbumCell>(table->cellForRow({0, 2}));
  EXPECT_EQ(empty->textLabel()->text() + " " + empty->detailTextLabel()->text(), "Empty (0)");
  // An album with no picture shows a placeholder of the full 55-point thumbnail size.
  EXPECT_EQ(empty->thumbnailView()->image()->size(), gfx::Size(55, 55));
}

// The check follows the library's refused flag, which is set back afterwards because other tests
// share it.
TEST(SimMulImagePickerAccessTest, AccessibleWhileTheLibraryIsNotRefused) {
  ui::ImagePickerController::setLibrary(std::make_shared<photolibrary::ImagePickerPhotoLibrary>());
  EXPECT_TRUE(SimMulImagePickerVC::isAccessible());
  photolibrary::PhotoLibrary::setAccessRefused(true);
  EXPECT_FALSE(SimMulImagePickerVC::isAccessible());
  photolibrary::PhotoLibrary::setAccessRefused(false);
}

TEST(SimAlbumCellPlaceholderTest, DrawsTwoStackedOutlines) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  // 34 × 34 points at scale 2. The back outline (8, 10, 16, 12) keeps only its top and
  // left edges: the front one (10, 12, 16, 12), whole, clears a 1-pt margin around itself.
  auto image = SimAlbumCell::placeholderImageWithSize({34, 34});
  // At scale 2 a point is two pixels, so 34 points give 68 pixels.
  ASSERT_EQ(image->pixelWidth(), 68);
  const gfx::Color ground = gfx::Color::rgb(239, 239, 244);
  const gfx::Color frame = gfx::Color::rgb(179, 179, 182);
  struct Case {
    int x, y;  // pixels
    gfx::Color color;
  };
  // Points double into pixels. The front outline's left edge at 10 pt is column 20. Its right edge
  // ends at (10 + 16) × 2 = 52, so the last column is 51. Its foot ends at (12 + 12) × 2 = 48, so
  // the last row is 47. The back outline's top edge at 10 pt is row 20.
  const std::vector<Case> cases = {
      {0, 0, ground},   {60, 60, ground},                    // around the outlines
      {30, 20, frame},  {16, 36, frame},                     // back: top and left edges
      {19, 36, ground}, {30, 23, ground},                    // the cleared margin
      {20, 36, frame},  {36, 47, frame},  {51, 36, frame},   // front: left, foot, right
      {36, 36, ground},                                      // front: inside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(image->pixelColor(c.x, c.y), c.color);
  }
}

}  // namespace
