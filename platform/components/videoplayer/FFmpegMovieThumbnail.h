#pragma once
#include <memory>
#include <string>

#include "gfx/Geometry.h"

namespace gfx {
class Image;
}

namespace videoplayer {

// movieThumbnail() as FFmpeg does it, in the video engine's module.
std::shared_ptr<gfx::Image> ffmpegMovieThumbnail(const std::string& url, gfx::Size size,
                                                 double timeoutSeconds);

}  // namespace videoplayer
