#pragma once
#include <functional>
#include <memory>
#include <string>

#include "gfx/Geometry.h"

namespace gfx {
class Image;
}

namespace videoplayer {

// The first video frame at time 0 of a movie, turned upright by the stream's display
// matrix and scaled to fit `size` (points, at the main screen's scale). Opens only what the
// player may open, and gives up after `timeoutSeconds`. nullptr when there is no picture.
// Blocks: call it off the main thread, or accept the wait.
std::shared_ptr<gfx::Image> movieThumbnail(const std::string& url, gfx::Size size,
                                           double timeoutSeconds);

// The same on a background queue; `done` runs on the main queue.
void movieThumbnailAsync(const std::string& url, gfx::Size size, double timeoutSeconds,
                         std::function<void(std::shared_ptr<gfx::Image>)> done);

}  // namespace videoplayer
