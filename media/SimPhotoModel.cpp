/*
 * Loads one photo for the browser and reports progress through notifications, never through return
 * values. A model starts from a picture already in memory or from a URL. loadImage guards against
 * overlapping loads and either reports a picture it already has or chooses a source by URL scheme.
 * A library asset or file is read on a background queue and handed back on the main queue. Any
 * other scheme goes to the shared web downloader. Every finished load, including a failed one,
 * ends in imageLoadingComplete on the main thread, which clears the in-progress flag and posts the
 * finish notification.
 */
#include "media/SimPhotoModel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <utility>

#include "fnd/DispatchQueue.h"
#include "fnd/MainThread.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "photolibrary/Asset.h"
#include "photolibrary/PhotoLibrary.h"
#include "webimage/ImageDownloader.h"

namespace {

std::string lowerCasedScheme(const fnd::Url& url) {
  std::string scheme = url.scheme();
  // Characters pass through unsigned char, since std::tolower is only defined for non-negative
  // values; the comparison is then case-insensitive.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

}  // namespace

std::shared_ptr<SimPhotoModel> SimPhotoModel::photoWithImage(std::shared_ptr<const gfx::Image> image) {
  return std::make_shared<SimPhotoModel>(std::move(image));
}

std::shared_ptr<SimPhotoModel> SimPhotoModel::photoWithURL(fnd::Url url) {
  return std::make_shared<SimPhotoModel>(std::move(url));
}

SimPhotoModel::SimPhotoModel(std::shared_ptr<const gfx::Image> image) : image_(std::move(image)) {}

SimPhotoModel::SimPhotoModel(fnd::Url url) : photoURL_(std::move(url)) {}

SimPhotoModel::~SimPhotoModel() {
  if (operation_) operation_->cancel();
}

void SimPhotoModel::tryLoadImage() {
  // A picture given at construction is reported at once, on the caller's thread.
  if (image_) {
    loadedImage_ = image_;
    imageLoadingComplete();
    return;
  }
  // With neither picture nor URL, nothing is posted and loadingInProgress_ stays set.
  if (!photoURL_) return;
  const std::string scheme = lowerCasedScheme(*photoURL_);
  if (scheme == "assets-library") {
    loadInBackground(true);
  } else if (scheme == "file") {
    loadInBackground(false);
  } else {
    download(photoURL_->absoluteString());
  }
}

void SimPhotoModel::loadInBackground(bool fromLibrary) {
  // The strong self keeps the model alive until the main-queue hand-back has written its result.
  fnd::globalQueue().async([self = shared_from_this(), url = *photoURL_, fromLibrary] {
    std::shared_ptr<gfx::Image> image;
    if (fromLibrary) {
      if (auto asset = photolibrary::PhotoLibrary::make()->assetForURL(url.absoluteString())) {
        image = asset->fullScreenImage();
      }
    } else if (auto path = fnd::percentDecode(url.path())) {
      image = gfx::Image::decodeFile(*path);
    }
    fnd::mainQueue().async([self, image = std::move(image), fromLibrary] {
      // A library asset that gives nothing leaves what was loaded before.
      if (image || !fromLibrary) self->loadedImage_ = image;
      self->imageLoadingComplete();
    });
  });
}

void SimPhotoModel::download(const std::string& url) {
  auto& downloader = webimage::ImageDownloader::shared();
  // Begin is posted only when no cached copy exists.
  if (!downloader.cachedImageExists(url)) {
    fnd::NotificationCenter::defaultCenter().post(kBeginNotification, this);
  }
  std::weak_ptr<SimPhotoModel> weak = weak_from_this();
  auto finished = std::make_shared<bool>(false);
  auto operation = downloader.downloadImage(
      url,
      [weak](std::int64_t received, std::int64_t expected) {
        auto self = weak.lock();
        // An unknown or zero size is skipped to avoid dividing by it. 250 of 1000 bytes posts
        // 0.25.
        if (!self || expected < 1) return;
        const float share = static_cast<float>(received) / static_cast<float>(expected);
        fnd::NotificationCenter::defaultCenter().post(kProgressNotification, self.get(),
                                                      fnd::Json{{kProgressKey, share}});
      },
      [weak, finished](std::shared_ptr<gfx::Image> image, const fnd::OptionalError&, webimage::CacheType,
                       const std::string&) {
        *finished = true;
        auto self = weak.lock();
        if (!self) return;
        self->operation_.reset();
        self->loadedImage_ = std::move(image);
        self->imageLoadingComplete();
      });
  // A picture in the memory cache has been delivered already.
  if (!*finished) operation_ = std::move(operation);
}

void SimPhotoModel::loadImage() {
  if (loadingInProgress_) return;
  loadingInProgress_ = true;
  try {
    if (loadedImage_) {
      imageLoadingComplete();
    } else {
      tryLoadImage();
    }
  } catch (...) {
    loadedImage_.reset();
    loadingInProgress_ = false;
    imageLoadingComplete();
  }
}

void SimPhotoModel::imageLoadingComplete() {
  FND_ASSERT_MAIN_THREAD();
  loadingInProgress_ = false;
  fnd::NotificationCenter::defaultCenter().post(kFinishNotification, this);
}

void SimPhotoModel::cancelImageLoad() {
  if (operation_) {
    operation_->cancel();
    operation_.reset();
  }
  // The flag is cleared even with no operation, so a later loadImage can start again.
  loadingInProgress_ = false;
}

void SimPhotoModel::unloadImage() {
  cancelImageLoad();
  loadedImage_.reset();
}
