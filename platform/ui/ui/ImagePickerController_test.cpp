/*
 * Drives a presented picker through its screens, using a temporary home whose photo folder the
 * fixture fills, a manual clock the tests advance to finish each slide, and a recording delegate.
 * Each test sets the picker's static camera or library as it needs, and the fixture clears both
 * afterwards because they outlive any picker. Thumbnails are reached through the grid on top of
 * the picker's stack and albums through the list beneath it. Taps go through the touch driver, so
 * the buttons' own targets run.
 */
#include "ui/ImagePickerController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "QuillorBuildPaths.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImagePickerAlbumsViewController.h"
#include "ui/ImagePickerCameraViewController.h"
#include "ui/ImagePickerGridViewController.h"
#include "ui/ImagePickerLibrary.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

// Records what the picker reports; handles cancel only when told to.
class ImagePickerTestDelegate : public ImagePickerControllerDelegate {
 public:
  // Keeps every result in arrival order, so a test can check that one tap reported exactly one
  // pick.
  void didFinishPicking(ImagePickerController&, const ImagePickerResult& result) override {
    results.push_back(result);
  }
  // Counts each cancel; returning handlesCancel lets a test choose whether the picker dismisses
  // itself.
  bool didCancel(ImagePickerController&) override {
    ++cancels;
    return handlesCancel;
  }
  std::vector<ImagePickerResult> results;
  int cancels = 0;
  bool handlesCancel = false;
};

// A home whose photo folder holds "a.png" (30 × 50 blue), "b.jpg" (60 × 40, left half red,
// right half green), a broken "c.jpeg" and a text file; a window whose root presents.
class ImagePickerControllerTest : public ::testing::Test {
 protected:
  // The screen class gives a width of 375 points, which the frame numbers below rest on. The photo
  // folder lies under the temporary home, which already exists because members are built before
  // SetUp.
  void SetUp() override {
    Screen::setMain(ScreenClass::iPhone6);
    std::filesystem::create_directories(ImagePickerController::photoFolder());
    writePhoto("a.png", gfx::Image::filled(30, 50, 1, gfx::Color::rgb(0, 0, 255))->encodePNG());
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 40; ++y) {
      // Pixels with x below 30 are red and the rest green, so b.jpg's two halves meet at its
      // centre column.
      for (int x = 0; x < 60; ++x) pixels.push_back(x < 30 ? 0xFFFF0000u : 0xFF00FF00u);
    }
    writePhoto("b.jpg", gfx::Image::fromPixels(60, 40, 1, pixels)->encodeJPEG(1.0));
    // A .jpeg name over bytes that are no picture, and a text file: both must stay out of every
    // grid.
    writePhoto("c.jpeg", "not a picture");
    writePhoto("notes.txt", "hello");
    window = std::make_shared<Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // Tests that make a new picker set this delegate on it again, since the delegate belongs to
    // the picker object.
    picker->setDelegate(delegate);
  }
  // The camera and the library are static, so leaving them set would carry them into the next
  // test.
  void TearDown() override {
    ImagePickerController::setCameraForTesting({});
    ImagePickerController::setLibrary(nullptr);
  }

  static void writePhoto(const std::string& name, const std::string& bytes) {
    std::ofstream(ImagePickerController::photoFolder() / name, std::ios::binary) << bytes;
  }
  // Half a second of the manual clock lets the presenting slide finish, so the picker's screens
  // have loaded and appeared.
  void present() {
    root->presentViewController(picker, true);
    clock.advance(fnd::Seconds(0.5));
  }
  // Null when the top screen is not a grid, such as the camera screen or the album list alone.
  std::shared_ptr<ImagePickerGridViewController> grid() const {
    return std::dynamic_pointer_cast<ImagePickerGridViewController>(picker->topViewController());
  }

  // Members are built in this order before SetUp, so the manual clock and the temporary home are
  // in place before the window and the picker are made.
  fnd::ManualClock& clock = fnd::useManualClock();
  qltest::TemporaryHome home;
  std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
  std::shared_ptr<Window> window;
  std::shared_ptr<ImagePickerController> picker = std::make_shared<ImagePickerController>();
  std::shared_ptr<ImagePickerTestDelegate> delegate = std::make_shared<ImagePickerTestDelegate>();
};

