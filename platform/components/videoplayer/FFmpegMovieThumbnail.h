#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "gfx/Geometry.h"
#include "videoplayer/MovieThumbnail.h"

namespace gfx {
class Image;
}

namespace videoplayer {

// movieThumbnail() as FFmpeg does it, in the video engine's module.
std::shared_ptr<gfx::Image> ffmpegMovieThumbnail(const std::string& url, gfx::Size size,
                                                 double timeoutSeconds);
// localMovie() as FFmpeg does it.
LocalMovie ffmpegLocalMovie(const std::filesystem::path& file, gfx::Size thumbnailSize, double timeoutSeconds);

}  // namespace videoplayer
