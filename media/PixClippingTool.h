#pragma once
#include <memory>

#include "media/PixImageToolBase.h"

class PixClippingPanel;
class PixRatioMenuItem;
namespace ui {
class ScrollView;
class View;
}

// The crop tool: while current, the picture is held at 0.95 × its fitting zoom under the crop
// overlay; applying cuts the picture to the overlay's rectangle, taken back to picture points
// through the zoom. Cropping is free-form (no ratio menu is built).
class PixClippingTool : public PixImageToolBase {
 public:
  static constexpr const char* kClassName = "PixClippingTool";

  using PixImageToolBase::PixImageToolBase;
  // Title "编辑", available.
  static PixToolClass toolClass();
  // Registers the class with the class list (the load hook).
  static void load();

  void setup() override;
  void executeWithCompletionBlock(Completion completion) override;
  void cleanup() override;
  // Turns every ratio item and re-fits a ratio other than free or square. No control sends it.
  void pushedRotateBtn();

  std::shared_ptr<PixClippingPanel> gridView() const { return gridView_; }

 private:
  std::shared_ptr<PixClippingPanel> gridView_;
  std::shared_ptr<ui::View> menuContainer_;
  std::shared_ptr<ui::ScrollView> menuScroll_;
  std::shared_ptr<PixRatioMenuItem> selectedMenu_;
};