TEST_F(ImagePickerControllerTest, TheCameraIsThereOnlyWhenATestProvidesOne) {
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
  EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
  // Any non-empty function counts as a camera; TearDown removes it again.
  ImagePickerController::setCameraForTesting([] { return gfx::Image::filled(8, 8, 1, gfx::Color::black()); });
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
  EXPECT_EQ(ImagePickerController::photoFolder(), home.path() / "Media/DCIM");
}

TEST_F(ImagePickerControllerTest, TheLibraryShowsOneThumbnailPerReadablePictureFourARow) {
  // Three more small black pictures, d to f, so that five readable pictures need a second row.
  for (char name = 'd'; name <= 'f'; ++name) {
    writePhoto(std::string(1, name) + ".png", gfx::Image::filled(4, 4, 1, gfx::Color::black())->encodePNG());
  }
  present();
  EXPECT_EQ(root->presentedViewController(), picker);
  ASSERT_TRUE(grid());
  EXPECT_EQ(grid()->title(), "照片");
  EXPECT_EQ(grid()->navigationItem()->rightBarButtonItem()->title(), "取消");
  const auto& thumbnails = grid()->thumbnails();
  // a, b, d, e, f: the broken JPEG and the text file are left out. (375 − 5 × 2) ÷ 4 = 91.25.
  ASSERT_EQ(thumbnails.size(), 5u);
  // Each x is 2 + column × (91.25 + 2), and the fifth thumbnail starts row two at y = 2 + 93.25 =
  // 95.25.
  const gfx::Rect expected[] = {
      {2, 2, 91.25, 91.25}, {95.25, 2, 91.25, 91.25}, {188.5, 2, 91.25, 91.25},
      {281.75, 2, 91.25, 91.25}, {2, 95.25, 91.25, 91.25},
  };
  for (std::size_t i = 0; i < thumbnails.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(thumbnails[i]->frame(), expected[i]);
  }
  // On screen, under the opaque bar: a.png's blue, then b.jpg's red and green halves.
  auto screen = Renderer::renderScreen();
  ASSERT_TRUE(screen);
  const double scale = screen->scale();
  // Points are multiplied by the rendered screen's scale before sampling its pixels.
  auto colorAt = [&](double x, double y) { return screen->pixelColor(int(x * scale), int(y * scale)); };
  // x 47 lies in the first thumbnail (2 to 93.25). 120 and 162 lie on either side of the second
  // thumbnail's middle, about 140.9, so they land in b.jpg's red and green halves.
  EXPECT_GT(colorAt(47, 111).b, 0.9);
  EXPECT_GT(colorAt(120, 111).r, 0.9);
  EXPECT_GT(colorAt(162, 111).g, 0.9);
  // The thumbnail of b.jpg is its centre square: red on the left half, green on the right.
  auto thumb = thumbnails[1]->backgroundImageForState(ControlStateNormal);
  ASSERT_TRUE(thumb);
  // 100 points at scale 2. b.jpg's square runs from x 10 to 50 and is drawn 2.5 times larger, so
  // red ends at pixel (30 − 10) × 2.5 × 2 = 100: pixel 40 is red and pixel 160 is green.
  EXPECT_EQ(thumb->pixelWidth(), 200);
  EXPECT_GT(thumb->pixelColor(40, 100).r, 0.9);
  EXPECT_GT(thumb->pixelColor(160, 100).g, 0.9);
}

// A photo whose header claims 1,000,000 × 1,000,000 pixels (4 TB) is left out as a broken
// one is, unread: the grid of the others opens.
TEST_F(ImagePickerControllerTest, APictureAboveThePixelLimitIsLeftOutOfTheLibrary) {
  // The fixture is read from the source tree and copied byte for byte into the photo folder.
  std::ifstream bomb(std::string(QUILLOR_TEST_SOURCE_DIR) + "/tests/fixtures/hostile-pictures/png-1000000x1000000.png",
                     std::ios::binary);
  writePhoto("bomb.png", std::string(std::istreambuf_iterator<char>(bomb), {}));
  present();
  ASSERT_TRUE(grid());
  // The oversized file, c.jpeg and notes.txt are all skipped, and rendering the screen still
  // succeeds.
  EXPECT_EQ(grid()->thumbnails().size(), 2u);  // a.png and b.jpg
  EXPECT_TRUE(Renderer::renderScreen());
}

