#pragma once
#include <memory>
#include <string>

namespace ui {
class View;
}

namespace videoplayer {

// Playback states as the player views read them. Only 1 counts as playing; 0 and 3 both
// mean "prepare anew"; 4 tells a play toggle that an open is already under way.
enum PlaybackState : int {
  kPlaybackStateStopped = 0,   // idle, or stopped
  kPlaybackStatePlaying = 1,   // also while buffering or seeking during play
  kPlaybackStatePaused = 2,    // also prepared without autoplay
  kPlaybackStateEnded = 3,     // finished or failed; the input is closed
  kPlaybackStatePreparing = 4,
};

// Codes of the error notification.
enum ErrorCode : int {
  // The address or the content cannot be opened: missing file, HTTP 4xx, invalid data.
  kErrorCannotOpen = 302,
  // No stream has a decoder, a decoder or converter cannot be set up, or the pictures are
  // larger than the pixel limit allows.
  kErrorNoDecoder = 303,
  // The picture surface cannot be made.
  kErrorSurface = 304,
  // A network input's transport failed: refused, time-out, reset, TLS, HTTP 5xx, read error.
  kErrorNetwork = 305,
  // Anything else.
  kErrorOther = 306,
  // The content string is not a URL, or its scheme is not one the player opens.
  kErrorBadContent = 513,
};

// Notification names, posted on fnd::NotificationCenter::defaultCenter() with the player
// as object. They may arrive on the player's own threads; observers hop to the main queue.
inline constexpr const char* kPreparedNotification = "VideoPlayerPreparedNotification";
inline constexpr const char* kPlaybackCompletedNotification =
    "VideoPlayerPlaybackCompletedNotification";
// userInfo {"code": <ErrorCode>}.
inline constexpr const char* kErrorNotification = "VideoPlayerErrorNotification";
inline constexpr const char* kSeekCompletedNotification = "VideoPlayerSeekCompletedNotification";
// userInfo {"position": seconds, "duration": seconds}.
inline constexpr const char* kCurrentPositionNotification =
    "VideoPlayerCurrentPositionNotification";
// userInfo {"bitsPerSecond": n}.
inline constexpr const char* kNetworkBitrateNotification = "VideoPlayerNetworkBitrateNotification";

// The process's one video player. Abstract so that views can be driven by a test double.
//
// Contract every implementation keeps:
// - Notifications: prepared once per prepare; playback completed once, after the last
//   frame and sample, never after an error or a stop; error once per prepare, with the
//   state already kEnded; seek completed exactly once per seek request (done, clamped,
//   failed, or asked before prepare); current position every 0.5 s of playing, none while
//   paused. Nothing is posted while a lock of the player is held, and the player's threads
//   never wait for the main thread.
// - Times are never NaN or negative. currentTime() is 0 before prepared, the target after a
//   completed seek, fixed while paused, the duration after the end and 0 after a stop.
//   duration() is the container's, else 0. A seek below 0 (or NaN) goes to 0, one past the
//   end to the duration.
// - stop() is synchronous, safe in every state and when repeated, and posts nothing.
// - Setting a new content string while not stopped stops the current playback first.
//
// Operations are called from the main thread; the getters from any thread.
class VideoPlayer {
 public:
  virtual ~VideoPlayer() = default;

  // The process-wide player, made on first use. Whoever keeps it past a call holds it so:
  // the process's reference goes at exit, or when another player is installed.
  static std::shared_ptr<VideoPlayer> shared();
  // Replaces the process-wide player before its first use (tests hand in a double).
  static void installShared(std::shared_ptr<VideoPlayer> player);

  virtual void setContentString(const std::string& content) = 0;
  virtual std::string contentString() const = 0;
  // The surface holding the latest frame, scaled to fit with bars; callers move it between
  // parents. The same view for the life of the player.
  virtual std::shared_ptr<ui::View> view() = 0;

  virtual void prepareToPlay() = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  virtual bool shouldAutoplay() const = 0;
  virtual void setShouldAutoplay(bool autoplay) = 0;
  virtual void seekTo(double seconds) = 0;

  virtual double currentTime() const = 0;
  virtual double duration() const = 0;
  virtual PlaybackState playbackState() const = 0;
};

}  // namespace videoplayer
