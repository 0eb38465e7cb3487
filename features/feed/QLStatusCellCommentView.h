#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/feed/QLCommentModel.h"
#include "ui/View.h"

namespace attributedlabel {
class AttributedLabel;
}  // namespace attributedlabel
namespace ui {
class Label;
class TapGestureRecognizer;
}  // namespace ui

// The comment area at the bottom of a status card: a grey count line and one label per
// comment, the names in bold and marked as links. It shows when there are comments; the
// count is the larger of the status's count and the comments given, so it never reads
// fewer than are shown. Each label is as tall as the layout measured it; in the feed the
// layout's cap leaves three lines, the last truncated. A tap outside the names runs
// `didClickCommentViewBlock`; a tap on a name does nothing.
class QLStatusCellCommentView : public ui::View {
 public:
  explicit QLStatusCellCommentView(const gfx::Rect& frame = {});

  const std::vector<std::shared_ptr<QLCommentModel>>& commentItems() const { return commentItems_; }
  const std::vector<std::shared_ptr<attributedlabel::AttributedLabel>>& commentLabelArray() const {
    return commentLabelArray_;
  }
  const std::shared_ptr<ui::Label>& commentCountLabel() {
    makeSubviews();
    return commentCountLabel_;
  }
  bool isDetail() const { return isDetail_; }
  const std::shared_ptr<ui::View>& topLine() {
    makeSubviews();
    return topLine_;
  }
  const std::shared_ptr<ui::View>& bottomLine() {
    makeSubviews();
    return bottomLine_;
  }
  void setDidClickCommentViewBlock(std::function<void()> block) { didClickCommentViewBlock_ = std::move(block); }

  // `heights` are the rows' heights as the layout counted them, one per comment.
  void setUpWithCommentItemsArray(const std::vector<std::shared_ptr<QLCommentModel>>& comments,
                                  std::int64_t commentNum, bool isDetail,
                                  const std::vector<double>& heights);

  // Any thread: makes the count line's text layout for an area `width` wide (the rows' own
  // are made where they are measured).
  static void layOutTextsAhead(const std::vector<std::shared_ptr<QLCommentModel>>& comments, std::int64_t commentNum,
                               double width);

  // "Quillor://user?commentview?userid=" and the name, percent-encoded.
  static std::string generateURLWithUserName(const std::string& name);

  void layoutSubviews() override;
  void didMoveToSuperview() override;
  std::string className() const override { return "QLStatusCellCommentView"; }

 private:
  void makeSubviews();
  class LinkTouchFilter;
  void setCommentItems(const std::vector<std::shared_ptr<QLCommentModel>>& comments);
  bool touchIsOnLink(const ui::Touch& touch) const;

  std::vector<std::shared_ptr<QLCommentModel>> commentItems_;
  std::vector<double> commentHeights_;
  std::vector<std::shared_ptr<attributedlabel::AttributedLabel>> commentLabelArray_;
  std::shared_ptr<ui::Label> commentCountLabel_;
  bool isDetail_ = false;
  std::shared_ptr<ui::View> topLine_;
  std::shared_ptr<ui::View> bottomLine_;
  std::function<void()> didClickCommentViewBlock_;
  std::shared_ptr<LinkTouchFilter> linkTouchFilter_;
  bool madeSubviews_ = false;
};
