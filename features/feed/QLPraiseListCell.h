#pragma once
#include <memory>
#include <string>

#include "kit/SimCommonCell.h"

namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui

// One parent who liked a status: round avatar, name beside it, a hairline below from x 10.
// An empty address or name leaves what the row shows, so a like with gaps keeps the reused
// row's look rather than blanking it.
class QLPraiseListCell : public SimCommonCell {
 public:
  static constexpr const char* kReuseIdentifier = "QLPraiseListCell";
  static constexpr double kRowHeight = 54;

  explicit QLPraiseListCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                            std::string reuseIdentifier = kReuseIdentifier);

  const std::shared_ptr<ui::ImageView>& avatarImageView() {
    makeSubviews();
    return avatarImageView_;
  }
  const std::shared_ptr<ui::Label>& userNameLabel() {
    makeSubviews();
    return userNameLabel_;
  }
  const std::shared_ptr<ui::View>& lineView() {
    makeSubviews();
    return lineView_;
  }

  const std::string& userAvatarURL() const { return userAvatarURL_; }
  void setUserAvatarURL(const std::string& url);
  const std::string& userName() const { return userName_; }
  void setUserName(const std::string& name);

  void layoutSubviews() override;
  std::string className() const override { return "QLPraiseListCell"; }

 private:
  void makeSubviews();

  std::string userAvatarURL_;
  std::string userName_;
  std::shared_ptr<ui::ImageView> avatarImageView_;
  std::shared_ptr<ui::Label> userNameLabel_;
  std::shared_ptr<ui::View> lineView_;
  bool madeSubviews_ = false;
};
