#pragma once
#include <memory>
#include <string>

#include "features/child/QLChildActivityTypes.h"
#include "markup/MarkupStyle.h"
#include "ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One count of a summary header: a value over its caption, with an optional coloured dot
// above it and thin separators at its sides. A behaviour cell is wider (two share the row)
// and carries the dot; a study-record cell is narrower (three share it) and has none.
class QLActivityCountView : public ui::View {
 public:
  // Which separators show.
  enum SeparateType : long { kSeparateNone = 0, kSeparateLeft = 1, kSeparateRight = 2, kSeparateBoth = 3 };
  // The dot above the value.
  enum BehaviourType : long { kBehaviourNone = 0, kBehaviourPositive = 1, kBehaviourNegative = 2 };

  // Views can take subviews only once they are owned, so cells are made here.
  static std::shared_ptr<QLActivityCountView> make(const gfx::Rect& frame);
  explicit QLActivityCountView(const gfx::Rect& frame);

  QLActivityCountType countType() const { return countType_; }
  // Sets the width for the kind and shows the dot view only for behaviours.
  void setCountType(QLActivityCountType countType);
  long behaviourType() const { return behaviourType_; }
  // 0 hides the dot, 1 shows it green, any other value red.
  void setBehaviourType(long behaviourType);
  long separateType() const { return separateType_; }
  // A value above 3 changes nothing.
  void setSeparateType(long separateType);

  // The value and caption from markup; the style book gives fonts only, so the text keeps
  // the label's colour.
  void attributedCountText(const std::string& markup, const markup::StyleBook& styleDic);

  const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }
  const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
  const std::shared_ptr<ui::View>& leftSeparateView() const { return leftSeparateView_; }
  const std::shared_ptr<ui::View>& rightSeparateView() const { return rightSeparateView_; }

  void layoutSubviews() override;
  std::string className() const override { return "QLActivityCountView"; }

 private:
  void setUpViews();

  QLActivityCountType countType_ = QLActivityCountType::Behaviour;
  long behaviourType_ = kBehaviourNone;
  long separateType_ = kSeparateNone;
  std::shared_ptr<ui::ImageView> imgView_;
  std::shared_ptr<ui::Label> countLabel_;
  std::shared_ptr<ui::View> leftSeparateView_;
  std::shared_ptr<ui::View> rightSeparateView_;
};
