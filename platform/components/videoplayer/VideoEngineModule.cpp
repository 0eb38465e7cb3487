#include "videoplayer/VideoEngineModule.h"

#include "fnd/ModuleEntry.h"

// Resolves to null unless the program links the engine in.
extern "C" __attribute__((weak)) const videoplayer::VideoEngineModule* quillor_video_engine_module();

namespace videoplayer {

const VideoEngineModule& videoEngineModule() {
  // Thumbnails are made on background queues, so the first use may come from any thread.
  static const VideoEngineModule* module = [] {
    using Entry = const VideoEngineModule*();
    auto* entry = quillor_video_engine_module
                      ? &quillor_video_engine_module
                      : reinterpret_cast<Entry*>(fnd::requireModuleEntry(kVideoEngineModuleFile, kVideoEngineModuleSymbol));
    return entry();
  }();
  return *module;
}

}  // namespace videoplayer
