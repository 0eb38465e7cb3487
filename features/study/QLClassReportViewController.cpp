/*
 * Runs the class report screen. It requests one grade's study status and maps the payload into a
 * QLClassReportModel. It then draws a pie with one slice per letter group, with a summary header
 * beneath, and lists the chosen slice's knowledge points as table rows. Data goes from the request
 * through dealWithJsonDic and refreshView to setupChartView. Slice choices come back through
 * didChoosePie, which switches the header between totals and one letter and reloads the rows.
 * index_ is the shared choice: -1 means totals and no rows, and any other value indexes
 * letterArr_, valueArr_ and colorArr_, which stay parallel in the server's order. dropReport
 * resets all of this state.
 */
#include "features/study/QLClassReportViewController.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "core/model/QLUser.h"
#include "core/model/QLUserStorageData.h"
#include "core/net/QLCommonRequest.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "features/account/QLAssociateView.h"
#include "features/charts/KnowledgeChartView.h"
#include "features/charts/PieInfoPopView.h"
#include "features/study/QLClassRankViewController.h"
#include "features/study/QLClassReportCell.h"
#include "features/study/QLClassReportDetailModel.h"
#include "features/study/QLClassReportHeaderView.h"
#include "features/study/QLClassReportLetterModel.h"
#include "features/study/QLClassReportModel.h"
#include "features/study/QLKnowledgePointViewController.h"
#include "features/study/QLSelectGradeView.h"
#include "fnd/RunLoop.h"
#include "gfx/Font.h"
#include "kit/QLEmptyView.h"
#include "kit/SimButton.h"
#include "kit/SimLoading.h"
#include "kit/SimPopKit.h"
#include "modelmapper/Model.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

constexpr const char* kStudyStatusPath = "/parent/xueqing/get-study-status";
// The letter for points not learnt yet. It has no entry in kClassReportLetters, so it gets no
// colour, band or event.
constexpr const char* kNoLetterLetter = "N";
// The share not learnt yet: visible on the white page, and quieter than any rate's colour.
const gfx::Color kNotLearntColor = gfx::Color::rgb(230, 230, 230);
// The numbers the report sends through the event table.
constexpr long long kEventGradePicked = 25;
constexpr long long kEventGradeButton = 26;
constexpr long long kEventSliceTapped = 33;

struct ClassReportLetter {
  const char* letter;
  gfx::Color color;
  const char* band;
  long long event;
};
// For each letter: its slice colour, the right-rate band the header shows, and the event logged
// when its slice is chosen.
const std::array<ClassReportLetter, 6> kClassReportLetters = {{
    {"S", gfx::Color::rgb(238, 93, 48), "100%", 27},
    {"A", gfx::Color::rgb(245, 108, 64), "90%~99%", 28},
    {"B", gfx::Color::rgb(255, 124, 27), "80%~89%", 29},
    {"C", gfx::Color::rgb(251, 140, 0), "70%~79%", 30},
    {"D", gfx::Color::rgb(255, 198, 0), "60%~69%", 31},
    {"E", gfx::Color::rgb(255, 220, 59), "60%以下", 32},
}};

// A pop-up over the whole window: outside taps close it, taps on it do not.
std::shared_ptr<SimPopKit> classReportPopKit() {
  auto kit = SimPopKit::init();
  kit->setBInnerTapDismiss(false);
  kit->setBTapDismiss(true);
  kit->setBackgroudAlpha(0.75);
  return kit;
}

}  // namespace

// Copies the table into two maps keyed by letter, so the colour and band lookups need no scan.
QLClassReportViewController::QLClassReportViewController() {
  setTitle("学情分析");
  for (const ClassReportLetter& letter : kClassReportLetters) {
    letterColorDic_.emplace(letter.letter, letter.color);
    rightRateDic_.emplace(letter.letter, letter.band);
  }
}

void QLClassReportViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  view()->setBackgroundColor(gfx::Color::whiteColor());
  // The table view comes first, because the load path, the error view and dropReport all use
  // tableView_ without checking it.
  setupTableview();
  // Another parent's class must never show, nor its grade reach the next parent's storage.
  followSignIns();
  loadForSignedInUser();
}

void QLClassReportViewController::viewWillAppear(bool animated) {
  QLBaseViewController::viewWillAppear(animated);
  // Retries only while an error view is up, using the last known grade; 0 sends an empty grade
  // name.
  if (errorView_) requestKnowledgeDetailWithGradeId(gradeId_);
}

