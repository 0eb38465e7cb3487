#pragma once
#include <memory>

class QLFeedStatusModel;

// Taps on a status cell, each with the cell's status. Held weakly; every method may be
// left alone.
class QLFeedStatusCellOprationDelegate {
 public:
  virtual ~QLFeedStatusCellOprationDelegate() = default;
  // The praise row: who liked the status.
  virtual void didClickPraiseView(const std::shared_ptr<QLFeedStatusModel>&) {}
  // Asked before a tap on the praise button changes anything; false leaves it untouched.
  virtual bool shouldClickPraiseButton(const std::shared_ptr<QLFeedStatusModel>&) { return true; }
  // The praise button; the status's `isLike` is already inverted.
  virtual void didClickPraiseButton(const std::shared_ptr<QLFeedStatusModel>&) {}
  virtual void didClickCommentButton(const std::shared_ptr<QLFeedStatusModel>&) {}
  // The comment area outside the names.
  virtual void didClickCommentView(const std::shared_ptr<QLFeedStatusModel>&) {}
  virtual void didClickBrowsePhoto(const std::shared_ptr<QLFeedStatusModel>&) {}
};
