#pragma once
#include <string>

// A service that pages a list by id cursors. Pages are not numbered: a request names the
// last item held, "0" for the first page; `hasMore` says whether the server has more.
class QLListService {
 public:
  virtual ~QLListService() = default;
  virtual bool hasMore() const = 0;
  // The cursor of the next page: the id of the last item held, "0" when there is none.
  virtual std::string nextCursor() const = 0;
};