void QLClassReportViewController::setupTableview() {
  tableView_ = std::make_shared<ui::TableView>(gfx::Rect{0, 0, width(*view()), height(*view())}, ui::TableViewStyle::Plain);
  tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setBackgroundColor(gfx::Color::clear());
  auto self = sharedAs<QLClassReportViewController>();
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
}

void QLClassReportViewController::loadForSignedInUser() {
  auto& users = QLUserService::sharedUserService();
  auto storage = users.userStorege();
  // The grade the user last saw; with no storage this is 0, which is sent as an empty grade name.
  gradeId_ = storage ? storage->reportGradeId() : 0;
  auto user = users.user();
  // Without an associated child, the prompt is shown and the request waits for its callback. The
  // weak pointer lets the controller go away while the prompt is up.
  if (user && user->hasAssociate()) {
    requestKnowledgeDetailWithGradeId(gradeId_);
    return;
  }
  std::weak_ptr<QLClassReportViewController> weak = sharedAs<QLClassReportViewController>();
  QLAssociateView::showInView(view(), [weak] {
    if (auto self = weak.lock()) self->requestKnowledgeDetailWithGradeId(self->gradeId_);
  });
}

void QLClassReportViewController::dropReport() {
  // The next parent may have a child: a prompt left from this one would cover his report.
  QLAssociateView::removeFromView(view());
  // Passing false only removes the error view.
  showLoadErrView(false, "");
  if (chartView_) chartView_->removeFromSuperview();
  chartView_.reset();
  knowledgeChartView_.reset();
  headerView_.reset();
  gradeButton_.reset();
  questionButton_.reset();
  reportModel_.reset();
  letterArr_.clear();
  valueArr_.clear();
  colorArr_.clear();
  letterDataDic_.clear();
  // These are reset before the reload, so numberOfRows finds no choice and the table empties.
  // gradeId_ 0 lets the next user's storage decide the grade.
  index_ = -1;
  gradeId_ = 0;
  tableView_->setTableHeaderView(nullptr);
  tableView_->reloadData();
}

void QLClassReportViewController::requestKnowledgeDetailWithGradeId(std::int64_t gradeId) {
  // Scrolling stays off until a result arrives. It is turned back on by the failure callback, by
  // dealWithJsonDic's empty branch, or by the delayed restore after refreshView.
  tableView_->setScrollEnabled(false);
  std::weak_ptr<QLClassReportViewController> weak = sharedAs<QLClassReportViewController>();
  QLCommonRequest::requestPathQueryParam(
      kStudyStatusPath, SimRequest::LoadingDic{1, view(), 1},
      fnd::Json{{"grade", QLClassReportModel::gradeNameFromGradeId(gradeId)}},
      [weak](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        auto self = weak.lock();
        if (!self) return;
        self->showLoadErrView(false, "");
        self->dealWithJsonDic(payload);
      },
      [weak](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        auto self = weak.lock();
        if (!self) return;
        self->tableView_->setScrollEnabled(true);
        // A cancelled request re-enables scrolling but shows no message and no error view.
        if (QLCommonRequest::isCancellation(error)) return;
        QLCommonRequest::showCommonErrorInfo(error);
        self->showLoadErrView(true, QLCommonRequest::msgOfError(error));
      });
}

