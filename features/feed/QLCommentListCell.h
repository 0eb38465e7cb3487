#pragma once
#include <memory>
#include <string>

#include "features/feed/QLCommentModel.h"
#include "kit/SimCommonCell.h"

class QLLineSpacingLabel;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One comment of a status: round avatar, the writer's name in bold, the relative time at the
// right, and the text below the name on as many lines as it needs ("回复了<name>:" before a
// reply). Rows are measured from the text alone, so a height can be asked before a cell
// exists. A null comment leaves the row as it was.
class QLCommentListCell : public SimCommonCell {
 public:
  static constexpr const char* kReuseIdentifier = "QLCommentListCell";

  explicit QLCommentListCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                             std::string reuseIdentifier = kReuseIdentifier);

  // The text the row shows for the comment.
  static std::string shownTextOf(const QLCommentModel& comment);
  // The height of `text` in the content label on the main screen.
  static double heightWithText(const std::string& text);
  static double heightWithCommentModel(const QLCommentModel& comment);

  const std::shared_ptr<QLCommentModel>& commentModel() const { return commentModel_; }
  void setCommentModel(const std::shared_ptr<QLCommentModel>& comment);

  const std::shared_ptr<ui::ImageView>& avatarImageView();
  const std::shared_ptr<ui::Label>& userNameLabel();
  const std::shared_ptr<ui::Label>& timeLabel();
  const std::shared_ptr<QLLineSpacingLabel>& contentLabel();

  void layoutSubviews() override;
  std::string className() const override { return "QLCommentListCell"; }

 private:
  std::shared_ptr<QLCommentModel> commentModel_;
  std::shared_ptr<ui::ImageView> avatarImageView_;
  std::shared_ptr<ui::Label> userNameLabel_;
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<QLLineSpacingLabel> contentLabel_;
};
