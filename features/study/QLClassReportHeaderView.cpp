/*
 * Builds the report's summary header once, then lets the screen flip it between two overlapping
 * layouts. At build time initSummarySubView lays out both sets of subviews. The first is a
 * hairline, an up-arrow and a centred label, stacked from the top. Over them sits a screen-wide
 * totals block with a hint, two value-over-caption columns and a full-width button. changeHeader
 * only toggles which set is hidden and resizes the view to fit, and the two update methods rewrite
 * the label texts through the markup converter. A tap on the button goes through clickButton,
 * which logs an event and calls the screen's block.
 */
#include "features/study/QLClassReportHeaderView.h"

#include "core/services/UMengAnalyticsService.h"
#include "core/util/Button+QLButton.h"
#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "core/util/Screen+QLScale.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/Label+QLHelper.h"
#include "kit/QLLine.h"
#include "markup/MarkupConverter.h"
#include "markup/MarkupStyle.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

// Heights inside the totals block: the hint's strip at the top and the button's at the bottom,
// with the columns getting what is left between them.
constexpr double kHintStrip = 20;
constexpr double kButtonStrip = 44;
constexpr double kSummaryLabHeight = 60;
constexpr double kTotalsBottomGap = 15;
constexpr long long kEventAllKnowledgePoints = 34;

const gfx::Color kReportHeaderGrey = gfx::Color::rgb(51, 51, 51);

}  // namespace

// Subviews are built only after make_shared returns, since initSummarySubView takes a weak pointer
// to the header through sharedAs.
std::shared_ptr<QLClassReportHeaderView> QLClassReportHeaderView::initWithFrame(const gfx::Rect& frame) {
  auto header = std::make_shared<QLClassReportHeaderView>(frame);
  header->initSummarySubView();
  return header;
}

void QLClassReportHeaderView::initSummarySubView() {
  const double w = width(*this);
  const double screenWidth = ui::Screen::main().bounds().width();

  arrowLine_ = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid, gfx::Color::rgb(230, 230, 230));
  arrowLine_->setFrame({0, 0, w, 0.5});
  addSubview(arrowLine_);
  arrowImageView_ = std::make_shared<ui::ImageView>(SimImageCache::imageNamed("learningSitustion_arrow_up", true));
  // The arrow's bottom sits 1 below the hairline's, so it overlaps the line: with a 0.5-high line
  // the arrow's bottom is 1.5.
  setBottom(*arrowImageView_, bottom(*arrowLine_) + 1);
  setCenterX(*arrowImageView_, w / 2);
  addSubview(arrowImageView_);
  summaryLab_ = std::make_shared<ui::Label>(gfx::Rect{0, bottom(*arrowLine_), w, kSummaryLabHeight});
  summaryLab_->setTextAlignment(gfx::TextAlignment::Center);
  summaryLab_->setNumberOfLines(0);
  addSubview(summaryLab_);

  // The totals block scales with the screen: 160 high at 375 points wide and 137 at 320.
  const double h = ql_scaled(160);
  summaryTitleView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, screenWidth, h});
  addSubview(summaryTitleView_);
  hintLabel_ = labelWithFrame({}, gfx::Font::systemFont(14), kReportHeaderGrey);
  hintLabel_->setText("点击扇区查看正确率分布");
  hintLabel_->sizeToFit();
  setCenterX(*hintLabel_, screenWidth / 2);
  setCenterY(*hintLabel_, kHintStrip / 2);
  summaryTitleView_->addSubview(hintLabel_);

  // At 375 points wide this is 160 − 20 − 44 = 96 for each half-width column, starting just under
  // the hint strip.
  const double columnHeight = h - kHintStrip - kButtonStrip;
  leftDetailLabel_ = addSummaryColumn({0, kHintStrip, screenWidth / 2, columnHeight}, "平均正确率");
  rightDetailLabel_ = addSummaryColumn({screenWidth / 2, kHintStrip, screenWidth / 2, columnHeight}, "总做题数");

  knowledgePointButton_ = ui::Button::make(ui::ButtonType::Custom, {15, h - kButtonStrip, screenWidth - 30, kButtonStrip});
  knowledgePointButton_->setTitle("查看所有知识点");
  knowledgePointButton_->titleLabel()->setFont(gfx::Font::systemFont(16));
  ::setBackgroundColor(*knowledgePointButton_, gfx::Color::rgb(39, 184, 244), 5, ui::ControlStateNormal);
  // A weak pointer is needed because the header owns the button and the button owns this closure;
  // a strong capture would keep the header alive for ever.
  std::weak_ptr<QLClassReportHeaderView> weak = sharedAs<QLClassReportHeaderView>();
  knowledgePointButton_->addTarget(weak, [weak](ui::Control&, const ui::Event*) {
    if (auto self = weak.lock()) self->clickButton();
  }, ui::ControlEventTouchUpInside);
  summaryTitleView_->addSubview(knowledgePointButton_);
}

