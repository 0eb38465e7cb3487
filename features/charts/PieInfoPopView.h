#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

class InfoItemView;

namespace ui {
class Button;
class Label;
}  // namespace ui

// The chart's legend, shown in a pop-up: the six letters with their colours and right-rate
// bands, a close button in the corner and "我知道了" at the foot. Both buttons run
// `infoCloseBlock`. Sizes scale with the screen's width; the view sets its own height.
class PieInfoPopView : public ui::View {
 public:
  static std::shared_ptr<PieInfoPopView> init();
  PieInfoPopView();

  void setInfoCloseBlock(std::function<void()> block) { infoCloseBlock_ = std::move(block); }
  void closeButClick();

  const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::vector<std::shared_ptr<InfoItemView>>& rows() const { return rows_; }
  const std::shared_ptr<ui::Button>& knowButton() const { return knowButton_; }

  std::string className() const override { return "PieInfoPopView"; }

 private:
  void initSubViews();

  std::function<void()> infoCloseBlock_;
  std::shared_ptr<ui::Button> closeButton_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::vector<std::shared_ptr<InfoItemView>> rows_;
  std::shared_ptr<ui::Button> knowButton_;
};
