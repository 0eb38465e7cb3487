#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/charts/PieChartViewDelegate.h"
#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/View.h"

class PieChartView;

namespace ui {
class Button;
class Label;
}  // namespace ui

// The class report's donut: the rotating pie with a white disc over its middle and, on the
// disc, a round button that shows how many knowledge points the class has learnt. Every
// slice choice goes to `pieBlock`; the button drops the chosen slice back in and reports
// index −1. A report whose only letter is "N" (not learnt yet) has no learnt points: the
// button shows its title alone, without the count; "N" beside other letters keeps the count.
class KnowledgeChartView : public ui::View, public PieChartViewDelegate {
 public:
  // index, and whether a tap chose the slice (it pops out).
  using PieBlock = std::function<void(std::ptrdiff_t index, bool needDisplay)>;

  static std::shared_ptr<KnowledgeChartView> initWithFrame(const gfx::Rect& frame, const std::string& title,
                                                           std::vector<double> values,
                                                           std::vector<gfx::Color> colors,
                                                           std::vector<std::string> letters,
                                                           const std::string& count);
  explicit KnowledgeChartView(const gfx::Rect& frame);

  const std::shared_ptr<PieChartView>& pieChartView() const { return pieChartView_; }
  bool hasData() const { return hasData_; }
  void setPieBlock(PieBlock block) { pieBlock_ = std::move(block); }
  const std::shared_ptr<ui::Button>& centerButton() const { return centerButton_; }
  const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }

  // The slices grow, then the largest turns to the bottom.
  void reloadKnowledgeChartView();
  // No slice pops out any more (a one-slice report).
  void stopOpenlayer();
  void clickPieCenterButton();

  void selectedFinish(PieChartView& pieChart, std::ptrdiff_t index, float percent, bool needDisplayPie) override;

  std::string className() const override { return "KnowledgeChartView"; }

 private:
  void setupPieChartView(std::vector<double> values, std::vector<gfx::Color> colors,
                         std::vector<std::string> letters);
  void setupChartTitleView(const std::string& title, const std::string& count);

  std::shared_ptr<PieChartView> pieChartView_;
  std::shared_ptr<ui::View> discView_;
  std::shared_ptr<ui::Button> centerButton_;
  std::shared_ptr<ui::Label> countLabel_;
  bool hasData_ = true;
  PieBlock pieBlock_;
};
