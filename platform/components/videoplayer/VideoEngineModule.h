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

class VideoPlayer;

// What the video engine's module offers the light part of the component. The engine
// (FFmpeg, SDL audio, libass) is heavy to load, so a program that may never play a video
// (the simulator) opens the module only on first use; programs that link the engine in
// (tests, the app) have it at once.
struct VideoEngineModule {
  std::shared_ptr<VideoPlayer> (*makePlayer)();
  std::shared_ptr<gfx::Image> (*movieThumbnail)(const std::string& url, gfx::Size size, double timeoutSeconds);
  LocalMovie (*localMovie)(const std::filesystem::path& file, gfx::Size thumbnailSize, double timeoutSeconds);
};

inline constexpr const char* kVideoEngineModuleFile = "quillor-video-engine.so";
inline constexpr const char* kVideoEngineModuleSymbol = "quillor_video_engine_module";

// The engine: linked in, else opened beside the executable on the first call; a program
// whose module is missing stops with the reason. Any thread.
const VideoEngineModule& videoEngineModule();

}  // namespace videoplayer
