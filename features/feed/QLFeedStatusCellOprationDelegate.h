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
  // The praise button. The cell shows the status's like state as the delegate leaves it.
  virtual void didClickPraiseButton(const std::shared_ptr<QLFeedStatusModel>&) {}
  virtual void didClickCommentButton(const std::shared_ptr<QLFeedStatusModel>&) {}
  // The comment area outside the names.
  virtual void didClickCommentView(const std::shared_ptr<QLFeedStatusModel>&) {}
  virtual void didClickBrowsePhoto(const std::shared_ptr<QLFeedStatusModel>&) {}
};
