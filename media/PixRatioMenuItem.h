#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/Geometry.h"
#include "media/PixRatio.h"
#include "ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
class Label;
}

// One entry of a crop-ratio menu: a preview of the ratio's shape over the picture and its
// "width : height" title. The icon keeps its centre and takes the ratio's shape within 50
// points; a free ratio takes the picture's own aspect.
class PixRatioMenuItem : public ui::View {
 public:
  static std::shared_ptr<PixRatioMenuItem> initWithFrame(const gfx::Rect& frame,
                                                         std::shared_ptr<const gfx::Image> iconImage);
  explicit PixRatioMenuItem(const gfx::Rect& frame);

  const std::optional<PixRatio>& ratio() const { return ratio_; }
  void setRatio(const PixRatio& ratio);
  void refreshViews();
  // Turns the ratio between portrait and landscape, the icon following over 0.2 s.
  void changeOrientation();

  std::shared_ptr<ui::ImageView> iconView() const { return iconView_; }
  std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_; }
  std::string className() const override { return "PixRatioMenuItem"; }

 private:
  std::shared_ptr<ui::ImageView> iconView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::optional<PixRatio> ratio_;
};
