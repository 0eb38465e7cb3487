// The photo browser presented from a test screen and driven as the simulator drives the app:
// paging over a picture of the demo server, a picture file, a picture in memory and an
// address that is no URL; zooming, saving by a long press; and, over edit records, deleting
// and an edit through the image editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "QuillorBuildPaths.h"
#include "fnd-testing/KeptFolder.h"
#include "fnd-testing/TemporaryFolder.h"
#include "fnd/RunLoop.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "media/SimImageEditModel.h"
#include "media/SimPhotoBrowser.h"
#include "media/SimPhotoModel.h"
#include "media/SimZoomImagelView.h"
#include "tests/e2e/SimScript.h"
#include "tools/sim/Session.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A picture with bands of colour and a disc, so a zoom and a page show as what they are.
std::shared_ptr<gfx::Image> photoBrowserE2ePicture(int width, int height, gfx::Color disc) {
  // The context matches the picture's pixel size at scale 1.
  gfx::Context context({static_cast<double>(width), static_cast<double>(height)}, 1, true);
  const int bands = 12;
  for (int band = 0; band < bands; ++band) {
    // Each band is 12 darker than the one above: band 0 is rgb(240, 220, 200) and band 11 is
    // rgb(108, 88, 68).
    const double light = 240 - band * 12;
    context.setFillColor(gfx::Color::rgb(light, light - 20, light - 40));
    // Each band is height/12 plus 1 tall so the rounded edges overlap; for 1440 that is 120 + 1.
    context.fillRect({0, band * height / static_cast<double>(bands), static_cast<double>(width),
                      height / static_cast<double>(bands) + 1});
  }
  context.setFillColor(disc);
  // The disc's box is 0.4 of the width in both directions, so it stays round whatever the height.
  context.fillEllipse({width * 0.3, height * 0.3, width * 0.4, width * 0.4});
  // The image is taken from the context by moving it.
  return std::move(context).takeImage();
}

class PhotoBrowserE2eScreen : public ui::ViewController {
 public:
  void viewDidLoad() override { view()->setBackgroundColor(gfx::Color::whiteColor()); }
};

class PhotoBrowserE2eApp : public ui::ApplicationDelegate {
 public:
  // A window rooted at the blank screen gives the tests something to present the browser over.
  bool didFinishLaunching(ui::Application&, const fnd::Json&) override {
    window_ = std::make_shared<ui::Window>();
    screen = std::make_shared<PhotoBrowserE2eScreen>();
    window_->setRootViewController(screen);
    window_->makeKeyAndVisible();
    return true;
  }
  std::shared_ptr<PhotoBrowserE2eScreen> screen;

 private:
  // Held by the delegate so the window outlives launch.
  std::shared_ptr<ui::Window> window_;
};

class PhotoBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Options options;
    // A fresh home and an empty temporary photo folder keep earlier saves out of `photosInAlbum`.
    options.freshHome = true;
    options.photos = emptyPhotos_.path();
    std::string error;
    // `start` fills `error` on failure, and the assertion prints it.
    session_ = sim::Session::start(options, error);
    ASSERT_TRUE(session_) << error;
    session_->launch(app_);
  }
  void open(std::shared_ptr<SimPhotoBrowser> browser) {
    browser_ = std::move(browser);
    // Each finish appends whether the browser reported a change; the tests expect no entry until
    // the browser closes.
    browser_->setDidFinishBrowser([this](SimPhotoBrowser&, bool changed) { finishes_.push_back(changed); });
    // Presented without animation.
    app_->screen->presentViewController(browser_, false);
  }
  static bool photoBrowserE2eWait(const std::function<bool()>& done) {
    return fnd::RunLoop::main().runUntil(done, fnd::Seconds(30));
  }
  bool loaded(std::size_t index) const {
    const auto& models = browser_->photoModels();
    // A page counts as loaded only when its model exists and holds an image; an index past the end
    // gives false.
    return index < models.size() && models[index] && models[index]->loadedImage();
  }
  std::string run(const std::string& script) { return runSimScript(session_->driver(), script); }
  std::string shot(const std::string& name) const { return (shots_ / name).string(); }
  static std::size_t photosInAlbum() { return ui::ImagePickerController::photoFiles().size(); }

  qltest::TemporaryFolder emptyPhotos_;
  qltest::TemporaryFolder pictures_;
  std::shared_ptr<PhotoBrowserE2eApp> app_ = std::make_shared<PhotoBrowserE2eApp>();
  std::unique_ptr<sim::Session> session_;
  std::shared_ptr<SimPhotoBrowser> browser_;
  std::vector<bool> finishes_;
  // Kept after the run for a person to look at.
  qltest::KeptFolder shots_{fs::path(QUILLOR_TEST_BINARY_DIR) / "sim-runs" / "PhotoBrowser"};
};