void QLClassReportViewController::dealWithJsonDic(const fnd::Json& payload) {
  auto report = modelmapper::modelFromJson<QLClassReportModel>(payload);
  // No report or no letters: if letters are already shown they stay and only a notice appears; if
  // none are shown, the error view takes the screen.
  if (!report || report->levelList().empty()) {
    if (!letterArr_.empty()) {
      SimLoading::showLoadingType(2, "该年级没有学情报告");
    } else {
      showLoadErrView(true, "暂无学情报告");
    }
    tableView_->setScrollEnabled(true);
    return;
  }
  reportModel_ = report;
  // The grade comes from the reply's name, not from the requested id, and an unknown name gives 0.
  // When there is storage, the grade is stored there so the next load asks for the same grade.
  gradeId_ = QLClassReportModel::gradeIdFromGradeName(report->grade());
  auto& users = QLUserService::sharedUserService();
  if (auto storage = users.userStorege()) {
    storage->setReportGradeId(gradeId_);
    // Unsaved, the grade still holds for this run; the store logged the failure.
    (void)users.saveCurrentUserStorageData();
  }

  std::vector<std::string> letters;
  std::vector<std::int64_t> values;
  std::vector<gfx::Color> colors;
  letterDataDic_.clear();
  // Builds three parallel arrays in the server's order, one entry per letter group. letterDataDic_
  // keeps each letter's points, and for a repeated letter the last group wins.
  for (const auto& group : report->levelList()) {
    const std::string letter = group->letter();
    letters.push_back(letter);
    letterDataDic_[letter] = group->data();
    values.push_back(static_cast<std::int64_t>(group->data().size()));
    // A letter without a colour ("N") is drawn grey, so the others keep theirs.
    auto color = letterColorDic_.find(letter);
    colors.push_back(color == letterColorDic_.end() ? kNotLearntColor : color->second);
  }
  // With the same letters and the same counts, the drawn chart and the chosen slice stay and only
  // the texts change. For example, grades 2 and 3 might both send S with 1 point and B with 2.
  // Otherwise the chart is dropped so refreshView builds a fresh one. Colours need no check, since
  // they follow the letters.
  if (chartView_ && values == valueArr_ && letters == letterArr_) {
    // The same chart: it keeps its turn, but the words are the new grade's.
    gradeButton_->setTitle(QLClassReportModel::gradeChineseNameFromGradeId(gradeId_));
    if (index_ == -1) {
      updateSummaryTitleData();
    } else {
      updateSummaryLabData(index_);
    }
  } else {
    valueArr_ = std::move(values);
    letterArr_ = std::move(letters);
    colorArr_ = std::move(colors);
    if (chartView_) chartView_->removeFromSuperview();
    chartView_.reset();
  }
  refreshView();
}

void QLClassReportViewController::refreshView() {
  // A chart is built only when dealWithJsonDic dropped the old one or none existed yet.
  if (!chartView_) {
    setupChartView();
    knowledgeChartView_->reloadKnowledgeChartView();
  }
  tableView_->reloadData();
  std::weak_ptr<QLClassReportViewController> weak = sharedAs<QLClassReportViewController>();
  // Scrolling comes back after kRestoreScrollDelay seconds, and restoreScroll_ holds the latest
  // pending call.
  restoreScroll_ = fnd::mainQueue().after(fnd::Seconds(kRestoreScrollDelay), [weak] {
    if (auto self = weak.lock()) self->restoreTableviewScroll();
  });
}

void QLClassReportViewController::restoreTableviewScroll() { tableView_->setScrollEnabled(true); }

