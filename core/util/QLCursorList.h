#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "fnd/Json.h"
#include "fnd/MainThread.h"

// A reply's "hasMore" by its truth value: true, or a number other than zero. Anything else
// (false, zero, text, null, a list, a missing key, a payload that is no object) is false:
// text has no truth value of its own, and reading it as false ends the paging rather than
// asking again for pages a broken server cannot describe.
bool ql_hasMore(const fnd::Json& payload);

// What a request of a paged list asks for: the list anew, or the page after its last item.
enum class QLPageLoad { Refresh, NextPage };

// What one change did to a list, in the rows of the list before it (removed) and after it
// (inserted), and the ids of items that were replaced in place.
struct QLListChanges {
  std::vector<std::size_t> inserted;
  std::vector<std::size_t> removed;
  std::vector<std::string> reloaded;

  bool empty() const { return inserted.empty() && removed.empty() && reloaded.empty(); }
};

// A list that a screen pages through by id cursors: a refresh replaces it, a load-more
// appends the page after its last item, and the reply's "hasMore" says whether there is more.
// It is the one place where the paging rules live, so every list keeps them alike:
//
// - A later page adds only items whose id the list does not hold yet: a server whose cursor
//   loops repeats a page, and one may list an item twice. An item without an id counts as
//   the id "": the list cannot tell two of them apart, and after one the cursor asks for the
//   first page again. A first page replaces what was held, so it repeats nothing.
// - A later page that adds nothing ends the paging until the next refresh, whatever its
//   "hasMore" says: asking again would bring the same nothing at every flick.
// - A refresh starts a new generation. A reply to an older generation (a refresh overtaken by
//   a newer one, a load-more overtaken by a refresh, a reply for a list since emptied) changes
//   nothing, `hasMore` included: its page follows a list that is no longer shown.
// - A load-more is also cut loose by any list put in place after it was sent: its cursor named
//   the last item of a list that has gone.
// - One load-more at a time: a second one of the same list would ask for the same page again.
//   A refresh does not wait; it outdates what is on its way.
// - No load-more once the list holds that there is no more: the reply that said so ended
//   the paging, whatever asks next (a footer not yet switched off, a late flick).
// - A request the request layer never sent (a dropped duplicate) is abandoned: it must not
//   outdate the very request it duplicated.
//
// Every change returns a report of the rows it touched. Main thread only: the lists are what
// the tables read, so they change on the main queue and their reports are made there.
template <class Model>
class QLCursorList {
 public:
  using Item = std::shared_ptr<Model>;
  using IdOf = std::function<std::string(const Item&)>;

  // One request of the list, from its start to its reply.
  struct Ticket {
    QLPageLoad load = QLPageLoad::Refresh;
    std::uint64_t generation = 0;
    std::uint64_t replacements = 0;
    std::uint64_t serial = 0;
    // What the list was before this request began, for a request that was never sent.
    std::uint64_t previousGeneration = 0;
    std::uint64_t previousLoadMore = 0;
  };

  explicit QLCursorList(IdOf idOf) : idOf_(std::move(idOf)) {}

  const std::vector<Item>& items() const { return items_; }
  bool hasMore() const { return hasMore_; }

  // The cursor a next page sends, for every list alike: the id of the last item, "0" (the
  // first page) when the list is empty or its last item has no id. After such an item the
  // first page comes again, and since the list holds it, that page adds nothing and ends the
  // paging.
  std::string nextCursor() const {
    if (items_.empty()) return "0";
    std::string id = idOf_(items_.back());
    return id.empty() ? "0" : id;
  }

  // Starts a request. Nothing for a next page when one of the current list is already on its
  // way, or when the list has no more.
  std::optional<Ticket> begin(QLPageLoad load) {
    FND_ASSERT_MAIN_THREAD();
    const bool loadMore = load == QLPageLoad::NextPage;
    if (loadMore && (loadMoreInFlight_ != 0 || !hasMore_)) return std::nullopt;
    Ticket ticket;
    ticket.load = load;
    ticket.previousGeneration = generation_;
    ticket.previousLoadMore = loadMoreInFlight_;
    if (loadMore) {
      ticket.serial = ++serials_;
      loadMoreInFlight_ = ticket.serial;
    } else {
      ++generation_;
      loadMoreInFlight_ = 0;
    }
    ticket.generation = generation_;
    ticket.replacements = replacements_;
    return ticket;
  }

