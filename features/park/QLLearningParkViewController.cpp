/*
 * Runs the learning park tab. On load it builds a carousel, a table with a footer and
 * pull-to-refresh, follows sign-ins and requests the index path. A success removes any error view
 * and fills both lists from the parsed model. A failure other than a cancellation puts an error
 * view above the table, and viewWillAppear treats that view as the signal to ask again. Row and
 * banner taps log their analytics event and push a detail page for the item's url.
 */
#include "features/park/QLLearningParkViewController.h"

#include <mutex>

#include "core/net/QLCommonRequest.h"
#include "core/portal/QLRootTabBarController.h"
#include "core/portal/QLTabRootLink.h"
#include "core/services/QLUserService.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/SimImageCache.h"
#include "features/park/QLLearningParkModel.h"
#include "features/park/QLLearningParkTableViewCell.h"
#include "core/util/Screen+QLScale.h"
#include "features/web/QLProductDeatilVC.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/QLEmptyView.h"
#include "kit/QLLine.h"
#include "kit/QLNavigationController.h"
#include "kit/QLPullToRefresh.h"
#include "pulltorefresh/BackgroundView.h"
#include "pulltorefresh/PullToRefreshView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

constexpr const char* kLearningParkPath = "/parent/learning-center/index";
constexpr const char* kCellIdentifier = "LearningPark";
constexpr double kRefreshTriggerHeight = 20;
constexpr double kErrorViewTop = 64;
constexpr double kFooterLineGap = 6;

}  // namespace

void QLLearningParkViewController::load() {
  // call_once registers the link only once, however often load is called.
  static std::once_flag once;
  std::call_once(once, [] {
    ql_registerTabRootLink(
        "/learningpark",
        [](QLRootTabBarController& root) -> std::shared_ptr<ui::NavigationController> {
          // A hidden tab cannot be shown: the link is not taken, rather than landing the
          // parent on whatever tab holds its index.
          if (!root.isShowLearningPark()) return nullptr;
          return root.learningParkNavigationController();
        },
        3);
  });
}

QLLearningParkViewController::QLLearningParkViewController() { setTitle("学习乐园"); }

void QLLearningParkViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  view()->setBackgroundColor(gfx::Color::whiteColor());
  // The carousel and the table come before the refresh control, which attaches to the table; the
  // request goes last, once everything it fills exists.
  setupAdCycleScrollView();
  setupLearnigParkTableView();
  setupRefresh();
  // What the service offers a parent (what she bought, say) is hers alone: the next parent
  // starts from an empty tab and his own reply.
  followSignIns();
  requestLearningParkData();
}

void QLLearningParkViewController::viewWillAppear(bool animated) {
  QLBaseViewController::viewWillAppear(animated);
  // Only a shown error view brings a new request when the tab appears; a good load is not
  // repeated.
  if (errorView_) requestLearningParkData();
}

void QLLearningParkViewController::setupAdCycleScrollView() {
  const double width = view()->bounds().size.width;
  // The carousel starts hidden, 100 scaled points high; updateAdCycleScrollViewStatus shows it and
  // makes it the table's header once banners arrive.
  adCycleScrollView_ = std::make_shared<bannercarousel::BannerCarousel>(gfx::Rect(0, 0, width, ql_scaled(100)));
  adCycleScrollView_->setAutoScrollTimeInterval(fnd::Seconds(3));
  adCycleScrollView_->setDelegate(sharedAs<QLLearningParkViewController>());
  adCycleScrollView_->setHidden(true);
  view()->addSubview(adCycleScrollView_);
}

void QLLearningParkViewController::setupLearnigParkTableView() {
  learningParkTableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
  learningParkTableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  learningParkTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  learningParkTableView_->setBackgroundColor(gfx::Color::whiteColor());
  learningParkTableView_->setDataSource(sharedAs<QLLearningParkViewController>());
  learningParkTableView_->setDelegate(sharedAs<QLLearningParkViewController>());
  learningParkTableView_->setTableFooterView(setupTableFooterView());
  // First of the view's subviews, under the still hidden carousel: the first subview is the
  // one whose insets follow the bars.
  view()->insertSubview(learningParkTableView_, 0);
}

