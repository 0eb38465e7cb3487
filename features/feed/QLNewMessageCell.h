#pragma once
#include <memory>
#include <string>

#include "gfx/AttributedString.h"
#include "kit/SimCommonCell.h"

class QLLineSpacingLabel;
class QLNewMessageModel;
namespace ui {
class ImageView;
}  // namespace ui

// One new reply: the replier's round avatar, who did what and when, and on the right the
// status it concerns, as its picture or else the start of its text.
//
// The reply text is styled over the pieces it is built from, never by searching it for the
// names: a name that also stands inside the other name or the reply, or a "刚刚" inside the
// reply, would otherwise take the wrong look. The status text is measured with the line
// spacing it is drawn with, here and in the row height alike, so its last line is never cut.
class QLNewMessageCell : public SimCommonCell {
 public:
  static constexpr const char* kReuseIdentifier = "QLNewMessageCell";

  explicit QLNewMessageCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                            std::string reuseIdentifier = kReuseIdentifier);

  const std::shared_ptr<ui::ImageView>& avatarImageView() {
    makeSubviews();
    return avatarImageView_;
  }
  const std::shared_ptr<QLLineSpacingLabel>& replyContentLabel() {
    makeSubviews();
    return replyContentLabel_;
  }
  const std::shared_ptr<ui::ImageView>& fragmentImageView() {
    makeSubviews();
    return fragmentImageView_;
  }
  const std::shared_ptr<QLLineSpacingLabel>& fragmentContenLabel() {
    makeSubviews();
    return fragmentContenLabel_;
  }

  const std::shared_ptr<QLNewMessageModel>& messageModel() const { return messageModel_; }
  // A null model leaves the row as it is.
  void setMessageModel(const std::shared_ptr<QLNewMessageModel>& model);

  // The row's height on the main screen's width.
  static double heightWithModel(const QLNewMessageModel& model);
  // "NAME 赞了动态 TIME", "NAME 评论了 TO: REPLY TIME" or "NAME 评论了 REPLY TIME", the
  // names bold and the time small and grey.
  static gfx::AttributedString generateReplyContentWithModel(const QLNewMessageModel& model);

  void layoutSubviews() override;
  std::string className() const override { return "QLNewMessageCell"; }

 private:
  void makeSubviews();

  std::shared_ptr<QLNewMessageModel> messageModel_;
  std::shared_ptr<ui::ImageView> avatarImageView_;
  std::shared_ptr<QLLineSpacingLabel> replyContentLabel_;
  std::shared_ptr<ui::ImageView> fragmentImageView_;
  std::shared_ptr<QLLineSpacingLabel> fragmentContenLabel_;
  bool madeSubviews_ = false;
};
