#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/util/QLBaseViewController.h"
#include "fnd/Json.h"
#include "gfx/Color.h"
#include "ui/TableView.h"

class KnowledgeChartView;
class QLClassReportDetailModel;
class QLClassReportHeaderView;
class QLClassReportModel;
class QLEmptyView;
class SimButton;
namespace fnd {
class Cancellable;
}  // namespace fnd
namespace ui {
class Button;
}  // namespace ui

// The root of the study-situation tab: the class report of one grade as a donut of letter
// grades under a grade button, with the class's totals (or the chosen letter's band and its
// knowledge points) below. The grade last shown is kept in the parent's storage.
//
// A report without letters never replaces a shown one (a tip says so), and with none shown
// it leaves the "暂无学情报告" view. A failure covers the screen with its error view, which
// every later appearance retries for the grade of the last report shown. A reply with the
// letters and counts already shown keeps the chart and its turn but takes the new grade's
// title, totals and points. A sign-out drops the report; a sign-in starts again for the new
// parent.
class QLClassReportViewController : public QLBaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
 public:
  static constexpr double kChartSize = 210;
  static constexpr double kRestoreScrollDelay = 1.0;

  // Made by the tab bar before anyone signs in, so it reads its grade when its view loads.
  QLClassReportViewController();

  void viewDidLoad() override;
  // Retries while the error or empty view shows.
  void viewWillAppear(bool animated) override;

  // Asks for the report of grade `gradeId` (1 to 6; 0 lets the server choose).
  void requestKnowledgeDetailWithGradeId(std::int64_t gradeId);
  void dealWithJsonDic(const fnd::Json& payload);
  // The chart's slice choice: a slice position, or −1 from the centre button; `tapped` when
  // a touch chose it rather than the first-show turn.
  void didChoosePie(std::ptrdiff_t index, bool tapped);
  void clickGradeButton();
  void clickAllKnowledgePoint();
  void showTip();

  std::size_t numberOfRows(ui::TableView&, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::int64_t gradeId() const { return gradeId_; }
  std::ptrdiff_t index() const { return index_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::View>& chartView() const { return chartView_; }
  const std::shared_ptr<KnowledgeChartView>& knowledgeChartView() const { return knowledgeChartView_; }
  const std::shared_ptr<QLEmptyView>& errorView() const { return errorView_; }
  const std::shared_ptr<QLClassReportHeaderView>& headerView() const { return headerView_; }
  const std::shared_ptr<SimButton>& gradeButton() const { return gradeButton_; }
  const std::shared_ptr<ui::Button>& questionButton() const { return questionButton_; }
  const std::shared_ptr<QLClassReportModel>& reportModel() const { return reportModel_; }
  const std::vector<std::string>& letterArr() const { return letterArr_; }
  const std::vector<std::int64_t>& valueArr() const { return valueArr_; }
  const std::vector<gfx::Color>& colorArr() const { return colorArr_; }

  std::string className() const override { return "QLClassReportViewController"; }

 private:
  void setupTableview();
  // The prompt to link a child, or the report's request.
  void loadForSignedInUser();
  void refreshView();
  void restoreTableviewScroll();
  void setupChartView();
  void changeHeader(bool showTotals);
  void updateSummaryTitleData();
  void updateSummaryLabData(std::ptrdiff_t index);
  void showLoadErrView(bool show, const std::string& text);
  void dropReport();
  void parentDidSignOut() override { dropReport(); }
  void parentDidSignIn() override { loadForSignedInUser(); }
  const std::vector<std::shared_ptr<QLClassReportDetailModel>>* chosenPoints() const;

  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::View> chartView_;
  std::shared_ptr<KnowledgeChartView> knowledgeChartView_;
  std::shared_ptr<QLEmptyView> errorView_;
  std::shared_ptr<QLClassReportHeaderView> headerView_;
  std::shared_ptr<SimButton> gradeButton_;
  std::shared_ptr<ui::Button> questionButton_;
  std::map<std::string, std::string> rightRateDic_;
  std::map<std::string, gfx::Color> letterColorDic_;
  std::vector<std::string> letterArr_;
  std::vector<std::int64_t> valueArr_;
  std::vector<gfx::Color> colorArr_;
  std::map<std::string, std::vector<std::shared_ptr<QLClassReportDetailModel>>> letterDataDic_;
  std::shared_ptr<QLClassReportModel> reportModel_;
  std::ptrdiff_t index_ = -1;
  std::int64_t gradeId_ = 0;
  std::shared_ptr<fnd::Cancellable> restoreScroll_;
};