std::shared_ptr<ui::View> QLLearningParkViewController::setupTableFooterView() {
  const double width = view()->bounds().size.width;
  auto footer = std::make_shared<ui::View>(gfx::Rect(0, 0, width, ql_scaled(100)));
  auto label = std::make_shared<ui::Label>();
  label->setText("更多服务敬请期待");
  label->setFont(gfx::Font::systemFont(13));
  label->setTextColor(gfx::Color::rgb(199, 200, 202));
  label->setTextAlignment(gfx::TextAlignment::Center);
  label->sizeToFit();
  gfx::Rect text = label->frame();
  // The label is centred across the footer, with its top at ql_scaled(18).
  text.origin = {(width - text.size.width) / 2, ql_scaled(18)};
  label->setFrame(text);
  footer->addSubview(label);
  const double lineWidth = ql_scaled(27);
  const double lineY = text.midY();
  // Two lines, one on each side of the text at its vertical middle: the left one ends
  // kFooterLineGap before the text, and the right one starts kFooterLineGap after it.
  for (double x : {text.minX() - kFooterLineGap - lineWidth, text.maxX() + kFooterLineGap}) {
    auto line = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid, gfx::Color::rgb(218, 218, 218));
    line->setFrame(gfx::Rect(x, lineY, lineWidth, 1));
    footer->addSubview(line);
  }
  return footer;
}

void QLLearningParkViewController::setupRefresh() {
  // A weak capture, so the header's handler does not keep the controller alive; a pull goes
  // through headerRefresh.
  std::weak_ptr<QLLearningParkViewController> weak = sharedAs<QLLearningParkViewController>();
  auto header = pulltorefresh::PullToRefreshView::add(*learningParkTableView_, kRefreshTriggerHeight, [weak] {
    if (auto self = weak.lock()) self->headerRefresh();
  });
  auto indicator = pullToRefreshViewFromCurrentStyle();
  header->setDelegate(indicator);
  header->backgroundView()->addSubview(indicator);
}

void QLLearningParkViewController::headerRefresh() { requestLearningParkData(); }

void QLLearningParkViewController::requestLearningParkData() {
  // Both callbacks hold the controller strongly until the request ends.
  auto self = sharedAs<QLLearningParkViewController>();
  auto endRefreshing = [self] {
    // The header is looked up on each call, and nothing happens if the table has none.
    if (auto header = pulltorefresh::PullToRefreshView::of(*self->learningParkTableView_)) header->endRefreshing();
  };
  QLCommonRequest::requestPathQueryParam(
      kLearningParkPath, std::nullopt, fnd::Json::object(),
      [self, endRefreshing](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        // Any error view is removed before the data is read.
        self->showLoadErrView(false, "");
        endRefreshing();
        self->dealWithjsonData(payload);
      },
      [self, endRefreshing](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        endRefreshing();
        // A cancellation stops the spinner but shows no error view, so viewWillAppear does not ask
        // again because of it.
        if (QLCommonRequest::isCancellation(error)) return;
        self->showLoadErrView(true, QLCommonRequest::msgOfError(error));
      });
}

void QLLearningParkViewController::showLoadErrView(bool show, const std::string& errorString) {
  // The current error view is removed first, so at most one exists; show false only removes it.
  if (errorView_) errorView_->removeFromSuperview();
  errorView_.reset();
  if (!show) return;
  const gfx::Size size = view()->bounds().size;
  errorView_ = std::make_shared<QLEmptyView>(gfx::Rect(0, kErrorViewTop, size.width, size.height));
  errorView_->setIconImage(SimImageCache::imageNamed("no_activity", true));
  errorView_->setTip(errorString);
  errorView_->setBackgroundColor(gfx::Color::rgb(253, 253, 253));
  view()->insertSubviewAbove(errorView_, learningParkTableView_.get());
}