// Lays out the chart's container from the top down. The grade button sits at y 10 and is 40 high,
// and the pie is 5 below it at y 55. The question button is 9 above the pie's top and 5 from the
// right. The header's place and the container's height are set later by changeHeader.
void QLClassReportViewController::setupChartView() {
  const double w = width(*view());
  chartView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, w, 0});
  std::weak_ptr<QLClassReportViewController> weak = sharedAs<QLClassReportViewController>();

  gradeButton_ = std::make_shared<SimButton>(gfx::Rect{0, 10, w, 40});
  gradeButton_->titleLabel()->setFont(gfx::Font::systemFont(15));
  gradeButton_->setTitle(QLClassReportModel::gradeChineseNameFromGradeId(gradeId_));
  gradeButton_->setTitleColor(gfx::Color::rgb(51, 51, 51));
  gradeButton_->setImage(SimImageCache::imageNamed("arrow_down", true));
  gradeButton_->setIconPostion(SimButtonIconRight);
  gradeButton_->setOffset(5);
  gradeButton_->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
  gradeButton_->addTarget(weak, [weak](ui::Control&, const ui::Event*) {
    if (auto self = weak.lock()) self->clickGradeButton();
  }, ui::ControlEventTouchUpInside);
  chartView_->addSubview(gradeButton_);

  // "暂无知识点" only where no share of a rate is drawn: points not learnt yet ("N") beside
  // learnt ones still leave a count of the learnt.
  const bool noLetters =
      std::all_of(letterArr_.begin(), letterArr_.end(), [](const std::string& l) { return l == kNoLetterLetter; });
  std::vector<double> values(valueArr_.begin(), valueArr_.end());
  // noLetters is true only when every letter is N. For example, [N] gives true, while [N, B] gives
  // false and the chart counts the learnt points. The list is never empty here, because empty
  // replies stop in dealWithJsonDic. The counts are passed as doubles.
  knowledgeChartView_ = KnowledgeChartView::initWithFrame({0, 0, kChartSize, kChartSize},
                                                          noLetters ? "暂无知识点" : "已学知识点", values, colorArr_,
                                                          letterArr_, reportModel_->totalSectionCount());
  // One slice has nothing to pop out from.
  if (letterArr_.size() == 1) knowledgeChartView_->stopOpenlayer();
  // The pie reports an index and whether it came from a tap; -1 is treated as no slice.
  knowledgeChartView_->setPieBlock([weak](std::ptrdiff_t index, bool tapped) {
    if (auto self = weak.lock()) self->didChoosePie(index, tapped);
  });
  setCenterX(*knowledgeChartView_, w / 2);
  setTop(*knowledgeChartView_, bottom(*gradeButton_) + 5);
  chartView_->addSubview(knowledgeChartView_);

  questionButton_ = ui::Button::make(ui::ButtonType::Custom, {0, 0, 40, 40});
  questionButton_->setImage(SimImageCache::imageNamed("question_mark", true));
  questionButton_->addTarget(weak, [weak](ui::Control&, const ui::Event*) {
    if (auto self = weak.lock()) self->showTip();
  }, ui::ControlEventTouchUpInside);
  setTop(*questionButton_, top(*knowledgeChartView_) - 9);
  setRight(*questionButton_, right(*chartView_) - 5);
  // The question button is placed above the pie in the subview order, so it stays on top wherever
  // the two overlap.
  chartView_->insertSubviewAbove(questionButton_, knowledgeChartView_.get());

  headerView_ = QLClassReportHeaderView::initWithFrame({0, 0, width(*chartView_), 0});
  headerView_->setClickKnowledgePointBlock([weak] {
    if (auto self = weak.lock()) self->clickAllKnowledgePoint();
  });
  // Nothing learnt: no slice has a rate to show.
  headerView_->hintLabel()->setHidden(noLetters);
  chartView_->addSubview(headerView_);

  index_ = -1;
  // Sizes the container and installs it as the table header for the first time.
  updateSummaryTitleData();
}

void QLClassReportViewController::didChoosePie(std::ptrdiff_t index, bool tapped) {
  // A repeat of the current choice does nothing, so its events are not logged twice.
  if (index == index_) return;
  index_ = index;
  // The letter's event is logged for any valid index, tapped or not. N matches no entry and logs
  // nothing.
  if (index != -1 && static_cast<std::size_t>(index) < letterArr_.size()) {
    for (const ClassReportLetter& letter : kClassReportLetters) {
      if (letterArr_[index] == letter.letter) UMengAnalyticsService::eventWithType(letter.event);
    }
  }
  // An untapped choice ends back at -1, because updateSummaryTitleData resets index_.
  if (index == -1 || !tapped) {
    updateSummaryTitleData();
    return;
  }
  UMengAnalyticsService::eventWithType(kEventSliceTapped);
  // For letters [S, A] and a tap on 1, events 28 then 33 are logged, and the header shows band
  // 90%~99% with valueArr_[1] points.
  updateSummaryLabData(index);
}

void QLClassReportViewController::updateSummaryTitleData() {
  // Totals mean no slice, and -1 also empties the rows on the reload.
  index_ = -1;
  changeHeader(true);
  headerView_->updateSummaryTitleWithRightRate(reportModel_->totalRightRate(), reportModel_->totalQuestionCount());
  tableView_->reloadData();
}

void QLClassReportViewController::updateSummaryLabData(std::ptrdiff_t index) {
  changeHeader(false);
  const std::string& letter = letterArr_.at(index);
  // A letter without a band, such as N, passes empty text, which leaves only the count line.
  auto band = rightRateDic_.find(letter);
  headerView_->updateSummaryLabDataWithRightRate(band == rightRateDic_.end() ? "" : band->second, valueArr_.at(index));
  tableView_->reloadData();
}

void QLClassReportViewController::changeHeader(bool showTotals) {
  headerView_->changeHeader(showTotals);
  // The header sits 20 below the pie, and the container is as tall as the header's bottom. The
  // header view is set again after the resize so the table lays out with the new height.
  setTop(*headerView_, bottom(*knowledgeChartView_) + 20);
  setHeight(*chartView_, bottom(*headerView_));
  tableView_->setTableHeaderView(chartView_);
}

