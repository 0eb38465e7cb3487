#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/net/QLLoadParameter.h"
#include "core/util/QLCursorList.h"
#include "features/feed/QLFeedStatusCellLayout.h"
#include "features/feed/QLListService.h"
#include "fnd/Error.h"

// The class feed's list of statuses, one layout each, and the calls on it. Replies are
// mapped and laid out on the global queue; the list changes on the main queue only, just
// before a completion runs, so the table never reads a list being replaced.
//
// The list pages by the rules of QLCursorList: a reply sent for a list since replaced (a
// load-more overtaken by a refresh, a refresh overtaken by another) changes neither the list
// nor `hasMore`, and its completion learns that it was not applied; a load-more asked for
// while one is on its way is not sent, and its completion hears the duplicate error. Main
// thread.
class QLFeedStatusService : public QLListService,
                            public std::enable_shared_from_this<QLFeedStatusService> {
 public:
  using Layout = std::shared_ptr<QLFeedStatusCellLayout>;
  // `applied` is false for a reply the list had moved past.
  using FetchCompletion =
      std::function<void(const fnd::OptionalError& error, long long unreadCount, bool applied)>;
  using Completion = std::function<void(const fnd::OptionalError& error)>;
  using DetailCompletion = std::function<void(const Layout& layout, const fnd::OptionalError& error)>;
  using LayoutCompletion = std::function<void(const Layout& layout)>;

  static constexpr std::size_t kNotFound = std::numeric_limits<std::ptrdiff_t>::max();

  const std::vector<Layout>& layoutItems() const { return list_.items(); }
  bool hasMore() const override { return list_.hasMore(); }
  std::string nextCursor() const override { return list_.nextCursor(); }
  QLLoadParameter& loadParameters() { return loadParameters_; }

  // "/parent/fragment/get-list" from `minFragmentID` ("0": the first page); replaces the
  // list when the load type is 0, else appends. The class id is not sent.
  void fetchFeedStatusWithClassID(const std::string& classID, const std::string& minFragmentID,
                                  FetchCompletion completion);
  // Likes (true) or withdraws the like of a status. Changes no model: togglePraise does.
  void praise(bool praise, const std::string& statusID, Completion completion);
  // A praise button tapped, for the feed and the detail alike, and the one place that writes
  // a praise into a status. The status takes its new like state and count at once, `changed`
  // runs, and the server is asked (`statusID` names it there) without a loading view. When the
  // server refuses, or the request is cancelled short of a success answer (one that came after
  // the sign-in ended keeps the change), `refused` hears why, the status gets back the state
  // and count it had before the tap, whatever happened meanwhile, and `changed` runs again.
  // While a praise of the status is on its way a tap changes nothing and answers false.
  using PraiseChanged = std::function<void(const std::shared_ptr<QLFeedStatusModel>& status)>;
  using PraiseRefused = std::function<void(const fnd::Error& error)>;
  bool togglePraise(const std::shared_ptr<QLFeedStatusModel>& status, const std::string& statusID,
                    PraiseChanged changed, PraiseRefused refused);
  // Comments the comment screen hands back after the parent's own send or delete, for the
  // feed, and the one place that writes them into a listed status: the status listed under
  // `statusID` now (a refresh may have replaced the one the comment screen was opened from)
  // takes `comments`, and its count moves by `countChange`, never below the comments listed
  // (the feed gets three at most and cannot count them). Returns that status's index, for
  // the screen to lay it out and reload it; kNotFound when the list holds no such status (a
  // sign-out emptied it).
  std::size_t takeHandedBackComments(const std::string& statusID, const QLFeedStatusModel::Comments& comments,
                                     std::int64_t countChange);
  // The detail's status, which no list holds, takes every comment handed back; its count
  // stays as the server sent it.
  void takeHandedBackComments(QLFeedStatusModel& status, const QLFeedStatusModel::Comments& comments);
  // One status with all its comments, laid out for the detail page; not added to the list.
  void fetchStatusDetail(const std::string& statusID, DetailCompletion completion);
  // Deletes a status and, once the server agrees, its layout.
  void deleteStatus(const std::string& statusID, Completion completion);
  // Lays the status of `layout` out afresh on the global queue from a copy taken now, and
  // hands the fresh layout to `completion` on the main queue. Where the list still holds
  // that status it takes the fresh layout in place of the one it held.
  void updateLayout(const Layout& layout, LayoutCompletion completion);

  // The first layout whose status has `statusID`; kNotFound when none has.
  std::size_t indexOfStatusWithStatusID(const std::string& statusID) const;

 private:
  QLCursorList<QLFeedStatusCellLayout> list_{[](const Layout& l) { return l->feedStatus()->fragmentID(); }};
  QLLoadParameter loadParameters_;
  std::set<std::string> praisesInFlight_;  // by status id
};
