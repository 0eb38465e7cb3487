/*
 * Holds the process-wide player behind one mutex: shared() makes it through the engine module on
 * first call, and installShared() replaces it, so later shared() calls return the installed one.
 */
#include "videoplayer/VideoPlayer.h"

#include <mutex>

#include "videoplayer/VideoEngineModule.h"

namespace videoplayer {
namespace {

std::mutex& sharedMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<VideoPlayer>& sharedInstance() {
  static std::shared_ptr<VideoPlayer> instance;
  return instance;
}

}  // namespace

std::shared_ptr<VideoPlayer> VideoPlayer::shared() {
  std::lock_guard lock(sharedMutex());
  auto& instance = sharedInstance();
  // Made under the lock, so concurrent first callers get one player.
  if (!instance) instance = videoEngineModule().makePlayer();
  return instance;
}

void VideoPlayer::installShared(std::shared_ptr<VideoPlayer> player) {
  std::lock_guard lock(sharedMutex());
  sharedInstance() = std::move(player);
}

}  // namespace videoplayer
