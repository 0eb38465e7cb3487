/*
 * Helpers for the list indicators: load the thirty named frames in order, give an image view frame
 * 1 plus a loop built from those frames, and centre a view in its parent. QLPullToRefresh calls
 * all three. The loop and the still frame both come from one frames vector, so they are the same
 * image objects.
 */
#include "kit/QLRefreshFrames.h"

#include <string>

#include "core/util/SimImageCache.h"
#include "ui/ImageView.h"

std::vector<std::shared_ptr<const gfx::Image>> QLRefreshFrameImages() {
  std::vector<std::shared_ptr<const gfx::Image>> frames;
  for (int n = 1; n <= 30; ++n) frames.push_back(SimImageCache::imageNamed("hud_" + std::to_string(n), true));
  return frames;
}

void QLSetUpRefreshFrames(ui::ImageView& view,
                          const std::vector<std::shared_ptr<const gfx::Image>>& frames) {
  view.setImage(frames.at(0));
  // Frame 21, the closed ring, would stand still for a beat between the two halves.
  std::vector<std::shared_ptr<const gfx::Image>> loop(frames.begin() + 21, frames.end());
  // Indices 0 to 19 are frames 1 to 20; index 20, frame 21, is left out.
  loop.insert(loop.end(), frames.begin(), frames.begin() + 20);
  view.setAnimationImages(std::move(loop));
  // A repeat count of 0 keeps the loop running until stopped.
  view.setAnimationRepeatCount(0);
}

void QLCenterInSuperview(ui::View& view) {
  auto parent = view.superview();
  if (!parent) return;
  const gfx::Rect b = parent->bounds();
  // Includes the bounds origin, so the view stays centred even when the parent's bounds are
  // offset.
  view.setCenter({b.size.width / 2 + b.origin.x, b.size.height / 2 + b.origin.y});
}