TEST_F(PhotoBrowserTest, PagesZoomSaveAndTheErrorPicture) {
  // The file page is a 1080 × 1440 JPEG written before the browser opens.
  const fs::path file = pictures_.path() / "class-photo.jpg";
  std::ofstream(file, std::ios::binary)
      << photoBrowserE2ePicture(1080, 1440, gfx::Color::rgb(200, 60, 40))->encodeJPEG(0.9);
  // One content of each kind: a demo-server URL, a file URL, an image in memory, and a string that
  // is no URL, which the last page shows as its error picture.
  std::vector<SimPhotoBrowser::Content> contents = {
      session_->serverURL() + "/resources/feed/5060-750x500.jpg",
      "file://" + file.string(),
      std::shared_ptr<const gfx::Image>(photoBrowserE2ePicture(600, 400, gfx::Color::rgb(40, 160, 90))),
      std::string("相册 图片"),
  };
  open(std::make_shared<SimPhotoBrowser>(contents, 0));
  // The server's picture, then the file beside it, which its arrival loads.
  ASSERT_TRUE(photoBrowserE2eWait([&] { return loaded(0) && loaded(1); }));

  // A drag from x 300 to 50 over 300 ms turns one page, so page index 1 is the file.
  ASSERT_EQ(run("wait 1s\n"
                "screenshot " + shot("page1.png") + "\n"
                "drag 300 333 50 333 300ms\n"
                "advance 1s\n"),
            "");
  EXPECT_EQ(browser_->currentPageIndex(), 1u);
  auto& driver = session_->driver();
  // The double tap lands on the file page's centre.
  driver.doubleTapAt({187, 333});
  // Counted before saving so the check below needs exactly one new photo.
  const std::size_t before = photosInAlbum();
  // The 1 s press opens the sheet whose save action is then tapped.
  ASSERT_EQ(run("advance 1s\n"
                "screenshot " + shot("zoomed.png") + "\n"
                "press 187 333 1s\n"
                "advance 1s\n"
                "screenshot " + shot("sheet.png") + "\n"
                "tap \"保存到相册\"\n"
                "advance 100ms\n"),
            "");
  auto page = browser_->pageAtIndex(1);
  ASSERT_TRUE(page);
  // 1080 × 1440 fits 375 × 667 at 375 / 1080; a double tap goes half way to 3.
  EXPECT_NEAR(page->zoomScrollView()->zoomScale(), (375.0 / 1080 + 3) / 2, 1e-6);
  // Encoding and writing run off the main queue.
  ASSERT_TRUE(photoBrowserE2eWait([&] { return photosInAlbum() == before + 1; }));
  // The file arrives first; the saved tip shows afterwards on the main thread.
  ASSERT_EQ(run("wait 30s for \"已保存到相册\"\n"
                "expect \"已保存到相册\"\n"
                "advance 300ms\n"
                "screenshot " + shot("saved.png") + "\n"
                "advance 3s\n"),
            "");
  // The tip has gone and takes no more touches: a double tap zooms back, then drags page on.
  driver.doubleTapAt({187, 333});
  // After zooming back, two drags pass the in-memory page and reach index 3, the string.
  ASSERT_EQ(run("advance 1s\n"
                "drag 300 333 50 333 300ms\n"
                "advance 1s\n"
                "drag 300 333 50 333 300ms\n"
                "advance 1s\n"
                "screenshot " + shot("error.png") + "\n"),
            "");
  EXPECT_EQ(browser_->currentPageIndex(), 3u);
  auto last = browser_->pageAtIndex(3);
  ASSERT_TRUE(last);
  ASSERT_TRUE(last->errorImageView());
  // That page shows its error view rather than a picture.
  EXPECT_FALSE(last->errorImageView()->isHidden());
  // The browser is still open, so no finish has been reported.
  EXPECT_TRUE(finishes_.empty());
}

