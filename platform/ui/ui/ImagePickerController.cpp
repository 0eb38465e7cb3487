/*
 * A navigation controller that runs the image picker. It chooses its screen from the source type
 * and the installed library, then reports a picked picture or a cancel to its delegate. The camera
 * and the library are process-wide statics, set through setCameraForTesting and setLibrary and
 * shared by every picker. pick builds the result, adding a centre-square crop when editing is
 * allowed. cancel lets the delegate handle the cancel, or else dismisses the picker. photoFiles
 * lists the picture files in the home folder's Media/DCIM.
 */
#include "ui/ImagePickerController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "fnd/MainThread.h"
#include "fnd/Paths.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/WholeImageFile.h"
#include "ui/BarButtonItem.h"
#include "ui/ImagePickerAlbumsViewController.h"
#include "ui/ImagePickerCameraViewController.h"
#include "ui/ImagePickerGridViewController.h"
#include "ui/ImagePickerLibrary.h"
#include "ui/NavigationBar.h"

namespace ui {
namespace {

// A function-local static, created on first use and empty until setCameraForTesting installs a
// camera.
ImagePickerController::Camera& installedCamera() {
  static ImagePickerController::Camera camera;
  return camera;
}

// Null until setLibrary is called; a null library makes the picker show the grid screen.
std::shared_ptr<ImagePickerLibrary>& installedLibrary() {
  static std::shared_ptr<ImagePickerLibrary> library;
  return library;
}

// `rect` of the picture's pixels as a picture of scale 1.
std::shared_ptr<gfx::Image> cropped(const std::shared_ptr<gfx::Image>& image, const gfx::Rect& rect) {
  // The context is the crop's size at scale 1. Drawing the whole image offset by minus the crop
  // origin puts the crop at (0,0), and everything else falls outside. For example, crop
  // (80,0,480,480) of a 640 by 480 image draws it at (-80,0).
  gfx::Context context({rect.size.width, rect.size.height}, 1);
  context.drawImage(image, gfx::Rect{-rect.origin.x, -rect.origin.y,
                                     static_cast<double>(image->pixelWidth()),
                                     static_cast<double>(image->pixelHeight())});
  return std::move(context).takeImage();
}

}  // namespace

ImagePickerController::ImagePickerController() { navigationBar()->setTranslucent(false); }

void ImagePickerController::viewDidLoad() {
  NavigationController::viewDidLoad();
  // Only an empty stack gets the source screen, so a screen set before the view loaded is kept.
  if (viewControllers().empty()) showSourceScreen();
}

void ImagePickerController::viewWillAppear(bool animated) {
  NavigationController::viewWillAppear(animated);
  auto top = topViewController();
  // Remembers the announced screen, so viewDidAppear can tell whether another was pushed in
  // between.
  announcedTop_ = top;
  if (auto d = delegate(); d && top) d->willShowViewController(*this, *top, animated);
}

void ImagePickerController::viewDidAppear(bool animated) {
  NavigationController::viewDidAppear(animated);
  auto top = topViewController();
  auto d = delegate();
  if (!d || !top) return;
  // A screen pushed while the picker came up was not announced by the push.
  if (announcedTop_.lock() != top) d->willShowViewController(*this, *top, animated);
  d->didShowViewController(*this, *top, animated);
}

void ImagePickerController::setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) {
  // Both the navigation controller and the picker keep the delegate; the picker's copy serves pick
  // and cancel.
  NavigationController::setDelegate(delegate);
  delegate_ = std::move(delegate);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
  // The camera counts as available only when a callable camera is installed.
  if (type == ImagePickerSourceType::Camera) return static_cast<bool>(installedCamera());
  auto library = installedLibrary();
  // With no library installed the library sources count as available; otherwise the library
  // decides.
  return !library || library->isAccessible();
}

std::shared_ptr<ImagePickerLibrary> ImagePickerController::library() { return installedLibrary(); }

void ImagePickerController::setLibrary(std::shared_ptr<ImagePickerLibrary> library) {
  installedLibrary() = std::move(library);
}

