#pragma once
#include <functional>
#include <memory>
#include <string>

#include "gfx/Geometry.h"
#include "ui/View.h"

namespace ui {
class Button;
}  // namespace ui

// The title switch of the children tab: "学习记录" (index 0) and "学校表现" (index 1), the
// selected one blue over a blue underline. A tap reports its index (and counts the tap);
// the screen moves the marks itself for swipes and links, silently.
class QLActivityNavButtonView : public ui::View {
 public:
  static constexpr double kAnimationDuration = 0.2;

  static std::shared_ptr<QLActivityNavButtonView> initWithFrame(const gfx::Rect& frame);
  explicit QLActivityNavButtonView(const gfx::Rect& frame);

  const std::shared_ptr<ui::Button>& recordBtn() const { return recordBtn_; }
  const std::shared_ptr<ui::Button>& behaviourBtn() const { return behaviourBtn_; }
  const std::shared_ptr<ui::View>& horizontalLineView() const { return horizontalLineView_; }
  long selectIndex() const { return selectIndex_; }
  void setClickBlock(std::function<void(long)> block) { clickBlock_ = std::move(block); }

  // Index 0 marks the study records, any other the behaviour records; no event, no block.
  void selectButtonIndex(long index);
  void didClickRecordButton();
  void didClickBehaviourButton();

  std::string className() const override { return "QLActivityNavButtonView"; }

 private:
  std::shared_ptr<ui::Button> makeButton(const std::string& title, void (QLActivityNavButtonView::*action)());
  void initButtonSubViews();

  std::shared_ptr<ui::Button> recordBtn_;
  std::shared_ptr<ui::Button> behaviourBtn_;
  std::shared_ptr<ui::View> horizontalLineView_;
  long selectIndex_ = 0;
  std::function<void(long)> clickBlock_;
};
