#pragma once
#include <memory>
#include <vector>

namespace gfx {
class Image;
}  // namespace gfx

namespace ui {
class ImageView;
class View;
}  // namespace ui

// The thirty named frames of the list indicators, "hud_1" to "hud_30", in order.
std::vector<std::shared_ptr<const gfx::Image>> QLRefreshFrameImages();
// Shows frame 1 still on `view` and sets the loop: frames 22 to 30, then 1 to 20, repeated
// for ever at the image view's default pace.
void QLSetUpRefreshFrames(ui::ImageView& view,
                          const std::vector<std::shared_ptr<const gfx::Image>>& frames);
// Puts `view`'s centre on the centre of its parent's bounds.
void QLCenterInSuperview(ui::View& view);