TEST_F(ImagePickerControllerTest, AnEmptyLibrarySaysSo) {
  // With no folder at all, photoFiles() has nothing to list.
  std::filesystem::remove_all(ImagePickerController::photoFolder());
  present();
  ASSERT_TRUE(grid());
  EXPECT_TRUE(grid()->thumbnails().empty());
  std::vector<std::string> texts;
  // Walks the whole view tree, so a label at any depth would be collected, not only the grid's
  // direct subviews.
  std::function<void(const View&)> collect = [&](const View& view) {
    if (auto label = dynamic_cast<const Label*>(&view)) texts.push_back(label->text());
    for (const auto& child : view.subviews()) collect(*child);
  };
  collect(*grid()->view());
  EXPECT_EQ(texts, std::vector<std::string>{"没有照片"});
}

TEST_F(ImagePickerControllerTest, ATapPicksThePictureAndEditingGivesItsCentreSquare) {
  struct Case {
    const char* name;
    bool editing;
    std::size_t thumbnail;
    gfx::Size original;
    gfx::Rect crop;
  };
  // Crops follow centreSquare. 60 × 40 gives side 40 at x (60 − 40) ÷ 2 = 10, and 30 × 50 gives
  // side 30 at y 10. Without editing the rect stays empty and no edited image comes.
  const Case cases[] = {
      {"wide, edited", true, 1, {60, 40}, {10, 0, 40, 40}},
      {"tall, edited", true, 0, {30, 50}, {0, 10, 30, 30}},
      {"as it is", false, 1, {60, 40}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    delegate->results.clear();
    // A fresh picker each round, since the previous one was dismissed at the end of its round.
    picker = std::make_shared<ImagePickerController>();
    picker->setDelegate(delegate);
    picker->setAllowsEditing(c.editing);
    present();
    // Thumbnail 0 is a.png and 1 is b.jpg, by file-name order.
    TouchDriver::tap(*grid()->thumbnails().at(c.thumbnail));
    ASSERT_EQ(delegate->results.size(), 1u);
    const auto& result = delegate->results[0];
    ASSERT_TRUE(result.originalImage);
    EXPECT_EQ(result.originalImage->size(), c.original);
    EXPECT_EQ(result.file.filename(), c.thumbnail == 0 ? "a.png" : "b.jpg");
    EXPECT_EQ(result.cropRect, c.crop);
    if (!c.editing) {
      EXPECT_FALSE(result.editedImage);
    } else {
      ASSERT_TRUE(result.editedImage);
      EXPECT_EQ(result.editedImage->size(), c.crop.size);
    }
    // Picking leaves the dismissal to the delegate.
    EXPECT_EQ(root->presentedViewController(), picker);
    bool dismissed = false;
    // The dismissal is animated, so its completion waits for the clock and has not run yet.
    picker->dismissViewController(true, [&] { dismissed = true; });
    EXPECT_FALSE(dismissed);
    clock.advance(fnd::Seconds(0.5));
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(root->presentedViewController());
  }
}

TEST_F(ImagePickerControllerTest, CancelDismissesUnlessTheDelegateHandlesIt) {
  // false: the picker dismisses itself; true: the delegate keeps it presented.
  for (bool handles : {false, true}) {
    SCOPED_TRACE(handles);
    delegate->handlesCancel = handles;
    delegate->cancels = 0;
    picker = std::make_shared<ImagePickerController>();
    picker->setDelegate(delegate);
    present();
    // Calls the cancel item's action directly, with the item itself, as a tap on the bar button
    // would.
    grid()->navigationItem()->rightBarButtonItem()->action()(*grid()->navigationItem()->rightBarButtonItem());
    clock.advance(fnd::Seconds(0.5));
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_TRUE(delegate->results.empty());
    EXPECT_EQ(root->presentedViewController() == picker, handles);
    if (handles) {
      // Only the handled case leaves the picker presented, so it is taken down here without
      // animation.
      picker->dismissViewController(false);
    }
  }
}

TEST_F(ImagePickerControllerTest, TheCameraShutterPicksTheTestCamerasPicture) {
  ImagePickerController::setCameraForTesting([] { return gfx::Image::filled(80, 60, 1, gfx::Color::rgb(9, 9, 9)); });
  picker->setSourceType(ImagePickerSourceType::Camera);
  picker->setAllowsEditing(true);
  present();
  auto camera = std::dynamic_pointer_cast<ImagePickerCameraViewController>(picker->topViewController());
  ASSERT_TRUE(camera);
  // Centred across 375 points: (375 − 66) ÷ 2 = 154.5, with 20 points left below the 66-point
  // button.
  EXPECT_EQ(camera->shutter()->frame(), (gfx::Rect{154.5, camera->view()->bounds().size.height - 86, 66, 66}));
  TouchDriver::tap(*camera->shutter());
  ASSERT_EQ(delegate->results.size(), 1u);
  EXPECT_EQ(delegate->results[0].originalImage->size(), (gfx::Size{80, 60}));
  // 80 × 60 gives a square of side 60 at x (80 − 60) ÷ 2 = 10. A camera picture has no file.
  EXPECT_EQ(delegate->results[0].cropRect, (gfx::Rect{10, 0, 60, 60}));
  EXPECT_TRUE(delegate->results[0].file.empty());
}

// A library whose albums a test sets; it answers on a later turn of the main queue.
class ImagePickerTestLibrary : public ImagePickerLibrary {
 public:
  bool isAccessible() const override { return accessible; }
  void readAlbums(std::function<void(std::vector<ImagePickerAlbum>)> done) override {
    // Copies the albums at the time of the call, so a test's later change to them does not touch a
    // read already queued. The answer arrives only when the main queue runs.
    fnd::mainQueue().async([albums = albums, done = std::move(done)] { done(albums); });
  }
  bool accessible = true;
  std::vector<ImagePickerAlbum> albums;
};

// Names the screens the picker's navigation delegate hears of.
class ImagePickerShowingDelegate : public ImagePickerTestDelegate {
 public:
  // Records each notification by the shown screen's title, in order.
  void willShowViewController(NavigationController&, ViewController& shown, bool) override {
    shows.push_back("will " + shown.title());
  }
  void didShowViewController(NavigationController&, ViewController& shown, bool) override {
    shows.push_back("did " + shown.title());
  }
  std::vector<std::string> shows;
};

TEST_F(ImagePickerControllerTest, TheLibrarySourcesAreThereWhileTheLibraryAllowsAccess) {
  auto library = std::make_shared<ImagePickerTestLibrary>();
  struct Case {
    const char* what;
    std::shared_ptr<ImagePickerLibrary> installed;
    bool accessible;
    bool available;
  } cases[] = {
      {"no library: the photo folder", nullptr, true, true},
      {"allowed", library, true, true},
      {"refused", library, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ImagePickerController::setLibrary(c.installed);
    // Set even in the case with no library installed, where the expectations show that
    // availability does not depend on it.
    library->accessible = c.accessible;
    EXPECT_EQ(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary), c.available);
    EXPECT_EQ(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::SavedPhotosAlbum), c.available);
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
  }
}

