/*
 * Shows one grade's chapters and their points in a table. viewDidLoad builds the table and then
 * asks for the chapters with gradeName_ as the "grade" query parameter. A successful reply
 * replaces dataArray_ and reloads the table. Every data-source and delegate call reads sections
 * and rows straight from dataArray_. Each chapter draws a white 40-high header with its name
 * between two lines, 50-high rows, and a clear 20-high footer whose top line closes the last row.
 * Tapping a point pushes its class rank.
 */
#include "features/study/QLKnowledgePointViewController.h"

#include <nlohmann/json.hpp>

#include "core/net/QLCommonRequest.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/View+SimCategory.h"
#include "features/study/QLClassRankViewController.h"
#include "features/study/QLKnowledgePointCell.h"
#include "features/study/QLKnowledgePointModel.h"
#include "features/study/QLKnowledgePointSectionModel.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/QLLine.h"
#include "modelmapper/Model.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {

constexpr const char* kGradeAllSectionPath = "/parent/xueqing/get-grade-all-section";
constexpr long long kEventKnowledgePointRow = 35;

std::shared_ptr<QLLine> knowledgePointLine(const gfx::Rect& frame) {
  auto line = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid, gfx::Color::rgb(230, 230, 230));
  line->setFrame(frame);
  return line;
}

}  // namespace

QLKnowledgePointViewController::QLKnowledgePointViewController() {
  setTitle("全部知识点");
  setHidesBottomBarWhenPushed(true);
}

void QLKnowledgePointViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  initTableView();
  requestKnowledgeDetail();
}

void QLKnowledgePointViewController::initTableView() {
  tableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  // No table separators: the cells, headers and footers draw their own lines.
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setBackgroundColor(gfx::Color::rgb(246, 246, 246));
  auto self = sharedAs<QLKnowledgePointViewController>();
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  // This empty 20-high header leaves the gap above the first chapter, so the first section starts
  // at y 20.
  tableView_->setTableHeaderView(std::make_shared<ui::View>(gfx::Rect{0, 0, width(*view()), 20}));
  view()->addSubview(tableView_);
}

void QLKnowledgePointViewController::requestKnowledgeDetail() {
  // The callbacks hold the controller weakly. A reply that arrives after the page is gone is
  // dropped, and the error tip is shown only while the page still exists.
  std::weak_ptr<QLKnowledgePointViewController> weak = sharedAs<QLKnowledgePointViewController>();
  QLCommonRequest::requestPathQueryParam(
      kGradeAllSectionPath, SimRequest::LoadingDic{1, view(), 1}, fnd::Json{{"grade", gradeName_}},
      [weak](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        if (auto self = weak.lock()) self->dealWithJsonDic(payload);
      },
      [weak](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        if (weak.lock()) QLCommonRequest::showCommonErrorInfo(error);
      });
}

void QLKnowledgePointViewController::dealWithJsonDic(const fnd::Json& payload) {
  // The old chapters are replaced wholesale, not appended to; the reload makes the table ask again
  // for the section and row counts.
  dataArray_ = modelmapper::modelsFromJson<QLKnowledgePointSectionModel>(payload);
  tableView_->reloadData();
}

std::size_t QLKnowledgePointViewController::numberOfSections(ui::TableView&) { return dataArray_.size(); }

std::size_t QLKnowledgePointViewController::numberOfRows(ui::TableView&, std::size_t section) {
  // Safe with at() only because section counts come from dataArray_.size() and the table was
  // reloaded after each change to it.
  return dataArray_.at(section)->list().size();
}

std::shared_ptr<ui::TableViewCell> QLKnowledgePointViewController::cellForRow(ui::TableView& tableView,
                                                                              ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<QLKnowledgePointCell>(
      tableView.dequeueReusableCell(QLKnowledgePointCell::kReuseIdentifier));
  // A dequeued cell of another type casts to null and is replaced by a fresh one.
  if (!cell) cell = QLKnowledgePointCell::make();
  const auto& points = dataArray_.at(indexPath.section)->list();
  cell->setKnowledgePointModel(points.at(indexPath.row));
  // Set on every pass because reused cells keep their old flag. For example, in a chapter of 3
  // points, row 2 gives 2 + 1 == 3 and hides its line.
  cell->setIsFooter(indexPath.row + 1 == points.size());
  return cell;
}

std::optional<double> QLKnowledgePointViewController::heightForRow(ui::TableView&, ui::IndexPath) { return kRowHeight; }

std::optional<double> QLKnowledgePointViewController::heightForHeader(ui::TableView&, std::size_t) {
  return kHeaderHeight;
}

std::optional<double> QLKnowledgePointViewController::heightForFooter(ui::TableView&, std::size_t) {
  return kFooterHeight;
}

std::shared_ptr<ui::View> QLKnowledgePointViewController::viewForHeader(ui::TableView& tableView, std::size_t section) {
  const double w = width(tableView);
  // The header spans the table's width, while its lines span the screen's width, like the cell
  // lines.
  const double screenWidth = ui::Screen::main().bounds().width();
  auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, w, kHeaderHeight});
  header->setBackgroundColor(gfx::Color::whiteColor());
  auto label = std::make_shared<ui::Label>(gfx::Rect{10, 0, w - 10, kHeaderHeight});
  label->setFont(gfx::Font::boldSystemFont(15));
  label->setTextColor(gfx::Color::rgb(51, 51, 51));
  label->setText(dataArray_.at(section)->parentSectionName());
  header->addSubview(label);
  header->addSubview(knowledgePointLine({0, 0, screenWidth, 0.5}));
  // Sits in the header's last half point (40 − 0.5), inset 10 like the row lines below it.
  header->addSubview(knowledgePointLine({10, 39.5, screenWidth - 10, 0.5}));
  return header;
}

std::shared_ptr<ui::View> QLKnowledgePointViewController::viewForFooter(ui::TableView& tableView, std::size_t) {
  auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, width(tableView), kFooterHeight});
  footer->setBackgroundColor(gfx::Color::clear());
  // Full-width line at the footer's top, closing the chapter's last row, whose own line is hidden.
  footer->addSubview(knowledgePointLine({0, 0, ui::Screen::main().bounds().width(), 0.5}));
  return footer;
}

void QLKnowledgePointViewController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Deselects first so the row does not stay highlighted when the user comes back to this page.
  tableView.deselectRow(indexPath, true);
  UMengAnalyticsService::eventWithType(kEventKnowledgePointRow);
  const auto& point = dataArray_.at(indexPath.section)->list().at(indexPath.row);
  auto rank = std::make_shared<QLClassRankViewController>();
  rank->setTitle(point->sectionName());
  rank->setCourseSectionID(point->courseSectionID());
  // Outside a navigation controller the rank page is built and then dropped, though the event has
  // already been counted.
  if (auto navigation = navigationController()) navigation->pushViewController(rank, true);
}
