/*
 * Wraps one libass library, renderer and track per subtitle stream. make() builds all three and
 * loads the stream's header; addEvent() adds timed lines in milliseconds; drawOnto() renders the
 * track at a time and alpha-blends each glyph bitmap into a 0xAARRGGBB buffer. Both public calls
 * take mutex_, since the reader and the decoder call at once.
 */
#include "videoplayer/SubtitleRenderer.h"

#include <cmath>
#include <cstring>
#include <string>

extern "C" {
#include <ass/ass.h>
}

namespace videoplayer {

std::unique_ptr<SubtitleRenderer> SubtitleRenderer::make(const std::uint8_t* header,
                                                         int headerSize) {
  std::unique_ptr<SubtitleRenderer> renderer(new SubtitleRenderer());
  renderer->library_ = ass_library_init();
  // Returning here drops the half-built renderer; the destructor frees only the handles that are
  // non-null.
  if (!renderer->library_) return nullptr;
  renderer->renderer_ = ass_renderer_init(renderer->library_);
  renderer->track_ = ass_new_track(renderer->library_);
  if (!renderer->renderer_ || !renderer->track_) return nullptr;
  ass_set_fonts(renderer->renderer_, nullptr, "sans-serif", ASS_FONTPROVIDER_AUTODETECT, nullptr, 1);
  if (header && headerSize > 0) {
    // Copied into a writable buffer, since libass takes a non-const pointer.
    std::string copy(reinterpret_cast<const char*>(header), static_cast<std::size_t>(headerSize));
    ass_process_codec_private(renderer->track_, copy.data(), static_cast<int>(copy.size()));
  }
  // The first frame libass renders sets up its caches and fonts, which takes milliseconds:
  // paid here, while the session gets ready, rather than on a picture on its way to the screen.
  ass_set_frame_size(renderer->renderer_, 2, 2);
  int changed = 0;
  ass_render_frame(renderer->renderer_, renderer->track_, 0, &changed);
  return renderer;
}

SubtitleRenderer::~SubtitleRenderer() {
  if (track_) ass_free_track(track_);
  if (renderer_) ass_renderer_done(renderer_);
  if (library_) ass_library_done(library_);
}

void SubtitleRenderer::addEvent(const char* line, double startSeconds, double durationSeconds) {
  // A NaN time would make llround's result unspecified, so such lines are dropped.
  if (!line || std::isnan(startSeconds) || std::isnan(durationSeconds)) return;
  std::string copy(line);
  std::lock_guard lock(mutex_);
  ass_process_chunk(track_, copy.data(), static_cast<int>(copy.size()),
                    std::llround(startSeconds * 1000), std::llround(durationSeconds * 1000));
}

void SubtitleRenderer::drawOnto(std::uint32_t* pixels, int width, int height, double seconds) {
  std::lock_guard lock(mutex_);
  ass_set_frame_size(renderer_, width, height);
  ass_set_storage_size(renderer_, width, height);
  int changed = 0;
  for (ASS_Image* image = ass_render_frame(renderer_, track_, std::llround(seconds * 1000), &changed);
       image; image = image->next) {
    std::uint32_t colour = image->color;  // RRGGBBAA, AA 0 for opaque
    // AA counts transparency, so it is flipped: a colour of 0xFFFFFF00 gives opacity 255 and full
    // white.
    unsigned opacity = 255 - (colour & 0xff);
    unsigned red = (colour >> 24) & 0xff, green = (colour >> 16) & 0xff, blue = (colour >> 8) & 0xff;
    for (int y = 0; y < image->h; ++y) {
      int row = image->dst_y + y;
      // Glyph rows and columns outside the picture are clipped, not wrapped.
      if (row < 0 || row >= height) continue;
      for (int x = 0; x < image->w; ++x) {
        int column = image->dst_x + x;
        if (column < 0 || column >= width) continue;
        // Coverage scaled by opacity: coverage 128 at opacity 255 gives alpha 128.
        unsigned alpha = image->bitmap[y * image->stride + x] * opacity / 255;
        if (alpha == 0) continue;
        std::uint32_t& pixel = pixels[static_cast<std::size_t>(row) * width + column];
        auto mix = [&](unsigned over, int shift) {
          unsigned under = (pixel >> shift) & 0xff;
          // Blending 255 over 0 at alpha 128 gives 32640 / 255 = 128.
          return ((over * alpha + under * (255 - alpha)) / 255) << shift;
        };
        // Alpha forced to 0xff, keeping the picture opaque.
        pixel = 0xff000000u | mix(red, 16) | mix(green, 8) | mix(blue, 0);
      }
    }
  }
}

}  // namespace videoplayer
