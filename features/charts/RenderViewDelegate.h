#pragma once
#include <cstddef>

class RenderView;

// Hears of a pie renderer's selection changes, each as a will and a did notice around the
// change, and of the end of every reload.
class RenderViewDelegate {
 public:
  virtual ~RenderViewDelegate() = default;
  virtual void pieChartWillSelectSliceAtIndex(RenderView& /*pieChart*/, std::size_t /*index*/) {}
  virtual void pieChartDidSelectSliceAtIndex(RenderView& /*pieChart*/, std::size_t /*index*/) {}
  virtual void pieChartWillDeselectSliceAtIndex(RenderView& /*pieChart*/, std::size_t /*index*/) {}
  virtual void pieChartDidDeselectSliceAtIndex(RenderView& /*pieChart*/, std::size_t /*index*/) {}
  // The reload's animation has ended and the renderer is idle again.
  virtual void animateFinish(RenderView& /*pieChart*/) {}
};
