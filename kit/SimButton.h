#pragma once
#include <any>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/Button.h"

// Arrangements of a SimButton's image and title.
enum SimButtonIconPosition {
  SimButtonIconSystem = 0,  // the button's own: image left of the title, as one group
  SimButtonIconLeft = 1,
  SimButtonIconRight = 2,
  SimButtonIconTop = 3,
  SimButtonIconBottom = 4,
  SimButtonIconCentered = 5,  // both centred horizontally, each at its own height
};

// The kit's button: places image and title in one of the arrangements above with `offset`
// between them, sizes itself to that arrangement, and can follow the finger.
//
// Dragging replaces the control's own touch tracking: a touch that stays within 2 pt
// sideways and under 3 pt up or down is a tap (touch-up-inside wherever it lifts); a larger
// move turns it into a drag that sends nothing on release. With adsorbEnable only vertical
// moves follow, and on release the button glides for 0.125 s to the nearer side edge of its
// superview (a tie goes right), kept inside the superview's height.
class SimButton : public ui::Button {
 public:
  static constexpr double kSnapDuration = 0.125;
  static constexpr double kDragAlpha = 0.6;

  explicit SimButton(const gfx::Rect& frame = {});

  int iconPostion() const { return iconPostion_; }
  void setIconPostion(int position);
  double offset() const { return offset_; }
  // Also widens the content insets by half the offset on the sides the spacing lies on, for
  // the arrangement current at that moment (none for 0 and 5); a later change of arrangement
  // leaves the insets alone.
  void setOffset(double offset);
  bool isDragEnable() const { return dragEnable_; }
  void setDragEnable(bool enable) { dragEnable_ = enable; }
  bool isAdsorbEnable() const { return adsorbEnable_; }
  void setAdsorbEnable(bool enable) { adsorbEnable_ = enable; }
  double adsordPadding() const { return adsordPadding_; }
  void setAdsordPadding(double padding) { adsordPadding_ = padding; }
  const std::any& userInfo() const { return userInfo_; }
  void setUserInfo(std::any info) { userInfo_ = std::move(info); }

  using ui::View::setBackgroundColor;
  // The background image of the state becomes one colour.
  void setBackgroundColor(gfx::Color color, unsigned state);

  void layoutSubviews() override;
  // Arrangements 1 to 5 measure the title unwrapped in its font and add 5 pt of slack;
  // an unknown arrangement fits nothing (0 × 0).
  gfx::Size sizeThatFits(gfx::Size size) const override;
  void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchList& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
  void touchesCancelled(const ui::TouchList& touches, const ui::Event& event) override;
  std::string className() const override { return "SimButton"; }

 private:
  void snapToSideEdge();

  int iconPostion_ = SimButtonIconSystem;
  double offset_ = 0;
  bool dragEnable_ = false;
  bool adsorbEnable_ = false;
  double adsordPadding_ = 0;
  std::any userInfo_;
  gfx::Point beginPoint_;
  bool dragTriggered_ = false;
};
