#pragma once
#include <string>

// A fixed crop ratio: two sides and whether the long one lies across.
class PixRatio {
 public:
  // The absolute values; the larger becomes the long side.
  PixRatio(long value1, long value2);

  long longSide() const { return longSide_; }
  long shortSide() const { return shortSide_; }
  bool isLandscape() const { return isLandscape_; }
  void setIsLandscape(bool landscape) { isLandscape_ = landscape; }

  // Height per width; 0 when a side is 0 (free cropping).
  double ratio() const;
  // "width : height", or "Custom" when a side is 0.
  std::string description() const;

  bool operator==(const PixRatio&) const = default;

 private:
  long longSide_;
  long shortSide_;
  bool isLandscape_ = false;
};
