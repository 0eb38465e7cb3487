#pragma once
#include <cstddef>

class PieChartView;

// Hears which slice the rotating pie has chosen.
class PieChartViewDelegate {
 public:
  virtual ~PieChartViewDelegate() = default;
  // `percent` is the slice's share of all values (0 to 1); `needDisplayPie` is true when a
  // tap chose the slice and it pops out, false for the first show's choice.
  virtual void selectedFinish(PieChartView& /*pieChart*/, std::ptrdiff_t /*index*/, float /*percent*/,
                              bool /*needDisplayPie*/) {}
};
