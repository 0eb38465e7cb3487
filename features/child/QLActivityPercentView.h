#pragma once
#include <memory>
#include <string>

#include "ui/View.h"

class QLCircleLayer;
namespace ui {
class Label;
}  // namespace ui

// The top of a summary header: a title with the child's name and a ring that fills to a
// percentage, with the percentage and its caption in the ring's middle. Each layout pass
// puts in a new ring that fills from empty within a second, so a new reply is seen to fill.
class QLActivityPercentView : public ui::View {
 public:
  // Views can take subviews only once they are owned, so percent views are made here.
  static std::shared_ptr<QLActivityPercentView> make(const gfx::Rect& frame);
  explicit QLActivityPercentView(const gfx::Rect& frame);

  // The percentage (0–100) is shown as the server sent it, rounded to a whole number; the
  // ring keeps within empty and full.
  void setTitle(const std::string& title, double percent, const std::string& info);

  double percent() const { return percent_; }
  const std::shared_ptr<ui::Label>& titLabel() const { return titLabel_; }
  const std::shared_ptr<ui::View>& infoView() const { return infoView_; }
  const std::shared_ptr<ui::Label>& percentLabel() const { return percentLabel_; }
  const std::shared_ptr<ui::Label>& infoLabel() const { return infoLabel_; }
  // Null until the first layout.
  const std::shared_ptr<QLCircleLayer>& percentLayer() const { return percentLayer_; }

  void layoutSubviews() override;
  std::string className() const override { return "QLActivityPercentView"; }

 private:
  void setUpViews();
  void replaceRing();

  double percent_ = 0;
  std::shared_ptr<ui::Label> titLabel_;
  std::shared_ptr<ui::View> infoView_;
  std::shared_ptr<ui::Label> percentLabel_;
  std::shared_ptr<ui::Label> infoLabel_;
  std::shared_ptr<QLCircleLayer> percentLayer_;
};
