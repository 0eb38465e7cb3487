/*
 * Sends the feed's server requests and keeps the list of laid-out statuses in step with their
 * answers. A page load opens a load on list_ and gets a token back. Mapping and layout then run on
 * the global queue, and the result hops to the main queue, where list_ checks the token before
 * taking the page. Praise, comment hand-back and relayout change shared status models on the main
 * thread, and praisesInFlight_ tracks each status with a praise out. Most callbacks hold the
 * service weakly, so a dropped service only skips list changes.
 */
#include "features/feed/QLFeedStatusService.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/net/QLCommonRequest.h"
#include "core/util/QLCutWriteSettlement.h"
#include "features/feed/QLFeedPayload.h"
#include "fnd/DispatchQueue.h"
#include "fnd/MainThread.h"
#include "fnd/RunLoop.h"
#include "ui/Screen.h"


void QLFeedStatusService::fetchFeedStatusWithClassID(const std::string&,
                                                     const std::string& minFragmentID,
                                                     FetchCompletion completion) {
  FND_ASSERT_MAIN_THREAD();
  static constexpr const char* kPath = "/parent/fragment/get-list";
  // begin yields a token only when no conflicting load is open; a nonzero load type asks for the
  // next page, zero for a refresh.
  auto begun = list_.begin(loadParameters_.loadType() != 0 ? QLPageLoad::NextPage : QLPageLoad::Refresh);
  if (!begun) {
    // The refused load still answers its completion, with the duplicate error, zero unread and not
    // applied.
    ql_reportDuplicateRequest(kPath, [completion](const fnd::Error& error) {
      if (completion) completion(error, 0, false);
    });
    return;
  }
  const auto sent = *begun;
  // Screen width is read here on the main thread and captured, because layout runs on the global
  // queue.
  const double width = ui::Screen::main().bounds().width();
  std::weak_ptr<QLFeedStatusService> weak = weak_from_this();
  QLCommonRequest::requestPathQueryParam(
      kPath, loadParameters_.toDictionary(), {{"min_id", minFragmentID}},
      [weak, sent, width, completion](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        fnd::globalQueue().async([weak, sent, width, completion, payload] {
          const bool hasMore = ql_hasMore(payload);
          const long long unread = ql_payloadCount(payload, "unreadCount");
          std::vector<Layout> page;
          for (auto& status :
               QLBaseModel::arrayOfModelsFromDictionaries<QLFeedStatusModel>(ql_payloadList(payload))) {
            // false lays each status out as a feed cell rather than the detail, before the list
            // ever sees it.
            page.push_back(QLFeedStatusCellLayout::initWithStatus(status, false, width));
          }
          fnd::mainQueue().async([weak, sent, completion, hasMore, unread, page = std::move(page)] {
            auto self = weak.lock();
            // land takes the page only while `sent` is still the current load. An overtaken reply
            // or a gone service leaves applied false, yet the completion still runs with the
            // unread count.
            const bool applied = self && self->list_.land(sent, page, hasMore).has_value();
            if (completion) completion(std::nullopt, unread, applied);
          });
        });
      },
      [weak, sent, completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        // Tells the list that the load carrying `sent` ended without a page.
        if (auto self = weak.lock()) self->list_.fail(sent);
        if (completion) completion(error, 0, false);
      });
}

void QLFeedStatusService::praise(bool praise, const std::string& statusID, Completion completion) {
  QLCommonRequest::requestPath(
      "/parent/fragment/modify-like", loadParameters_.toDictionary(),
      {{"fragment_id", statusID}, {"status", praise ? 1 : 0}},
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Json&) {
        if (completion) completion(std::nullopt);
      },
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        if (completion) completion(error);
      });
}

bool QLFeedStatusService::togglePraise(const std::shared_ptr<QLFeedStatusModel>& status,
                                       const std::string& statusID, PraiseChanged changed,
                                       PraiseRefused refused) {
  FND_ASSERT_MAIN_THREAD();
  // A null status returns false. So does a second tap on the same id while a request is out,
  // because the insert fails; the model is left untouched in both cases.
  if (!status || !praisesInFlight_.insert(statusID).second) return false;
  const bool likedBefore = status->isLike();
  const long long countBefore = status->prizeNum();
  status->setIsLike(!likedBefore);
  // Withdrawing a like at count 0 gives max(0, -1) = 0, so the count never goes negative.
  status->setPrizeNum(std::max<long long>(0, countBefore + (likedBefore ? -1 : 1)));
  if (changed) changed(status);
  loadParameters_.setRequestType(0);
  // Held until the answer, so a refusal is still heard by a screen that replaced its list. A
  // praise cut off by the parent's sign-out is put back too (the next sign-in fetches the
  // feed afresh; its cancellation shows nothing), unless the server took it: the detail page
  // stays for her return and must show the like that is there.
  auto self = shared_from_this();
  // Restores the values captured before the tap, not the inverse of the current ones, so any
  // change made meanwhile is overwritten.
  auto putBack = [status, likedBefore, countBefore, changed, refused](const fnd::Error& error) {
    if (refused) refused(error);
    status->setIsLike(likedBefore);
    status->setPrizeNum(countBefore);
    if (changed) changed(status);
  };
  // status->isLike() already holds the new state, so the server is asked for what the user now
  // sees. The id is erased first, so a reverted status can be tapped again at once.
  praise(status->isLike(), statusID, [self, statusID, putBack](const fnd::OptionalError& error) {
    self->praisesInFlight_.erase(statusID);
    // A success keeps the change. An error keeps it only when QLCutWriteSettlement reports the
    // write as Taken; otherwise putBack runs.
    if (error && QLCutWriteSettlement::outcomeOf(*error) != QLWriteOutcome::Taken) putBack(*error);
  });
  return true;
}

