#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/util/QLBaseViewController.h"
#include "core/util/QLCutWriteSettlement.h"
#include "features/feed/QLChatBoxView.h"
#include "features/feed/QLCommentModel.h"
#include "fnd/Error.h"
#include "fnd/NotificationCenter.h"
#include "ui/TableView.h"

class QLCommentListService;
class SimAlertView;

// "评论": every comment of one status, page by page, with the comment bar fixed at the
// bottom, riding on the keyboard. Tapping another parent's comment makes the next comment a
// reply to it; tapping one's own offers to delete it. After each accepted send or delete the
// changed list goes back to the opener: the first three comments to the feed, all of them
// to the status's detail screen (`isFromDetail`).
//
// A typed comment stays in the bar until the server has taken it, so a failed send loses
// nothing; while a send is on its way the bar's send does nothing. A send refused as her
// sign-in ended (the expiry's own answer) posted nothing: the text stays for her return. One
// that the server took, whose answer came after her sign-in ended, empties the bar as that
// answer lands (whoever is signed in then), and the list asked for at her return shows it. One
// whose answer never came may have been taken: at her return the list is asked for again,
// under the send's overlay, and the bar stays busy until a first page asked for after that has
// come. When a comment of hers there is newer than all that was listed at the send and has her
// text, the bar is emptied as after an answered send; otherwise the text stays for her to send.
// When that page fails, its tip says so and 发送 asks for it again. A first page cut off the
// same way is asked for again too. What a settled send hands back goes with the first page of
// her return, with no count of its own: the opener's list was asked for afresh since her
// sign-in ended, and counts the comment already if it is there.
//
// The reply target is remembered by the comment's id and name, not its row, since refreshes
// and deletes move rows: when that comment has left the list by the time of sending, the
// comment goes to the status. The table shows a copy of the list it was last told of, and takes a row in or
// out only when the service's list changed by exactly that row; otherwise it reloads.
class QLCommentListViewController : public QLBaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public QLChatBoxViewDelegate {
 public:
  // `countChange` is how many comments the parent's own send (+1) or delete (−1) added to
  // the status: the handed-back list is capped at three and cannot tell.
  using NotifyToUpdateBlock =
      std::function<void(const std::vector<std::shared_ptr<QLCommentModel>>& comments, std::int64_t countChange)>;

  static constexpr double kChatBoxHeight = 50;
  static constexpr std::size_t kFeedCommentCount = 3;
  static constexpr double kKeyboardDelay = 0.5;
  // Analytics events.
  static constexpr long long kEventSendComment = 14;
  static constexpr long long kEventDeleteComment = 15;

  QLCommentListViewController();

  const std::string& fragmentID() const { return fragmentID_; }
  void setFragmentID(const std::string& id) { fragmentID_ = id; }
  bool isFromDetail() const { return isFromDetail_; }
  void setIsFromDetail(bool fromDetail) { isFromDetail_ = fromDetail; }
  bool needShowKeyboardDefault() const { return needShowKeyboardDefault_; }
  void setNeedShowKeyboardDefault(bool show) { needShowKeyboardDefault_ = show; }
  const NotifyToUpdateBlock& notifyToUpdateBlock() const { return notifyToUpdateBlock_; }
  void setNotifyToUpdateBlock(NotifyToUpdateBlock block) { notifyToUpdateBlock_ = std::move(block); }

  void viewDidLoad() override;

  const std::shared_ptr<QLCommentListService>& commentListService();
  const std::shared_ptr<ui::TableView>& commentListView();
  const std::shared_ptr<QLChatBoxView>& chatBoxView();
  // The row of the comment a reply goes to; -1 for the status itself.
  long long currentReplyRow() const;
  // Id of the comment the next send answers; "0" for the status.
  std::string currentReplyID() const;
  double keyboardHeight() const { return keyboardHeight_; }

  void refreshCommentList();
  void loadMoreCommentList();
  void fetchCommentListWithMinReplyID(const std::string& minReplyID);
  void deleteComment(const std::shared_ptr<QLCommentModel>& comment);
  void notifyToUpdate(std::int64_t countChange = 0);
  void hideKeyboard();
  void scrollToCurrentRow();

  // The refusal on screen now, shared by every comment screen of the process.
  static std::shared_ptr<SimAlertView> shownRefusalAlert();

  // Table.
  std::size_t numberOfRows(ui::TableView&, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath indexPath) override;
  void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

  // Comment bar.
  bool chatBoxViewShouldSendText(QLChatBoxView& bar, const std::string& text) override;
  void chatBoxViewHeightWillChange(QLChatBoxView& bar, double difference) override;

  std::string className() const override { return "QLCommentListViewController"; }

 private:
  struct ReplyTarget {
    std::string replyID;
    std::string name;
  };

  void registerNotifications();
  void didReceiveKeyboardWillShowNotification(const fnd::Notification& notification);
  void didReceiveKeyboardWillHideNotification(const fnd::Notification& notification);
  void readKeyboardAnimation(const fnd::Notification& notification);
  void adjustChatboxWhenKeyboardShow();
  void adjustChatboxWhenKeyboardHide();
  void showRefusal(const std::string& title, const std::string& button);
  void setReplyTarget(std::optional<ReplyTarget> target);
  struct UnsettledSend {
    std::string text;
    // The ids listed when it was sent, and whether a first page had come by then.
    std::unordered_set<std::string> olderIDs;
    bool listKnown = false;
    // First pages asked for before its answer was lost.
    std::uint64_t refreshesBefore = 0;
  };

  void didSend(const fnd::OptionalError& error, bool inserted, UnsettledSend send);
  void emptyBar();
  // A send or delete whose answer the end of her sign-in cut off: her list is asked for at her
  // return (QLCutWriteSettlement); false for a failure of its own.
  bool settleCutWrite(const fnd::Error& error);
  // The lost answer's send against the first page that has just come.
  void settleSend();
  void didDelete(const fnd::OptionalError& error, const std::string& replyID);
  // The shown rows become the service's list; false when it is not the shown one with
  // exactly one row more (at `row`, inserted) or less (the one of `row`, deleted).
  bool takeListChangedAt(std::size_t row, bool inserted);
  std::size_t shownRowOf(const std::string& replyID) const;

  std::string fragmentID_;
  bool isFromDetail_ = false;
  bool needShowKeyboardDefault_ = false;
  NotifyToUpdateBlock notifyToUpdateBlock_;
  std::shared_ptr<QLCommentListService> commentListService_;
  std::shared_ptr<ui::TableView> commentListView_;
  std::shared_ptr<QLChatBoxView> chatBoxView_;
  // What the table shows; the service's list as of the last reload, insert or delete.
  std::vector<std::shared_ptr<QLCommentModel>> shownComments_;
  std::optional<ReplyTarget> replyTarget_;
  bool sending_ = false;
  // A send whose answer was cut off, until a first page asked for after it has come.
  std::optional<UnsettledSend> unsettledSend_;
  // A send or delete settled after her sign-in ended, until the first page of her return hands
  // the list back.
  bool handBackAtHerReturn_ = false;
  QLCutWriteSettlement cutWrites_;
  // A cut-off send or delete waits for a first page of her return.
  bool firstPageOwed_ = false;
  // First pages asked for so far, so a reply can tell whether it is the newest.
  std::uint64_t refreshesAsked_ = 0;
  bool newestFirstPageFailed_ = false;
  bool firstPageShown_ = false;
  double keyboardHeight_ = 0;
  double duration_ = 0;
  long long curve_ = 0;
  fnd::ObserverToken keyboardWillShowObserver_;
  fnd::ObserverToken keyboardWillHideObserver_;
};
