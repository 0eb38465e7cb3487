#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "ui/View.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace roundedcorners {

// A view that draws its own rounded corners: fill colour, then the image placed by the
// content mode, both clipped to the corners, then a border inside the edge. It draws
// straight into its own content instead of clipping its layer (corner radius with
// masksToBounds), so subviews are not clipped and nothing is rendered off screen.
class RoundedCornerView : public ui::View {
 public:
  explicit RoundedCornerView(const gfx::Rect& frame = {});

  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  std::optional<gfx::Color> borderColor() const { return borderColor_; }
  void setBorderColor(std::optional<gfx::Color> color);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  // Drawn under the image; clear for none. Kept apart from the view's background colour,
  // which would fill the square corners.
  gfx::Color fillColor() const { return fillColor_; }
  void setFillColor(gfx::Color color);
  const std::shared_ptr<const gfx::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const gfx::Image> image);

  // What draw() paints, for the same picture outside a view (on any thread): the fill colour,
  // then the image placed by the content mode, both clipped to the corners, then the border.
  static void drawRounded(gfx::Context& context, const gfx::Rect& bounds, double cornerRadius, gfx::Color fillColor,
                          const std::shared_ptr<const gfx::Image>& image, ui::ContentMode contentMode,
                          std::optional<gfx::Color> borderColor, double borderWidth);

  void setContentMode(ui::ContentMode mode) override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "RoundedCornerView"; }

 private:
  double cornerRadius_ = 0;
  std::optional<gfx::Color> borderColor_;
  double borderWidth_ = 0;
  gfx::Color fillColor_ = gfx::Color::clear();
  std::shared_ptr<const gfx::Image> image_;
};

}  // namespace roundedcorners