  // The request of `ticket` was not sent after all: the list is as if it had never begun,
  // unless another request has begun since.
  void abandon(const Ticket& ticket) {
    FND_ASSERT_MAIN_THREAD();
    if (ticket.load == QLPageLoad::NextPage) {
      if (loadMoreInFlight_ == ticket.serial) loadMoreInFlight_ = ticket.previousLoadMore;
    } else if (generation_ == ticket.generation) {
      generation_ = ticket.previousGeneration;
      loadMoreInFlight_ = ticket.previousLoadMore;
    }
  }

  // The request failed: the list stays as it is, and the next load-more may go.
  void fail(const Ticket& ticket) {
    FND_ASSERT_MAIN_THREAD();
    finish(ticket);
  }

  // Whether a reply to `ticket` would still land.
  bool isCurrent(const Ticket& ticket) const {
    if (ticket.generation != generation_) return false;
    return ticket.load == QLPageLoad::Refresh || ticket.replacements == replacements_;
  }

  // The reply to `ticket`: its page replaces the list (a refresh) or extends it with the items
  // not held yet (a load-more), and `hasMore` follows it unless that load-more added nothing.
  // Nothing when the reply is outdated.
  std::optional<QLListChanges> land(const Ticket& ticket, std::vector<Item> page, bool hasMore) {
    FND_ASSERT_MAIN_THREAD();
    const bool current = isCurrent(ticket);
    finish(ticket);
    if (!current) return std::nullopt;
    QLListChanges changes;
    if (ticket.load == QLPageLoad::Refresh) {
      changes.removed = rows(0, items_.size());
      items_ = std::move(page);
      ++replacements_;
      changes.inserted = rows(0, items_.size());
      hasMore_ = hasMore;
      return changes;
    }
    std::unordered_set<std::string> held;
    for (const auto& item : items_) held.insert(idOf_(item));
    const std::size_t before = items_.size();
    for (auto& item : page) {
      if (held.insert(idOf_(item)).second) items_.push_back(std::move(item));
    }
    changes.inserted = rows(before, items_.size());
    hasMore_ = hasMore && items_.size() > before;
    return changes;
  }

  // A new item the server made, at the top of the list.
  QLListChanges insertAtTop(Item item) {
    FND_ASSERT_MAIN_THREAD();
    items_.insert(items_.begin(), std::move(item));
    return QLListChanges{{0}, {}, {}};
  }

  // Takes out the first item with `id`; nothing when none has it.
  QLListChanges removeFirst(const std::string& id) {
    FND_ASSERT_MAIN_THREAD();
    const std::size_t row = indexOf(id);
    if (row == items_.size()) return {};
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(row));
    return QLListChanges{{}, {row}, {}};
  }

  // Puts `fresh` in place of every item `matches` picks.
  QLListChanges replaceWhere(const std::function<bool(const Item&)>& matches, const Item& fresh) {
    FND_ASSERT_MAIN_THREAD();
    QLListChanges changes;
    for (auto& held : items_) {
      if (!matches(held)) continue;
      held = fresh;
      changes.reloaded.push_back(idOf_(fresh));
    }
    return changes;
  }

  // Empties the list and outdates every reply on its way.
  QLListChanges clear() {
    FND_ASSERT_MAIN_THREAD();
    ++generation_;
    ++replacements_;
    loadMoreInFlight_ = 0;
    QLListChanges changes{{}, rows(0, items_.size()), {}};
    items_.clear();
    hasMore_ = false;
    return changes;
  }

  // The row of the first item with `id`; the list's size when none has it.
  std::size_t indexOf(const std::string& id) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (idOf_(items_[i]) == id) return i;
    }
    return items_.size();
  }

 private:
  void finish(const Ticket& ticket) {
    if (ticket.load == QLPageLoad::NextPage && loadMoreInFlight_ == ticket.serial) loadMoreInFlight_ = 0;
  }
  static std::vector<std::size_t> rows(std::size_t from, std::size_t to) {
    std::vector<std::size_t> all;
    for (std::size_t row = from; row < to; ++row) all.push_back(row);
    return all;
  }

  IdOf idOf_;
  std::vector<Item> items_;
  bool hasMore_ = false;
  std::uint64_t generation_ = 0;    // refreshes begun, and lists emptied
  std::uint64_t replacements_ = 0;  // lists put in place
  std::uint64_t serials_ = 0;       // load-mores begun
  std::uint64_t loadMoreInFlight_ = 0;  // the serial of the load-more on its way; 0: none
};
