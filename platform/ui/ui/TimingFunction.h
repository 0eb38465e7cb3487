#pragma once

namespace ui {

// A cubic Bézier from (0,0) to (1,1) mapping elapsed fraction to progress.
class TimingFunction {
 public:
  static TimingFunction linear() { return {0, 0, 1, 1}; }
  static TimingFunction easeIn() { return {0.42, 0, 1, 1}; }
  static TimingFunction easeOut() { return {0, 0, 0.58, 1}; }
  static TimingFunction easeInEaseOut() { return {0.42, 0, 0.58, 1}; }
  // The keyboard's slide (curve 7 of view animations).
  static TimingFunction keyboard() { return {0.38, 0.7, 0.125, 1}; }
  // What layer animations use when none is set.
  static TimingFunction defaultFunction() { return {0.25, 0.1, 0.25, 1}; }

  TimingFunction(double c1x, double c1y, double c2x, double c2y)
      : x1_(c1x), y1_(c1y), x2_(c2x), y2_(c2y) {}

  // Progress for an elapsed fraction in [0, 1].
  double evaluate(double t) const;
  bool operator==(const TimingFunction&) const = default;

 private:
  double x1_, y1_, x2_, y2_;
};

}  // namespace ui