TEST_F(ImagePickerControllerTest, TheLibraryOpensOnItsFirstAlbumAboveTheAlbumList) {
  auto library = std::make_shared<ImagePickerTestLibrary>();
  const auto folder = ImagePickerController::photoFolder();
  // Two albums: the first holds both pictures, the second b.jpg alone.
  library->albums = {{"相机胶卷", {folder / "a.png", folder / "b.jpg"}}, {"旅行", {folder / "b.jpg"}}};
  ImagePickerController::setLibrary(library);
  auto showing = std::make_shared<ImagePickerShowingDelegate>();
  picker->setDelegate(showing);
  present();
  // The album list at the bottom of the stack and the first album's grid above it.
  ASSERT_EQ(picker->viewControllers().size(), 2u);
  auto albums = std::dynamic_pointer_cast<ImagePickerAlbumsViewController>(picker->viewControllers()[0]);
  ASSERT_TRUE(albums);
  ASSERT_TRUE(grid());
  EXPECT_EQ(grid()->title(), "相机胶卷");
  EXPECT_EQ(grid()->thumbnails().size(), 2u);
  // The list shows as the picker comes up; the grid is pushed without a slide once the
  // albums arrive.
  EXPECT_EQ(showing->shows, (std::vector<std::string>{"will 照片", "will 相机胶卷", "did 相机胶卷"}));

  // Back to the album list without animation; the layout pass makes its table create the cells.
  picker->popViewController(false);
  window->layoutIfNeeded();
  std::vector<std::string> rows;
  for (std::size_t row = 0; row < 2; ++row) {
    auto cell = albums->tableView()->cellForRow(IndexPath::forRow(row, 0));
    ASSERT_TRUE(cell);
    rows.push_back(cell->textLabel()->text());
    // Rows are 55 points tall and span the full 375-point width; each label adds the album's
    // picture count.
    EXPECT_EQ(cell->frame(), (gfx::Rect{0, 55.0 * row, 375, 55}));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"相机胶卷 (2)", "旅行 (1)"}));
  TouchDriver::tap(*albums->tableView()->cellForRow(IndexPath::forRow(1, 0)));
  // A second of clock finishes the push of the tapped album's grid.
  clock.advance(fnd::Seconds(1));
  ASSERT_TRUE(grid());
  EXPECT_EQ(grid()->title(), "旅行");
  ASSERT_EQ(grid()->thumbnails().size(), 1u);
  TouchDriver::tap(*grid()->thumbnails()[0]);
  ASSERT_EQ(showing->results.size(), 1u);
  // The result carries the album's own path for the picture.
  EXPECT_EQ(showing->results[0].file, folder / "b.jpg");
}

