/*
 * Free functions that hand thumbnail and local-movie requests to the shared video engine module.
 * The asynchronous variant runs the blocking call on the global background queue and posts the
 * result, null or not, back to the main run loop.
 */
#include "videoplayer/MovieThumbnail.h"

#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"
#include "videoplayer/VideoEngineModule.h"

namespace videoplayer {

std::shared_ptr<gfx::Image> movieThumbnail(const std::string& url, gfx::Size size,
                                           double timeoutSeconds) {
  return videoEngineModule().movieThumbnail(url, size, timeoutSeconds);
}

LocalMovie localMovie(const std::filesystem::path& file, gfx::Size thumbnailSize, double timeoutSeconds) {
  return videoEngineModule().localMovie(file, thumbnailSize, timeoutSeconds);
}

void movieThumbnailAsync(const std::string& url, gfx::Size size, double timeoutSeconds,
                         std::function<void(std::shared_ptr<gfx::Image>)> done) {
  // The url and the callback are captured by value, so the caller's objects need not outlive the
  // call.
  fnd::globalQueue().async([url, size, timeoutSeconds, done = std::move(done)] {
    auto image = movieThumbnail(url, size, timeoutSeconds);
    // The callback gets the image even when it is nullptr, so a caller always hears back once.
    fnd::RunLoop::main().post([done, image] { done(image); });
  });
}

}  // namespace videoplayer
