#pragma once
#include <memory>
#include <vector>

#include "features/feed/QLBaseLayout.h"
#include "features/feed/QLFeedStatusModel.h"
#include "gfx/Geometry.h"

// The bands of a status cell, top to bottom, and the row height they add up to. A layout is
// made whole and never changed: a status that changes gets a fresh layout, made from a copy
// of it on the global queue and swapped in on the main queue, so the table never reads a
// half-made one. Making one reads only its arguments; it may run on any thread.
class QLFeedStatusCellLayout : public QLBaseLayout {
 public:
  static constexpr double kTextInset = 15;

  // Lays `status` out for a screen `width` points wide, writing the picture sizes it falls
  // back to into `status` (the caller's own copy or a model no other thread holds yet).
  // The detail page shows comments whole. Null for a null status.
  static std::shared_ptr<QLFeedStatusCellLayout> initWithStatus(
      const std::shared_ptr<QLFeedStatusModel>& status, bool forDetailPage, double width);
  // The same at the main screen's width; main thread.
  static std::shared_ptr<QLFeedStatusCellLayout> initWithStatus(
      const std::shared_ptr<QLFeedStatusModel>& status, bool forDetailPage = false);

  // Main thread: `status` (the model the copy was taken from) becomes the one laid out and
  // takes the picture sizes the layout used.
  void adoptStatus(const std::shared_ptr<QLFeedStatusModel>& status);

  // The comment area for `comments`: the count line, each row (capped in the feed) and the
  // space below the last.
  double commentListHeightWithCommentList(const QLFeedStatusModel::Comments& comments) const;

  bool isDetail() const { return isDetail_; }
  double width() const { return width_; }
  double topMargin() const { return topMargin_; }
  double headViewHeight() const { return headViewHeight_; }
  double picHeight() const { return picSize_.height; }
  gfx::Size picSize() const { return picSize_; }
  double picAndTextMargin() const { return picAndTextMargin_; }
  double textHeight() const { return textHeight_; }
  double hotViewTopMargin() const { return hotViewTopMargin_; }
  double hotViewHeight() const { return hotViewHeight_; }
  double operationViewTopHeight() const { return operationViewTopHeight_; }
  double operationViewHeight() const { return operationViewHeight_; }
  double commentListTopHeight() const { return commentListTopHeight_; }
  bool hasSeperationLine() const { return hasSeperationLine_; }
  double commentListHeight() const { return commentListHeight_; }
  // The height of each comment's row, as its label is given.
  const std::vector<double>& commentHeights() const { return commentHeights_; }
  double bottomMargin() const { return bottomMargin_; }
  const std::shared_ptr<QLFeedStatusModel>& feedStatus() const { return feedStatus_; }

  QLFeedStatusCellLayout(bool isDetail, double width) : isDetail_(isDetail), width_(width) {}

 private:
  void layout();
  double commentHeight(const QLCommentModel& comment) const;
  static double listHeight(const std::vector<double>& commentHeights);

  bool isDetail_;
  double width_;
  double topMargin_ = 0;
  double headViewHeight_ = 0;
  gfx::Size picSize_;
  double picAndTextMargin_ = 0;
  double textHeight_ = 0;
  double hotViewTopMargin_ = 0;
  double hotViewHeight_ = 0;
  double operationViewTopHeight_ = 0;
  double operationViewHeight_ = 0;
  double commentListTopHeight_ = 0;
  bool hasSeperationLine_ = false;
  double commentListHeight_ = 0;
  std::vector<double> commentHeights_;
  double bottomMargin_ = 0;
  std::shared_ptr<QLFeedStatusModel> feedStatus_;
};
