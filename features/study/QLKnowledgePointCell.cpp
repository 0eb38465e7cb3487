/*
 * Builds and fills the knowledge-point row. make() creates a Value1 cell with no selection
 * highlight and a white background, then runs setupSubview exactly once, which styles both labels
 * and adds the bottom line. setKnowledgePointModel puts the point's name in the left label and
 * rightRateText of its rate in the right label. setIsFooter shows or hides the line, so a
 * chapter's last row can leave the closing line to the footer.
 */
#include "features/study/QLKnowledgePointCell.h"

#include "core/util/View+SimCategory.h"
#include "features/study/QLKnowledgePointModel.h"
#include "features/study/QLRightRateText.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/QLLine.h"
#include "ui/Label.h"
#include "ui/Screen.h"

std::shared_ptr<QLKnowledgePointCell> QLKnowledgePointCell::make() {
  auto cell = SimCommonCell::initWithStyle<QLKnowledgePointCell>(ui::TableViewCellStyle::Value1, kReuseIdentifier);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->setBackgroundColor(gfx::Color::whiteColor());
  cell->setupSubview();
  return cell;
}

void QLKnowledgePointCell::setupSubview() {
  // The content view gets its 50 height first because the line's frame below is computed from
  // bottom(*contentView()).
  setHeight(*contentView(), 50);
  textLabel()->setFont(gfx::Font::systemFont(14));
  textLabel()->setTextColor(gfx::Color::rgb(51, 51, 51));
  detailTextLabel()->setTextColor(gfx::Color::rgb(51, 51, 51));
  detailTextLabel()->setHighlightedTextColor(std::nullopt);
  lineView_ = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid, gfx::Color::rgb(230, 230, 230));
  // The line starts 10 in from the left and runs to the screen's right edge; with a 50-high
  // content view it sits at y 49.5, inside the row.
  lineView_->setFrame({10, bottom(*contentView()) - 0.5, ui::Screen::main().bounds().width() - 10, 0.5});
  contentView()->addSubview(lineView_);
}

void QLKnowledgePointCell::setKnowledgePointModel(std::shared_ptr<QLKnowledgePointModel> model) {
  knowledgePointModel_ = std::move(model);
  // A null model clears nothing, so a reused cell keeps the texts of its previous point.
  if (!knowledgePointModel_) return;
  textLabel()->setText(knowledgePointModel_->sectionName());
  textLabel()->sizeToFit();
  detailTextLabel()->setAttributedText(rightRateText(knowledgePointModel_->rightRate()));
  setNeedsLayout();
}

void QLKnowledgePointCell::setIsFooter(bool footer) {
  isFooter_ = footer;
  lineView_->setHidden(footer);
}
