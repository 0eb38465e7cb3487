#include <memory>

#include "videoplayer/FFmpegMovieThumbnail.h"
#include "videoplayer/FFmpegVideoPlayer.h"
#include "videoplayer/VideoEngineModule.h"

// The video engine module's entry point: what the light part of the component asks of the
// engine. Also linked straight into programs that always want the engine.
extern "C" __attribute__((visibility("default"))) const videoplayer::VideoEngineModule* quillor_video_engine_module() {
  static const videoplayer::VideoEngineModule module{
      []() -> std::shared_ptr<videoplayer::VideoPlayer> { return std::make_shared<videoplayer::FFmpegVideoPlayer>(); },
      &videoplayer::ffmpegMovieThumbnail,
      &videoplayer::ffmpegLocalMovie,
  };
  return &module;
}
