#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "ui/ScrollView.h"

namespace ui {
class Button;
class Control;
}  // namespace ui

// A sideways-scrolling strip of equally wide titles for longer lists. The selected title's
// button is selected and scrolled as near the middle as the content allows, with an
// optional underline beneath it. Taps report through didSelectIndexBlock; the selection a
// reload makes does not.
class SimScrollSegmentView : public ui::ScrollView {
 public:
  static constexpr long kNotFound = std::numeric_limits<long>::max();
  static constexpr int kTagBase = 10;
  static constexpr double kStrokeHeight = 2;
  static constexpr double kScrollDuration = 0.3;

  explicit SimScrollSegmentView(const gfx::Rect& frame = {});

  const std::vector<std::string>& segmentTitles() const { return segmentTitles_; }
  void setSegmentTitles(std::vector<std::string> titles) { segmentTitles_ = std::move(titles); }
  double itemWidth() const { return itemWidth_; }
  void setItemWidth(double width) { itemWidth_ = width; }
  // A reload selects its whole part while it is below the title count, else index 0.
  double initIndex() const { return initIndex_; }
  void setInitIndex(double index) { initIndex_ = index; }
  // kNotFound until the first reload.
  long currentIndex() const { return currentIndex_; }
  // Nothing: no underline.
  std::optional<gfx::Color> belowStrokeColor() const { return belowStrokeColor_; }
  void setBelowStrokeColor(std::optional<gfx::Color> color) { belowStrokeColor_ = color; }
  void setSetupItemBlock(std::function<void(ui::Button&, long)> block) { setupItemBlock_ = std::move(block); }
  void setSetupBelowStrokeBlock(std::function<void(ui::View&)> block) { setupBelowStrokeBlock_ = std::move(block); }
  // May change the selection itself; the strip then shows that one.
  void setDidSelectIndexBlock(std::function<void(long)> block) { didSelectIndexBlock_ = std::move(block); }

  // Rebuilds the buttons and selects by initIndex, without telling didSelectIndexBlock. A
  // reload that lands on the current index marks its button and places the strip again.
  void reloadData();
  std::shared_ptr<ui::Button> btnAtIndex(long index);
  void updateCurrentIndex(long index, bool animated, bool notify = true);
  const std::shared_ptr<ui::View>& belowStrokeView() const { return belowStrokeView_; }

  void willMoveToWindow(ui::Window* window) override;
  std::string className() const override { return "SimScrollSegmentView"; }

 private:
  void clickOnItem(ui::Control& button);
  void showCurrentIndex(bool animated);

  std::vector<std::string> segmentTitles_;
  double itemWidth_ = 100;
  double initIndex_ = 0;
  long currentIndex_ = kNotFound;
  std::optional<gfx::Color> belowStrokeColor_;
  std::function<void(ui::Button&, long)> setupItemBlock_;
  std::function<void(ui::View&)> setupBelowStrokeBlock_;
  std::function<void(long)> didSelectIndexBlock_;
  std::shared_ptr<ui::View> belowStrokeView_;
};
