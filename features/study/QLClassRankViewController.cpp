/*
 * Loads one knowledge point's class ranking and shows it as a table. viewDidLoad builds the table
 * with a footer label, then sends the request keyed by courseSectionID_. The reply is mapped into
 * rankModel_, which decides the header card, the footer count, the empty-ranking message,
 * scrolling and the rows. The data-source methods read only rankModel_, so they report zero rows
 * before a reply arrives or after a failure.
 */
#include "features/study/QLClassRankViewController.h"

#include <nlohmann/json.hpp>

#include "core/net/QLCommonRequest.h"
#include "core/util/View+SimCategory.h"
#include "features/study/QLClassRankCell.h"
#include "features/study/QLClassRankHeaderView.h"
#include "features/study/QLClassRankModel.h"
#include "core/util/Screen+QLScale.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/QLLineSpacingLabel.h"
#include "modelmapper/Model.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

constexpr const char* kSectionRankPath = "/parent/xueqing/get-section-rank";

}  // namespace

QLClassRankViewController::QLClassRankViewController() {
  setTitle("全部知识点");
  setHidesBottomBarWhenPushed(true);
}

void QLClassRankViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  // The table and footer label must exist before the request goes out, because dealWithJsonDic
  // writes to tableView_ and footerLabel_.
  initTableView();
  requestKnowledgeDetail();
}

void QLClassRankViewController::initTableView() {
  tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setBackgroundColor(gfx::Color::whiteColor());
  auto self = sharedAs<QLClassRankViewController>();
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  const double w = width(*view());
  // A fixed 40-point band. Its centred label stays empty until a reply carries a non-empty list.
  auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, w, 40});
  footerLabel_ = std::make_shared<ui::Label>(footer->bounds());
  footerLabel_->setFont(gfx::Font::systemFont(14));
  footerLabel_->setTextColor(gfx::Color::rgb(120, 120, 120));
  footerLabel_->setTextAlignment(gfx::TextAlignment::Center);
  footer->addSubview(footerLabel_);
  tableView_->setTableFooterView(footer);
  view()->addSubview(tableView_);
}

void QLClassRankViewController::requestKnowledgeDetail() {
  // Both callbacks hold only a weak pointer, so a controller that is gone before the reply is not
  // kept alive and the reply is dropped. The error tip is also shown only while the controller
  // lives.
  std::weak_ptr<QLClassRankViewController> weak = sharedAs<QLClassRankViewController>();
  // section_id is read from courseSectionID_ when viewDidLoad runs, so an id set after that is
  // never sent.
  QLCommonRequest::requestPathQueryParam(
      kSectionRankPath, SimRequest::LoadingDic{1, view(), 1}, fnd::Json{{"section_id", courseSectionID_}},
      [weak](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        if (auto self = weak.lock()) self->dealWithJsonDic(payload);
      },
      [weak](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        if (weak.lock()) QLCommonRequest::showCommonErrorInfo(error);
      });
}

void QLClassRankViewController::dealWithJsonDic(const fnd::Json& payload) {
  rankModel_ = modelmapper::modelFromJson<QLClassRankModel>(payload);
  // A payload that does not map still yields an empty model. From here on rankModel_ is non-null
  // and list() is empty, which leads to the no-ranking message below.
  if (!rankModel_) rankModel_ = std::make_shared<QLClassRankModel>();
  // This one flag sets the header's section band, the footer text, the message and scrolling
  // together.
  const bool hasList = !rankModel_->list().empty();
  if (rankModel_->studentSelf()) {
    headerView_ = QLClassRankHeaderView::init();
    headerView_->setRankModel(rankModel_->studentSelf());
    // Sized before it becomes the header, so the table lays out at its final height.
    headerView_->setDisplaySection(hasList);
    tableView_->setTableHeaderView(headerView_);
  } else {
    // The method is public and may run again, so a header from an earlier reply is dropped here.
    // The rows then start at the table's top edge.
    headerView_.reset();
    tableView_->setTableHeaderView(nullptr);
  }
  if (hasList) {
    // For example, studentNum 38 gives "共38位学生". The count comes from its own key, not from the
    // list's size.
    footerLabel_->setText("共" + std::to_string(rankModel_->studentNum()) + "位学生");
  } else {
    // The footer text is left as it was, which is empty on the first reply.
    showErrorView("该知识点没有排行数据");
  }
  // With no rows there is nothing to scroll, so the header and message stay fixed in place.
  tableView_->setScrollEnabled(hasList);
  tableView_->reloadData();
}

void QLClassRankViewController::showErrorView(const std::string& text) {
  // Removing the earlier label keeps repeated calls from stacking messages on top of each other.
  if (errorLabel_) errorLabel_->removeFromSuperview();
  const double w = width(*view());
  // The width is the view's width less a scaled 100, for example 375 less 100 gives 275. The
  // height of 100 only starts the measurement below.
  errorLabel_ = std::make_shared<QLLineSpacingLabel>(gfx::Rect{0, 0, w - ql_scaled(100), 100});
  errorLabel_->setTextAlignment(gfx::TextAlignment::Center);
  errorLabel_->setNumberOfLines(0);
  errorLabel_->setFont(gfx::Font::systemFont(14));
  errorLabel_->setTextColor(gfx::Color::rgb(179, 184, 190));
  errorLabel_->setLineSpacing(5);
  errorLabel_->setText(text);
  // The height is recomputed from the text with 5-point line spacing, measured against the label's
  // current 275-by-100 size.
  setHeight(*errorLabel_, QLLineSpacingLabel::heihtWithText(text, errorLabel_->font(), 5, size(*errorLabel_)));
  // Centred on the table after sizing. On a 375 by 667 table this puts the centre at (187.5,
  // 333.5).
  errorLabel_->setCenter(tableView_->center());
  view()->addSubview(errorLabel_);
}

std::size_t QLClassRankViewController::numberOfRows(ui::TableView&, std::size_t) {
  // Zero before any reply, so the table can load before data exists.
  return rankModel_ ? rankModel_->list().size() : 0;
}

std::optional<double> QLClassRankViewController::heightForRow(ui::TableView&, ui::IndexPath) { return kRowHeight; }

std::shared_ptr<ui::TableViewCell> QLClassRankViewController::cellForRow(ui::TableView& tableView,
                                                                         ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<QLClassRankCell>(tableView.dequeueReusableCell(QLClassRankCell::kReuseIdentifier));
  if (!cell) cell = QLClassRankCell::make();
  // at() throws on an index past the list instead of reading beyond it.
  cell->setClassRankDetailModel(rankModel_->list().at(indexPath.row));
  return cell;
}

void QLClassRankViewController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Rows lead nowhere, so a tap only flashes the selection and clears it with animation.
  tableView.deselectRow(indexPath, true);
}
