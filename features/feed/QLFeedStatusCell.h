#pragma once
#include <memory>
#include <string>

#include "core/util/QLObservedProperty.h"
#include "features/feed/QLFeedStatusCellLayout.h"
#include "features/feed/QLFeedStatusCellOprationDelegate.h"
#include "kit/SimCommonCell.h"

class QLPhotoContainerView;
class QLStatusCellCommentView;
class QLStatusCellOperationView;
class QLStatusHeadView;
class QLStatusHotView;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One status as a white card on the feed's grey: head band, picture, text, praise row,
// buttons and comments, placed from a precomputed layout; the cell measures nothing. The
// table's grey shows in the layout's bottom margin below the card. The cell writes no model:
// a tap on the praise button goes to the delegate, and the button shows at once the like
// state the status has when the delegate is done.
class QLFeedStatusCell : public SimCommonCell {
 public:
  static constexpr const char* kReuseIdentifier = "QLFeedStatusCell";

  explicit QLFeedStatusCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                            std::string reuseIdentifier = kReuseIdentifier);

  const std::shared_ptr<ui::View>& containerView() {
    makeSubviews();
    return containerView_;
  }
  const std::shared_ptr<QLStatusHeadView>& statusHeadView() {
    makeSubviews();
    return statusHeadView_;
  }
  const std::shared_ptr<QLPhotoContainerView>& photoContainerView() {
    makeSubviews();
    return photoContainerView_;
  }
  const std::shared_ptr<ui::Label>& contentLabel() {
    makeSubviews();
    return contentLabel_;
  }
  const std::shared_ptr<QLStatusHotView>& hotView() {
    makeSubviews();
    return hotView_;
  }
  const std::shared_ptr<QLStatusCellOperationView>& operationView() {
    makeSubviews();
    return operationView_;
  }
  const std::shared_ptr<QLStatusCellCommentView>& commentView() {
    makeSubviews();
    return commentView_;
  }
  const std::shared_ptr<ui::View>& lineView() {
    makeSubviews();
    return lineView_;
  }
  // The picture band's image view, where the picture browser starts its zoom.
  std::shared_ptr<ui::ImageView> photoImageView();

  std::shared_ptr<QLFeedStatusCellOprationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<QLFeedStatusCellOprationDelegate> d) { delegate_ = std::move(d); }

  const std::shared_ptr<QLFeedStatusCellLayout>& layout() const { return layout_.value(); }
  // A null layout leaves the cell as it is.
  void setLayout(const std::shared_ptr<QLFeedStatusCellLayout>& layout);
  // Each layout given, heard after the cell has taken it: a screen holding one cell sizes
  // itself by it.
  QLObservedProperty<std::shared_ptr<QLFeedStatusCellLayout>>& layoutProperty() { return layout_; }

  std::string className() const override { return "QLFeedStatusCell"; }

 private:
  void makeSubviews();
  void setUpViewLayout(const QLFeedStatusCellLayout& layout);
  void setUpViewData(const QLFeedStatusCellLayout& layout);
  void didClickPraiseButton();
  // Runs `call` with the delegate and the status when both are there.
  template <class Call>
  void tellDelegate(Call call);

  std::shared_ptr<ui::View> containerView_;
  std::shared_ptr<QLStatusHeadView> statusHeadView_;
  std::shared_ptr<QLPhotoContainerView> photoContainerView_;
  std::shared_ptr<ui::Label> contentLabel_;
  std::shared_ptr<QLStatusHotView> hotView_;
  std::shared_ptr<QLStatusCellOperationView> operationView_;
  std::shared_ptr<QLStatusCellCommentView> commentView_;
  std::shared_ptr<ui::View> lineView_;
  std::weak_ptr<QLFeedStatusCellOprationDelegate> delegate_;
  QLObservedProperty<std::shared_ptr<QLFeedStatusCellLayout>> layout_;
  bool madeSubviews_ = false;
};
