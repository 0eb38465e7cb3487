/*
 * Shows the parent's new replies in a plain table that this controller builds lazily and serves as
 * both data source and delegate. Loading the view adds the table and starts one fetch through a
 * lazily made service. The reply goes into messageLists_, a cursor list built with a function that
 * returns each model's fragmentID, and only after that is the table reloaded. Row count, height
 * and cell content all read that list's items, and a tapped row pushes the status detail for its
 * fragmentID.
 */
#include "features/feed/QLNewMessageViewController.h"

#include "core/net/QLCommonRequest.h"
#include "features/feed/QLNewMessageCell.h"
#include "features/feed/QLNewMessageModel.h"
#include "features/feed/QLNewMessageService.h"
#include "features/feed/QLStatusDetailViewController.h"
#include "ui/NavigationController.h"

QLNewMessageViewController::QLNewMessageViewController() { setTitle("新回复"); }

void QLNewMessageViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  // Asking for the table here also creates it, so its frame starts as the view's bounds before
  // layout sets it again.
  view()->addSubview(messageTableView());
  fetchMessageList();
}

void QLNewMessageViewController::viewWillLayoutSubviews() {
  QLBaseViewController::viewWillLayoutSubviews();
  // Set on every layout pass, so the table keeps covering the whole view.
  messageTableView()->setFrame(view()->bounds());
}

const std::shared_ptr<ui::TableView>& QLNewMessageViewController::messageTableView() {
  if (messageTableView_) return messageTableView_;
  messageTableView_ = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
  messageTableView_->setBackgroundColor(gfx::Color::whiteColor());
  messageTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  auto self = sharedAs<QLNewMessageViewController>();
  messageTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  messageTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  // Cells dequeued under QLNewMessageCell's identifier come from this factory, and cellForRow
  // depends on that when it casts the dequeued cell.
  messageTableView_->registerCell(QLNewMessageCell::kReuseIdentifier, [](const std::string& identifier) {
    return SimCommonCell::initWithStyle<QLNewMessageCell>(ui::TableViewCellStyle::Default, identifier);
  });
  return messageTableView_;
}

const std::shared_ptr<QLNewMessageService>& QLNewMessageViewController::messageService() {
  if (!messageService_) {
    messageService_ = std::make_shared<QLNewMessageService>();
    // The load parameters are tied to this view once, when the service is first made; later calls
    // reuse that same service.
    messageService_->loadParameters().setInView(view());
  }
  return messageService_;
}

void QLNewMessageViewController::fetchMessageList() {
  // The callback holds only a weak pointer, so a pending fetch does not keep a closed screen
  // alive, and a reply that arrives after the screen is gone is dropped.
  std::weak_ptr<QLNewMessageViewController> weak = sharedAs<QLNewMessageViewController>();
  // The ticket marks this fetch in the cursor list; fail and land both receive it, so the list can
  // tell which fetch answered.
  const auto ticket = *messageLists_.begin(QLPageLoad::Refresh);
  messageService()->fetchNewMessageListWithClassID(
      classID_, [weak, ticket](const std::vector<std::shared_ptr<QLNewMessageModel>>& list, const fnd::OptionalError& error) {
        auto self = weak.lock();
        if (!self) return;
        if (error) {
          self->messageLists_.fail(ticket);
          // When askAgainIfCutOff takes the error, no tip is shown and the fetch is left to be
          // made again through this callback, which checks again that the screen still exists.
          if (self->askAgainIfCutOff(*error, QLPageLoad::Refresh, [weak] {
                if (auto again = weak.lock()) again->fetchMessageList();
              })) {
            return;
          }
          // Any other failure shows the common error tip and leaves the list as it was.
          QLCommonRequest::showCommonErrorInfo(*error);
          return;
        }
        // If land returns false, as it does for a reply to a fetch that a later one replaced, the
        // reload is skipped.
        if (!self->messageLists_.land(ticket, list, false)) return;
        self->messageTableView()->reloadData();
      });
}

std::size_t QLNewMessageViewController::numberOfRows(ui::TableView&, std::size_t) { return messageLists_.items().size(); }

std::optional<double> QLNewMessageViewController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
  // A row outside the list gets height 0 instead of an index past the end.
  if (indexPath.row >= messageLists_.items().size()) return 0.0;
  return QLNewMessageCell::heightWithModel(*messageLists_.items()[indexPath.row]);
}

std::shared_ptr<ui::TableViewCell> QLNewMessageViewController::cellForRow(ui::TableView& tableView,
                                                                           ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<QLNewMessageCell>(
      tableView.dequeueReusableCell(QLNewMessageCell::kReuseIdentifier, indexPath));
  // A row past the list keeps whatever model the reused cell already had; the divider and its
  // 10-point indent are set on every cell.
  if (indexPath.row < messageLists_.items().size()) cell->setMessageModel(messageLists_.items()[indexPath.row]);
  cell->setBShowBottomDivideLine(true);
  cell->setLineOffX(10);
  return cell;
}

void QLNewMessageViewController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Deselection comes first, so the row is never left highlighted, even when its index is out of
  // range.
  tableView.deselectRow(indexPath, true);
  if (indexPath.row >= messageLists_.items().size()) return;
  auto detail = std::make_shared<QLStatusDetailViewController>();
  detail->setFragmentID(messageLists_.items()[indexPath.row]->fragmentID());
  // Without a navigation controller the detail screen is made but never shown.
  if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}
