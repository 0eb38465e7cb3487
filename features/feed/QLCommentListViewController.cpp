#include "features/feed/QLCommentListViewController.h"

#include <algorithm>
#include <utility>

#include "core/net/QLCommonRequest.h"
#include "core/services/UMengAnalyticsService.h"
#include "core/util/View+QLFirstResponder.h"
#include "core/util/View+SimCategory.h"
#include "features/feed/QLCommentListCell.h"
#include "features/feed/QLCommentListService.h"
#include "fnd/RunLoop.h"
#include "fnd/SystemNotifications.h"
#include "fnd/Text.h"
#include "kit/QLActionSheet.h"
#include "kit/SimAlertView.h"
#include "ui/Keyboard.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"

namespace {
constexpr double kCommentTriggerHeight = 30;
constexpr std::size_t kCommentMaxLength = 140;
constexpr std::size_t kCommentNoRow = static_cast<std::size_t>(-1);

// The one refusal alert of the process: a second refusal while it shows adds nothing. Taken
// away without its button (the sweep of a sign-out's end) it no longer shows, and the next
// refusal takes its place.
std::shared_ptr<SimAlertView>& commentRefusalSlot() {
  static std::shared_ptr<SimAlertView> slot;
  return slot;
}

// Spaces and line breaks inside a comment do not count toward its length; tabs and other
// white space do.
std::size_t commentCountedLength(const std::string& trimmedText) {
  std::string counted;
  std::copy_if(trimmedText.begin(), trimmedText.end(), std::back_inserter(counted),
               [](char c) { return c != '\n' && c != '\r' && c != ' '; });
  return fnd::utf16Length(counted);
}

gfx::Rect commentScreenBounds() { return ui::Screen::main().bounds(); }
}  // namespace

QLCommentListViewController::QLCommentListViewController() { setTitle("评论"); }

void QLCommentListViewController::viewDidLoad() {
  QLBaseViewController::viewDidLoad();
  view()->addSubview(commentListView());
  view()->addSubview(chatBoxView());
  refreshCommentList();
  registerNotifications();
  if (needShowKeyboardDefault_) {
    auto self = sharedAs<QLCommentListViewController>();
    fnd::mainQueue().after(fnd::Seconds(kKeyboardDelay), [self] { self->chatBoxView()->inputTextView()->becomeFirstResponder(); });
  }
}

const std::shared_ptr<QLCommentListService>& QLCommentListViewController::commentListService() {
  if (!commentListService_) {
    commentListService_ = std::make_shared<QLCommentListService>();
    commentListService_->loadParameters().setInView(view());
  }
  return commentListService_;
}

const std::shared_ptr<ui::TableView>& QLCommentListViewController::commentListView() {
  if (commentListView_) return commentListView_;
  const gfx::Rect screen = commentScreenBounds();
  auto self = sharedAs<QLCommentListViewController>();
  commentListView_ = pagedTable({0, 0, screen.width(), screen.height() - kChatBoxHeight},
                                std::static_pointer_cast<ui::TableViewDelegate>(self),
                                std::static_pointer_cast<ui::TableViewDataSource>(self));
  commentListView_->registerCell(QLCommentListCell::kReuseIdentifier, [](const std::string& identifier) {
    return SimCommonCell::initWithStyle<QLCommentListCell>(ui::TableViewCellStyle::Default, identifier);
  });
  std::weak_ptr<QLCommentListViewController> weak = self;
  addRefreshAndLoadMore(
      *commentListView_, kCommentTriggerHeight,
      [weak] {
        if (auto s = weak.lock()) s->refreshCommentList();
      },
      [weak] {
        if (auto s = weak.lock()) s->loadMoreCommentList();
      });
  return commentListView_;
}

const std::shared_ptr<QLChatBoxView>& QLCommentListViewController::chatBoxView() {
  if (chatBoxView_) return chatBoxView_;
  const gfx::Rect screen = commentScreenBounds();
  chatBoxView_ = QLChatBoxView::initWithFrame({0, screen.height() - kChatBoxHeight, screen.width(), kChatBoxHeight});
  chatBoxView_->setDelegate(std::static_pointer_cast<QLChatBoxViewDelegate>(sharedAs<QLCommentListViewController>()));
  return chatBoxView_;
}