TEST_F(PhotoBrowserTest, EditRecordsDeleteAndEditThroughTheEditor) {
  std::vector<SimPhotoBrowser::Content> contents;
  std::vector<std::shared_ptr<SimImageEditModel>> records;
  const gfx::Color discs[] = {gfx::Color::rgb(40, 60, 160), gfx::Color::rgb(200, 60, 40)};
  for (int i = 0; i < 2; ++i) {
    const std::string name = "page" + std::to_string(i) + ".jpg";
    // Each record's picture is written as a JPEG and decoded back, so its original and processed
    // images are both the stored picture.
    std::ofstream(pictures_.path() / name, std::ios::binary) << photoBrowserE2ePicture(900, 1200, discs[i])->encodeJPEG(0.9);
    auto stored = gfx::Image::decodeFile((pictures_.path() / name).string(), 1);
    ASSERT_TRUE(stored);
    auto record = std::make_shared<SimImageEditModel>();
    record->setFileDir(pictures_.path().string());
    record->setFileName(name);
    record->setOrignalImage(stored);
    record->setProcessImage(stored);
    records.push_back(record);
    contents.push_back(record);
  }
  auto browser = std::make_shared<SimPhotoBrowser>(contents, 0);
  // Enabling delete and edit adds the bottom buttons that the taps below hit.
  browser->setEnableDelete(true);
  browser->setEnableEdit(true);
  open(browser);

  // Delete 30 right of the middle, edit 30 left of it, 20 above the bottom.
  ASSERT_EQ(run("advance 1s\n"
                "tap 242 622\n"
                "advance 1s\n"
                "expect \"确认要删除这张图片吗?\"\n"
                "tap \"确认\"\n"
                "advance 1s\n"),
            "");
  // Only the second record is left after the confirmation.
  ASSERT_EQ(browser_->imageContents().size(), 1u);
  EXPECT_EQ(std::get<std::shared_ptr<SimImageEditModel>>(browser_->imageContents()[0]), records[1]);
  EXPECT_FALSE(fs::exists(pictures_.path() / "page0.jpg")) << "the record's files went with it";

  // The edit button opens the editor, where 增强 and 完成 apply the change and return.
  ASSERT_EQ(run("tap 132 622\n"
                "advance 1s\n"
                "tap \"增强\"\n"
                "advance 1s\n"
                "tap \"完成\"\n"
                "advance 1s\n"
                "screenshot " + shot("edited.png") + "\n"),
            "");
  // The edit renames the record's file with the suffix -E_1, and the page shows the record's new
  // processed image.
  EXPECT_EQ(records[1]->fileName(), "page1.jpg-E_1");
  EXPECT_EQ(browser_->pageAtIndex(0)->imageView()->image(), records[1]->processImage());
  EXPECT_TRUE(finishes_.empty());

  // A tap on the centre closes the browser, which reports one finish, with a change.
  ASSERT_EQ(run("tap 187 333\n"
                "advance 1s\n"),
            "");
  EXPECT_EQ(finishes_, std::vector<bool>{true});
}

}  // namespace
