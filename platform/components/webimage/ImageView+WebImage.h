#pragma once
#include <functional>
#include <memory>
#include <string>

#include "fnd/Error.h"
#include "gfx/Geometry.h"
#include "webimage/ImageCache.h"

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
}

namespace webimage {

using ImageViewCompletion =
    std::function<void(std::shared_ptr<gfx::Image> image, const fnd::OptionalError& error,
                       CacheType cacheType, const std::string& url)>;

// Shows the image of `url` in the view through the shared downloader: the view's earlier
// load is cancelled, the placeholder shows at once, and the image replaces it when it
// arrives (at once when it is in memory). A failed load leaves the placeholder. The
// completion runs on the main queue, unless the view is gone or its load was cancelled or
// replaced meanwhile. `neededPixels`: what the view shows the picture at, at most, for a
// JPEG to be decoded reduced to it (ImageDownloader::downloadImage); zero: the whole
// picture. Main thread only.
void setImageWithURL(ui::ImageView& view, const std::string& url,
                     std::shared_ptr<const gfx::Image> placeholder = nullptr,
                     ImageViewCompletion completion = nullptr, gfx::Size neededPixels = {});

// Stops the view's running load, as when a reused cell is given another URL.
void cancelCurrentImageLoad(ui::ImageView& view);

// The URL the view was last asked to show ("" when none).
std::string imageURL(const ui::ImageView& view);

}  // namespace webimage