std::size_t QLCommentListViewController::shownRowOf(const std::string& replyID) const {
  auto it = std::find_if(shownComments_.begin(), shownComments_.end(),
                         [&](const auto& comment) { return comment->replyID() == replyID; });
  return it == shownComments_.end() ? kCommentNoRow : static_cast<std::size_t>(it - shownComments_.begin());
}

long long QLCommentListViewController::currentReplyRow() const {
  if (!replyTarget_) return -1;
  const std::size_t row = shownRowOf(replyTarget_->replyID);
  return row == kCommentNoRow ? -1 : static_cast<long long>(row);
}

std::string QLCommentListViewController::currentReplyID() const {
  return currentReplyRow() < 0 ? "0" : replyTarget_->replyID;
}

// Loading.

void QLCommentListViewController::refreshCommentList() {
  ++refreshesAsked_;
  firstPageOwed_ = false;
  newestFirstPageFailed_ = false;
  auto& service = commentListService();
  // The page that tells a send's outcome is the send's own wait, with its overlay.
  service->loadParameters().setRequestType(unsettledSend_ ? 2 : service->commentLists().empty() ? 1 : 0);
  service->loadParameters().setLoadType(0);
  fetchCommentListWithMinReplyID("0");
}

void QLCommentListViewController::loadMoreCommentList() {
  auto& service = commentListService();
  service->loadParameters().setRequestType(0);
  service->loadParameters().setLoadType(1);
  fetchCommentListWithMinReplyID(service->nextCursor());
}

void QLCommentListViewController::fetchCommentListWithMinReplyID(const std::string& minReplyID) {
  std::weak_ptr<QLCommentListViewController> weak = sharedAs<QLCommentListViewController>();
  auto& service = commentListService();
  const long long loadType = service->loadParameters().loadType();
  const std::uint64_t refresh = refreshesAsked_;
  service->fetchCommentListWithFragmentID(fragmentID_, minReplyID, [weak, loadType, refresh](const fnd::OptionalError& error) {
    auto self = weak.lock();
    if (!self) return;
    auto& table = self->commentListView();
    endRefreshOrLoadMore(*table, loadType);
    const auto ask = loadType == 0 ? &QLCommentListViewController::refreshCommentList : &QLCommentListViewController::loadMoreCommentList;
    // A first page asked for since, or owed to a cut-off send or delete, asks for all this page
    // would: the list it would follow is replaced.
    const std::uint64_t askedAtCut = self->refreshesAsked_;
    if (error && self->askAgainIfCutOff(*error, loadType == 0 ? QLPageLoad::Refresh : QLPageLoad::NextPage, [weak, ask, askedAtCut] {
          auto again = weak.lock();
          if (!again || again->refreshesAsked_ != askedAtCut || again->firstPageOwed_) return;
          (again.get()->*ask)();
        })) {
      return;
    }
    if (error) {
      // The send waiting for this page is told by the next one: 发送 asks for it.
      if (loadType == 0 && refresh == self->refreshesAsked_) self->newestFirstPageFailed_ = true;
      QLCommonRequest::showCommonErrorInfo(*error);
      return;
    }
    if (loadType == 0) self->firstPageShown_ = true;
    self->shownComments_ = self->commentListService_->commentLists();
    reloadPagedTable(*table, self->commentListService_->hasMore());
    // Only the newest first page asked for since the send's answer was lost tells its outcome.
    if (loadType == 0 && self->unsettledSend_ && refresh == self->refreshesAsked_ &&
        refresh > self->unsettledSend_->refreshesBefore) {
      self->settleSend();
    }
    if (loadType == 0 && refresh == self->refreshesAsked_ && std::exchange(self->handBackAtHerReturn_, false)) {
      self->notifyToUpdate(0);
    }
  });
}

// Table.

std::size_t QLCommentListViewController::numberOfRows(ui::TableView&, std::size_t) { return shownComments_.size(); }

std::optional<double> QLCommentListViewController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.row >= shownComments_.size()) return 0.0;
  return QLCommentListCell::heightWithCommentModel(*shownComments_[indexPath.row]);
}

std::shared_ptr<ui::TableViewCell> QLCommentListViewController::cellForRow(ui::TableView& tableView,
                                                                           ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<QLCommentListCell>(
      tableView.dequeueReusableCell(QLCommentListCell::kReuseIdentifier, indexPath));
  cell->setBShowBottomDivideLine(true);
  cell->setLineOffX(10);
  if (indexPath.row < shownComments_.size()) cell->setCommentModel(shownComments_[indexPath.row]);
  return cell;
}

