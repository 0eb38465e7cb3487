#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "kit/SimButton.h"

class SimItemBadge;

// The item button of a segment bar: background, border and a 1-point under-stroke in a
// colour per selected state, and a text badge near its top-right corner. An unset colour
// leaves no border, a clear background, and the under-stroke as it was.
class SimTabBarItem : public SimButton {
 public:
  using SimButton::SimButton;

  std::optional<gfx::Color> bgColor() const { return bgColor_; }
  void setBgColor(std::optional<gfx::Color> c) { bgColor_ = c; }
  std::optional<gfx::Color> selectedBgColor() const { return selectedBgColor_; }
  void setSelectedBgColor(std::optional<gfx::Color> c) { selectedBgColor_ = c; }
  std::optional<gfx::Color> borderColor() const { return borderColor_; }
  void setBorderColor(std::optional<gfx::Color> c) { borderColor_ = c; }
  std::optional<gfx::Color> selectedBorderColor() const { return selectedBorderColor_; }
  void setSelectedBorderColor(std::optional<gfx::Color> c) { selectedBorderColor_ = c; }
  std::optional<gfx::Color> belowStrokeColor() const { return belowStrokeColor_; }
  void setBelowStrokeColor(std::optional<gfx::Color> c) { belowStrokeColor_ = c; }
  std::optional<gfx::Color> selectedBelowStrokeColor() const { return selectedBelowStrokeColor_; }
  void setSelectedBelowStrokeColor(std::optional<gfx::Color> c) { selectedBelowStrokeColor_ = c; }
  // Made on first read along the bottom edge.
  const std::shared_ptr<ui::View>& belowStrokeView();

  // An empty text removes the badge.
  void setBadge(const std::string& text);
  // Empty without a badge.
  std::string badge() const;
  const std::shared_ptr<SimItemBadge>& badgeView() const { return badgeView_; }

  void setSelected(bool selected) override;
  std::string className() const override { return "SimTabBarItem"; }

 private:
  std::optional<gfx::Color> bgColor_, selectedBgColor_, borderColor_, selectedBorderColor_;
  std::optional<gfx::Color> belowStrokeColor_, selectedBelowStrokeColor_;
  std::shared_ptr<ui::View> belowStrokeView_;
  std::shared_ptr<SimItemBadge> badgeView_;
};
