#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/View.h"

class QLLine;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// The summary under the class report's chart, in one of two modes the screen picks. Totals:
// a hint, the class's average right rate and question count side by side, and a button to
// all knowledge points; its height follows the screen's width (175 at 375 points). Letter:
// a hairline with an arrow pointing up at the chosen slice and two centred lines, the
// letter's right-rate band and its number of knowledge points; always 60.5 high. The view
// only reports the button; the screen fills the texts and places it.
class QLClassReportHeaderView : public ui::View {
 public:
  static std::shared_ptr<QLClassReportHeaderView> initWithFrame(const gfx::Rect& frame);
  using ui::View::View;

  // true: totals; false: letter. Sets the height.
  void changeHeader(bool showTotals);
  // A missing (empty) rate or count shows as "0".
  void updateSummaryTitleWithRightRate(const std::string& rightRate, const std::string& questionCount);
  // An empty band (a letter without one) leaves only the count line.
  void updateSummaryLabDataWithRightRate(const std::string& band, std::int64_t count);
  void setClickKnowledgePointBlock(std::function<void()> block) { clickKnowledgePointBlock_ = std::move(block); }
  void clickButton();

  const std::shared_ptr<QLLine>& arrowLine() const { return arrowLine_; }
  const std::shared_ptr<ui::ImageView>& arrowImageView() const { return arrowImageView_; }
  const std::shared_ptr<ui::Label>& summaryLab() const { return summaryLab_; }
  const std::shared_ptr<ui::View>& summaryTitleView() const { return summaryTitleView_; }
  // "点击扇区查看正确率分布"; the screen hides it while no slice has a rate to show.
  const std::shared_ptr<ui::Label>& hintLabel() const { return hintLabel_; }
  const std::shared_ptr<ui::Label>& leftDetailLabel() const { return leftDetailLabel_; }
  const std::shared_ptr<ui::Label>& rightDetailLabel() const { return rightDetailLabel_; }
  const std::shared_ptr<ui::Button>& knowledgePointButton() const { return knowledgePointButton_; }

  std::string className() const override { return "QLClassReportHeaderView"; }

 private:
  void initSummarySubView();
  // One half of the totals: value over caption, the value label returned.
  std::shared_ptr<ui::Label> addSummaryColumn(const gfx::Rect& frame, const std::string& caption);

  std::shared_ptr<QLLine> arrowLine_;
  std::shared_ptr<ui::ImageView> arrowImageView_;
  std::shared_ptr<ui::Label> summaryLab_;
  std::shared_ptr<ui::View> summaryTitleView_;
  std::shared_ptr<ui::Label> hintLabel_;
  std::shared_ptr<ui::Label> leftDetailLabel_;
  std::shared_ptr<ui::Label> rightDetailLabel_;
  std::shared_ptr<ui::Button> knowledgePointButton_;
  std::function<void()> clickKnowledgePointBlock_;
};
