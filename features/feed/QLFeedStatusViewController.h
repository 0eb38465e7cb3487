#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/portal/QLPortalable.h"
#include "core/util/QLBaseViewController.h"
#include "core/util/QLObservedProperty.h"
#include "features/feed/QLCommentModel.h"
#include "features/feed/QLFeedStatusCellOprationDelegate.h"
#include "ui/TableView.h"

class QLEmptyView;
class QLFeedStatusService;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The root of the feed tab, "班群动态": the class page's statuses, page by page, with a bar
// of new replies on top while the server reports unread ones. Reachable by the
// "/feedstatus" link. Without a linked child the link prompt covers the feed until one is
// linked. A sign-out empties the feed; the next parent's sign-in loads it afresh.
//
// A praise is the status service's to make and undo (QLFeedStatusService::togglePraise); the
// screen counts it and redraws the row. Rows are reloaded by the status's id when the reload
// runs, so a list that changed meanwhile never gets a wrong or missing row reloaded.
class QLFeedStatusViewController : public QLBaseViewController,
                                   public QLPortalable,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public QLFeedStatusCellOprationDelegate {
 public:
  static constexpr double kMessageViewHeight = 36;
  static constexpr double kNavigationBarBottom = 64;
  // Analytics events.
  static constexpr long long kEventBrowsePhoto = 8;
  static constexpr long long kEventPraise = 10;
  static constexpr long long kEventUnpraise = 11;
  static constexpr long long kEventCommentButton = 12;
  static constexpr long long kEventCommentView = 13;
  static constexpr long long kEventNewMessage = 16;

  QLFeedStatusViewController();

  // Registers the "/feedstatus" link with the portal; later calls change nothing.
  static void load();

  void viewDidLoad() override;

  const std::shared_ptr<ui::TableView>& feedListView();
  const std::shared_ptr<ui::View>& headerView();
  const std::shared_ptr<ui::View>& messageView();
  const std::shared_ptr<ui::Label>& messageLabel();
  const std::shared_ptr<QLEmptyView>& emptyView();
  const std::shared_ptr<QLFeedStatusService>& statusService();
  long long unReadCount() const { return unReadCount_; }

  void refreshFeedList();
  void loadMoreFeedList();
  void fetchStatusListWithMinFragmentID(const std::string& minFragmentID);
  void layOutSubViewWithNewMessateView(bool show);
  void didTapNewMessageView();
  // Opens the status's comments; what they become comes back to the status's cell.
  void pushToCommentListAtIndex(const std::shared_ptr<QLFeedStatusModel>& status, bool needShowKeyboardDefault);

  // Table.
  std::size_t numberOfRows(ui::TableView&, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath indexPath) override;

  // Cell taps. The comment list and the picture browser open their own screens; the picture
  // zooms out of the row's own picture view.
  void didClickPraiseView(const std::shared_ptr<QLFeedStatusModel>& status) override;
  void didClickPraiseButton(const std::shared_ptr<QLFeedStatusModel>& status) override;
  void didClickCommentButton(const std::shared_ptr<QLFeedStatusModel>& status) override;
  void didClickCommentView(const std::shared_ptr<QLFeedStatusModel>& status) override;
  void didClickBrowsePhoto(const std::shared_ptr<QLFeedStatusModel>& status) override;

  std::string rootViewControllerClassName() const override { return className(); }
  bool needSignIn() const override { return true; }
  std::string className() const override { return "QLFeedStatusViewController"; }

 private:
  void showContentOrPrompt();
  void clearFeed();
  void parentDidSignOut() override { clearFeed(); }
  void parentDidSignIn() override { showContentOrPrompt(); }
  // Counts the praise or its withdrawal and redraws the status's row once laid out afresh.
  void showPraise(const std::shared_ptr<QLFeedStatusModel>& status);
  void reloadRowOfStatus(const std::string& fragmentID);
  void takeHandedBackComments(const std::string& fragmentID,
                              const std::vector<std::shared_ptr<QLCommentModel>>& comments, std::int64_t countChange);
  void layOutMessageBar();

  std::shared_ptr<ui::TableView> feedListView_;
  std::shared_ptr<ui::View> headerView_;
  std::shared_ptr<ui::View> messageView_;
  std::shared_ptr<ui::Label> messageLabel_;
  // The bar's text; the bar lays itself out around every new one.
  QLObservedProperty<std::string> messageText_;
  std::shared_ptr<ui::ImageView> messageIcon_;
  std::shared_ptr<ui::ImageView> messageArrow_;
  std::shared_ptr<QLEmptyView> emptyView_;
  std::shared_ptr<QLFeedStatusService> statusService_;
  long long unReadCount_ = 0;
};
