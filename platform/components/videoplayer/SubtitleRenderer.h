#pragma once
#include <cstdint>
#include <memory>
#include <mutex>

struct ass_library;
struct ass_renderer;
struct ass_track;

namespace videoplayer {

// Draws a stream's text subtitles onto decoded pictures with libass (glyphs by FreeType,
// fonts found through fontconfig, so Chinese lines use the system's CJK font). Events come
// from the reader and pictures from the video decoder: both sides may call at once.
class SubtitleRenderer {
 public:
  // The stream's ASS header (FFmpeg gives every text format one). nullptr when libass
  // cannot start; the video then plays without its subtitles.
  static std::unique_ptr<SubtitleRenderer> make(const std::uint8_t* header, int headerSize);
  ~SubtitleRenderer();
  SubtitleRenderer(const SubtitleRenderer&) = delete;
  SubtitleRenderer& operator=(const SubtitleRenderer&) = delete;

  // One event line as FFmpeg's decoders give it (the fields after "Dialogue:").
  void addEvent(const char* line, double startSeconds, double durationSeconds);
  // Blends what shows at `seconds` onto 0xAARRGGBB pixels of an opaque picture.
  void drawOnto(std::uint32_t* pixels, int width, int height, double seconds);

 private:
  SubtitleRenderer() = default;

  std::mutex mutex_;
  ass_library* library_ = nullptr;
  ass_renderer* renderer_ = nullptr;
  ass_track* track_ = nullptr;
};

}  // namespace videoplayer
