#pragma once
#include <filesystem>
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

// A movie of the device's own photo library: its first frame as movieThumbnail draws it, and
// its length in seconds (0 when the file does not tell). Read whatever the player's setting
// on local files says, since no page named the file. Empty when the file does not open.
struct LocalMovie {
  std::shared_ptr<gfx::Image> thumbnail;
  double duration = 0;
};
LocalMovie localMovie(const std::filesystem::path& file, gfx::Size thumbnailSize, double timeoutSeconds);

// The same on a background queue; `done` runs on the main queue.
void movieThumbnailAsync(const std::string& url, gfx::Size size, double timeoutSeconds,
                         std::function<void(std::shared_ptr<gfx::Image>)> done);

}  // namespace videoplayer
