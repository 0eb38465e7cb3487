/*
 * Opens a feed picture in the app's image browser, saves it to the photo folder, and taps back to
 * the feed, driving the simulator over a signed-in end-to-end app. The helpers find the feed
 * screen at the root of the class-news navigation stack, its first row's thumbnail, the browser it
 * presents, and the image on the browser's first page. Each may return null while a screen is not
 * up yet, so the test polls them with `browserRunUntil`. Screenshots along the way record each
 * step.
 */
#include <gtest/gtest.h>


#include <filesystem>
#include <memory>
#include <string>

#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "features/feed/QLFeedStatusCell.h"
#include "features/feed/QLFeedStatusViewController.h"
#include "features/feed/QLImageBrowserViewCell.h"
#include "features/feed/QLImageBrowserViewController.h"
#include "features/feed/QLImageBrowserZoomImageView.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "kit/QLNavigationController.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/sim/Session.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "ui/TouchDriver.h"

namespace {

namespace fs = std::filesystem;

// 李静 signed in with an empty photo folder, against the session's own demo server.
class PictureBrowserTest : public qltest::EndToEndApp {
 protected:
  void SetUp() override {
    sim::Options options;
    options.photos = home() / "photos";
    // The photo folder is created empty, so the saved picture is the only file in it.
    fs::create_directories(*options.photos);
    ASSERT_NO_FATAL_FAILURE(startApp(options));
    ASSERT_TRUE(configurationArrived());
  }

  std::shared_ptr<QLFeedStatusViewController> browserFeedScreen() const {
    auto stack = QLAppDelegate::current()->rootViewController()->classNewsNavigationController();
    // The feed screen is the first controller on the stack.
    return std::dynamic_pointer_cast<QLFeedStatusViewController>(stack->viewControllers().front());
  }
  std::shared_ptr<ui::ImageView> newestThumbnail() const {
    auto cell =
        std::dynamic_pointer_cast<QLFeedStatusCell>(browserFeedScreen()->feedListView()->cellForRow({0, 0}));
    return cell ? cell->photoImageView() : nullptr;
  }
  std::shared_ptr<QLImageBrowserViewController> browser() const {
    return std::dynamic_pointer_cast<QLImageBrowserViewController>(browserFeedScreen()->presentedViewController());
  }
  std::shared_ptr<const gfx::Image> shownPicture() const {
    auto shown = browser();
    if (!shown) return nullptr;
    // The browser's first item holds the opened picture.
    auto page = std::dynamic_pointer_cast<QLImageBrowserViewCell>(shown->collectionView()->cellForItem({0, 0}));
    return page ? page->imageView()->zoomImageView()->image() : nullptr;
  }
  static bool browserRunUntil(const std::function<bool()>& done) {
    return fnd::RunLoop::main().runUntil(done, fnd::Seconds(30));
  }
};

TEST_F(PictureBrowserTest, AStatusPictureOpensSavesToThePhotoFolderAndATapReturnsToTheFeed) {
  ASSERT_EQ(run("tap \"动态\"\n"), "");
  // Waits until the first thumbnail has its image.
  ASSERT_TRUE(browserRunUntil([&] { return newestThumbnail() && newestThumbnail()->image(); }));
  ASSERT_EQ(run("advance 1s\n"), "");
  auto thumbnail = newestThumbnail();
  // The tap goes to the thumbnail's centre, converted to screen points.
  const gfx::Point centre = ui::TouchDriver::screenPoint(
      *thumbnail, {thumbnail->bounds().size.width / 2, thumbnail->bounds().size.height / 2});
  session_->driver().tapAt(centre);
  ASSERT_TRUE(browserRunUntil([&] { return shownPicture() != nullptr; }));
  ASSERT_EQ(run("advance 1s\nscreenshot " + shot("browser.png") + "\n"), "");
  // The browser shows the picture at 750 × 500.
  EXPECT_EQ(shownPicture()->size(), (gfx::Size{750, 500}));

  ASSERT_EQ(run("tap \"保存图片\"\n"), "");
  // The file is in the folder before the main thread hears the save ended and says so.
  ASSERT_TRUE(browserRunUntil([] { return !ui::ImagePickerController::photoFiles().empty(); }));
  ASSERT_EQ(run("wait 30s for \"保存成功!\"\n"), "");
  const auto files = ui::ImagePickerController::photoFiles();
  ASSERT_EQ(files.size(), 1u);
  // The saved file gets the upper-case extension .JPG.
  EXPECT_EQ(files[0].extension(), ".JPG");
  auto saved = gfx::Image::decodeFile(files[0].string(), 1);
  ASSERT_TRUE(saved);
  // The decoded file keeps the full 750-pixel width.
  EXPECT_EQ(saved->pixelWidth(), 750);

  // Halfway back (the single tap first waits 0.35 s for a second one) the feed shows round
  // the shrinking picture, its own thumbnail hidden.
  ASSERT_EQ(run("advance 3s\ntap 187 333\nadvance 600ms\nscreenshot " + shot("leaving.png") + "\n"), "");
  // The thumbnail is hidden while the picture shrinks back to it.
  EXPECT_TRUE(thumbnail->isHidden());
  ASSERT_EQ(run("advance 1s\nexpect \"口算接力赛\"\nscreenshot " + shot("back-in-feed.png") + "\n"), "");
  EXPECT_EQ(browser(), nullptr);
  // Once the browser is gone, the thumbnail is visible again and still in a window.
  EXPECT_FALSE(thumbnail->isHidden());
  EXPECT_TRUE(thumbnail->window());
}

}  // namespace
