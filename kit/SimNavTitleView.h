#pragma once
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class Label;
}  // namespace ui

// A two-line navigation title: a bold white title over a smaller green-grey detail line,
// as wide as the wider of the two. A title that gets less room than it needs is cut in
// the middle and stays centred.
class SimNavTitleView : public ui::View {
 public:
  // Sized to its two labels, from a zero frame.
  static std::shared_ptr<SimNavTitleView> initWithTitle(const std::string& title, const std::string& detailText);

  const std::shared_ptr<ui::Label>& titleLb() const { return titleLb_; }
  const std::shared_ptr<ui::Label>& detailLb() const { return detailLb_; }

  void layoutSubviews() override;
  std::string className() const override { return "SimNavTitleView"; }

 private:
  std::shared_ptr<ui::Label> titleLb_;
  std::shared_ptr<ui::Label> detailLb_;
};
