#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "gfx/Color.h"

class RenderView;

// What a pie renderer draws: a count of slices, their values and, optionally, their colours
// and one-letter labels. The renderer asks once per reload, in slice order.
class RenderViewDataSource {
 public:
  virtual ~RenderViewDataSource() = default;
  virtual std::size_t numberOfSlicesInPieChart(RenderView& pieChart) = 0;
  virtual double pieChartValueForSliceAtIndex(RenderView& pieChart, std::size_t index) = 0;
  // None: the renderer's default colour for the index.
  virtual std::optional<gfx::Color> pieChartColorForSliceAtIndex(RenderView& /*pieChart*/,
                                                                 std::size_t /*index*/) {
    return std::nullopt;
  }
  // None: the slice has no label.
  virtual std::optional<std::string> pieChartLetterForSliceAtIndex(RenderView& /*pieChart*/,
                                                                   std::size_t /*index*/) {
    return std::nullopt;
  }
};
