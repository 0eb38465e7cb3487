#pragma once
#include <memory>
#include <vector>

#include "gfx/Path.h"

namespace gfx {
class Image;
}

// The state of a drawing: its strokes, the strokes taken back by undo (the redo list), and
// what the last clear hid, so that one undo brings it back.
class SimDrawViewModel {
 public:
  // One stroke: its path and the width it was drawn with (round caps, no miter).
  struct Stroke {
    gfx::Path path;
    double lineWidth = 2;
  };

  // Oldest first.
  std::vector<std::shared_ptr<Stroke>>& pathArray() { return pathArray_; }
  const std::vector<std::shared_ptr<Stroke>>& pathArray() const { return pathArray_; }
  // Most recently undone last.
  std::vector<std::shared_ptr<Stroke>>& deleArray() { return deleArray_; }
  const std::vector<std::shared_ptr<Stroke>>& deleArray() const { return deleArray_; }

  // The strokes are hidden by a clear; undo shows them again.
  bool isClear() const { return isClear_; }
  void setIsClear(bool clear) { isClear_ = clear; }
  // The background picture a clear took away; undo puts it back.
  std::shared_ptr<const gfx::Image> preImage() const { return preImage_; }
  void setPreImage(std::shared_ptr<const gfx::Image> image) { preImage_ = std::move(image); }

  bool hasUpdate() const { return !pathArray_.empty() || isClear_ || preImage_ != nullptr; }

 private:
  std::vector<std::shared_ptr<Stroke>> pathArray_;
  std::vector<std::shared_ptr<Stroke>> deleArray_;
  bool isClear_ = false;
  std::shared_ptr<const gfx::Image> preImage_;
};
