/*
 * Builds a Value1 cell for one knowledge point of the class report. make creates the cell and adds
 * two hairlines, the model setter fills in the name and a markup-styled whole percent, and
 * setIsHeader shows the top hairline only on the first row. The bottom hairline is placed once, at
 * setup.
 */
#include "features/study/QLClassReportCell.h"

#include "core/util/View+SimCategory.h"
#include "features/study/QLClassReportDetailModel.h"
#include "features/study/QLRightRateText.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/QLLine.h"
#include "markup/MarkupConverter.h"
#include "markup/MarkupStyle.h"
#include "ui/Label.h"
#include "ui/Screen.h"

std::shared_ptr<QLClassReportCell> QLClassReportCell::make() {
  // setupSubview runs here, right after construction, and setIsHeader relies on the lines it
  // creates.
  auto cell = SimCommonCell::initWithStyle<QLClassReportCell>(ui::TableViewCellStyle::Value1, kReuseIdentifier);
  cell->setupSubview();
  return cell;
}

void QLClassReportCell::setupSubview() {
  textLabel()->setFont(gfx::Font::systemFont(14));
  textLabel()->setTextColor(gfx::Color::rgb(51, 51, 51));
  detailTextLabel()->setTextColor(gfx::Color::rgb(51, 51, 51));
  detailTextLabel()->setHighlightedTextColor(std::nullopt);
  // The lines span the screen's width less 10 on each side. For example, 375 gives 355 points
  // starting at x 10.
  const double lineWidth = ui::Screen::main().bounds().width() - 20;
  const gfx::Color lineColor = gfx::Color::rgb(230, 230, 230);
  topLineView_ = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid, lineColor);
  topLineView_->setFrame({10, 0, lineWidth, 0.5});
  bottomLineView_ = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid, lineColor);
  // Placed from the content view's height at setup time. Later height changes do not move this
  // line.
  bottomLineView_->setFrame({10, bottom(*contentView()) - 0.5, lineWidth, 0.5});
  contentView()->addSubview(topLineView_);
  contentView()->addSubview(bottomLineView_);
}

void QLClassReportCell::setClassReportDetailModel(std::shared_ptr<QLClassReportDetailModel> model) {
  classReportDetailModel_ = std::move(model);
  // A null model leaves the earlier texts in place.
  if (!classReportDetailModel_) return;
  textLabel()->setText(classReportDetailModel_->sectionName());
  textLabel()->sizeToFit();
  // Built once and shared by all cells. The percent is wrapped in the BigFont tag, which makes it
  // bold 15-point type.
  static const markup::StyleBook styles = {
      {"BigFont", {gfx::Font::boldSystemFont(15), std::nullopt}},
      {"SmallFont", {gfx::Font::systemFont(12), std::nullopt}},
  };
  detailTextLabel()->setAttributedText(markup::MarkupConverter::attributedString(
      "<BigFont>" + wholePercentText(classReportDetailModel_->rightRate()) + "</BigFont>", styles));
  setNeedsLayout();
}

void QLClassReportCell::setIsHeader(bool header) {
  isHeader_ = header;
  // Reused cells must call this each time, since the top line keeps whatever state was set last.
  topLineView_->setHidden(!header);
}
