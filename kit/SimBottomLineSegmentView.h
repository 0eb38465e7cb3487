#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "ui/Control.h"

// A strip of a few titles sharing its width equally; the selected one takes selectedColor
// and a 2-pt underline that slides under it. Sends value-changed whenever the selection
// changes, by a tap or by code; selecting the selected title again sends nothing.
//
// It lays itself out once, when it first enters a window; later changes of the items or the
// size show after an explicit layoutItems.
class SimBottomLineSegmentView : public ui::Control {
 public:
  static constexpr int kTagBase = 10;
  static constexpr double kLineHeight = 2;
  static constexpr double kSlideDuration = 0.1;

  explicit SimBottomLineSegmentView(std::vector<std::string> items);
  static std::shared_ptr<SimBottomLineSegmentView> initWithItems(std::vector<std::string> items);

  const std::vector<std::string>& items() const { return items_; }
  void setItems(std::vector<std::string> items) { items_ = std::move(items); }
  long selectedSegmentIndex() const { return selectedSegmentIndex_; }
  void setSelectedSegmentIndex(long index);
  gfx::Color selectedColor() const { return selectedColor_; }
  void setSelectedColor(gfx::Color color) { selectedColor_ = color; }
  gfx::Color normalColor() const { return normalColor_; }
  void setNormalColor(gfx::Color color) { normalColor_ = color; }
  // Called once for each button as it is made, with its index.
  void setSetupItemAtIndexBlock(std::function<void(long)> block) { setupItemAtIndexBlock_ = std::move(block); }

  void layoutItems();
  void updateSelectStatus();
  const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

  void willMoveToWindow(ui::Window* window) override;
  std::string className() const override { return "SimBottomLineSegmentView"; }

 private:
  void clickOnbtn(ui::Control& button);

  std::vector<std::string> items_;
  long selectedSegmentIndex_ = 0;
  gfx::Color selectedColor_ = gfx::Color::rgb(100, 220, 220);
  gfx::Color normalColor_ = gfx::Color::rgb(94, 97, 102);
  std::function<void(long)> setupItemAtIndexBlock_;
  std::shared_ptr<ui::View> bottomLine_;
  double btnWidth_ = 0;
};
