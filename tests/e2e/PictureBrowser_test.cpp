#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "QuillorBuildPaths.h"
#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "app/QuillorApp.h"
#include "core/model/QLConfigService.h"
#include "features/feed/QLFeedStatusCell.h"
#include "features/feed/QLFeedStatusViewController.h"
#include "features/feed/QLImageBrowserViewCell.h"
#include "features/feed/QLImageBrowserViewController.h"
#include "features/feed/QLImageBrowserZoomImageView.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "kit/QLNavigationController.h"
#include "tests/e2e/SignedInSession.h"
#include "tests/e2e/SimScript.h"
#include "tools/sim/Session.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "ui/TouchDriver.h"

namespace {

namespace fs = std::filesystem;

// 李静 signed in with an empty photo folder, against the session's own demo server.
class PictureBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(emptyPhotos_);
    sim::Options options;
    options.home = home_;
    options.photos = emptyPhotos_;
    std::string error;
    session_ = startSignedInSession(options, error);
    ASSERT_TRUE(session_) << error;
    QLRegisterClassLoadHooks();
    session_->launch(QLMakeAppDelegate());
    // The configuration's reply rebuilds the tabs and selects the first, whenever it lands:
    // a tab is tapped only after it.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil(
        [] { return QLConfigService::sharedConfigService().configModel() != nullptr; }, fnd::Seconds(30)));
    fs::create_directories(shots_);
  }
  void TearDown() override {
    session_.reset();
    fs::remove_all(home_);
    fs::remove_all(emptyPhotos_);
  }

  std::shared_ptr<QLFeedStatusViewController> browserFeedScreen() const {
    auto stack = QLAppDelegate::current()->rootViewController()->classNewsNavigationController();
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
    auto page = std::dynamic_pointer_cast<QLImageBrowserViewCell>(shown->collectionView()->cellForItem({0, 0}));
    return page ? page->imageView()->zoomImageView()->image() : nullptr;
  }
  static bool browserRunUntil(const std::function<bool()>& done) {
    return fnd::RunLoop::main().runUntil(done, fnd::Seconds(30));
  }
  std::string runBrowserScript(const std::string& script) { return runSimScript(session_->driver(), script); }
  std::string shot(const std::string& name) const { return (shots_ / name).string(); }

  fs::path home_ = fs::temp_directory_path() / ("quillor-browser-" + std::to_string(::getpid()));
  fs::path emptyPhotos_ = fs::temp_directory_path() / ("quillor-browser-photos-" + std::to_string(::getpid()));
  // Kept after the run for a person to look at.
  fs::path shots_ = fs::path(QUILLOR_TEST_BINARY_DIR) / "sim-runs" / "PictureBrowser";
  std::unique_ptr<sim::Session> session_;
};

TEST_F(PictureBrowserTest, AStatusPictureOpensSavesToThePhotoFolderAndATapReturnsToTheFeed) {
  ASSERT_EQ(runBrowserScript("tap \"动态\"\n"), "");
  ASSERT_TRUE(browserRunUntil([&] { return newestThumbnail() && newestThumbnail()->image(); }));
  ASSERT_EQ(runBrowserScript("advance 1s\n"), "");
  auto thumbnail = newestThumbnail();
  const gfx::Point centre = ui::TouchDriver::screenPoint(
      *thumbnail, {thumbnail->bounds().size.width / 2, thumbnail->bounds().size.height / 2});
  session_->driver().tapAt(centre);
  ASSERT_TRUE(browserRunUntil([&] { return shownPicture() != nullptr; }));
  ASSERT_EQ(runBrowserScript("advance 1s\nscreenshot " + shot("browser.png") + "\n"), "");
  EXPECT_EQ(shownPicture()->size(), (gfx::Size{750, 500}));

  ASSERT_EQ(runBrowserScript("tap \"保存图片\"\n"), "");
  ASSERT_TRUE(browserRunUntil([] { return !ui::ImagePickerController::photoFiles().empty(); }));
  ASSERT_EQ(runBrowserScript("advance 100ms\nexpect \"保存成功!\"\n"), "");
  const auto files = ui::ImagePickerController::photoFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".JPG");
  auto saved = gfx::Image::decodeFile(files[0].string(), 1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->pixelWidth(), 750);

  // Halfway back (the single tap first waits 0.35 s for a second one) the feed shows round
  // the shrinking picture, its own thumbnail hidden.
  ASSERT_EQ(runBrowserScript("advance 3s\ntap 187 333\nadvance 600ms\nscreenshot " + shot("leaving.png") + "\n"), "");
  EXPECT_TRUE(thumbnail->isHidden());
  ASSERT_EQ(runBrowserScript("advance 1s\nexpect \"口算接力赛\"\nscreenshot " + shot("back-in-feed.png") + "\n"), "");
  EXPECT_EQ(browser(), nullptr);
  EXPECT_FALSE(thumbnail->isHidden());
  EXPECT_TRUE(thumbnail->window());
}

}  // namespace