std::size_t QLFeedStatusService::takeHandedBackComments(const std::string& statusID,
                                                       const QLFeedStatusModel::Comments& comments,
                                                       std::int64_t countChange) {
  FND_ASSERT_MAIN_THREAD();
  const std::size_t index = indexOfStatusWithStatusID(statusID);
  if (index == kNotFound) return kNotFound;
  QLFeedStatusModel& status = *list_.items()[index]->feedStatus();
  takeHandedBackComments(status, comments);
  std::int64_t counted = 0;
  // On overflow the count stays as it was. For example, with commentNum 2, countChange -3 and
  // three comments, counted is -1 and the max below stores 3.
  if (__builtin_add_overflow(status.commentNum(), countChange, &counted)) counted = status.commentNum();
  status.setCommentNum(std::max<std::int64_t>(counted, static_cast<std::int64_t>(comments.size())));
  return index;
}

void QLFeedStatusService::takeHandedBackComments(QLFeedStatusModel& status,
                                                 const QLFeedStatusModel::Comments& comments) {
  FND_ASSERT_MAIN_THREAD();
  // Replaces the whole comment list and leaves commentNum alone.
  status.setComments(comments);
}

void QLFeedStatusService::fetchStatusDetail(const std::string& statusID,
                                            DetailCompletion completion) {
  const double width = ui::Screen::main().bounds().width();
  QLCommonRequest::requestPathQueryParam(
      "/parent/fragment/get-fragment-detail", loadParameters_.toDictionary(),
      {{"fragment_id", statusID}},
      [width, completion](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        fnd::globalQueue().async([width, completion, payload] {
          // true lays the status out for the detail page; the model comes straight from the
          // payload and the list is not touched.
          Layout layout = QLFeedStatusCellLayout::initWithStatus(
              QLBaseModel::modelWithJson<QLFeedStatusModel>(payload), true, width);
          fnd::mainQueue().async([completion, layout] {
            if (completion) completion(layout, std::nullopt);
          });
        });
      },
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        // A failure hands over a null layout, so callers check the error first.
        if (completion) completion(nullptr, error);
      });
}

void QLFeedStatusService::deleteStatus(const std::string& statusID, Completion completion) {
  std::weak_ptr<QLFeedStatusService> weak = weak_from_this();
  QLCommonRequest::requestPath(
      "/parent/fragment/del-fragment", loadParameters_.toDictionary(), {{"fragment_id", statusID}},
      [weak, statusID, completion](const std::shared_ptr<SimRequest>&, const fnd::Json&) {
        // The list changes only after the server agrees. removeFirst drops the first layout whose
        // fragmentID equals the id.
        if (auto self = weak.lock()) self->list_.removeFirst(statusID);
        if (completion) completion(std::nullopt);
      },
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        if (completion) completion(error);
      });
}

void QLFeedStatusService::updateLayout(const Layout& layout, LayoutCompletion completion) {
  FND_ASSERT_MAIN_THREAD();
  if (!layout) return;
  auto original = layout->feedStatus();
  // The copy is taken on the main thread, so the background layout reads a snapshot while the
  // original may go on changing.
  auto copy = std::static_pointer_cast<QLFeedStatusModel>(original->copy());
  const bool detail = layout->isDetail();
  const double width = layout->width();
  std::weak_ptr<QLFeedStatusService> weak = weak_from_this();
  fnd::globalQueue().async([weak, original, copy, detail, width, completion] {
    Layout fresh = QLFeedStatusCellLayout::initWithStatus(copy, detail, width);
    fnd::mainQueue().async([weak, original, fresh, completion] {
      // Pointing the fresh layout at the original model lets later in-place edits reach the status
      // the feed shows. It also lets the identity match below find it on the next update.
      fresh->adoptStatus(original);
      if (auto self = weak.lock()) {
        // Matches by model identity rather than id, so a layout a refresh already replaced is left
        // alone; the completion runs either way.
        self->list_.replaceWhere([&](const Layout& held) { return held->feedStatus() == original; }, fresh);
      }
      if (completion) completion(fresh);
    });
  });
}

std::size_t QLFeedStatusService::indexOfStatusWithStatusID(const std::string& statusID) const {
  const std::size_t index = list_.indexOf(statusID);
  // indexOf reports absence as the item count, which is turned into kNotFound here.
  return index == list_.items().size() ? kNotFound : index;
}
