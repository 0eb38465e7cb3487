#pragma once
#include <memory>
#include <string>

#include "gfx/Color.h"
#include "ui/View.h"

namespace ui {
class Label;
}  // namespace ui

// One row of the chart's legend: a letter, a dot of its colour and its right-rate band.
// Every row's letter column is as wide as "S" and its band column as wide as the longest
// band, so the rows line up when centred. The row sizes itself.
class InfoItemView : public ui::View {
 public:
  static std::shared_ptr<InfoItemView> initWithColor(gfx::Color color, const std::string& title,
                                                     const std::string& subTitle);

  const std::shared_ptr<ui::View>& dotView() const { return dotView_; }
  const std::shared_ptr<ui::Label>& letterLabel() const { return letterLabel_; }
  const std::shared_ptr<ui::Label>& bandLabel() const { return bandLabel_; }

  std::string className() const override { return "InfoItemView"; }

 private:
  void initSubViews(gfx::Color color, const std::string& title, const std::string& subTitle);

  std::shared_ptr<ui::Label> letterLabel_;
  std::shared_ptr<ui::View> dotView_;
  std::shared_ptr<ui::Label> bandLabel_;
};
