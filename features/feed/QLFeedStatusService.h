#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/net/QLLoadParameter.h"
#include "features/feed/QLFeedStatusCellLayout.h"
#include "features/feed/QLListService.h"
#include "fnd/Error.h"

// The class feed's list of statuses, one layout each, and the calls on it. Replies are
// mapped and laid out on the global queue; the list changes on the main queue only, just
// before a completion runs, so the table never reads a list being replaced.
//
// Each fetch keeps the load type and the list it was sent for. A refresh starts a new
// generation of the list: a reply sent for an older one (a load-more overtaken by a
// refresh, a refresh overtaken by another) changes neither the list nor `hasMore`, and its
// completion learns that it was not applied. Main thread.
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

  const std::vector<Layout>& layoutItems() const { return layoutItems_; }
  bool hasMore() const override { return hasMore_; }
  QLLoadParameter& loadParameters() { return loadParameters_; }

  // "/parent/fragment/get-list" from `minFragmentID` ("0": the first page); replaces the
  // list when the load type is 0, else appends. The class id is not sent.
  void fetchFeedStatusWithClassID(const std::string& classID, const std::string& minFragmentID,
                                  FetchCompletion completion);
  // Likes (true) or withdraws the like of a status. Changes no model: the screens do.
  void praise(bool praise, const std::string& statusID, Completion completion);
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
  struct Sent {
    long long loadType;
    std::uint64_t generation;
    std::uint64_t replacements;
  };
  void storePage(const Sent& sent, std::vector<Layout> page, bool hasMore);
  bool isCurrent(const Sent& sent) const;

  std::vector<Layout> layoutItems_;
  bool hasMore_ = false;
  QLLoadParameter loadParameters_;
  std::uint64_t generation_ = 0;    // refreshes sent
  std::uint64_t replacements_ = 0;  // lists replaced
};