std::filesystem::path ImagePickerController::photoFolder() {
  return fnd::Paths::home() / "Media" / "DCIM";
}

bool ImagePickerController::isPictureFile(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  // Lowercased first, so ".JPG" matches as well.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".jpg" || extension == ".jpeg" || extension == ".png" || extension == ".webp";
}

std::vector<std::filesystem::path> ImagePickerController::photoFiles() {
  std::vector<std::filesystem::path> files;
  // Errors go to ec instead of throwing, so a missing folder yields an empty list.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(photoFolder(), ec)) {
    // A picture whose write was cut short would show as its top over grey.
    if (entry.is_regular_file(ec) && isPictureFile(entry.path()) && gfx::isWholeImageFile(entry.path())) {
      files.push_back(entry.path());
    }
  }
  // Sorting by path gives a stable order whatever order the directory is read in.
  std::sort(files.begin(), files.end());
  return files;
}

void ImagePickerController::setCameraForTesting(Camera camera) {
  installedCamera() = std::move(camera);
}

std::shared_ptr<gfx::Image> ImagePickerController::takePicture() {
  auto& camera = installedCamera();
  // Null without a camera, and pick ignores a null picture.
  return camera ? camera() : nullptr;
}

gfx::Rect ImagePickerController::centreSquare(const gfx::Image& image) {
  const double width = image.pixelWidth();
  const double height = image.pixelHeight();
  const double side = std::min(width, height);
  // For 640 by 480 the side is 480 and the origin (80,0); for 481 by 480 the floor turns 0.5 into
  // 0.
  return {std::floor((width - side) / 2), std::floor((height - side) / 2), side, side};
}

void ImagePickerController::setSourceType(ImagePickerSourceType type) {
  sourceType_ = type;
  // Before the picker is owned its screen waits for the view to load.
  if (!weak_from_this().expired()) showSourceScreen();
}

void ImagePickerController::showSourceScreen() {
  std::shared_ptr<ViewController> screen;
  // Replaces the whole stack without animation: the camera screen for Camera, otherwise albums
  // when a library is installed, else the grid.
  if (sourceType_ == ImagePickerSourceType::Camera) {
    screen = std::make_shared<ImagePickerCameraViewController>();
  } else if (installedLibrary()) {
    screen = std::make_shared<ImagePickerAlbumsViewController>();
  } else {
    screen = std::make_shared<ImagePickerGridViewController>();
  }
  setViewControllers({screen}, false);
}

std::shared_ptr<BarButtonItem> ImagePickerController::cancelItem(std::weak_ptr<const ViewController> screen) {
  // The item holds its screen weakly, and when tapped it cancels only if that screen's navigation
  // controller is a picker.
  return std::make_shared<BarButtonItem>("取消", BarButtonItemStyle::Plain, [screen](BarButtonItem&) {
    auto shown = screen.lock();
    auto picker = shown ? std::dynamic_pointer_cast<ImagePickerController>(shown->navigationController()) : nullptr;
    if (picker) picker->cancel();
  });
}

void ImagePickerController::pick(std::shared_ptr<gfx::Image> image, const std::filesystem::path& file) {
  FND_ASSERT_MAIN_THREAD();
  // A null picture reports nothing to the delegate.
  if (!image) return;
  ImagePickerResult result;
  result.originalImage = image;
  result.file = file;
  // The original picture is always kept; editing adds the crop rectangle and the cropped picture.
  if (allowsEditing_) {
    result.cropRect = centreSquare(*image);
    result.editedImage = cropped(image, result.cropRect);
  }
  // Keeps the picker alive through the delegate call, which may dismiss and release it.
  auto keep = shared_from_this();
  if (auto delegate = delegate_.lock()) delegate->didFinishPicking(*this, result);
}

void ImagePickerController::cancel() {
  FND_ASSERT_MAIN_THREAD();
  auto keep = shared_from_this();
  auto delegate = delegate_.lock();
  // A delegate returning true has handled the cancel. Otherwise, or with no delegate, the picker
  // dismisses itself with animation.
  if (!delegate || !delegate->didCancel(*this)) dismissViewController(true);
}

}  // namespace ui
