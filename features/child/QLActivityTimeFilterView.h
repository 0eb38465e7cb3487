#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// A full-screen chooser of one time filter: a dimmed backdrop over a bottom panel with a
// title and one rounded button per choice, the current one titled in blue. A button reports
// its index and closes the chooser; any other tap closes it without a choice.
class QLActivityTimeFilterView : public ui::View {
 public:
  static constexpr double kAnimationDuration = 0.2;

  // Screen-sized, with the panel already in place: shown, it appears at once.
  static std::shared_ptr<QLActivityTimeFilterView> initWithTitle(const std::string& title,
                                                                 const std::vector<std::string>& buttonTitsArr,
                                                                 long selectIndex);
  QLActivityTimeFilterView();

  const std::shared_ptr<ui::View>& buttonView() const { return buttonView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
  void setClickButtonBlock(std::function<void(long)> block) { clickButtonBlock_ = std::move(block); }

  // On top of `view`.
  void showInView(ui::View& view);
  // Fades out and slides the panel down, then leaves its superview.
  void disMissTimeFilterView();
  void didTapBackgroundView() { disMissTimeFilterView(); }
  void didClickButton(const ui::Button& button);

  std::string className() const override { return "QLActivityTimeFilterView"; }

 private:
  std::shared_ptr<ui::Button> getButtonWithTitle(const std::string& title, long index, bool isSelected);

  std::shared_ptr<ui::View> buttonView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::vector<std::shared_ptr<ui::Button>> buttons_;
  std::function<void(long)> clickButtonBlock_;
};
