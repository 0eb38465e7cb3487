#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "media/PixRatio.h"
#include "ui/View.h"

class PixClippingCircle;
class PixGridLayar;

// The crop overlay: a dimming layer with the crop rectangle cut out, and four corner handles
// (tag 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right) that live in the overlay's
// superview so they can stand out over its edges. Dragging a handle moves its corner, never
// closer than a tenth of the overlay to the opposite sides nor beyond the overlay; dragging
// inside the rectangle moves it within the overlay. Without a ratio the crop is free.
class PixClippingPanel : public ui::View {
 public:
  // Made inside `superview` at `frame`, the crop rectangle its whole bounds.
  static std::shared_ptr<PixClippingPanel> initWithSuperview(const std::shared_ptr<ui::View>& superview,
                                                              const gfx::Rect& frame);
  explicit PixClippingPanel(const gfx::Rect& frame);

  gfx::Rect clippingRect() const { return clippingRect_; }
  void setClippingRect(const gfx::Rect& rect);
  // Animated: the handles move in a 0.2 s view animation and the dimming's cut-out follows.
  void setClippingRect(const gfx::Rect& rect, bool animated);
  const std::optional<PixRatio>& clippingRatio() const { return clippingRatio_; }
  void setClippingRatio(const std::optional<PixRatio>& ratio);
  // Re-fits the rectangle to the ratio, centred and as large as fits (all of it without one).
  void clippingRatioDidChange();

  void setBgColor(gfx::Color color);
  // Also the handles' dot colour, made opaque.
  void setGridColor(gfx::Color color);

  std::shared_ptr<PixGridLayar> gridLayer() const { return gridLayer_; }
  std::shared_ptr<PixClippingCircle> handle(int tag) const { return handles_.at(static_cast<std::size_t>(tag)); }

  // What the handles' pans do: the finger at `location` (overlay coordinates) with the pan's
  // `translation` so far.
  void dragHandle(int tag, gfx::Point location, gfx::Point translation);
  // What the overlay's own pan does: begin at a point, then move by the pan's translation.
  void beginMove(gfx::Point location);
  void moveBy(gfx::Point translation);

  // Takes the handles away with the overlay (they are the superview's subviews).
  void removeFromSuperview();

  std::string className() const override { return "PixClippingPanel"; }

 private:
  void placeHandles(const gfx::Rect& rect);
  gfx::Point ratioCorner(int tag, gfx::Point location, gfx::Point translation) const;

  gfx::Rect clippingRect_;
  std::optional<PixRatio> clippingRatio_;
  std::shared_ptr<PixGridLayar> gridLayer_;
  std::array<std::shared_ptr<PixClippingCircle>, 4> handles_;
  bool moveBeganInside_ = false;
  gfx::Rect moveStartRect_;
};
