#include "features/study/QLClassReportHeaderView.h"

#include <optional>

#include "core/services/UMengAnalyticsService.h"
#include "core/util/Button+QLButton.h"
#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "features/study/QLStudyScale.h"
#include "gfx/AttributedString.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/TextAttributes.h"
#include "kit/Label+QLHelper.h"
#include "kit/QLLine.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr double kHintStrip = 20;
constexpr double kButtonStrip = 44;
constexpr double kSummaryLabHeight = 60;
constexpr double kTotalsBottomGap = 15;
constexpr long long kEventAllKnowledgePoints = 34;

const gfx::Color kReportHeaderGrey = gfx::Color::rgb(51, 51, 51);

gfx::TextAttributes reportHeaderRun(gfx::Font font, std::optional<gfx::Color> color = std::nullopt) {
  gfx::TextAttributes attributes;
  attributes.font = font;
  attributes.color = color;
  return attributes;
}

}  // namespace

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
  setBottom(*arrowImageView_, bottom(*arrowLine_) + 1);
  setCenterX(*arrowImageView_, w / 2);
  addSubview(arrowImageView_);
  summaryLab_ = std::make_shared<ui::Label>(gfx::Rect{0, bottom(*arrowLine_), w, kSummaryLabHeight});
  summaryLab_->setTextAlignment(gfx::TextAlignment::Center);
  summaryLab_->setNumberOfLines(0);
  addSubview(summaryLab_);

  const double h = studyScaled(160);
  summaryTitleView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, screenWidth, h});
  addSubview(summaryTitleView_);
  auto hint = labelWithFrame({}, gfx::Font::systemFont(14), kReportHeaderGrey);
  hint->setText("点击扇区查看正确率分布");
  hint->sizeToFit();
  setCenterX(*hint, screenWidth / 2);
  setCenterY(*hint, kHintStrip / 2);
  summaryTitleView_->addSubview(hint);

  const double columnHeight = h - kHintStrip - kButtonStrip;
  leftDetailLabel_ = addSummaryColumn({0, kHintStrip, screenWidth / 2, columnHeight}, "平均正确率");
  rightDetailLabel_ = addSummaryColumn({screenWidth / 2, kHintStrip, screenWidth / 2, columnHeight}, "总做题数");

  knowledgePointButton_ = ui::Button::make(ui::ButtonType::Custom, {15, h - kButtonStrip, screenWidth - 30, kButtonStrip});
  knowledgePointButton_->setTitle("查看所有知识点");
  knowledgePointButton_->titleLabel()->setFont(gfx::Font::systemFont(16));
  ::setBackgroundColor(*knowledgePointButton_, gfx::Color::rgb(39, 184, 244), 5, ui::ControlStateNormal);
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
  setHeight(*this, showTotals ? bottom(*summaryTitleView_) + kTotalsBottomGap : bottom(*summaryLab_));
}

void QLClassReportHeaderView::updateSummaryTitleWithRightRate(const std::string& rightRate,
                                                              const std::string& questionCount) {
  const gfx::TextAttributes bold = reportHeaderRun(gfx::Font::boldSystemFont(21));
  leftDetailLabel_->setAttributedText(gfx::AttributedString((rightRate.empty() ? "0" : rightRate) + "%", bold));
  rightDetailLabel_->setAttributedText(gfx::AttributedString(questionCount.empty() ? "0" : questionCount, bold));
}

void QLClassReportHeaderView::updateSummaryLabDataWithRightRate(const std::string& band, std::int64_t count) {
  gfx::AttributedString text;
  if (!band.empty()) {
    text.append(gfx::AttributedString("正确率" + band + "的",
                                      reportHeaderRun(gfx::Font::systemFont(13), kReportHeaderGrey)));
  }
  // The line break opens the bold count line.
  text.append(gfx::AttributedString((band.empty() ? "" : "\n") + std::to_string(count) + "个知识点",
                                    reportHeaderRun(gfx::Font::boldSystemFont(18), kReportHeaderGrey)));
  summaryLab_->setAttributedText(std::move(text));
}

void QLClassReportHeaderView::clickButton() {
  UMengAnalyticsService::eventWithType(kEventAllKnowledgePoints);
  if (clickKnowledgePointBlock_) clickKnowledgePointBlock_();
}