void QLCommentListViewController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRow(indexPath, true);
  if (indexPath.row >= shownComments_.size()) return;
  const auto comment = shownComments_[indexPath.row];
  auto& input = chatBoxView()->inputTextView();
  if (comment->isAuthor()) {
    input->resignFirstResponder();
    deleteComment(comment);
    input->setPlaceholder("评论");
    return;
  }
  setReplyTarget(ReplyTarget{comment->replyID(), comment->fromUserName()});
  input->becomeFirstResponder();
  scrollToCurrentRow();
}

void QLCommentListViewController::setReplyTarget(std::optional<ReplyTarget> target) {
  replyTarget_ = std::move(target);
  const bool named = replyTarget_ && !replyTarget_->name.empty();
  chatBoxView()->inputTextView()->setPlaceholder(named ? "回复" + replyTarget_->name : "评论");
}

bool QLCommentListViewController::takeListChangedAt(std::size_t row, bool inserted) {
  const auto& list = commentListService()->commentLists();
  auto expected = shownComments_;
  if (inserted) {
    if (list.empty() || row > expected.size()) return false;
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(row), list[row]);
  } else {
    if (row >= expected.size()) return false;
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(row));
  }
  shownComments_ = list;
  return expected == list;
}

// Sending.

std::shared_ptr<SimAlertView> QLCommentListViewController::shownRefusalAlert() {
  const auto& slot = commentRefusalSlot();
  return slot && slot->popKit() ? slot : nullptr;
}

void QLCommentListViewController::showRefusal(const std::string& title, const std::string& button) {
  if (auto first = findViewThatIsFirstResponder(*view())) first->resignFirstResponder();
  if (shownRefusalAlert()) return;
  auto& slot = commentRefusalSlot();
  slot = SimAlertView::initWithTitle(title, "", {button}, [](int) { commentRefusalSlot().reset(); });
  slot->show();
}

bool QLCommentListViewController::chatBoxViewShouldSendText(QLChatBoxView&, const std::string& text) {
  // The first page that would have told a lost answer's outcome failed: 发送 asks for it
  // again rather than post what may be there already.
  if (unsettledSend_ && newestFirstPageFailed_ && refreshesAsked_ > unsettledSend_->refreshesBefore) {
    refreshCommentList();
    return false;
  }
  if (sending_) return false;
  const std::string content = fnd::trimmed(text);
  const std::size_t length = commentCountedLength(content);
  if (length == 0) {
    showRefusal("回复内容不能为空哦", "知道了");
    return false;
  }
  if (length > kCommentMaxLength) {
    showRefusal("评论应该在140字以内", "确认");
    return false;
  }
  UMengAnalyticsService::eventWithType(kEventSendComment);
  // A target that has left the list cannot be answered: the comment goes to the status.
  if (replyTarget_ && currentReplyRow() < 0) setReplyTarget(std::nullopt);
  const std::string replyID = currentReplyID();
  auto& service = commentListService();
  service->loadParameters().setRequestType(2);
  sending_ = true;
  // What was listed before the send: a comment of hers newer than all of it came with it.
  auto send = std::make_shared<UnsettledSend>();
  send->text = content;
  send->listKnown = firstPageShown_;
  for (const auto& comment : service->commentLists()) send->olderIDs.insert(comment->replyID());
  std::weak_ptr<QLCommentListViewController> weak = sharedAs<QLCommentListViewController>();
  service->replyCommentWithFragmentID(fragmentID_, replyID, content,
                                      [weak, send](const fnd::OptionalError& error, bool inserted) {
                                        if (auto self = weak.lock()) self->didSend(error, inserted, std::move(*send));
                                      });
  hideKeyboard();
  // The bar keeps the text until the server has taken it.
  return false;
}

