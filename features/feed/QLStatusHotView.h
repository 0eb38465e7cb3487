#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/View.h"

class QLStatusIconLabel;

// The praise row of a status: "N次赞" after a heart; a tap on it opens the praisers.
class QLStatusHotView : public ui::View {
 public:
  explicit QLStatusHotView(const gfx::Rect& frame = {});

  const std::shared_ptr<QLStatusIconLabel>& praiseLabel() {
    makeSubviews();
    return praiseLabel_;
  }
  void setDidClickPraiseViewBlock(std::function<void()> block) { didClickPraiseViewBlock_ = std::move(block); }
  void didClickPraiseView();
  // Shows the number; not kept.
  void setPraiseNum(std::int64_t number);
  // Any thread: makes the text layouts that showing `praiseNum` needs.
  static void layOutTextsAhead(std::int64_t praiseNum);

  void layoutSubviews() override;
  std::string className() const override { return "QLStatusHotView"; }

 private:
  void makeSubviews();
  std::shared_ptr<QLStatusIconLabel> praiseLabel_;
  std::function<void()> didClickPraiseViewBlock_;
  bool madeSubviews_ = false;
};