TEST_F(ImagePickerControllerTest, TheSavedPhotosSourceListsTheFirstAlbumAloneAndNoAlbumsOpenNoGrid) {
  auto library = std::make_shared<ImagePickerTestLibrary>();
  const auto folder = ImagePickerController::photoFolder();
  library->albums = {{"相机胶卷", {folder / "a.png"}}, {"旅行", {folder / "b.jpg"}}};
  ImagePickerController::setLibrary(library);
  picker->setSourceType(ImagePickerSourceType::SavedPhotosAlbum);
  present();
  auto albums = std::dynamic_pointer_cast<ImagePickerAlbumsViewController>(picker->viewControllers().front());
  ASSERT_TRUE(albums);
  // The saved-photos source keeps only the first album, even though the library returned two.
  ASSERT_EQ(albums->albums().size(), 1u);
  EXPECT_EQ(albums->albums()[0].name, "相机胶卷");
  EXPECT_EQ(grid()->title(), "相机胶卷");

  // With no albums, a picker on the default library source shows only the list, which is titled 照片
  // and carries the cancel item, and it pushes no grid.
  library->albums.clear();
  root->dismissViewController(false);
  picker = std::make_shared<ImagePickerController>();
  picker->setDelegate(delegate);
  present();
  ASSERT_EQ(picker->viewControllers().size(), 1u);
  EXPECT_EQ(picker->topViewController()->title(), "照片");
  EXPECT_EQ(picker->topViewController()->navigationItem()->rightBarButtonItem()->title(), "取消");
}

TEST_F(ImagePickerControllerTest, ItsBarIsOpaqueAndTakesTheTintItIsGiven) {
  // The tint is set before presenting; the cancel button and its title label must both take it.
  picker->navigationBar()->setTintColor(gfx::Color::whiteColor());
  present();
  EXPECT_FALSE(picker->navigationBar()->isTranslucent());
  auto cancel = grid()->navigationItem()->rightBarButtonItem();
  auto button = std::dynamic_pointer_cast<Button>(picker->navigationBar()->viewForItem(cancel.get()));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->tintColor(), gfx::Color::whiteColor());
  EXPECT_EQ(button->titleLabel()->textColor(), gfx::Color::whiteColor());
}

}  // namespace
}  // namespace ui