void QLCommentListViewController::didSend(const fnd::OptionalError& error, bool inserted, UnsettledSend send) {
  if (error && QLCommonRequest::wasRefused(*error)) {
    // Refused as her sign-in ended: nothing was posted, and the text waits for her return
    // (the relogin says why).
    sending_ = false;
    return;
  }
  if (error) {
    const QLWriteOutcome outcome = QLCutWriteSettlement::outcomeOf(*error);
    if (outcome == QLWriteOutcome::Taken) {
      // Posted, though the answer came after her sign-in ended: her list shows it at her
      // return, and hands itself back then.
      sending_ = false;
      emptyBar();
      handBackAtHerReturn_ = true;
    } else if (outcome == QLWriteOutcome::Unknown) {
      // The server may have taken it: the bar waits for a first page asked for from now on to
      // tell.
      send.refreshesBefore = refreshesAsked_;
      unsettledSend_ = std::move(send);
    }
    if (settleCutWrite(*error)) return;
    sending_ = false;
    QLCommonRequest::showCommonErrorInfo(*error);
    return;
  }
  sending_ = false;
  emptyBar();
  auto& table = commentListView();
  if (inserted && takeListChangedAt(0, true)) {
    table->beginUpdates();
    table->insertRows({ui::IndexPath{0, 0}}, ui::TableViewRowAnimation::Automatic);
    table->endUpdates();
  } else {
    shownComments_ = commentListService_->commentLists();
    table->reloadData();
  }
  if (!shownComments_.empty()) table->scrollToRow({0, 0}, ui::TableViewScrollPosition::Top, true);
  notifyToUpdate(1);
}

void QLCommentListViewController::emptyBar() {
  chatBoxView()->inputTextView()->setText("");
  setReplyTarget(std::nullopt);
}

bool QLCommentListViewController::settleCutWrite(const fnd::Error& error) {
  // Either way her list, asked for at her return, tells her what there is: once, with what a
  // cut-off page of the list asks for again then.
  if (QLCutWriteSettlement::outcomeOf(error) == QLWriteOutcome::Failed) return false;
  firstPageOwed_ = true;
  std::weak_ptr<QLCommentListViewController> weak = sharedAs<QLCommentListViewController>();
  const auto listAgain = [weak, askedAtLanding = refreshesAsked_] {
    auto self = weak.lock();
    if (self && self->refreshesAsked_ == askedAtLanding) self->refreshCommentList();
  };
  return cutWrites_.settle(error, listAgain, listAgain);
}

void QLCommentListViewController::settleSend() {
  const UnsettledSend send = std::move(*unsettledSend_);
  unsettledSend_.reset();
  sending_ = false;
  // Newest first: from the first comment listed before the send on, all are older than it.
  // Without a list from before, an older comment of hers cannot be told from it, and the text
  // stays: a second post can be seen and deleted, a lost one cannot be seen.
  if (!send.listKnown) return;
  bool taken = false;
  for (const auto& comment : commentListService()->commentLists()) {
    if (send.olderIDs.count(comment->replyID()) != 0) break;
    if (comment->isAuthor() && comment->content() == send.text) {
      taken = true;
      break;
    }
  }
  if (!taken) return;
  emptyBar();
  notifyToUpdate(0);
}

// Deleting.

void QLCommentListViewController::deleteComment(const std::shared_ptr<QLCommentModel>& comment) {
  std::weak_ptr<QLCommentListViewController> weak = sharedAs<QLCommentListViewController>();
  const std::string replyID = comment->replyID();
  QLActionSheet::showWithItemBlock(
      [](QLActionSheetItemsProtocol& items) {
        items.addItemsTitle("删除我的评论");
        items.addItemWithLabelText("删除", 1, true);
        items.addItemWithLabelText("取消", 2, true);
      },
      [weak, replyID](long index) {
        auto self = weak.lock();
        if (!self || index != 0) return;
        UMengAnalyticsService::eventWithType(kEventDeleteComment);
        auto& service = self->commentListService();
        service->loadParameters().setRequestType(2);
        service->deleteCommentWithReplyID(replyID, [weak, replyID](const fnd::OptionalError& error) {
          if (auto s = weak.lock()) s->didDelete(error, replyID);
        });
      });
}

void QLCommentListViewController::didDelete(const fnd::OptionalError& error, const std::string& replyID) {
  if (error) {
    // Deleted, though the answer came after her sign-in ended: the row goes as after an
    // answer, and the list hands itself back at her return. Without an answer her list then
    // tells whether it went.
    const bool taken = QLCutWriteSettlement::outcomeOf(*error) == QLWriteOutcome::Taken;
    if (taken) handBackAtHerReturn_ = true;
    if (!settleCutWrite(*error)) {
      QLCommonRequest::showCommonErrorInfo(*error);
      return;
    }
    if (!taken) return;
  } else {
    notifyToUpdate(-1);
  }
  auto& table = commentListView();
  const std::size_t row = shownRowOf(replyID);
  if (row != kCommentNoRow && takeListChangedAt(row, false)) {
    table->beginUpdates();
    table->deleteRows({ui::IndexPath{0, row}}, ui::TableViewRowAnimation::Automatic);
    table->endUpdates();
  } else {
    shownComments_ = commentListService_->commentLists();
    table->reloadData();
  }
}

