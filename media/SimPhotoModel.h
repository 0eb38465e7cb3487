#pragma once
#include <memory>
#include <optional>
#include <string>

#include "fnd/Url.h"

namespace gfx {
class Image;
}  // namespace gfx
namespace webimage {
class ImageOperation;
}  // namespace webimage

// One picture of the photo browser: an image in memory, or the address of one on the web,
// in the photo library ("assets-library:") or in a file ("file:"). It loads itself on
// demand and tells how a load goes through three notifications whose object is the model:
// begin (a web download that the image cache cannot answer starts), progress (user info
// "progress", the share received, when the server tells the length) and finish (every load
// that ends; `loadedImage` tells success). Library and file pictures are decoded on the
// global queue and handed to the main queue, where `loadedImage` is set before the finish
// notification is posted, so a listener finds the picture in place and no loader ever
// waits for the main queue. Main thread only.
class SimPhotoModel : public std::enable_shared_from_this<SimPhotoModel> {
 public:
  static constexpr const char* kBeginNotification = "kSimPhotoModelImageLoadBeginNoti";
  static constexpr const char* kProgressNotification = "kSimPhotoModelImageLoadProgressNoti";
  static constexpr const char* kFinishNotification = "kSimPhotoModelImageLoadFinishNoti";
  static constexpr const char* kProgressKey = "progress";

  static std::shared_ptr<SimPhotoModel> photoWithImage(std::shared_ptr<const gfx::Image> image);
  static std::shared_ptr<SimPhotoModel> photoWithURL(fnd::Url url);
  explicit SimPhotoModel(std::shared_ptr<const gfx::Image> image);
  explicit SimPhotoModel(fnd::Url url);
  // A model nobody holds has nobody to show its picture to: its download stops.
  ~SimPhotoModel();

  // None for a model made from an image.
  const std::optional<fnd::Url>& photoURL() const { return photoURL_; }
  // The picture once a load produced one; none before, after a failed load and after
  // unloading.
  const std::shared_ptr<const gfx::Image>& loadedImage() const { return loadedImage_; }
  const std::shared_ptr<const gfx::Image>& thumbImage() const { return thumbImage_; }
  void setThumbImage(std::shared_ptr<const gfx::Image> image) { thumbImage_ = std::move(image); }
  const std::optional<fnd::Url>& overlayURL() const { return overlayURL_; }
  void setOverlayURL(std::optional<fnd::Url> url) { overlayURL_ = std::move(url); }

  // Starts a load from the source, whether or not one runs already; a model without
  // image and address does nothing.
  void tryLoadImage();
  // Does nothing while a load runs; reports at once when the picture is loaded.
  void loadImage();
  // Ends the load in progress and posts the finish notification.
  void imageLoadingComplete();
  // Stops a running web download; its finish is never reported.
  void cancelImageLoad();
  // Stops a download and forgets the picture.
  void unloadImage();

  bool isLoading() const { return loadingInProgress_; }

 private:
  void loadInBackground(bool fromLibrary);
  void download(const std::string& url);

  std::shared_ptr<const gfx::Image> image_;
  std::optional<fnd::Url> photoURL_;
  std::shared_ptr<const gfx::Image> loadedImage_;
  std::shared_ptr<const gfx::Image> thumbImage_;
  std::optional<fnd::Url> overlayURL_;
  bool loadingInProgress_ = false;
  std::shared_ptr<webimage::ImageOperation> operation_;
};
