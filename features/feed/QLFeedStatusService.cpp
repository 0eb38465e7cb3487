#include "features/feed/QLFeedStatusService.h"

#include <nlohmann/json.hpp>

#include "core/net/QLCommonRequest.h"
#include "features/feed/QLFeedPayload.h"
#include "fnd/DispatchQueue.h"
#include "fnd/MainThread.h"
#include "fnd/RunLoop.h"
#include "ui/Screen.h"


bool QLFeedStatusService::isCurrent(const Sent& sent) const {
  if (sent.generation != generation_) return false;
  // A load-more is cut loose by any list put in place since it was sent.
  return sent.loadType == 0 || sent.replacements == replacements_;
}

void QLFeedStatusService::storePage(const Sent& sent, std::vector<Layout> page, bool hasMore) {
  if (sent.loadType == 0) {
    layoutItems_ = std::move(page);
    ++replacements_;
  } else {
    layoutItems_.insert(layoutItems_.end(), page.begin(), page.end());
  }
  hasMore_ = hasMore;
}

void QLFeedStatusService::fetchFeedStatusWithClassID(const std::string&,
                                                     const std::string& minFragmentID,
                                                     FetchCompletion completion) {
  FND_ASSERT_MAIN_THREAD();
  const long long loadType = loadParameters_.loadType();
  if (loadType == 0) ++generation_;
  const Sent sent{loadType, generation_, replacements_};
  const double width = ui::Screen::main().bounds().width();
  std::weak_ptr<QLFeedStatusService> weak = weak_from_this();
  QLCommonRequest::requestPathQueryParam(
      "/parent/fragment/get-list", loadParameters_.toDictionary(), {{"min_id", minFragmentID}},
      [weak, sent, width, completion](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        fnd::globalQueue().async([weak, sent, width, completion, payload] {
          const bool hasMore = ql_payloadFlag(payload, "hasMore");
          const long long unread = ql_payloadInteger(payload, "unreadCount");
          std::vector<Layout> page;
          for (auto& status :
               QLBaseModel::arrayOfModelsFromDictionaries<QLFeedStatusModel>(ql_payloadList(payload))) {
            page.push_back(QLFeedStatusCellLayout::initWithStatus(status, false, width));
          }
          fnd::mainQueue().async([weak, sent, completion, hasMore, unread, page = std::move(page)] {
            auto self = weak.lock();
            const bool applied = self && self->isCurrent(sent);
            if (applied) self->storePage(sent, page, hasMore);
            if (completion) completion(std::nullopt, unread, applied);
          });
        });
      },
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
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

void QLFeedStatusService::fetchStatusDetail(const std::string& statusID,
                                            DetailCompletion completion) {
  const double width = ui::Screen::main().bounds().width();
  QLCommonRequest::requestPathQueryParam(
      "/parent/fragment/get-fragment-detail", loadParameters_.toDictionary(),
      {{"fragment_id", statusID}},
      [width, completion](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        fnd::globalQueue().async([width, completion, payload] {
          Layout layout = QLFeedStatusCellLayout::initWithStatus(
              QLBaseModel::modelWithJson<QLFeedStatusModel>(payload), true, width);
          fnd::mainQueue().async([completion, layout] {
            if (completion) completion(layout, std::nullopt);
          });
        });
      },
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        if (completion) completion(nullptr, error);
      });
}

void QLFeedStatusService::deleteStatus(const std::string& statusID, Completion completion) {
  std::weak_ptr<QLFeedStatusService> weak = weak_from_this();
  QLCommonRequest::requestPath(
      "/parent/fragment/del-fragment", loadParameters_.toDictionary(), {{"fragment_id", statusID}},
      [weak, statusID, completion](const std::shared_ptr<SimRequest>&, const fnd::Json&) {
        if (auto self = weak.lock()) {
          const std::size_t index = self->indexOfStatusWithStatusID(statusID);
          if (index != kNotFound) {
            self->layoutItems_.erase(self->layoutItems_.begin() + static_cast<std::ptrdiff_t>(index));
          }
        }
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
  auto copy = std::static_pointer_cast<QLFeedStatusModel>(original->copy());
  const bool detail = layout->isDetail();
  const double width = layout->width();
  std::weak_ptr<QLFeedStatusService> weak = weak_from_this();
  fnd::globalQueue().async([weak, original, copy, detail, width, completion] {
    Layout fresh = QLFeedStatusCellLayout::initWithStatus(copy, detail, width);
    fnd::mainQueue().async([weak, original, fresh, completion] {
      fresh->adoptStatus(original);
      if (auto self = weak.lock()) {
        for (auto& held : self->layoutItems_) {
          if (held->feedStatus() == original) held = fresh;
        }
      }
      if (completion) completion(fresh);
    });
  });
}

std::size_t QLFeedStatusService::indexOfStatusWithStatusID(const std::string& statusID) const {
  for (std::size_t i = 0; i < layoutItems_.size(); ++i) {
    if (layoutItems_[i]->feedStatus()->fragmentID() == statusID) return i;
  }
  return kNotFound;
}
