#pragma once
#include <memory>
#include <string>

#include "core/util/QLBaseViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class QLLine;
class QLLineSpacingLabel;

// The link offer, shown after registration when a pupil account carries the parent's own
// mobile number: "是" links that account, "关联其他账号" opens the link form. It has no close
// control; the parent leaves it by linking here or through the form. Presented as the root
// of its own QLNavigationController.
class QLAssociationTipViewController : public QLBaseViewController {
 public:
  // Least room under the buttons.
  static constexpr double kFootMargin = 12;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // "关联其他账号": the link form, presented over what the parent sees.
  void didClickAssotiateButton();
  // "是": links the pupil account under the signed-in parent's own number.
  void didClickConfirmButton();
  void dissmissAllPresentingViewController();

  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<QLLine>& lineView() const { return lineView_; }
  const std::shared_ptr<ui::ImageView>& tipImageView() const { return tipImageView_; }
  const std::shared_ptr<QLLineSpacingLabel>& tipLabel() const { return tipLabel_; }
  const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }
  const std::shared_ptr<ui::Button>& associateButton() const { return associateButton_; }

  std::string className() const override { return "QLAssociationTipViewController"; }

 private:
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<QLLine> lineView_;
  std::shared_ptr<ui::ImageView> tipImageView_;
  std::shared_ptr<QLLineSpacingLabel> tipLabel_;
  std::shared_ptr<ui::Button> confirmButton_;
  std::shared_ptr<ui::Button> associateButton_;
};