void QLCommentListViewController::notifyToUpdate(std::int64_t countChange) {
  if (!notifyToUpdateBlock_) return;
  const auto& list = commentListService()->commentLists();
  if (isFromDetail_) {
    notifyToUpdateBlock_(list, countChange);
    return;
  }
  const std::size_t count = std::min(kFeedCommentCount, list.size());
  notifyToUpdateBlock_({list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count)}, countChange);
}

// Keyboard.

void QLCommentListViewController::hideKeyboard() { chatBoxView()->inputTextView()->resignFirstResponder(); }

void QLCommentListViewController::registerNotifications() {
  std::weak_ptr<QLCommentListViewController> weak = sharedAs<QLCommentListViewController>();
  auto& center = fnd::NotificationCenter::defaultCenter();
  keyboardWillShowObserver_ =
      center.addObserver(fnd::kKeyboardWillShowNotification, nullptr, [weak](const fnd::Notification& n) {
        if (auto self = weak.lock()) self->didReceiveKeyboardWillShowNotification(n);
      });
  keyboardWillHideObserver_ =
      center.addObserver(fnd::kKeyboardWillHideNotification, nullptr, [weak](const fnd::Notification& n) {
        if (auto self = weak.lock()) self->didReceiveKeyboardWillHideNotification(n);
      });
}

void QLCommentListViewController::readKeyboardAnimation(const fnd::Notification& notification) {
  const fnd::Json& info = notification.userInfo;
  if (!info.is_object()) return;
  if (auto it = info.find(fnd::kKeyboardAnimationDurationUserInfoKey); it != info.end() && it->is_number()) {
    duration_ = it->get<double>();
  }
  if (auto it = info.find(fnd::kKeyboardAnimationCurveUserInfoKey); it != info.end() && it->is_number()) {
    curve_ = it->get<long long>();
  }
}

void QLCommentListViewController::didReceiveKeyboardWillShowNotification(const fnd::Notification& notification) {
  readKeyboardAnimation(notification);
  const gfx::Rect frame = ui::Keyboard::frameFromUserInfo(notification.userInfo, fnd::kKeyboardFrameEndUserInfoKey);
  keyboardHeight_ = view()->convertRect(frame, nullptr).height();
  adjustChatboxWhenKeyboardShow();
}

void QLCommentListViewController::didReceiveKeyboardWillHideNotification(const fnd::Notification& notification) {
  readKeyboardAnimation(notification);
  keyboardHeight_ = 0;
  adjustChatboxWhenKeyboardHide();
}

void QLCommentListViewController::adjustChatboxWhenKeyboardShow() {
  auto self = sharedAs<QLCommentListViewController>();
  const double top = commentScreenBounds().height() - keyboardHeight_ - ::height(*chatBoxView());
  ui::ViewAnimation::animate(
      fnd::Seconds(duration_), fnd::Seconds(0), static_cast<unsigned>(curve_ << 16),
      [self, top] {
        setTop(*self->chatBoxView(), top);
        setHeight(*self->commentListView(), top);
      },
      [self](bool) { self->scrollToCurrentRow(); });
}

void QLCommentListViewController::adjustChatboxWhenKeyboardHide() {
  const gfx::Rect screen = commentScreenBounds();
  setHeight(*commentListView(), screen.height() - kChatBoxHeight);
  auto self = sharedAs<QLCommentListViewController>();
  const double top = screen.height() - ::height(*chatBoxView());
  ui::ViewAnimation::animate(fnd::Seconds(duration_), fnd::Seconds(0), static_cast<unsigned>(curve_ << 16),
                             [self, top] { setTop(*self->chatBoxView(), top); });
}

void QLCommentListViewController::chatBoxViewHeightWillChange(QLChatBoxView& bar, double difference) {
  setTop(bar, top(bar) - difference);
}

void QLCommentListViewController::scrollToCurrentRow() {
  if (currentReplyRow() < 0) return;
  auto self = sharedAs<QLCommentListViewController>();
  fnd::mainQueue().after(fnd::Seconds(duration_), [self] {
    const long long row = self->currentReplyRow();
    if (row < 0) return;
    self->commentListView()->scrollToRow({0, static_cast<std::size_t>(row)}, ui::TableViewScrollPosition::Bottom, true);
  });
}
