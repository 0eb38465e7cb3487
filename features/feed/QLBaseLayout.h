#pragma once

// A row's sizes worked out before the row is shown, so a table answers heights without
// measuring.
class QLBaseLayout {
 public:
  virtual ~QLBaseLayout() = default;
  // The whole row, in points.
  double height() const { return height_; }

 protected:
  double height_ = 0;
};
