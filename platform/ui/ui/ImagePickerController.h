#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/NavigationController.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace ui {

class ImagePickerController;

class BarButtonItem;
class ImagePickerLibrary;

// By the phone's numbers: the library's albums, the camera, the saved photos alone.
enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

// What the user picked: the picture as it is, and, when editing is allowed, the part chosen
// with its crop rectangle in the picture's pixels.
struct ImagePickerResult {
  std::shared_ptr<gfx::Image> originalImage;
  std::shared_ptr<gfx::Image> editedImage;  // null unless editing is allowed
  gfx::Rect cropRect;
  std::filesystem::path file;  // empty for the camera
};

// Held weakly; it is the picker's navigation delegate too. A delegate that does not
// handle cancel leaves the picker to dismiss itself.
class ImagePickerControllerDelegate : public NavigationControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual void didFinishPicking(ImagePickerController& picker, const ImagePickerResult& result) = 0;
  // Returns whether it handled the cancel (by default no: the picker dismisses itself).
  virtual bool didCancel(ImagePickerController& /*picker*/) { return false; }
};

// The system's picture picker, shown by presenting it (it then comes up from the bottom, the
// cover-vertical transition). Its bar is opaque. The library sources read the installed
// photo library (setLibrary()): the album list with the first album's grid on top (the
// saved-photos source lists that album alone), and are there only while the library is
// accessible; without a library they show the simulated device's photo folder
// (<home>/Media/DCIM) as one grid. A grid shows its pictures as thumbnails, four a row; a
// tap picks one. The camera is there only when a test installs one; its screen has a
// shutter button. Editing gives the picture's centre square. As the phone's picker does,
// it tells its delegate willShow and didShow for its top screen when it appears. Main
// thread only.
class ImagePickerController : public NavigationController {
 public:
  using Camera = std::function<std::shared_ptr<gfx::Image>()>;

  ImagePickerController();

  static bool isSourceTypeAvailable(ImagePickerSourceType type);
  static std::shared_ptr<ImagePickerLibrary> library();
  static void setLibrary(std::shared_ptr<ImagePickerLibrary> library);
  static std::filesystem::path photoFolder();
  // The pictures of the photo folder, in file-name order; a file cut short
  // (gfx::isWholeImageFile) and a write's temp file are none.
  static std::vector<std::filesystem::path> photoFiles();
  // Whether the file's extension names a picture the library reads (PNG, JPEG, WebP).
  static bool isPictureFile(const std::filesystem::path& file);
  // What the camera takes a picture with; an empty function removes the camera.
  static void setCameraForTesting(Camera camera);
  // A picture from the camera; null without one.
  static std::shared_ptr<gfx::Image> takePicture();
  // The centre square of `image`, in its pixels.
  static gfx::Rect centreSquare(const gfx::Image& image);

  ImagePickerSourceType sourceType() const { return sourceType_; }
  // Set before presenting; an unavailable source shows nothing to pick from.
  void setSourceType(ImagePickerSourceType type);
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
  void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate);

  // The "取消" item of the picker's screens: it cancels the picker that shows `screen`.
  static std::shared_ptr<BarButtonItem> cancelItem(std::weak_ptr<const ViewController> screen);

  // The user's choices, as the picker's screens send them.
  void pick(std::shared_ptr<gfx::Image> image, const std::filesystem::path& file);
  void cancel();

  static constexpr int kColumns = 4;
  static constexpr double kSpacing = 2;

 private:
  // Puts the source's screen in the stack; needs the picker to be owned.
  void showSourceScreen();

  ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
  bool allowsEditing_ = false;
  std::weak_ptr<ImagePickerControllerDelegate> delegate_;
  // The top screen told of as the picker began to appear.
  std::weak_ptr<ViewController> announcedTop_;
};

}  // namespace ui