const std::vector<std::shared_ptr<QLClassReportDetailModel>>* QLClassReportViewController::chosenPoints() const {
  // Returns null when nothing is chosen, when the index is past the letters, or when the letter
  // has no points entry.
  if (index_ < 0 || static_cast<std::size_t>(index_) >= letterArr_.size()) return nullptr;
  auto points = letterDataDic_.find(letterArr_[index_]);
  return points == letterDataDic_.end() ? nullptr : &points->second;
}

std::size_t QLClassReportViewController::numberOfRows(ui::TableView&, std::size_t) {
  const auto* points = chosenPoints();
  return points ? points->size() : 0;
}

std::shared_ptr<ui::TableViewCell> QLClassReportViewController::cellForRow(ui::TableView& tableView,
                                                                           ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<QLClassReportCell>(tableView.dequeueReusableCell(QLClassReportCell::kReuseIdentifier));
  if (!cell) cell = QLClassReportCell::make();
  // Only row 0 is flagged with setIsHeader.
  cell->setClassReportDetailModel(chosenPoints()->at(indexPath.row));
  cell->setIsHeader(indexPath.row == 0);
  return cell;
}

void QLClassReportViewController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRow(indexPath, true);
  const auto* points = chosenPoints();
  // Returns quietly when nothing is chosen or the row is past the end of the list.
  if (!points || indexPath.row >= points->size()) return;
  const auto& point = points->at(indexPath.row);
  auto rank = std::make_shared<QLClassRankViewController>();
  // The rank screen is titled with the point's name and asks by its courseSectionID.
  rank->setTitle(point->sectionName());
  rank->setCourseSectionID(point->courseSectionID());
  if (auto navigation = navigationController()) navigation->pushViewController(rank, true);
}

void QLClassReportViewController::clickAllKnowledgePoint() {
  auto points = std::make_shared<QLKnowledgePointViewController>();
  // gradeId_ 0 gives an empty grade name.
  points->setGradeName(QLClassReportModel::gradeNameFromGradeId(gradeId_));
  if (auto navigation = navigationController()) navigation->pushViewController(points, true);
}

void QLClassReportViewController::clickGradeButton() {
  UMengAnalyticsService::eventWithType(kEventGradeButton);
  auto kit = classReportPopKit();
  auto picker = QLSelectGradeView::init();
  // Picker rows are 0-based while grades run from 1 to 6, so grade 3 opens at row 2 and grade 0 at
  // row 0. A picked row r asks for grade r + 1.
  picker->setGradeIndex(gradeId_ < 1 ? 0 : gradeId_ - 1);
  // Weak pointers to the pop-up and the controller, so the picker's block keeps neither of them
  // alive.
  std::weak_ptr<SimPopKit> weakKit = kit;
  std::weak_ptr<QLClassReportViewController> weak = sharedAs<QLClassReportViewController>();
  picker->setSelectGradeBlock([weakKit, weak](std::int64_t row) {
    if (auto kit = weakKit.lock()) kit->dismiss(true);
    UMengAnalyticsService::eventWithType(kEventGradePicked);
    if (auto self = weak.lock()) self->requestKnowledgeDetailWithGradeId(row + 1);
  });
  // The picker is centred horizontally and placed 100 points from the top.
  kit->setContentOrigin({(width(*view()) - width(*picker)) / 2, 100});
  kit->popView(picker, SimPopKit::kScale);
}

void QLClassReportViewController::showTip() {
  UMengAnalyticsService::eventWithType(kEventGradePicked);
  auto kit = classReportPopKit();
  auto legend = PieInfoPopView::init();
  std::weak_ptr<SimPopKit> weakKit = kit;
  // The legend's close block dismisses its own pop-up, which it holds weakly.
  legend->setInfoCloseBlock([weakKit] {
    if (auto kit = weakKit.lock()) kit->dismiss(true);
  });
  kit->popView(legend, SimPopKit::kScale);
}

void QLClassReportViewController::showLoadErrView(bool show, const std::string& text) {
  // Any earlier error view is removed first, so at most one is ever on screen.
  if (errorView_) errorView_->removeFromSuperview();
  errorView_.reset();
  if (!show) return;
  errorView_ = std::make_shared<QLEmptyView>(gfx::Rect{0, 64, width(*view()), height(*view())});
  errorView_->setIconImage(SimImageCache::imageNamed("no_activity", true));
  errorView_->setTip(text);
  errorView_->setBackgroundColor(gfx::Color::rgb(253, 253, 253));
  // Inserted above the table so it covers the report.
  view()->insertSubviewAbove(errorView_, tableView_.get());
}