std::shared_ptr<ui::Label> QLClassReportHeaderView::addSummaryColumn(const gfx::Rect& frame, const std::string& caption) {
  auto column = std::make_shared<ui::View>(frame);
  summaryTitleView_->addSubview(column);
  auto value = labelWithFrame({0, 0, frame.width(), 0}, gfx::Font::boldSystemFont(23), kReportHeaderGrey);
  value->setTextAlignment(gfx::TextAlignment::Center);
  auto captionLabel = labelWithFrame({0, 0, frame.width(), 0}, gfx::Font::systemFont(14), kReportHeaderGrey);
  captionLabel->setTextAlignment(gfx::TextAlignment::Center);
  captionLabel->setText(caption);
  // Centres value plus caption in the column, then lifts them by 3. With a 28-high value and a
  // 17-high caption in a 96-high column, top = (96 − 17 − 28) / 2 − 3 = 22.5, and the caption then
  // starts at 50.5.
  setTop(*value, (frame.height() - height(*captionLabel) - height(*value)) / 2 - 3);
  setTop(*captionLabel, bottom(*value));
  column->addSubview(value);
  column->addSubview(captionLabel);
  return value;
}

void QLClassReportHeaderView::changeHeader(bool showTotals) {
  summaryTitleView_->setHidden(!showTotals);
  arrowLine_->setHidden(showTotals);
  arrowImageView_->setHidden(showTotals);
  summaryLab_->setHidden(showTotals);
  // Totals end 15 below the block, so 175 on a 375-point screen. The letter layout ends at the
  // label's bottom, 0.5 + 60 = 60.5, whatever the width.
  setHeight(*this, showTotals ? bottom(*summaryTitleView_) + kTotalsBottomGap : bottom(*summaryLab_));
}

void QLClassReportHeaderView::updateSummaryTitleWithRightRate(const std::string& rightRate,
                                                              const std::string& questionCount) {
  // Built once on the first call. boldFont sets no colour, so the label's own grey shows through.
  static const markup::StyleBook styles = {
      {"font", {gfx::Font::systemFont(12), std::nullopt}},
      {"boldFont", {gfx::Font::boldSystemFont(21), std::nullopt}},
  };
  // Each value goes through literal before it is spliced between the tags: "87.5" shows as 87.5%,
  // and an empty rate shows as 0%.
  const std::string rate = markup::MarkupConverter::literal(rightRate.empty() ? "0" : rightRate);
  const std::string count = markup::MarkupConverter::literal(questionCount.empty() ? "0" : questionCount);
  leftDetailLabel_->setAttributedText(
      markup::MarkupConverter::attributedString("<boldFont>" + rate + "%</boldFont>", styles));
  rightDetailLabel_->setAttributedText(
      markup::MarkupConverter::attributedString("<boldFont>" + count + "</boldFont>", styles));
}

void QLClassReportHeaderView::updateSummaryLabDataWithRightRate(const std::string& band, std::int64_t count) {
  static const markup::StyleBook styles = {
      {"grayColor", {std::nullopt, kReportHeaderGrey}},
      {"blueColor", {std::nullopt, kReportHeaderGrey}},
      {"font", {gfx::Font::systemFont(13), std::nullopt}},
      {"boldFont", {gfx::Font::boldSystemFont(18), std::nullopt}},
  };
  // Without a band ("N") only the count line is left.
  const std::string bandLine =
      band.empty() ? "" : "<font><grayColor>正确率" + markup::MarkupConverter::literal(band) + "的</grayColor></font>";
  // The newline appears only after a band line. ("90%~99%", 4) gives 正确率90%~99%的, a line break,
  // then 4个知识点, while ("", 2) gives just 2个知识点.
  const std::string countLine = std::string(band.empty() ? "" : "\n") + std::to_string(count) + "个知识点";
  summaryLab_->setAttributedText(markup::MarkupConverter::attributedString(
      bandLine + "<boldFont><blueColor>" + countLine + "</blueColor></boldFont>", styles));
}

void QLClassReportHeaderView::clickButton() {
  // The event is logged even when no block is set; calling the block is optional.
  UMengAnalyticsService::eventWithType(kEventAllKnowledgePoints);
  if (clickKnowledgePointBlock_) clickKnowledgePointBlock_();
}