void QLLearningParkViewController::dealWithjsonData(const fnd::Json& payload) {
  // Both lists are cleared first, so a reply that does not parse leaves an empty table and no
  // carousel rather than the old items.
  menuList_.clear();
  adList_.clear();
  if (auto model = QLBaseModel::modelWithJson<QLLearningParkModel>(payload)) {
    menuList_ = model->productList();
    adList_ = model->banner();
  }
  updateAdCycleScrollViewStatus(adList_);
  learningParkTableView_->reloadData();
}

// Empties both lists, drops the carousel and any error view, and reloads, leaving the tab as it is
// before any reply.
void QLLearningParkViewController::dropLists() {
  menuList_.clear();
  adList_.clear();
  updateAdCycleScrollViewStatus(adList_);
  showLoadErrView(false, "");
  learningParkTableView_->reloadData();
}

void QLLearningParkViewController::updateAdCycleScrollViewStatus(
    const std::vector<std::shared_ptr<QLLearningParkAdModel>>& banners) {
  if (banners.empty()) {
    // The carousel is removed and the header cleared only if a carousel exists. A later non-empty
    // list rebuilds it through setupAdCycleScrollView.
    if (adCycleScrollView_) {
      adCycleScrollView_->removeFromSuperview();
      adCycleScrollView_.reset();
      learningParkTableView_->setTableHeaderView(nullptr);
    }
    return;
  }
  std::vector<std::string> urls;
  // Only pictures go to the carousel, and a tap maps back by index into adList_, so the urls must
  // keep adList_'s order.
  for (const auto& banner : banners) urls.push_back(banner->pic());
  if (!adCycleScrollView_) setupAdCycleScrollView();
  adCycleScrollView_->setHidden(false);
  adCycleScrollView_->setImageURLStringsGroup(urls);
  learningParkTableView_->setTableHeaderView(adCycleScrollView_);
}

std::size_t QLLearningParkViewController::numberOfRows(ui::TableView&, std::size_t) { return menuList_.size(); }

std::optional<double> QLLearningParkViewController::heightForRow(ui::TableView&, ui::IndexPath) {
  // The same scaled height for every row.
  return ql_scaled(165);
}

std::shared_ptr<ui::TableViewCell> QLLearningParkViewController::cellForRow(ui::TableView& tableView,
                                                                            ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<QLLearningParkTableViewCell>(tableView.dequeueReusableCell(kCellIdentifier));
  // When no reusable cell of this type is available, a new one is made.
  if (!cell) cell = std::make_shared<QLLearningParkTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  // A row past the list's end leaves the cell with whatever it showed before.
  if (indexPath.row < menuList_.size()) cell->setMenuModel(menuList_[indexPath.row]);
  return cell;
}

void QLLearningParkViewController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRow(indexPath, true);
  // After deselecting, a row past the list's end does nothing.
  if (indexPath.row >= menuList_.size()) return;
  const auto& product = menuList_[indexPath.row];
  // Only these two types log an event; every type opens the detail page.
  if (product->type() == "morvelPlan") {
    UMengAnalyticsService::eventWithType(kQLEventStudyPlanEntry);
  } else if (product->type() == "memberService") {
    UMengAnalyticsService::eventWithType(kQLEventStudyVipEntry);
  }
  showDetailViewControllerWithUrlString(product->url(), product->title());
}

void QLLearningParkViewController::cycleScrollViewDidSelectItemAtIndex(bannercarousel::BannerCarousel&,
                                                                       std::size_t index) {
  // An index past the banner list is ignored.
  if (index >= adList_.size()) return;
  UMengAnalyticsService::eventWithType(kQLEventStudyBanner);
  showDetailViewControllerWithUrlString(adList_[index]->url(), adList_[index]->title());
}

void QLLearningParkViewController::showDetailViewControllerWithUrlString(const std::string& url,
                                                                         const std::string& title) {
  auto page = std::make_shared<QLProductDeatilVC>(url);
  page->setDeatilTitle(title);
  // Without a navigation controller, nothing is pushed.
  if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}
