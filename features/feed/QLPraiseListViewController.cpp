/*
 * Shows the users who praised one fragment as a paged table, with this controller as both its data
 * source and delegate. The table and the service are built lazily on first access, and viewDidLoad
 * adds the table and starts a refresh. Refresh and load-more each set the service's request and
 * load types, then send through fetchPraiseListWithMinPraiseID: a refresh uses cursor "0" and
 * load-more uses the service's next cursor. The reply ends the table's refresh or load-more, then
 * either waits to be asked again after a sign-in cutoff, shows an error, or reloads the table with
 * the service's hasMore. Rows are read from the service's praiseLists.
 */
#include "features/feed/QLPraiseListViewController.h"

#include "core/net/QLCommonRequest.h"
#include "features/feed/QLFeedPraiseListService.h"
#include "features/feed/QLPraiseListCell.h"

namespace {
constexpr double kPraiseListTriggerHeight = 30;
}  // namespace

QLPraiseListViewController::QLPraiseListViewController() { setTitle("点赞用户"); }

void QLPraiseListViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  view()->addSubview(praiseListTableView());
  refreshPraiseList();
}

void QLPraiseListViewController::viewWillLayoutSubviews() {
  QLBaseViewController::viewWillLayoutSubviews();
  praiseListTableView()->setFrame(view()->bounds());
}

const std::shared_ptr<ui::TableView>& QLPraiseListViewController::praiseListTableView() {
  // The first call builds and wires the table; later calls return the same one.
  if (praiseListTableView_) return praiseListTableView_;
  auto self = sharedAs<QLPraiseListViewController>();
  praiseListTableView_ = pagedTable(view()->bounds(), std::static_pointer_cast<ui::TableViewDelegate>(self),
                                    std::static_pointer_cast<ui::TableViewDataSource>(self));
  praiseListTableView_->registerCell(QLPraiseListCell::kReuseIdentifier, [](const std::string& identifier) {
    return SimCommonCell::initWithStyle<QLPraiseListCell>(ui::TableViewCellStyle::Default, identifier);
  });
  // The closures are held by the table, which the controller owns, so a strong capture would keep
  // the controller alive through its own table.
  std::weak_ptr<QLPraiseListViewController> weak = self;
  addRefreshAndLoadMore(
      *praiseListTableView_, kPraiseListTriggerHeight,
      [weak] {
        if (auto s = weak.lock()) s->refreshPraiseList();
      },
      [weak] {
        if (auto s = weak.lock()) s->loadMorePraiseList();
      });
  return praiseListTableView_;
}

const std::shared_ptr<QLFeedPraiseListService>& QLPraiseListViewController::praiseListService() {
  if (!praiseListService_) {
    praiseListService_ = std::make_shared<QLFeedPraiseListService>();
    praiseListService_->loadParameters().setInView(view());
  }
  return praiseListService_;
}

void QLPraiseListViewController::refreshPraiseList() {
  auto& service = praiseListService();
  // The first load, with no rows yet, uses request type 1; a refresh over rows already shown uses
  // 0.
  service->loadParameters().setRequestType(service->praiseLists().empty() ? 1 : 0);
  service->loadParameters().setLoadType(0);
  // Cursor "0" asks for the first page.
  fetchPraiseListWithMinPraiseID("0");
}

void QLPraiseListViewController::loadMorePraiseList() {
  auto& service = praiseListService();
  service->loadParameters().setRequestType(0);
  service->loadParameters().setLoadType(1);
  fetchPraiseListWithMinPraiseID(service->nextCursor());
}

void QLPraiseListViewController::fetchPraiseListWithMinPraiseID(const std::string& minPraiseID) {
  std::weak_ptr<QLPraiseListViewController> weak = sharedAs<QLPraiseListViewController>();
  auto& service = praiseListService();
  // Copied at send time, because a later refresh or load-more rewrites the shared load parameters
  // before this reply arrives. Without the copy, a refresh sent while a next page is pending would
  // end the wrong spinner.
  const long long loadType = service->loadParameters().loadType();
  service->fetchFeedListWithFragmentID(fragmentID_, minPraiseID, [weak, loadType](const fnd::OptionalError& error) {
    auto self = weak.lock();
    if (!self) return;
    auto& table = self->praiseListTableView();
    // Ended before any branch, so the error and retry paths don't leave the spinner running.
    endRefreshOrLoadMore(*table, loadType);
    // Picks the method that sent this request, so a retry repeats a refresh as a refresh and a
    // next page as a next page.
    const auto ask = loadType == 0 ? &QLPraiseListViewController::refreshPraiseList : &QLPraiseListViewController::loadMorePraiseList;
    // When askAgainIfCutOff returns true, it has taken the error and will run the closure later,
    // so no error tip is shown.
    if (error && self->askAgainIfCutOff(*error, loadType == 0 ? QLPageLoad::Refresh : QLPageLoad::NextPage, [weak, ask] {
          if (auto again = weak.lock()) (again.get()->*ask)();
        })) {
      return;
    }
    if (error) {
      QLCommonRequest::showCommonErrorInfo(*error);
      return;
    }
    // The service's hasMore is handed to the reload; in the tests, a false value turns loading
    // more off.
    reloadPagedTable(*table, self->praiseListService_->hasMore());
  });
}

std::size_t QLPraiseListViewController::numberOfRows(ui::TableView&, std::size_t) {
  // Gives zero rows before the service exists, so early data-source calls don't create it.
  return praiseListService_ ? praiseListService_->praiseLists().size() : 0;
}

std::optional<double> QLPraiseListViewController::heightForRow(ui::TableView&, ui::IndexPath) {
  return QLPraiseListCell::kRowHeight;
}

std::shared_ptr<ui::TableViewCell> QLPraiseListViewController::cellForRow(ui::TableView& tableView,
                                                                           ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<QLPraiseListCell>(
      tableView.dequeueReusableCell(QLPraiseListCell::kReuseIdentifier, indexPath));
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  // A row index past the list gets a blank cell rather than an out-of-range read.
  if (praiseListService_ && indexPath.row < praiseListService_->praiseLists().size()) {
    const auto& praise = praiseListService_->praiseLists()[indexPath.row];
    cell->setUserAvatarURL(praise->headPhoto());
    cell->setUserName(praise->userName());
  }
  return cell;
}
