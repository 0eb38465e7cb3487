#pragma once
#include <memory>

#include "gfx/Geometry.h"
#include "media/PixImageToolBase.h"

class PixRotatePanel;
namespace ui {
class Button;
class Slider;
class View;
}

// The rotate tool: a bar with a quarter-turn button and a slider from −180° to 180° covers the
// editor's menu; the picture turns live, scaled to fit the area, with an outline of its turned
// bounds. Applying builds the turned picture on the global queue from the picture and angle
// taken on the main queue when the user applies, and hands it back on the main queue.
class PixRotateTool : public PixImageToolBase {
 public:
  static constexpr const char* kClassName = "PixRotateTool";
  static constexpr double kBarHeight = 50;

  using PixImageToolBase::PixImageToolBase;
  // Title "剪裁", available.
  static PixToolClass toolClass();
  // Registers the class with the class list (the load hook).
  static void load();

  void setup() override;
  void executeWithCompletionBlock(Completion completion) override;
  void cleanup() override;

  std::shared_ptr<ui::Slider> rotateSlider() const { return rotateSlider_; }
  std::shared_ptr<ui::Button> rotateButton() const { return rotateButton_; }
  std::shared_ptr<ui::View> barView() const { return barView_; }
  std::shared_ptr<PixRotatePanel> gridView() const { return gridView_; }

  void sliderDidChange();
  void clickRotate90Degree();
  void rotateStateDidChange();

  // The slider value of the next quarter turn clockwise from `value` (180° goes on to −90°).
  static double quarterTurnValue(double value);
  // How much a picture of `frame` turned by `angle` must shrink to fit `area` with a margin.
  // An empty picture is left at 1.
  static double fitScale(double angle, gfx::Size frame, gfx::Size area);
  // The picture turned clockwise on screen by `angle` about its origin, as the bounding box of
  // the turned picture with transparent corners, at scale 1.
  static std::shared_ptr<gfx::Image> buildImage(const gfx::Image& picture, double angle);

 private:
  double angle() const;
  std::shared_ptr<ui::Slider> sliderWithValue(double value, double minimum, double maximum);

  std::shared_ptr<ui::Slider> rotateSlider_;
  std::shared_ptr<ui::Button> rotateButton_;
  std::shared_ptr<ui::View> barView_;
  std::shared_ptr<PixRotatePanel> gridView_;
  gfx::AffineTransform initialTransform_;
  gfx::Rect initialRect_;
};
