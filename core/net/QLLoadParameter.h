#pragma once
#include <memory>

#include "core/net/SimRequest.h"

namespace ui {
class View;
}  // namespace ui

// A caller's wishes for one request: where and how its loading shows, and whether a list
// refreshes or grows. The view is held weakly: a screen that closes takes no loading along.
class QLLoadParameter {
 public:
  // The view the loading is shown in; held weakly.
  std::shared_ptr<ui::View> inView() const { return inView_.lock(); }
  void setInView(const std::shared_ptr<ui::View>& view) { inView_ = view; }
  // Paging of list services: 0 refresh (replace the list), any other value load more.
  long long loadType() const { return loadType_; }
  void setLoadType(long long v) { loadType_ = v; }
  // The loading style: 0 none, 1 empty-page loading, other values the overlay.
  long long requestType() const { return requestType_; }
  void setRequestType(long long v) { requestType_ = v; }
  // Whether a cached reply comes first (only with the reply cache).
  long long cacheType() const { return cacheType_; }
  void setCacheType(long long v) { cacheType_ = v; }

  // The loading dictionary of the request; without a view when it is gone or was never set.
  SimRequest::LoadingDic toDictionary() const;

 private:
  std::weak_ptr<ui::View> inView_;
  long long loadType_ = 0;
  long long requestType_ = 0;
  long long cacheType_ = 0;
};
